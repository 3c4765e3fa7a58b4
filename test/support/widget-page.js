// Built widgets in headless Chromium, mounted as the published blog mounts them.
//
//   const widgets = await launchWidgets();            // one browser per test file
//   const w = await widgets.mount([inst], { reducedMotion: true, screenshot: '/tmp/x/a.png' });
//   await w.page.fill(...); await w.shot();            // w.requests, w.errors(), w.timers(), w.violations(), w.settled()
// `time` starts the page on Playwright's fake clock, paused at that instant (move it with w.page.clock.runFor);
// `timezoneId` sets the reader's time zone.
//   await widgets.close();
//
// Each instance (a built PlaygroundInstance) is written as the post body writes it (wrapper div, style,
// script of type "application/pg") into a page served on a made-up origin. Under the blog's policy
// (the default) a runner then calls each script once as a function body, which needs 'unsafe-eval';
// with `noEval` the policy lacks it, as in the native window, and each script runs as an inline script
// instead, as the studio's previews run it. Every request other than the page is refused and kept in
// `requests`.
import { mkdir } from 'node:fs/promises';
import { dirname } from 'node:path';
import { launchBrowser } from './browser.js';
import { animationsDone } from './page-waits.js';
import assert from 'node:assert/strict';
import { serialiseBlock } from '../../src/lib/blocks.js';
import { buildInstance, getFamily } from '../../src/lib/playgrounds/index.js';

export const ORIGIN = 'http://blog.test';
const PAGE = ORIGIN + '/post/';

const policy = (evalAllowed) => "default-src 'none'; script-src 'unsafe-inline'" + (evalAllowed ? " 'unsafe-eval'" : '')
  + "; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; font-src data:";

// The blog's theme variables and host-class styles (dark theme).
const THEME = `:root{--ink:#e9eef8;--ink-dim:#9fb3c8;--ink-faint:#717d99;--line:#23304a;--cyan:#22d3ee;--teal:#2dd4bf;
--pg-bg:#0d1322;--font-display:system-ui}
body{margin:0;background:#04060c;color:var(--ink);font:15px/1.55 system-ui,sans-serif;padding:1rem}
.playground{background:var(--pg-bg);border:1px solid #1e2a3e;border-radius:12px;padding:1rem;margin:0 0 1.2rem;color:var(--ink)}
.playground .pg-row{display:flex;flex-wrap:wrap;gap:1rem;align-items:center;margin-top:.6rem}
.playground .pg-readout{color:var(--cyan);font-variant-numeric:tabular-nums}
.playground .pg-field{display:flex;flex-direction:column;gap:.3rem;margin-top:.6rem}
.playground .pg-controls{display:grid;gap:.9rem;margin-top:1rem}
.playground button{background:#1e2a3e;color:var(--ink);border:1px solid #2a3a52;border-radius:8px;padding:.4rem .7rem;font:inherit}
.playground input[type=range]{accent-color:var(--cyan);width:100%}
.playground svg{max-width:100%}
.playground label{color:var(--ink-dim)}
.playground label b{color:#fff}`;

// Before any page script: counts live timers and frames, and keeps policy violations.
const PROBE = `(() => {
  const live = { intervals: new Set(), timeouts: new Set(), frames: new Set() };
  const wrap = (set, clear, bag, once) => {
    const s = window[set].bind(window), c = window[clear].bind(window);
    window[set] = function (fn, ...rest) {
      let h;
      const run = typeof fn === 'function' && once ? function (...a) { bag.delete(h); return fn.apply(this, a); } : fn;
      h = s(run, ...rest);
      bag.add(h);
      return h;
    };
    window[clear] = (h) => { bag.delete(h); return c(h); };
  };
  wrap('setInterval', 'clearInterval', live.intervals, false);
  wrap('setTimeout', 'clearTimeout', live.timeouts, true);
  wrap('requestAnimationFrame', 'cancelAnimationFrame', live.frames, true);
  window.__pgTimers = () => ({ intervals: live.intervals.size, timeouts: live.timeouts.size, frames: live.frames.size });
  window.__pgViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => window.__pgViolations.push(e.violatedDirective + ' ' + e.blockedURI));
})();`;

