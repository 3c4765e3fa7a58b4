// The blog theme catalogue: the built-in copy, the template repository's live copy, and the picker's markup.
/* global __SERVICES__ */

const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
const API_BASE = 'https://' + (SERVICES.githubApi || 'api.github.com');

export const DEFAULT_THEME = 'observatory';

// Fixed: the catalogue always comes from the public template, whichever template creates the blog.
export const CATALOGUE_PATH = '/repos/Tavrel-projects/vellumry-template/contents/src/data/themes.json';
export const CATALOGUE_URL = API_BASE + CATALOGUE_PATH;

// The template's seven seed topics, in the order of each theme's display names below.
export const SEED_TOPICS = ['marrow', 'forge', 'old-bones', 'marginalia', 'after-hours', 'atlas', 'nebula'];

const deepFreeze = (value) => {
  if (value && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const v of Object.values(value)) deepFreeze(v);
  }
  return value;
};

function theme(id, name, category, hero, [bg, ink, accent], description, [postsTitle, topicsLabel, aboutLabel, tagline], topics) {
  const topicNames = {};
  if (topics) SEED_TOPICS.forEach((slug, i) => { topicNames[slug] = topics[i]; });
  return {
    id, name, category, hero, description,
    preview: { bg, ink, accent },
    vocabulary: { postsTitle, topicsLabel, aboutLabel, tagline, topicNames },
  };
}

