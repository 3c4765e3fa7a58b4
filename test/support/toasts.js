// The toast line shows each text for a few seconds only: a test on a loaded machine can look after it has gone,
// or after the next one has replaced it. Every context the support helpers open records each text it shows
// (installed in browser.js), and the waits here read that record.

// Runs in each document before its scripts. window.__toastLog: { text, taken } for each text shown, in order.
export function recordToastsInPage() {
  if (window.__toastLog) return;
  const log = [];
  Object.defineProperty(window, '__toastLog', { value: log });
  let el = null;
  const take = (records) => {
    for (const r of records) {
      const text = r.type === 'childList' ? [...r.addedNodes].map((n) => n.textContent).join('') : el.textContent;
      if (text) log.push({ text, taken: false });
    }
  };
  const watch = () => {
    el = document.getElementById('toast');
    if (el) new MutationObserver(take).observe(el, { childList: true, characterData: true, subtree: true });
    return Boolean(el);
  };
  if (watch()) return;
  // #toast is parsed after this runs: watch it from the moment it is in the document. A page without one in
  // its markup (not the app's) has none to watch.
  const wait = new MutationObserver(() => { if (watch()) wait.disconnect(); });
  wait.observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', () => wait.disconnect(), { once: true });
}

// A RegExp for a toast whose text is all of text, for the waits here.
export const wholeText = (text) => new RegExp('^' + text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$');

// Waits until a toast with the text (a string it contains, or a RegExp) has been shown since the page loaded and
// not already matched by an earlier wait: waiting twice for one text needs two toasts. Answers the toast's text.
export async function waitToast(page, want) {
  const hit = await page.waitForFunction((w) => {
    const r = window.__toastLog.find((x) => !x.taken && (w instanceof RegExp ? w.test(x.text) : x.text.includes(w)));
    if (!r) return false;
    r.taken = true;
    return r.text;
  }, want);
  return hit.jsonValue();
}

// Every text the toast line has shown since the page loaded, oldest first.
export const toastsShown = (page) => page.evaluate(() => window.__toastLog.map((r) => r.text));

// The last text the toast line showed, once it has shown one.
export async function lastToast(page) {
  const last = await page.waitForFunction(() => window.__toastLog.at(-1)?.text);
  return last.jsonValue();
}

// Forgets the toasts shown so far.
export const clearToasts = (page) => page.evaluate(() => { window.__toastLog.length = 0; });