// Runs every widget script once after the content is in place; __pgRun(i) runs script i again.
const RUNNER = {
  blog: `window.__pgErrors=[];window.__pgRun=function(i){var s=document.querySelectorAll('script[type="application/pg"]')[i];
try{(new Function(s.textContent))();}catch(e){window.__pgErrors.push(String(e&&e.message||e));}};
document.querySelectorAll('script[type="application/pg"]').forEach(function(s,i){window.__pgRun(i);});`,
  inline: `window.__pgErrors=[];window.__pgRun=function(i){var s=document.querySelectorAll('script[type="application/pg"]')[i];
var el=document.createElement('script');el.textContent=s.textContent;document.body.appendChild(el);};
document.querySelectorAll('script[type="application/pg"]').forEach(function(s,i){window.__pgRun(i);});`,
};

export function widgetPageHtml(instances, { noEval = false } = {}) {
  const islands = instances.map((inst) => serialiseBlock({ type: 'playground', ...inst }));
  return '<!doctype html><html lang="en-GB"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">'
    + '<style>' + THEME + '</style></head><body><main id="post">\n' + islands.join('\n\n') + '\n</main>'
    + '<script>' + (noEval ? RUNNER.inline : RUNNER.blog) + '</script></body></html>';
}

export async function launchWidgets() {
  const browser = await launchBrowser();

  async function mount(instances, { noEval = false, reducedMotion = false, screenshot, viewport = { width: 760, height: 900 }, init, time, timezoneId } = {}) {
    const list = Array.isArray(instances) ? instances : [instances];
    const context = await browser.newContext({
      viewport, reducedMotion: reducedMotion ? 'reduce' : 'no-preference', locale: 'en-GB', ...(timezoneId ? { timezoneId } : {}),
    });
    if (time !== undefined) {
      const at = new Date(time).getTime();
      await context.clock.install({ time: at - 1000 });
      await context.clock.pauseAt(at);
    }
    const requests = [];
    const errors = [];
    const html = widgetPageHtml(list, { noEval });
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url === PAGE) {
        return route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', headers: { 'content-security-policy': policy(!noEval) }, body: html });
      }
      requests.push(url);
      return route.abort();
    });
    await context.addInitScript(PROBE);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(PAGE);
    return {
      page,
      context,
      requests,
      errors: async () => [...errors, ...(await page.evaluate(() => window.__pgErrors))],
      timers: () => page.evaluate(() => window.__pgTimers()),
      violations: () => page.evaluate(() => window.__pgViolations.slice()),
      rerun: (i = 0) => page.evaluate((n) => window.__pgRun(n), i),
      remove: (domId) => page.evaluate((id) => document.getElementById(id).remove(), domId),
      settled: () => animationsDone(page),
      async shot(path = screenshot) {
        await mkdir(dirname(path), { recursive: true });
        await page.locator('#post').screenshot({ path });
        return path;
      },
      close: () => context.close(),
    };
  }

  return { browser, mount, close: () => browser.close() };
}

// A family's preset (the first unless `preset` says) as "w-" + id, closed when the test ends; its
// screenshot is dir + name (the id unless given) (+ "-reduced" under reduced motion) + ".png".
// sel(s) scopes a selector to the widget.
export async function mountFirstPreset(widgets, t, id, { dir, preset = 0, name = id, ...opts } = {}) {
  const inst = buildInstance(id, getFamily(id).presets[preset].params, 'w-' + id);
  const w = await widgets.mount([inst], { screenshot: dir + name + (opts.reducedMotion ? '-reduced' : '') + '.png', ...opts });
  t.after(() => w.close());
  return { ...w, root: '#w-' + id, sel: (s) => '#w-' + id + ' ' + s };
}

// No script error and no request left the page.
export async function assertQuiet(w) {
  assert.deepEqual(await w.errors(), []);
  assert.deepEqual(w.requests, []);
}

// Presses a key n times on a control of a mounted first preset (w.sel scopes the selector).
export async function pressOn(w, sel, key, n = 1) {
  await w.page.focus(w.sel(sel));
  for (let i = 0; i < n; i++) await w.page.keyboard.press(key);
}

// Clicks a slider at a fraction of its track (the thumb's half width kept off each end).
export async function clickSliderAt(w, sel, fraction) {
  const box = await w.page.locator(w.sel(sel)).boundingBox();
  await w.page.mouse.click(box.x + 8 + (box.width - 16) * fraction, box.y + box.height / 2);
}
