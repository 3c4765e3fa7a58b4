// SVG text tools: the one SVG sanitiser, its canonical CSS form and the markup scanner it relies on.
//
// `sanitise` is a text filter, not a parser: every rule applies to the whole text (text content and
// attribute values included), so that no reading of the result — inline in HTML, inside an HTML
// integration point, or as an XML document — can find a script, a handler, an outside link or a
// tag that leaves the figure. The rules repeat until a pass changes nothing.

// An image data URL a figure may embed (anchored at the start only).
export const SAFE_IMAGE_DATA_URL = /^data:image\/(?:png|jpeg|jpg|gif|webp|avif);base64,/i;

// The properties a figure's style element may keep, in this order.
export const STYLE_ALLOWED_PROPS = Object.freeze([
  'animation', 'animation-name', 'animation-duration', 'animation-timing-function', 'animation-delay',
  'animation-iteration-count', 'animation-direction', 'animation-fill-mode', 'animation-play-state',
  'transform', 'transform-origin', 'transform-box', 'opacity', 'stroke-width', 'stroke-dasharray',
  'stroke-dashoffset',
]);
const ALLOWED_PROP = new Set(STYLE_ALLOWED_PROPS);

// Removed with their content: script, foreign objects and SMIL animation.
const ELEMENT_GROUPS = [
  ['script'],
  ['foreignObject'],
  ['animate', 'set', 'animateTransform', 'animateMotion'],
];

// Element names a figure may hold. Any other tag (HTML elements that would leave the SVG, frames,
// objects, forms, MathML) is removed by itself, its text staying as text.
const SVG_ELEMENTS = new Set([
  'svg', 'g', 'defs', 'symbol', 'use', 'switch', 'a', 'view', 'title', 'desc', 'metadata', 'style',
  'circle', 'ellipse', 'line', 'path', 'polygon', 'polyline', 'rect', 'text', 'tspan', 'textpath',
  'image', 'marker', 'clippath', 'mask', 'pattern', 'lineargradient', 'radialgradient', 'stop', 'filter',
  'feblend', 'fecolormatrix', 'fecomponenttransfer', 'fecomposite', 'feconvolvematrix',
  'fediffuselighting', 'fedisplacementmap', 'fedistantlight', 'fedropshadow', 'feflood', 'fefunca',
  'fefuncb', 'fefuncg', 'fefuncr', 'fegaussianblur', 'feimage', 'femerge', 'femergenode',
  'femorphology', 'feoffset', 'fepointlight', 'fespecularlighting', 'fespotlight', 'fetile',
  'feturbulence', 'mpath', 'animatecolor',
]);

const MAX_PASSES = 64;
const MAX_CSS_DEPTH = 16;
const WS = /[\t\n\f\r ]/;
const ALPHA = /[A-Za-z]/;

const esc = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const NAME_END = '(?![A-Za-z0-9_])';

// Where the tag opening at `i` ("<" then a letter, or "</" then a letter) ends, following the HTML
// tokenizer's rules for attributes and quotes: the index after its ">", or -1 when the text ends first.
export function tagEnd(s, i) {
  const n = s.length;
  let j = i + 1;
  if (s[j] === '/') j += 1;
  while (j < n && !WS.test(s[j]) && s[j] !== '/' && s[j] !== '>') j += 1;
  for (;;) {
    while (j < n && (WS.test(s[j]) || s[j] === '/')) j += 1;
    if (j >= n) return -1;
    if (s[j] === '>') return j + 1;
    j += 1;
    while (j < n && !WS.test(s[j]) && s[j] !== '/' && s[j] !== '>' && s[j] !== '=') j += 1;
    while (j < n && WS.test(s[j])) j += 1;
    if (j >= n) return -1;
    if (s[j] !== '=') continue;
    j += 1;
    while (j < n && WS.test(s[j])) j += 1;
    if (j >= n) return -1;
    const q = s[j];
    if (q === '"' || q === "'") {
      const k = s.indexOf(q, j + 1);
      if (k < 0) return -1;
      j = k + 1;
    } else if (q === '>') {
      return j + 1;
    } else {
      while (j < n && !WS.test(s[j]) && s[j] !== '>') j += 1;
    }
  }
}

