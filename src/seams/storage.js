// The local record store: seven object stores in one browser database, or memory.

export const DB_NAME = 'zund-studio';
export const DB_VERSION = 5;
export const STORES = ['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads'];

function checkStore(name) {
  if (!STORES.includes(name)) {
    const err = new Error('unknown store: ' + name);
    err.status = 400;
    throw err;
  }
}

// Failures of the device's storage say so: full, blocked (the database would not open) or failed.
export const STORAGE_FULL = 'STORAGE_FULL';
export const STORAGE_BLOCKED = 'STORAGE_BLOCKED';
export const STORAGE_FAILED = 'STORAGE_FAILED';
// A newer build upgraded the database past the version this build opens.
export const STORAGE_NEWER = 'STORAGE_NEWER';
// The author signed out: this page keeps nothing more on the device.
export const STORAGE_CLOSED = 'STORAGE_CLOSED';

export function closedError() {
  const err = new Error('Signed out — nothing more is kept in this browser.');
  err.code = STORAGE_CLOSED;
  err.storage = true;
  return err;
}

// Pausing and closing a store: while paused every operation waits; once closed every operation,
// waiting or new, is refused, and nothing is written (not even to the journal).
function makeGate() {
  let closed = false;
  let paused = null; // {promise, open}
  const pass = () => {
    if (closed) return Promise.reject(closedError());
    return paused ? paused.promise.then(pass) : null;
  };
  return {
    closed: () => closed,
    // answers the operation's promise, or null when it may go ahead now
    wait: (op) => {
      const held = pass();
      return held ? held.then(op) : null;
    },
    pause() {
      if (!paused) {
        let open;
        paused = { promise: new Promise((r) => { open = r; }), open: () => open() };
      }
      const mine = paused;
      return () => {
        if (paused !== mine) return;
        paused = null;
        mine.open();
      };
    },
    close() {
      closed = true;
      const was = paused;
      paused = null;
      was?.open();
    },
  };
}

const isQuota = (err) => err?.name === 'QuotaExceededError' || err?.name === 'NS_ERROR_DOM_QUOTA_REACHED'
  || /quota/i.test(String(err?.message || ''));

// A new error (a DOMException's own fields are read-only) with the cause's name and text kept.
function storageError(err, code) {
  if (err && typeof err === 'object' && err.storage === true) return err;
  const text = err?.message || String(err || 'storage failed');
  const name = err?.name && err.name !== 'Error' ? err.name + ': ' : '';
  const out = new Error(name + text);
  out.code = isQuota(err) ? STORAGE_FULL : err?.name === 'VersionError' ? STORAGE_NEWER : code;
  out.storage = true;
  out.cause = err;
  return out;
}

function openDb(idb) {
  return new Promise((resolve, reject) => {
    let req;
    try {
      req = idb.open(DB_NAME, DB_VERSION);
    } catch (err) {
      reject(err);
      return;
    }
    req.onupgradeneeded = () => {
      const db = req.result;
      for (const name of STORES) {
        if (!db.objectStoreNames.contains(name)) db.createObjectStore(name, { keyPath: 'id' });
      }
    };
    req.onsuccess = () => {
      const db = req.result;
      // Another page asking for a newer version or a deletion must never wait on us.
      db.onversionchange = () => db.close();
      resolve(db);
    };
    req.onerror = () => reject(req.error || new Error('could not open ' + DB_NAME));
    req.onblocked = () => {};
  });
}

export const JOURNAL_PREFIX = 'zund-studio.journal.';
const JOURNALED = ['blockdrafts'];

