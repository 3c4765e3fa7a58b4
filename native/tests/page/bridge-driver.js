// Drives the studio's native bridge from the real app page inside the host, then reports what
// happened to the loopback server (through the bridged fetch). The test that starts the host
// answers the save panels and checks the report, the saved files, the X clipboard and the opener.
const port = new URLSearchParams(window.location.search).get('port');
const base = `https://localhost:${port}`;
const results = [];
const PNG_B64 = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function record(name, fn) {
  try {
    results.push({ name, value: await fn() });
  } catch (e) {
    results.push({ name, error: String((e && e.message) || e), errorName: e && e.name });
  }
}

async function until(test, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const v = test();
    if (v) return v;
    await sleep(50);
  }
  throw new Error('timed out waiting for ' + what);
}

function link(attrs) {
  const a = document.createElement('a');
  for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
  a.textContent = 'link';
  document.body.append(a);
  return a;
}

// Waits for the author's click on a surface covering the window (the test clicks when asked),
// and runs `then` in its handler, as the studio's own buttons do.
let clicks = 0;
function afterClick(then, { href } = {}) {
  return new Promise((resolve) => {
    const cover = document.createElement(href ? 'a' : 'button');
    if (href) cover.href = href;
    cover.textContent = 'click';
    cover.style.cssText = 'position:fixed;inset:0;display:block;background:#eee;z-index:2147483647';
    cover.addEventListener('click', () => {
      cover.remove();
      resolve(then());
    });
    document.body.append(cover);
    console.log(`driver: click the window (${++clicks})`);
  });
}

// After the author's click on an export button, the studio clicks a download link of its own
// making; waits for the toast that reports the outcome.
async function download(attrs, ms) {
  const toast = document.getElementById('toast');
  toast.textContent = '';
  await afterClick(() => {
    const a = link(attrs);
    a.click();
    a.remove();
  });
  return until(() => toast.textContent, ms, 'the toast');
}

async function main() {
  await until(() => typeof window.__studioApi === 'function', 20000, 'the engine');

  await record('viewport', () => document.querySelector('meta[name=viewport]').getAttribute('content'));
  // Code split into chunks: an engine module loaded on first use, and a screen mounted on first visit.
  await record('engine-chunk', async () => (await window.__studioApi('/templates')).map((t) => t.id).includes('blank'));
  await record('screen-chunk', async () => {
    window.openView('settings');
    await until(() => document.querySelector('#v-settings[data-screen="mounted"] #forgetDeviceBtn'), 20000, 'the Keys screen');
    // The chunk's address, as the offline shell lists it.
    const shell = JSON.parse(/const SHELL = (\[[\s\S]*?\]);/.exec(await (await fetch('/sw.js')).text())[1]);
    const path = shell.find((p) => p.startsWith('/app/ui/settings-'));
    const r = await fetch(path);
    return { path: path.replace(/-[A-Z0-9]+\.js$/, '-*.js'), status: r.status, type: r.headers.get('content-type') };
  });
  await record('own-origin-fetch', async () => (await fetch('/app/index.html')).status);
  await record('http-get', async () => {
    const r = await fetch(`${base}/hello`);
    const copy = r.clone();
    return { status: r.status, text: await r.text(), header: r.headers.get('x-test'), url: r.url, cloneUrl: copy.url };
  });
  await record('http-streamed', async () => {
    const reader = (await fetch(`${base}/chunked`)).body.getReader();
    const parts = [];
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      parts.push(new TextDecoder().decode(value));
    }
    return { chunks: parts.length, text: parts.join('') };
  });
  await record('http-204', async () => {
    const r = await fetch(`${base}/status?code=204`);
    return { status: r.status, bodyIsNull: r.body === null };
  });
  await record('http-request-object', async () => {
    const req = new Request(`${base}/echo`, { method: 'PUT', headers: { 'x-from': 'request' }, body: 'bytes ✓' });
    const seen = await (await fetch(req)).json();
    return { method: seen.method, header: seen.headers['x-from'], body: seen.body };
  });
  await record('http-abort', async () => {
    const c = new AbortController();
    const reader = (await fetch(`${base}/stall`, { signal: c.signal })).body.getReader();
    const first = await reader.read();
    const next = reader.read();
    c.abort();
    try {
      await next;
      return 'the stream went on';
    } catch (e) {
      return { firstBytes: first.value.length, error: e.name };
    }
  });
  await record('http-refused', () => fetch(`https://127.0.0.1:${port}/big?n=1`).then((r) => 'answered ' + r.status));

  await record('clipboard', async () => {
    await navigator.clipboard.writeText('Copied from the studio ✓');
    return 'written';
  });

  // a link a script clicks opens nothing; the author's click on one opens it once
  await record('external-link', async () => {
    const a = link({ href: 'https://example.org/scripted' });
    a.click();
    a.remove();
    await afterClick(() => {}, { href: 'https://example.org/from-link?x=1' });
    await sleep(500);
    return window.location.pathname;
  });
  // a share button's composer, through window.open
  await record('window-open', async () => {
    const w = await afterClick(() => window.open('https://example.org/from-open?text=A%20new%20post', '_blank', 'noopener'));
    await sleep(300);
    return { isNull: w === null, path: window.location.pathname };
  });

  await record('download-unreadable', async () => {
    const url = URL.createObjectURL(new Blob(['gone'], { type: 'text/plain' }));
    URL.revokeObjectURL(url);
    return download({ download: 'gone.txt', href: url }, 10000);
  });
  await record('download-data', () => download({ download: 'card.png', href: `data:image/png;base64,${PNG_B64}` }, 90000));
  await record('download-blob', async () => {
    const url = URL.createObjectURL(new Blob(['# Notes\n\nSaved from a blob ✓\n'], { type: 'text/markdown;charset=utf-8' }));
    return download({ download: '../notes/a.md', href: url }, 90000);
  });

  console.log('bridge driver results ' + JSON.stringify(results));
  await fetch(`${base}/report`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(results) });
}

main().catch((e) => console.log('bridge driver failed: ' + e));
