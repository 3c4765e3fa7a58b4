import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import {
  makeSaveBridge, _BLOB_REG_CAP, DOWNLOAD_REFUSED, DOWNLOAD_REFUSED_EVENT, EXPORT_FAILED, TOAST_MS,
} from '../../src/app/nativeSaveBridge.js';

const PNG_B64 = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==';
const PNG = Uint8Array.from(Buffer.from(PNG_B64, 'base64'));

// A jsdom page with the browser pieces jsdom lacks (object addresses, fetch of them), a toast element,
// and a save panel and file system that record what they were asked.
function page({ url = 'vellumry://localhost/app/index.html', panel = async (o) => '/home/a/Downloads/' + o.defaultPath, write } = {}) {
  const dom = new JSDOM('<!doctype html><body><div id="toast"></div></body>', { url });
  const win = dom.window;
  const store = new Map();
  let n = 0;
  win.URL.createObjectURL = (obj) => {
    const u = `blob:${win.location.origin}/${++n}`;
    store.set(u, obj);
    return u;
  };
  win.URL.revokeObjectURL = (u) => store.delete(u);
  const fetched = [];
  win.fetch = async (u) => {
    fetched.push(u);
    const b = store.get(u);
    if (!b) throw new TypeError('Load failed');
    return new Response(await b.arrayBuffer(), { headers: { 'content-type': b.type } });
  };
  const panels = [];
  const writes = [];
  const dialog = { save: async (o) => { panels.push(o); return panel(o); } };
  const fs = { writeFile: write ?? (async (path, bytes) => { writes.push({ path, bytes: Array.from(bytes) }); }) };
  const loads = { n: 0 };
  const bridge = makeSaveBridge({ win, loadDialog: async () => { loads.n++; return dialog; }, loadFs: async () => fs });
  const toast = () => win.document.getElementById('toast');
  const link = (attrs) => {
    const a = win.document.createElement('a');
    for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
    a.textContent = 'get';
    win.document.body.append(a);
    return a;
  };
  return { dom, win, bridge, panels, writes, fetched, loads, toast, link };
}

const settle = () => new Promise((r) => setTimeout(r, 20));

test('a base64 data download saves the bytes under its name with its filter and toasts', async () => {
  const p = page();
  assert.equal(p.bridge.installNativeDownloadInterceptor(), true);
  p.link({ download: 'card.png', href: `data:image/png;base64,${PNG_B64}` }).click();
  await settle();
  assert.deepEqual(p.panels, [{ defaultPath: 'card.png', filters: [{ name: 'PNG image', extensions: ['png'] }] }]);
  assert.deepEqual(p.writes, [{ path: '/home/a/Downloads/card.png', bytes: Array.from(PNG) }]);
  assert.equal(p.toast().textContent, 'Saved card.png');
  assert.ok(p.toast().classList.contains('show'));
});

test('names and filters come from the download attribute and the media type', async () => {
  const cases = [
    ['../notes/a.md', 'data:text/markdown,%23%20Hi', '_notes_a.md', 'Markdown file'],
    ['', `data:image/png;base64,${PNG_B64}`, 'download.png', 'PNG image'],
    ['clip', 'data:audio/webm;base64,GkXfow==', 'clip.weba', 'WEBA file'],
  ];
  for (const [download, href, name, label] of cases) {
    const p = page();
    p.bridge.installNativeDownloadInterceptor();
    p.link({ download, href }).click();
    await settle();
    assert.equal(p.panels[0].defaultPath, name);
    assert.equal(p.panels[0].filters[0].name, label);
    assert.equal(p.toast().textContent, 'Saved ' + name);
  }
  const p = page();
  p.bridge.installNativeDownloadInterceptor();
  p.link({ download: '', href: 'data:application/x-thing,abc' }).click();
  await settle();
  assert.deepEqual(p.panels[0], { defaultPath: 'download', filters: [] });
});

test('the toast names the proposed file even when another path is chosen', async () => {
  const p = page({ panel: async () => '/home/a/Desktop/renamed.txt' });
  assert.equal(await p.bridge.saveDownloadNatively('data', 'data:text/plain,hello', 'notes.txt'), 'saved');
  assert.equal(p.writes[0].path, '/home/a/Desktop/renamed.txt');
  assert.deepEqual(p.writes[0].bytes, Array.from(Buffer.from('hello')));
  assert.equal(p.toast().textContent, 'Saved notes.txt');
});

