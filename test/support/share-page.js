// Screenshots of the Share screens, kept under /tmp for looking at.
import { mkdir } from 'node:fs/promises';

export const SHOTS = '/tmp/share-shots';

// The window as the author sees it, scrolled to selector when one is given.
export async function shot(page, name, selector) {
  await mkdir(SHOTS, { recursive: true });
  if (selector) await page.locator(selector).first().evaluate((el) => el.scrollIntoView({ block: 'start' }));
  await page.waitForTimeout(250);
  const vp = page.viewportSize();
  const scheme = await page.evaluate(() => document.documentElement.dataset.theme || 'dark');
  await page.screenshot({ path: SHOTS + '/' + name + '-' + vp.width + '-' + scheme + '.png' });
}
