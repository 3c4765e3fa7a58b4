// The HTML sanitiser's text-level fallback: the rules it applies when no DOM (or no DOMPurify) is
// there. The page's own wrapper uses it directly, without DOMPurify.
import { SAFE_IMAGE_DATA_URL, openTail } from './figures/svg.js';

// Removed with their content, then any stray tag of these names; base, meta, link and form tags
// would re-point, refresh or submit the page, and plaintext would swallow the rest of it, so they go
// too (their content stays).
const FALLBACK_ELEMENTS = ['script', 'iframe', 'object', 'embed', 'svg', 'math'];
const FALLBACK_TAGS = [...FALLBACK_ELEMENTS, 'use', 'base', 'meta', 'link', 'form', 'plaintext'];
const RAW_TEXT = new Set(['style', 'textarea', 'title', 'xmp', 'noembed', 'noframes', 'noscript']);
const MAX_PASSES = 64;

const fromCode = (code) => (Number.isFinite(code) && code >= 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '');

// A URL as a browser reads its scheme: references decoded, control characters and spaces gone.
export function normaliseUrl(value) {
  return String(value ?? '')
    .replace(/&#x([0-9a-f]+);?/gi, (_, h) => fromCode(parseInt(h, 16)))
    .replace(/&#(\d+);?/g, (_, d) => fromCode(parseInt(d, 10)))
    .replace(/&colon;/gi, ':')
    .replace(/&(?:tab|newline|nbsp);/gi, ' ')
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u0020]/g, '')
    .toLowerCase();
}

function removeElements(s, name) {
  const open = new RegExp('<' + name + '\\b', 'ig');
  const close = new RegExp('</' + name + '\\s*>', 'ig');
  let out = '';
  let from = 0;
  let m;
  while ((m = open.exec(s))) {
    close.lastIndex = open.lastIndex;
    const c = close.exec(s);
    if (!c) break;
    out += s.slice(from, m.index);
    from = close.lastIndex;
    open.lastIndex = from;
  }
  return from === 0 ? s : out + s.slice(from);
}

const STRAY_TAGS = new RegExp('</?(?:' + FALLBACK_TAGS.join('|') + ')\\b[^>]*(?:>|$)', 'gi');
const VALUE = '("[^"]*(?:"|$)|\'[^\']*(?:\'|$)|[^\\s>]*)';
const HANDLER = new RegExp('([\\s/"\'`])on\\w+\\s*=\\s*' + VALUE, 'gi');
const FORM_ACTION = new RegExp('([\\s/"\'`])formaction\\s*=\\s*' + VALUE, 'gi');
// Link and source attributes, and form actions (a form's own tags go, but the attribute is checked
// wherever it stands).
const LINK = new RegExp('([\\s/"\'`])((?:xlink:)?(?:href|src)|action)\\s*=\\s*' + VALUE, 'gi');

// A removed attribute takes a whitespace delimiter with it; any other delimiter stays.
const keepDelim = (d) => (/\s/.test(d) ? '' : d);

const unquote = (v) => {
  const q = v[0];
  if (q !== '"' && q !== "'") return v;
  return v.length > 1 && v.endsWith(q) ? v.slice(1, -1) : v.slice(1);
};

function linkKept(raw) {
  const url = normaliseUrl(raw);
  if (url.startsWith('javascript:') || url.startsWith('vbscript:')) return false;
  if (url.startsWith('data:')) return SAFE_IMAGE_DATA_URL.test(raw.trim());
  return true;
}

function fallbackPass(s) {
  let t = s;
  for (const name of FALLBACK_ELEMENTS) t = removeElements(t, name);
  t = t.replace(STRAY_TAGS, '');
  t = t.replace(HANDLER, (_, d) => keepDelim(d));
  t = t.replace(FORM_ACTION, (_, d) => keepDelim(d));
  t = t.replace(LINK, (m, d, _name, v) => (linkKept(unquote(v)) ? m : keepDelim(d)));
  return t;
}

// What is left open at the end (a cut-off tag or comment, an unclosed raw-text element) is closed
// or dropped, so the result can be placed next to other markup without swallowing it.
function closeTail(s) {
  const tail = openTail(s, RAW_TEXT);
  if (!tail) return s;
  if (tail.cut !== undefined) return s.slice(0, tail.cut);
  return s + '</' + tail.close + '>';
}

export const inert = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/=/g, '&#61;');

// The text-level rules, repeated until a pass changes nothing. An input that keeps reassembling
// past the pass limit is returned as inert text.
export function regexStripFallback(html) {
  let t = html == null ? '' : String(html);
  for (let i = 0; i < MAX_PASSES; i += 1) {
    const next = closeTail(fallbackPass(t));
    if (next === t) return t;
    t = next;
  }
  return inert(String(html));
}
