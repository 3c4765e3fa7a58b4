// Screenshots of the Share screens, kept under /tmp for looking at.
import { mkdir } from 'node:fs/promises';

export const SHOTS = '/tmp/share-shots';

export async function shot(page, name) {
  await mkdir(SHOTS, { recursive: true });
  const vp = page.viewportSize();
  const scheme = await page.evaluate(() => document.documentElement.dataset.theme || 'dark');
  await page.screenshot({ path: SHOTS + '/' + name + '-' + vp.width + '-' + scheme + '.png', fullPage: true });
}
