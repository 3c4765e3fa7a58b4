// The editor bar as an author meets it: one row from 1024 px with the rarer tools in the More menu,
// nothing clipped or off-screen on a phone, and a menu that works from the keyboard. Screenshots go
// to /tmp/screensa/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { openEditor, useStandIns } from '../support/editor-page.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/screensa';
const env = useStandIns();

// Every shown control of the bar: its box, and whether its visible label is cut.
const barBoxes = (page) => page.locator('#editorBar').evaluate((bar) => {
  const shown = (el) => el.getClientRects().length && getComputedStyle(el).visibility !== 'hidden';
  const items = [...bar.querySelectorAll('button, .ed-status, .ed-chip')].filter((el) => shown(el) && !el.closest('.ed-menu-list'));
  return items.map((el) => {
    const r = el.getBoundingClientRect();
    const labels = [...el.querySelectorAll('span:not(.sr-only):not(.ed-dot)')].filter((s) => s.getBoundingClientRect().width > 1);
    return {
      name: el.id || el.className, top: r.top, bottom: r.bottom, left: r.left, right: r.right,
      clipped: [el, ...labels].some((s) => s.scrollWidth > s.clientWidth + 0.5),
    };
  });
});

for (const [width, height] of [[1024, 800], [1280, 800], [390, 844]]) {
  test('the bar at ' + width + ' px, light and dark: ' + (width < 641 ? 'nothing clipped or off-screen' : 'one row, Publish in it'), async (t) => {
    await mkdir(SHOTS, { recursive: true });
    for (const dark of [false, true]) {
      const page = await openEditor(t, env, { width, height, dark });
      await page.locator('#postTitle').fill('A weekend in the hills');
      await page.locator('#editorStatus[data-save="saved"]').waitFor();
      const boxes = await barBoxes(page);
      const names = boxes.map((b) => b.name);
      for (const id of ['editorPublishBtn', 'undoBtn', 'redoBtn', 'previewBtn', 'moreBtn']) assert.ok(names.includes(id), id + ' shows at ' + width);
      for (const b of boxes) {
        assert.ok(b.left >= 0 && b.right <= width, b.name + ' inside the viewport: ' + b.left + '–' + b.right);
        assert.equal(b.clipped, false, b.name + ' is not cut off');
      }
      if (width >= 1024) {
        const mid = (b) => (b.top + b.bottom) / 2;
        const rows = new Set(boxes.map((b) => Math.round(mid(b) / 4)));
        assert.equal(rows.size, 1, 'one row: ' + JSON.stringify(boxes.map((b) => [b.name, mid(b)])));
        assert.ok(names.includes('chatToggle'), 'Chat stays in the bar on wide screens');
      }
      const theme = dark ? 'dark' : 'light';
      await page.screenshot({ path: `${SHOTS}/bar-${width}-${theme}.png` });

      // the More menu from the keyboard: opened on the first item, arrows move, Escape hands focus back
      await page.locator('#moreBtn').focus();
      await page.keyboard.press('Enter');
      assert.equal(await page.getAttribute('#moreBtn', 'aria-expanded'), 'true');
      const items = await page.locator('#moreMenu [role^="menuitem"]:visible').allTextContents();
      assert.ok(items.includes('Focus mode') && items.includes('Command palette') && items.includes('Schedule…'), items.join(', '));
      assert.equal(items.includes('Chat view'), width < 641, 'Chat sits in the menu only on phones');
      const focused = () => page.evaluate(() => document.activeElement?.textContent.trim());
      assert.equal(await focused(), items[0]);
      await page.keyboard.press('ArrowDown');
      assert.equal(await focused(), items[1]);
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      assert.equal(await focused(), items.at(-1), 'the arrows wrap round');
      const menu = await page.locator('#moreMenu .ed-menu-list').boundingBox();
      assert.ok(menu.x >= 0 && menu.x + menu.width <= width, 'the menu opens on screen');
      await page.screenshot({ path: `${SHOTS}/bar-more-${width}-${theme}.png` });
      assert.deepEqual(await axeFindings(page, { include: '#editorBar' }), [], width + ' ' + theme);
      await page.keyboard.press('Escape');
      assert.equal(await page.getAttribute('#moreBtn', 'aria-expanded'), 'false');
      assert.equal(await page.locator('#moreMenu .ed-menu-list').isVisible(), false);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'moreBtn', 'focus returns to the button');
      assert.equal(await page.locator('#v-editor.on').count(), 1, 'Escape closed only the menu');

      // an item runs its tool: Focus mode, ticked in the menu
      await page.keyboard.press('ArrowDown');
      await page.locator('#focusBtn').click();
      assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), true);
      assert.equal(await page.getAttribute('#focusBtn', 'aria-checked'), 'true');
      await page.click('#focusExitBtn');
      await page.context().close();
    }
  });
}
