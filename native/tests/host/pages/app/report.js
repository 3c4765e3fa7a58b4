// What the host's test pages share: a results list and requests through the HTTP plug-in to the
// loopback server the test started.
export const host = window.__VELLUMRY__;
export const port = new URLSearchParams(window.location.search).get('port');
export const base = `https://localhost:${port}`;
export const invoke = (...args) => host.core.invoke(...args);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function makeRecorder() {
  const results = [];
  async function record(name, fn) {
    try {
      results.push({ name, value: await fn() });
    } catch (e) {
      results.push({ name, error: String((e && e.message) || e) });
    }
  }
  return { results, record };
}

export async function nativeRequest(url, { method = 'GET', headers = [], body } = {}) {
  const rid = await invoke('http:fetch', { method, url, headers }, body ? { body } : undefined);
  const head = await invoke('http:fetch_send', { rid });
  const parts = [];
  for (;;) {
    const chunk = new Uint8Array(await invoke('http:fetch_read_body', { rid: head.rid }, { raw: true }));
    if (chunk[chunk.length - 1] === 1) break;
    parts.push(chunk.subarray(0, chunk.length - 1));
  }
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    all.set(p, at);
    at += p.length;
  }
  return { head, text: new TextDecoder().decode(all) };
}

export const plan = async () => JSON.parse((await nativeRequest(`${base}/plan`)).text);

export async function report(results) {
  const body = new TextEncoder().encode(JSON.stringify(results));
  await nativeRequest(`${base}/report`, { method: 'POST', headers: [['content-type', 'application/json']], body });
}

// A sandboxed srcdoc frame running `script`; resolves with the first message it posts up.
export function sandboxedFrame(script, sandbox = 'allow-scripts') {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', sandbox);
    frame.srcdoc = `<script>${script}</script>`;
    const onMessage = (e) => {
      if (e.source !== frame.contentWindow) return;
      window.removeEventListener('message', onMessage);
      resolve(e.data);
    };
    window.addEventListener('message', onMessage);
    document.body.append(frame);
  });
}

// Starts a navigation of the window; records true when the page is still here, unchanged, after it.
export async function stays(record, name, start) {
  await record(name, async () => {
    const before = window.location.href;
    start();
    await sleep(250);
    return window.location.href === before;
  });
}

// Submits a form of the given fields, into the window named `target` when there is one.
export function submitForm(method, action, fields, target) {
  const form = document.createElement('form');
  form.method = method;
  form.action = action;
  if (target) form.target = target;
  for (const [name, value] of Object.entries(fields)) {
    const input = document.createElement('input');
    input.name = name;
    input.value = value;
    form.append(input);
  }
  document.body.append(form);
  form.submit();
}

// Waits for the author's click on a surface covering the window, then runs `then` inside its
// handler (the test clicks when the page asks).
export function afterClick(n, then, { tag = 'button', href, target } = {}) {
  return new Promise((resolve, reject) => {
    const cover = document.createElement(tag);
    if (href) cover.href = href;
    if (target) cover.target = target;
    cover.textContent = `click ${n}`;
    cover.style.cssText = 'position:fixed;inset:0;display:block;background:#eee;z-index:9';
    // the page goes on once the click's other listeners (the host's click script) have run
    cover.addEventListener('click', (e) => {
      cover.remove();
      let value;
      try {
        value = then(e);
      } catch (err) {
        return setTimeout(() => reject(err));
      }
      setTimeout(() => resolve(value));
    });
    document.body.append(cover);
    console.log(`attack: click the window (${n})`);
  });
}

// What a call answered, or its error's message.
export const outcome = (p) => Promise.resolve().then(() => p).then((v) => ({ value: v ?? null }), (e) => ({ error: String((e && e.message) || e) }));

// A link on the page, to click.
export function link(href, target) {
  const a = document.createElement('a');
  a.href = href;
  if (target) a.target = target;
  a.textContent = href;
  document.body.append(a);
  return a;
}
