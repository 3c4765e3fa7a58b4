// The sticker forge's rules without a page: search, grouping by set, the figure a sticker becomes.

// The label each set shows in the forge, in catalogue order.
export const FORGE_LABELS = Object.freeze({
  travel: 'Travel',
  monuments: 'Monuments',
  science: 'Science',
  paintings: 'Art',
  'flora-fauna': 'Flora & fauna',
  general: 'General',
  'food-drink': 'Food & drink',
  'sport-games': 'Sport & games',
  music: 'Music',
  'medical-anatomy': 'Medical & anatomy',
  space: 'Space',
  'weather-nature': 'Weather & nature',
  tech: 'Tech',
  'emotions-reactions': 'Emotions',
  transport: 'Transport',
  history: 'History',
});

export const T = Object.freeze({
  loading: 'Loading stickers…',
  loadFailed: 'Could not load stickers: ',
  none: 'No stickers available.',
  search: 'Search stickers — plane, atom, heart…',
  describe: '✦ Describe a sticker for AI to draw — e.g. a grumpy cartoon cactus',
  generate: '✦ Generate a sticker',
  generating: 'Generating…',
  designing: 'Designing your sticker…',
  tooShort: 'Describe the sticker in a little more detail.',
  noSticker: 'No sticker returned',
  failed: 'Could not make that sticker: ',
  failedToast: 'Sticker generation failed',
});

const own = (obj, key) => Object.prototype.hasOwnProperty.call(obj, key);
const text = (v) => (typeof v === 'string' ? v : v == null ? '' : String(v));

// The forge label of a set, else its id.
export const forgeLabel = (genre) => (own(FORGE_LABELS, genre) ? FORGE_LABELS[genre] : text(genre));

// The catalogue as the route answers it, keeping only entries that can be shown and placed.
export function readCatalogue(reply) {
  const list = Array.isArray(reply?.stickers) ? reply.stickers : [];
  return list.filter((s) => s && typeof s.id === 'string' && s.id && typeof s.svg === 'string' && /^\s*<svg[\s>]/i.test(s.svg));
}

// Stickers whose name, id, set id or forge label holds the query (trimmed, any case); all for none.
export function matchStickers(list, query) {
  const q = text(query).trim().toLowerCase();
  if (!q) return list;
  return list.filter((s) => [s.name, s.id, s.genre, forgeLabel(s.genre)].some((v) => text(v).toLowerCase().includes(q)));
}

// Matches grouped by set in order of first appearance, each headed by its forge label.
export function groupStickers(list) {
  const groups = new Map();
  for (const s of list) {
    const genre = text(s.genre);
    if (!groups.has(genre)) groups.set(genre, { genre, label: forgeLabel(genre) || 'Stickers', stickers: [] });
    groups.get(genre).stickers.push(s);
  }
  return [...groups.values()];
}

// What the list says when nothing is listed, or '' when something is.
export function emptyText(catalogue, matches, query) {
  if (!catalogue.length) return T.none;
  if (!matches.length) return 'No stickers match “' + text(query).trim() + '”.';
  return '';
}

export const stickerName = (s) => text(s?.name).trim() || 'Sticker';

// The figure a catalogue sticker lands as in the build step.
export const stickerFigure = (s) => ({ svg: s.svg, title: stickerName(s), animation: 'none', kind: 'sticker' });

// A description worth sending, or '' when it is too short.
export function stickerDescription(value) {
  const d = text(value).trim();
  return d.length >= 3 ? d : '';
}

// An AI reply as the figure to land: always a sticker that does not animate.
export function aiSticker(reply) {
  const block = reply?.block;
  if (!block || typeof block.svg !== 'string' || !block.svg.trim()) throw new Error(T.noSticker);
  return { ...block, type: 'figure', kind: 'sticker', animation: 'none', title: text(block.title).trim() || 'Sticker' };
}
