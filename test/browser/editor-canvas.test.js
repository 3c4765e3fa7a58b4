// The block canvas at rest and in use: a resting card holds its grip and its editor only, and its
// buttons come while the pointer or the focus is on it, for the mouse and the keyboard alike.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { axeFindings } from '../support/axe.js';
import { card, docOf, openEditor, setDoc } from '../support/editor-page.js';

const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

const POST = [
  { id: 'b1', type: 'heading', level: 2, text: 'Before the ferry' },
  { id: 'b2', type: 'text', html: 'We waited on the quay with <strong>cold</strong> coffee and a paper map.' },
  { id: 'b3', type: 'quote', html: 'The tide keeps its own timetable.', cite: 'Harbour master' },
  { id: 'b4', type: 'divider' },
  { id: 'b5', type: 'text', html: 'By noon the gulls had the last of the bread.' },
];

// Nodes of each card with the insert point before it, the classes of the card's own children and of
// the insert point's, and whether it has its buttons.
const resting = (page) => page.evaluate(() => [...document.querySelectorAll('#blockList .block')].map((c) => {
  const count = (el) => { let n = 1; const w = document.createTreeWalker(el, NodeFilter.SHOW_ALL); while (w.nextNode()) n += 1; return n; };
  const point = c.previousElementSibling;
  return {
    type: c.dataset.type, nodes: count(c) + count(point), buttons: !!c.querySelector('.b-act'),
    kids: [...c.children].map((k) => k.className), point: point.childNodes.length,
  };
}));

test('cards at rest hold a dozen nodes; hover and focus bring their buttons, which work', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, POST);
  await page.mouse.move(1, 1);
  for (const c of await resting(page)) {
    assert.ok(c.nodes <= 12, c.type + ' block at rest: ' + c.nodes + ' nodes');
    assert.equal(c.buttons, false, c.type + ' block at rest has no buttons');
    // no wrapper around the grip or the editor, and an insert point that draws its own line and "+"
    assert.equal(c.kids.length, 2, c.type + ' card holds its grip and its editor: ' + c.kids.join(' | '));
    assert.equal(c.kids[0], 'htag');
    assert.equal(c.point, 0, c.type + ' insert point is one element');
  }

  // the pointer on a card: its buttons; the pointer gone: the card at rest again
  await card(page, 1).hover();
  await card(page, 1).getByRole('button', { name: 'Move down' }).waitFor();
  await page.mouse.move(1, 1);
  await page.waitForFunction(() => !document.querySelector('#blockList .b-act'));

  // the keyboard: the grip takes the focus, Tab reaches the card's buttons, which move the block
  await card(page, 2).locator('.htag').focus();
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Move up');
  await page.keyboard.press('Enter');
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.id), ['b1', 'b3', 'b2', 'b4', 'b5']);

  // a heading's levels while its field is edited
  await card(page, 0).locator('.be-h-text').focus();
  await card(page, 0).locator('.be-levels button', { hasText: 'H3' }).click();
  assert.equal((await docOf(page)).blocks[0].level, 3);
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
});

test('find in page reaches text in cards far below the screen', async (t) => {
  const page = await openEditor(t, env);
  const blocks = Array.from({ length: 400 }, (_, i) => ({ id: 'p' + i, type: 'text', html: 'Entry ' + i + ' of the ship’s log, with the weather and the wind.' }));
  blocks[390].html = 'The lighthouse keeper signed the log in green ink.';
  await setDoc(page, blocks);
  // the browser's own search of the page's text
  assert.equal(await page.evaluate(() => window.find('lighthouse keeper')), true);
  const found = await page.evaluate(() => window.getSelection().anchorNode?.parentElement?.closest('.block')?.dataset.id);
  assert.equal(found, 'p390');
});

// The canvas as drawn against the post: cards in the post's order, each after its insert point, one
// card selected, and the focus in the card that should have it.
const canvasOf = (page) => page.evaluate(() => {
  const list = document.getElementById('blockList');
  // cards and their insert points in runs, the last insert point after the runs
  const kids = [...list.children].flatMap((el) => (el.matches('.brun') ? [...el.children] : [el])).filter((el) => el.matches('.block, .adddiv'));
  return {
    ids: [...list.querySelectorAll('.block')].map((c) => c.dataset.id),
    paired: kids.every((el, i) => (i % 2 === 0 ? el.matches('.adddiv') : el.matches('.brun > .block'))) && kids.at(-1).matches('#blockList > .adddiv.last')
      && [...list.querySelectorAll(':scope > .brun')].every((run) => run.querySelector('.block')),
    points: list.querySelectorAll('.adddiv').length,
    selected: [...list.querySelectorAll('.block.sel')].map((c) => c.dataset.id),
    focused: document.activeElement?.closest('#blockList .block')?.dataset.id ?? null,
  };
});