export const BAKED_CATALOGUE = deepFreeze({
  '$schema-note': 'Blog themes for the site template. categories: [{id, name}] in display order. themes: [{id (the '
    + 'data-blog-theme value and the name of themes/<id>.css), name, category (a category id), hero (the home-page '
    + 'archetype), description (the picker card text), preview {bg, ink, accent} (hex colours for the picker swatch), '
    + 'vocabulary {postsTitle, topicsLabel, aboutLabel, tagline, topicNames (seed topic slug -> display name)}}]. '
    + 'A missing vocabulary key falls back to observatory\'s word.',
  categories: [
    { id: 'clean', name: 'Clean & Simple' },
    { id: 'editorial', name: 'Editorial' },
    { id: 'creative', name: 'Creative & Fun' },
    { id: 'kids', name: 'First Blogs (ages 10–15)' },
    { id: 'photo', name: 'Photo & Portfolio' },
  ],
  themes: [
    theme('observatory', 'Observatory', 'clean', 'rings', ['#04060c', '#f4f7fd', '#22d3ee'],
      'The house style: near-black canvas, teal-to-violet accents and a fine grotesque. Calm, technical, and the default.',
      ['Posts', 'Constellations', 'About', 'Explainers from the workshop, the pantry and the sky.'],
      null),
    theme('ledger', 'Ledger', 'clean', 'index', ['#f6f5f0', '#1a1b1d', '#0f766e'],
      'Ruled off-white paper with a disciplined grotesque and hairline rules. Reads like a well-kept notebook.',
      ['Entries', 'Ledgers', 'Flyleaf', 'A well-kept notebook, in public.'],
      ['Days', 'Work', 'Kitchen', 'Reading', 'Culture', 'Journeys', 'Notes']),
    theme('air', 'Air', 'clean', 'solo', ['#fbfbfd', '#1a1c22', '#2f6bff'],
      'Maximum whitespace, a single soft-blue accent and quiet type. Nothing on the page you didn\'t ask for.',
      ['Writing', 'Topics', 'About', 'Less, but better.'],
      ['Life', 'Work', 'Food', 'Books', 'Culture', 'Travel', 'Ideas']),
    theme('blueprint-workshop', 'Blueprint Workshop', 'clean', 'blueprint-board', ['#06172c', '#eef7ff', '#9bdcff'],
      'A working drafting table: gridded plans, numbered project sheets, specifications and cool cyan linework.',
      ['Drawing Register', 'Specifications', 'The Workshop', 'Ideas drawn, tested and issued.'],
      ['Human Factors', 'Builds', 'Materials', 'References', 'Experiments', 'Field Work', 'Concepts']),
    theme('broadsheet', 'Broadsheet', 'editorial', 'frontpage', ['#f5f2ea', '#1a1714', '#8a1f14'],
      'A proper newspaper: a towering serif masthead, multi-column index with column rules and a drop-cap lede.',
      ['Front Page', 'The Desks', 'The Masthead', 'All the news that fits — and some that doesn\'t.'],
      ['Living', 'Technology', 'Food & Drink', 'Books', 'Arts', 'Travel', 'Opinion']),
    theme('journal', 'Journal', 'editorial', 'essay-cover', ['#f6efe1', '#2a2118', '#7c4a1e'],
      'Stark black-on-cream, an oversized display serif and italic datelines. An unhurried literary quarterly.',
      ['The Journal', 'Departments', 'Colophon', 'Essays, unhurried.'],
      ['Living', 'Craft', 'The Table', 'Marginalia', 'Arts & Letters', 'Correspondence', 'Essays']),
    theme('kiosk', 'Kiosk', 'editorial', 'news-wall', ['#faf7f0', '#111111', '#e11d2a'],
      'Newsstand energy: a wall of paper cards with accent ticks, condensed caps headlines and a hot tabloid red.',
      ['Headlines', 'Sections', 'Masthead', 'Straight off the newsstand.'],
      ['Life', 'Tech', 'Food', 'Books', 'Culture', 'Travel', 'Features']),
    theme('desert-archive', 'Desert Archive', 'editorial', 'desert-scroll', ['#d9ae76', '#301b12', '#a94f35'],
      'A panoramic field journal with a sunlit horizon, horizontal folios and route-based story navigation.',
      ['Field Notes', 'Routes', 'The Expedition', 'Stories carried across open ground.'],
      ['Shelter', 'Craft', 'Provisions', 'Fragments', 'Night Camp', 'Routes', 'Horizons']),
    theme('neon', 'Neon', 'creative', 'marquee', ['#0a0812', '#f3ecff', '#22f5ff'],
      'After-dark and electric — inky violet-black, glowing cyan and magenta, and type that hums.',
      ['After Dark', 'Frequencies', 'Backstage', 'Broadcasting after hours.'],
      ['Nightlife', 'Signals', 'Late Eats', 'B-Sides', 'The Scene', 'Neon Cities', 'Static']),
    theme('zine', 'Zine', 'creative', 'collage', ['#ece9e2', '#0d0d0d', '#ff2d55'],
      'Photocopied punk: high-contrast paper, one screaming spot colour, cut-and-paste rules and heavy caps.',
      ['Back Pages', 'Cut & Paste', 'Who We Are', 'Photocopied and proud.'],
      ['Real Talk', 'DIY', 'Cheap Eats', 'Zines', 'Noise', 'On the Road', 'Rants']),
    theme('scrapbook', 'Scrapbook', 'creative', 'pinboard', ['#f3ead8', '#3a2f26', '#d1495b'],
      'Warm craft paper, taped-down cards and a friendly rounded hand. Everything looks lovingly stuck in.',
      ['Keepsakes', 'Collections', 'About Me', 'Everything worth sticking in.'],
      ['Everyday', 'Made', 'Recipes', 'Bookmarks', 'Odds & Ends', 'Snapshots', 'Daydreams']),
    theme('woodland-chronicle', 'Woodland Chronicle', 'creative', 'woodland-trail', ['#d9ddc5', '#202719', '#3f7048'],
      'An organic story trail with a layered canopy, featured clearing, branching chronology and botanical details.',
      ['Chronicles', 'Groves', 'The Keeper', 'Stories gathered along the path.'],
      ['Roots', 'Handwork', 'Forage', 'Leaves', 'Dusk', 'Trails', 'Canopy']),
    theme('doodle', 'Doodle', 'kids', 'notebook', ['#fbfcf7', '#20252b', '#2f5fd0'],
      'Your notebook, but online: squared paper, biro-blue ink, highlighter swipes and hand-drawn arrows. Annotate everything.',
      ['Rough Work', 'Subjects', 'About Me', 'Your notebook, but online.'],
      ['Life Stuff', 'Tech Class', 'Snack Break', 'Book Reports', 'Art Class', 'Field Trips', 'Margins']),
    theme('rocket', 'Rocket', 'kids', 'mission-control', ['#0e1330', '#eef3ff', '#4dd6ff'],
      'Mission-control console: telemetry rules, stencilled mission numbers and countdown date badges. All systems go.',
      ['Mission Log', 'Systems', 'Ground Control', 'All systems go.'],
      ['Life Support', 'Engineering', 'Rations', 'Archives', 'Comms', 'Navigation', 'Telemetry']),
    theme('pixel', 'Pixel', 'kids', 'pixel-quest', ['#e8f4d6', '#2b2f24', '#5a9e3f'],
      'Cosy retro-handheld: a chunky pixel wordmark, soft daylight palette, sprite accents and an XP-bar reading strip.',
      ['Quests', 'Zones', 'Player Info', 'Press start on your first blog.'],
      ['Home Base', 'Workshop', 'The Inn', 'Library', 'Arcade', 'Overworld', 'Side Quests']),
    theme('comic', 'Comic', 'kids', 'manga', ['#fff8e6', '#14110c', '#ff3b3b'],
      'Manga energy: screen-tone halftones, a dynamic panel grid and speech-bubble headlines. Every post a splash page.',
      ['Issues', 'Story Arcs', 'Origin Story', 'Every post a splash page.'],
      ['Slice of Life', 'Gadgets', 'Cooking Arc', 'Backstory', 'Culture', 'On Location', 'Panels']),
    theme('field-atlas', 'Field Atlas', 'photo', 'field-atlas', ['#d9d4bd', '#20251f', '#2f6f67'],
      'A cartographer\'s table with topographic contours, coordinate-led records and a colour-keyed field legend.',
      ['Field Records', 'Map Legend', 'The Surveyor', 'Every story has a coordinate.'],
      ['Habitat', 'Equipment', 'Specimens', 'Annotations', 'Night Survey', 'Coordinates', 'Unmapped']),
    theme('darkroom', 'Darkroom', 'photo', 'lightbox', ['#0b0b0d', '#ededf0', '#d4d4d8'],
      'Near-black walls and silver labels so photographs glow. Minimal chrome, maximum image.',
      ['Exposures', 'Contact Sheets', 'About', 'Developed in the dark.'],
      ['Daily', 'Technical', 'Still Life', 'Notes', 'Night', 'On Location', 'Prints']),
    theme('contact-sheet', 'Contact Sheet', 'photo', 'contact-sheet', ['#161514', '#eae8e3', '#f4a11f'],
      'A film contact sheet: charcoal base, framed thumbnails with numbered edges and monospace grease-pencil labels.',
      ['Rolls', 'Frames', 'Colophon', 'Proof, frame by frame.'],
      ['Everyday', 'Gear', 'Food', 'Notes', 'Night', 'Location', 'Proofs']),
    theme('polaroid', 'Polaroid', 'photo', 'photo-pile', ['#e9e6df', '#26241f', '#3a7ca5'],
      'Instant-photo charm: soft grey desk, white photo frames with a caption lip and a casual retro-blue accent.',
      ['Snapshots', 'The Pile', 'About', 'Shake it and see.'],
      ['Moments', 'Tinkering', 'Meals', 'Reads', 'Fun', 'Trips', 'Captions']),
  ],
});

