// The picker sheet in a DOM, against the playground library itself: preview ordering, Insert after a
// fresh edit, update mode, and the messages of a missing family or catalogue.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { makeH } from '../../app/ui/editor/dom.js';
import { makeSurfaces } from '../../app/ui/editor/surfaces.js';
import { makePicker } from '../../app/ui/editor/playground/picker.js';
import { listFamilies, getPreset, buildInstance } from '../../src/lib/playgrounds/index.js';

const tick = (ms = 0) => new Promise((r) => setTimeout(r, ms));

function stage({ blocks = [], failCatalogue = false } = {}) {
  const { window: win } = new JSDOM('<!doctype html><body></body>', { pretendToBeVisual: true });
  const doc = win.document;
  const h = makeH(doc);
  const builds = [];
  const delays = [];
  async function api(path, opts = {}) {
    if (path === '/playgrounds') { if (failCatalogue) throw new Error('offline'); return listFamilies(); }
    const preset = path.match(/^\/playgrounds\/([^/]+)\/preset\/(.+)$/);
    if (preset) return { params: getPreset(decodeURIComponent(preset[1]), decodeURIComponent(preset[2])) };
    if (path === '/playgrounds/build') {
      const { familyId, domId } = opts.body;
      const params = structuredClone(opts.body.params);
      builds.push(params);
      const wait = delays.shift();
      if (wait) await tick(wait);
      return { block: buildInstance(familyId, params, domId) };
    }
    throw new Error('unexpected ' + path);
  }
  const toasts = [];
  let n = 0;
  const ed = {
    doc, win, h, api, store: { get: () => null, set: () => true }, toast: (m) => toasts.push(m),
    state: { doc: { version: 1, blocks }, selectedId: null },
    mkId: () => 'b' + (++n), pushHistory() {}, renderBlocks() {}, markDirty() { ed.dirty = (ed.dirty || 0) + 1; },
  };
  ed.surfaces = makeSurfaces({ doc, win, layers: { open() {}, remove() {} }, h });
  return { ed, doc, picker: makePicker(ed), builds, delays, toasts, $: (id) => doc.getElementById(id) };
}

const type = (el, value) => { el.value = value; el.dispatchEvent(new el.ownerDocument.defaultView.Event('input', { bubbles: true })); };
const labelled = (doc, text) => [...doc.querySelectorAll('#tplLibForm label')].find((l) => l.textContent === text).control;

test('a slow older preview is dropped; Insert right after an edit builds from the edited params', async () => {
  const { ed, doc, picker, builds, delays, toasts, $ } = stage();
  await picker.openTplLib(null);
  await picker.chooseTplLibFamily('tip-split');
  await tick(20);
  assert.equal(builds.length, 1, 'the preset previews once');
  const currency = labelled(doc, 'Currency symbol');
  delays.push(600);
  type(currency, '¥');
  await tick(320); // the slow build of "¥" is under way
  type(currency, '₩');
  await tick(320);
  assert.ok(picker.state.built.js.includes('₩'));
  await tick(400); // the "¥" answer lands late and is ignored
  assert.ok(!picker.state.built.js.includes('¥'), 'an older build never replaces a newer one');

  type(currency, '€');
  await tick(100);
  const before = builds.length;
  const block = await picker.insertTplLibBlock();
  assert.equal(builds.length, before + 1, 'one fresh build, the pending one cancelled');
  await tick(400);
  assert.equal(builds.length, before + 1);
  assert.equal(block.template.params.currency, '€');
  assert.ok(block.js.includes('€'));
  assert.equal(ed.state.doc.blocks[0], block);
  assert.deepEqual(toasts, ['Interactive inserted']);
  assert.equal($('tplLibSheet').getAttribute('aria-hidden'), 'true');
});

test('update mode: the form of the block, its placement tiles applied; a block deleted meanwhile closes quietly', async () => {
  const built = buildInstance('tip-split', { currency: '$' }, 'pg-x');
  const b = { ...built, id: 'k1', type: 'playground', placement: 'right', template: { familyId: 'tip-split', params: { currency: '$' } } };
  const { ed, doc, picker, toasts, $ } = stage({ blocks: [b] });
  await picker.openTplLibForEdit(b);
  await tick(20);
  assert.equal($('tplLibInsert').textContent, 'Update');
  assert.equal(labelled(doc, 'Currency symbol').value, '$');
  assert.equal(doc.querySelector('#tplLibPlacement [aria-pressed="true"]').dataset.value, 'right');
  assert.deepEqual(b.template.params, { currency: '$' }, 'showing the form leaves the block alone');
  doc.querySelector('#tplLibPlacement [data-value="wide"]').click();
  type(labelled(doc, 'Currency symbol'), 'CHF');
  await picker.insertTplLibBlock();
  assert.equal(ed.state.doc.blocks.length, 1);
  assert.equal(b.id, 'k1');
  assert.equal(b.domId, 'pg-x');
  assert.equal(b.placement, 'wide');
  assert.equal(b.template.params.currency, 'CHF');
  assert.deepEqual(toasts, ['Interactive updated']);

  await picker.openTplLibForEdit(b);
  ed.state.doc.blocks = [];
  assert.equal(await picker.insertTplLibBlock(), null);
  assert.deepEqual(toasts, ['Interactive updated'], 'no message');
  assert.equal($('tplLibSheet').getAttribute('aria-hidden'), 'true');
});

test('an invented widget whose script does not parse: the warning, the code to review, and it can still be approved', async () => {
  const { ed, picker, toasts, $ } = stage({ blocks: [{ id: 'x', type: 'playground', domId: 'pg-coin' }] });
  await picker.openTplLib(null);
  picker.openTplLibInvented({ block: { domId: 'pg-coin', title: 'Coin', html: '<b>?</b>', css: '', js: 'var coin = ;' }, notes: '', jsError: "Unexpected token ';'" });
  assert.equal($('tplLibName').textContent, '✨ Coin');
  assert.equal($('tplLibInventNote').textContent, 'Review it below, then approve to insert. You can edit it like any playground afterwards.');
  assert.equal($('tplLibInventWarn').textContent, "⚠ The script has a syntax error and may not run: Unexpected token ';'. You can insert and fix it, or invent again.");
  assert.equal($('tplLibInventWarn').hidden, false);
  assert.equal($('tplLibCode').textContent, 'HTML\n<b>?</b>\n\nJS\nvar coin = ;');
  assert.equal($('tplLibInsert').textContent, 'Approve & insert');
  assert.equal($('tplLibFormWrap').hidden, true);
  const block = await picker.insertTplLibBlock();
  assert.equal(block.domId, 'pg-coin-2', 'an id no other widget of the post holds');
  assert.equal('template' in block, false);
  assert.equal(block.js, 'var coin = ;');
  assert.deepEqual(toasts, ['Interactive inserted']);
  assert.equal(ed.state.doc.blocks.length, 2);
});

test('a family gone from the catalogue, and a catalogue that cannot load, say so', async () => {
  const { picker, toasts, $ } = stage();
  await picker.openTplLibForEdit({ id: 'z', type: 'playground', template: { familyId: 'retired-family', params: {} } });
  assert.equal($('tplLibErr').textContent, 'Template "retired-family" is no longer available');
  assert.equal($('tplLibInsert').disabled, true);
  assert.equal(picker.exportInteractiveHtml(), null);
  assert.deepEqual(toasts, ['Build an interactive first, then Export']);
  const failing = stage({ failCatalogue: true });
  await failing.picker.openTplLib(0);
  assert.match(failing.$('tplLibList').textContent, /^Could not load families: /);
});
