import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { STORES, makeIdbStorage, makeMemoryStorage } from '../../src/seams/storage.js';
import {
  DRAFT_STORES, MAX_IMPORT_BYTES, MAX_IMPORT_RECORDS, MAX_RECORD_BYTES, MESSAGES,
  collectDrafts, draftsFileName, envelopeText, exportedMessage, failedMessage, importTitle, importedMessage,
  parseDraftsFile, restoreDrafts, serialiseDrafts,
} from '../../src/lib/draftsIo.js';

const NOW = '2026-03-09T23:59:30.000Z';

test('the stores and limits match the local record store', () => {
  assert.deepEqual([...DRAFT_STORES], STORES);
  assert.equal(MAX_IMPORT_BYTES, 26_214_400);
  assert.equal(MAX_IMPORT_RECORDS, 5000);
  assert.equal(MAX_RECORD_BYTES, 2_097_152);
});

test('serialiseDrafts: every store in order, counted, missing entries as none', () => {
  const env = serialiseDrafts({ ideas: [{ id: 'i-1' }, { id: 'i-2' }], threads: 'nope', blockdrafts: [{ id: 'a' }] }, { now: NOW });
  assert.deepEqual(Object.keys(env), ['format', 'version', 'exportedAt', 'count', 'stores']);
  assert.equal(env.format, 'vellumry-drafts');
  assert.equal(env.version, 1);
  assert.equal(env.exportedAt, NOW);
  assert.equal(env.count, 3);
  assert.deepEqual(Object.keys(env.stores), DRAFT_STORES);
  assert.deepEqual(env.stores.threads, []);
  assert.deepEqual(env.stores.ideas, [{ id: 'i-1' }, { id: 'i-2' }]);
  const empty = serialiseDrafts(undefined);
  assert.equal(empty.count, 0);
  assert.ok(Math.abs(Date.parse(empty.exportedAt) - Date.now()) < 5000, 'defaults to the current time');
  assert.equal(envelopeText(env), JSON.stringify(env, null, 2));
});

test('file name carries the UTC date', () => {
  assert.equal(draftsFileName(NOW), 'vellumry-drafts-2026-03-09.json');
  assert.equal(draftsFileName(Date.parse('2026-03-10T00:30:00+02:00')), 'vellumry-drafts-2026-03-09.json');
});

test('status texts count items', () => {
  assert.equal(exportedMessage(1), 'Exported 1 item to a JSON file.');
  assert.equal(exportedMessage(4), 'Exported 4 items to a JSON file.');
  assert.equal(importTitle(1), 'Import 1 item?');
  assert.equal(importedMessage(2), 'Imported 2 items. Open Posts or Write to see them.');
  assert.equal(failedMessage('Import', new Error('quota')), 'Import failed: quota');
  assert.equal(failedMessage('Export', null), 'Export failed: unknown error');
});

test('parseDraftsFile: an export round-trips, as text or as an object', () => {
  const env = serialiseDrafts({ blockdrafts: [{ id: 'hello', doc: { version: 1, blocks: [] } }], ideas: [{ id: 'i-1', text: 'x' }] }, { now: NOW });
  for (const input of [envelopeText(env), JSON.parse(envelopeText(env))]) {
    const r = parseDraftsFile(input);
    assert.equal(r.ok, true);
    assert.equal(r.count, 2);
    assert.deepEqual(r.stores, env.stores);
  }
});

const file = (stores, extra = {}) => JSON.stringify({ format: 'vellumry-drafts', version: 1, stores, ...extra });