// --- parsing ---------------------------------------------------------------------------------

const isText = (v) => typeof v === 'string' && v.trim() !== '';
const isObject = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
// A theme id names a style sheet and an attribute value on the blog: letters, digits, "-" and "_" only.
const THEME_ID = /^[A-Za-z0-9][A-Za-z0-9_-]{0,63}$/;

export function safeColor(v) {
  const s = typeof v === 'string' ? v.trim() : '';
  return /^#[0-9a-f]{3,8}$/i.test(s) ? s : 'transparent';
}

function decodeContent(text, encoding) {
  if (encoding !== undefined && encoding !== null && encoding !== 'base64') return text;
  const bin = atob(text.replace(/\s+/g, ''));
  const bytes = Uint8Array.from(bin, (c) => c.charCodeAt(0));
  return new TextDecoder().decode(bytes);
}

// The host's contents answer wraps the file: a text `content` and no themes list of its own.
const isContentsAnswer = (v) => isObject(v) && typeof v.content === 'string' && !Array.isArray(v.themes);

function toObject(payload) {
  const data = typeof payload === 'string' ? JSON.parse(payload) : payload;
  return isContentsAnswer(data) ? JSON.parse(decodeContent(data.content, data.encoding)) : data;
}

// payload: the host's contents answer, a JSON text, or the catalogue itself -> {categories, themes}.
export function parseCatalogue(payload) {
  const data = toObject(payload);
  if (!isObject(data)) throw new Error('themeCatalogue: payload is not an object');
  const seen = new Set();
  const themes = (Array.isArray(data.themes) ? data.themes : []).filter((t) => {
    if (!isObject(t) || !isText(t.id) || !isText(t.name) || !isObject(t.preview)) return false;
    if (!THEME_ID.test(t.id) || seen.has(t.id)) return false;
    seen.add(t.id);
    return true;
  });
  if (!themes.length) throw new Error('themeCatalogue: no valid themes in payload');
  const categories = (Array.isArray(data.categories) ? data.categories : [])
    .filter((c) => isObject(c) && isText(c.id) && isText(c.name));
  return { categories, themes };
}

