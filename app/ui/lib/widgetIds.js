// Element ids of the widgets in one post: every playground block needs its own, since each widget's
// script finds its root by id and a second wrapper with the same id leaves that widget dead.

// Widget element ids, as the playground library and the post body codec accept them.
const SAFE_ID = /^[a-zA-Z][\w-]*$/;

// The ids the playground blocks of a post hold.
export const widgetIdsOf = (blocks) => new Set((Array.isArray(blocks) ? blocks : [])
  .filter((b) => b?.type === 'playground' && typeof b.domId === 'string').map((b) => b.domId));

// An element id no other widget of the post holds: the wanted one when it is usable and free, else
// the wanted one (or "pg") with the first free "-2", "-3", … after it. `except` is the block being
// placed, when it is already in the list.
export function uniqueWidgetId(wanted, blocks, { except } = {}) {
  const taken = widgetIdsOf((Array.isArray(blocks) ? blocks : []).filter((b) => b !== except));
  const base = typeof wanted === 'string' && SAFE_ID.test(wanted) ? wanted : 'pg';
  if (!taken.has(base)) return base;
  let n = 2;
  while (taken.has(base + '-' + n)) n += 1;
  return base + '-' + n;
}

const escRe = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// A widget's html, css and script name its element id; a new id is written through all three,
// wherever the old one stands as a whole id or leads a derived one ("old-tip").
export function renameWidget(block, id) {
  const old = block.domId;
  if (!old || old === id) return { ...block, domId: id };
  const re = new RegExp('(^|[^\\w-])' + escRe(old) + '(?!\\w)', 'g');
  const swap = (s) => (typeof s === 'string' ? s.replace(re, (_, lead) => lead + id) : s);
  return { ...block, domId: id, html: swap(block.html), css: swap(block.css), js: swap(block.js) };
}
