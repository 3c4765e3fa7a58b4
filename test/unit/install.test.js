import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { mapStore, frame } from '../support/ui-dom.js';
import { guardedStore } from '../../app/ui/theme.js';
import { HINT_DISMISSED_KEY, METRICS_PATH, isInstalled, isIosSafari, makeInstall } from '../../app/ui/install.js';

const MARKUP = `<button type="button" class="install-btn" id="installBtn" hidden>⤓ Install</button>
<div class="ios-install-hint" id="iosInstallHint" role="dialog" aria-label="Install Vellumry on your Home Screen">
  <button type="button" id="iosInstallHintClose" aria-label="Dismiss">✕</button></div>`;

const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1';
const IPAD_DESKTOP = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Safari/605.1.15';
const CRIOS = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) CriOS/124.0 Mobile/15E148 Safari/604.1';
const FXIOS = IPHONE.replace('Version/17.4', 'FxiOS/125.0');
const EDGIOS = IPHONE.replace('Version/17.4', 'EdgiOS/124.0');
const ANDROID = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const DESKTOP_CHROME = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chromium/124.0 Safari/537.36';

// A browser as the hint sees it: user agent, touch points, Apple's `standalone`, the display mode.
function fakeWin({ ua, touchPoints = 0, touchEnd = false, standalone, displayStandalone = false } = {}) {
  const navigator = { userAgent: ua, maxTouchPoints: touchPoints };
  if (standalone !== undefined) navigator.standalone = standalone;
  const document = touchEnd ? { ontouchend: null } : {};
  return { navigator, document, matchMedia: (q) => ({ matches: displayStandalone && q === '(display-mode: standalone)' }) };
}

// [label, browser, is iOS Safari, is installed]
const BROWSERS = [
  ['iPhone Safari', { ua: IPHONE, touchPoints: 5, touchEnd: true, standalone: false }, true, false],
  ['iPadOS Safari with a desktop user agent', { ua: IPAD_DESKTOP, touchPoints: 5, standalone: false }, true, false],
  ['the installed app on an iPhone', { ua: IPHONE, touchPoints: 5, standalone: true }, true, true],
  ['Chrome on iOS', { ua: CRIOS, touchPoints: 5, standalone: false }, false, false],
  ['Firefox on iOS', { ua: FXIOS, touchPoints: 5, standalone: false }, false, false],
  ['Edge on iOS', { ua: EDGIOS, touchPoints: 5, standalone: false }, false, false],
  ['Android Chrome', { ua: ANDROID, touchPoints: 5 }, false, false],
  ['an installed app on Android', { ua: ANDROID, touchPoints: 5, displayStandalone: true }, false, true],
  ['desktop Safari on a Mac (no touch)', { ua: IPAD_DESKTOP, standalone: undefined }, false, false],
  ['desktop Chromium', { ua: DESKTOP_CHROME }, false, false],
  ['a touch browser claiming Safari without `standalone`', { ua: IPHONE, touchPoints: 5 }, false, false],
];

test('iOS Safari detection and the installed check', () => {
  for (const [label, b, ios, installed] of BROWSERS) {
    assert.equal(isIosSafari(fakeWin(b)), ios, label + ': iOS Safari');
    assert.equal(isInstalled(fakeWin(b)), installed, label + ': installed');
  }
  assert.equal(isInstalled({ navigator: {}, matchMedia: () => { throw new Error('no'); } }), false);
});

// A jsdom page with the install markup, the browser's reported user agent and touch, and a beacon recorder.
function page(t, { ua = DESKTOP_CHROME, touchPoints = 0, standalone, beacon = true, beaconResult = true, storage } = {}) {
  const dom = new JSDOM('<!doctype html><body>' + MARKUP + '</body>', { url: 'http://127.0.0.1/app/', pretendToBeVisual: true });
  const win = dom.window;
  t.after(() => win.close());
  const sent = [];
  const nav = win.navigator;
  Object.defineProperty(nav, 'userAgent', { value: ua, configurable: true });
  Object.defineProperty(nav, 'maxTouchPoints', { value: touchPoints, configurable: true });
  if (standalone !== undefined) Object.defineProperty(nav, 'standalone', { value: standalone, configurable: true });
  if (beacon) nav.sendBeacon = (url, body) => { sent.push([url, body]); return beaconResult; };
  const registered = [];
  Object.defineProperty(nav, 'serviceWorker', { value: { register: (u) => { registered.push(u); return Promise.reject(new Error('refused')); } }, configurable: true });
  const ls = storage || mapStore();
  Object.defineProperty(win, 'localStorage', { get: () => ls, configurable: true });
  win.matchMedia = () => ({ matches: false });
  const store = guardedStore(() => win.localStorage);
  const install = makeInstall({ doc: win.document, win, store });
  return { win, doc: win.document, install, sent, registered, ls };
}

