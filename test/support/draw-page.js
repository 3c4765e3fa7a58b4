// The Draw step of the figure sheet as an author reaches and uses it: real pointer input, mouse or
// a pen with its pressure dispatched at the browser's input layer.
import { pastPageTimers, pick } from './editor-page.js';

export const DRAW_AUTOSAVE_KEY = 'zund.studio.figDraw.autosave.v1';
const KEY = DRAW_AUTOSAVE_KEY;

export async function openDraw(page) {
  await pick(page, 'figure');
  await page.locator('#figLib.open #figTileDraw').click();
  await page.locator('#figDrawCanvas').waitFor();
  await page.waitForFunction(() => document.getElementById('figDrawCanvas').width > 0);
}
// A range input set as a drag would leave it.
export const setRange = (page, id, value) => page.evaluate(([i, v]) => {
  const el = document.getElementById(i);
  el.value = String(v);
  el.dispatchEvent(new Event('input', { bubbles: true }));
}, [id, value]);
export const note = (page) => page.locator('#figDrawNote').textContent();
// once the page's autosave timer, armed by the last change, has run
export const saved = async (page) => {
  await pastPageTimers(page, 800);
  return page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null'), KEY);
};

// Real input: mouse, or a pen with a pressure, dispatched at the browser's input layer.
export async function draw(page, points, { pen = null } = {}) {
  await page.locator('#figDrawCanvas').scrollIntoViewIfNeeded();
  const box = await page.locator('#figDrawCanvas').boundingBox();
  const size = await page.evaluate(() => ({ w: parseFloat(document.getElementById('figDrawCanvas').style.width) }));
  const k = box.width / size.w;
  const at = ([x, y]) => ({ x: box.x + x * k, y: box.y + y * k });
  if (pen === null) {
    await page.mouse.move(at(points[0]).x, at(points[0]).y);
    await page.mouse.down();
    for (const p of points.slice(1)) await page.mouse.move(at(p).x, at(p).y);
    await page.mouse.up();
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p, extra = {}) => cdp.send('Input.dispatchMouseEvent', { type, ...at(p), button: 'left', pointerType: 'pen', force: pen, ...extra });
  await send('mousePressed', points[0], { clickCount: 1, buttons: 1 });
  for (const p of points.slice(1)) await send('mouseMoved', p, { buttons: 1 });
  await send('mouseReleased', points[points.length - 1], { clickCount: 1, buttons: 0 });
  await cdp.detach();
}
export const line = (x0, y0, x1, y1, n = 12) => Array.from({ length: n + 1 }, (_, i) => [x0 + ((x1 - x0) * i) / n, y0 + ((y1 - y0) * i) / n]);
export const circle = (cx, cy, r, n = 40) => Array.from({ length: n + 1 }, (_, i) => {
  const a = (2 * Math.PI * i) / n;
  const k = 1 + 0.03 * Math.sin(5 * a);
  return [cx + r * k * Math.cos(a), cy + r * k * Math.sin(a)];
});