// A copy of each draft write kept in local storage (written at once, in the caller's task) until
// the database has the record. A page torn down mid-write loses nothing: the next start puts back
// any record that never landed, unless the store holds one saved later.
export function makeJournal(local, stores = JOURNALED) {
  const tag = Math.random().toString(36).slice(2, 8);
  let n = 0;
  const keyOf = (store, id) => JOURNAL_PREFIX + store + '.' + id;
  function keys() {
    const out = [];
    try {
      for (let i = 0; i < local.length; i++) {
        const k = local.key(i);
        if (typeof k === 'string' && k.startsWith(JOURNAL_PREFIX)) out.push(k);
      }
    } catch {}
    return out;
  }
  const dropIf = (key, j) => {
    try {
      if (String(local.getItem(key) || '').startsWith('{"j":"' + j + '"')) local.removeItem(key);
    } catch {}
  };
  return {
    covers: (store) => stores.includes(store),
    // Notes a write; the answer forgets it once the write has landed.
    note(store, record) {
      const key = keyOf(store, record.id);
      const j = tag + '-' + (n += 1);
      try {
        local.setItem(key, JSON.stringify({ j, store, record }));
      } catch {
        return () => {};
      }
      return () => dropIf(key, j);
    },
    pending() {
      return keys().map((key) => {
        try {
          const entry = JSON.parse(local.getItem(key));
          return entry && stores.includes(entry.store) && entry.record?.id != null ? { key, ...entry } : null;
        } catch {
          return null;
        }
      }).filter(Boolean);
    },
    dropIf,
  };
}

// One operation is one transaction. While the page holds the store open (`keepOpen`), one connection
// stays open and a write starts its transaction at once, in the caller's own task: a save made as
// the page goes away is handed to the database before the page is gone. Any other connection closes
// with its transaction; a held one closes when the database is deleted or upgraded elsewhere.
export function makeIdbStorage(idb, { journal = null } = {}) {
  let holders = 0;
  let warm = null;
  const gate = makeGate();

  const keep = (db) => {
    db.onversionchange = () => {
      db.close();
      if (warm === db) warm = null;
    };
    if (holders > 0 && !warm) warm = db;
    return db;
  };
  const closeUnlessWarm = (db) => { if (db !== warm) db.close(); };

  // Issues the request on the connection; false when the connection is closed already.
  function issueOn(db, store, mode, issue, shape, resolve, reject) {
    let tx;
    let req;
    try {
      tx = db.transaction(store, mode);
      req = issue(tx.objectStore(store));
    } catch (err) {
      if (db === warm && err?.name === 'InvalidStateError') {
        warm = null;
        return false;
      }
      closeUnlessWarm(db);
      reject(storageError(err, STORAGE_FAILED));
      return true;
    }
    tx.oncomplete = () => { closeUnlessWarm(db); resolve(shape(req.result)); };
    const fail = (err) => { closeUnlessWarm(db); reject(storageError(err, STORAGE_FAILED)); };
    tx.onerror = () => fail(tx.error || req.error);
    tx.onabort = () => fail(tx.error || req.error || new Error('transaction aborted'));
    if (mode === 'readwrite' && typeof tx.commit === 'function') tx.commit();
    return true;
  }

  function now(store, mode, issue, shape) {
    return new Promise((resolve, reject) => {
      checkStore(store);
      if (gate.closed()) {
        reject(closedError());
        return;
      }
      if (warm && issueOn(warm, store, mode, issue, shape, resolve, reject)) return;
      openDb(idb).then((db) => {
        // closed while the database opened: nothing is written
        if (gate.closed()) {
          db.close();
          reject(closedError());
          return;
        }
        issueOn(keep(db), store, mode, issue, shape, resolve, reject);
      }, (err) => reject(storageError(err, STORAGE_BLOCKED)));
    });
  }

  // Records a torn-down page never stored go back first; until then every operation waits.
  async function replay() {
    for (const entry of journal?.pending() || []) {
      try {
        const stored = await now(entry.store, 'readonly', (s) => s.get(entry.record.id), (r) => r);
        if (!stored || String(stored.savedAt || '') < String(entry.record.savedAt || '')) {
          await now(entry.store, 'readwrite', (s) => s.put(entry.record), () => undefined);
        }
        journal.dropIf(entry.key, entry.j);
      } catch {}
    }
  }
  let replayed = !journal;
  const ready = replayed ? null : replay().finally(() => { replayed = true; });
  const go = (...args) => (replayed ? now(...args) : ready.then(() => now(...args)));
  const run = (...args) => gate.wait(() => go(...args)) || go(...args);

  function put(store, record) {
    if (gate.closed()) return Promise.reject(closedError());
    const landed = journal?.covers(store) && record && record.id != null ? journal.note(store, record) : null;
    const done = run(store, 'readwrite', (s) => s.put(record), () => record);
    if (landed) done.then(landed, () => {});
    return done;
  }

  return {
    persistent: true,
    get: (store, id) => run(store, 'readonly', (s) => s.get(id), (r) => (r === undefined ? null : r)),
    put,
    all: (store) => run(store, 'readonly', (s) => s.getAll(), (r) => r || []),
    del: (store, id) => run(store, 'readwrite', (s) => s.delete(id), () => undefined),
    async probe() {
      if (gate.closed()) return { ok: false, persistent: false, error: closedError().message };
      try {
        const db = await openDb(idb);
        db.close();
        return { ok: true, persistent: true };
      } catch (err) {
        const out = { ok: false, persistent: false, error: err?.message || String(err) };
        // a newer build's upgrade is named, so the page can say reload rather than blocked
        if (err?.name === 'VersionError') out.code = STORAGE_NEWER;
        return out;
      }
    },
    // The record a write noted in the journal that never reached the database, or null.
    journalled(store, id) {
      const entry = (journal?.pending() || []).find((e) => e.store === store && e.record.id === id);
      return entry ? entry.record : null;
    },
    // Holds one connection open until the returned function is called.
    // Every operation waits until the answer is called (a wipe of the database is being tried).
    pause: () => gate.pause(),
    // Signed out: every operation from now is refused, and the held connection goes.
    close() {
      gate.close();
      holders = 0;
      const db = warm;
      warm = null;
      db?.close();
    },
    keepOpen() {
      if (gate.closed()) return () => {};
      holders += 1;
      if (!warm) openDb(idb).then((db) => { if (keep(db) !== warm) db.close(); }, () => {});
      let done = false;
      return () => {
        if (done) return;
        done = true;
        holders -= 1;
        if (holders === 0 && warm) {
          warm.close();
          warm = null;
        }
      };
    },
  };
}