test('the install ping goes once per browser and type, and again after the storage is cleared', (t) => {
  const { win, install, sent, ls } = page(t);
  install.start();
  win.dispatchEvent(new win.Event('appinstalled'));
  win.dispatchEvent(new win.Event('appinstalled'));
  assert.deepEqual(sent, [[METRICS_PATH, '{"type":"install"}']]);
  assert.equal(ls.getItem('vellumry.pinged.install'), '1');
  install.pingMetric('other');
  assert.deepEqual(sent[1], [METRICS_PATH, '{"type":"other"}']);
  ls.map.clear();
  win.dispatchEvent(new win.Event('appinstalled'));
  assert.equal(sent.length, 3);
});

test('the ping sends nothing and stores nothing without beacons, with unreadable storage or a refused beacon', (t) => {
  const none = page(t, { beacon: false });
  assert.equal(none.install.pingMetric('install'), undefined);
  assert.equal(none.ls.getItem('vellumry.pinged.install'), null);

  const broken = mapStore();
  broken.broken = true;
  const locked = page(t, { storage: broken });
  locked.install.pingMetric('install');
  assert.deepEqual(locked.sent, []);

  const refused = page(t, { beaconResult: false });
  refused.install.pingMetric('install');
  assert.equal(refused.sent.length, 1);
  assert.equal(refused.ls.getItem('vellumry.pinged.install'), null, 'a beacon the browser did not queue may be tried again');
});

test('the install button appears with a held prompt, prompts once and hides again', (t) => {
  const { win, doc, install } = page(t);
  install.start();
  const btn = doc.getElementById('installBtn');
  btn.click();
  assert.equal(btn.hidden, true, 'no held prompt: the click does nothing');
  let prompts = 0;
  const e = new win.Event('beforeinstallprompt', { cancelable: true });
  e.prompt = () => { prompts += 1; return Promise.reject(new Error('dismissed')); };
  win.dispatchEvent(e);
  assert.equal(e.defaultPrevented, true);
  assert.equal(btn.hidden, false);
  assert.equal(btn.style.display, 'inline-block');
  btn.click();
  btn.click();
  assert.equal(prompts, 1);
  assert.equal(btn.hidden, true);
});

test('start leaves the worker to registerWorker, which registers it once; a refused registration is ignored', async (t) => {
  const { install, registered } = page(t);
  install.start();
  assert.deepEqual(registered, [], 'not during start-up');
  install.registerWorker();
  assert.deepEqual(registered, ['/sw.js']);
  await new Promise((r) => setTimeout(r, 0));
});

test('the iOS hint shows on the next frame in Safari, never when installed, and never again after Dismiss', async (t) => {
  const shown = (p) => p.doc.getElementById('iosInstallHint').classList.contains('show');
  const ipad = page(t, { ua: IPAD_DESKTOP, touchPoints: 5, standalone: false });
  ipad.install.start();
  assert.equal(shown(ipad), false, 'not before the frame');
  await frame(ipad.win);
  assert.equal(shown(ipad), true);
  ipad.doc.getElementById('iosInstallHintClose').click();
  assert.equal(shown(ipad), false);
  assert.equal(ipad.ls.getItem(HINT_DISMISSED_KEY), '1');

  const again = page(t, { ua: IPAD_DESKTOP, touchPoints: 5, standalone: false, storage: ipad.ls });
  again.install.start();
  await frame(again.win);
  assert.equal(shown(again), false, 'dismissed before');

  for (const [label, options] of [
    ['installed', { ua: IPHONE, touchPoints: 5, standalone: true }],
    ['desktop', { ua: DESKTOP_CHROME }],
    ['Android', { ua: ANDROID, touchPoints: 5 }],
  ]) {
    const p = page(t, options);
    p.install.start();
    await frame(p.win);
    assert.equal(shown(p), false, label);
  }

  const unreadable = mapStore();
  unreadable.broken = true;
  const locked = page(t, { ua: IPHONE, touchPoints: 5, standalone: false, storage: unreadable });
  locked.install.start();
  await frame(locked.win);
  assert.equal(shown(locked), true, 'unreadable storage counts as not dismissed');
  locked.doc.getElementById('iosInstallHintClose').click();
  assert.equal(shown(locked), false, 'a refused write still closes the hint');
});

test('start-up goes on when the page lacks the markup or the browser lacks the interfaces', () => {
  const dom = new JSDOM('<!doctype html><body></body>', { url: 'http://127.0.0.1/app/' });
  const win = dom.window;
  const install = makeInstall({ doc: win.document, win, store: guardedStore(() => { throw new Error('no storage'); }) });
  assert.doesNotThrow(() => install.start());
  assert.doesNotThrow(() => install.pingMetric('install'));
  win.close();
});
