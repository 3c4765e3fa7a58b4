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

function toText(html) {
  if (html == null) return '';
  try {
    return String(html);
  } catch {
    return '';
  }
}

const DOM_POLICY = Object.freeze({ ...HTML_POLICY, RETURN_DOM: true });
const MAX_PURIFY_ROUNDS = 4;

// One DOMPurify run, serialised so that parsing the text gives back the same tree: the newline
// the parser drops after <pre>, <textarea> and <listing> is written out again.
function purifyOnce(purify, text) {
  const body = purify.sanitize(text, DOM_POLICY);
  if (!body || typeof body.querySelectorAll !== 'function') return String(purify.sanitize(text, HTML_POLICY));
  for (const el of body.querySelectorAll('pre, textarea, listing')) {
    const first = el.firstChild;
    if (first && first.nodeType === 3 && first.data.startsWith('\n')) first.data = '\n' + first.data;
  }
  return body.innerHTML;
}

// Misnested markup can parse into a tree that its own text does not reproduce; sanitising again
// until the text settles makes the result its own fixed point.
function purifyStable(purify, text) {
  let out = purifyOnce(purify, text);
  for (let i = 0; i < MAX_PURIFY_ROUNDS; i += 1) {
    const next = purifyOnce(purify, out);
    if (next === out) break;
    out = next;
  }
  return out;
}

// A sanitiser over one DOMPurify instance (or none): the policy when it can run, else the fallback.
export function makeHtmlSanitiser(purify) {
  return function sanitiseHtml(html) {
    const text = toText(html);
    if (purify && purify.isSupported !== false && typeof purify.sanitize === 'function') {
      try {
        return purifyStable(purify, text);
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

// The page's DOMPurify is the default; engine code without a window (tests) can hand in one bound to
// its own DOM, or null for the fallback alone.
export function usePurify(purify) {
  current = makeHtmlSanitiser(purify);
}

export function sanitiseHtml(html) {
  return current(html);
}

export function stripUnsafeHtml(html) {
  return current(html == null ? '' : html);
}
