// Injected by the test host into every document of the app's origin, before the page's own
// scripts. Each document keeps what went wrong in it; once the window's page has loaded and
// settled, the top document runs the plan's actions and posts one report to the loopback server.
(() => {
  const seen = { errors: [], rejections: [], resources: [], violations: [] };
  window.__pageHook = seen;
  const where = (u) => String(u || '');

  window.addEventListener(
    'error',
    (e) => {
      const el = e.target;
      if (el && el !== window && el.tagName) {
        const url = el.currentSrc || el.src || el.href || el.getAttribute('src') || el.getAttribute('href');
        const failed = { tag: el.tagName.toLowerCase(), url: where(url) };
        // a source of a type the engine cannot play is passed over unfetched
        if (failed.tag === 'source') failed.playable = document.createElement('video').canPlayType(el.type || '');
        seen.resources.push(failed);
      } else {
        seen.errors.push({ message: String(e.message), source: where(e.filename), line: e.lineno });
      }
    },
    true,
  );
  window.addEventListener('unhandledrejection', (e) => {
    const r = e.reason;
    seen.rejections.push(`${r}${r && r.stack ? '\n' + r.stack : ''}`);
  });
  document.addEventListener('securitypolicyviolation', (e) => {
    seen.violations.push({ blocked: where(e.blockedURI), directive: e.violatedDirective });
  });
  if (window.top !== window) return;

  const base = 'https://localhost:@PORT@';
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const invoke = (...args) => window.__VELLUMRY__.core.invoke(...args);

  async function request(url, method = 'GET', body) {
    const headers = body ? [['content-type', 'application/json']] : [];
    const payload = body ? { body: new TextEncoder().encode(body) } : undefined;
    const rid = await invoke('http:fetch', { method, url, headers }, payload);
    const head = await invoke('http:fetch_send', { rid });
    const decoder = new TextDecoder();
    let text = '';
    for (;;) {
      const chunk = new Uint8Array(await invoke('http:fetch_read_body', { rid: head.rid }, { raw: true }));
      if (chunk[chunk.length - 1] === 1) break;
      text += decoder.decode(chunk.subarray(0, chunk.length - 1), { stream: true });
    }
    return text + decoder.decode();
  }

  async function until(test, ms) {
    const end = Date.now() + ms;
    for (;;) {
      const v = test();
      if (v || Date.now() > end) return v;
      await sleep(50);
    }
  }

  // Every face the document declares, loaded: a face whose file is missing or broken fails.
  async function brokenFonts(doc) {
    const faces = [...doc.fonts];
    await Promise.allSettled(faces.map((f) => f.load()));
    return faces.filter((f) => f.status === 'error').map((f) => `${f.family} ${f.weight} ${f.style}`);
  }

  // A frame of an opaque origin posts `data` to the theme frame; then the plan's chip is clicked.
  async function switchTheme(plan) {
    const frame = document.querySelector(plan.frame);
    const theme = () => frame.contentDocument?.documentElement.getAttribute('data-blog-theme');
    const out = { before: theme() };
    let index = 0;
    while (index < window.frames.length && window.frames[index] !== frame.contentWindow) index++;
    const foreign = document.createElement('iframe');
    foreign.setAttribute('sandbox', 'allow-scripts');
    foreign.srcdoc = `<script>parent.frames[${index}].postMessage(${JSON.stringify(plan.foreign)}, '*');
parent.postMessage('posted', '*');</script>`;
    const posted = new Promise((resolve) => {
      window.addEventListener('message', (e) => e.source === foreign.contentWindow && resolve(true));
    });
    document.body.append(foreign);
    out.foreignPosted = await Promise.race([posted, sleep(5000).then(() => false)]);
    await sleep(500);
    out.afterForeign = theme();
    const chip = document.querySelector(plan.click);
    chip.click();
    out.afterClick = await until(() => (theme() === chip.dataset.theme ? theme() : null), 5000) || theme();
    out.pressed = chip.getAttribute('aria-pressed');
    foreign.remove();
    return out;
  }

  async function main() {
    if (document.readyState !== 'complete') await new Promise((r) => window.addEventListener('load', r));
    await sleep(1500);
    const report = { url: location.href, origin: location.origin, title: document.title, ...seen };
    report.fonts = await brokenFonts(document);
    report.frames = [];
    for (const frame of document.querySelectorAll('iframe')) {
      let doc = null;
      try {
        doc = frame.contentDocument;
      } catch {}
      if (!doc || !frame.contentWindow.__pageHook) continue;
      report.frames.push({
        url: frame.contentWindow.location.href,
        origin: frame.contentWindow.location.origin,
        title: doc.title,
        ...frame.contentWindow.__pageHook,
        fonts: await brokenFonts(doc),
      });
    }
    try {
      const plan = JSON.parse(await request(`${base}/plan`));
      if (plan.theme) report.theme = await switchTheme(plan.theme);
    } catch (e) {
      report.planError = `${e}\n${e && e.stack}`;
    }
    await request(`${base}/report`, 'POST', JSON.stringify(report));
  }

  main().catch((e) => console.error(`page hook: ${e}\n${e && e.stack}`));
})();
