// Long posts in Chromium, whose cards away from the screen are built after the first frame: every
// block is kept through a paste and an immediate reload, published whole straight after a paste,
// found and edited far down the page, and the canvas stays in step with the post while it fills.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { docOf, paste, useStandIns } from '../support/editor-page.js';
import { makeProfile, stored, until, waitState, writeLanding } from '../support/session-page.js';
import { writePost } from '../support/publish-page.js';
import { axeFindings } from '../support/axe.js';

const env = useStandIns();

// A walker's notes as markdown: sections, linked paragraphs and quotes, about `kb` kilobytes, the
// last paragraph saying it is the last.
function notes(kb) {
  const parts = [];
  let len = 0;
  for (let i = 0; len < kb * 1024; i += 1) {
    const p = i % 10 === 0 ? '## Stage ' + i
      : i % 10 === 7 ? '> The path goes ever on and on.\n> — Bilbo'
        : 'Stage ' + i + ': along the [river path](https://example.org/walks/' + i + ') to the **hut** for tea.';
    parts.push(p);
    len += p.length + 2;
  }
  parts.push('The very last paragraph of the notes.');
  return parts.join('\n\n');
}

// The canvas against the post: one card or stand-in per block, in the post's order.
const canvasIds = (page) => page.evaluate(() => [...document.querySelectorAll('#blockList > .brun > .block')].map((c) => c.dataset.id));
const idsOf = async (page) => (await docOf(page)).blocks.map((b) => b.id);
const allBuilt = (page) => page.waitForFunction(() => !document.querySelector('#blockList .block.later'));

async function pasteNotes(page, kb) {
  await page.locator('#blockList .be-ce').first().click();
  await paste(page, { text: notes(kb) });
  // the paste has landed once its last paragraph is the post's last block
  await page.waitForFunction(() => window.doc.blocks.at(-1)?.html === 'The very last paragraph of the notes.');
  return docOf(page);
}

test('a paste of thousands of blocks, then a reload at once: every block comes back, and is shown', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Notes from the Haute Route', 'Before the paste.');
  // whether the paste drew stand-ins, seen as it lands (idle time may build every run before a later look)
  await page.evaluate(() => {
    window.__sawLater = false;
    new MutationObserver(() => { window.__sawLater ||= !!document.querySelector('#blockList .block.later'); })
      .observe(document.getElementById('blockList'), { childList: true, subtree: true });
  });
  const pasted = await pasteNotes(page, 300);
  assert.ok(pasted.blocks.length > 2000, pasted.blocks.length + ' blocks');
  assert.ok(await page.evaluate(() => window.__sawLater), 'runs away from the screen wait to be built');
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  assert.deepEqual((await stored(page, 'notes-from-the-haute-route'))?.doc.blocks, pasted.blocks, 'the draft holds every block');

  await writeLanding(page);
  await page.click('#localDrafts .np-draft[data-slug="notes-from-the-haute-route"]');
  await waitState(page, 'saved', 'Draft · saved');
  assert.deepEqual((await docOf(page)).blocks, pasted.blocks);
  assert.deepEqual(await canvasIds(page), pasted.blocks.map((b) => b.id));
  assert.match(await page.locator('#blockList > .brun > .block').last().textContent(), /The very last paragraph of the notes\./);
  await allBuilt(page);
  assert.deepEqual(await canvasIds(page), pasted.blocks.map((b) => b.id), 'and once every card is built');
});

