// The post settings the studio owns in front matter, and what the editor holds for each when the
// stored value is not one it can use (another tool's `template: true`, `draft: "yes"`).

export const VALID_TEMPLATES = Object.freeze(['observatory', 'parchment', 'manuscript', 'newsprint', 'slate', 'focus']);
export const DEFAULT_ACCENT = '#2dd4bf';

const nonBlank = (v) => typeof v === 'string' && v.trim() !== '';

// key -> {usable(value), standIn(data)}: the stand-in is what the editor shows instead.
export const SETTINGS = Object.freeze({
  template: { usable: (v) => VALID_TEMPLATES.includes(v), standIn: (d) => (d.theme === 'parchment' ? 'parchment' : 'observatory') },
  theme: { usable: nonBlank, standIn: () => 'dark' },
  accent: { usable: nonBlank, standIn: () => DEFAULT_ACCENT },
  glyph: { usable: (v) => typeof v === 'string', standIn: () => '' },
  draft: { usable: (v) => typeof v === 'boolean', standIn: () => false },
});

const hasOwn = (o, k) => Object.prototype.hasOwnProperty.call(o, k);

// The editor's value of a setting, from stored data (a missing record reads as empty).
export function settingOf(key, data) {
  const d = data && typeof data === 'object' ? data : {};
  const rule = SETTINGS[key];
  return hasOwn(d, key) && rule.usable(d[key]) ? d[key] : rule.standIn(d);
}

// Does the stored data hold a value of `key` the editor cannot show (and so shows its stand-in)?
export const isForeign = (key, data) => !!data && hasOwn(SETTINGS, key) && hasOwn(data, key)
  && data[key] !== undefined && !SETTINGS[key].usable(data[key]);