// [label, input, options, expected error]
const REFUSED = [
  ['a text over the byte limit', file({}), { maxBytes: 10 }, MESSAGES.tooBig],
  ['text that is not JSON', '{"format": "vellumry-drafts",', {}, MESSAGES.notJson],
  ['an array', '[]', {}, MESSAGES.notExport],
  ['a bare number', '42', {}, MESSAGES.notExport],
  ['null', null, {}, MESSAGES.notExport],
  ['another format', JSON.stringify({ format: 'other', stores: {} }), {}, MESSAGES.notExport],
  ['no format', JSON.stringify({ stores: { ideas: [{ id: 'a' }] } }), {}, MESSAGES.notExport],
  ['no stores', JSON.stringify({ format: 'vellumry-drafts', version: 1 }), {}, MESSAGES.noDrafts],
  ['stores as an array', JSON.stringify({ format: 'vellumry-drafts', stores: [] }), {}, MESSAGES.noDrafts],
  ['5001 ideas', file({ ideas: Array.from({ length: 5001 }, (_, i) => ({ id: 'i-' + i })) }), {},
    'That export has too many items to import (the limit is 5000).'],
  ['too many across stores', file({ drafts: [{ id: 'a' }, { id: 'b' }], threads: [{ id: 'c' }] }), { maxRecords: 2 },
    'That export has too many items to import (the limit is 2).'],
  ['a record of 3 million characters', file({ versions: [{ id: 'v-1', body: 'x'.repeat(3_000_000) }] }), {}, MESSAGES.itemTooBig],
];

test('parseDraftsFile refuses bad files with their messages', () => {
  for (const [label, input, options, error] of REFUSED) {
    assert.deepEqual(parseDraftsFile(input, options), { ok: false, error }, label);
  }
  const cyclic = { id: 'x' };
  cyclic.self = cyclic;
  assert.deepEqual(parseDraftsFile({ format: 'vellumry-drafts', stores: { shapes: [cyclic] } }),
    { ok: false, error: MESSAGES.itemTooBig }, 'a record that cannot become JSON');
});

test('parseDraftsFile keeps only records with a text id and ignores unknown stores', () => {
  const r = parseDraftsFile(file({
    ideas: [{ id: 'i-1' }, { text: 'no id' }, { id: 7 }, 'str', null, [1], { id: 'i-2' }],
    partner: { id: 'not-an-array' },
    unknown: [{ id: 'z' }],
  }, { version: 2 }));
  assert.equal(r.ok, true, 'version 2 is accepted');
  assert.equal(r.count, 2);
  assert.deepEqual(r.stores.ideas, [{ id: 'i-1' }, { id: 'i-2' }]);
  assert.deepEqual(r.stores.partner, []);
  assert.equal('unknown' in r.stores, false);
  const none = parseDraftsFile(file({}));
  assert.deepEqual(none, { ok: true, stores: Object.fromEntries(DRAFT_STORES.map((s) => [s, []])), count: 0 });
});

test('collect and restore through the local record store', async () => {
  const source = makeIdbStorage(new IDBFactory());
  await source.put('blockdrafts', { id: 'post-a', doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'hi' }] } });
  await source.put('ideas', { id: 'i-1', text: 'one' });
  await source.put('threads', { id: '__untitled__', v: 1, turns: [] });
  const env = serialiseDrafts(await collectDrafts(source), { now: NOW });
  assert.equal(env.count, 3);

  const target = makeIdbStorage(new IDBFactory());
  await target.put('ideas', { id: 'i-1', text: 'old', extra: true });
  await target.put('ideas', { id: 'i-0', text: 'kept' });
  const parsed = parseDraftsFile(envelopeText(env));
  assert.equal(await restoreDrafts(target, parsed.stores), 3);
  assert.deepEqual(await target.get('ideas', 'i-1'), { id: 'i-1', text: 'one' }, 'same id replaced whole');
  assert.deepEqual(await target.get('ideas', 'i-0'), { id: 'i-0', text: 'kept' }, 'others stay alongside');
  assert.deepEqual(await target.get('blockdrafts', 'post-a'), env.stores.blockdrafts[0]);
  assert.deepEqual(await target.get('threads', '__untitled__'), env.stores.threads[0]);
});

test('restoreDrafts writes in store order and keeps what was written before a failure', async () => {
  const mem = makeMemoryStorage();
  const order = [];
  const failing = {
    async put(store, record) {
      if (store === 'versions') throw new Error('quota exceeded');
      order.push(store + ':' + record.id);
      return mem.put(store, record);
    },
  };
  const stores = { ideas: [{ id: 'i-1' }], drafts: [{ id: 'd-1' }, { id: 'd-2' }], versions: [{ id: 'v-1' }] };
  await assert.rejects(restoreDrafts(failing, stores), /quota exceeded/);
  assert.deepEqual(order, ['drafts:d-1', 'drafts:d-2'], 'ideas come after versions, so never reached');
  assert.equal((await mem.all('drafts')).length, 2);
});
