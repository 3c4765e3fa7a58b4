// Undo and redo of structural steps, and reordering by drag (mouse and touch) and by keyboard.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { card, docOf, openEditor, pastPageTimers, pick, setDoc, typesOf } from '../support/editor-page.js';

const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

const texts = (page) => docOf(page).then((d) => d.blocks.map((b) => b.text ?? b.html ?? b.type));
const blur = (page) => page.evaluate(() => document.activeElement?.blur());
const ABC = [{ id: 'b1', type: 'text', html: 'A' }, { id: 'b2', type: 'text', html: 'B' }, { id: 'b3', type: 'text', html: 'C' }];

test('undo and redo across typing, insert, delete, move and field edits', async (t) => {
  const page = await openEditor(t, env);
  // each insertText is one input event, so one typing step however slow the machine
  await page.keyboard.insertText('first');
  await pick(page, 'heading');
  // the new block's field takes the focus after the picker closes
  await page.waitForFunction(() => document.activeElement?.classList.contains('be-h-text'));
  await page.keyboard.insertText('Title');
  await blur(page);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['first', ''], 'the typing in the new block is undone first');
  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['first'], 'the insert is undone');
  await page.keyboard.press('Control+Shift+z');
  await page.keyboard.press('Control+Shift+z');
  assert.deepEqual(await texts(page), ['first', 'Title'], 'redo brings the block back, then what was typed in it');

  // a card's buttons are there while the pointer is over it
  await card(page, 1).hover();
  await card(page, 1).getByRole('button', { name: 'Move up' }).click();
  assert.deepEqual(await texts(page), ['Title', 'first']);
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.insertText(' edited');
  await card(page, 1).getByRole('button', { name: 'Delete block' }).click();
  assert.deepEqual(await texts(page), ['Title']);
  await blur(page);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['Title', 'first edited'], 'delete undone, with the field edit made before it');
  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['Title', 'first'], 'the typing undone');
  await blur(page);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['first', 'Title'], 'move undone');
  for (let i = 0; i < 3; i += 1) await page.click('#redoBtn');
  assert.deepEqual(await texts(page), ['Title']);
  assert.equal(await page.locator('#redoBtn').isDisabled(), true);
  await page.click('#undoBtn');
  assert.deepEqual(await texts(page), ['Title', 'first edited']);

  // a new step after an undo empties the redo stack
  await pick(page, 'divider');
  assert.equal(await page.locator('#redoBtn').isDisabled(), true);

  // Cmd+Z in a text block undoes the typing there, not a structural step
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('End');
  await page.keyboard.insertText('XYZ');
  const before = await typesOf(page);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await typesOf(page), before);
  assert.doesNotMatch((await docOf(page)).blocks[1].html, /XYZ/, 'the typing was undone');

  // another post starts with no history
  await page.click('#editorBack');
  await page.click('#newPostBtn');
  await page.click('.tp-card[data-template="blank"]');
  await blur(page);
  assert.equal(await page.locator('#undoBtn').isDisabled(), true);
  await page.keyboard.press('Control+z');
  assert.deepEqual(await typesOf(page), ['text']);
});

test('typing undoes a word, or the run after a pause, at a time, in order with block changes', async (t) => {
  const page = await openEditor(t, env);
  // the page's clock stands still unless the test moves it, so a slow machine never makes a pause
  await page.clock.install();
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  const shown = async () => (await texts(page)).map((x) => x.replace(/&nbsp;/g, ' '));
  await page.keyboard.type('Morning light on the rid');
  await page.clock.runFor(1500);
  await page.keyboard.type('ge');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Second thought');
  const full = ['Morning light on the ridge', 'Second thought'];
  assert.deepEqual(await shown(page), full);

  const undone = [
    ['Morning light on the ridge', 'Second '],
    ['Morning light on the ridge', ''],
    ['Morning light on the ridge'],
    ['Morning light on the rid'],
    ['Morning light on the '],
    ['Morning light on '],
  ];
  for (const want of undone) {
    await page.keyboard.press('Control+z');
    assert.deepEqual(await shown(page), want);
  }
  assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('be-ce')), true, 'the caret stays in the text');
  // redo walks back the same steps
  for (const want of [...undone.slice(0, -1)].reverse().concat([full])) {
    await page.keyboard.press('Control+Shift+z');
    assert.deepEqual(await shown(page), want);
  }
  assert.equal(await page.locator('#redoBtn').isDisabled(), true);
  // typing where the redo left the caret carries on at the end of the text
  await page.keyboard.type(' again');
  assert.deepEqual(await shown(page), ['Morning light on the ridge', 'Second thought again']);
});

