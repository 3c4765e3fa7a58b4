// The editor's layout at phone, tablet and desktop widths, light and dark, with screenshots saved
// under /tmp/editor-shots/ for looking at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { animationsDone } from '../support/page-waits.js';
import { card, openEditor, pngFile, setDoc } from '../support/editor-page.js';

const SHOTS = '/tmp/editor-shots';
const env = {};
before(async () => {
  await mkdir(SHOTS, { recursive: true });
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

const photo = pngFile('p.png', 320, 200, [90, 140, 190]).buffer.toString('base64');
const SAMPLE = [
  { id: 'b1', type: 'heading', level: 2, text: 'A weekend in the hills' },
  { id: 'b2', type: 'text', html: 'We left before dawn, with <strong>coffee</strong>, a paper map and <a href="/blog/alps-trip/">last year’s notes</a>.' },
  { id: 'b3', type: 'quote', html: 'The mountains are calling.', cite: 'A postcard' },
  { id: 'b4', type: 'image', base64: photo, file: 'b4.jpg', alt: 'Ridge', caption: 'The ridge at eight', placement: 'standard', size: 'lg' },
  { id: 'b5', type: 'table', header: ['Day', 'Distance'], rows: [['Saturday', '14 km'], ['Sunday', '9 km']] },
  { id: 'b6', type: 'divider' },
  { id: 'b7', type: 'text', html: '' },
];

for (const width of [390, 900, 1280]) {
  test('layout at ' + width + ' px, light and dark', async (t) => {
    for (const dark of [false, true]) {
      const theme = dark ? 'dark' : 'light';
      const page = await openEditor(t, env, { width, height: 900, dark });
      await page.locator('#postTitle').fill('Hills and hollows');
      await setDoc(page, SAMPLE);
      await page.click('#blockList .block:nth-child(4)', { position: { x: 6, y: 30 } });
      await page.screenshot({ path: `${SHOTS}/editor-${width}-${theme}.png`, fullPage: true });

      const col = await page.locator('.ed-col').boundingBox();
      const tools = await page.locator('.ed-tools > :visible').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().top));
      assert.equal(await page.locator('#nav').isVisible(), false, 'no bottom navigation in the editor');
      assert.equal(await page.locator('#moreBtn').isVisible(), true, 'the rarer tools wait in the More menu');
      if (width < 641) {
        assert.ok(Math.abs(col.width - width * 0.94) < 2, 'the canvas column is 94 % wide: ' + col.width);
        assert.equal(new Set(tools).size, 1, 'the tools are one scrolling row');
        const main = await page.locator('.ed-main').boundingBox();
        assert.ok(tools[0] > main.y + main.height - 1, 'below the main row');
      } else {
        assert.ok(col.width <= 700, 'at most 700 px: ' + col.width);
        // centred in its track: the page, or the space between the rough-draft and settings rails once they show
        const grid = await page.locator('#editorGrid').evaluate((g) => {
          const r = g.getBoundingClientRect();
          const cs = getComputedStyle(g);
          return { left: r.left + parseFloat(cs.paddingLeft), right: r.right - parseFloat(cs.paddingRight), gap: parseFloat(cs.columnGap) || 0 };
        });
        const rail = (await page.locator('#settingsRail').isVisible()) ? await page.locator('#settingsRail').boundingBox() : null;
        const rough = (await page.locator('#roughRail').isVisible()) ? await page.locator('#roughRail').boundingBox() : null;
        const right = rail ? rail.x - grid.gap : grid.right;
        const left = rough ? rough.x + rough.width + grid.gap : grid.left;
        assert.ok(Math.abs(col.x + col.width / 2 - (left + right) / 2) < 2, 'centred');
        if (!rail && !rough) assert.ok(Math.abs(col.x + col.width / 2 - width / 2) < 2, 'centred on the page');
      }
      const bar = await page.locator('#editorBar button:visible').evaluateAll((els) => els.map((e) => Math.round(e.getBoundingClientRect().height)));
      assert.deepEqual([...new Set(bar)], [38], 'one height for the bar buttons');

      // the picker: a popover at the "+" on wide screens with a fine pointer, else a bottom sheet
      await page.click('#addBlockEnd');
      await animationsDone(page);
      const sheet = await page.locator('#blockPicker').boundingBox();
      if (width >= 900) assert.ok(sheet.width <= 560 && sheet.width < width - 24, 'a popover');
      else assert.ok(Math.abs(sheet.width - width) < 1 && Math.abs(sheet.y + sheet.height - 900) < 2, 'a bottom sheet');
      await page.screenshot({ path: `${SHOTS}/picker-${width}-${theme}.png` });
      await page.keyboard.press('Escape');

      await card(page, 6).locator('.be-ce').click();
      await page.keyboard.type('/');
      await page.screenshot({ path: `${SHOTS}/slash-${width}-${theme}.png` });
      await page.keyboard.press('Escape');
      await page.keyboard.press('Control+k');
      await page.locator('.cmdk-overlay').waitFor();
      await animationsDone(page);
      await page.screenshot({ path: `${SHOTS}/palette-${width}-${theme}.png` });
      await page.keyboard.press('Escape');

      await card(page, 1).locator('.be-ce').click();
      await page.keyboard.press('End');
      await page.keyboard.down('Shift');
      for (let i = 0; i < 6; i += 1) await page.keyboard.press('ArrowLeft');
      await page.keyboard.up('Shift');
      await page.waitForSelector('#selFmt:not([hidden])');
      await page.screenshot({ path: `${SHOTS}/format-${width}-${theme}.png` });

      await page.keyboard.press('Control+Shift+f');
      await page.screenshot({ path: `${SHOTS}/focus-${width}-${theme}.png` });
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
    }
  });
}
