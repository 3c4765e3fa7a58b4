// The Icons pane's filters over the icon index ({n: name, c: category, t: keywords}).

export const PAGE_SIZE = 140;
export const REAL_WORLD = Object.freeze(['Animals', 'Nature', 'Food', 'Buildings', 'Map', 'Health', 'Mood', 'Sport', 'Vehicles', 'Weather', 'Games', 'Gestures']);
export const THEMES = Object.freeze({
  Science: ['atom', 'dna', 'microscope', 'flask', 'test-pipe', 'test-tube', 'telescope', 'magnet', 'radioactive', 'planet', 'rocket',
    'satellite', 'molecule', 'vaccine', 'biohazard', 'prism', 'bulb', 'math', 'wave-sine', 'wave-square', 'body-scan', 'virus', 'bacteria'],
  Film: ['movie', 'clapper', 'video', 'device-tv', 'ticket', 'popcorn', 'cinema', 'theater', 'camera', '3d', 'film', 'playlist',
    'playstation', 'vinyl', 'music', 'microphone', 'headphones'],
});
export const REAL = '__real';
export const DEFAULT_FILTER = REAL;
const CHIPS = [['Animals', 'Animals'], ['Food', 'Food'], ['Sport', 'Sport'], ['Map', 'Places'], ['Buildings', 'Buildings'],
  ['Mood', 'Emotions'], ['Health', 'Body & health'], ['Vehicles', 'Vehicles'], ['Nature', 'Nature'], ['Weather', 'Weather']];

const clean = (list) => (Array.isArray(list) ? list.filter((i) => i && typeof i.n === 'string') : []);
export const inTheme = (icon, theme) => !icon.n.startsWith('brand-') && (THEMES[theme] || []).some((w) => icon.n.includes(w));

// Whether an icon passes a filter value: "" (all), "__real", "kw:" + theme, or a category.
export function passes(icon, filter) {
  if (!filter) return true;
  if (filter === REAL) return REAL_WORLD.includes(icon.c);
  if (filter.startsWith('kw:')) return inTheme(icon, filter.slice(3));
  return icon.c === filter;
}

export function filterIcons(list, { filter = DEFAULT_FILTER, query = '' } = {}) {
  const q = String(query).trim().toLowerCase();
  return clean(list).filter((i) => passes(i, filter)
    && (!q || i.n.includes(q) || String(i.t || '').toLowerCase().includes(q) || String(i.c || '').toLowerCase().includes(q)));
}

// The category select: real-world, the two themes, the real-world categories present, then the rest.
export function categoryOptions(list) {
  const icons = clean(list);
  const counts = new Map();
  for (const i of icons) if (i.c) counts.set(i.c, (counts.get(i.c) || 0) + 1);
  const count = (f) => icons.filter((i) => passes(i, f)).length;
  const real = REAL_WORLD.filter((c) => counts.has(c));
  const rest = [...counts.keys()].filter((c) => !REAL_WORLD.includes(c)).sort((a, b) => a.localeCompare(b));
  return [
    { value: '', label: 'All icons (' + icons.length + ')' },
    { value: REAL, label: 'Real-world things (' + count(REAL) + ')' },
    ...Object.keys(THEMES).map((t) => ({ value: 'kw:' + t, label: t + ' (' + count('kw:' + t) + ')' })),
    ...[...real, ...rest].map((c) => ({ value: c, label: c + ' (' + counts.get(c) + ')' })),
  ];
}

export function quickChips(list) {
  const present = new Set(clean(list).map((i) => i.c));
  return [
    { value: '', label: 'All' }, { value: REAL, label: 'Real-world' },
    { value: 'kw:Film', label: 'Film & music' }, { value: 'kw:Science', label: 'Science' },
    ...CHIPS.filter(([c]) => present.has(c)).map(([value, label]) => ({ value, label })),
  ];
}

export const countLine = (total, shown) => total + ' icon' + (total === 1 ? '' : 's')
  + (shown < total ? ' · showing ' + shown : '') + ' · tap to copy';