// --- the live copy -----------------------------------------------------------------------------

function pageFetch() {
  return typeof globalThis.fetch === 'function' ? (...args) => globalThis.fetch(...args) : null;
}

// Never rejects: any failure answers the built-in catalogue. The page's fetch is read at call time, so
// on the native origin the request rides the fetch bridge.
export async function fetchLiveCatalogue(fetchFn) {
  const doFetch = typeof fetchFn === 'function' ? fetchFn : pageFetch();
  if (!doFetch) return BAKED_CATALOGUE;
  try {
    const res = await doFetch(CATALOGUE_URL, {
      method: 'GET',
      headers: { Accept: 'application/vnd.github+json' },
      credentials: 'omit',
    });
    if (!res || !(res.status >= 200 && res.status <= 299)) return BAKED_CATALOGUE;
    return parseCatalogue(await res.text());
  } catch {
    return BAKED_CATALOGUE;
  }
}

// --- grouping and markup -----------------------------------------------------------------------

export const MORE_GROUP = { id: '_more', name: 'More' };

export function groupByCategory(catalogue) {
  const cat = catalogue && Array.isArray(catalogue.themes) ? catalogue : BAKED_CATALOGUE;
  const groups = [];
  const byId = new Map();
  for (const c of Array.isArray(cat.categories) ? cat.categories : []) {
    if (!c || byId.has(c.id)) continue;
    const g = { id: c.id, name: c.name, themes: [] };
    byId.set(c.id, g);
    groups.push(g);
  }
  const more = { ...MORE_GROUP, themes: [] };
  for (const t of cat.themes) {
    if (!t) continue;
    (byId.get(t.category) || more).themes.push(t);
  }
  groups.push(more);
  return groups.filter((g) => g.themes.length > 0);
}

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const esc = (v) => String(v ?? '').replace(/[&<>"']/g, (c) => ENTITIES[c]);

export function themeCardHTML(theme, checked) {
  const p = isObject(theme?.preview) ? theme.preview : {};
  const on = !!checked;
  return '<button type="button" class="vytp-card' + (on ? ' sel' : '') + '" role="radio" aria-checked="' + on + '"'
    + ' tabindex="' + (on ? 0 : -1) + '" data-theme="' + esc(theme?.id) + '">'
    + '<span class="vytp-sw" aria-hidden="true" style="background:' + safeColor(p.bg) + '">'
    + '<span class="vytp-dot" style="background:' + safeColor(p.accent) + '"></span>'
    + '<span class="vytp-bar" style="background:' + safeColor(p.ink) + '"></span></span>'
    + '<span class="vytp-tx"><span class="vytp-nm">' + esc(theme?.name) + '</span>'
    + '<span class="vytp-ds">' + esc(theme?.description) + '</span></span></button>';
}

export const hasTheme = (catalogue, id) => Array.isArray(catalogue?.themes) && catalogue.themes.some((t) => t && t.id === id);

export function pickerBodyHTML(catalogue, selectedId) {
  const cat = catalogue && Array.isArray(catalogue.themes) ? catalogue : BAKED_CATALOGUE;
  const selected = hasTheme(cat, selectedId) ? selectedId : cat.themes[0]?.id;
  return groupByCategory(cat).map((g) => '<div class="vytp-cat" role="group" aria-label="' + esc(g.name) + '">'
    + '<div class="vytp-cat-h" aria-hidden="true">' + esc(g.name) + '</div>'
    + '<div class="vytp-grid">' + g.themes.map((t) => themeCardHTML(t, t.id === selected)).join('') + '</div></div>').join('');
}
