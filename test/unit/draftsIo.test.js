import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { STORES, makeIdbStorage, makeMemoryStorage } from '../../src/seams/storage.js';
import {
  DRAFT_STORES, MAX_IMPORT_BYTES, MAX_IMPORT_RECORDS, MAX_RECORD_BYTES, MESSAGES,
  collectDrafts, draftsFileName, envelopeText, exportedMessage, failedMessage, importTitle, importedMessage,
  leftOutMessage, leftOutNotice, parseDraftsFile, planImport, recordName, restoreDrafts, serialiseDrafts,
} from '../../src/lib/draftsIo.js';
import { MAX_BODY_CHARS } from '../../src/router/request.js';

const NOW = '2026-03-09T23:59:30.000Z';

test('the stores and limits match the local record store', () => {
  assert.deepEqual([...DRAFT_STORES], STORES);
  assert.equal(MAX_IMPORT_BYTES, 536_870_912, 'as long as the longest text an export can build');
  assert.equal(MAX_IMPORT_RECORDS, 5000);
  assert.equal(MAX_RECORD_BYTES, MAX_BODY_CHARS, 'as big as any record the studio itself stores');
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
    assert.deepEqual(r.leftOut, []);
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
];

test('an export past the count limit imports what fits, words before history, and names the rest', () => {
  const ideas = Array.from({ length: 5001 }, (_, i) => ({ id: 'i-' + i, text: 'Idea ' + i }));
  const many = parseDraftsFile(file({ ideas }));
  assert.equal(many.ok, true, 'never the whole file');
  assert.equal(many.count, MAX_IMPORT_RECORDS);
  assert.equal(many.stores.ideas.length, MAX_IMPORT_RECORDS);
  assert.deepEqual(many.overLimit, ['the idea “Idea 5000”']);
  assert.equal(leftOutNotice(many), 'Left out 1 item past the limit of 5000 items in one import: the idea “Idea 5000”. Import them from a smaller export.');

  // snapshots are the first to wait for another import: every draft and conversation comes in
  const r = parseDraftsFile(file({
    versions: [{ id: 'v-1', slug: 'kiln-log' }, { id: 'v-2', slug: 'kiln-log' }],
    blockdrafts: [{ id: 'kiln-log', meta: { title: 'Kiln log' } }],
    threads: [{ id: 'kiln-log' }],
  }), { maxRecords: 3 });
  assert.deepEqual([r.count, r.stores.blockdrafts.length, r.stores.threads.length, r.stores.versions.length], [3, 1, 1, 1]);
  assert.match(leftOutNotice(r), /^Left out 1 item past the limit of 3 items in one import: a snapshot of “kiln-log”\./);
  assert.equal(leftOutNotice(parseDraftsFile(file({ ideas: [{ id: 'a' }] }))), '');
});

test('parseDraftsFile refuses bad files with their messages', () => {
  for (const [label, input, options, error] of REFUSED) {
    assert.deepEqual(parseDraftsFile(input, options), { ok: false, error }, label);
  }
});

// A post full of photos: its JSON is bigger than the old 2 MiB record limit.
const photoDraft = (id, title, mb) => ({
  id, savedAt: '2026-03-01T09:30:00.000Z', meta: { title },
  doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Three days on the coast path.</p>' },
    { id: 'b2', type: 'image', file: 'b2.jpg', base64: 'A'.repeat(mb * 1_000_000) }] },
});

