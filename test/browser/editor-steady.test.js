// The post stays where the author left it: the slash menu opens without scrolling the page, hovering a
// quote moves no card, and a block change stays undoable however much is typed after it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { axeFindings } from '../support/axe.js';
import { card, docOf, nextFrame, openEditor, setDoc, useStandIns } from '../support/editor-page.js';

const env = useStandIns();

const PARAS = [
  'We loaded the kiln on Thursday night, shelf by shelf, with the tall jars at the back where the heat runs slow.',
  'By two in the morning the spy hole glowed orange, and the cones on the middle shelf had started to bend.',
  'The glaze on the north side ran thinner than we wanted; next firing we will pack that corner tighter.',
  'Reduction began at cone 010, and the damper stayed half shut until the flame licked out of the top vent.',
];
const QUOTES = ['The kiln always has the last word.', 'Fire is the glaze you cannot mix.'];

// A long post in the style of a studio diary: paragraphs, a heading now and then, quotes between.
function longPost(n, { emptyAt = -1, quotesEvery = 0 } = {}) {
  return Array.from({ length: n }, (_, i) => {
    const id = 'b' + (i + 1);
    if (i === emptyAt) return { id, type: 'text', html: '' };
    if (quotesEvery && i % quotesEvery === 2) return { id, type: 'quote', text: QUOTES[i % 2], cite: 'Old potter' };
    if (i % 15 === 0) return { id, type: 'heading', level: 2, text: 'Firing ' + (i / 15 + 1) };
    return { id, type: 'text', html: PARAS[i % PARAS.length] };
  });
}

const scrollY = (page) => page.evaluate(() => window.scrollY);

for (const [width, height] of [[1280, 860], [390, 844]]) {
  test('typing "/" opens the menu at the caret and scrolls nothing (' + width + ' px)', async (t) => {
    const page = await openEditor(t, { ...env, width, height });
    await setDoc(page, longPost(120, { emptyAt: 20 }));
    const target = card(page, 20).locator('.be-ce');
    await target.evaluate((el) => el.scrollIntoView({ block: 'center' }));
    await target.click();
    await nextFrame(page);
    const before = await scrollY(page);
    assert.ok(before > 500, 'the block is well down the post');
    await page.keyboard.type('/');
    await page.locator('#slashMenu').waitFor({ state: 'visible' });
    await nextFrame(page);
    assert.equal(await scrollY(page), before, 'the page did not scroll when the menu opened');
    // the menu is on screen, next to its block
    const box = await page.locator('#slashMenu').boundingBox();
    const blockBox = await target.boundingBox();
    assert.ok(box.y >= 0 && box.y + box.height <= height, 'the menu is inside the window: ' + JSON.stringify(box));
    assert.ok(Math.abs(box.y - (blockBox.y + blockBox.height)) < 60 || Math.abs(box.y + box.height - blockBox.y) < 60, 'the menu is beside the block');
    // walking to the last row scrolls the menu, never the page
    for (let i = 0; i < 12; i += 1) await page.keyboard.press('ArrowDown');
    await nextFrame(page);
    assert.equal(await scrollY(page), before, 'the page did not scroll as the highlight moved');
    const shown = await page.evaluate(() => {
      const m = document.getElementById('slashMenu');
      const row = m.querySelector('.sm-row.on').getBoundingClientRect();
      const r = m.getBoundingClientRect();
      return row.top >= r.top - 1 && row.bottom <= r.bottom + 1;
    });
    assert.ok(shown, 'the highlighted row shows inside the menu');
    assert.deepEqual(await axeFindings(page, { include: '#slashMenu' }), []);
    await page.keyboard.press('Escape');

    // a new post's first block, right under the editor's bar, stays where it is too
    await setDoc(page, [{ id: 'b1', type: 'text', html: '' }]);
    await page.evaluate(() => window.scrollTo(0, 0));
    await card(page, 0).locator('.be-ce').click();
    await nextFrame(page);
    const top = await scrollY(page);
    await page.keyboard.type('/');
    await page.locator('#slashMenu').waitFor({ state: 'visible' });
    await nextFrame(page);
    assert.equal(await scrollY(page), top);
  });
}

test('hovering a quote card leaves every card where it was, and its library button can be clicked', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, longPost(24, { quotesEvery: 5 }));
  await page.mouse.move(2, 2);
  const tops = () => page.evaluate(() => [...document.querySelectorAll('#blockList .block')].map((c) => Math.round(c.getBoundingClientRect().top + window.scrollY)));
  const at = await tops();
  const quotes = await page.evaluate(() => [...document.querySelectorAll('#blockList .block')].flatMap((c, i) => (c.dataset.type === 'quote' ? [i] : [])));
  assert.ok(quotes.length >= 4);
  for (const i of quotes) {
    const q = card(page, i);
    await q.scrollIntoViewIfNeeded();
    const scrolled = await tops();
    await q.locator('.be-quote-ce').hover();
    const browse = q.getByRole('button', { name: /Browse library/ });
    await browse.waitFor({ state: 'visible' });
    assert.deepEqual(await tops(), scrolled, 'no card moved while quote ' + i + ' was hovered');
    await page.mouse.move(2, 2);
    await browse.waitFor({ state: 'detached' });
    assert.deepEqual(await tops(), scrolled, 'no card moved when the pointer left quote ' + i);
  }
  assert.deepEqual(await tops(), at);
  // the button is itself at its centre: nothing covers it, and it covers the quote's text no more than its card edge
  const q = card(page, quotes[0]);
  await q.locator('.be-quote-ce').hover();
  const browse = q.getByRole('button', { name: /Browse library/ });
  await browse.waitFor({ state: 'visible' });
  const hit = await browse.evaluate((b) => {
    const r = b.getBoundingClientRect();
    const text = b.closest('.block').querySelector('.be-quote-ce').getBoundingClientRect();
    return { self: document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('button') === b, clear: r.bottom <= text.top };
  });
  assert.ok(hit.self, 'the button is on top where it shows');
  assert.ok(hit.clear, 'the button sits above the quote text, not over it');
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
});

test('a deleted block can be undone after sixty words typed elsewhere', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [
    { id: 'b1', type: 'text', html: PARAS[0] },
    { id: 'b2', type: 'text', html: PARAS[1] },
    { id: 'b3', type: 'text', html: PARAS[2] },
  ]);
  await card(page, 1).hover();
  await card(page, 1).getByRole('button', { name: 'Delete block' }).click();
  assert.equal((await docOf(page)).blocks.length, 2);
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('End');
  const words = Array.from({ length: 60 }, (_, i) => ['ash', 'slip', 'bisque', 'shino', 'celadon'][i % 5]);
  await page.keyboard.type(' ' + words.join(' '));
  await page.waitForFunction(() => window.doc.blocks[1].html.endsWith('celadon'));
  await page.evaluate(() => document.activeElement?.blur());
  let undone = 0;
  while (!(await page.locator('#undoBtn').isDisabled()) && undone < 400) {
    await page.click('#undoBtn');
    undone += 1;
  }
  const blocks = (await docOf(page)).blocks;
  assert.deepEqual(blocks.map((b) => b.html), PARAS.slice(0, 3), 'the typing is undone and the deleted block is back');
});
