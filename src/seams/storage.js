// The local record store: seven object stores in one browser database, or memory.

export const DB_NAME = 'zund-studio';
export const DB_VERSION = 5;
export const STORES = ['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads'];

// Failures of the device's storage say so: full, blocked (the database would not open) or failed.
export const STORAGE_FULL = 'STORAGE_FULL';
export const STORAGE_BLOCKED = 'STORAGE_BLOCKED';
export const STORAGE_FAILED = 'STORAGE_FAILED';

const isQuota = (err) => err?.name === 'QuotaExceededError' || err?.name === 'NS_ERROR_DOM_QUOTA_REACHED'
  || /quota/i.test(String(err?.message || ''));

// A new error (a DOMException's own fields are read-only) with the cause's name and text kept.
function storageError(err, code) {
  if (err && typeof err === 'object' && err.storage === true) return err;
  const text = err?.message || String(err || 'storage failed');
  const name = err?.name && err.name !== 'Error' ? err.name + ': ' : '';
  const out = new Error(name + text);
  out.code = isQuota(err) ? STORAGE_FULL : code;
  out.storage = true;
  out.cause = err;
  return out;
}

function checkStore(name) {
  if (!STORES.includes(name)) {
    const err = new Error('unknown store: ' + name);
    err.status = 400;
    throw err;
  }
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

export function makeIdbStorage(idb) {
  async function run(store, mode, issue, shape) {
    checkStore(store);
    let db;
    try {
      db = await openDb(idb);
    } catch (err) {
      throw storageError(err, STORAGE_BLOCKED);
    }
    return new Promise((resolve, reject) => {
      const fail = (err) => { db.close(); reject(storageError(err, STORAGE_FAILED)); };
      let tx;
      let req;
      try {
        tx = db.transaction(store, mode);
        req = issue(tx.objectStore(store));
      } catch (err) {
        fail(err);
        return;
      }
      tx.oncomplete = () => { db.close(); resolve(shape(req.result)); };
      tx.onerror = () => fail(tx.error || req.error);
      tx.onabort = () => fail(tx.error || req.error || new Error('transaction aborted'));
    });
  }

  return {
    persistent: true,
    get: (store, id) => run(store, 'readonly', (s) => s.get(id), (r) => (r === undefined ? null : r)),
    put: (store, record) => run(store, 'readwrite', (s) => s.put(record), () => record),
    all: (store) => run(store, 'readonly', (s) => s.getAll(), (r) => r || []),
    del: (store, id) => run(store, 'readwrite', (s) => s.delete(id), () => undefined),
    async probe() {
      try {
        const db = await openDb(idb);
        db.close();
        return { ok: true, persistent: true };
      } catch (err) {
        return { ok: false, persistent: false, error: err?.message || String(err) };
      }
    },
  };
}

export function makeMemoryStorage() {
  const maps = new Map(STORES.map((s) => [s, new Map()]));
  const clone = (v) => (typeof structuredClone === 'function' ? structuredClone(v) : JSON.parse(JSON.stringify(v)));
  const map = (store) => { checkStore(store); return maps.get(store); };
  return {
    persistent: false,
    get: async (store, id) => { const v = map(store).get(id); return v === undefined ? null : clone(v); },
    put: async (store, record) => {
      const m = map(store);
      const id = record?.id;
      if (typeof id !== 'string' && typeof id !== 'number') throw storageError(new TypeError('a record needs an id'), STORAGE_FAILED);
      let copy;
      try { copy = clone(record); } catch (err) { throw storageError(err, STORAGE_FAILED); }
      m.set(id, copy);
      return record;
    },
    all: async (store) => [...map(store).values()].map(clone),
    del: async (store, id) => { map(store).delete(id); },
    probe: async () => ({ ok: true, persistent: false }),
  };
}

function pageIndexedDb() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
  } catch {
    return null;
  }
}

export function makeStorage(idb = pageIndexedDb()) {
  return idb ? makeIdbStorage(idb) : makeMemoryStorage();
}
