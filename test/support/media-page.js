// Helpers for the media screens in Chromium: the toasts the page shows (every context records them), and screenshots.
import { mkdirSync } from 'node:fs';
import { clearToasts, toastsShown, waitToast as waitForToast, wholeText } from './toasts.js';

export const SHOTS = '/tmp/media-shots';

// A string names the whole text of the toast, not a part of it.
export const waitToast = (page, text) => waitForToast(page, typeof text === 'string' ? wholeText(text) : text);
export { clearToasts, toastsShown as toasts };

export async function shot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: SHOTS + '/' + name + '.png', fullPage: false });
}
