// After set-up, the first-run layers (the questions, the first-post tour, the Chat tip) open one at a
// time, each waiting for the one before; each closes by its ×, Escape or a press outside it (the
// tour keeps the page behind usable, so a press outside leaves it open). Screenshots in /tmp/screensa/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { newPost, openApp, useStandIns } from '../support/editor-page.js';
import { ONBOARDED_KEY } from '../support/app-routes.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/screensa';
const PENDING = 'zund.studio.firstPostTour.pending';
const HINT = 'zund.thread.hint.v1';
const env = useStandIns();

// the first run right after set-up: questions not yet answered, the tour pending
const firstRun = (t, opts) => openApp(t, { ...env, ...opts, seedExtra: { [ONBOARDED_KEY]: null, [PENDING]: '1' } });

const LAYERS = { questions: '#qaOverlay', tour: '#firstPostTour', tip: '#threadHint' };
const openLayers = async (page) => {
  const out = [];
  for (const [name, sel] of Object.entries(LAYERS)) if (await page.locator(sel).isVisible()) out.push(name);
  return out;
};
const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
async function pressEdgeOf(page, sel) {
  const box = await page.locator(sel).boundingBox();
  assert.ok(box.width >= 24 && box.height >= 24, sel + ' is a proper target: ' + box.width + '×' + box.height);
  // off-centre, near its left edge
  await page.locator(sel).click({ position: { x: 3, y: box.height / 2 } });
}

test('after set-up one layer at a time: questions, then the tour, then the Chat tip; each closes by ×, Escape and a press outside', async (t) => {
  const page = await firstRun(t, { width: 1280, height: 800 });
  await page.locator(LAYERS.questions).waitFor();
  // the tour has had its turn offered (its pending flag is cleared), and waits
  await page.waitForFunction((k) => localStorage.getItem(k) === null, PENDING);
  assert.deepEqual(await openLayers(page), ['questions']);

  // answering: the questions close and the tour takes its turn
  await page.fill('#qa-name', 'Maren');
  await page.click('#qaSave');
  await page.locator(LAYERS.tour).waitFor();
  assert.deepEqual(await openLayers(page), ['tour']);
  // a toast while the card shows keeps clear of its buttons (its box, shown or fading, is measured)
  await page.evaluate(() => window.dispatchEvent(new Event('studio:storage-full')));
  const [tb, cb] = await Promise.all([page.locator('#toast').boundingBox(), page.locator('#firstPostTour .fpt-card').boundingBox()]);
  assert.equal(overlaps(tb, cb), false, 'the toast does not cover the tour: ' + JSON.stringify([tb, cb]));

  // the Chat tip waits while the tour shows, and opens once the tour's × closed it
  await newPost(page);
  assert.deepEqual(await openLayers(page), ['tour']);
  await pressEdgeOf(page, '#tourCloseBtn');
  await page.locator(LAYERS.tip).waitFor();
  assert.deepEqual(await openLayers(page), ['tip']);
  await pressEdgeOf(page, '#threadHint .thread-hint-x');
  assert.deepEqual(await openLayers(page), []);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), HINT), '1', 'the tip is not offered again');

  const tipAgain = async () => {
    await page.evaluate((k) => localStorage.removeItem(k), HINT);
    await page.click('#editorBack');
    await newPost(page);
    await page.locator(LAYERS.tip).waitFor();
  };
  await tipAgain();
  await page.keyboard.press('Escape');
  await page.locator(LAYERS.tip).waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#v-editor.on').count(), 1, 'Escape closed only the tip');
  await tipAgain();
  await page.click('#postTitle');
  await page.locator(LAYERS.tip).waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'postTitle', 'the press outside still reached the page');

  // the questions, reopened as Settings does: ×, Escape and a press on the backdrop each close them
  await page.click('#editorBack');
  for (const close of [() => pressEdgeOf(page, '#qaClose'), () => page.keyboard.press('Escape'), () => page.mouse.click(8, 400)]) {
    await page.evaluate(() => window.startOnboardingQA());
    await page.locator(LAYERS.questions).waitFor();
    await close();
    await page.locator(LAYERS.questions).waitFor({ state: 'detached' });
  }
  // the tour: Escape closes it
  await page.evaluate(() => window.openFirstPostTour());
  await page.locator(LAYERS.tour).waitFor();
  await page.keyboard.press('Escape');
  await page.locator(LAYERS.tour).waitFor({ state: 'hidden' });
});

for (const [width, height] of [[390, 844], [1280, 800]]) {
  test('the questions and the tour at ' + width + ' px, light and dark, pass axe', async (t) => {
    await mkdir(SHOTS, { recursive: true });
    for (const dark of [false, true]) {
      const page = await firstRun(t, { width, height, dark });
      const theme = dark ? 'dark' : 'light';
      await page.locator(LAYERS.questions).waitFor();
      await page.screenshot({ path: `${SHOTS}/questions-${width}-${theme}.png` });
      assert.deepEqual(await axeFindings(page, { include: LAYERS.questions }), []);
      await page.click('#qaSkip');
      await page.locator(LAYERS.tour).waitFor();
      await page.screenshot({ path: `${SHOTS}/tour-${width}-${theme}.png` });
      assert.deepEqual(await axeFindings(page, { include: LAYERS.tour }), []);
      await page.context().close();
    }
  });
}
