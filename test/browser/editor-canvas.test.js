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
