import { test, mock } from 'node:test';
import assert from 'node:assert/strict';
import {
  SAVED_LIBRARY_KEY, SAVE_FAILED, newSavedId, makeSavedItem, loadSavedLibrary, saveToLibrary, deleteFromLibrary, listSavedLibrary,
  mergeSavedLibrary, signature, stableJson, interactiveData, figureData, blockFromSaved, uniqueWidgetId, renameWidget,
} from '../../app/ui/lib/savedLibrary.js';
import { guardedStore } from '../../app/ui/theme.js';
import { mapStore } from '../support/ui-dom.js';
import * as draftsIo from '../../src/lib/draftsIo.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeLocalData } from '../../app/ui/settings/localData.js';
import { buildInstance } from '../../src/lib/playgrounds/index.js';

const storeOver = (initial) => {
  const raw = mapStore(initial);
  return { raw, store: guardedStore(() => raw) };
};
const stored = (raw) => JSON.parse(raw.map.get(SAVED_LIBRARY_KEY));
const widget = { domId: 'pg-mixer-31e', html: '<div id="pg-mixer-31e"></div>', css: '#pg-mixer-31e{}', js: 'x' };

test('saved items: kinds, names, ids, copies and previews', () => {
  assert.throws(() => makeSavedItem({ kind: 'sticker', data: {} }), /invalid kind/);
  assert.throws(() => makeSavedItem({ kind: 'figure', data: [] }), /data must be an object/);
  const data = { svg: '<svg/>', figure: { params: { a: [1] } } };
  const item = makeSavedItem({ kind: 'figure', name: '  ', data, preview: '' }, { now: 5 });
  assert.deepEqual([item.name, item.createdAt, 'preview' in item], ['Untitled figure', 5, false]);
  assert.match(item.id, /^sl_[0-9a-f-]{36}$/);
  data.figure.params.a.push(2);
  assert.deepEqual(item.data.figure.params.a, [1], 'data is a deep copy');
  assert.equal(makeSavedItem({ kind: 'flipbook', data: {} }).name, 'Untitled flipbook');
  assert.equal(makeSavedItem({ kind: 'interactive', name: ' Mix ', data: {}, preview: 'Mix' }).preview, 'Mix');
  assert.equal(newSavedId({ crypto: null, now: 36 ** 3, random: () => 0.5 }), 'sl_1000ii' + 'iiiiii');
  assert.equal(stableJson({ b: [1, { d: 1, c: 2 }], a: 'x' }), stableJson({ a: 'x', b: [1, { c: 2, d: 1 }] }));
});

test('reading tolerates anything; damaged items are dropped and the next save leaves them out', () => {
  const good = (id, t) => ({ id, kind: 'interactive', name: 'w' + id, createdAt: t, data: {} });
  const cases = [[undefined, 0], ['', 0], ['{nope', 0], ['{"a":1}', 0],
    [JSON.stringify([good('a', 1), { id: 'x', kind: 'figure', name: 'n', createdAt: 'today', data: {} }, good('b', 2), null, { ...good('c', 3), data: null }]), 2]];
  for (const [text, n] of cases) {
    const { store } = storeOver(text === undefined ? {} : { [SAVED_LIBRARY_KEY]: text });
    assert.equal(loadSavedLibrary(store).length, n, String(text));
  }
  const { raw, store } = storeOver({ [SAVED_LIBRARY_KEY]: cases[4][0] });
  saveToLibrary(store, { kind: 'figure', name: 'f', data: { svg: '<svg/>' } });
  assert.deepEqual(stored(raw).map((x) => x.name), ['f', 'wa', 'wb']);
  raw.broken = true;
  assert.deepEqual(loadSavedLibrary(store), [], 'a storage that throws reads as empty');
});

