// Installing in Chromium: the held install prompt, the install ping as a real beacon, and the iOS hint,
// with the page's install markup and styles.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readFile } from 'node:fs/promises';
import { build } from 'esbuild';
import { launchBrowser } from '../support/browser.js';
import { nextFrame } from '../support/page-waits.js';
import { until } from '../support/session-page.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

const MARKUP = `<header class="topbar"><div class="topbar-in"><span class="brand">Vellumry</span>
<button type="button" class="install-btn" id="installBtn" hidden>⤓ Install</button>
<button type="button" class="theme-btn" id="themeToggleMain" aria-label="Switch theme"></button></div></header>
<div class="ios-install-hint" id="iosInstallHint" role="dialog" aria-label="Install Vellumry on your Home Screen">
  <svg class="tico" aria-hidden="true"><use href="#ti-share-2"></use></svg>
  <p>Install Vellumry — tap <b>Share</b>, then <b>Add to Home&nbsp;Screen</b>.</p>
  <button type="button" class="iih-x" id="iosInstallHintClose" aria-label="Dismiss">✕</button>
</div>`;

// Added to the page's own styles.
const CSS = `.install-btn{flex:none;min-height:34px;padding:6px 12px;border-radius:999px;border:1.5px solid var(--line);background:var(--surface-2);
  color:var(--ink);font:600 14px/1 var(--font-display);cursor:pointer}
.install-btn:hover{border-color:var(--line-2)}
.topbar .install-btn{order:2;margin-left:auto}
.topbar .install-btn:not([hidden]) ~ .theme-btn{margin-left:0}
@media (min-width:900px){.topbar .install-btn{order:3;margin-left:0}}
.ios-install-hint{position:fixed;left:50%;bottom:calc(12px + env(safe-area-inset-bottom));z-index:998;width:min(94vw,430px);
  display:flex;align-items:center;gap:12px;padding:12px 14px;border-radius:14px;border:1px solid var(--line-2);background:var(--surface);
  color:var(--ink);box-shadow:var(--shadow);font-size:14px;line-height:1.4;
  opacity:0;visibility:hidden;pointer-events:none;transform:translate(-50%,12px);transition:opacity .22s ease,transform .22s ease,visibility 0s .22s}
.ios-install-hint.show{opacity:1;visibility:visible;pointer-events:auto;transform:translate(-50%,0);transition:opacity .22s ease,transform .22s ease,visibility 0s}
.ios-install-hint p{margin:0;flex:1}
.iih-x{flex:none;width:32px;height:32px;border:0;border-radius:50%;background:transparent;color:var(--mut);cursor:pointer;font-size:16px}
@media (prefers-reduced-motion:reduce){.ios-install-hint,.ios-install-hint.show{transition:none}}`;

const IPAD = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15';

let server;
let browser;
const beacons = [];

