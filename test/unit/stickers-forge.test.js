// The sticker forge: its search and grouping rules over the real catalogue, and the composer in the
// figure sheet (in a DOM) placing a sticker, drawing one with the AI, failing, and regenerating.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom, tick } from '../support/ui-dom.js';
import { makeH } from '../../app/ui/editor/dom.js';
import { makeSurfaces } from '../../app/ui/editor/surfaces.js';
import { installFigures } from '../../app/ui/editor/figures/install.js';
import { installFigStickers } from '../../app/ui/editor/stickers/install.js';
import {
  FORGE_LABELS, aiSticker, emptyText, groupStickers, matchStickers, readCatalogue, stickerDescription, stickerFigure,
} from '../../app/ui/editor/stickers/model.js';
import { SETS, listStickers } from '../../src/lib/figures/stickers.js';

const CATALOGUE = listStickers();
const ids = (list) => list.map((s) => s.id);

test('forge labels: one per set, in catalogue order, the set label unless the forge shortens it', () => {
  assert.deepEqual(Object.keys(FORGE_LABELS), SETS.map((s) => s.genre));
  assert.deepEqual(Object.values(FORGE_LABELS), SETS.map((s) => (s.genre === 'emotions-reactions' ? 'Emotions' : s.label)));
});

test('search: name, id, set id or forge label, trimmed and in any case; grouped by set in order', () => {
  const art = matchStickers(CATALOGUE, '  ART ');
  const paintings = CATALOGUE.filter((s) => s.genre === 'paintings');
  for (const s of paintings) assert.ok(ids(art).includes(s.id), 'the whole Art set: ' + s.id);
  for (const id of ['heart', 'dartboard', 'smartphone']) assert.ok(ids(art).includes(id), id);
  assert.ok(art.every((s) => /art/i.test(s.name + s.id + s.genre) || s.genre === 'paintings'));
  const groups = groupStickers(art);
  assert.equal(groups[0].label, 'Art', 'the Art set comes first: the first match is in it');
  assert.deepEqual(groups.map((g) => g.genre), [...new Set(art.map((s) => s.genre))]);
  assert.deepEqual(groups.flatMap((g) => ids(g.stickers)), ids(art), 'groups keep every match in order');

  const emotions = matchStickers(CATALOGUE, 'emotions');
  const reactions = matchStickers(CATALOGUE, 'Reactions');
  assert.equal(emotions.length, 14);
  assert.deepEqual(groupStickers(emotions).map((g) => g.label), ['Emotions']);
  assert.deepEqual(ids(reactions), ids(emotions), 'found by the set id too');
  assert.equal(matchStickers(CATALOGUE, '   ').length, 211, 'an empty query shows all');
  assert.deepEqual(groupStickers(CATALOGUE).map((g) => g.label), Object.values(FORGE_LABELS));
  assert.deepEqual(groupStickers([{ id: 'x', genre: 'odd' }, { id: 'y', genre: '' }]).map((g) => g.label), ['odd', 'Stickers']);
});

test('what the list says: an empty catalogue, no match, or nothing', () => {
  assert.equal(emptyText([], [], 'x'), 'No stickers available.');
  assert.equal(emptyText(CATALOGUE, [], '  Zeppelin '), 'No stickers match “Zeppelin”.');
  assert.equal(emptyText(CATALOGUE, CATALOGUE, ''), '');
  // entries that cannot be drawn or placed are left out of what the route answers
  const reply = { stickers: [CATALOGUE[0], null, { id: '', svg: '<svg/>' }, { id: 'a' }, { id: 'b', svg: '<img src=x>' }, { id: 'c', svg: '<svg viewBox="0 0 1 1"></svg>' }] };
  assert.deepEqual(ids(readCatalogue(reply)), [CATALOGUE[0].id, 'c']);
  assert.deepEqual(readCatalogue(null), []);
});

