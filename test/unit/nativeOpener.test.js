import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import jsdomUtils from 'jsdom/lib/generated/idl/utils.js';
import { makeNativeOpener } from '../../src/app/nativeOpener.js';
import { makeSaveBridge } from '../../src/app/nativeSaveBridge.js';
import { HOST_GLOBAL, OPENER_OPEN_URL } from '../../src/lib/native/host.js';

const VIEWPORT = 'width=device-width, initial-scale=1, viewport-fit=cover';

function page(url = 'vellumry://localhost/app/index.html', { viewport = VIEWPORT } = {}) {
  const meta = viewport === null ? '' : `<meta name="viewport" content="${viewport}">`;
  const dom = new JSDOM(`<!doctype html><head>${meta}</head><body></body>`, { url });
  const win = dom.window;
  const opened = [];
  win.open = (...args) => { opened.push(args); return { fake: 'window' }; };
  const handed = [];
  win[HOST_GLOBAL] = { opener: { openUrl: async (u) => { handed.push(u); } } };
  const link = (href, extra = {}) => {
    const a = win.document.createElement('a');
    a.setAttribute('href', href);
    for (const [k, v] of Object.entries(extra)) a.setAttribute(k, v);
    win.document.body.append(a);
    return a;
  };
  return { win, opened, handed, link, shims: makeNativeOpener({ win }) };
}

// A click on `target` as the author's own hand makes it: the browser marks it trusted, which no
// script can (dispatchEvent clears the mark, so the event goes in beneath it).
function authorClick(target, init = {}) {
  const win = target.ownerDocument.defaultView;
  const ev = new win.MouseEvent('click', { bubbles: true, cancelable: true, ...init });
  const impl = jsdomUtils.implForWrapper(ev);
  impl.isTrusted = true;
  jsdomUtils.implForWrapper(target)._dispatch(impl);
  return ev;
}

test('openInSystemBrowser prefers the opener function, then the core invoker', async () => {
  const calls = [];
  const cases = [
    [{ [HOST_GLOBAL]: { opener: { openUrl: (u) => calls.push(['opener', u]) }, core: { invoke: () => calls.push(['core']) } } }, ['opener', 'https://a.example/']],
    [{ [HOST_GLOBAL]: { opener: {}, core: { invoke: (c, a) => calls.push(['core', c, a]) } } }, ['core', OPENER_OPEN_URL, { url: 'https://a.example/' }]],
  ];
  for (const [win, want] of cases) {
    calls.length = 0;
    assert.equal(makeNativeOpener({ win }).openInSystemBrowser('https://a.example/'), true);
    assert.deepEqual(calls, [want]);
  }
  for (const win of [{}, { [HOST_GLOBAL]: {} }, { [HOST_GLOBAL]: { core: {} } }]) {
    assert.equal(makeNativeOpener({ win }).openInSystemBrowser('https://a.example/'), false);
  }
  // a refused address is not reported and does not surface as an unhandled rejection
  const refusing = { [HOST_GLOBAL]: { opener: { openUrl: () => Promise.reject(new Error('not allowed')) } } };
  assert.equal(makeNativeOpener({ win: refusing }).openInSystemBrowser('https://a.example/'), true);
  await new Promise((r) => setTimeout(r, 10));
});

test('external link clicks go to the system browser; same-origin and other schemes stay', () => {
  const p = page();
  assert.equal(p.shims.installNativeExternalLinkOpener(), true);
  const cases = [
    ['https://example.com/post', 'https://example.com/post'],
    ['http://example.com', 'http://example.com/'],
    ['/app', null],
    ['#top', null],
    ['mailto:a@b.example', null],
    ['tel:+44123', null],
    ['data:text/plain,x', null],
  ];
  for (const [href, want] of cases) {
    p.handed.length = 0;
    const ev = authorClick(p.link(href));
    assert.equal(ev.defaultPrevented, want !== null, href);
    assert.deepEqual(p.handed, want ? [want] : [], href);
  }
  for (const init of [{ ctrlKey: true }, { shiftKey: true }, { metaKey: true }, { altKey: true }, { button: 2 }]) {
    const ev = authorClick(p.link('https://example.com/'), init);
    assert.equal(ev.defaultPrevented, false, JSON.stringify(init));
  }
  assert.equal(p.win.location.href, 'vellumry://localhost/app/index.html');
});

