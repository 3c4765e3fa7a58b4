import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { DB_NAME, makeIdbStorage } from '../../src/seams/storage.js';
import {
  BLOCKED_MESSAGE, DELETE_TIMEOUT_MS, FORGET_TEXT, THREAD_HINT_KEY, VELLUMRY_IDB_NAME, VELLUMRY_LS_PREFIXES,
  clearVellumryKeys, deleteDatabaseAndWait, forgetDevice, resetOutcomePlan, vellumryKeys, wipeAfterSignOut,
} from '../../src/lib/appReset.js';

// localStorage over a Map, with the Storage methods the wipe uses; `deny` makes removing that key throw.
function mapStorage(entries = {}, deny = new Set()) {
  const m = new Map(Object.entries(entries));
  return {
    map: m,
    get length() { return m.size; },
    key: (i) => [...m.keys()][i] ?? null,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => { m.set(k, String(v)); },
    removeItem: (k) => { if (deny.has(k)) throw new Error('denied'); m.delete(k); },
  };
}

const APP_KEYS = {
  'zund.studio.config.v1': '{"ghToken":"secret"}',
  'zund-theme': 'light',
  'zundTpl.last': 'essay',
  'studio.partner.open': '1',
  'vellumry.backup.lastExportAt': '2026-01-01T00:00:00.000Z',
  [THREAD_HINT_KEY]: '1',
};
const OTHER_KEYS = { 'other-app': 'x', 'zund.thread.other': 'y', zund: 'z', 'Vellumry.caps': 'w' };

function openRaw(idb, { closeOnVersionChange }) {
  return new Promise((resolve, reject) => {
    const req = idb.open(DB_NAME, 5);
    req.onupgradeneeded = () => req.result.createObjectStore('ideas', { keyPath: 'id' });
    req.onsuccess = () => {
      const db = req.result;
      if (closeOnVersionChange) db.onversionchange = () => db.close();
      resolve(db);
    };
    req.onerror = () => reject(req.error);
  });
}

const dbNames = async (idb) => (await idb.databases()).map((d) => d.name);

test('names and prefixes', () => {
  assert.equal(VELLUMRY_IDB_NAME, DB_NAME);
  assert.deepEqual([...VELLUMRY_LS_PREFIXES], ['zund.studio.', 'zund-', 'zundTpl', 'studio.', 'vellumry.']);
  assert.equal(DELETE_TIMEOUT_MS, 4000);
  assert.match(FORGET_TEXT, /^This wipes EVERYTHING Vellumry has stored in this browser:\n\n• your GitHub token, AI keys and R2 keys\n• all local drafts, sessions, snapshots and ideas\n\nAnything already published .* want to keep them\.\n\nContinue\?$/);
});

test('vellumryKeys picks the prefixed keys only', () => {
  const all = [...Object.keys(APP_KEYS), ...Object.keys(OTHER_KEYS)];
  assert.deepEqual(vellumryKeys(all), Object.keys(APP_KEYS).filter((k) => k !== THREAD_HINT_KEY));
  assert.deepEqual(vellumryKeys(undefined), []);
  assert.deepEqual(vellumryKeys('zund-theme'), []);
  assert.deepEqual(vellumryKeys([1, null, 'vellumry.x']), ['vellumry.x']);
});

test('resetOutcomePlan', () => {
  assert.deepEqual(resetOutcomePlan('blocked'), { clearSecrets: false, reload: false, warnPartial: false });
  assert.deepEqual(resetOutcomePlan('deleted'), { clearSecrets: true, reload: true, warnPartial: false });
  for (const o of ['timeout', 'error']) assert.deepEqual(resetOutcomePlan(o), { clearSecrets: true, reload: true, warnPartial: true });
});

test('clearVellumryKeys removes app keys and the hint flag, each removal guarded, and leaves the rest', () => {
  const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS }, new Set(['zund-theme']));
  const removed = clearVellumryKeys(ls);
  assert.ok(!removed.includes('zund-theme'));
  assert.deepEqual([...ls.map.keys()].sort(), ['zund-theme', ...Object.keys(OTHER_KEYS)].sort(), 'one refused removal stops no other');
  const broken = { get length() { throw new Error('denied'); }, removeItem() { throw new Error('denied'); } };
  assert.deepEqual(clearVellumryKeys(broken), [], 'a storage that throws never throws here');
});

test('deleteDatabaseAndWait: deleted, blocked then later deleted, error, timeout', async () => {
  const idb = new IDBFactory();
  const storage = makeIdbStorage(idb);
  await storage.put('ideas', { id: 'i-1' });
  assert.equal(await deleteDatabaseAndWait(idb, DB_NAME), 'deleted', 'our own store never blocks');
  assert.deepEqual(await dbNames(idb), []);

  const holder = await openRaw(idb, { closeOnVersionChange: false });
  let later;
  const lateSeen = new Promise((r) => { later = r; });
  assert.equal(await deleteDatabaseAndWait(idb, DB_NAME, { onLater: later }), 'blocked');
  holder.close();
  assert.equal(await lateSeen, 'deleted', 'the queued deletion completes once the other connection closes');

  assert.equal(await deleteDatabaseAndWait(null, DB_NAME), 'error', 'no factory');
  assert.equal(await deleteDatabaseAndWait({ deleteDatabase() { throw new Error('SecurityError'); } }), 'error');
  const failing = { deleteDatabase() { const req = {}; setTimeout(() => req.onerror({ preventDefault() {} }), 5); return req; } };
  assert.equal(await deleteDatabaseAndWait(failing), 'error');
  const hanging = { deleteDatabase: () => ({}) };
  const t0 = Date.now();
  assert.equal(await deleteDatabaseAndWait(hanging, DB_NAME, { timeoutMs: 40 }), 'timeout');
  assert.ok(Date.now() - t0 >= 35);
  // Only the first outcome counts.
  const flappy = { deleteDatabase() { const req = {}; setTimeout(() => { req.onsuccess(); req.onerror({}); }, 5); return req; } };
  assert.equal(await deleteDatabaseAndWait(flappy), 'deleted');
});

