// The HTML sanitiser: DOMPurify with one policy, and a text-level fallback for when no DOM exists.
import DOMPurify from 'dompurify';
import { SAFE_IMAGE_DATA_URL, openTail } from './figures/svg.js';

export const HTML_POLICY = Object.freeze({
  USE_PROFILES: Object.freeze({ html: true }),
  FORBID_TAGS: Object.freeze(['script', 'iframe', 'object', 'embed', 'svg', 'math', 'style', 'form']),
  FORBID_ATTR: Object.freeze(['formaction']),
  ALLOW_UNKNOWN_PROTOCOLS: false,
});

// The same policy with the SVG profile added, for author markup that may draw (a widget's own panels):
// the SVG profile keeps out script, foreign objects, animation and use elements, and style elements
// stay forbidden, since one inside an SVG would style the whole page.
export const MARKUP_POLICY = Object.freeze({
  ...HTML_POLICY,
  USE_PROFILES: Object.freeze({ html: true, svg: true, svgFilters: true }),
  FORBID_TAGS: Object.freeze(HTML_POLICY.FORBID_TAGS.filter((t) => t !== 'svg')),
});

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

const inert = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/=/g, '&#61;');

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

function toText(html) {
  if (html == null) return '';
  try {
    return String(html);
  } catch {
    return '';
  }
}

const MAX_PURIFY_ROUNDS = 4;

// One DOMPurify run, serialised so that parsing the text gives back the same tree: the newline
// the parser drops after <pre>, <textarea> and <listing> is written out again.
function purifyOnce(purify, text, policy) {
  const body = purify.sanitize(text, { ...policy, RETURN_DOM: true });
  if (!body || typeof body.querySelectorAll !== 'function') return String(purify.sanitize(text, policy));
  for (const el of body.querySelectorAll('pre, textarea, listing')) {
    const first = el.firstChild;
    if (first && first.nodeType === 3 && first.data.startsWith('\n')) first.data = '\n' + first.data;
  }
  return body.innerHTML;
}

// Misnested markup can parse into a tree that its own text does not reproduce; sanitising again
// until the text settles makes the result its own fixed point.
function purifyStable(purify, text, policy) {
  let out = purifyOnce(purify, text, policy);
  for (let i = 0; i < MAX_PURIFY_ROUNDS; i += 1) {
    const next = purifyOnce(purify, out, policy);
    if (next === out) break;
    out = next;
  }
  return out;
}

// A sanitiser over one DOMPurify instance (or none): the policy when it can run, else the fallback
// (which keeps no SVG).
export function makeHtmlSanitiser(purify, policy = HTML_POLICY) {
  return function sanitiseHtml(html) {
    const text = toText(html);
    if (purify && purify.isSupported !== false && typeof purify.sanitize === 'function') {
      try {
        return purifyStable(purify, text, policy);
      } catch {}
    }
    try {
      return regexStripFallback(text);
    } catch {
      return inert(text);
    }
  };
}

let current = makeHtmlSanitiser(DOMPurify);
let currentMarkup = makeHtmlSanitiser(DOMPurify, MARKUP_POLICY);

// The page's DOMPurify is the default; engine code without a window (tests) can hand in one bound to
// its own DOM, or null for the fallback alone.
export function usePurify(purify) {
  current = makeHtmlSanitiser(purify);
  currentMarkup = makeHtmlSanitiser(purify, MARKUP_POLICY);
}

// Author markup that may hold SVG, under MARKUP_POLICY.
export function sanitiseMarkup(html) {
  return currentMarkup(html);
}

export function sanitiseHtml(html) {
  return current(html);
}

export function stripUnsafeHtml(html) {
  return current(html == null ? '' : html);
}