test('saving: the same item under a name differing in case replaces the older copy; a full storage throws', () => {
  const { raw, store } = storeOver();
  const a = saveToLibrary(store, { kind: 'interactive', name: 'Mixer', data: interactiveData({ build: widget }) }, { now: 1 });
  const b = saveToLibrary(store, { kind: 'interactive', name: ' mixer ', data: interactiveData({ build: widget }) }, { now: 2 });
  saveToLibrary(store, { kind: 'interactive', name: 'Mixer 2', data: interactiveData({ build: widget }) }, { now: 3 });
  assert.notEqual(a.id, b.id);
  assert.equal(signature(a), signature({ ...b, name: 'MIXER' }));
  assert.deepEqual(stored(raw).map((x) => x.name), ['Mixer 2', 'mixer']);
  raw.setItem = () => { throw new Error('QuotaExceededError'); };
  assert.throws(() => saveToLibrary(store, { kind: 'figure', data: {} }), (e) => e.message === SAVE_FAILED);
  assert.deepEqual(deleteFromLibrary(store, b.id).map((x) => x.name), ['Mixer 2', 'mixer'], 'a failed delete leaves the list');
  delete raw.setItem;
});

test('listing, deleting and merging an imported library', () => {
  const { store } = storeOver();
  const fig = saveToLibrary(store, { kind: 'figure', name: 'Gear', data: { svg: '<svg/>' } }, { now: 10 });
  saveToLibrary(store, { kind: 'interactive', name: 'Tip split', data: {} }, { now: 30 });
  saveToLibrary(store, { kind: 'flipbook', name: 'Bouncing gear', data: { model: {} } }, { now: 20 });
  const names = (opts) => listSavedLibrary(store, opts).map((x) => x.name);
  assert.deepEqual(names(), ['Tip split', 'Bouncing gear', 'Gear']);
  assert.deepEqual(names({ kind: 'figure' }), ['Gear']);
  assert.deepEqual(names({ kind: 'poster', query: '  GEAR ' }), ['Bouncing gear', 'Gear']);
  assert.deepEqual(deleteFromLibrary(store, fig.id).map((x) => x.name), ['Bouncing gear', 'Tip split'], 'the stored order: last saved first');

  const incoming = [{ ...fig, name: 'Gear' }, { id: 'sl_other', kind: 'interactive', name: 'tip split', createdAt: 40, data: {} }, { id: 7 }];
  assert.equal(mergeSavedLibrary(store, incoming), 2);
  assert.deepEqual(names(), ['tip split', 'Bouncing gear', 'Gear'], 'same id replaced, same signature kept once');
  assert.equal(mergeSavedLibrary(store, 'x'), 0);
});

test('what a saved figure and interactive keep', () => {
  assert.deepEqual(interactiveData({ build: widget, familyId: 'mixer', params: { a: 1 } }),
    { ...widget, placement: 'standard', template: { familyId: 'mixer', params: { a: 1 } } });
  assert.deepEqual(figureData({ built: { svg: '<svg/>', animation: 'motion', kind: 'pulse' }, alt: ' a ', caption: ' c ', placement: 'standard', familyId: 'pulse', params: {}, base: { base64: 'AA' } }),
    { svg: '<svg/>', alt: 'a', caption: 'c', animation: 'motion', placement: 'default', kind: 'pulse', figure: { familyId: 'pulse', params: {} }, base: { base64: 'AA', alt: 'a' } });
  assert.deepEqual(figureData({ svg: '<svg/>', animation: 'draw', placement: 'wide', familyId: 'cycle', edited: true }),
    { svg: '<svg/>', alt: '', caption: '', animation: 'draw', placement: 'wide' });
});

test('blocks from saved items: fresh ids, defaults, copies, and a flipbook as a moving figure', () => {
  const figure = makeSavedItem({ kind: 'figure', name: 'f', data: { svg: '<svg/>', figure: { familyId: 'pulse', params: { rate: 1 } } } });
  const block = blockFromSaved(figure, { blockId: 'b9' });
  assert.deepEqual(block, { id: 'b9', type: 'figure', svg: '<svg/>', alt: '', caption: '', animation: 'none', placement: 'default', figure: { familyId: 'pulse', params: { rate: 1 } } });
  block.figure.params.rate = 2;
  assert.equal(figure.data.figure.params.rate, 1);
  assert.equal(blockFromSaved(makeSavedItem({ kind: 'flipbook', data: { svg: '<svg/>' } }), { blockId: 'b1' }).animation, 'motion');
  const bare = blockFromSaved(makeSavedItem({ kind: 'interactive', data: { html: '<p>x</p>' } }), { blockId: 'b2', now: 36 ** 4 });
  assert.deepEqual(bare, { id: 'b2', type: 'playground', domId: 'pg-10000', html: '<p>x</p>', css: '', js: '', placement: 'standard' });
});

