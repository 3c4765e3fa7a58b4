// A post's references and the footnote markers that cite them: ids, marker HTML, numbering by first
// use (as the blog's footnotes number), deleting and moving references, reading a DOI or PubMed ID
// out of pasted text, and Vancouver references from Crossref work records.
import { CITATION_ID, decodeEntities, escAttr, escText } from './blocks/codec.js';
import { stripUnsafeHtml } from './sanitise.js';

export const EMPTY_REFERENCE = '(empty reference)';
export const UNKNOWN_REFERENCE = 'Unknown reference';
// What an unknown marker shows: it publishes as plain text, so it takes no footnote number.
export const UNKNOWN_MARK = '?';

const str = (v) => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');
const list = (citations) => (Array.isArray(citations) ? citations.filter((c) => c && typeof c === 'object') : []);

// ---- ids and records ----

export function nextCitationId(citations) {
  let max = 0;
  for (const c of list(citations)) {
    const m = /^c(\d+)$/.exec(str(c.id));
    if (m) max = Math.max(max, Number(m[1]));
  }
  return 'c' + (max + 1);
}

// The list with a new reference appended, and its id.
export function addCitation(citations, text) {
  const id = nextCitationId(citations);
  return { citations: [...list(citations), { id, text: str(text).trim() }], id };
}

export function getCitation(citations, id) {
  return list(citations).find((c) => c.id === id) || null;
}

// The reference at index swapped with its neighbour (delta -1 up, +1 down); the same list when it cannot move.
export function moveCitation(citations, index, delta) {
  const all = list(citations);
  const to = index + delta;
  if (!Number.isInteger(index) || index < 0 || index >= all.length || to < 0 || to >= all.length) return all;
  const out = [...all];
  [out[index], out[to]] = [out[to], out[index]];
  return out;
}

// A reference publishes a definition line only with a valid id; markers of any other id render as plain text.
function definedIds(citations) {
  return new Set(list(citations).map((c) => str(c.id)).filter((id) => CITATION_ID.test(id)));
}

// ---- markers in HTML ----

// An opening tag's attributes, quoted values read whole; marker recognition matches the body writer's.
const ATTRS = '((?:[^>"\']|"[^"]*"|\'[^\']*\')*)';
const SUP = () => new RegExp('<sup\\b' + ATTRS + '>([\\s\\S]*?)</sup\\s*>', 'gi');

function markerId(attrs) {
  const cls = /\sclass\s*=\s*"([^"]*)"/i.exec(' ' + attrs);
  if (!cls || !cls[1].split(/\s+/).includes('fn-ref')) return null;
  const fn = /\sdata-fn\s*=\s*(?:"([^"]*)"|'([^']*)')/i.exec(' ' + attrs);
  return fn ? decodeEntities(fn[1] ?? fn[2]) : '';
}

export function citeMarkerHtml(id, label = '1', title = '') {
  const t = title ? ' title="' + escAttr(title) + '"' : '';
  return '<sup class="fn-ref" data-fn="' + escAttr(id) + '" contenteditable="false"' + t + '>' + escText(label) + '</sup>';
}

// Marker ids in one HTML text, in order, repeats kept.
export function markerIds(html) {
  const ids = [];
  for (const m of str(html).matchAll(SUP())) {
    const id = markerId(m[1]);
    if (id !== null) ids.push(id);
  }
  return ids;
}

// The HTML of each block that can hold markers, in document order.
export function markerHtmls(blocks) {
  const out = [];
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    if (b.type === 'text') out.push(str(b.html));
    else if (b.type === 'quote') out.push(str(b.html !== undefined && b.html !== null ? b.html : b.text));
  }
  return out;
}

// Footnote numbers by first use: {ids: cited ids in first-use order, numbers: Map id -> number}.
// Only ids the post defines are numbered, as on the blog.
export function numberCitations(htmls, citations) {
  const known = definedIds(citations);
  const numbers = new Map();
  for (const html of htmls) {
    for (const id of markerIds(html)) {
      if (known.has(id) && !numbers.has(id)) numbers.set(id, numbers.size + 1);
    }
  }
  return { ids: [...numbers.keys()], numbers };
}

export function citedIds(blocks, citations) {
  return numberCitations(markerHtmls(blocks), citations).ids;
}

// What a marker shows and its tooltip.
export function markerFace(id, numbers, citations) {
  const n = numbers.get(id);
  if (!n) return { label: UNKNOWN_MARK, title: UNKNOWN_REFERENCE };
  const text = str(getCitation(citations, id)?.text).trim();
  return { label: String(n), title: n + '. ' + (text || EMPTY_REFERENCE) };
}

// One HTML text with every marker rewritten to its number, tooltip and non-editable state.
export function renumberHtml(html, numbers, citations) {
  return str(html).replace(SUP(), (m, attrs) => {
    const id = markerId(attrs);
    if (id === null) return m;
    const face = markerFace(id, numbers, citations);
    return citeMarkerHtml(id, face.label, face.title);
  });
}

// Blocks with every marker renumbered, and the cited ids in first-use order.
export function renumberBlocks(blocks, citations) {
  const all = Array.isArray(blocks) ? blocks : [];
  const { ids, numbers } = numberCitations(markerHtmls(all), citations);
  const out = all.map((b) => {
    if (!b || typeof b !== 'object') return b;
    if (b.type === 'text' && typeof b.html === 'string') return { ...b, html: renumberHtml(b.html, numbers, citations) };
    if (b.type === 'quote' && typeof b.html === 'string') return { ...b, html: renumberHtml(b.html, numbers, citations) };
    return b;
  });
  return { blocks: out, ids };
}

