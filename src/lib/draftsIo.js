// Export and import of every local record as one JSON file (the drafts envelope).
import { MAX_BODY_CHARS } from '../router/request.js';
import { storeSnapshot } from '../core/snapshots.js';

export const DRAFTS_FORMAT = 'vellumry-drafts';
export const DRAFTS_VERSION = 1;
// Same names and order as the local record store.
export const DRAFT_STORES = Object.freeze(['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads']);

// Export has no limit of its own but the longest text a browser builds (2^29 - 24 characters in
// Chromium), so import takes a file of that size; a record is as big as the studio ever writes one
// (a request body), and one bigger than that is left out and named, never the whole file.
export const MAX_IMPORT_BYTES = 512 * 1024 * 1024;
export const MAX_IMPORT_RECORDS = 5000;
export const MAX_RECORD_BYTES = MAX_BODY_CHARS;
export const UNTITLED_SLOT = '__untitled__';
export const BEFORE_IMPORT_LABEL = 'Before import';
export const IMPORTED_LABEL = 'Imported';

export const MESSAGES = Object.freeze({
  notReady: 'Draft tools aren’t ready yet — reload and try again.',
  nothingToExport: 'Nothing to export yet — no local drafts.',
  tooBig: 'That file is too big to import. Export smaller batches and import them one at a time.',
  notJson: 'That file is not valid JSON.',
  notExport: 'That file is not a Vellumry drafts export.',
  noDrafts: 'That export has no drafts in it.',
  nothingFits: 'Nothing in that export could be imported.',
  unreadable: 'Could not read that file.',
  importConfirmText: 'Drafts with the same id are overwritten; everything else is added alongside what’s already here.',
});

export const itemsText = (n) => n + ' item' + (n === 1 ? '' : 's');
export const exportedMessage = (n) => 'Exported ' + itemsText(n) + ' to a JSON file.';
export const importTitle = (n) => 'Import ' + itemsText(n) + '?';
export const importedMessage = (n) => 'Imported ' + itemsText(n) + '. Open Posts or Write to see them.';
export const failedMessage = (what, err) => what + ' failed: ' + ((err && err.message) || 'unknown error');
const quoted = (t) => '“' + t + '”';
const listed = (names) => names.map(quoted).join(', ');
export const leftOutMessage = (names) => 'Left out ' + itemsText(names.length) + ' too big to import: ' + names.join('; ') + '.';
const NAMED_AT_MOST = 5;
export const overLimitMessage = (names, limit) => 'Left out ' + itemsText(names.length) + ' past the limit of ' + limit
  + ' items in one import: ' + names.slice(0, NAMED_AT_MOST).join('; ')
  + (names.length > NAMED_AT_MOST ? ' and ' + (names.length - NAMED_AT_MOST) + ' more' : '') + '. Import them from a smaller export.';
// What a parsed file leaves out, in one line ('' when nothing).
export const leftOutNotice = (parsed) => [
  parsed?.leftOut?.length ? leftOutMessage(parsed.leftOut) : '',
  parsed?.overLimit?.length ? overLimitMessage(parsed.overLimit, parsed.limit) : '',
].filter(Boolean).join(' ');
export const untitledKeptMessage = 'Left out the untitled draft of that export: this browser has an untitled draft of its own. '
  + 'Give yours a title, then import again.';
// A post open for editing in another tab would write its own words over an imported draft.
export const openElsewhereMessage = (titles) => listed(titles) + (titles.length === 1 ? ' is' : ' are')
  + ' open for editing in another tab, so ' + (titles.length === 1 ? 'its' : 'each') + ' imported draft goes into that post’s Version history (“'
  + IMPORTED_LABEL + '”) instead.';
export const replacesMessage = (titles) => 'This replaces the local draft of ' + listed(titles)
  + '. Each replaced draft is kept in that post’s Version history (“' + BEFORE_IMPORT_LABEL + '”).';