function commentEnd(s, i) {
  // i points at "<!--"
  if (s.startsWith('<!-->', i)) return i + 5;
  if (s.startsWith('<!--->', i)) return i + 6;
  const re = /--!?>/g;
  re.lastIndex = i + 4;
  const m = re.exec(s);
  return m ? m.index + m[0].length : -1;
}

// Scans markup as the HTML tokenizer would and reports what is left open at the end of the text:
// {cut} the start of an unterminated tag or comment, or {close} the name of a raw-text element
// (one of `rawText`) whose closing tag never comes; null when everything is closed.
export function openTail(s, rawText = new Set()) {
  const n = s.length;
  let i = 0;
  for (;;) {
    const lt = s.indexOf('<', i);
    if (lt < 0 || lt + 1 >= n) return null;
    const c = s[lt + 1];
    if (c === '!') {
      if (s.startsWith('<!--', lt)) {
        const end = commentEnd(s, lt);
        if (end < 0) return { cut: lt };
        i = end;
      } else {
        const end = s.indexOf('>', lt + 2);
        if (end < 0) return { cut: lt };
        i = end + 1;
      }
    } else if (c === '?') {
      const end = s.indexOf('>', lt + 2);
      if (end < 0) return { cut: lt };
      i = end + 1;
    } else if (c === '/' && !ALPHA.test(s[lt + 2] || '')) {
      if (lt + 2 >= n) return { cut: lt };
      const end = s.indexOf('>', lt + 2);
      if (end < 0) return { cut: lt };
      i = end + 1;
    } else if (ALPHA.test(c) || c === '/') {
      const end = tagEnd(s, lt);
      if (end < 0) return { cut: lt };
      i = end;
      if (c !== '/') {
        const name = /^<([^\t\n\f\r />]*)/.exec(s.slice(lt, lt + 64))[1].toLowerCase();
        if (rawText.has(name)) {
          const closer = new RegExp('</' + esc(name) + '(?=[\\t\\n\\f\\r />])', 'ig');
          closer.lastIndex = end;
          const m = closer.exec(s);
          if (!m) return { close: name };
          i = m.index;
        }
      }
    } else {
      i = lt + 1;
    }
  }
}

// Removes each element named `name` together with everything up to the first following closing tag
// of that name. Only opening tags that are not self-closing start an element.
function removePaired(s, name) {
  const open = new RegExp('<' + esc(name) + NAME_END + '[^>]*>', 'ig');
  const close = new RegExp('</' + esc(name) + '\\s*>', 'ig');
  let out = '';
  let from = 0;
  let m;
  while ((m = open.exec(s))) {
    if (/\/\s*>$/.test(m[0])) continue;
    close.lastIndex = open.lastIndex;
    const c = close.exec(s);
    if (!c) break;
    out += s.slice(from, m.index);
    from = close.lastIndex;
    open.lastIndex = from;
  }
  return from === 0 ? s : out + s.slice(from);
}

function removeGroup(s, names) {
  let t = s;
  for (const name of names) {
    t = removePaired(t, name);
    t = t.replace(new RegExp('<' + esc(name) + NAME_END + '[^>]*?/\\s*>', 'ig'), '');
    t = t.replace(new RegExp('</?' + esc(name) + NAME_END + '[^>]*(?:>|$)', 'ig'), '');
  }
  return t;
}

