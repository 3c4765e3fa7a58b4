// Cleaned HTML and SVG loaded into real Chromium: no script runs, no handler fires, no outside request.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { build } from 'esbuild';
import { launchBrowser } from '../support/browser.js';

const fixture = (name) => JSON.parse(readFileSync(new URL('../unit/fixtures/codec/' + name, import.meta.url), 'utf8'));
const HTML = fixture('hostile/html.json');
const SVG = fixture('hostile/svg.json');

// The sanitisers as the app bundles them, DOMPurify's page instance included.
async function bundle() {
  const out = await build({
    stdin: {
      contents: "import { sanitiseHtml, regexStripFallback } from './src/lib/sanitise.js';\n"
        + "import { sanitise } from './src/lib/figures/svg.js';\n"
        + 'window.__clean = { html: sanitiseHtml, fallback: regexStripFallback, svg: sanitise };',
      resolveDir: new URL('../..', import.meta.url).pathname,
    },
    bundle: true, write: false, format: 'iife', target: 'es2022',
  });
  return out.outputFiles[0].text;
}

// Counts what a document does: calls that only script can make, handler attributes that carry
// code, and every request that leaves the page.
const PROBE = `(() => {
  const hit = (what) => { try { window.__hit(what); } catch {} };
  for (const name of ['alert', 'confirm', 'prompt', 'print', 'open']) {
    try { window[name] = () => hit(name); } catch {}
  }
})();`;

const EXERCISE = async () => {
  const types = ['click', 'mouseover', 'mouseenter', 'focus', 'blur', 'error', 'load', 'toggle', 'input', 'change', 'submit',
    'pointerdown', 'keydown', 'animationstart', 'animationend', 'transitionend', 'begin', 'end', 'scroll', 'wheel'];
  const all = [...document.querySelectorAll('*')];
  for (const el of all) {
    for (const type of types) {
      try { el.dispatchEvent(new Event(type)); } catch {}
    }
    try { el.focus(); } catch {}
  }
  for (const el of document.querySelectorAll('a, button, input, area, summary, label, [role=button]')) {
    try { el.click(); } catch {}
  }
  for (const form of document.forms) {
    try { form.requestSubmit(); } catch {}
  }
  // a page timer: the handlers above ran as they were dispatched, and timers they set for the next moments run first
  await new Promise((r) => setTimeout(r, 60));
  let handlers = 0;
  const count = (doc) => {
    for (const el of doc.querySelectorAll('*')) {
      for (const a of el.attributes) if (/^on\w+$/i.test(a.name) && a.value.trim()) handlers += 1;
      if (el.contentDocument) count(el.contentDocument);
    }
  };
  count(document);
  return { handlers, scripts: document.scripts.length };
};

let browser;
let script;
before(async () => {
  [browser, script] = await Promise.all([launchBrowser(), bundle()]);
});
after(async () => {
  await browser?.close();
});

async function makeLoader() {
  const context = await browser.newContext();
  const page = await context.newPage();
  const log = { hits: 0, dialogs: 0, requests: [] };
  await page.exposeFunction('__hit', () => { log.hits += 1; });
  await page.addInitScript(PROBE);
  page.on('dialog', (d) => { log.dialogs += 1; d.dismiss().catch(() => {}); });
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (!/^(data|about|blob):/.test(url)) log.requests.push(url);
    route.abort().catch(() => {});
  });
  async function load(html) {
    const before = { hits: log.hits, dialogs: log.dialogs, requests: log.requests.length };
    let seen = { handlers: 0, scripts: 0 };
    try {
      await page.setContent('<!doctype html><html><body>' + html + '</body></html>', { waitUntil: 'load' });
      seen = await page.evaluate(EXERCISE);
    } catch {
      // a page that navigates itself away counts by what it already did
    }
    return {
      ran: log.hits - before.hits + log.dialogs - before.dialogs,
      handlers: seen.handlers,
      requests: log.requests.slice(before.requests),
    };
  }
  return { load, close: () => context.close() };
}

