// The editor on a phone under its on-screen keyboard. Chromium has no keyboard here, so the page is
// zoomed through the DevTools protocol: the visual viewport shrinks (and pans) as a keyboard makes it,
// with its real resize and scroll events, while the window keeps its size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { card, nextFrame, openEditor, pastPageTimers, setDoc, useStandIns } from '../support/editor-page.js';
import { LEAVE_WAIT_MS } from '../../app/ui/editor/chat/keyboardModel.js';

const env = useStandIns();
const para = (i) => ({ id: 'p' + i, type: 'text', html: `Paragraph ${i}: the tide came in over the flats while we waited for the ferry.` });
const LONG = Array.from({ length: 16 }, (_, i) => para(i + 1));

async function phone(t, width = 390) {
  const page = await openEditor(t, env, { width, height: 844 });
  const cdp = await page.context().newCDPSession(page);
  // the keyboard rises: the visible part of the window is the top 1/scale of it
  const keyboard = async (scale) => {
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale });
    await page.waitForFunction((s) => Math.abs(visualViewport.scale - s) < 0.01, scale);
    // the viewport's resize event is dispatched with the next frames
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  };
  return { page, keyboard };
}

const state = (page) => page.evaluate(() => ({
  kb: document.documentElement.style.getPropertyValue('--kb'),
  open: document.body.classList.contains('kb-open'),
  scrollY: Math.round(scrollY),
  vvTop: Math.round(visualViewport.offsetTop),
  barTop: Math.round(document.getElementById('editorBar').getBoundingClientRect().top),
}));

// Where the caret is against what is left visible: under the editor bar, above the compose bar.
const caretPlace = (page) => page.evaluate(() => {
  const sel = getSelection();
  const r = document.createRange();
  r.setStart(sel.focusNode, sel.focusOffset);
  const box = [...r.getClientRects()].find((b) => b.height > 0) || r.getBoundingClientRect();
  return {
    top: box.top, bottom: box.bottom,
    bandTop: document.getElementById('editorBar').getBoundingClientRect().bottom,
    bandBottom: Math.min(visualViewport.offsetTop + visualViewport.height, document.getElementById('chatBar').getBoundingClientRect().top),
  };
});
const isClear = (c) => c.top >= c.bandTop + 19 && c.bottom <= c.bandBottom - 19;
const settle = (page) => page.evaluate(() => new Promise((done) => {
  let last = scrollY, still = 0;
  const tick = () => { if (scrollY === last && ++still > 6) done(); else { if (scrollY !== last) still = 0; last = scrollY; requestAnimationFrame(tick); } };
  requestAnimationFrame(tick);
}));
// The editor moves the caret clear on short timers after focus and caret moves: frame by frame until
// it is clear (or 30 s have gone), and still clear once the scroll has settled.
async function assertClearSoon(page, what) {
  const end = Date.now() + 30000;
  while (!isClear(await caretPlace(page)) && Date.now() < end) await nextFrame(page);
  await settle(page);
  const c = await caretPlace(page);
  assert.ok(isClear(c), `${what}: caret ${c.top}–${c.bottom} outside ${c.bandTop}–${c.bandBottom}`);
}
// The caret at the end of block i's text. The browser's own scroll on focus is held back: under the
// zoom it would pan the view, which the keyboard's measure reads as the keyboard going away.
const caretToEnd = (page, i) => page.evaluate((n) => {
  const el = document.querySelectorAll('#blockList .block')[n].querySelector('.be-ce');
  el.focus({ preventScroll: true });
  const text = el.lastChild;
  getSelection().collapse(text, text.length);
}, i);

test('the keyboard opens: --kb and kb-open, the caret kept clear of it on focus and as it moves, the scroll given back on leaving', async (t) => {
  const { page, keyboard } = await phone(t);
  await setDoc(page, LONG);
  await card(page, 15).waitFor();
  await page.evaluate(() => window.scrollTo(0, 300));
  await settle(page);
  // the caret sits in the lower half of the window when the keyboard rises over it
  await caretToEnd(page, 5);
  await settle(page);
  const before = (await state(page)).scrollY;
  assert.ok((await caretPlace(page)).top > 422, 'the caret starts where the keyboard will be');

  await keyboard(2);
  const up = await state(page);
  assert.deepEqual([up.kb, up.open], ['422px', true], 'half the window is keyboard');
  assert.equal(await page.locator('#nav').isVisible(), false, 'the bottom navigation is hidden');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('v-editor')).paddingBottom), 160 + 422 + 'px', 'room below the post for the keyboard');
  await assertClearSoon(page, 'as the keyboard rose');

  // a block well below what the keyboard leaves visible gets the caret
  await caretToEnd(page, 9);
  await assertClearSoon(page, 'on focus');

  // the caret moves down into a block the keyboard covers
  await caretToEnd(page, 13);
  await assertClearSoon(page, 'after the caret moved');
  // and typing there keeps it clear too
  await page.keyboard.type(' More.');
  await assertClearSoon(page, 'while typing');

  // focus going to the compose bar is still in the editor: nothing clears
  await page.focus('#chatInput');
  await pastPageTimers(page, 200);
  assert.equal((await state(page)).open, true, 'the compose bar keeps the keyboard state');

  // leaving every field gives the page back where it was when the keyboard opened
  await page.evaluate(() => document.activeElement.blur());
  await page.waitForFunction(() => !document.body.classList.contains('kb-open'));
  await settle(page);
  const down = await state(page);
  assert.deepEqual([down.kb, down.open, down.scrollY], ['0px', false, before]);
  await keyboard(1);
});