test('forgetDevice: a completed wipe deletes the database and the app keys, then reloads', async () => {
  const idb = new IDBFactory();
  const storage = makeIdbStorage(idb);
  await storage.put('blockdrafts', { id: 'post' });
  await storage.put('threads', { id: 'post', v: 1 });
  const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS });
  const calls = [];
  const r = await forgetDevice({ idb, ls, reload: () => calls.push('reload'), warn: (t) => calls.push(t) });
  assert.equal(r.outcome, 'deleted');
  assert.deepEqual(calls, ['reload'], 'no partial warning');
  assert.deepEqual(await dbNames(idb), []);
  assert.deepEqual([...ls.map.keys()].sort(), Object.keys(OTHER_KEYS).sort());
  assert.deepEqual(await storage.all('blockdrafts'), [], 'a fresh open finds nothing');
});

test('forgetDevice: blocked wipes nothing, and finishes the wipe if the deletion completes later', async () => {
  const idb = new IDBFactory();
  const holder = await openRaw(idb, { closeOnVersionChange: false });
  const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS });
  let reloaded = 0;
  const warnings = [];
  const r = await forgetDevice({ idb, ls, reload: () => { reloaded += 1; }, warn: (t) => warnings.push(t) });
  assert.equal(r.outcome, 'blocked');
  assert.equal(reloaded, 0);
  assert.deepEqual(warnings, []);
  assert.equal(ls.map.size, Object.keys(APP_KEYS).length + Object.keys(OTHER_KEYS).length, 'every key stays');
  assert.match(BLOCKED_MESSAGE, /^Sign-out could not finish: .*Nothing was wiped\. Close every other Vellumry tab or window, then try again\.$/);

  holder.close();
  for (let i = 0; i < 50 && !reloaded; i++) await new Promise((res) => setTimeout(res, 10));
  assert.equal(reloaded, 1, 'the late deletion ends in a reload');
  assert.deepEqual([...ls.map.keys()].sort(), Object.keys(OTHER_KEYS).sort(), 'and no credentials outlive the drafts');
});

test('forgetDevice: an unconfirmed deletion still clears the keys, warns and reloads', async () => {
  for (const [idb, outcome] of [[{ deleteDatabase: () => ({}) }, 'timeout'], [undefined, 'error']]) {
    const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS });
    const calls = [];
    const r = await forgetDevice({ idb, ls, timeoutMs: 30, reload: () => calls.push('reload'), warn: (t) => calls.push('warn:' + t) });
    assert.equal(r.outcome, outcome);
    assert.equal(calls.length, 2);
    assert.match(calls[0], /^warn:.*not confirmed.*some local drafts may remain/);
    assert.equal(calls[1], 'reload');
    assert.deepEqual([...ls.map.keys()].sort(), Object.keys(OTHER_KEYS).sort());
  }
});

test('forgetDevice: the store waits while the deletion is tried; a wipe signs every tab out, a blocked one goes on, a late one tells first', async () => {
  const hooks = (log) => ({
    pause: () => { log.push('pause'); return () => log.push('resume'); },
    signOut: () => log.push('sign out'),
    late: async () => { log.push('told'); await new Promise((r) => setTimeout(r, 5)); log.push('read'); },
    reload: () => log.push('reload'),
  });
  const done = [];
  const idb = new IDBFactory();
  await openRaw(idb, { closeOnVersionChange: true });
  await forgetDevice({ idb, ls: mapStorage(APP_KEYS), ...hooks(done) });
  assert.deepEqual(done, ['pause', 'sign out', 'reload']);

  const blocked = [];
  const held = new IDBFactory();
  const holder = await openRaw(held, { closeOnVersionChange: false });
  const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS });
  const r = await forgetDevice({ idb: held, ls, ...hooks(blocked) });
  assert.equal(r.outcome, 'blocked');
  assert.deepEqual(blocked, ['pause', 'resume'], 'nothing wiped, no tab signed out, the store goes on');
  holder.close();
  for (let i = 0; i < 100 && !blocked.includes('reload'); i++) await new Promise((res) => setTimeout(res, 10));
  assert.deepEqual(blocked, ['pause', 'resume', 'sign out', 'told', 'read', 'reload'], 'the author is told before the reload');
  assert.deepEqual([...ls.map.keys()].sort(), Object.keys(OTHER_KEYS).sort());
  assert.deepEqual(await dbNames(held), []);
});

test('wipeAfterSignOut: another tab signed out: the keys, the database, then a reload', async () => {
  const idb = new IDBFactory();
  const storage = makeIdbStorage(idb);
  await storage.put('blockdrafts', { id: 'post', doc: {} });
  const ls = mapStorage({ ...APP_KEYS, ...OTHER_KEYS });
  let reloaded = false;
  await wipeAfterSignOut({ idb, ls, reload: () => { reloaded = true; } });
  assert.equal(reloaded, true);
  assert.deepEqual([...ls.map.keys()].sort(), Object.keys(OTHER_KEYS).sort());
  assert.deepEqual(await dbNames(idb), []);
});