test('an external download link opens in the browser and the download interceptor leaves it', async () => {
  const p = page();
  const panels = [];
  const save = makeSaveBridge({ win: p.win, loadDialog: async () => ({ save: async (o) => { panels.push(o); return null; } }), loadFs: async () => ({}) });
  p.shims.installNativeExternalLinkOpener();
  save.installNativeDownloadInterceptor();
  authorClick(p.link('https://example.com/file.zip', { download: 'file.zip' }));
  await new Promise((r) => setTimeout(r, 10));
  assert.deepEqual(p.handed, ['https://example.com/file.zip']);
  assert.equal(panels.length, 0);
});

test('a click a script makes or dispatches on an external link opens nothing', () => {
  const p = page();
  p.shims.installNativeExternalLinkOpener();
  const clicks = [
    ['click()', (a) => a.click()],
    ['dispatchEvent', (a) => a.dispatchEvent(new p.win.MouseEvent('click', { bubbles: true, cancelable: true }))],
    ['plain Event', (a) => a.dispatchEvent(new p.win.Event('click', { bubbles: true, cancelable: true }))],
  ];
  for (const [how, click] of clicks) {
    const a = p.link('http://127.0.0.1:631/admin');
    let prevented = null;
    p.win.document.addEventListener('click', (e) => { prevented = e.defaultPrevented; e.preventDefault(); }, { once: true });
    click(a);
    assert.equal(prevented, false, how);
  }
  assert.deepEqual(p.handed, []);
});

test('window.open: external addresses answer null and go to the system browser; others open as usual', () => {
  const p = page();
  assert.equal(p.shims.installNativeWindowOpenShim(), true);
  assert.equal(p.win.open('https://share.example/intent?text=hi', '_blank', 'noopener'), null);
  assert.deepEqual(p.handed, ['https://share.example/intent?text=hi']);
  assert.deepEqual(p.opened, []);
  assert.deepEqual(p.win.open('/app/preview.html', 'pv'), { fake: 'window' });
  assert.deepEqual(p.win.open(), { fake: 'window' });
  assert.deepEqual(p.opened, [['/app/preview.html', 'pv', undefined], [undefined, undefined, undefined]]);
  assert.equal(p.win.open(new URL('https://a.example/x')), null);
  assert.deepEqual(p.handed.at(-1), 'https://a.example/x');

  const bare = page();
  delete bare.win.open;
  bare.win.open = undefined;
  bare.shims.installNativeWindowOpenShim();
  assert.equal(bare.win.open('/app/x'), null, 'no own window.open answers null');
});

test('viewport lock on the native origin only, once', () => {
  const cases = [
    ['vellumry://localhost/app/index.html', VIEWPORT, VIEWPORT + ', maximum-scale=1, user-scalable=no', true],
    ['vellumry://localhost/app/index.html', 'width=device-width, user-scalable = NO', 'width=device-width, user-scalable = NO', true],
    ['https://vellumry.app/app/', VIEWPORT, VIEWPORT, false],
  ];
  for (const [url, before, after, applied] of cases) {
    const p = page(url, { viewport: before });
    assert.equal(p.shims.applyNativeViewportLock(), applied);
    assert.equal(p.win.document.querySelector('meta[name=viewport]').getAttribute('content'), after);
  }
  assert.equal(page('vellumry://localhost/app/', { viewport: null }).shims.applyNativeViewportLock(), false);
});

test('off the native origin the link opener and window.open shim are not installed', () => {
  const p = page('https://vellumry.app/app/index.html');
  const own = p.win.open;
  assert.equal(p.shims.installNativeExternalLinkOpener(), false);
  assert.equal(p.shims.installNativeWindowOpenShim(), false);
  assert.equal(p.win.open, own);
  const ev = authorClick(p.link('https://example.com/'));
  assert.equal(ev.defaultPrevented, false);
  assert.deepEqual(p.handed, []);
  for (const win of [{}, { location: null }]) {
    const s = makeNativeOpener({ win });
    assert.deepEqual(
      [s.applyNativeViewportLock(), s.installNativeExternalLinkOpener(), s.installNativeWindowOpenShim()],
      [false, false, false],
    );
  }
});