test('every inserted widget gets an id unique in its post', () => {
  const blocks = [{ type: 'playground', domId: 'w' }, { type: 'playground', domId: 'w-2' }, { type: 'text', domId: 'free' }, { type: 'playground', domId: 'pg-2' }];
  const table = [['w', 'w-3'], ['w-2', 'w-2-2'], ['free', 'free'], ['new', 'new'], ['9bad', 'pg'], [undefined, 'pg'], ['pg-2', 'pg-2-2']];
  for (const [wanted, id] of table) assert.equal(uniqueWidgetId(wanted, blocks), id, String(wanted));
  assert.equal(uniqueWidgetId('w', blocks, { except: blocks[0] }), 'w', 'a block keeps its own id');

  // The same saved widget inserted twice: two wrappers, two ids, each script finding its own.
  const built = buildInstance('tip-split', {}, 'pg-tip');
  const item = makeSavedItem({ kind: 'interactive', name: 'Tip', data: interactiveData({ build: built }) });
  const post = [];
  for (const id of ['b1', 'b2']) post.push(blockFromSaved(item, { blockId: id, blocks: post }));
  assert.deepEqual(post.map((b) => b.domId), ['pg-tip', 'pg-tip-2']);
  const second = post[1];
  assert.ok(second.html.includes('id="pg-tip-2-bill"') && !second.html.includes('id="pg-tip-bill"'), 'derived ids follow');
  assert.ok(second.css.split('\n').every((rule) => !rule.trim() || rule.startsWith('#pg-tip-2')), second.css);
  assert.match(second.js, /getElementById\("pg-tip-2"\)/);
  assert.deepEqual(renameWidget({ domId: 'a', html: '<i id="a-x" class="ab"></i>', css: '#a{}', js: '' }, 'b'), { domId: 'b', html: '<i id="b-x" class="ab"></i>', css: '#b{}', js: '' });
});

test('the local-data export carries the Saved Library and the import brings it back', async () => {
  const from = storeOver();
  saveToLibrary(from.store, { kind: 'figure', name: 'Gear', data: { svg: '<svg/>' } });
  saveToLibrary(from.store, { kind: 'interactive', name: 'Tip', data: interactiveData({ build: widget }) });
  const storage = makeMemoryStorage();
  await storage.put('ideas', { id: 'i-1', text: 'x' });
  let file = null;
  const lines = [];
  const doc = { body: { appendChild() {} }, createElement: () => ({ click() { file = this; }, remove() {} }) };
  const win = { __studioDrafts: draftsIo, __studioStorage: storage, URL: { createObjectURL: (blob) => blob, revokeObjectURL() {} }, Blob: class { constructor(parts) { this.text = parts.join(''); } } };
  const ui = (store, st) => makeLocalData({ doc, win: { ...win, __studioStorage: st }, store, msg: (id, text) => lines.push(text), zundConfirm: async () => true });
  mock.timers.enable({ apis: ['setTimeout'] }); // the download's address release waits 30 s
  await ui(from.store, storage).exportDrafts();
  mock.timers.reset();
  const envelope = JSON.parse(file.href.text);
  assert.equal(envelope.count, 3);
  assert.deepEqual(envelope.savedLibrary.map((x) => x.name), ['Tip', 'Gear']);
  assert.equal(lines.pop(), 'Exported 3 items to a JSON file.');

  const to = storeOver();
  const fresh = makeMemoryStorage();
  await ui(to.store, fresh).importDraftsFile({ size: 10, text: async () => file.href.text });
  assert.equal(lines.pop(), 'Imported 3 items. Open Posts or Write to see them.');
  assert.deepEqual(loadSavedLibrary(to.store), loadSavedLibrary(from.store));
  assert.deepEqual(await fresh.all('ideas'), [{ id: 'i-1', text: 'x' }]);

  const onlySaved = draftsIo.parseDraftsFile(draftsIo.serialiseDrafts({}, { savedLibrary: loadSavedLibrary(from.store) }));
  assert.equal(onlySaved.count, 2, 'an export of saved items alone still imports');
  const big = draftsIo.parseDraftsFile({ format: 'vellumry-drafts', stores: {}, savedLibrary: [{ id: 'x', name: 'Gear', big: 'y'.repeat(50) }] }, { maxRecordBytes: 20 });
  assert.deepEqual([big.ok, big.count, big.leftOut, big.savedLibrary], [true, 0, ['the saved library item “Gear”'], undefined], 'a saved item too big is left out and named');
  assert.deepEqual(Object.keys(draftsIo.serialiseDrafts({}, { savedLibrary: [] })), ['format', 'version', 'exportedAt', 'count', 'stores']);
});

