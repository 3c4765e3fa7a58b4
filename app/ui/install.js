// Installing the web app: the held install prompt, the service worker, the iOS home-screen hint and the install ping.

export const PING_PREFIX = 'vellumry.pinged.';
export const HINT_DISMISSED_KEY = 'vellumry.iosInstallHintDismissed';
export const METRICS_PATH = '/.netlify/functions/metrics';
const NOT_SAFARI = /CriOS|FxiOS|EdgiOS|OPiOS|Chrome|Chromium|Android/i;

// iOS or iPadOS Safari: touch, a Safari user agent that is no other browser, and Apple's `standalone` member.
export function isIosSafari(win) {
  const nav = win.navigator;
  const touch = 'ontouchend' in win.document || (nav.maxTouchPoints || 0) > 0;
  const ua = String(nav.userAgent || '');
  return touch && /Safari/i.test(ua) && !NOT_SAFARI.test(ua) && 'standalone' in nav;
}

export function isInstalled(win) {
  if (win.navigator.standalone === true) return true;
  try {
    return !!win.matchMedia?.('(display-mode: standalone)').matches;
  } catch {
    return false;
  }
}

export function makeInstall({ doc = document, win = window, store }) {
  let held = null;

  // One anonymous ping per type and browser; storage that cannot be read sends nothing.
  function pingMetric(type) {
    try {
      const ls = win.localStorage;
      if (ls.getItem(PING_PREFIX + type)) return;
      if (typeof win.navigator.sendBeacon !== 'function') return;
      if (!win.navigator.sendBeacon(METRICS_PATH, JSON.stringify({ type }))) return;
      ls.setItem(PING_PREFIX + type, '1');
    } catch {}
  }

  function wirePrompt() {
    const btn = doc.getElementById('installBtn');
    win.addEventListener('beforeinstallprompt', (e) => {
      try {
        e.preventDefault();
        held = e;
        if (btn) {
          btn.hidden = false;
          btn.style.display = 'inline-block';
        }
      } catch {}
    });
    btn?.addEventListener('click', () => {
      if (!held) return;
      const e = held;
      held = null;
      btn.hidden = true;
      btn.style.display = '';
      try {
        Promise.resolve(e.prompt()).catch(() => {});
      } catch {}
    });
    win.addEventListener('appinstalled', () => pingMetric('install'));
  }

  function registerWorker() {
    const sw = win.navigator.serviceWorker;
    if (!sw || typeof sw.register !== 'function') return;
    try {
      Promise.resolve(sw.register('/sw.js')).catch(() => {});
    } catch {}
  }

  function showIosHint() {
    const hint = doc.getElementById('iosInstallHint');
    if (!hint) return;
    doc.getElementById('iosInstallHintClose')?.addEventListener('click', () => {
      hint.classList.remove('show');
      store.set(HINT_DISMISSED_KEY, '1');
    });
    if (!isIosSafari(win) || isInstalled(win) || store.get(HINT_DISMISSED_KEY) === '1') return;
    win.requestAnimationFrame(() => hint.classList.add('show'));
  }

  // Each step on its own: one failing never stops the others or start-up. The worker registers
  // later, once the first screen is idle (registerWorker).
  function start() {
    for (const step of [wirePrompt, showIosHint]) {
      try {
        step();
      } catch {}
    }
  }

  return { pingMetric, start, registerWorker };
}