test('the figure a sticker becomes, catalogue or AI: kind sticker, no animation; descriptions of 3 or more', () => {
  const s = CATALOGUE.find((x) => x.id === 'paper-plane');
  assert.deepEqual(stickerFigure(s), { svg: s.svg, title: 'Paper plane', animation: 'none', kind: 'sticker' });
  assert.equal(stickerFigure({ svg: '<svg></svg>', name: ' ' }).title, 'Sticker');
  const ai = aiSticker({ block: { type: 'figure', svg: '<svg></svg>', animation: 'draw', title: '' } });
  assert.deepEqual([ai.kind, ai.animation, ai.title], ['sticker', 'none', 'Sticker']);
  for (const reply of [null, {}, { block: {} }, { block: { svg: '  ' } }, { block: { svg: 7 } }]) {
    assert.throws(() => aiSticker(reply), { message: 'No sticker returned' });
  }
  assert.deepEqual(['', ' ab ', 'abc', '  cat  ', null].map(stickerDescription), ['', '', 'abc', 'cat', '']);
});

const ROCKET = '<svg viewBox="0 0 120 120" xmlns="http://www.w3.org/2000/svg" role="img"><circle cx="60" cy="60" r="40" fill="#e4572e"/></svg>';

// The figure sheet with the sticker composer installed, over a scripted router.
async function setUp(answers = {}) {
  const { win, doc, close } = await pageDom();
  const h = makeH(doc);
  const calls = [];
  const toasts = [];
  const api = async (path, opts) => {
    calls.push({ path, body: opts?.body });
    const answer = answers[path];
    if (answer === undefined) return path === '/figures' ? { families: [] } : {};
    return typeof answer === 'function' ? answer(opts?.body) : answer;
  };
  const ed = {
    doc, win, h, api, toast: (t) => toasts.push(t), zundPrompt: async () => null, store: { get: () => null, set: () => true },
    state: { doc: { version: 1, blocks: [] }, slug: null },
    surfaces: makeSurfaces({ doc, win, layers: { open() {}, remove() {} }, h }),
    mkId: () => 'b1', pushHistory() {}, selectBlock() {}, markDirty() {}, renderBlocks() {},
  };
  const exposed = { ...installFigures(ed), ...installFigStickers(ed) };
  Object.assign(win, exposed);
  const $ = (id) => doc.getElementById(id);
  return { win, doc, ed, exposed, calls, toasts, $, close };
}

const settle = async () => { for (let i = 0; i < 5; i++) await tick(); };
// Waits for the forge's first load (a module import) to draw the composer.
async function drawn($) {
  for (let i = 0; i < 200 && !$('figStickerStatus'); i++) await tick(10);
  await settle();
}

test('the composer: loads once, lists by set, filters as the author types, places a sticker without Regenerate', async () => {
  let answer;
  const held = new Promise((r) => { answer = r; });
  const { exposed, calls, $, close } = await setUp({ '/figures/stickers': () => held });
  await exposed.openFigLib(null);
  assert.equal($('figTileSticker').hidden, false, 'the tile shows once the composer is installed');
  $('figTileSticker').click();
  await drawn($);
  assert.equal($('figStickerBox').hidden, false);
  assert.equal($('figStickerStatus').textContent, 'Loading stickers…');
  assert.equal($('figStickerSearch').placeholder, 'Search stickers — plane, atom, heart…');
  answer({ stickers: CATALOGUE });
  await settle();
  assert.equal($('figStickerStatus').textContent, '');
  assert.equal($('figStickerList').querySelectorAll('.fsk-item').length, 211);
  assert.deepEqual([...$('figStickerList').querySelectorAll('h4')].map((x) => x.textContent), Object.values(FORGE_LABELS));
  const plane = $('figStickerList').querySelector('[data-id="paper-plane"]');
  assert.equal(plane.title, 'Paper plane');
  assert.equal(plane.textContent, 'Paper plane');
  assert.equal(plane.querySelector('.fsk-thumb').getAttribute('aria-hidden'), 'true');
  assert.ok(plane.querySelector('.fsk-thumb svg'), 'the markup drawn as the thumbnail');

  const search = $('figStickerSearch');
  search.value = 'reactions';
  search.dispatchEvent(new search.ownerDocument.defaultView.Event('input'));
  assert.deepEqual([...$('figStickerList').querySelectorAll('h4')].map((x) => x.textContent), ['Emotions']);
  search.value = 'zeppelin';
  search.dispatchEvent(new search.ownerDocument.defaultView.Event('input'));
  assert.equal($('figStickerStatus').textContent, 'No stickers match “zeppelin”.');
  assert.equal($('figStickerList').childElementCount, 0);
  search.value = 'plane';
  search.dispatchEvent(new search.ownerDocument.defaultView.Event('input'));

  $('figCaption').value = 'left over';
  $('figStickerList').querySelector('[data-id="paper-plane"] .fsk-name').click();
  await settle();
  assert.equal($('figBuild').hidden, false);
  assert.equal($('figBuildName').textContent, 'Paper plane');
  assert.equal($('figCaption').value, '');
  assert.equal($('figAlt').value, 'Paper plane');
  assert.equal($('figRegen').hidden, true, 'nothing to regenerate for a catalogue sticker');
  assert.equal($('figInsert').disabled, false);
  assert.match($('figPreview').querySelector('iframe').getAttribute('srcdoc'), /viewBox="0 0 120 110"/);

  // back, and again: the catalogue is not loaded a second time
  $('figBack').click();
  $('figTileSticker').click();
  await settle();
  assert.equal(calls.filter((c) => c.path === '/figures/stickers').length, 1);
  assert.deepEqual([...$('figStickerList').querySelectorAll('.fsk-item')].map((b) => b.dataset.id), ['paper-plane', 'ringed-planet'], 'the query stays');
  close();
});