test('icon filters: real-world categories, keyword themes without brands, search over names, keywords and categories', async () => {
  const { filterIcons, categoryOptions, quickChips, countLine } = await import('../../app/ui/library/iconsModel.js');
  const icons = [
    { n: 'cat', c: 'Animals', t: 'pet kitten' }, { n: 'rocket', c: 'Vehicles', t: 'space' }, { n: 'brand-rocket', c: 'Brand', t: '' },
    { n: 'movie', c: 'Media', t: 'film' }, { n: 'atom', c: 'Science', t: '' }, { n: 'sun', c: 'Weather', t: 'hot' }, { bad: 1 },
  ];
  const names = (opts) => filterIcons(icons, opts).map((i) => i.n);
  const table = [
    [{}, ['cat', 'rocket', 'sun']],
    [{ filter: '' }, ['cat', 'rocket', 'brand-rocket', 'movie', 'atom', 'sun']],
    [{ filter: 'kw:Science' }, ['rocket', 'atom']],
    [{ filter: 'kw:Film' }, ['movie']],
    [{ filter: 'Media' }, ['movie']],
    [{ filter: '', query: 'KITTEN' }, ['cat']],
    [{ filter: '', query: 'weather' }, ['sun']],
  ];
  for (const [opts, want] of table) assert.deepEqual(names(opts), want, JSON.stringify(opts));
  assert.deepEqual(categoryOptions(icons).map((o) => o.label), [
    'All icons (6)', 'Real-world things (3)', 'Science (2)', 'Film (1)', 'Animals (1)', 'Vehicles (1)', 'Weather (1)', 'Brand (1)', 'Media (1)', 'Science (1)',
  ]);
  assert.deepEqual(quickChips(icons).map((c) => c.label), ['All', 'Real-world', 'Film & music', 'Science', 'Animals', 'Vehicles', 'Weather']);
  assert.deepEqual([countLine(300, 140), countLine(1, 1)], ['300 icons · showing 140 · tap to copy', '1 icon · tap to copy']);
});

test('preview documents: the policy first, closing tags in script and style guarded, figures in a still frame', async () => {
  const { tplLibSrcdoc, figureSrcdoc, PG_PREVIEW_CSP } = await import('../../app/ui/lib/pgPreview.js');
  const doc = tplLibSrcdoc({ domId: 'w"1', html: '<p>hi</p>', css: 'p::after{content:"</style><i>"}', js: 'var s = "</script><b>x</b>"; var t = "</SCRIPT >";' });
  assert.ok(doc.startsWith('<!doctype html><html><head>' + PG_PREVIEW_CSP));
  assert.equal(doc.match(/<\/script>/gi).length, 1, 'only the element\u2019s own closing tag');
  assert.equal(doc.match(/<\/style>/gi).length, 2, 'the base style and the widget style close once each');
  assert.ok(doc.includes('"<\\/script><b>x</b>"') && doc.includes('<\\/SCRIPT >'));
  assert.ok(doc.includes('id="w&quot;1"'));
  assert.equal(tplLibSrcdoc(null).includes('<div class="playground" id="">'), true);
  assert.match(figureSrcdoc('<svg/>'), /content="default-src 'none'; style-src 'unsafe-inline'; img-src data:"[\s\S]*<body><svg\/><\/body>/);
});