test('parseDraftsFile takes every record that fits and names the ones too big, never refusing the file for them', () => {
  const coast = photoDraft('coast-path', 'The coast path in April', 2.5);
  const note = { id: 'kettle', savedAt: '2026-03-02T08:00:00.000Z', meta: { title: 'Kettle notes' }, doc: { version: 1, blocks: [] } };
  const both = parseDraftsFile(file({ blockdrafts: [coast, note] }));
  assert.equal(both.ok, true);
  assert.equal(both.count, 2, 'a 2.5 MB draft imports with the small one');
  assert.deepEqual(both.stores.blockdrafts.map((r) => r.id), ['coast-path', 'kettle']);
  assert.deepEqual(both.leftOut, []);

  const cyclic = { id: 's-knot', name: 'Knot' };
  cyclic.self = cyclic;
  const big = 'x'.repeat(300);
  const r = parseDraftsFile({ format: 'vellumry-drafts', stores: {
    blockdrafts: [{ ...note, body: big }, { id: '__untitled__', body: big }, note],
    versions: [{ id: 'v-kettle-1', slug: 'kettle', body: big }],
    threads: [{ id: 'kettle', body: big }],
    ideas: [{ id: 'i-1', text: 'Why   every kettle in the office is limescaled beyond saving', body: big }, { id: 'i-2', text: 'tea' }],
    shapes: [cyclic],
    partner: [{ id: 'p-1', body: big }],
    drafts: [{ id: 'd-1', body: big }],
  } }, { maxRecordBytes: 200 });
  assert.equal(r.ok, true);
  assert.equal(r.count, 2, 'the left-out records are not counted');
  assert.deepEqual(r.stores.blockdrafts, [note]);
  assert.deepEqual(r.stores.ideas, [{ id: 'i-2', text: 'tea' }]);
  assert.deepEqual(r.leftOut, [
    'a planned social post',
    'the draft of “Kettle notes”',
    'the untitled draft',
    'a writing-partner session',
    'the saved shape “Knot”',
    'a snapshot of “kettle”',
    'the idea “Why every kettle in the office is limes…”',
    'the conversation of “kettle”',
  ]);
  assert.equal(leftOutMessage(r.leftOut.slice(0, 1)), 'Left out 1 item too big to import: a planned social post.');
  assert.equal(recordName('threads', { id: '__untitled__' }), 'the conversation of the untitled post');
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
  assert.deepEqual(none, { ok: true, stores: Object.fromEntries(DRAFT_STORES.map((s) => [s, []])), count: 0, leftOut: [], overLimit: [], limit: MAX_IMPORT_RECORDS });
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

const textDoc = (...paras) => ({ version: 1, blocks: paras.map((p, i) => ({ id: 'b' + (i + 1), type: 'text', html: '<p>' + p + '</p>' })) });
const draft = (id, title, doc, savedAt) => ({ id, doc, meta: { title, tags: ['walks'] }, savedAt });
const OLD = draft('coast-path', 'The coast path', textDoc('We left at dawn.'), '2026-03-01T09:00:00.000Z');
const NEWER = draft('coast-path', 'The coast path', textDoc('We left at dawn.', 'Gulls followed the ferry.'), '2026-03-04T18:00:00.000Z');

test('import keeps every local draft it replaces in that post\'s history, and never replaces an untitled draft', async () => {
  const storage = makeIdbStorage(new IDBFactory());
  const untitledHere = draft('__untitled__', '', textDoc('A half-thought about hedgerows.'), '2026-03-05T07:00:00.000Z');
  const same = { ...draft('kettle', 'Kettle notes', textDoc('Descale monthly.'), '2026-02-01T10:00:00.000Z'), base: { post: 'sha-here', sidecar: null } };
  for (const r of [NEWER, untitledHere, same]) await storage.put('blockdrafts', r);
  await storage.put('versions', { id: 'v-coast-path-a', slug: 'coast-path', ts: '2026-03-02T10:00:00.000Z', seq: 4, label: 'Saved as draft', doc: OLD.doc, meta: {} });
  const parsed = parseDraftsFile(envelopeText(serialiseDrafts({
    blockdrafts: [OLD, draft('__untitled__', '', textDoc('Another idea entirely.'), '2026-03-01T07:00:00.000Z'), { ...same, savedAt: '2026-01-01T00:00:00.000Z', base: { post: 'sha-older', sidecar: null } },
      draft('new-post', 'A new post', textDoc('Fresh.'), '2026-03-01T07:00:00.000Z')],
  })));

  const plan = await planImport(storage, parsed.stores);
  assert.deepEqual(plan, { replaced: [{ id: 'coast-path', title: 'The coast path' }], asHistory: [], untitledKept: true },
    'an identical draft is not a replacement');

  // Words typed after the confirm are the ones kept.
  const later = draft('coast-path', 'The coast path', textDoc('We left at dawn.', 'Gulls followed the ferry.', 'Rain by noon.'), '2026-03-05T09:00:00.000Z');
  await storage.put('blockdrafts', later);
  const notes = {};
  const n = await restoreDrafts(storage, parsed.stores, { notes, now: '2026-03-06T12:00:00.000Z', idTail: (seq) => 'import-' + seq });
  assert.equal(n, 3);
  assert.deepEqual(notes, { untitledKept: true, kept: ['coast-path'], asHistory: [] });
  assert.deepEqual(await storage.get('blockdrafts', 'coast-path'), OLD, 'the imported draft is the working one');
  assert.deepEqual(await storage.get('blockdrafts', '__untitled__'), untitledHere, 'the untitled draft here stays');
  assert.ok(await storage.get('blockdrafts', 'new-post'));
  assert.deepEqual(await storage.get('blockdrafts', 'kettle'), same, 'the same words keep the record here, with its base');
  const versions = (await storage.all('versions')).filter((v) => v.slug === 'coast-path').sort((a, b) => b.seq - a.seq);
  assert.equal(versions.length, 2);
  assert.deepEqual(versions[0], {
    id: 'v-coast-path-import-5', slug: 'coast-path', ts: '2026-03-06T12:00:00.000Z', seq: 5, label: 'Before import', doc: later.doc, meta: later.meta,
  }, 'newest in the history, with every word of the replaced draft');
  assert.deepEqual((await storage.all('versions')).filter((v) => v.slug !== 'coast-path'), [], 'nothing kept for unchanged or new posts');

  // The same file again replaces nothing more: the draft already holds its words.
  assert.deepEqual(await planImport(storage, parsed.stores), { replaced: [], asHistory: [], untitledKept: true });
});

test('the draft of a post open for editing in another tab is imported into its history, the draft here left as it is', async () => {
  const storage = makeMemoryStorage();
  await storage.put('blockdrafts', NEWER);
  const parsed = parseDraftsFile(envelopeText(serialiseDrafts({ blockdrafts: [OLD, draft('harbour', 'Harbour notes', textDoc('Late ferry.'), NOW)] })));
  const open = new Set(['coast-path', 'harbour']);
  assert.deepEqual(await planImport(storage, parsed.stores, { open }), {
    replaced: [], asHistory: [{ id: 'coast-path', title: 'The coast path' }, { id: 'harbour', title: 'Harbour notes' }], untitledKept: false,
  }, 'one open with no draft here yet counts too: that tab would save over it');
  const notes = {};
  assert.equal(await restoreDrafts(storage, parsed.stores, { notes, open, now: NOW, idTail: (seq) => 'i' + seq }), 2);
  assert.deepEqual(notes, { untitledKept: false, kept: [], asHistory: ['coast-path', 'harbour'] });
  assert.deepEqual(await storage.all('blockdrafts'), [NEWER]);
  assert.deepEqual((await storage.all('versions')).map((v) => [v.slug, v.label, v.doc]), [['coast-path', 'Imported', OLD.doc], ['harbour', 'Imported', textDoc('Late ferry.')]]);
});

test('import merges a post\'s conversation with the one here, turn by turn, and leaves the untitled one with its draft', async () => {
  const storage = makeMemoryStorage();
  const turn = (id, ts, text) => ({ id, role: 'aside', kind: 'guidance', text, blockRef: null, ts, state: 'open' });
  const jot = (id, ts, text) => ({ id, text, ts });
  await storage.put('threads', { id: 'coast-path', v: 1, mode: 'doc', turns: [turn('t1', 10, 'Where did you start?'), turn('t3', 30, 'Say more about the gulls.')],
    scratch: [jot('j2', 25, 'gulls, ferry, noon rain')] });
  await storage.put('blockdrafts', draft('__untitled__', '', textDoc('Hedgerows.'), '2026-03-05T07:00:00.000Z'));
  await storage.put('threads', { id: '__untitled__', v: 1, mode: 'doc', turns: [], scratch: [jot('j9', 5, 'hedgerow jot')] });
  const notes = {};
  await restoreDrafts(storage, {
    blockdrafts: [draft('__untitled__', '', textDoc('Something else.'), '2026-03-01T07:00:00.000Z')],
    threads: [
      { id: 'coast-path', v: 1, mode: 'chat', turns: [turn('t1', 10, 'Where did you start?'), turn('t2', 20, 'Was it cold?')], scratch: [jot('j1', 15, 'dawn start')] },
      { id: '__untitled__', v: 1, mode: 'doc', turns: [], scratch: [jot('j8', 4, 'other jot')] },
    ],
  }, { notes });
  const merged = await storage.get('threads', 'coast-path');
  assert.equal(merged.mode, 'chat');
  assert.deepEqual(merged.turns.map((x) => x.id), ['t1', 't2', 't3']);
  assert.deepEqual(merged.scratch.map((x) => x.text), ['dawn start', 'gulls, ferry, noon rain']);
  assert.deepEqual((await storage.get('threads', '__untitled__')).scratch.map((x) => x.id), ['j9']);
  assert.equal(notes.untitledKept, true);
});

test('restoreDrafts writes snapshots first, then in store order, and keeps what was written before a failure', async () => {
  const mem = makeMemoryStorage();
  const order = [];
  const failing = {
    async put(store, record) {
      if (store === 'shapes') throw new Error('quota exceeded');
      order.push(store + ':' + record.id);
      return mem.put(store, record);
    },
  };
  const stores = { ideas: [{ id: 'i-1' }], drafts: [{ id: 'd-1' }, { id: 'd-2' }], versions: [{ id: 'v-1' }], shapes: [{ id: 's-1' }] };
  await assert.rejects(restoreDrafts(failing, stores), /quota exceeded/);
  assert.deepEqual(order, ['versions:v-1', 'drafts:d-1', 'drafts:d-2'], 'ideas come after shapes, so never reached');
  assert.equal((await mem.all('drafts')).length, 2);
});