test('the editor bar stays at the top of what is visible while the keyboard pans the view', async (t) => {
  const { page, keyboard } = await phone(t);
  await setDoc(page, LONG);
  // setting the post took the focus from its field: the page lets the keyboard state go a moment later
  await pastPageTimers(page, LEAVE_WAIT_MS);
  await keyboard(2);
  // at the foot of the page the window cannot scroll further, so centring a point 360 px down the
  // window pans the visual viewport by 150 px instead, leaving 272 px of keyboard
  await page.evaluate(() => {
    // the page hears of the pan with the viewport's scroll event, dispatched with a later frame
    window.__panHeard = new Promise((heard) => visualViewport.addEventListener('scroll', function on() {
      if (visualViewport.offsetTop > 0) { visualViewport.removeEventListener('scroll', on); heard(); }
    }));
    window.scrollTo(0, document.documentElement.scrollHeight);
    const mark = Object.assign(document.createElement('div'), { id: 'panMark' });
    mark.style.cssText = `position:absolute;left:0;width:1px;height:2px;top:${scrollY + 360}px`;
    document.body.append(mark);
    mark.scrollIntoView({ block: 'center' });
  });
  await page.evaluate(() => window.__panHeard);
  const s = await state(page);
  assert.ok(s.vvTop > 0 && s.open, `keyboard open with the view panned by ${s.vvTop}px`);
  assert.ok(Math.abs(s.barTop - s.vvTop) <= 1, `editor bar at ${s.barTop}, visible top at ${s.vvTop}`);
  // leaving the editor with the keyboard up clears its state at once
  await page.evaluate(() => document.getElementById('editorBack').click());
  await page.waitForFunction(() => !document.getElementById('v-editor').classList.contains('on'));
  assert.equal(await page.evaluate(() => document.body.classList.contains('kb-open')), false, 'kb-open gone with the editor');
  assert.equal(await page.locator('#nav').isVisible(), true, 'the navigation is back');
  await keyboard(1);
  const closed = await state(page);
  assert.deepEqual([closed.open, closed.kb], [false, '0px']);
  assert.equal(await page.evaluate(() => document.getElementById('editorBar').style.transform), '', 'the bar goes back to its place');
});

test('phones: typing fields at 16 px or more, raw HTML grows as typed; wider screens and a small view are left alone', async (t) => {
  const { page, keyboard } = await phone(t);
  await setDoc(page, [
    { id: 'h', type: 'heading', level: 2, text: 'Tides' },
    { id: 't', type: 'text', html: 'Words.' },
    { id: 'q', type: 'quote', html: 'A line.', cite: 'Someone' },
    { id: 'r', type: 'raw', content: '<p>one</p>' },
  ]);
  await card(page, 3).waitFor();
  const small = await page.evaluate(() => [...document.querySelectorAll('#postTitle, #blockList input:not([type=checkbox]):not([type=radio]):not([type=range]):not([type=color]):not([type=file]), #blockList textarea, #blockList [contenteditable="true"]')]
    .filter((el) => el.offsetParent && parseFloat(getComputedStyle(el).fontSize) < 16)
    .map((el) => `${el.className || el.tagName} ${getComputedStyle(el).fontSize}`));
  assert.deepEqual(small, [], 'no typing field under 16 px');

  const raw = card(page, 3).locator('textarea.be-raw');
  const h0 = await raw.evaluate((el) => el.offsetHeight);
  await raw.click();
  await raw.press('End');
  for (let i = 0; i < 8; i++) await raw.press('Enter');
  await raw.type('<p>nine</p>');
  const grown = await raw.evaluate((el) => ({ h: el.offsetHeight, fits: el.scrollHeight <= el.clientHeight + 1 }));
  assert.ok(grown.h > h0 && grown.fits, `raw field ${h0} → ${grown.h}px and showing all it holds`);

  // a keyboard of 80 px or less does not count as open
  await keyboard(1.1);
  assert.equal((await state(page)).open, false, '77 px is not a keyboard');
  await keyboard(1);

  const wide = await phone(t, 700);
  await wide.keyboard(2);
  assert.deepEqual(await state(wide.page).then((s) => [s.open, s.kb]), [false, ''], 'nothing happens above 640 px');
  await wide.keyboard(1);
});
