// What the image pickers show: committed images filtered by post and name, and the illustration
// library's styles, themes, counts and filters.

export function filterGroups(groups, query) {
  const q = String(query || '').trim().toLowerCase();
  return (Array.isArray(groups) ? groups : [])
    .map((g) => ({ slug: g.slug, images: (g.images || []).filter((im) => !q || (g.slug + ' ' + im.file).toLowerCase().includes(q)) }))
    .filter((g) => g.images.length);
}

export const noImagesText = (query) => (String(query || '').trim()
  ? 'No images match “' + String(query).trim() + '”.'
  : 'No committed post images yet. Publish a post with images and they’ll appear here for reuse.');

// The manifest's shown assets and their styles in order of first appearance.
export function illusLibrary(manifest) {
  const assets = (Array.isArray(manifest?.assets) ? manifest.assets : []).filter((a) => a && a.id && !a.hidden);
  const styles = [];
  for (const a of assets) if (a.style && !styles.includes(a.style)) styles.push(a.style);
  return { baseUrl: String(manifest?.baseUrl || ''), assets, styles };
}

export function styleChips(lib) {
  return [{ value: '', label: 'All · ' + lib.assets.length }]
    .concat(lib.styles.map((s) => ({ value: s, label: s + ' · ' + lib.assets.filter((a) => a.style === s).length })));
}

export function themeOptions(lib, style) {
  const pool = style ? lib.assets.filter((a) => a.style === style) : lib.assets;
  const counts = new Map();
  for (const a of pool) if (a.theme) counts.set(a.theme, (counts.get(a.theme) || 0) + 1);
  return [{ value: '', label: 'All themes · ' + pool.length }]
    .concat([...counts.keys()].sort((a, b) => a.localeCompare(b)).map((t) => ({ value: t, label: t + ' · ' + counts.get(t) })));
}

// filters {style, theme, q}; a theme the style lacks counts as all themes.
export function filterIllus(lib, { style = '', theme = '', q = '' } = {}) {
  const themes = themeOptions(lib, style).map((o) => o.value);
  const t = themes.includes(theme) ? theme : '';
  const text = String(q || '').trim().toLowerCase();
  const list = lib.assets.filter((a) => (!style || a.style === style) && (!t || a.theme === t)
    && (!text || (String(a.description || '') + ' ' + (a.tags || []).join(' ')).toLowerCase().includes(text)));
  return { theme: t, list };
}

export const illusCount = (n) => n + ' illustration' + (n === 1 ? '' : 's');