// The same numbering over a live element tree (the canvas): markers in document order.
export function renumberCiteMarkers(root, citations) {
  const known = definedIds(citations);
  const numbers = new Map();
  const markers = [...root.querySelectorAll('sup.fn-ref')];
  for (const el of markers) {
    const id = el.getAttribute('data-fn') || '';
    if (known.has(id) && !numbers.has(id)) numbers.set(id, numbers.size + 1);
  }
  for (const el of markers) {
    const face = markerFace(el.getAttribute('data-fn') || '', numbers, citations);
    if (el.textContent !== face.label) el.textContent = face.label;
    el.setAttribute('title', face.title);
    el.setAttribute('contenteditable', 'false');
  }
  return [...numbers.keys()];
}

// ---- deleting a reference ----

export function citesIn(html, id) {
  return markerIds(html).includes(id);
}

export function removeCiteMarkers(html, id) {
  return stripUnsafeHtml(str(html)).replace(SUP(), (m, attrs) => (markerId(attrs) === id ? '' : m));
}

// {blocks, citations, cited}: the reference gone from the list and its markers from every block;
// the other markers renumbered. `cited` says whether the author must be asked first.
export function deleteCitation(blocks, citations, id) {
  const all = Array.isArray(blocks) ? blocks : [];
  const cited = markerHtmls(all).some((h) => citesIn(h, id));
  const stripped = all.map((b) => {
    if (!b || typeof b !== 'object' || (b.type !== 'text' && b.type !== 'quote')) return b;
    if (typeof b.html !== 'string' || !citesIn(b.html, id)) return b;
    return { ...b, html: removeCiteMarkers(b.html, id) };
  });
  const rest = list(citations).filter((c) => c.id !== id);
  return { ...renumberBlocks(stripped, rest), citations: rest, cited };
}

// ---- pasted identifiers ----

const DOI = /\b10\.\d{4,9}\/[^\s"<>]+/i;

export function extractDoi(value) {
  const m = DOI.exec(str(value).replace(/\s+/g, ' '));
  return m ? m[0].replace(/[.,;)\]]+$/, '').toLowerCase() : '';
}

export function extractPubmedId(value) {
  const v = str(value).trim();
  if (/^\d{1,9}$/.test(v)) return v;
  const page = /pubmed(?:\.ncbi\.nlm\.nih\.gov)?\/(\d{1,9})(?![\d])/i.exec(v);
  if (page) return page[1];
  const query = /[?&](?:id|term)=(\d{1,9})(?=$|[&#])/i.exec(v);
  return query ? query[1] : '';
}

// ---- Vancouver references ----

export const clean = (v) => str(v).replace(/\s+/g, ' ').trim();

export function dot(v) {
  const s = clean(v);
  return !s || /[.?!]$/.test(s) ? s : s + '.';
}

export function assemble(...parts) {
  return parts.map(clean).filter(Boolean).join(' ').replace(/ +/g, ' ').trim();
}

const first = (v) => (Array.isArray(v) ? v[0] : v);

export function authorName(a) {
  if (!a || typeof a !== 'object') return clean(a);
  const family = clean(a.family ?? a.lastName);
  const given = clean(a.given ?? a.firstName);
  if (family && given) {
    const initials = given.split(/[\s.-]+/).filter(Boolean).map((p) => p[0].toUpperCase()).join('');
    return initials ? family + ' ' + initials : family;
  }
  return family || clean(a.name) || clean(a.literal);
}

export function authorList(authors) {
  const names = (Array.isArray(authors) ? authors : []).map(authorName).filter(Boolean);
  if (names.length <= 6) return names.join(', ');
  return names.slice(0, 6).join(', ') + ', et al';
}

function issuedYear(issued) {
  const parts = issued && typeof issued === 'object' ? issued['date-parts'] : null;
  const y = Array.isArray(parts) && Array.isArray(parts[0]) ? Number(parts[0][0]) : NaN;
  return Number.isFinite(y) && parts[0][0] !== null && parts[0][0] !== '' ? String(y) : '';
}

export function yearVolumePages(message) {
  const m = message && typeof message === 'object' ? message : {};
  const year = issuedYear(m.issued);
  const volume = clean(m.volume);
  const issue = clean(m.issue);
  const pages = str(m.page).replace(/\s+/g, '');
  if (!year && !volume && !pages) return '';
  let s = year;
  if (volume) s += (year ? ';' : '') + volume + (issue ? '(' + issue + ')' : '');
  if (pages) s += (s ? ':' : '') + pages;
  return s + '.';
}

export function crossrefToVancouver(message, doi) {
  const m = message && typeof message === 'object' ? message : {};
  const journal = clean(first(m['short-container-title'])) || clean(first(m['container-title']));
  const reference = assemble(dot(authorList(m.author)), dot(first(m.title)), dot(journal), yearVolumePages(m));
  const id = clean(doi || m.DOI).toLowerCase();
  return id ? assemble(reference, 'doi: ' + id + '.') : reference;
}

// ---- tidying ----

export const TIDY_MESSAGES = Object.freeze({
  tooShort: 'Nothing to tidy yet — add some text first.',
  done: 'Reference tidied ✓',
  failedTitle: 'Could not tidy reference',
});

// The body of POST "/citations/format" for a reference's text, or null when there is too little to tidy.
export function tidyRequest(text) {
  const raw = str(text).trim();
  return raw.length < 4 ? null : { raw, style: 'vancouver' };
}
