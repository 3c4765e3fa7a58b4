// The HTML sanitiser: DOMPurify with one policy, and a text-level fallback for when no DOM exists.
import DOMPurify from 'dompurify';
import { inert, normaliseUrl, regexStripFallback } from './sanitiseText.js';

export { normaliseUrl, regexStripFallback };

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