before(async () => {
  const bundle = await build({
    stdin: {
      contents: "import { makeInstall } from './app/ui/install.js'; import { guardedStore } from './app/ui/theme.js';"
        + 'const install = makeInstall({ doc: document, win: window, store: guardedStore(() => window.localStorage) });'
        + 'window._pingMetric = install.pingMetric; install.start();',
      resolveDir: root,
    },
    bundle: true, format: 'esm', write: false,
  });
  const pageCss = /<style>([\s\S]*?)<\/style>/.exec(await readFile(join(root, 'app/index.html'), 'utf8'))[1];
  const html = '<!doctype html><html lang="en-GB"><head><meta charset="utf-8"><title>Vellumry</title><style>' + pageCss + CSS + '</style></head><body>'
    + MARKUP + '<script type="module">' + bundle.outputFiles[0].text + '</script></body></html>';
  server = createServer((req, res) => {
    if (req.method === 'POST' && req.url === '/.netlify/functions/metrics') {
      let body = '';
      req.on('data', (c) => { body += c; });
      req.on('end', () => { beacons.push({ type: req.headers['content-type'], body }); res.writeHead(204); res.end(); });
      return;
    }
    if (req.url === '/app/') {
      res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      res.end(html);
      return;
    }
    res.writeHead(404);
    res.end();
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  server.base = 'http://127.0.0.1:' + server.address().port;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await new Promise((r) => server?.close(r));
});

// Counts each beacon the browser took to send, in the tab's session storage (it outlasts a reload).
const COUNT_BEACONS = () => {
  const send = Navigator.prototype.sendBeacon;
  if (typeof send !== 'function') return;
  Navigator.prototype.sendBeacon = function (...a) {
    const taken = send.apply(this, a);
    if (taken) sessionStorage.setItem('test.beacons', String(Number(sessionStorage.getItem('test.beacons') || 0) + 1));
    return taken;
  };
};

async function open(t, options = {}, init) {
  const context = await browser.newContext({ viewport: { width: 390, height: 800 }, serviceWorkers: 'allow', ...options });
  t.after(() => context.close());
  await context.addInitScript(COUNT_BEACONS);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  await page.goto(server.base + '/app/');
  await page.waitForFunction(() => typeof window._pingMetric === 'function');
  return page;
}

// The beacons the endpoint has had, once every one the tab has sent so far has arrived (the ping sends
// as the event is dispatched).
async function beaconCount(page) {
  const sent = await page.evaluate(() => Number(sessionStorage.getItem('test.beacons') || 0));
  await until(() => beacons.length >= sent);
  return beacons.length;
}

test('the install ping reaches the metrics endpoint once per browser and type, and once more after storage is cleared', async (t) => {
  beacons.length = 0;
  const page = await open(t);
  await page.evaluate(() => { window.dispatchEvent(new Event('appinstalled')); window.dispatchEvent(new Event('appinstalled')); });
  assert.equal(await beaconCount(page), 1);
  assert.equal(beacons[0].body, '{"type":"install"}');
  assert.equal(await page.evaluate(() => localStorage.getItem('vellumry.pinged.install')), '1');

  await page.reload();
  await page.waitForFunction(() => typeof window._pingMetric === 'function');
  await page.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
  assert.equal(await beaconCount(page), 1, 'the same browser after a reload');

  await page.evaluate(() => { localStorage.clear(); window.dispatchEvent(new Event('appinstalled')); });
  assert.equal(await beaconCount(page), 2);
});

test('a browser without beacons never pings and never sets the key', async (t) => {
  beacons.length = 0;
  const page = await open(t, {}, () => { Object.defineProperty(Navigator.prototype, 'sendBeacon', { value: undefined }); });
  await page.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
  assert.equal(await beaconCount(page), 0);
  assert.equal(await page.evaluate(() => localStorage.getItem('vellumry.pinged.install')), null);
});

test('the install button shows with a held prompt and hides after one use', async (t) => {
  const page = await open(t, { viewport: { width: 1280, height: 800 } });
  assert.equal(await page.isVisible('#installBtn'), false);
  await page.click('#themeToggleMain');
  assert.equal(await page.isVisible('#installBtn'), false, 'nothing held, nothing shown');
  const prevented = await page.evaluate(() => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => { window.prompts = (window.prompts || 0) + 1; return Promise.resolve(); };
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(prevented, true);
  assert.equal(await page.isVisible('#installBtn'), true);
  assert.equal(await page.textContent('#installBtn'), '⤓ Install');
  const [installBox, themeBox] = [await page.locator('#installBtn').boundingBox(), await page.locator('#themeToggleMain').boundingBox()];
  assert.ok(installBox.x + installBox.width <= themeBox.x, 'the install button sits before the theme button');
  await page.setViewportSize({ width: 390, height: 800 });
  const [brand, narrowInstall, narrowTheme] = await Promise.all(['.brand', '#installBtn', '#themeToggleMain'].map((s) => page.locator(s).boundingBox()));
  assert.equal(Math.round(narrowInstall.y), Math.round(narrowTheme.y + (narrowTheme.height - narrowInstall.height) / 2), 'one row on a phone');
  assert.ok(brand.x + brand.width < narrowInstall.x && narrowInstall.x + narrowInstall.width + 12 <= narrowTheme.x + 0.5, 'brand, then install and theme at the right');
  assert.ok(narrowTheme.x + narrowTheme.width >= 390 - 16 - 1, 'the theme button stays at the right edge');
  await page.click('#installBtn');
  assert.equal(await page.evaluate(() => window.prompts), 1);
  assert.equal(await page.isVisible('#installBtn'), false);
});

// [label, context options, Apple's navigator.standalone, shown]
const HINTS = [
  ['iPadOS Safari (desktop user agent, touch)', { userAgent: IPAD, hasTouch: true }, false, true],
  ['the installed app', { userAgent: IPAD, hasTouch: true }, true, false],
  ['desktop Chromium', {}, undefined, false],
];

for (const [label, options, standalone, shown] of HINTS) {
  test('the iOS hint in ' + label + (shown ? ' shows, and after Dismiss never again' : ' stays hidden'), async (t) => {
    const init = standalone === undefined ? undefined
      : `Object.defineProperty(Navigator.prototype, 'standalone', { value: ${standalone}, configurable: true });`;
    const page = await open(t, options, init);
    // the hint is shown on the frame after start-up
    if (shown) await page.locator('#iosInstallHint').waitFor();
    else await nextFrame(page);
    assert.equal(await page.isVisible('#iosInstallHint'), shown);
    if (!shown) return;
    const box = await page.locator('#iosInstallHint').boundingBox();
    assert.ok(box.width <= 430 && box.y + box.height <= 800, 'at the bottom, at most 430 px wide');
    assert.equal(await page.getAttribute('#iosInstallHint', 'aria-label'), 'Install Vellumry on your Home Screen');
    assert.equal(await page.textContent('#iosInstallHint p'), 'Install Vellumry — tap Share, then Add to Home\u00a0Screen.');
    await page.click('#iosInstallHintClose');
    await page.locator('#iosInstallHint').waitFor({ state: 'hidden' });
    await page.reload();
    await page.waitForFunction(() => typeof window._pingMetric === 'function');
    await nextFrame(page);
    assert.equal(await page.isVisible('#iosInstallHint'), false, 'dismissed before');
  });
}