async function cleanAll(inputs, fn) {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><body></body>');
  await page.addScriptTag({ content: script });
  const out = await page.evaluate(([list, name]) => list.map((s) => window.__clean[name](s)), [inputs, fn]);
  await page.close();
  return out;
}

test('the page bundle cleans with DOMPurify, the fallback on its own', async () => {
  const [viaPage] = await cleanAll(['<style>p{}</style><b>x</b>'], 'html');
  const [viaFallback] = await cleanAll(['<style>p{}</style><b>x</b>'], 'fallback');
  assert.equal(viaPage, '<b>x</b>');
  assert.equal(viaFallback, '<style>p{}</style><b>x</b>');
});

test('the harness sees hostile HTML run when nothing cleans it', async (t) => {
  const loader = await makeLoader();
  let ran = 0;
  let handlers = 0;
  for (const html of HTML) {
    const r = await loader.load(html);
    if (r.ran) ran += 1;
    handlers += r.handlers;
  }
  await loader.close();
  t.diagnostic(`raw HTML: ${ran} of ${HTML.length} inputs ran script; ${handlers} handler attributes`);
  assert.ok(ran >= 15, `${ran} raw inputs ran script`);
  assert.ok(handlers >= 20, `${handlers} raw handler attributes`);
});

for (const path of ['html', 'fallback']) {
  test(`HTML cleaned by ${path === 'html' ? 'DOMPurify in the page' : 'the fallback'}: no script runs, no handler fires`, async (t) => {
    const cleaned = await cleanAll(HTML, path);
    const loader = await makeLoader();
    const bad = [];
    for (let i = 0; i < cleaned.length; i += 1) {
      const r = await loader.load(cleaned[i]);
      if (r.ran || r.handlers) bad.push({ input: HTML[i], output: cleaned[i], ...r });
    }
    // All of them at once: nothing one leaves open lets another run.
    const together = await loader.load(cleaned.map((c) => '<div>' + c + '</div>').join('\n'));
    await loader.close();
    t.diagnostic(`${cleaned.length} cleaned inputs: ${bad.length} ran script or kept a handler`);
    assert.deepEqual(bad, []);
    assert.equal(together.ran, 0);
    assert.equal(together.handlers, 0);
  });
}

test('the harness sees hostile SVG run and reach outside when nothing cleans it', async (t) => {
  const loader = await makeLoader();
  let ran = 0;
  let outside = 0;
  for (const svg of SVG) {
    const r = await loader.load('<figure>' + svg + '</figure>');
    if (r.ran) ran += 1;
    if (r.requests.length) outside += 1;
  }
  await loader.close();
  t.diagnostic(`raw SVG: ${ran} of ${SVG.length} ran script, ${outside} reached outside`);
  assert.ok(ran >= 8, `${ran} raw figures ran script`);
  assert.ok(outside >= 8, `${outside} raw figures made outside requests`);
});

test('cleaned SVG runs no script and makes no outside request', async (t) => {
  const cleaned = await cleanAll(SVG, 'svg');
  const loader = await makeLoader();
  const bad = [];
  for (let i = 0; i < cleaned.length; i += 1) {
    const r = await loader.load('<figure>' + cleaned[i] + '<figcaption>" onmouseover="alert(1)</figcaption></figure><p>after</p>');
    if (r.ran || r.handlers || r.requests.length) bad.push({ input: SVG[i], output: cleaned[i], ...r });
  }
  const together = await loader.load(cleaned.map((c) => '<figure>' + c + '</figure>').join('\n'));
  await loader.close();
  t.diagnostic(`${cleaned.length} cleaned figures: ${bad.length} ran script, kept a handler or reached outside`);
  assert.deepEqual(bad, []);
  assert.deepEqual([together.ran, together.handlers, together.requests], [0, 0, []]);
});
