// The figure sheet in a DOM as the Draw step and the sticker composer meet it: the two hosts, the
// `ed.fig` seam, the calls the panel makes into its guests, and the standalone maker.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageDom, tick } from '../support/ui-dom.js';
import { makeH } from '../../app/ui/editor/dom.js';
import { makeSurfaces } from '../../app/ui/editor/surfaces.js';
import { installFigures } from '../../app/ui/editor/figures/install.js';

const FAMILIES = [
  { id: 'pulse', name: 'Pulse', category: 'Motion', description: 'Beats.', paramsSchema: { type: 'object', properties: {} }, presets: [{ name: 'Steady', params: {} }] },
  { id: 'cycle', name: 'Cycle', category: 'Process', description: 'Round.', paramsSchema: { type: 'object', properties: {} }, presets: [] },
];

async function setUp(api) {
  const { win, doc, close } = await pageDom();
  const h = makeH(doc);
  const calls = [];
  const log = (name) => (...args) => { calls.push([name, ...args]); };
  const ed = {
    doc, win, h, tico: (name) => '<svg class="tico" data-icon="' + name + '"></svg>', toast: log('toast'), zundPrompt: async () => null, store: { get: () => null, set: () => true },
    api: api || (async (path) => (path === '/figures' ? { families: FAMILIES } : { block: { svg: '<svg viewBox="0 0 10 10"></svg>', animation: 'draw' } })),
    state: { doc: { version: 1, blocks: [] }, slug: null },
    surfaces: makeSurfaces({ doc, win, layers: { open() {}, remove() {} }, h }),
    mkId: () => 'b1', pushHistory() {}, selectBlock() {}, markDirty() {},
    figDraw: { open: log('draw.open'), close: log('draw.close') },
    figStickers: { open: log('stickers.open'), close: log('stickers.close') },
  };
  const exposed = installFigures(ed);
  const $ = (id) => doc.getElementById(id);
  return { win, doc, ed, exposed, calls, $, close };
}

test('the seam: ed.fig, the two hosts in place, and the guests opened and closed by the tiles', async () => {
  const { ed, exposed, calls, $, close } = await setUp();
  assert.deepEqual(Object.keys(ed.fig).sort(), ['btnBusy', 'close', 'collapseEntry', 'dictation', 'hideBrowse', 'isStandalone', 'land', 'openSheet', 'setLastGen', 'showBrowse', 'showErr'].sort());
  assert.equal(ed.fig.isStandalone(), false, 'safe before the sheet ever opened');
  for (const name of ['openFigLib', 'openFigLibForEdit', 'closeFigLib', 'closeFigureLibrary', 'edFigure', 'openFigFromSaved']) assert.equal(typeof exposed[name], 'function', name);
  await exposed.openFigLib(2);
  await tick();
  const draw = $('figDrawBox');
  assert.equal(draw.outerHTML, '<div id="figDrawBox" class="fig-draw" hidden=""></div>');
  assert.equal(draw.previousElementSibling.id, 'figCatalogue', 'the Draw host follows the catalogue');
  assert.equal($('figStickerBox').className, 'fig-sticker-box');
  assert.equal($('figStickerBox').parentElement.id, 'figBrowse');
  assert.deepEqual([...$('figCatalogue').querySelectorAll('h3')].map((x) => x.textContent), ['Process', 'Motion']);
  calls.length = 0;
  $('figTileSticker').click();
  assert.equal($('figStickerBox').hidden, false);
  const opened = calls.find(([n]) => n === 'stickers.open');
  assert.equal(opened[1], $('figStickerBox'), 'the sticker composer gets its host');
  calls.length = 0;
  $('figTileDescribe').click();
  assert.ok(calls.some(([n]) => n === 'stickers.close'), 'another composer closes the sticker box');
  assert.equal($('figStickerBox').hidden, true);
  calls.length = 0;
  $('figTileDraw').click();
  assert.ok(calls.some(([n]) => n === 'draw.open'));
  assert.equal($('figDescribeBox').hidden, true, 'Draw closes the composers');
  ed.fig.hideBrowse();
  assert.equal($('figTiles').hidden && $('figCatalogue').hidden, true);
  assert.equal($('figBrowse').hidden, false, 'the Draw host stays on show');
  ed.fig.showBrowse();
  assert.equal($('figTiles').hidden || $('figCatalogue').hidden, false);
  close();
});

