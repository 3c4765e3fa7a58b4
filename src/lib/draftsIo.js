// Export and import of every local record as one JSON file (the drafts envelope).

export const DRAFTS_FORMAT = 'vellumry-drafts';
export const DRAFTS_VERSION = 1;
// Same names and order as the local record store.
export const DRAFT_STORES = Object.freeze(['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads']);

export const MAX_IMPORT_BYTES = 25 * 1024 * 1024;
export const MAX_IMPORT_RECORDS = 5000;
export const MAX_RECORD_BYTES = 2 * 1024 * 1024;

export const MESSAGES = Object.freeze({
  notReady: 'Draft tools aren’t ready yet — reload and try again.',
  nothingToExport: 'Nothing to export yet — no local drafts.',
  tooBig: 'That file is too big to import. Export smaller batches and import them one at a time.',
  notJson: 'That file is not valid JSON.',
  notExport: 'That file is not a Vellumry drafts export.',
  noDrafts: 'That export has no drafts in it.',
  itemTooBig: 'That export contains an item that is too big to import.',
  unreadable: 'Could not read that file.',
  importConfirmText: 'Drafts with the same id are overwritten; everything else is added alongside what’s already here.',
});

export const tooManyMessage = (limit) => 'That export has too many items to import (the limit is ' + limit + ').';
export const itemsText = (n) => n + ' item' + (n === 1 ? '' : 's');
export const exportedMessage = (n) => 'Exported ' + itemsText(n) + ' to a JSON file.';
export const importTitle = (n) => 'Import ' + itemsText(n) + '?';
export const importedMessage = (n) => 'Imported ' + itemsText(n) + '. Open Posts or Write to see them.';
export const failedMessage = (what, err) => what + ' failed: ' + ((err && err.message) || 'unknown error');

function isoTime(now) {
  const d = now === undefined || now === null ? new Date() : new Date(now);
  return Number.isNaN(d.getTime()) ? new Date().toISOString() : d.toISOString();
}

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const own = (obj, key) => (Object.hasOwn(obj, key) ? obj[key] : undefined);

// "vellumry-drafts-" + the UTC date + ".json".
export function draftsFileName(now) {
  return 'vellumry-drafts-' + isoTime(now).slice(0, 10) + '.json';
}

// The envelope of a map from store name to records; a missing or non-array entry counts as none.
// The Saved Library (kept in local storage, not in a store) rides along as `savedLibrary` when it
// holds anything, counted with the records.
export function serialiseDrafts(map, { now, savedLibrary } = {}) {
  const stores = {};
  let count = 0;
  for (const name of DRAFT_STORES) {
    const list = isPlainObject(map) && Array.isArray(own(map, name)) ? own(map, name) : [];
    stores[name] = list;
    count += list.length;
  }
  const envelope = { format: DRAFTS_FORMAT, version: DRAFTS_VERSION, exportedAt: isoTime(now), count, stores };
  if (Array.isArray(savedLibrary) && savedLibrary.length) {
    envelope.savedLibrary = savedLibrary;
    envelope.count += savedLibrary.length;
  }
  return envelope;
}

export const envelopeText = (envelope) => JSON.stringify(envelope, null, 2);

function jsonLength(record) {
  try {
    const text = JSON.stringify(record);
    return typeof text === 'string' ? text.length : Infinity;
  } catch {
    return Infinity;
  }
}

// input: the file's text or an already parsed object. Answers {ok, stores, count} or {ok: false, error}.
export function parseDraftsFile(input, {
  maxBytes = MAX_IMPORT_BYTES, maxRecords = MAX_IMPORT_RECORDS, maxRecordBytes = MAX_RECORD_BYTES,
} = {}) {
  const fail = (error) => ({ ok: false, error });
  let data = input;
  if (typeof input === 'string') {
    if (input.length > maxBytes) return fail(MESSAGES.tooBig);
    try {
      data = JSON.parse(input);
    } catch {
      return fail(MESSAGES.notJson);
    }
  }
  if (!isPlainObject(data) || own(data, 'format') !== DRAFTS_FORMAT) return fail(MESSAGES.notExport);
  const source = own(data, 'stores');
  if (!isPlainObject(source)) return fail(MESSAGES.noDrafts);

  const stores = {};
  let count = 0;
  const take = (list) => {
    const kept = Array.isArray(list) ? list.filter((r) => isPlainObject(r) && typeof own(r, 'id') === 'string') : [];
    if (kept.some((r) => jsonLength(r) > maxRecordBytes)) return MESSAGES.itemTooBig;
    count += kept.length;
    return count > maxRecords ? tooManyMessage(maxRecords) : kept;
  };
  for (const name of DRAFT_STORES) {
    const kept = take(own(source, name));
    if (typeof kept === 'string') return fail(kept);
    stores[name] = kept;
  }
  const out = { ok: true, stores, count };
  const saved = take(own(data, 'savedLibrary'));
  if (typeof saved === 'string') return fail(saved);
  if (saved.length) {
    out.savedLibrary = saved;
    out.count = count;
  }
  return out;
}

// Every record of every store, read from the local record store.
export async function collectDrafts(storage) {
  const map = {};
  for (const name of DRAFT_STORES) map[name] = await storage.all(name);
  return map;
}

// Writes the parsed records store by store, one after another; records written before a failure stay.
export async function restoreDrafts(storage, stores) {
  let written = 0;
  for (const name of DRAFT_STORES) {
    for (const record of (stores && stores[name]) || []) {
      await storage.put(name, record);
      written += 1;
    }
  }
  return written;
}