test('a catalogue that fails to load shows why, counts as empty, and loads on the next opening', async () => {
  let fail = true;
  const { exposed, $, close } = await setUp({ '/figures/stickers': () => { if (fail) throw new Error('offline'); return { stickers: CATALOGUE.slice(0, 2) }; } });
  await exposed.openFigLib(null);
  $('figTileSticker').click();
  await settle();
  assert.equal($('figStickerStatus').textContent, 'Could not load stickers: offline');
  assert.equal($('figStickerList').childElementCount, 0);
  const search = $('figStickerSearch');
  search.value = 'a';
  search.dispatchEvent(new search.ownerDocument.defaultView.Event('input'));
  assert.equal($('figStickerStatus').textContent, 'No stickers available.');
  fail = false;
  $('figTileSticker').click();
  $('figTileSticker').click();
  await settle();
  assert.equal($('figStickerList').querySelectorAll('.fsk-item').length, 2);
  close();
});

test('an AI sticker: too short, drawn and landed with Regenerate, failing, and regenerated with its description', async () => {
  let reply = { block: { type: 'figure', kind: 'sticker', svg: ROCKET, title: 'Rocket', animation: 'none' }, notes: 'A retro rocket.' };
  const { exposed, calls, toasts, $, close } = await setUp({ '/figures/stickers': { stickers: CATALOGUE }, '/figures/sticker': () => (typeof reply === 'function' ? reply() : reply) });
  await exposed.openFigLib(null);
  $('figTileSticker').click();
  await settle();
  const field = $('figStickerDesc');
  const btn = $('figStickerGen');
  assert.equal(field.placeholder, '✦ Describe a sticker for AI to draw — e.g. a grumpy cartoon cactus');
  assert.equal(btn.textContent, '✦ Generate a sticker');
  field.value = ' ab ';
  btn.click();
  await settle();
  assert.equal($('figStickerNote').textContent, 'Describe the sticker in a little more detail.');
  assert.equal(calls.filter((c) => c.path === '/figures/sticker').length, 0);

  // Enter in the field; busy while waiting
  let release;
  const prior = reply;
  reply = () => new Promise((r) => { release = () => r(prior); });
  field.value = '  a retro rocket  ';
  field.dispatchEvent(new field.ownerDocument.defaultView.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  await settle();
  assert.equal(btn.textContent, 'Generating…');
  assert.equal(btn.disabled, true);
  assert.equal($('figStickerNote').textContent, 'Designing your sticker…');
  field.dispatchEvent(new field.ownerDocument.defaultView.KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  $('figAlt').value = 'old alt';
  release();
  await settle();
  const sent = calls.filter((c) => c.path === '/figures/sticker');
  assert.deepEqual(sent.map((c) => c.body), [{ description: 'a retro rocket' }], 'one call while busy, with the trimmed description');
  assert.equal($('figBuildName').textContent, 'Rocket');
  assert.equal($('figBuildDesc').textContent, 'A retro rocket.');
  assert.equal($('figAlt').value, '');
  assert.equal($('figRegen').hidden, false);
  assert.equal(btn.textContent, '✦ Generate a sticker');
  assert.equal(btn.disabled, false);

  // Regenerate repeats the sticker call with the description only
  reply = { block: { type: 'figure', kind: 'sticker', svg: ROCKET.replace('r="40"', 'r="30"'), title: 'Rocket again', animation: 'none' }, notes: '' };
  $('figRegen').click();
  await settle();
  assert.deepEqual(calls.filter((c) => c.path === '/figures/sticker').at(-1).body, { description: 'a retro rocket' });
  assert.equal($('figBuildName').textContent, 'Rocket again');
  assert.equal($('figRegen').hidden, false);

  // a failure and a reply without a picture: the error line and the toast, the note cleared
  $('figBack').click();
  $('figTileSticker').click();
  await settle();
  for (const [answer, message] of [[() => { throw new Error('The engine is overloaded'); }, 'Could not make that sticker: The engine is overloaded'], [{ notes: 'x' }, 'Could not make that sticker: No sticker returned']]) {
    reply = answer;
    toasts.length = 0;
    field.value = 'a grumpy cactus';
    btn.click();
    await settle();
    assert.equal($('figErr').hidden, false);
    assert.equal($('figErr').textContent, message);
    assert.deepEqual(toasts, ['Sticker generation failed']);
    assert.equal($('figStickerNote').textContent, '');
    assert.equal($('figBrowse').hidden, false, 'still on the composer');
    assert.equal(btn.textContent, '✦ Generate a sticker');
  }
  close();
});

test('the window functions: the composer opened from anywhere, a sticker placed by id, an unknown id ignored', async () => {
  const { exposed, $, close } = await setUp({ '/figures/stickers': { stickers: CATALOGUE } });
  assert.equal(await exposed.openFigStickers(), true);
  await settle();
  assert.equal($('figLib').getAttribute('aria-hidden'), 'false');
  assert.equal($('figTileSticker').getAttribute('aria-expanded'), 'true');
  assert.equal(await exposed.openFigStickers(), true, 'a second call leaves it open');
  await settle();
  assert.equal($('figStickerBox').hidden, false);
  assert.equal(await exposed.placeFigSticker('no-such-sticker'), false);
  assert.equal($('figBuild').hidden, true);
  assert.equal(await exposed.placeFigSticker('atom'), true);
  assert.equal($('figBuildName').textContent, 'Atom');
  // "atom" is also in the set id "medical-anatomy"
  assert.deepEqual((await exposed.renderFigStickers('ATOM')).map((x) => x.genre), ['science', ...Array(14).fill('medical-anatomy')]);
  close();
});

test('an AI sticker that arrives after the sheet was closed is not landed', async () => {
  let release;
  const { ed, exposed, toasts, $, close } = await setUp({
    '/figures/stickers': { stickers: CATALOGUE },
    '/figures/sticker': () => new Promise((r) => { release = () => r({ block: { type: 'figure', kind: 'sticker', svg: ROCKET, title: 'Rocket', animation: 'none' } }); }),
  });
  await exposed.openFigLib(null);
  $('figTileSticker').click();
  await drawn($);
  $('figStickerDesc').value = 'a retro rocket';
  $('figStickerGen').click();
  await settle();
  ed.fig.close();
  release();
  await settle();
  assert.equal($('figBuild').hidden, true);
  assert.equal($('figStickerGen').disabled, false);
  assert.deepEqual(toasts, []);
  await exposed.openFigLib(null);
  assert.equal($('figRegen').hidden, true, 'no Regenerate record left behind');
  close();
});