function isoTime(now) {
  const d = now === undefined || now === null ? new Date() : new Date(now);
  return Number.isNaN(d.getTime()) ? new Date().toISOString() : d.toISOString();
}

const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const own = (obj, key) => (Object.hasOwn(obj, key) ? obj[key] : undefined);

const clip = (t, n = 40) => {
  const one = String(t ?? '').replace(/\s+/g, ' ').trim();
  return one.length > n ? one.slice(0, n - 1) + '…' : one;
};

// How the author knows a record: a post by its title, a snapshot by its post, an idea by its words.
export function recordName(store, r) {
  const title = (slug) => (slug === UNTITLED_SLOT ? 'the untitled post' : quoted(clip(slug)));
  switch (store) {
    case 'blockdrafts': return r.id === UNTITLED_SLOT ? 'the untitled draft' : 'the draft of ' + quoted(clip(r.meta?.title || r.id));
    case 'versions': return 'a snapshot of ' + title(r.slug || r.id);
    case 'threads': return 'the conversation of ' + title(r.id);
    case 'ideas': return 'the idea ' + quoted(clip(r.text || r.id));
    case 'shapes': return 'the saved shape ' + quoted(clip(r.name || r.id));
    case 'partner': return 'a writing-partner session';
    case 'drafts': return 'a planned social post';
    default: return 'the saved library item ' + quoted(clip(r.name || r.id));
  }
}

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

// input: the file's text or an already parsed object. Answers {ok, stores, count, leftOut, overLimit, limit}
// or {ok: false, error}; leftOut names the records too big to import and overLimit those past the count
// limit, neither counted. Snapshots are taken last, so the count limit leaves out history before words.
const BUDGET_ORDER = [...DRAFT_STORES.filter((n) => n !== 'versions'), 'savedLibrary', 'versions'];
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

  const taken = {};
  const leftOut = [];
  const overLimit = [];
  let count = 0;
  const fits = {};
  for (const store of [...DRAFT_STORES, 'savedLibrary']) {
    const list = store === 'savedLibrary' ? own(data, 'savedLibrary') : own(source, store);
    fits[store] = (Array.isArray(list) ? list : []).filter((r) => {
      if (!isPlainObject(r) || typeof own(r, 'id') !== 'string') return false;
      if (jsonLength(r) <= maxRecordBytes) return true;
      leftOut.push(recordName(store, r));
      return false;
    });
  }
  for (const store of BUDGET_ORDER) {
    const room = Math.max(0, maxRecords - count);
    taken[store] = fits[store].slice(0, room);
    for (const r of fits[store].slice(room)) overLimit.push(recordName(store, r));
    count += taken[store].length;
  }
  const stores = Object.fromEntries(DRAFT_STORES.map((n) => [n, taken[n]]));
  const out = { ok: true, stores, count, leftOut, overLimit, limit: maxRecords };
  if (taken.savedLibrary.length) out.savedLibrary = taken.savedLibrary;
  return out;
}

// Every record of every store, read from the local record store.
export async function collectDrafts(storage) {
  const map = {};
  for (const name of DRAFT_STORES) map[name] = await storage.all(name);
  return map;
}

const sameWords = (a, b) => JSON.stringify([a?.doc, a?.meta]) === JSON.stringify([b?.doc, b?.meta]);

// The local draft an imported one would replace, when their words differ; else null.
async function replacedBy(storage, incoming) {
  const local = await storage.get('blockdrafts', incoming.id);
  return local && !sameWords(local, incoming) ? local : null;
}

const titled = (id, ...records) => String(records.find((r) => r?.meta?.title)?.meta.title || id);

