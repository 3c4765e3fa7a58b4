// Drives the host's bridge from inside the window and reports what happened to the loopback
// server through the HTTP plug-in. The test that starts the host checks the report.
import {
  afterClick, base, host, invoke, link, makeRecorder, nativeRequest, outcome, plan as readPlan, port, report, sandboxedFrame,
} from './report.js';

const { results, record } = makeRecorder();

function header(head, name) {
  const hit = head.headers.find(([n]) => n.toLowerCase() === name);
  return hit ? hit[1] : null;
}

function frameAttempt() {
  return sandboxedFrame(`
      const out = {};
      const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vellumry;
      out.bridge = typeof window.__VELLUMRY__;
      Promise.resolve(h ? h.postMessage({ cmd: 'clipboard:write_text', args: { text: 'from a frame' }, token: '' }) : 'no channel')
        .then((v) => { out.message = 'answered ' + JSON.stringify(v); }, (e) => { out.message = String(e && e.message || e); })
        .then(() => fetch('vellumry://localhost/__ipc/clipboard%3Awrite_text', { method: 'POST', body: 'x' }))
        .then((r) => r.text().then((t) => { out.post = r.status + ' ' + t; }), (e) => { out.post = 'failed ' + e; })
        .then(() => parent.postMessage(out, '*'));
    `);
}

async function capture(constraints) {
  const stream = await navigator.mediaDevices.getUserMedia(constraints);
  const kinds = stream.getTracks().map((t) => t.kind);
  stream.getTracks().forEach((t) => t.stop());
  return kinds;
}

// The opener's click script takes no click a script dispatches: not on new-window links, mail
// links or with Ctrl, nor on one whose default the page prevented.
function clickLinks() {
  const taken = [];
  // Runs after the click script: notes whether the click was taken, then keeps the page here.
  const late = (e) => {
    taken.push(e.defaultPrevented);
    e.preventDefault();
  };
  window.addEventListener('click', late);
  const click = (a, init = {}) => a.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init }));
  click(link('mailto:author@example.org', '_blank'));
  click(link('https://example.org/ctrl-click'), { ctrlKey: true });
  const kept = link('https://example.org/prevented', '_blank');
  kept.addEventListener('click', (e) => e.preventDefault());
  click(kept);
  click(link('https://example.org/alt-click', '_blank'), { altKey: true });
  window.removeEventListener('click', late);
  return taken;
}

async function main() {
  const plan = await readPlan();

  await record('origin', () => window.location.origin);
  await record('secure', () => window.isSecureContext);
  await record('inline-ran', () => window.__inlineRan === true);
  await record('eval', () => {
    try {
      eval('1 + 1');
      return 'compiled';
    } catch (e) {
      return e.name;
    }
  });
  await record('bridge-frozen', () => Object.isFrozen(host) && Object.isFrozen(host.core));
  await record('app-name', () => invoke('app:name'));
  await record('not-granted-read', () => invoke('clipboard:read_text'));
  await record('not-granted-bytes', () => invoke('clipboard:read_text', {}, { raw: true }));
  await record('not-granted-log', () => host.log.log(3, 'hello'));
  await record('not-granted-unknown', () => invoke('fs:read_file', { path: '/etc/passwd' }));
  await record('after-refusal', () => invoke('app:version'));
  await record('frame-channel', () => frameAttempt());
  await record('clipboard-write', () => host.clipboard.writeText('Copied in the window ✓'));
  await record('http-get', async () => {
    const r = await nativeRequest(`${base}/hello`);
    return { status: r.head.status, text: r.text, header: header(r.head, 'x-test') };
  });
  await record('http-post', async () => {
    const r = await nativeRequest(`${base}/echo`, { method: 'POST', headers: [['content-type', 'text/plain']], body: new TextEncoder().encode('sent from the page') });
    return JSON.parse(r.text).body;
  });
  await record('http-refused', () => invoke('http:fetch', { method: 'GET', url: `https://127.0.0.1:${port}/hello`, headers: [] }));
  await record('page-fetch-csp', async () => (await fetch(`${base}/hello`)).status);
  await record('asset-themes', async () => (await fetch('/themes')).text());
  await record('asset-fallback', async () => (await fetch('/no/such/page')).text());
  await record('asset-wasm-type', async () => (await fetch('/app/vendor/stt/probe.wasm')).headers.get('content-type'));
  await record('asset-encoded', async () => (await fetch('/themes-css/themes/air%2Dx.css')).text());
  await record('asset-policy', async () => (await fetch('/app/index.html')).headers.get('content-security-policy'));
  await record('asset-js-policy', async () => (await fetch('/app/e2e.js')).headers.get('content-security-policy'));
  await record('fs-downloads', () => host.fs.writeFile(`${plan.downloads}/from-page.txt`, new TextEncoder().encode('written by the page')));
  await record('fs-outside', () => host.fs.writeFile(`${plan.outside}/nope.txt`, new Uint8Array([1])));
  await record('fs-dotdot', () => host.fs.writeFile(`${plan.downloads}/../outside/nope2.txt`, new Uint8Array([1])));
  // the save panel and the opener follow a click of the author's
  await record('dialog-save', () => afterClick(1, () => host.dialog.save({ title: 'Save card', defaultPath: 'card.png', filters: [{ name: 'PNG image', extensions: ['png'] }] })));
  const picked = results.at(-1).value;
  await record('fs-picked', () => host.fs.writeFile(picked, new Uint8Array([0x89, 0x50, 0x4e, 0x47])));
  await record('fs-picked-sibling', () => host.fs.writeFile(`${plan.outside}/sibling.png`, new Uint8Array([1])));
  await record('dialog-cancel', () => afterClick(2, () => host.dialog.save({ title: 'Save again', defaultPath: 'other.txt' })));
  await record('opener-https', () => afterClick(3, () => host.opener.openUrl('https://example.org/opened?from=page')));
  await record('opener-file', () => host.opener.openUrl('file:///etc/passwd'));
  await record('click-script', () => clickLinks());
  // the author's own clicks on a mail link and on a link to a new window reach the opener
  await record('click-mail', () => afterClick(4, () => true, { tag: 'a', href: 'mailto:author@example.org', target: '_blank' }));
  await record('click-new-window', () => afterClick(5, () => true, { tag: 'a', href: 'https://example.org/new-window', target: '_blank' }));
  await record('opener-unclicked', async () => [await outcome(host.opener.openUrl('https://example.org/unclicked')),
    await outcome(host.dialog.save({ defaultPath: 'unclicked.txt' }))]);
  await record('microphone', () => capture({ audio: true }));
  await record('camera', () => capture({ video: true }));
  await record('events', async () => {
    let unlisten;
    const got = new Promise((resolve) => {
      host.core.listen('bridge-test', (m) => resolve(m.payload)).then((u) => {
        unlisten = u;
        host.core.emit('bridge-test', { n: 7 });
      });
    });
    const payload = await got;
    await unlisten();
    return payload;
  });
  await record('window-title', () => invoke('window:title'));
  await record('window-size', () => invoke('window:inner_size'));
  await record('window-resizable', () => invoke('window:is_resizable'));
  await record('window-other-label', () => invoke('window:title', { label: 'other' }));
  await record('window-mobile-only', () => invoke('window:activity_name'));

  console.log('bridge results ' + JSON.stringify(results));
  await report(results);
  document.getElementById('status').textContent = 'Bridge checks reported';
}

main().catch((e) => console.log('bridge test failed: ' + e));
