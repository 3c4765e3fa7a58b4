// The import and export actions' failure paths, over the real engine helpers and an in-memory store.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as draftsIo from '../../src/lib/draftsIo.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { NOT_READY, makeLocalData } from '../../app/ui/settings/localData.js';

function setup({ storage = makeMemoryStorage(), confirm = true, handles = true } = {}) {
  const lines = [];
  const asked = [];
  const win = handles ? { __studioDrafts: draftsIo, __studioStorage: storage } : {};
  const ui = makeLocalData({
    doc: {}, win, store: { set() {}, remove() {} },
    msg: (id, text, kind) => lines.push([id, text, kind]),
    zundConfirm: async (opts) => { asked.push(opts); return confirm; },
  });
  return { ui, lines, asked, storage };
}

const fileOf = (text, size = text.length) => ({ size, text: async () => text });
const exportText = (stores) => draftsIo.envelopeText(draftsIo.serialiseDrafts(stores));

test('import refuses what it cannot use before writing anything', async () => {
  // [label, file, message]
  const cases = [
    ['a file over 25 MiB, never read', { size: draftsIo.MAX_IMPORT_BYTES + 1, text: () => assert.fail('read') }, draftsIo.MESSAGES.tooBig],
    ['a file that cannot be read', { size: 10, text: async () => { throw new Error('NotReadableError'); } }, 'Could not read that file.'],
    ['not JSON', fileOf('nope'), 'That file is not valid JSON.'],
    ['an export with no usable records', fileOf(exportText({ ideas: [{ text: 'no id' }] })), 'That export has no drafts in it.'],
  ];
  for (const [label, file, message] of cases) {
    const { ui, lines, asked, storage } = setup();
    await ui.importDraftsFile(file);
    assert.deepEqual(lines, [['draftsMsg', message, 'err']], label);
    assert.equal(asked.length, 0, label + ': no confirm');
    assert.deepEqual(await storage.all('ideas'), [], label);
  }
  const none = setup();
  await none.ui.importDraftsFile(undefined);
  assert.deepEqual(none.lines, [], 'no file: nothing');
  const early = setup({ handles: false });
  await early.ui.importDraftsFile(fileOf('{}'));
  await early.ui.exportDrafts();
  assert.deepEqual(early.lines.map((l) => l[1]), [NOT_READY, NOT_READY]);
});

test('import: cancel writes nothing, a write failure keeps what was written and says so', async () => {
  const text = exportText({ drafts: [{ id: 'd-1' }], ideas: [{ id: 'i-1' }] });
  const cancelled = setup({ confirm: false });
  await cancelled.ui.importDraftsFile(fileOf(text));
  assert.equal(cancelled.asked[0].title, 'Import 2 items?');
  assert.equal(cancelled.asked[0].okText, 'Import');
  assert.deepEqual(cancelled.lines, []);
  assert.deepEqual(await cancelled.storage.all('drafts'), []);

  const mem = makeMemoryStorage();
  const full = { ...mem, put: async (store, r) => { if (store === 'ideas') throw new Error('QuotaExceededError'); return mem.put(store, r); } };
  const failing = setup({ storage: full });
  await failing.ui.importDraftsFile(fileOf(text));
  assert.deepEqual(failing.lines, [['draftsMsg', 'Import failed: QuotaExceededError', 'err']]);
  assert.deepEqual(await mem.all('drafts'), [{ id: 'd-1' }]);
});

test('export: a store that cannot be read reports the failure', async () => {
  const broken = { ...makeMemoryStorage(), all: async () => { throw new Error('database closed'); } };
  const { ui, lines } = setup({ storage: broken });
  await ui.exportDrafts();
  assert.deepEqual(lines, [['draftsMsg', 'Export failed: database closed', 'err']]);
});

test('import: the confirm names the drafts it replaces and what it leaves out, and the status line repeats what was left out', async () => {
  const storage = makeMemoryStorage();
  const mine = { id: 'coast-path', doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Gulls.</p>' }] }, meta: { title: 'The coast path' } };
  await storage.put('blockdrafts', mine);
  await storage.put('blockdrafts', { id: '__untitled__', doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Hedgerows.</p>' }] }, meta: {} });
  const text = draftsIo.envelopeText({ format: 'vellumry-drafts', version: 1, stores: {
    blockdrafts: [{ ...mine, doc: { version: 1, blocks: [] } }, { id: '__untitled__', doc: { version: 1, blocks: [] }, meta: {} }],
    ideas: [{ id: 'i-1', text: 'Tide tables', pad: 'x'.repeat(draftsIo.MAX_RECORD_BYTES) }],
  } });
  const { ui, lines, asked } = setup({ storage });
  await ui.importDraftsFile(fileOf(text));
  assert.equal(asked[0].title, 'Import 1 item?', 'the untitled draft it leaves alone is not counted');
  assert.equal(asked[0].text, [draftsIo.MESSAGES.importConfirmText,
    'This replaces the local draft of “The coast path”. Each replaced draft is kept in that post’s Version history (“Before import”).',
    draftsIo.untitledKeptMessage,
    'Left out 1 item too big to import: the idea “Tide tables”.'].join('\n\n'));
  assert.deepEqual(lines, [['draftsMsg', 'Imported 1 item. Open Posts or Write to see them. ' + draftsIo.untitledKeptMessage
    + ' Left out 1 item too big to import: the idea “Tide tables”.', 'warn']]);
  assert.deepEqual((await storage.all('versions')).map((v) => [v.slug, v.label, v.doc]), [['coast-path', 'Before import', mine.doc]]);

  const only = setup();
  await only.ui.importDraftsFile(fileOf(draftsIo.envelopeText({ format: 'vellumry-drafts', stores: { ideas: [{ id: 'i-1', text: 'Tide tables', pad: 'x'.repeat(draftsIo.MAX_RECORD_BYTES) }] } })));
  assert.deepEqual(only.lines, [['draftsMsg', 'Nothing in that export could be imported. Left out 1 item too big to import: the idea “Tide tables”.', 'err']]);
  assert.equal(only.asked.length, 0);
});