test('publish straight after a large paste publishes every block', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Tour du Mont Blanc', 'Day one.');
  const pasted = await pasteNotes(page, 280);
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  const sidecar = JSON.parse(await env.github.show('src/content/blog/_blocks/tour-du-mont-blanc.json'));
  assert.deepEqual(sidecar.blocks.map((b) => b.id), pasted.blocks.map((b) => b.id));
  const body = await env.github.show('src/content/blog/tour-du-mont-blanc.md');
  assert.match(body, /Day one\./);
  assert.match(body, /The very last paragraph of the notes\.\s*$/);
  assert.equal(body.match(/^## Stage /gm).length, pasted.blocks.filter((b) => b.type === 'heading').length);
});

test('a block far down the post: found, built as it nears the screen, edited, split and saved; the canvas keeps in step', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Ship log', 'Kept by the mate.');
  const log = Array.from({ length: 3000 }, (_, i) => ({ id: 'p' + i, type: 'text', html: 'Entry ' + i + ' of the ship’s <b>log</b>, with the weather and the wind.' }));
  log[2890].html = 'The lighthouse keeper signed the log in green ink.';
  // the browser's own search of the page's text reaches it before its card is built, and showing it builds the card
  const found = await page.evaluate((blocks) => {
    document.activeElement?.blur();
    window.doc = { version: 1, blocks };
    window.selectBlock(null);
    const waiting = document.querySelector('#blockList .block[data-id="p2890"]').classList.contains('later');
    const hit = window.find('lighthouse keeper');
    const card = window.getSelection().anchorNode?.parentElement?.closest('.block');
    card?.scrollIntoView({ block: 'center' });
    return { waiting, hit, id: card?.dataset.id };
  }, log);
  assert.deepEqual(found, { waiting: true, hit: true, id: 'p2890' });
  const field = page.locator('#blockList .block[data-id="p2890"] .be-ce');
  await field.waitFor();
  assert.equal(await field.textContent(), 'The lighthouse keeper signed the log in green ink.');

  await field.click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Fair winds.');
  await page.keyboard.press('Enter');
  await page.keyboard.type('A new entry after it.');
  await until(async () => (await stored(page, 'ship-log'))?.doc.blocks.some((b) => b.html === 'A new entry after it.'));
  const kept = (await stored(page, 'ship-log')).doc.blocks;
  assert.equal(kept.length, 3001);
  assert.equal(kept[2890].html, 'The lighthouse keeper signed the log in green ink. Fair winds.');
  assert.equal(kept[2891].html, 'A new entry after it.');
  assert.deepEqual(await canvasIds(page), await idsOf(page), 'cards and stand-ins in the post’s order');
});

test('blocks added, moved and deleted while runs wait to be built: the canvas keeps in step with the post', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Harbour log', 'Kept by the harbour master.');
  const log = Array.from({ length: 2000 }, (_, i) => ({ id: 'h' + i, type: 'text', html: 'Tide ' + i + ' came in at <i>dawn</i>.' }));
  // in one task, before any idle time: the runs these touch are still waiting
  const waited = await page.evaluate((blocks) => {
    document.activeElement?.blur();
    window.doc = { version: 1, blocks };
    window.selectBlock(null);
    const waiting = (id) => document.querySelector('#blockList .block[data-id="' + id + '"]').classList.contains('later');
    const before = ['h1500', 'h1200', 'h1999'].map(waiting);
    window.deleteBlock('h10');
    window.deleteBlock('h1500');
    window.moveBlock('h1200', 1);
    window.addBlock('divider', null);
    window.addBlock('text', 1800);
    return before;
  }, log);
  assert.deepEqual(waited, [true, true, true]);
  const ids = await idsOf(page);
  assert.equal(ids.length, 2000);
  assert.deepEqual(ids.slice(1198, 1201), ['h1199', 'h1201', 'h1200']);
  assert.deepEqual(await canvasIds(page), ids, 'cards and stand-ins in the post’s order');
  await allBuilt(page);
  assert.deepEqual(await canvasIds(page), ids, 'once every card is built');
  assert.equal(await page.locator('#blockList > .brun > .adddiv').count(), ids.length, 'an insert point before every card');
  await until(async () => (await stored(page, 'harbour-log'))?.doc.blocks.length === ids.length);
});

test('a long canvas with runs still waiting, and once built, has no serious accessibility finding', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Tide tables', 'High water at noon.');
  const tides = Array.from({ length: 400 }, (_, i) => (i % 20 === 0
    ? { id: 't' + i, type: 'heading', level: 2, text: 'Week ' + (i / 20 + 1) }
    : { id: 't' + i, type: 'text', html: 'Low water ' + i + ' at <a href="https://example.org/tides/' + i + '">the harbour</a>.' }));
  await page.evaluate((blocks) => {
    document.activeElement?.blur();
    window.doc = { version: 1, blocks };
    window.selectBlock(null);
    // a waiting run kept in view as it is, for the check
    const run = document.querySelector('#blockList > .brun[data-later]');
    document.getElementById('blockList').prepend(Object.assign(run.cloneNode(true), { id: 'waitingCopy' }));
  }, tides);
  assert.deepEqual(await axeFindings(page, { include: '#waitingCopy' }), []);
  await page.evaluate(() => document.getElementById('waitingCopy').remove());
  await allBuilt(page);
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
});