test('clicks that are not plain primary clicks, or not on data or blob download links, are left alone', async () => {
  const p = page();
  p.bridge.installNativeDownloadInterceptor();
  const a = p.link({ download: 'x.txt', href: 'data:text/plain,x' });
  const ordinary = [
    { ctrlKey: true }, { shiftKey: true }, { metaKey: true }, { altKey: true }, { button: 1 },
  ];
  for (const init of ordinary) {
    const ev = new p.win.MouseEvent('click', { bubbles: true, cancelable: true, ...init });
    a.dispatchEvent(ev);
    assert.equal(ev.defaultPrevented, false, JSON.stringify(init));
  }
  const taken = new p.win.MouseEvent('click', { bubbles: true, cancelable: true });
  taken.preventDefault();
  a.dispatchEvent(taken);
  for (const attrs of [{ download: 'x', href: 'https://example.com/x.zip' }, { download: 'x', href: '/app/x.json' }, { href: 'data:text/plain,x' }]) {
    const ev = new p.win.MouseEvent('click', { bubbles: true, cancelable: true });
    p.link(attrs).dispatchEvent(ev);
    assert.equal(ev.defaultPrevented, false, JSON.stringify(attrs));
  }
  await settle();
  assert.equal(p.panels.length, 0);
});

test('a download the host refused is told to the author in the toast, once the interceptor is in', () => {
  const p = page();
  p.win.dispatchEvent(new p.win.CustomEvent(DOWNLOAD_REFUSED_EVENT, { detail: { url: 'vellumry://localhost/app/x.js' } }));
  assert.equal(p.toast().textContent, '');
  p.bridge.installNativeDownloadInterceptor();
  p.win.dispatchEvent(new p.win.CustomEvent(DOWNLOAD_REFUSED_EVENT, { detail: { url: 'vellumry://localhost/app/x.js' } }));
  assert.equal(p.toast().textContent, DOWNLOAD_REFUSED);
  assert.ok(p.toast().classList.contains('show'));
});

test('a click inside a download link is taken before the page handlers, in the capture phase', async () => {
  const p = page();
  p.bridge.installNativeDownloadInterceptor();
  const a = p.link({ download: 'x.txt', href: 'data:text/plain,x' });
  const span = p.win.document.createElement('span');
  a.append(span);
  let sawPrevented = null;
  a.addEventListener('click', (ev) => { sawPrevented = ev.defaultPrevented; });
  span.click();
  assert.equal(sawPrevented, true);
  await settle();
  assert.equal(p.panels.length, 1);
});

test('blob addresses are read from the registry; the 129th evicts the first, which then is fetched', async () => {
  const p = page();
  assert.equal(p.bridge.installNativeBlobUrlRegistry(), true);
  const urls = [];
  for (let i = 0; i <= _BLOB_REG_CAP; i++) urls.push(p.win.URL.createObjectURL(new p.win.Blob([`n${i}`], { type: 'Text/Plain; charset=utf-8' })));
  assert.equal(p.bridge.registeredBlob(urls[0]), undefined);
  assert.ok(p.bridge.registeredBlob(urls[1]));
  assert.ok(p.bridge.registeredBlob(urls[_BLOB_REG_CAP]));

  const last = await p.bridge.readDownloadBytes('blob', urls[_BLOB_REG_CAP]);
  assert.deepEqual({ text: Buffer.from(last.bytes).toString(), mime: last.mime }, { text: 'n128', mime: 'text/plain' });
  assert.deepEqual(p.fetched, []);

  const first = await p.bridge.readDownloadBytes('blob', urls[0]);
  assert.deepEqual(p.fetched, [urls[0]]);
  assert.deepEqual({ text: Buffer.from(first.bytes).toString(), mime: first.mime }, { text: 'n0', mime: 'text/plain' });
});

test('the registry keeps the Blob after the page drops it, forgets it on revoke, and ignores non-Blobs', async () => {
  const p = page();
  p.bridge.installNativeBlobUrlRegistry();
  const url = p.win.URL.createObjectURL(new p.win.Blob(['kept'], { type: 'text/markdown' }));
  assert.ok(p.bridge.registeredBlob(url));
  const other = p.win.URL.createObjectURL({ notABlob: true });
  assert.match(other, /^blob:/);
  assert.equal(p.bridge.registeredBlob(other), undefined);
  p.win.URL.revokeObjectURL(url);
  assert.equal(p.bridge.registeredBlob(url), undefined);
  assert.equal(await p.bridge.saveDownloadNatively('blob', url, 'kept.md'), 'unreadable');
  assert.equal(p.toast().textContent, EXPORT_FAILED);
});

