// Helpers for the media screens in Chromium: every toast the page shows, and screenshots.
import { mkdirSync } from 'node:fs';

export const SHOTS = '/tmp/media-shots';

// Records every text the toast line shows, from before the page's scripts run.
export async function recordToasts(context) {
  await context.addInitScript(() => {
    window.__toasts = [];
    const watch = () => {
      const el = document.getElementById('toast');
      if (!el) return;
      new MutationObserver(() => { if (el.textContent) window.__toasts.push(el.textContent); }).observe(el, { childList: true, characterData: true, subtree: true });
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch);
    else watch();
  });
}

export const toasts = (page) => page.evaluate(() => window.__toasts.slice());
export const clearToasts = (page) => page.evaluate(() => { window.__toasts.length = 0; });
export const waitToast = (page, text) => page.waitForFunction((t) => window.__toasts.some((x) => (t instanceof RegExp ? t.test(x) : x === t)), text);

export async function shot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: SHOTS + '/' + name + '.png', fullPage: false });
}
