import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import {
  DB_NAME, DB_VERSION, JOURNAL_PREFIX, STORES, STORAGE_BLOCKED, STORAGE_FAILED, STORAGE_CLOSED, STORAGE_FULL, STORAGE_NEWER, makeIdbStorage, makeJournal,
  makeMemoryStorage, makeStorage,
} from '../../src/seams/storage.js';

function openRaw(idb, version, upgrade) {
  return new Promise((resolve, reject) => {
    const req = idb.open(DB_NAME, version);
    req.onupgradeneeded = () => upgrade?.(req.result, req.transaction);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function deleteDb(idb) {
  return new Promise((resolve, reject) => {
    const req = idb.deleteDatabase(DB_NAME);
    let blocked = false;
    req.onblocked = () => { blocked = true; };
    req.onsuccess = () => resolve({ blocked });
    req.onerror = () => reject(req.error);
  });
}

const backends = [
  ['database', () => makeIdbStorage(new IDBFactory())],
  ['memory', () => makeMemoryStorage()],
];

for (const [name, make] of backends) {
  test(`storage (${name}): every operation on every store`, async () => {
    const s = make();
    for (const store of STORES) {
      assert.equal(await s.get(store, 'a'), null, `${store}: a missing id reads as null`);
      assert.deepEqual(await s.all(store), [], `${store}: empty store`);
      const rec = { id: 'a', n: 1, nested: { list: [1, 2] } };
      assert.equal(await s.put(store, rec), rec, 'put answers the record given');
      assert.deepEqual(await s.get(store, 'a'), rec);
      await s.put(store, { id: 'a', other: true });
      assert.deepEqual(await s.get(store, 'a'), { id: 'a', other: true }, 'a second put replaces whole');
      await s.put(store, { id: 'b' });
      assert.deepEqual((await s.all(store)).map((r) => r.id), ['a', 'b']);
      await s.del(store, 'a');
      await s.del(store, 'missing');
      assert.deepEqual((await s.all(store)).map((r) => r.id), ['b']);
    }
    // stores are independent
    await s.put('drafts', { id: 'x' });
    assert.equal(await s.get('ideas', 'x'), null);
  });

  test(`storage (${name}): unknown stores and records without ids fail`, async () => {
    const s = make();
    await assert.rejects(s.get('nope', 'a'));
    await assert.rejects(s.put('drafts', { text: 'no id' }));
    assert.deepEqual(await s.all('drafts'), [], 'a failed write stores nothing');
  });
}

test('storage: the first operation on a fresh profile creates version 5 with all seven stores', async () => {
  const idb = new IDBFactory();
  const s = makeIdbStorage(idb);
  assert.equal(await s.get('threads', 'x'), null);
  const db = await openRaw(idb, DB_VERSION);
  assert.deepEqual([...db.objectStoreNames].sort(), [...STORES].sort());
  assert.equal(db.version, 5);
  db.close();
});

test('storage: an older database upgrades by adding stores and keeps every record', async () => {
  const idb = new IDBFactory();
  const old = await openRaw(idb, 3, (db) => {
    db.createObjectStore('drafts', { keyPath: 'id' });
    db.createObjectStore('blockdrafts', { keyPath: 'id' });
  });
  await new Promise((resolve) => {
    const tx = old.transaction('drafts', 'readwrite');
    tx.objectStore('drafts').put({ id: 'd-1', text: 'kept' });
    tx.oncomplete = resolve;
  });
  old.close();
  const s = makeIdbStorage(idb);
  assert.deepEqual(await s.get('drafts', 'd-1'), { id: 'd-1', text: 'kept' });
  await s.put('versions', { id: 'v-1' });
  assert.deepEqual(await s.all('versions'), [{ id: 'v-1' }]);
});

test('storage: deleting the database after operations is not blocked by our connections', async () => {
  const idb = new IDBFactory();
  const s = makeIdbStorage(idb);
  await Promise.all([s.put('drafts', { id: '1' }), s.all('ideas'), s.get('threads', 'x'), s.probe()]);
  const { blocked } = await deleteDb(idb);
  assert.equal(blocked, false);
  assert.equal(await s.get('drafts', '1'), null, 'the database is gone and recreated empty');
});

test('storage: probe reports the backend', async () => {
  assert.deepEqual(await makeIdbStorage(new IDBFactory()).probe(), { ok: true, persistent: true });
  assert.deepEqual(await makeMemoryStorage().probe(), { ok: true, persistent: false });
  assert.equal(makeStorage(null).persistent, false, 'no database: the memory store serves');
});

test('storage: a database that cannot open rejects every operation and probe says why', async () => {
  const blockedIdb = { open() { throw Object.assign(new Error('The operation is insecure.'), { name: 'SecurityError' }); } };
  const s = makeIdbStorage(blockedIdb);
  await assert.rejects(s.get('drafts', 'a'), /insecure/);
  await assert.rejects(s.put('drafts', { id: 'a' }), /insecure/);
  assert.deepEqual(await s.probe(), { ok: false, persistent: false, error: 'The operation is insecure.' });

  const failingIdb = {
    open() {
      const req = {};
      setTimeout(() => { req.error = new Error('open failed'); req.onerror?.(); });
      return req;
    },
  };
  assert.deepEqual(await makeIdbStorage(failingIdb).probe(), { ok: false, persistent: false, error: 'open failed' });
});

test('storage: the memory store hands out copies', async () => {
  const s = makeMemoryStorage();
  const rec = { id: 'a', list: [1] };
  await s.put('drafts', rec);
  rec.list.push(2);
  const got = await s.get('drafts', 'a');
  got.list.push(3);
  assert.deepEqual(await s.get('drafts', 'a'), { id: 'a', list: [1] });
});

// A database that opens but refuses every write with the given error, as a full disk does.
function refusingIdb(error) {
  const db = {
    objectStoreNames: { contains: () => true },
    close() {},
    transaction() {
      const tx = {};
      tx.objectStore = () => ({ put() { setTimeout(() => { tx.error = error; tx.onerror?.(); }); return {}; } });
      return tx;
    },
  };
  return { open() { const req = {}; setTimeout(() => { req.result = db; req.onsuccess?.(); }); return req; } };
}

test('storage: failures say they are the device’s storage, keeping the cause’s name and text', async () => {
  const blocked = { open() { throw Object.assign(new Error('The operation is insecure.'), { name: 'SecurityError' }); } };
  const cases = [
    ['full', makeIdbStorage(refusingIdb(new DOMException('The quota has been exceeded.', 'QuotaExceededError'))), STORAGE_FULL, /^QuotaExceededError: The quota/],
    ['blocked', makeIdbStorage(blocked), STORAGE_BLOCKED, /^SecurityError: The operation is insecure\.$/],
    ['refused write', makeIdbStorage(refusingIdb(new DOMException('Bad record.', 'DataError'))), STORAGE_FAILED, /^DataError: Bad record\.$/],
    ['memory, a record that cannot be copied', makeMemoryStorage(), STORAGE_FAILED, /could not be cloned/],
  ];
  for (const [label, s, code, text] of cases) {
    await assert.rejects(s.put('blockdrafts', { id: 'walk', doc: { blocks: [] }, keep: () => {} }), (err) => {
      assert.equal(err.code, code, label);
      assert.equal(err.storage, true, label);
      assert.match(err.message, text, label);
      assert.equal(err.status, undefined, label);
      return true;
    });
  }
  await assert.rejects(makeMemoryStorage().put('drafts', { text: 'no id' }), { code: STORAGE_FAILED });
  await assert.rejects(makeMemoryStorage().get('nope', 'a'), { status: 400 }, 'a caller error stays one');
});

test('storage: a held connection starts a write at once, so it lands ahead of any later transaction', async () => {
  const idb = new IDBFactory();
  const s = makeIdbStorage(idb);
  const release = s.keepOpen();
  await s.put('blockdrafts', { id: 'p', words: 'first' });
  const other = await openRaw(idb, DB_VERSION);
  // the page's save and another connection's write, issued in the same task: the save was first
  const saved = s.put('blockdrafts', { id: 'p', words: 'saved as the page went' });
  const later = new Promise((resolve) => {
    const tx = other.transaction('blockdrafts', 'readwrite');
    tx.objectStore('blockdrafts').put({ id: 'p', words: 'written after' });
    tx.oncomplete = resolve;
  });
  await Promise.all([saved, later]);
  other.close();
  assert.equal((await s.get('blockdrafts', 'p')).words, 'written after');

  // held or not, deleting the database is not blocked, and a release closes the connection
  assert.equal((await deleteDb(idb)).blocked, false);
  await s.put('drafts', { id: 'again' });
  release();
  assert.equal((await deleteDb(idb)).blocked, false);
});

test('storage: the memory store counts what it would lose with the page', async () => {
  const s = makeMemoryStorage();
  await s.put('blockdrafts', { id: 'a' });
  await s.put('blockdrafts', { id: 'b' });
  await s.del('blockdrafts', 'a');
  assert.equal(s.countNow('blockdrafts'), 1);
  assert.equal(s.countNow('ideas'), 0);
});

// Local storage as a page has it: keys in order, strings only.
function localStore() {
  const m = new Map();
  return {
    get length() { return m.size; },
    key: (i) => [...m.keys()][i] ?? null,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => { m.set(k, String(v)); },
    removeItem: (k) => { m.delete(k); },
    keys: () => [...m.keys()],
  };
}

test('storage: a draft write is journalled until it lands; a page torn down mid-write gets it back at the next start', async () => {
  const idb = new IDBFactory();
  const local = localStore();
  const s = makeIdbStorage(idb, { journal: makeJournal(local) });
  const put = s.put('blockdrafts', { id: 'walk', words: 'landed', savedAt: '2026-03-01T10:00:00.000Z' });
  assert.equal(local.keys().length, 1, 'noted at once, in the caller’s task');
  await put;
  assert.deepEqual(local.keys(), [], 'forgotten once stored');
  await s.put('ideas', { id: 'i-1' });
  assert.deepEqual(local.keys(), [], 'only drafts are journalled');

  // a page that went away: its journal holds one newer and one older write than the store
  const gone = makeJournal(local);
  gone.note('blockdrafts', { id: 'walk', words: 'typed as the page went', savedAt: '2026-03-01T10:00:05.000Z' });
  gone.note('blockdrafts', { id: 'bread', words: 'older than the store', savedAt: '2026-03-01T09:00:00.000Z' });
  await s.put('blockdrafts', { id: 'bread', words: 'newer', savedAt: '2026-03-01T11:00:00.000Z' });
  local.setItem(JOURNAL_PREFIX + 'blockdrafts.bad', 'not json');
  const next = makeIdbStorage(idb, { journal: makeJournal(local) });
  assert.equal((await next.get('blockdrafts', 'walk')).words, 'typed as the page went');
  assert.equal((await next.get('blockdrafts', 'bread')).words, 'newer', 'a record saved later is never replaced');
  assert.deepEqual(local.keys(), [JOURNAL_PREFIX + 'blockdrafts.bad'], 'what was put back is forgotten; an unreadable entry is left alone');

});

test('storage: a database a newer build upgraded says so, and the words a failed write noted are still there to offer', async () => {
  const idb = new IDBFactory();
  const local = localStore();
  const s = makeIdbStorage(idb, { journal: makeJournal(local) });
  const release = s.keepOpen();
  await s.put('blockdrafts', { id: 'walk', words: 'landed', savedAt: '2026-03-01T10:00:00.000Z' });
  // the newer build's upgrade: this page's held connection lets go
  (await openRaw(idb, DB_VERSION + 1)).close();
  const failed = s.put('blockdrafts', { id: 'walk', words: 'typed after the upgrade', savedAt: '2026-03-01T10:05:00.000Z' });
  await assert.rejects(failed, (e) => e.code === STORAGE_NEWER && e.storage === true && /^VersionError: /.test(e.message));
  await assert.rejects(s.get('blockdrafts', 'walk'), { code: STORAGE_NEWER });
  const probe = await s.probe();
  assert.deepEqual([probe.ok, probe.code], [false, STORAGE_NEWER]);
  assert.equal(s.journalled('blockdrafts', 'walk').words, 'typed after the upgrade');
  assert.equal(s.journalled('blockdrafts', 'bread'), null);
  assert.equal(makeIdbStorage(new IDBFactory()).journalled('blockdrafts', 'walk'), null, 'no journal, nothing kept');
  release();
});

test('storage: paused operations wait for a wipe to be tried; once closed nothing is written anywhere, on either backend', async () => {
  for (const [name, make] of [['database', (idb, local) => makeIdbStorage(idb, { journal: makeJournal(local) })], ['memory', () => makeMemoryStorage()]]) {
    const idb = new IDBFactory();
    const local = localStore();
    const s = make(idb, local);
    s.keepOpen();
    await s.put('ideas', { id: 'i-1', text: 'tea' });
    // paused: a blocked wipe lets them go on
    let resume = s.pause();
    let landed = false;
    const waiting = s.put('ideas', { id: 'i-2', text: 'coffee' }).then(() => { landed = true; });
    await new Promise((r) => setTimeout(r, 5));
    assert.equal(landed, false, name + ': nothing happens while paused');
    resume();
    await waiting;
    assert.equal((await s.get('ideas', 'i-2')).text, 'coffee', name);

    // paused, the database deleted, then closed: the waiting write and every later one are refused
    resume = s.pause();
    const refused = s.put('blockdrafts', { id: 'walk', doc: { version: 1, blocks: [] }, savedAt: '2026-03-01T10:00:00.000Z' });
    const noted = local.keys();
    assert.equal(noted.length, name === 'database' ? 1 : 0, name + ': a paused draft write is journalled, in case the page goes');
    if (name === 'database') assert.deepEqual(await deleteDb(idb), { blocked: false }, 'the held connection lets the wipe through');
    s.close();
    resume();
    await assert.rejects(refused, { code: STORAGE_CLOSED });
    await assert.rejects(s.put('blockdrafts', { id: 'bread', doc: {}, savedAt: 'x' }), { code: STORAGE_CLOSED });
    await assert.rejects(s.get('ideas', 'i-1'), { code: STORAGE_CLOSED });
    assert.equal((await s.probe()).ok, false);
    s.keepOpen();
    assert.deepEqual(local.keys(), noted, name + ': no journal key after closing (the wipe clears the rest)');
    if (name === 'database') assert.deepEqual(await idb.databases(), [], 'the database is not made again');
    else assert.equal(s.countNow('ideas'), 0, 'memory is dropped');
  }
});
