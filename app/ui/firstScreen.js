// After the first screen: once it is drawn and the page is idle, the brand fonts load (the screen
// shows in the system fonts until then) and then the service worker registers and fills its
// offline copy, so neither competes with start-up.

export const FONTS_CSS = '/fonts/fonts.css';
// A user-timing mark at the moment the deferred work starts, for the first-screen measurement.
export const IDLE_MARK = 'vellumry:first-screen-idle';

const loaded = (win) => (win.document.readyState === 'complete'
  ? Promise.resolve()
  : new Promise((resolve) => win.addEventListener('load', () => resolve(), { once: true })));

// The next idle period, or a task when the browser has no idle callbacks; a busy page waits at most 2 s.
const idle = (win) => new Promise((resolve) => {
  if (typeof win.requestIdleCallback === 'function') win.requestIdleCallback(() => resolve(), { timeout: 2000 });
  else win.setTimeout(resolve, 0);
});

// shown: the boot dispatch's answer (a promise while boot runs). work() runs once, never throwing out.
export function afterFirstScreen(win, shown, work) {
  return Promise.resolve(shown).catch(() => {})
    .then(() => loaded(win))
    .then(() => idle(win))
    .then(() => {
      try { win.performance?.mark?.(IDLE_MARK); } catch {}
      return work();
    })
    .catch(() => {});
}

// The brand fonts' faces; answers once their files are in, failed or not.
export function loadBrandFonts(doc) {
  if (doc.querySelector('link[href="' + FONTS_CSS + '"]')) return Promise.resolve();
  return new Promise((resolve) => {
    const link = doc.createElement('link');
    link.rel = 'stylesheet';
    link.href = FONTS_CSS;
    link.addEventListener('load', () => resolve(doc.fonts?.ready), { once: true });
    link.addEventListener('error', () => resolve(), { once: true });
    doc.head.appendChild(link);
  }).then(() => undefined, () => undefined);
}