// CDATA sections: inside a style element their markers go and the CSS stays; anywhere else their
// text is written escaped, so no reading of the result sees a CDATA section.
function unwrapCdata(s) {
  if (!s.includes('<![CDATA[')) return s;
  const marks = [...s.matchAll(/<(\/?)style/gi)].map((t) => ({ at: t.index, open: t[1] !== '/' }));
  const re = /<!\[CDATA\[([\s\S]*?)(?:\]\]>|$)/g;
  let next = 0;
  let inStyle = false;
  let out = '';
  let from = 0;
  let m;
  while ((m = re.exec(s))) {
    for (; next < marks.length && marks[next].at < m.index; next += 1) inStyle = marks[next].open;
    out += s.slice(from, m.index) + (inStyle ? m[1] : escText(m[1]));
    from = re.lastIndex;
    if (m[0].length === 0) re.lastIndex += 1;
  }
  return from === 0 ? s : out + s.slice(from);
}

function removeDeclarations(s) {
  let t = unwrapCdata(s);
  t = t.replace(/<!--(?:-?>|[\s\S]*?(?:--!?>|$))/g, '');
  t = t.replace(/<![^>]*(?:>|$)/g, '');
  t = t.replace(/<\?[^>]*(?:>|$)/g, '');
  t = t.replace(/<\/(?![A-Za-z])[^>]*(?:>|$)/g, '');
  return t;
}

function removeForeignTags(s) {
  return s.replace(/<\/?([A-Za-z][^\t\n\f\r />]*)[^>]*(?:>|$)/g, (tag, name) =>
    (SVG_ELEMENTS.has(name.toLowerCase()) ? tag : ''));
}

const DELIM = '([\\s/"\'`])';
const VALUE = '("[^"]*(?:"|$)|\'[^\']*(?:\'|$)|[^\\s>]*)';
const HANDLER = new RegExp(DELIM + 'on[A-Za-z0-9_]+\\s*=\\s*' + VALUE, 'gi');

// Applies edit to the text of every tag, leaving text and style content between tags as written.
function inTags(s, edit) {
  let out = '';
  let from = 0;
  for (let i = s.indexOf('<'); i >= 0 && i < s.length; i = s.indexOf('<', i + 1)) {
    if (!ALPHA.test((s[i + 1] === '/' ? s[i + 2] : s[i + 1]) || '')) continue;
    const found = tagEnd(s, i);
    const end = found < 0 ? s.length : found;
    out += s.slice(from, i) + edit(s.slice(i, end));
    from = end;
    i = end - 1;
  }
  return from === 0 ? s : out + s.slice(from);
}

function removeHandlers(s) {
  return inTags(s, (tag) => {
    let t = tag;
    for (;;) {
      const next = t.replace(HANDLER, '$1');
      if (next === t) return t;
      t = next;
    }
  });
}

const LINK_QUOTED = new RegExp(DELIM + '(?:[A-Za-z_][\\w.-]*:)?(?:href|src)\\s*=\\s*("[^"]*(?:"|$)|\'[^\']*(?:\'|$))', 'gi');
const LINK_BARE = new RegExp(DELIM + '(?:[A-Za-z_][\\w.-]*:)?(?:href|src)\\s*=\\s*(?!["\'])([^\\s">]*)', 'gi');

const unquote = (v) => {
  const q = v[0];
  if (q !== '"' && q !== "'") return v;
  return v.endsWith(q) && v.length > 1 ? v.slice(1, -1) : v.slice(1);
};

function linkKept(value) {
  const v = unquote(value).trim();
  return v.startsWith('#') || SAFE_IMAGE_DATA_URL.test(v);
}

function filterLinks(s) {
  return inTags(s, (tag) => tag
    .replace(LINK_QUOTED, (m, d, v) => (linkKept(v) ? m : d))
    .replace(LINK_BARE, (m, d, v) => (linkKept(v) ? m : d)));
}

