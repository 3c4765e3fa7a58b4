// The editor's fields at phone and desk widths: the compose bar's message box keeps room for its placeholder
// beside the dictation controls, a long post title shows whole from its first word, and every field of the post
// settings (the rail, the phone's sheet) shows its placeholder uncut. Screenshots go to /tmp/editor-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { nextFrame, openEditor, useStandIns } from '../support/editor-page.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/editor-shots';
const env = useStandIns();
const LONG_TITLE = 'What three winters of failed sourdough taught me about patience, flour and the oven I almost threw out';

// Every shown one-line field under `scope` (a text area of several rows wraps its placeholder) whose
// placeholder is wider than the room inside its padding.
const cutPlaceholders = (page, scope) => page.evaluate((sel) => {
  const ctx = document.createElement('canvas').getContext('2d');
  const cut = [];
  for (const el of document.querySelectorAll(sel + ' input[placeholder], ' + sel + ' textarea[placeholder][rows="1"]')) {
    if (!el.getClientRects().length || !el.placeholder) continue;
    const cs = getComputedStyle(el, '::placeholder');
    ctx.font = cs.font;
    // a number field drawn with its spin buttons gives them about 15 px of the room
    const own = getComputedStyle(el);
    const spin = el.type === 'number' && own.appearance !== 'textfield' ? 15 : 0;
    const room = el.clientWidth - parseFloat(own.paddingLeft) - parseFloat(own.paddingRight) - spin;
    const text = Math.ceil(ctx.measureText(el.placeholder).width);
    if (text > room) cut.push((el.id || el.className) + ' "' + el.placeholder + '": ' + text + ' px in ' + room + ' px');
  }
  return cut;
}, scope);

for (const width of [390, 1280]) {
  test('at ' + width + ' px: the message box fits its placeholder, a long title shows whole, the settings fields fit theirs', async (t) => {
    await mkdir(SHOTS, { recursive: true });
    const page = await openEditor(t, env, { width, height: width < 900 ? 844 : 860 });
    const where = '@' + width;

    // the compose bar, in Doc mode and in Chat mode (whose placeholder is longer), beside the dictation group
    for (const chat of [false, true]) {
      if (chat) {
        await page.evaluate(() => window.toggleChatMode());
        await page.locator('#v-editor.thread-mode').waitFor({ state: 'attached' });
      }
      assert.ok(await page.isVisible('#chatVoice .voice-mic'), 'the microphone shows ' + where);
      assert.deepEqual(await cutPlaceholders(page, '#chatBar'), [], (chat ? 'Chat' : 'Doc') + ' mode ' + where);
    }
    await page.screenshot({ path: `${SHOTS}/fit-compose-${width}.png` });
    await page.evaluate(() => window.toggleChatMode());

    // a long title: typed to its end, its first word still shows and nothing is scrolled away
    const title = page.locator('#postTitle');
    await title.click();
    await page.keyboard.type(LONG_TITLE);
    await page.keyboard.press('End');
    await nextFrame(page);
    const box = await title.evaluate((el) => ({ sw: el.scrollWidth, cw: el.clientWidth, sh: el.scrollHeight, ch: el.clientHeight, left: el.scrollLeft, top: el.scrollTop }));
    assert.ok(box.sw <= box.cw && box.sh <= box.ch && box.left === 0 && box.top === 0, 'the whole title shows ' + where + ' ' + JSON.stringify(box));
    // Enter and pasted line breaks keep it one line of text
    await page.keyboard.press('Enter');
    await title.evaluate((el) => {
      el.setRangeText('\nin one line', el.value.length, el.value.length, 'end');
      el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
    });
    assert.equal(await title.inputValue(), LONG_TITLE + ' in one line');
    assert.equal(await page.evaluate(() => window.meta.title), LONG_TITLE + ' in one line');
    await page.screenshot({ path: `${SHOTS}/fit-title-${width}.png` });

    // the post settings: the rail beside the canvas, or the phone's sheet
    let scope = '#settingsRail';
    if (width < 900) {
      await page.evaluate(() => window.openPostSettings());
      await page.locator('#postSettingsSheet #mRailSeriesPart').waitFor({ state: 'visible' });
      scope = '#postSettingsSheet';
    }
    assert.deepEqual(await cutPlaceholders(page, scope), [], scope + ' ' + where);
    assert.deepEqual(await axeFindings(page, { include: width < 900 ? '#postSettingsSheet' : '#v-editor' }), []);
    await page.screenshot({ path: `${SHOTS}/fit-settings-${width}.png` });
  });
}
