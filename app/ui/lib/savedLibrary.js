// The Saved Library: figures, interactives and flipbooks the author keeps in this browser, newest
// first, under one local-storage key; and the blocks a saved item becomes in a post.
// `store` is the guarded store of the UI helpers ({get, set, remove}; set answers false on failure).

export const SAVED_LIBRARY_KEY = 'zund.studio.savedLibrary.v1';
export const KINDS = Object.freeze(['figure', 'interactive', 'flipbook']);
export const KIND_LABEL = Object.freeze({ figure: 'Figure', interactive: 'Interactive', flipbook: 'Flipbook' });
const UNTITLED = { figure: 'Untitled figure', interactive: 'Untitled interactive', flipbook: 'Untitled flipbook' };
export const SAVE_FAILED = 'Could not save — this browser’s storage may be full.';

import { uniqueWidgetId, renameWidget } from './widgetIds.js';

export { uniqueWidgetId, renameWidget, widgetIdsOf } from './widgetIds.js';

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));

export function newSavedId({ crypto = globalThis.crypto, now = Date.now(), random = Math.random } = {}) {
  if (typeof crypto?.randomUUID === 'function') return 'sl_' + crypto.randomUUID();
  let tail = '';
  while (tail.length < 8) tail += Math.floor(random() * 36).toString(36);
  return 'sl_' + now.toString(36) + tail;
}

export function isValidItem(item) {
  return isObj(item) && typeof item.id === 'string' && item.id !== '' && KINDS.includes(item.kind)
    && typeof item.name === 'string' && Number.isFinite(item.createdAt) && isObj(item.data);
}

// JSON with object keys sorted at every level.
export function stableJson(v) {
  if (Array.isArray(v)) return '[' + v.map((x) => (x === undefined ? 'null' : stableJson(x))).join(',') + ']';
  if (isObj(v)) {
    return '{' + Object.keys(v).sort().filter((k) => v[k] !== undefined).map((k) => JSON.stringify(k) + ':' + stableJson(v[k])).join(',') + '}';
  }
  return JSON.stringify(v) ?? 'null';
}

export const signature = (item) => item.kind + ' ' + String(item.name).trim().toLowerCase() + ' ' + stableJson(item.data);

export function makeSavedItem({ kind, name, data, preview } = {}, opts = {}) {
  if (!KINDS.includes(kind)) throw new Error('invalid kind');
  if (!isObj(data)) throw new Error('data must be an object');
  const trimmed = typeof name === 'string' ? name.trim() : '';
  const item = {
    id: newSavedId(opts),
    kind,
    name: trimmed || UNTITLED[kind],
    createdAt: opts.now ?? Date.now(),
    data: copy(data),
  };
  if (typeof preview === 'string' && preview !== '') item.preview = preview;
  return item;
}

export function loadSavedLibrary(store) {
  let list;
  try {
    list = JSON.parse(store.get(SAVED_LIBRARY_KEY) || '[]');
  } catch {
    return [];
  }
  return Array.isArray(list) ? list.filter(isValidItem) : [];
}

function write(store, items) {
  let text;
  try {
    text = JSON.stringify(items.filter(isValidItem));
  } catch {
    throw new Error(SAVE_FAILED);
  }
  if (!store.set(SAVED_LIBRARY_KEY, text)) throw new Error(SAVE_FAILED);
}

// Keeps the item first; an older copy with the same id or the same signature goes.
export function saveToLibrary(store, input, opts) {
  const item = makeSavedItem(input, opts);
  const sig = signature(item);
  write(store, [item, ...loadSavedLibrary(store).filter((x) => x.id !== item.id && signature(x) !== sig)]);
  return item;
}

// The remaining list; a write that fails leaves the stored list as it was.
export function deleteFromLibrary(store, id) {
  const all = loadSavedLibrary(store);
  const rest = all.filter((x) => x.id !== id);
  try {
    write(store, rest);
    return rest;
  } catch {
    return all;
  }
}

export function listSavedLibrary(store, { kind, query } = {}) {
  const q = typeof query === 'string' ? query.trim().toLowerCase() : '';
  return loadSavedLibrary(store)
    .sort((a, b) => b.createdAt - a.createdAt)
    .filter((x) => !KINDS.includes(kind) || x.kind === kind)
    .filter((x) => !q || x.name.toLowerCase().includes(q));
}

// Items from an export file merged in: the same id is replaced, an identical item (same
// signature) is kept once; answers how many items were taken.
export function mergeSavedLibrary(store, items) {
  const incoming = (Array.isArray(items) ? items : []).filter(isValidItem).map(copy);
  if (!incoming.length) return 0;
  const ids = new Set(incoming.map((x) => x.id));
  const sigs = new Set(incoming.map(signature));
  const kept = loadSavedLibrary(store).filter((x) => !ids.has(x.id) && !sigs.has(signature(x)));
  write(store, [...incoming, ...kept].sort((a, b) => b.createdAt - a.createdAt));
  return incoming.length;
}

// What a saved interactive keeps: the build and, when it came from a family, its template.
export function interactiveData({ build, placement, familyId, params } = {}) {
  const b = isObj(build) ? build : {};
  const data = { domId: b.domId, html: b.html, css: b.css, js: b.js, placement: placement || 'standard' };
  if (typeof familyId === 'string' && familyId) data.template = { familyId, params: copy(isObj(params) ? params : {}) };
  return data;
}

// What a saved figure keeps, from the figure panel's state.
export function figureData({ built, svg, alt, caption, animation, placement, familyId, params, edited, base } = {}) {
  const data = {
    svg: String(svg ?? built?.svg ?? ''),
    alt: String(alt ?? '').trim(),
    caption: String(caption ?? '').trim(),
    animation: built?.animation || animation || 'none',
    placement: placement && placement !== 'standard' ? placement : 'default',
  };
  if (built?.kind) data.kind = built.kind;
  if (typeof familyId === 'string' && familyId && !edited) data.figure = { familyId, params: copy(isObj(params) ? params : {}) };
  if (isObj(base) && base.base64) data.base = { base64: base.base64, alt: String(base.alt || data.alt || '') };
  return data;
}

// The block a saved item becomes, with a fresh block id and a widget id unique in `blocks`.
export function blockFromSaved(item, { blockId, blocks = [], now = Date.now() } = {}) {
  const d = isObj(item?.data) ? item.data : {};
  const str = (v) => (typeof v === 'string' ? v : '');
  if (item.kind === 'figure' || item.kind === 'flipbook') {
    const block = {
      id: blockId,
      type: 'figure',
      svg: str(d.svg),
      alt: str(d.alt),
      caption: str(d.caption),
      animation: d.animation || (item.kind === 'flipbook' ? 'motion' : 'none'),
      placement: d.placement || 'default',
    };
    for (const k of ['kind', 'figure', 'base']) if (d[k] !== undefined) block[k] = copy(d[k]);
    return block;
  }
  const block = {
    id: blockId,
    type: 'playground',
    domId: str(d.domId) || 'pg-' + now.toString(36),
    html: str(d.html),
    css: str(d.css),
    js: str(d.js),
    placement: d.placement || 'standard',
  };
  if (d.template !== undefined) block.template = copy(d.template);
  return renameWidget(block, uniqueWidgetId(block.domId, blocks));
}