// What an import would do to the local drafts, for its confirm: the posts whose draft it replaces
// ({id, title}), those open for editing in a tab (`open`, a set of ids), whose imported draft goes
// into their history instead (`asHistory`), and whether it meets an untitled draft of this browser
// (which it leaves alone).
export async function planImport(storage, stores, { open = new Set() } = {}) {
  const replaced = [];
  const asHistory = [];
  let untitledKept = false;
  for (const incoming of (stores && stores.blockdrafts) || []) {
    if (incoming.id !== UNTITLED_SLOT && open.has(incoming.id)) {
      const local = await storage.get('blockdrafts', incoming.id);
      if (!local || !sameWords(local, incoming)) asHistory.push({ id: incoming.id, title: titled(incoming.id, local, incoming) });
      continue;
    }
    const local = await replacedBy(storage, incoming);
    if (!local) continue;
    if (incoming.id === UNTITLED_SLOT) untitledKept = true;
    else replaced.push({ id: incoming.id, title: titled(incoming.id, local, incoming) });
  }
  return { replaced, asHistory, untitledKept };
}

// A post's conversation held on both sides: every turn and jot of either, once (this browser's copy
// of one both hold), in time order, so an import never drops what was said since the export.
export function mergeThread(local, incoming) {
  const union = (mine, theirs) => {
    const byId = new Map();
    for (const x of [...(Array.isArray(mine) ? mine : []), ...(Array.isArray(theirs) ? theirs : [])]) {
      if (isPlainObject(x) && typeof x.id === 'string' && !byId.has(x.id)) byId.set(x.id, x);
    }
    return [...byId.values()].sort((a, b) => (Number(a.ts) || 0) - (Number(b.ts) || 0));
  };
  return { ...incoming, turns: union(local.turns, incoming.turns), scratch: union(local.scratch, incoming.scratch) };
}

const RESTORE_ORDER = ['versions', ...DRAFT_STORES.filter((n) => n !== 'versions')];

function defaultIdTail(seq) {
  try {
    if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  } catch {}
  return Date.now() + '-' + seq;
}

// Writes the parsed records store by store, one after another; records written before a failure stay.
// A local draft the import replaces goes into its post's version history first (read again here, so
// words saved since the confirm are the ones kept), after the file's snapshots, so it is the newest
// of them and outlasts the history's trim; an untitled draft of this browser, which has no
// history, is never replaced (nor its conversation); a conversation held here and in the file is
// merged. The draft of a post open for editing in a tab (`open`, a set of ids) goes into its history
// instead, where that tab's next save cannot write over it. Answers the number of records written;
// `notes` (an object) learns {untitledKept, kept: the ids of the drafts set aside, asHistory: the ids
// of the imported drafts kept as history}.
export async function restoreDrafts(storage, stores, { now, idTail = defaultIdTail, notes = {}, open = new Set() } = {}) {
  notes.untitledKept = false;
  notes.kept = [];
  notes.asHistory = [];
  let written = 0;
  for (const name of RESTORE_ORDER) {
    for (const record of (stores && stores[name]) || []) {
      const local = name === 'blockdrafts' ? await storage.get(name, record.id) : null;
      // the same words already here keep this browser's record, and the post version it was based on
      if (local && sameWords(local, record)) { written += 1; continue; }
      if (name === 'blockdrafts' && record.id !== UNTITLED_SLOT && open.has(record.id)) {
        await storeSnapshot(storage, record.id, { label: IMPORTED_LABEL, doc: record.doc, meta: record.meta }, { ts: isoTime(now), idTail });
        notes.asHistory.push(record.id);
        written += 1;
        continue;
      }
      if (local) {
        if (record.id === UNTITLED_SLOT) {
          notes.untitledKept = true;
          continue;
        }
        await storeSnapshot(storage, record.id, { label: BEFORE_IMPORT_LABEL, doc: local.doc, meta: local.meta },
          { ts: isoTime(now), idTail });
        notes.kept.push(record.id);
      }
      // the conversation of an untitled draft left out stays out with it
      if (name === 'threads' && record.id === UNTITLED_SLOT && notes.untitledKept) continue;
      const here = name === 'threads' ? await storage.get(name, record.id) : null;
      await storage.put(name, isPlainObject(here) ? mergeThread(here, record) : record);
      written += 1;
    }
  }
  return written;
}
