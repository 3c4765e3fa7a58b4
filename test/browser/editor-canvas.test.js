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

// Nodes of each card with the insert point before it, and whether it has its buttons.
const resting = (page) => page.evaluate(() => [...document.querySelectorAll('#blockList > .block')].map((c) => {
  const count = (el) => { let n = 1; const w = document.createTreeWalker(el, NodeFilter.SHOW_ALL); while (w.nextNode()) n += 1; return n; };
  return { type: c.dataset.type, nodes: count(c) + count(c.previousElementSibling), buttons: !!c.querySelector('.b-act') };
}));

test('cards at rest hold a dozen nodes; hover and focus bring their buttons, which work', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, POST);
  await page.mouse.move(1, 1);
  for (const c of await resting(page)) {
    assert.ok(c.nodes <= 12, c.type + ' block at rest: ' + c.nodes + ' nodes');
    assert.equal(c.buttons, false, c.type + ' block at rest has no buttons');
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
  const kids = [...list.children].filter((el) => el.matches('.block, .adddiv'));
  return {
    ids: [...list.querySelectorAll(':scope > .block')].map((c) => c.dataset.id),
    paired: kids.every((el, i) => (i % 2 === 0 ? el.matches('.adddiv') : el.matches('.block'))) && kids.at(-1).matches('.adddiv.last'),
    points: list.querySelectorAll(':scope > .adddiv').length,
    selected: [...list.querySelectorAll(':scope > .block.sel')].map((c) => c.dataset.id),
    focused: document.activeElement?.closest('#blockList > .block')?.dataset.id ?? null,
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
  await page.locator('#blockList > .block[data-id="b3"]').locator('xpath=preceding-sibling::div[1]').locator('.add-btn').click();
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