test('failures: unreadable file, cancelled panel, refused write', async () => {
  const bad = page();
  assert.equal(await bad.bridge.saveDownloadNatively('data', 'data:;base64,@@@', 'x.bin'), 'unreadable');
  assert.equal(bad.toast().textContent, EXPORT_FAILED);
  assert.equal(bad.panels.length, 0);

  const cancelled = page({ panel: async () => null });
  cancelled.toast().textContent = 'before';
  assert.equal(await cancelled.bridge.saveDownloadNatively('data', 'data:,x', 'x.txt'), 'cancelled');
  assert.equal(cancelled.writes.length, 0);
  assert.equal(cancelled.toast().textContent, 'before');

  const cases = [
    [async () => { throw new Error('path not allowed: /etc/x'); }, 'Save failed: path not allowed: /etc/x'],
    [async () => { throw 'disk full'; }, 'Save failed: disk full'],
    [async () => { throw {}; }, 'Save failed'],
  ];
  for (const [write, text] of cases) {
    const p = page({ write });
    assert.equal(await p.bridge.saveDownloadNatively('data', 'data:,x', 'x.txt'), 'failed');
    assert.equal(p.toast().textContent, text);
  }

  const noToast = page();
  noToast.toast().remove();
  assert.equal(await noToast.bridge.saveDownloadNatively('data', 'data:,x', 'x.txt'), 'saved');
});

test('the plug-in packages load once and a failed load is tried again on the next save', async () => {
  const p = page();
  await p.bridge.saveDownloadNatively('data', 'data:,a', 'a.txt');
  await p.bridge.saveDownloadNatively('data', 'data:,b', 'b.txt');
  assert.equal(p.loads.n, 1);

  const dom = new JSDOM('<div id="toast"></div>', { url: 'vellumry://localhost/app/' });
  let tries = 0;
  const bridge = makeSaveBridge({
    win: dom.window,
    loadDialog: async () => { if (++tries === 1) throw new Error('no dialog package'); return { save: async () => '/tmp/x' }; },
    loadFs: async () => ({ writeFile: async () => {} }),
  });
  assert.equal(await bridge.saveDownloadNatively('data', 'data:,a', 'a.txt'), 'failed');
  assert.equal(dom.window.document.getElementById('toast').textContent, 'Save failed: no dialog package');
  assert.equal(await bridge.saveDownloadNatively('data', 'data:,a', 'a.txt'), 'saved');
});

test('the toast shows for 3000 ms and a newer message restarts the timer', () => {
  const dom = new JSDOM('<div id="toast"></div>');
  const timers = new Map();
  let id = 0;
  const win = {
    document: dom.window.document,
    setTimeout: (fn, ms) => { timers.set(++id, { fn, ms }); return id; },
    clearTimeout: (t) => timers.delete(t),
  };
  const { nativeToast } = makeSaveBridge({ win });
  const el = dom.window.document.getElementById('toast');
  nativeToast('one');
  nativeToast('two');
  assert.equal(el.textContent, 'two');
  assert.equal(timers.size, 1);
  const [{ fn, ms }] = timers.values();
  assert.equal(ms, TOAST_MS);
  assert.ok(el.classList.contains('show'));
  fn();
  assert.equal(el.classList.contains('show'), false);
});

test('off the native origin nothing is installed', () => {
  for (const url of ['https://vellumry.app/app/index.html', 'http://127.0.0.1:8080/app/']) {
    const p = page({ url });
    const create = p.win.URL.createObjectURL;
    const revoke = p.win.URL.revokeObjectURL;
    assert.equal(p.bridge.installNativeBlobUrlRegistry(), false);
    assert.equal(p.bridge.installNativeDownloadInterceptor(), false);
    assert.equal(p.win.URL.createObjectURL, create);
    assert.equal(p.win.URL.revokeObjectURL, revoke);
    const ev = new p.win.MouseEvent('click', { bubbles: true, cancelable: true });
    p.link({ download: 'x.txt', href: 'data:text/plain,x' }).dispatchEvent(ev);
    assert.equal(ev.defaultPrevented, false);
  }
  const dom = new JSDOM('', { url: 'vellumry://localhost/app/' });
  delete dom.window.URL.createObjectURL;
  assert.equal(makeSaveBridge({ win: dom.window }).installNativeBlobUrlRegistry(), false, 'no createObjectURL');
  assert.equal(makeSaveBridge({ win: {} }).installNativeDownloadInterceptor(), false);
});
