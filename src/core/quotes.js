// The quote library: records built from the data document, facet counts and filtering.
// Loaded on demand; the data itself is a separate chunk read by `loadQuotes`.

export const THEMES = Object.freeze([
  'Life', 'Love', 'Work & ambition', 'Creativity & art', 'Science & knowledge', 'Failure & resilience',
  'Time', 'Nature', 'Wisdom', 'Humour', 'Freedom', 'Courage',
]);
export const TONES = Object.freeze(['inspiring', 'wry', 'reflective', 'defiant', 'tender']);

const trim = (v) => (typeof v === 'string' ? v.trim() : '');

// Records {id, text, author, themes, tone, source}; entries without text are dropped, ids keep positions.
export function buildQuotes(data) {
  const list = data && Array.isArray(data.quotes) ? data.quotes : [];
  const out = [];
  list.forEach((q, i) => {
    if (!q || typeof q !== 'object') return;
    const text = trim(q.text);
    if (!text) return;
    out.push(Object.freeze({
      id: 'q' + i,
      text,
      author: trim(q.author) || 'Unknown',
      themes: Object.freeze((Array.isArray(q.themes) ? q.themes : []).map(String)),
      tone: trim(q.tone),
      source: trim(q.source),
    }));
  });
  return Object.freeze(out);
}

const byName = (a, b) => a.localeCompare(b);

function counts(values) {
  const m = new Map();
  for (const v of values) m.set(v, (m.get(v) || 0) + 1);
  return m;
}

export function themeFacets(list) {
  return [...counts(list.flatMap((q) => q.themes))]
    .map(([value, count]) => ({ value, count }))
    .sort((a, b) => b.count - a.count || byName(a.value, b.value));
}

export function toneFacets(list) {
  const m = counts(list.map((q) => q.tone));
  return TONES.filter((t) => m.has(t)).map((value) => ({ value, count: m.get(value) }));
}

export function authorFacets(list) {
  return [...counts(list.map((q) => q.author))]
    .map(([value, count]) => ({ value, count }))
    .sort((a, b) => byName(a.value, b.value));
}

// Lower case, accents removed, curly quotes as the apostrophe.
export function normalise(s) {
  return String(s ?? '').toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/[‘’“”]/g, "'").trim();
}

// OR within a facet, AND across facets and query terms.
export function filterQuotes(facets, list) {
  const f = facets || {};
  const themes = new Set(f.themes || []);
  const tones = new Set(f.tones || []);
  const authors = new Set(f.authors || []);
  const terms = normalise(f.query).split(/\s+/).filter(Boolean);
  return list.filter((q) => {
    if (themes.size && !q.themes.some((t) => themes.has(t))) return false;
    if (authors.size && !authors.has(q.author)) return false;
    if (tones.size && !tones.has(q.tone)) return false;
    if (!terms.length) return true;
    const hay = normalise(q.text + ' ' + q.author + ' ' + q.source);
    return terms.every((t) => hay.includes(t));
  });
}

// A quote with no known author ("Unknown") is attributed to its source alone, or to nothing.
export function formatAttribution(q) {
  const name = trim(q?.author);
  const author = name === 'Unknown' ? '' : name;
  const source = trim(q?.source);
  if (author && source) return author + ', ' + source;
  return author || source;
}

export const quoteForInsert = (q) => ({ text: trim(q?.text), cite: formatAttribution(q) });

// The handle the page awaits: the records with the helpers bound to them where a list defaults.
export function makeLibrary(data) {
  const QUOTES = buildQuotes(data);
  return Object.freeze({
    QUOTES, TONES, THEMES,
    themeFacets: (list = QUOTES) => themeFacets(list),
    toneFacets: (list = QUOTES) => toneFacets(list),
    authorFacets: (list = QUOTES) => authorFacets(list),
    filterQuotes: (facets, list = QUOTES) => filterQuotes(facets, list),
    formatAttribution, quoteForInsert,
  });
}

// The data is its own chunk in the build, fetched on the first opening of the library.
export async function loadQuotes() {
  const data = await import('../data/quotes.json');
  return makeLibrary(data.default);
}