test('Enter, Backspace and a heading’s Enter keep the canvas in step with the post; its insert points add where they stand', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, POST);
  const expectCanvas = async (label, selected) => {
    const ids = (await docOf(page)).blocks.map((b) => b.id);
    assert.deepEqual(await canvasOf(page), { ids, paired: true, points: ids.length + 1, selected: [selected], focused: selected }, label);
  };

  // Enter in the middle of b2: its tail is a new block after it, selected and focused
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('End');
  for (let i = 0; i < 'and a paper map.'.length; i += 1) await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  const split = (await docOf(page)).blocks;
  assert.deepEqual(split.map((b) => b.id).filter((id) => !POST.some((b) => b.id === id)).length, 1);
  assert.equal(split[2].html, 'and a paper map.');
  assert.match(split[1].html, /coffee $/);
  await expectCanvas('after Enter', split[2].id);

  // an insert point drawn before the split adds where it stands now (before b3)
  await page.locator('#blockList .adddiv:has(+ .block[data-id="b3"])').click();
  await page.locator('#blockPicker').waitFor({ state: 'visible' });
  await page.locator('#blockPicker .bp-tile[data-type="divider"]').dispatchEvent('click');
  const added = (await docOf(page)).blocks;
  assert.deepEqual(added.map((b) => b.type), ['heading', 'text', 'text', 'divider', 'quote', 'divider', 'text']);
  assert.equal(added[4].id, 'b3');

  // Backspace at the start of the split-off block joins it back into b2
  await card(page, 2).locator('.be-ce').click();
  await page.keyboard.press('Home');
  await page.keyboard.press('Backspace');
  const joined = (await docOf(page)).blocks;
  assert.equal(joined[1].html, POST[1].html);
  assert.equal(joined.length, 6);
  await expectCanvas('after Backspace joins', 'b2');
  await page.keyboard.type('!');
  assert.equal((await docOf(page)).blocks[1].html, 'We waited on the quay with <strong>cold</strong> coffee !and a paper map.');

  // Enter in the heading starts an empty text block after it; Backspace there takes it away again
  await card(page, 0).locator('.be-h-text').click();
  await page.keyboard.press('Enter');
  const opened = (await docOf(page)).blocks;
  assert.deepEqual([opened[1].type, opened[1].html], ['text', '']);
  await expectCanvas('after a heading’s Enter', opened[1].id);
  await page.keyboard.press('Backspace');
  assert.equal((await docOf(page)).blocks.length, 6);
  await expectCanvas('after Backspace removes the empty block', 'b1');

  // each of these was its own step: undo walks back through them to the post as it was set
  for (let i = 0; i < 6; i += 1) await page.keyboard.press('Control+z');
  const undone = (await docOf(page)).blocks;
  assert.deepEqual(undone.map((b) => b.id), POST.map((b) => b.id));
  assert.equal(undone[1].html, POST[1].html);
});

test('a long post: moves, deletes and inserts across the edge of a run keep the canvas in step; runs out of view are skipped; a drag crosses runs', async (t) => {
  const page = await openEditor(t, env, { width: 1280, height: 800 });
  const LOG = Array.from({ length: 120 }, (_, i) => ({ id: 'q' + i, type: 'text', html: 'Entry ' + i + ' of the ship’s log.' }));
  await setDoc(page, LOG);
  const inStep = async (label) => {
    const ids = (await docOf(page)).blocks.map((b) => b.id);
    const drawn = await canvasOf(page);
    assert.deepEqual({ ids: drawn.ids, paired: drawn.paired, points: drawn.points }, { ids, paired: true, points: ids.length + 1 }, label);
    return ids;
  };
  await inStep('as set');
  const skipped = (id) => page.locator('#blockList .block[data-id="' + id + '"]').evaluate((el) => !el.checkVisibility({ contentVisibilityAuto: true }));
  // which runs are near the screen is settled at a later rendering update
  await page.waitForFunction(() => document.querySelector('#blockList .block[data-id="q0"]').checkVisibility({ contentVisibilityAuto: true }));
  assert.deepEqual([await skipped('q0'), await skipped('q119')], [false, true], 'the far run is skipped, the first is drawn');

  // the last card of a run moved down by its grip lands first in the next run, still focused
  await page.locator('#blockList .block[data-id="q49"] .htag').focus();
  await page.keyboard.press('ArrowDown');
  let ids = await inStep('after a move across the edge');
  assert.deepEqual(ids.slice(48, 52), ['q48', 'q50', 'q49', 'q51']);
  assert.equal(await page.evaluate(() => document.activeElement.closest('.block')?.dataset.id), 'q49');
  await page.keyboard.press('ArrowUp');
  ids = await inStep('and back');
  assert.deepEqual(ids.slice(48, 51), ['q48', 'q49', 'q50']);

  // deleted by its grip, then a divider added at the insert point that now stands first in the second run
  await page.keyboard.press('Delete');
  ids = await inStep('after a delete');
  assert.equal(ids.includes('q49'), false);
  await page.locator('#blockList .adddiv:has(+ .block[data-id="q51"])').click();
  await page.locator('#blockPicker').waitFor({ state: 'visible' });
  await page.locator('#blockPicker .bp-tile[data-type="divider"]').dispatchEvent('click');
  ids = await inStep('after an insert');
  assert.equal((await docOf(page)).blocks[ids.indexOf('q51') - 1].type, 'divider');

  // a pointer drag from the first run to below the first card of the second, all of it clear of the
  // window's edges (where the page would scroll under the pointer)
  await page.evaluate(() => {
    document.querySelector('#blockList .block[data-id="q47"]').scrollIntoView({ block: 'start' });
    window.scrollBy(0, -120);
  });
  const grip = await page.locator('#blockList .block[data-id="q47"] .htag').boundingBox();
  const target = await page.locator('#blockList .block[data-id="q52"]').boundingBox();
  assert.ok(grip.y > 60 && target.y + target.height < 800 - 60, 'the drag stays clear of the edges');
  await page.mouse.move(grip.x + grip.width / 2, grip.y + grip.height / 2);
  await page.mouse.down();
  for (let y = grip.y; y <= target.y + target.height * 0.8; y += 12) await page.mouse.move(grip.x + grip.width / 2, y);
  await page.mouse.up();
  ids = await inStep('after a drag');
  assert.equal(ids.indexOf('q47'), ids.indexOf('q52') + 1, 'the dragged card lands after the card it was dropped on');

  // undone step by step, the post and the canvas are as they were set
  await page.evaluate(() => document.activeElement?.blur());
  for (let i = 0; i < 5; i += 1) await page.keyboard.press('Control+z');
  assert.deepEqual(await inStep('after undoing all'), LOG.map((b) => b.id));
});
