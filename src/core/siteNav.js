// The blog's navigation tabs: the built-in pages the editor shows as rows, and `nav` written back from them.
// Entries whose href is not a built-in page are custom: the editor does not show them but keeps them in place.

export const NAV_CATALOGUE = Object.freeze([
  ['/', 'Home'], ['/observatory/', 'Observatory'], ['/writing/', 'Posts'], ['/about/', 'About'],
  ['/contact/', 'Contact'], ['/apps/', 'Apps'], ['/darkroom/', 'Darkroom'],
].map(([href, label]) => Object.freeze({ href, label })));

// The tab the live site names after the theme's vocabulary while it keeps this label.
const THEMED = NAV_CATALOGUE[1];

const builtIn = (href) => NAV_CATALOGUE.find((p) => p.href === href) || null;
const text = (v) => (typeof v === 'string' ? v : '');

// Saved `nav` -> {rows: [{href, label, on, primary}], custom: [{pos, item}]}.
export function navRows(nav) {
  const saved = Array.isArray(nav) ? nav : [];
  if (!saved.length) {
    return { rows: NAV_CATALOGUE.map((p) => ({ href: p.href, label: p.label, on: true, primary: false })), custom: [] };
  }
  const rows = [];
  const custom = [];
  const seen = new Set();
  saved.forEach((item, pos) => {
    const href = item && typeof item === 'object' ? text(item.href) : '';
    if (!href || seen.has(href)) return;
    seen.add(href);
    const page = builtIn(href);
    if (!page) {
      custom.push({ pos, item });
      return;
    }
    const label = text(item.label).trim() ? item.label : page.label;
    rows.push({ href, label, on: true, primary: !!item.primary });
  });
  for (const p of NAV_CATALOGUE) {
    if (!seen.has(p.href)) rows.push({ href: p.href, label: p.label, on: false, primary: false });
  }
  return { rows, custom };
}

// Rows (and the custom entries kept aside) -> the `nav` to save.
export function navFromRows(rows, custom = []) {
  const nav = [];
  for (const r of rows || []) {
    if (!r || !r.on) continue;
    const label = text(r.label).trim() || r.href;
    const entry = { href: r.href, label, primary: !!r.primary };
    if (r.href === THEMED.href && label === THEMED.label) entry.themeLabel = true;
    nav.push(entry);
  }
  for (const { pos, item } of [...custom].sort((a, b) => a.pos - b.pos)) nav.splice(Math.min(pos, nav.length), 0, item);
  return nav;
}

// The rows with row i swapped with its neighbour (delta -1 up, +1 down); unchanged at the ends.
export function moveRow(rows, i, delta) {
  const j = i + delta;
  if (!Array.isArray(rows) || i < 0 || i >= rows.length || j < 0 || j >= rows.length) return rows;
  const next = [...rows];
  [next[i], next[j]] = [next[j], next[i]];
  return next;
}
