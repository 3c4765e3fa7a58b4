// The posts list drawn a window at a time: the rows in view and a step beyond, the rest on scroll.

export const WINDOW_STEP = 60;

// groups: [{name (null: no heading), rows}] -> [{head, n} | {post}] in drawing order.
export function flatten(groups) {
  const out = [];
  for (const g of groups || []) {
    if (g.name != null) out.push({ head: g.name, n: g.rows.length });
    for (const post of g.rows) out.push({ post });
  }
  return out;
}

// The end (exclusive) of the items drawn when `rows` rows should show: a heading is never drawn
// without its first row, and a window never ends on a heading.
export function windowEnd(items, rows) {
  let seen = 0;
  for (let i = 0; i < items.length; i += 1) {
    if (!items[i].post) continue;
    seen += 1;
    if (seen >= rows) return i + 1;
  }
  return items.length;
}

// How many rows the next drawing keeps: the first window after a change of filter, else at least
// what is already on screen (a redraw after a selection or a commit keeps the author's place).
export function rowsToDraw({ filterKey, lastKey, drawn, step = WINDOW_STEP }) {
  if (filterKey !== lastKey) return step;
  return Math.max(step, drawn || 0);
}
