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

// The config an instance was last given with setConfig, so a call only parses its policy when the
// instance last ran another one (parsing it cost as much as the sanitising itself).
const configured = new WeakMap();

function configure(purify, config) {
  if (configured.get(purify) === config) return;
  purify.setConfig(config);
  configured.set(purify, config);
}

// One DOMPurify run, serialised so that parsing the text gives back the same tree: the newline
// the parser drops after <pre>, <textarea> and <listing> is written out again. With a scratch
// document the text is parsed into one of its elements and sanitised there, as DOMPurify does when
// it has no DOMParser (a new parsed document per call cost twenty times as much). Each call takes a
// scratch document of its own: every in-place run leaves a node iterator on the document it ran in,
// which each later parse there pays for, and a document dropped after its call holds no nodes after it.
function purifyOnce(purify, text, policy, way) {
  let body;
  const scratch = way.inert && scratchOf(way.document);
  if (scratch && typeof purify.setConfig === 'function') {
    configure(purify, way.inPlace);
    body = scratch.createElement('div');
    body.innerHTML = text;
    purify.sanitize(body);
  } else if (typeof purify.setConfig === 'function') {
    configure(purify, way.returnDom);
    body = purify.sanitize(text);
  } else {
    body = purify.sanitize(text, way.returnDom);
  }
  if (!body || typeof body.querySelectorAll !== 'function') {
    configured.delete(purify);
    purify.clearConfig?.();
    return String(purify.sanitize(text, policy));
  }
  for (const el of body.querySelectorAll('pre, textarea, listing')) {
    const first = el.firstChild;
    if (first && first.nodeType === 3 && first.data.startsWith('\n')) first.data = '\n' + first.data;
  }
  return body.innerHTML;
}

// Misnested markup can parse into a tree that its own text does not reproduce; sanitising again
// until the text settles makes the result its own fixed point. Text that comes back unchanged is
// one already (sanitising is deterministic), which is the usual case for stored blocks.
function purifyStable(purify, text, policy, way) {
  let out = purifyOnce(purify, text, policy, way);
  if (out === text) return out;
  for (let i = 0; i < MAX_PURIFY_ROUNDS; i += 1) {
    const next = purifyOnce(purify, out, policy, way);
    if (next === out) break;
    out = next;
  }
  return out;
}

// Text that is already what sanitising it would give: plain text with the four entities the
// serialiser writes, and well-nested inline formatting tags without attributes (most stored
// paragraphs). Anything else (an attribute, another tag, a raw <, >, & or no-break space, a
// carriage return or NUL the parser would change, misnesting) goes through DOMPurify.
const FORMATTING = new Set(['b', 'i', 'em', 'strong', 'u', 's', 'code', 'sub', 'sup', 'mark', 'small']);
const TOKEN = /<(\/?)([a-z]+)>|&(?:amp|lt|gt|nbsp);|[<>&\u00a0\r\0]/g;

export function alreadyClean(text) {
  const open = [];
  TOKEN.lastIndex = 0;
  for (let m = TOKEN.exec(text); m; m = TOKEN.exec(text)) {
    const [token, close, tag] = m;
    if (tag === undefined) {
      if (token.length === 1) return false;
    } else if (tag === 'br' && !close) {
      continue;
    } else if (!FORMATTING.has(tag)) {
      return false;
    } else if (!close) {
      open.push(tag);
    } else if (open.pop() !== tag) {
      return false;
    }
  }
  return open.length === 0;
}

// An inert document of the page's (no script runs in it and nothing loads), to parse into.
function scratchOf(doc) {
  try {
    return doc?.implementation?.createHTMLDocument('') || null;
  } catch {
    return null;
  }
}

// A sanitiser over one DOMPurify instance (or none): the policy when it can run, else the fallback
// (which keeps no SVG). `document` is the one the instance works in (the page's by default).
export function makeHtmlSanitiser(purify, policy = HTML_POLICY, { document = globalThis.document } = {}) {
  let way = null;
  return function sanitiseHtml(html) {
    const text = toText(html);
    if (purify && purify.isSupported !== false && typeof purify.sanitize === 'function') {
      if (alreadyClean(text)) return text;
      try {
        way ??= { document, inert: !!scratchOf(document), inPlace: { ...policy, IN_PLACE: true }, returnDom: { ...policy, RETURN_DOM: true } };
        return purifyStable(purify, text, policy, way);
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
export function usePurify(purify, options) {
  current = makeHtmlSanitiser(purify, HTML_POLICY, options);
  currentMarkup = makeHtmlSanitiser(purify, MARKUP_POLICY, options);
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