test('the seam: a raw figure lands in the build step; Regenerate only with an AI call to repeat; back closes the Draw step', async () => {
  const { ed, exposed, calls, $, close } = await setUp();
  await exposed.openFigLib(null);
  await ed.fig.land({ svg: '<svg viewBox="0 0 4 4"></svg>', animation: 'motion', title: 'My drawing' }, 'Drawn by hand', { regen: false });
  assert.equal($('figBuild').hidden, false);
  assert.equal($('figBrowse').hidden, true);
  assert.equal($('figBuildName').textContent, 'My drawing');
  assert.equal($('figBuildDesc').textContent, 'Drawn by hand');
  assert.equal($('figRegen').hidden, true);
  assert.equal($('figInsert').disabled, false);
  assert.equal($('figPresetsRow').hidden, true, 'no family controls for a raw figure');
  assert.equal($('figBaseBox').hidden, false);
  // a flipbook's own animation shows as Animate and stays what it is
  assert.equal($('figAnim').querySelector('.on').textContent, 'Animate');
  assert.equal($('figAnim').querySelector('.on').dataset.value, 'motion');
  ed.fig.setLastGen({ mode: 'sticker', description: 'a retro rocket' });
  await ed.fig.land({ svg: '<svg viewBox="0 0 4 4"></svg>', kind: 'sticker', title: 'Rocket' }, '');
  assert.equal($('figRegen').hidden, false);
  ed.fig.showErr('Could not make that sticker');
  assert.equal($('figErr').textContent, 'Could not make that sticker');
  ed.fig.showErr();
  assert.equal($('figErr').textContent, 'Something went wrong');
  ed.fig.btnBusy($('figSave'), true, 'Saving…');
  assert.equal($('figSave').disabled, true);
  assert.equal($('figSave').getAttribute('aria-busy'), 'true');
  calls.length = 0;
  $('figBack').click();
  assert.ok(calls.some(([n]) => n === 'draw.close'));
  assert.equal($('figBrowse').hidden, false);
  close();
});

test('the standalone flipbook maker: its class, title and motion; the next opening resets it', async () => {
  const { ed, exposed, $, close } = await setUp();
  await ed.fig.openSheet({ standalone: true });
  assert.equal(ed.fig.isStandalone(), true);
  assert.equal($('figLib').classList.contains('maker-standalone'), true);
  assert.equal($('figLibTitle').textContent, 'Make a flipbook');
  assert.equal($('figLib').getAttribute('aria-hidden'), 'false');
  ed.fig.close();
  assert.equal($('figLib').getAttribute('aria-hidden'), 'true');
  await exposed.openFigLib(null);
  assert.equal(ed.fig.isStandalone(), false);
  assert.equal($('figLib').classList.contains('maker-standalone'), false);
  assert.equal($('figLibTitle').textContent, 'Insert figure');
  close();
});

test('catalogue failures and gaps: the load error, an empty catalogue, a family that is gone', async () => {
  let answer = () => { throw new Error('offline'); };
  const { exposed, $, close } = await setUp(async () => answer());
  await exposed.openFigLib(null);
  assert.equal($('figCatalogue').textContent, 'Could not load figures: offline');
  answer = () => ({ families: [] });
  await exposed.openFigLib(null);
  assert.equal($('figCatalogue').textContent, 'No figure families available.');
  await exposed.openFigLibForEdit({ id: 'b9', type: 'figure', svg: '<svg></svg>', figure: { familyId: 'gone', params: {} } });
  assert.equal($('figErr').textContent, 'Figure "gone" is no longer available');
  assert.equal($('figInsert').textContent, 'Update');
  assert.equal($('figInsert').disabled, true);
  close();
});