const NAMED_REFS = Object.assign(Object.create(null), {
  amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", colon: ':', semi: ';', lpar: '(', rpar: ')',
  bsol: '\\', sol: '/', num: '#', commat: '@', period: '.', comma: ',', excl: '!', equals: '=',
  lowbar: '_', hyphen: '-', dash: '-', tab: '\t', newline: '\n', nbsp: '\u00a0', lsqb: '[', rsqb: ']',
  lbrack: '[', rbrack: ']', lcub: '{', rcub: '}', lbrace: '{', rbrace: '}', ast: '*', plus: '+',
  percnt: '%', dollar: '$', quest: '?', vert: '|', grave: '`', hat: '^',
});

const fromCode = (code) => (Number.isFinite(code) && code >= 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '');

// Character references decoded as an attribute value is read; an unknown named reference is kept.
export function decodeCharRefs(s) {
  return String(s)
    .replace(/&#x([0-9a-f]+);?/gi, (_, h) => fromCode(parseInt(h, 16)))
    .replace(/&#(\d+);?/g, (_, d) => fromCode(parseInt(d, 10)))
    .replace(/&([A-Za-z][A-Za-z0-9]*);/g, (m, name) => {
      const ch = NAMED_REFS[name.toLowerCase()];
      return ch === undefined ? m : ch;
    });
}

const OUTSIDE_URL = /url\s*\(\s*(?!['"]?\s*#)/i;
const CSS_FETCH = /\\|image-set\s*\(|(?:^|[^a-z-])image\s*\(|src\s*\(|expression\s*\(|@import|-moz-binding|behavior|&[A-Za-z][A-Za-z0-9]*;/i;
const CSS_ATTRS = 'style|fill|stroke|filter|mask|clip-path|marker|marker-start|marker-mid|marker-end|cursor';
const ANY_ATTR = new RegExp(DELIM + '([^\\s/>"\'=]+)\\s*=\\s*' + VALUE, 'gi');
const CSS_ATTR = new RegExp(DELIM + '(?:' + CSS_ATTRS + ')\\s*=\\s*' + VALUE, 'gi');
const FETCH_ATTR = new RegExp(DELIM + '(?:srcset|srcdoc|ping)\\s*=\\s*' + VALUE, 'gi');

// Attributes that would reach outside the figure: source sets, frame documents, pings, url() references to anything
// but an element of the figure, and style or paint values that could hide one.
function filterFetching(s) {
  return inTags(s, (tag) => tag
    .replace(FETCH_ATTR, '$1')
    .replace(ANY_ATTR, (m, d, _name, v) => (OUTSIDE_URL.test(decodeCharRefs(unquote(v))) ? d : m))
    .replace(CSS_ATTR, (m, d, v) => {
      const value = decodeCharRefs(unquote(v));
      return CSS_FETCH.test(value) || OUTSIDE_URL.test(value) ? d : m;
    }));
}

function rewriteElements(s, name, rewrite) {
  const open = new RegExp('<' + name + NAME_END + '[^>]*>', 'ig');
  const close = new RegExp('</' + name + '(?=[\\t\\n\\f\\r />])[^>]*(?:>|$)', 'ig');
  let out = '';
  let from = 0;
  let m;
  while ((m = open.exec(s))) {
    close.lastIndex = open.lastIndex;
    const c = close.exec(s);
    const end = c ? c.index : s.length;
    out += s.slice(from, m.index) + rewrite(m[0], s.slice(open.lastIndex, end), c ? c[0] : '');
    from = c ? close.lastIndex : s.length;
    open.lastIndex = from;
    if (!c) break;
  }
  return from === 0 ? s : out + s.slice(from);
}

// Style elements become a bare opening tag, the canonical CSS and a closing tag; titles and
// descriptions hold text only, so they read the same as markup and as raw text.
function rewriteStyleAndText(s) {
  let t = rewriteElements(s, 'style', (_open, body) => '<style>' + cleanStyle(body) + '</style>');
  t = t.replace(/<title(?![A-Za-z0-9_])([^>]*?)\/\s*>/gi, '<title$1></title>');
  for (const name of ['title', 'desc']) {
    t = rewriteElements(t, name, (open, body, closeTag) => {
      if (/\/\s*>$/.test(open)) return open + body + closeTag;
      return open + body.replace(/</g, '&lt;') + (closeTag || '</' + name + '>');
    });
  }
  return t;
}

function cutOpenTail(s) {
  const tail = openTail(s);
  return tail && tail.cut !== undefined ? s.slice(0, tail.cut) : s;
}

function pass(s) {
  let t = removeDeclarations(s);
  for (const group of ELEMENT_GROUPS) t = removeGroup(t, group);
  t = removeForeignTags(t);
  t = removeHandlers(t);
  t = filterLinks(t);
  t = filterFetching(t);
  t = rewriteStyleAndText(t);
  return cutOpenTail(t);
}

function toText(value) {
  if (value == null) return '';
  try {
    return String(value);
  } catch {
    return '';
  }
}

// The one SVG sanitiser. Takes any value, never throws; sanitising its own output changes nothing.
export function sanitise(svg) {
  let t = toText(svg);
  try {
    for (let i = 0; i < MAX_PASSES; i += 1) {
      const next = pass(t);
      if (next === t) return t;
      t = next;
    }
  } catch {}
  return '';
}

function escText(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function matchBrace(s, open) {
  let depth = 0;
  for (let i = open; i < s.length; i += 1) {
    if (s[i] === '{') depth += 1;
    else if (s[i] === '}') {
      depth -= 1;
      if (depth === 0) return i;
    }
  }
  return s.length;
}

// Comments, comment markers and CDATA markers are not part of the canonical form.
function stripCssNoise(css) {
  return css
    .replace(/\/\*[\s\S]*?(?:\*\/|$)/g, '')
    .replace(/<!\[CDATA\[|\]\]>|<!--|-->/g, '');
}

const SAFE_SELECTOR = (sel) => !/[<}@;]/.test(sel);
const SAFE_PRELUDE = (prelude) => !/[<{};\\]|url\s*\(/i.test(prelude) && !prelude.slice(1).includes('@');
const UNSAFE_VALUE = /url\s*\(|https?:|\/\/|expression\s*\(|[<{}]/i;

// The declarations of one rule body that a figure may keep, joined by "; ".
export function cleanDeclarations(body) {
  const kept = [];
  for (const piece of toText(body).split(';')) {
    const p = piece.trim();
    const colon = p.indexOf(':');
    if (!p || colon < 0) continue;
    const prop = p.slice(0, colon).trim().toLowerCase();
    const value = p.slice(colon + 1).trim();
    if (!ALLOWED_PROP.has(prop) || UNSAFE_VALUE.test(value)) continue;
    kept.push(prop + ':' + value);
  }
  return kept.join('; ');
}

function cleanRules(s, depth) {
  const out = [];
  const n = s.length;
  let i = 0;
  for (;;) {
    while (i < n && /\s/.test(s[i])) i += 1;
    if (i >= n) break;
    const brace = s.indexOf('{', i);
    if (brace < 0) break;
    const head = s.slice(i, brace).trim();
    const close = matchBrace(s, brace);
    const inner = s.slice(brace + 1, close);
    i = close + 1;
    if (head.startsWith('@')) {
      const keyword = /^@([A-Za-z-]*)/.exec(head)[1].toLowerCase();
      if ((keyword === 'keyframes' || keyword === 'media') && SAFE_PRELUDE(head) && depth < MAX_CSS_DEPTH) {
        out.push(head + ' { ' + cleanRules(inner, depth + 1) + ' }');
      }
    } else {
      const decls = cleanDeclarations(inner);
      if (head && decls && SAFE_SELECTOR(head)) out.push(head + ' { ' + decls + ' }');
    }
  }
  return out.join('\n').trim();
}

// A style element's content in the canonical form: one rule a line, "selector { prop:value; ... }".
export function cleanStyle(css) {
  try {
    return cleanRules(stripCssNoise(toText(css)), 0);
  } catch {
    return '';
  }
}