export function makeMemoryStorage() {
  const maps = new Map(STORES.map((s) => [s, new Map()]));
  const clone = (v) => (typeof structuredClone === 'function' ? structuredClone(v) : JSON.parse(JSON.stringify(v)));
  const map = (store) => { checkStore(store); return maps.get(store); };
  const gate = makeGate();
  const gated = (fn) => (...args) => gate.wait(() => fn(...args)) || fn(...args);
  return {
    persistent: false,
    get: gated(async (store, id) => { const v = map(store).get(id); return v === undefined ? null : clone(v); }),
    put: gated(async (store, record) => {
      const m = map(store);
      const id = record?.id;
      if (typeof id !== 'string' && typeof id !== 'number') throw storageError(new TypeError('a record needs an id'), STORAGE_FAILED);
      let copy;
      try { copy = clone(record); } catch (err) { throw storageError(err, STORAGE_FAILED); }
      m.set(id, copy);
      return record;
    }),
    all: gated(async (store) => [...map(store).values()].map(clone)),
    del: gated(async (store, id) => { map(store).delete(id); }),
    probe: async () => (gate.closed() ? { ok: false, persistent: false, error: closedError().message } : { ok: true, persistent: false }),
    pause: () => gate.pause(),
    // signed out: what this page held is dropped with it
    close() {
      gate.close();
      for (const m of maps.values()) m.clear();
    },
    keepOpen: () => () => {},
    // how many records a store holds now: memory is lost with the page, so the leave guard asks
    countNow: (store) => map(store).size,
  };
}

function pageLocalStorage() {
  try {
    return typeof localStorage !== 'undefined' && localStorage ? localStorage : null;
  } catch {
    return null;
  }
}

function pageIndexedDb() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
  } catch {
    return null;
  }
}

export function makeStorage(idb = pageIndexedDb(), local = pageLocalStorage()) {
  return idb ? makeIdbStorage(idb, { journal: local ? makeJournal(local) : null }) : makeMemoryStorage();
}