test('the undo history holds fifty steps', async (t) => {
  const page = await openEditor(t, env);
  await blur(page);
  for (let i = 0; i < 51; i += 1) await page.evaluate(() => window.addBlock('divider', null));
  await blur(page);
  assert.equal((await typesOf(page)).length, 52);
  for (let i = 0; i < 51; i += 1) await page.keyboard.press('Control+z');
  assert.deepEqual(await typesOf(page), ['text', 'divider'], 'the oldest step is gone');
  assert.equal(await page.locator('#undoBtn').isDisabled(), true);
});

// The centre of an element's box.
async function centre(locator) {
  const b = await locator.boundingBox();
  return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
}

test('dragging a card by its tag reorders with mouse pointer events', async (t) => {
  const page = await openEditor(t, env, { width: 1280 });
  await setDoc(page, ABC);
  const grip = await centre(card(page, 0).locator('.htag'));
  const target = await card(page, 2).boundingBox();
  const still = await card(page, 1).boundingBox();
  await page.mouse.move(grip.x, grip.y);
  await page.mouse.down();
  for (let y = grip.y; y <= target.y + target.height * 0.8; y += 12) await page.mouse.move(grip.x, y);
  assert.equal(await card(page, 0).evaluate((el) => el.classList.contains('dragging')), true);
  assert.equal(await page.locator('#blockList .dragline').isVisible(), true, 'the drop line shows');
  const others = await card(page, 1).boundingBox();
  await page.mouse.up();
  assert.deepEqual(await texts(page), ['B', 'C', 'A']);
  assert.equal(await page.locator('#blockList .dragline').count(), 0);
  assert.equal(others.y, still.y, 'the other cards kept their places during the drag');
  assert.equal(await page.evaluate(() => window.selectedId), null, 'the drop did not select');

  await page.keyboard.press('Control+z');
  assert.deepEqual(await texts(page), ['A', 'B', 'C']);

  // under 6 px: a tap that selects and moves nothing (once the drop's click swallow has lapsed)
  await pastPageTimers(page, 450);
  const g2 = await centre(card(page, 1).locator('.htag'));
  await page.mouse.move(g2.x, g2.y);
  await page.mouse.down();
  await page.mouse.move(g2.x, g2.y + 4);
  await page.mouse.up();
  assert.deepEqual(await texts(page), ['A', 'B', 'C']);
  assert.equal(await page.evaluate(() => window.selectedId), 'b2');
  // dropping right below itself changes nothing and records no step
  await page.click('#redoBtn');
  const redoState = await texts(page);
  const g3 = await centre(card(page, 0).locator('.htag'));
  const own = await card(page, 0).boundingBox();
  await page.mouse.move(g3.x, g3.y);
  await page.mouse.down();
  for (let y = g3.y; y <= own.y + own.height + 6; y += 8) await page.mouse.move(g3.x, y);
  await page.mouse.up();
  assert.deepEqual(await texts(page), redoState);
});

test('dragging by touch at phone width, and moving by keyboard', async (t) => {
  const page = await openEditor(t, env, { width: 390, height: 844 });
  await setDoc(page, ABC);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const grip = await centre(card(page, 2).locator('.htag'));
  const top = await card(page, 0).boundingBox();
  await touch('touchStart', grip.x, grip.y);
  for (let y = grip.y; y >= top.y + 4; y -= 10) await touch('touchMove', grip.x, y);
  await touch('touchEnd');
  assert.deepEqual(await texts(page), ['C', 'A', 'B']);

  // the tag is a focusable handle: arrow keys move its block, focus stays with it
  await card(page, 0).locator('.htag').focus();
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await texts(page), ['A', 'C', 'B']);
  assert.equal(await page.evaluate(() => document.activeElement.closest('.block').dataset.id), 'b3');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await texts(page), ['A', 'B', 'C'], 'nothing past the end');
  // from inside a block's text
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.press('Control+Shift+ArrowDown');
  assert.deepEqual(await texts(page), ['B', 'A', 'C']);
  await page.keyboard.press('Control+Shift+ArrowUp');
  assert.deepEqual(await texts(page), ['A', 'B', 'C']);
});
