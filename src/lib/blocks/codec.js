// Block documents: validation, the markdown post body the blog builds from, and the stored sidecar
// with the image files a publish commits.
/* global __SERVICES__ */
import { sanitise, SAFE_IMAGE_DATA_URL, tagEnd } from '../figures/svg.js';
import { stripUnsafeHtml, normaliseUrl } from '../sanitise.js';
import { sniffImage } from '../fileType.js';
import { dropHidden } from '../shownMarkup.js';
import { gitBlobId } from '../gitBlob.js';

export { stripUnsafeHtml, sanitise, SAFE_IMAGE_DATA_URL };

export const KNOWN = new Set([
  'heading', 'text', 'image', 'quote', 'divider', 'raw', 'gallery', 'embed', 'playground', 'table', 'figure', 'video',
]);

export const CITATION_ID = /^[a-z][A-Za-z0-9_-]*$/;
export const SAFE_ID = /^[A-Za-z][A-Za-z0-9_-]*$/;

function services() {
  return typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
}

const httpsOrigin = (host, fallback) => 'https://' + (host || fallback);

// Player origins for embeds: ctx.players overrides the build's service hosts.
export function playerOrigins(ctx = {}) {
  const s = services();
  return {
    youtube: ctx.players?.youtube || httpsOrigin(s.youtubePlayer, 'www.youtube-nocookie.com'),
    vimeo: ctx.players?.vimeo || httpsOrigin(s.vimeoPlayer, 'player.vimeo.com'),
  };
}

// The illustration store's public origin, "https://" + host + "/".
export function illustrationOrigin(opts = {}) {
  if (opts.illustrationOrigin !== undefined) return String(opts.illustrationOrigin || '');
  return httpsOrigin(services().illustrations, 'media.vellumry.app') + '/';
}

// Field values as text: strings, numbers and booleans; anything else (missing, objects, lists) is empty.
const text = (v) => (typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '');

// ---- escapers ----

export function escText(s) {
  return text(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

export function escAttr(s) {
  return escText(s).replace(/"/g, '&quot;');
}

export function escMdText(s) {
  return text(s).replace(/[\r\n]+/g, ' ').replace(/[\\`*_~[\]()<>]/g, '\\$&');
}

const table = (entries) => Object.assign(Object.create(null), entries);
const ENTITIES = table({ amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0' });
const fromCode = (code) => (Number.isFinite(code) && code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '');

export function decodeEntities(s) {
  return text(s)
    .replace(/&#x([0-9a-f]+);/gi, (_, h) => fromCode(parseInt(h, 16)))
    .replace(/&#(\d+);/g, (_, d) => fromCode(parseInt(d, 10)))
    .replace(/&([a-z]+);/gi, (m, name) => ENTITIES[name.toLowerCase()] ?? m);
}

// ---- addresses and names ----

function hasDotDotSegment(url) {
  return url.split('/').some((seg) => /^(?:\.|%2e){2}$/i.test(seg));
}

export function isSafeHttpsUrl(url) {
  return typeof url === 'string' && /^https:\/\/[^\s"'<>\\]+$/i.test(url) && !hasDotDotSegment(url);
}

export function isSiteImagePath(url) {
  return typeof url === 'string' && /^\/images\/posts\/[A-Za-z0-9._\-/]+$/.test(url) && !hasDotDotSegment(url);
}

export function isIllustrationUrl(url, opts) {
  const origin = illustrationOrigin(opts);
  if (!origin || !/^https:\/\/[^/]+\/$/i.test(origin) || typeof url !== 'string') return false;
  return url.toLowerCase().startsWith(origin.toLowerCase()) && isSafeHttpsUrl(url);
}

// A file name that could leave the post's own folder, or is no name at all.
export function isUnsafeFileName(name) {
  if (typeof name !== 'string') return true;
  // eslint-disable-next-line no-control-regex
  return /[/\\]|\.\.|[\u0000-\u001f\u007f]/.test(name) || name === '.';
}

// ---- validation ----

function invalid(message) {
  const err = new Error(message);
  err.status = 400;
  return err;
}

const present = (v) => v !== undefined && v !== null && v !== '';

export function validateDoc(doc, opts = {}) {
  if (!doc || !Array.isArray(doc.blocks)) throw invalid('block doc must have a blocks array');
  for (const b of doc.blocks) {
    if (b === null || b === undefined || !KNOWN.has(b.type)) {
      throw invalid('unknown block type: ' + String(b === null || b === undefined ? b : b.type));
    }
    if (b.type === 'image') {
      if (!present(b.file) && !present(b.base64) && !present(b.url)) throw invalid('image block needs file, base64 or url');
      if (present(b.base64) && !present(b.file)) throw invalid('image with image data needs a filename');
      if (present(b.url) && !present(b.base64) && !isSiteImagePath(b.url) && !isIllustrationUrl(b.url, opts)) {
        throw invalid('image reference must be a site image path under /images/posts/ or an illustration URL');
      }
      if (present(b.file) && isUnsafeFileName(b.file)) throw invalid('unsafe image filename');
    } else if (b.type === 'gallery') {
      for (const img of Array.isArray(b.images) ? b.images : []) {
        if (img && present(img.file) && isUnsafeFileName(img.file)) throw invalid('unsafe image filename');
      }
    } else if (b.type === 'figure') {
      if (typeof b.svg !== 'string' || !b.svg.trim()) throw invalid('figure block needs a non-empty svg string');
      if (b.base && present(b.base.file) && isUnsafeFileName(b.base.file)) throw invalid('unsafe figure image filename');
    } else if (b.type === 'video') {
      if (!isSafeHttpsUrl(b.url)) throw invalid('video block needs an https url on your R2');
      if (!isSafeHttpsUrl(b.poster)) throw invalid('video block needs an https poster on your R2');
    }
  }
  return true;
}

// ---- layout pieces ----

// The width in percent when it counts (a finite number rounding to 20..99), else null.
export function blockWidth(width) {
  if (typeof width !== 'number' || !Number.isFinite(width)) return null;
  const w = Math.round(width);
  return w >= 20 && w <= 99 ? w : null;
}

export function normaliseAlign(align) {
  const a = typeof align === 'string' ? align.toLowerCase() : '';
  return a === 'left' || a === 'right' || a === 'center' ? a : 'center';
}

export function resizeAttrs(block) {
  const w = blockWidth(block?.width);
  return w === null ? '' : ` style="--blk-w:${w}%" data-align="${normaliseAlign(block.align)}"`;
}

const PLACEMENT_CLASS = table({ wide: ' breakout', left: ' img-left', right: ' img-right' });

export function placementClass(placement) {
  return PLACEMENT_CLASS[placement] || '';
}

const HEIGHT_CAP = table({ short: 240, medium: 400, tall: 560 });

export function heightCapStyle(heightCap) {
  const px = HEIGHT_CAP[heightCap];
  return px ? ` style="max-height:${px}px;width:auto;max-width:100%;display:block;margin-inline:auto"` : '';
}

export function captionHtml(caption) {
  const c = text(caption);
  return c ? `<figcaption>${escText(c)}</figcaption>` : '';
}

// Island clean-up: no blank lines (they end an HTML block), deep indents cut to two spaces.
export function pgHtml(s) {
  return text(s)
    .split(/\r\n|\r|\n/)
    .filter((line) => line.trim() !== '')
    .map((line) => line.replace(/^\s{4,}/, '  '))
    .join('\n');
}

export function headingLevel(level) {
  const n = typeof level === 'number' ? level : level == null || level === '' ? NaN : Number(level);
  if (!Number.isFinite(n)) return 2;
  return Math.min(4, Math.max(2, Math.trunc(n)));
}

export function imageClasses(block) {
  if (block?.placement === 'wide') return 'breakout';
  const classes = [];
  if (block?.placement === 'left') classes.push('img-left');
  if (block?.placement === 'right') classes.push('img-right');
  if (block?.size === 'sm') classes.push('img-sm');
  if (block?.size === 'md') classes.push('img-md');
  return classes.join(' ');
}

export function figurePlacement(placement) {
  return placement === 'wide' || placement === 'left' || placement === 'right' ? placement : 'default';
}

// The embed-address rule: root-relative paths, or https addresses (http upgraded); else ''.
export function safeEmbedSrc(src) {
  const s = text(src).trim();
  if (!s) return '';
  if (/^\/(?!\/)/.test(s)) return /[\s"'<>\\]/.test(s) ? '' : s;
  const upgraded = s.replace(/^http:\/\//i, 'https://');
  return isSafeHttpsUrl(upgraded) ? upgraded : '';
}

// Markdown ends an HTML block of the <pre>/<script>/<style>/<textarea> kind at the first line holding
// any of their closing tags, so script and style text never holds one unescaped.
const CLOSERS = /<\/(script|style|pre|textarea)/gi;

export function guardScript(js) {
  return text(js).replace(CLOSERS, '<\\/$1');
}

export const guardStyle = guardScript;

// ---- inline HTML to markdown ----

const TAG = /<\/?[A-Za-z][^>]*>|<!--[\s\S]*?-->/g;
// An opening tag's attributes, quoted values read whole.
const ATTRS = '((?:[^>"\']|"[^"]*"|\'[^\']*\')*)';
const SUP = new RegExp('<sup\\b' + ATTRS + '>[\\s\\S]*?</sup\\s*>', 'gi');
const ANCHOR = new RegExp('<a\\b' + ATTRS + '>([\\s\\S]*?)</a\\s*>', 'gi');
const SLOT = /\uE000(\d+)\uE001/g;

function isDangerousUrl(url, schemes = /^(?:javascript|vbscript):/) {
  return schemes.test(normaliseUrl(text(url).replace(/^\s*</, '')));
}

// A link destination that markdown reads back as written: spaces, angle brackets and unbalanced
// parentheses percent-encoded.
function mdDestination(href) {
  let out = href.replace(/\s/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0'));
  out = out.replace(/</g, '%3C').replace(/>/g, '%3E');
  let depth = 0;
  let balanced = true;
  for (const c of out) {
    if (c === '(') depth += 1;
    else if (c === ')' && (depth -= 1) < 0) balanced = false;
  }
  if (!balanced || depth !== 0) out = out.replace(/\(/g, '%28').replace(/\)/g, '%29');
  return out;
}

// Link text that markdown reads back whole: brackets escaped, and a backslash that would escape
// what follows it (or the closing bracket) doubled.
function mdLinkText(label) {
  return label.replace(/\\(?=[!-/:-@[-`{-~]|$)/g, '\\\\').replace(/[[\]]/g, '\\$&');
}

// A code span that shows `code` exactly: a fence longer than any backtick run inside, padded when
// the text would otherwise lose an edge.
function codeSpan(code) {
  const longest = Math.max(0, ...(code.match(/`+/g) || []).map((r) => r.length));
  const fence = '`'.repeat(longest + 1);
  const pad = /^`|`$/.test(code) || (/^ .* $/s.test(code) && code.trim() !== '') ? ' ' : '';
  return fence + pad + code + pad + fence;
}

function emphasise(mark) {
  return (m, _tag, inner) => {
    if (!inner.replace(TAG, '').trim()) return inner;
    const lead = /^\s*/.exec(inner)[0];
    const trail = /\s*$/.exec(inner)[0];
    return lead + mark + inner.trim() + mark + trail;
  };
}

export function inlineHtmlToMd(html) {
  const kept = [];
  const keep = (s) => '\uE000' + (kept.push(s) - 1) + '\uE001';
  let s = dropHidden(text(html)).replace(/[\uE000\uE001]/g, '');

  s = s.replace(SUP, (m, attrs) => {
    const cls = /\sclass\s*=\s*"([^"]*)"/i.exec(' ' + attrs);
    if (!cls || !cls[1].split(/\s+/).includes('fn-ref')) return m;
    const fn = /\sdata-fn\s*=\s*(?:"([^"]*)"|'([^']*)')/i.exec(' ' + attrs);
    const id = fn ? decodeEntities(fn[1] ?? fn[2]) : '';
    return CITATION_ID.test(id) ? '[^' + id + ']' : '';
  });

  s = s.replace(ANCHOR, (m, attrs, inner) => {
    const href = /\shref\s*=\s*"([^"]*)"/i.exec(' ' + attrs);
    if (!href) return m;
    const label = inner.replace(TAG, '');
    if (isDangerousUrl(decodeEntities(href[1]))) return label;
    return '[' + mdLinkText(label) + '](' + keep(mdDestination(href[1])) + ')';
  });

  s = s.replace(/<code\s*>([\s\S]*?)<\/code\s*>/gi, (m, inner) => {
    const code = decodeEntities(inner.replace(TAG, '')).replace(/[\r\n]+/g, ' ');
    return code ? keep(codeSpan(code)) : '';
  });

  s = s.replace(/<(strong|b)\s*>([\s\S]*?)<\/\1\s*>/gi, emphasise('**'));
  s = s.replace(/<(em|i)\s*>([\s\S]*?)<\/\1\s*>/gi, emphasise('*'));
  s = s.replace(/<br\b[^>]*>/gi, ' ');

  for (let prev = ''; prev !== s;) {
    prev = s;
    s = s.replace(TAG, '');
  }
  // What is left of angle brackets is text, never markup.
  s = s.replace(/</g, '&lt;').replace(/>/g, '&gt;');
  s = s.replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&nbsp;/g, ' ');
  s = s.replace(/[ \t]+/g, ' ').trim();
  s = stripDangerousMdLinks(s);
  return s.replace(SLOT, (_, i) => kept[Number(i)]);
}

const MD_DANGEROUS = /^(?:javascript|data|vbscript):/;
// A destination may hold one level of balanced parentheses, as markdown allows.
const MD_IMAGE = /!\[([^\]]*)\]\(((?:[^()]|\([^()]*\))*)\)/g;
const MD_LINK = /\[([^\]]*)\]\(((?:[^()]|\([^()]*\))*)\)/g;

export function stripDangerousMdLinks(md) {
  return text(md)
    .replace(MD_IMAGE, (m, alt, url) => (isDangerousUrl(url, MD_DANGEROUS) ? alt : m))
    .replace(MD_LINK, (m, label, url) => (isDangerousUrl(url, MD_DANGEROUS) ? label : m))
    .replace(/<([^<>]*)>/g, (m, url) => (isDangerousUrl(url, MD_DANGEROUS) ? '' : m))
    .replace(/^ {0,3}\[[^\]\n]+\]:[ \t]*<?[^\n]*$/gm, (m) => {
      const url = m.slice(m.indexOf(']:') + 2);
      return isDangerousUrl(url, MD_DANGEROUS) ? '' : m;
    });
}

// ---- HTML islands ----

const TYPE1_OPEN = /^ {0,3}<(pre|script|style|textarea)(?=[\t\n\f\r >]|$)/i;
const FENCE_OPEN = /^ {0,3}(`{3,}|~{3,})/;
// A <pre> or <textarea> later in a line of markup sits inside the HTML block that line belongs to.
const SHOWN_OPEN = /^ {0,3}<[\s\S]*?<(pre|textarea)(?=[\t\n\f\r >]|$)/i;

function guardContent(name, content) {
  const cut = content.lastIndexOf('\n');
  if (cut < 0) return content;
  const head = content.slice(0, cut);
  let guarded;
  if (name === 'script' || name === 'style') guarded = head.replace(/<\/(pre|script|style|textarea)(?=\s*>)/gi, '<\\/$1');
  else if (name === 'textarea') guarded = head.replace(/<\/(pre|script|style|textarea)(?=\s*>)/gi, '&lt;/$1');
  else guarded = head.replace(/<\/(script|style|textarea)\s*>/gi, '</$1 >');
  return guarded + content.slice(cut);
}

// Text that shows its line breaks, written without a blank line (which would end the HTML block it
// sits in): each blank line's break becomes a character reference. The first and last lines share
// the element's tags, so they are never blank.
function withoutBlankLines(content) {
  const lines = content.split('\n');
  let out = lines[0];
  for (let k = 1; k < lines.length; k += 1) {
    const prev = lines[k - 1];
    out += k > 1 && /^[ \t]*$/.test(prev) ? '&#10;' + lines[k] : '\n' + lines[k];
  }
  return out;
}

const shown = (name, content) => (name === 'pre' || name === 'textarea' ? withoutBlankLines(content) : content);

// One <pre>/<script>/<style>/<textarea> element starting at `start`: its text with inner closing
// tags neutralised, and where it ends.
function guardElement(s, start, name) {
  const openEnd = tagEnd(s, start);
  if (openEnd < 0) return { out: s.slice(start), end: s.length };
  const closer = new RegExp('</' + name + '(?=[\\t\\n\\f\\r />])[^>]*(?:>|$)', 'ig');
  closer.lastIndex = openEnd;
  const c = closer.exec(s);
  const contentEnd = c ? c.index : s.length;
  const closeTag = c ? (/^<\/[a-z]+>$/i.test(c[0]) ? c[0] : '</' + c[0].slice(2, 2 + name.length) + '>') : '';
  return {
    out: s.slice(start, openEnd) + shown(name, guardContent(name, s.slice(openEnd, contentEnd))) + closeTag,
    end: c ? closer.lastIndex : s.length,
  };
}

// Raw HTML written so that a standard markdown renderer keeps each such element in one HTML block.
export function guardIsland(content) {
  const s = text(content);
  let out = '';
  let i = 0;
  let fence = null;
  while (i < s.length) {
    const nl = s.indexOf('\n', i);
    const lineEnd = nl < 0 ? s.length : nl + 1;
    const line = s.slice(i, nl < 0 ? s.length : nl);
    if (fence) {
      if (new RegExp('^ {0,3}' + fence[0] + '{' + fence.length + ',}\\s*$').test(line)) fence = null;
    } else {
      const f = FENCE_OPEN.exec(line);
      const open = !f && (TYPE1_OPEN.exec(line) || SHOWN_OPEN.exec(line));
      if (f && !(f[1][0] === '`' && line.slice(f[0].length).includes('`'))) {
        fence = f[1];
      } else if (open) {
        const start = i + open.index + open[0].lastIndexOf('<');
        const el = guardElement(s, start, open[1].toLowerCase());
        const rest = s.indexOf('\n', el.end);
        const next = rest < 0 ? s.length : rest + 1;
        out += s.slice(i, start) + el.out + s.slice(el.end, next);
        i = next;
        continue;
      }
    }
    out += s.slice(i, lineEnd);
    i = lineEnd;
  }
  return out;
}

// ---- block by block ----

// A line of text that would open a list, heading, break, fence or definition starts with an escape,
// so the blog shows the characters the editor shows.
const LEADING_MARKERS = [
  [/^(#{1,6})(?=[ \t]|$)/, '\\$1'],
  [/^([-+*])(?=[ \t]|$)/, '\\$1'],
  [/^(\d{1,9})([.)])(?=[ \t]|$)/, '$1\\$2'],
  [/^([-*_])(?=(?:[ \t]*\1){2,}[ \t]*$)/, '\\$1'],
  [/^(~)(?=~~)/, '\\$1'],
  [/^(`)(?=``[^`]*$)/, '\\$1'],
  [/^\[(?=[^\]^][^\]]*\]:)/, '\\['],
];

export function escapeLeadingMarkers(line) {
  for (const [re, to] of LEADING_MARKERS) if (re.test(line)) return line.replace(re, to);
  return line;
}

// Heading text is plain: characters markdown would read as formatting, and a closing run of "#",
// are escaped.
function headingText(t) {
  return escText(t).replace(/[\\`*_[\]~]/g, '\\$&').replace(/(\s)#/g, '$1\\#');
}

function headingBlock(b) {
  const t = text(b.text).replace(/\s*[\r\n]+\s*/g, ' ').trim();
  return t ? '#'.repeat(headingLevel(b.level)) + ' ' + headingText(t) : '';
}

function quoteBlock(b) {
  const body = inlineHtmlToMd(b.html !== undefined && b.html !== null ? b.html : b.text);
  if (!body.trim()) return '';
  const cite = text(b.cite).trim();
  const lines = body.split(/\r\n|\r|\n/).map(escapeLeadingMarkers);
  return '> ' + lines.join('\n> ') + (cite ? '\n> \u2014 ' + escMdText(cite) : '');
}

// Blocks read from a published body carry the markdown they came from (`source`) and a fingerprint
// of the fields they were read as (`sourceOf`): while those are unchanged, the source is written back.
const SOURCE_FIELDS = table({
  raw: ['content'],
  embed: ['provider', 'videoId', 'src', 'poster', 'title', 'caption', 'heightCap', 'placement', 'width', 'align'],
});

export function sourceFingerprint(block) {
  const fields = SOURCE_FIELDS[block?.type];
  if (!fields) return '';
  // an unset field and its editor default read the same
  const value = (k) => (block[k] == null || (k === 'placement' && block[k] === 'standard') ? '' : block[k]);
  const json = JSON.stringify([block.type, ...fields.map(value)]);
  let h1 = 0x811c9dc5;
  let h2 = 0x01000193;
  for (let i = 0; i < json.length; i += 1) {
    const c = json.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x01000193);
    h2 = Math.imul(h2 ^ c, 0x5bd1e995) ^ (h2 >>> 15);
  }
  return (h1 >>> 0).toString(16).padStart(8, '0') + (h2 >>> 0).toString(16).padStart(8, '0') + json.length.toString(16);
}

export function unchangedSource(block) {
  return typeof block?.source === 'string' && typeof block.sourceOf === 'string' && block.sourceOf !== ''
    && block.sourceOf === sourceFingerprint(block);
}

function imageBlock(b, slug) {
  const src = present(b.url) ? text(b.url) : present(b.file) ? '/images/posts/' + slug + '/' + text(b.file) : '';
  if (!src) return '';
  const classes = imageClasses(b);
  return `<figure${classes ? ` class="${classes}"` : ''}${resizeAttrs(b)}><img src="${escAttr(src)}" alt="${escAttr(b.alt)}" loading="lazy"${heightCapStyle(b.heightCap)}>${captionHtml(b.caption)}</figure>`;
}

function videoBlock(b) {
  if (!present(b.url)) return '';
  return `<figure class="post-video"><video controls playsinline preload="metadata" poster="${escAttr(b.poster)}" src="${escAttr(b.url)}"></video>${captionHtml(b.caption)}</figure>`;
}

// The figure island; `cleanUp` false gives the preview's form.
export function figureIsland(b, slug = 'post', { cleanUp = true } = {}) {
  if (typeof b?.svg !== 'string' || !b.svg.trim()) return '';
  const svg = sanitise(b.svg);
  if (!svg.trim()) return '';
  let base = '';
  const bf = b.base && typeof b.base === 'object' ? b.base : null;
  if (bf && present(bf.file)) {
    base = `<img src="${escAttr('/images/posts/' + slug + '/' + text(bf.file))}" alt="${escAttr(bf.alt)}" loading="lazy">`;
  } else if (bf && typeof bf.base64 === 'string' && SAFE_IMAGE_DATA_URL.test(bf.base64)) {
    base = `<img src="${escAttr(bf.base64)}" alt="${escAttr(bf.alt)}" loading="lazy">`;
  }
  const sticker = b.kind === 'sticker' ? ' fig--sticker' : '';
  const draw = b.animation === 'draw' ? ' data-draw' : '';
  const island = `<figure class="fig fig--${figurePlacement(b.placement)}${sticker}"${draw}${resizeAttrs(b)}>${base}${svg}${captionHtml(b.caption)}</figure>`;
  return cleanUp ? pgHtml(island) : island;
}

function galleryMarker(b) {
  const tokens = [];
  const w = blockWidth(b.width);
  if (w !== null) tokens.push('w=' + w, 'a=' + normaliseAlign(b.align));
  if (PLACEMENT_CLASS[b.placement]) tokens.push('p=' + b.placement);
  return tokens.length ? '[[blk-gallery:' + tokens.join(',') + ']]' : '';
}

function galleryBlock(b, slug) {
  const lines = (Array.isArray(b.images) ? b.images : [])
    .filter((img) => img && present(img.file))
    .map((img) => {
      const alt = text(img.alt).replace(/[[\]]/g, '').replace(/[\r\n]+/g, ' ').trim();
      return `![${alt}](./_images/${slug}/${text(img.file)})`;
    });
  if (!lines.length) return '';
  const marker = galleryMarker(b);
  return (marker ? marker + '\n\n' : '') + lines.join('\n');
}

// An embed block; `preview` writes it on one line with the direct video's addresses as stored.
export function embedHtml(b, ctx = {}, { preview = false } = {}) {
  const C = placementClass(b.placement);
  const R = resizeAttrs(b);
  const players = playerOrigins(ctx);
  if ((b.provider === 'youtube' || b.provider === 'vimeo') && present(b.videoId)) {
    const src = b.provider === 'youtube'
      ? players.youtube + '/embed/' + text(b.videoId)
      : players.vimeo + '/video/' + text(b.videoId);
    const iframe = `<iframe src="${escAttr(src)}" title="${escAttr(b.title)}" loading="lazy" allowfullscreen></iframe>`;
    return preview
      ? `<div class="embed-16x9${C}"${R}>${iframe}</div>`
      : `<div class="embed-16x9${C}"${R}>\n  ${iframe}\n</div>`;
  }
  if (!present(b.src)) return '';
  const src = preview ? text(b.src) : safeEmbedSrc(b.src);
  if (!src) return '';
  const posterSrc = preview ? text(b.poster) : safeEmbedSrc(b.poster);
  const poster = posterSrc ? ` poster="${escAttr(posterSrc)}"` : '';
  const tag = `<video src="${escAttr(src)}"${poster}${heightCapStyle(b.heightCap)} controls preload="metadata" playsinline></video>`;
  const cap = captionHtml(b.caption);
  return R || cap || C ? `<figure class="blk-video${C}"${R}>${tag}${cap}</figure>` : tag;
}

// A playground block's parts as both the post body and the preview write them; null when it is empty.
export function playgroundParts(b) {
  const html = pgHtml(b.html);
  const css = guardStyle(pgHtml(b.css));
  const js = guardScript(text(b.js).trim());
  if (!html && !css && !js) return null;
  const id = typeof b.domId === 'string' && SAFE_ID.test(b.domId) ? ` id="${b.domId}"` : '';
  return { html, css, js, id };
}

function playgroundBlock(b) {
  const parts = playgroundParts(b);
  if (!parts) return '';
  const { html, css, js, id } = parts;
  let out = `<div class="playground${placementClass(b.placement)}"${id}${resizeAttrs(b)}>\n` + (html ? html + '\n' : '') + '</div>';
  if (css) out += '\n\n<style>\n' + css + '\n</style>';
  if (js) out += '\n\n<script type="application/pg">\n' + js + '\n</script>';
  return out;
}

// Header, body rows and column count of a table block, rows padded or cut to the column count.
export function tableGrid(b) {
  const header = Array.isArray(b?.header) ? b.header : [];
  const rows = (Array.isArray(b?.rows) ? b.rows : []).map((r) => (Array.isArray(r) ? r : []));
  const columns = header.length || rows.reduce((max, r) => Math.max(max, r.length), 0);
  const fit = (r) => Array.from({ length: columns }, (_, i) => r[i]);
  if (!columns) return { head: [], body: [], columns: 0 };
  return header.length
    ? { head: fit(header), body: rows.map(fit), columns }
    : { head: fit(rows[0] || []), body: rows.slice(1).map(fit), columns };
}

function tableBlock(b) {
  const { head, body, columns } = tableGrid(b);
  if (!columns) return '';
  const cell = (v) => escText(text(v).replace(/\|/g, '\\|').replace(/\r\n|\r|\n/g, ' ').trim());
  const row = (cells) => '| ' + cells.map(cell).join(' | ') + ' |';
  return [row(head), '| ' + Array(columns).fill('---').join(' | ') + ' |', ...body.map(row)].join('\n');
}

export function serialiseBlock(block, ctx = {}) {
  const b = block;
  if (!b || typeof b !== 'object') return '';
  const slug = ctx.slug || 'post';
  if (unchangedSource(b)) return b.source;
  switch (b.type) {
    case 'heading': return headingBlock(b);
    case 'text': return escapeLeadingMarkers(inlineHtmlToMd(b.html));
    case 'quote': return quoteBlock(b);
    case 'divider': return '---';
    case 'image': return imageBlock(b, slug);
    case 'video': return videoBlock(b);
    case 'figure': return figureIsland(b, slug);
    case 'raw': return guardIsland(b.content);
    case 'gallery': return galleryBlock(b, slug);
    case 'embed': return embedHtml(b, ctx);
    case 'playground': return playgroundBlock(b);
    case 'table': return tableBlock(b);
    default: return '';
  }
}

function cleanCitationText(t) {
  return stripDangerousMdLinks(stripUnsafeHtml(text(t)))
    .replace(/[\r\n]+/g, ' ')
    .replace(/[ \t]+/g, ' ')
    .trim();
}

function citesId(body, id) {
  const ref = '[^' + id + ']';
  for (let at = body.indexOf(ref); at >= 0; at = body.indexOf(ref, at + 1)) {
    if (body[at + ref.length] !== ':') return true;
  }
  return false;
}

export function appendCitationDefs(body, citations) {
  if (!Array.isArray(citations) || !citations.length) return body;
  const seen = new Set();
  const lines = [];
  for (const c of citations) {
    const id = c && typeof c.id === 'string' ? c.id : '';
    if (!CITATION_ID.test(id) || seen.has(id) || !citesId(body, id)) continue;
    seen.add(id);
    lines.push('[^' + id + ']: ' + cleanCitationText(c.text));
  }
  if (!lines.length) return body;
  return body.replace(/\n+$/, '') + '\n\n' + lines.join('\n') + '\n';
}

export function serialiseBlocks(blocks, ctx = {}) {
  const parts = (Array.isArray(blocks) ? blocks : []).map((b) => serialiseBlock(b, ctx)).filter((t) => t !== '');
  return appendCitationDefs(parts.join('\n\n') + '\n', ctx.citations);
}

// ---- stored sidecar and image files ----

export const POST_IMAGES = 'public/images/posts';
export const GALLERY_IMAGES = 'src/content/blog/_images';

const DATA_PREFIX = /^data:([^,;]*)(?:;[^,]*)?;base64,/i;

// The file extension of an image data URL ("jpeg" written "jpg"), or `fallback` without one.
export function dataUrlExt(data, fallback = 'jpg') {
  const m = /^data:image\/([A-Za-z0-9.+-]+);base64,/i.exec(text(data));
  if (!m) return fallback;
  const type = m[1].toLowerCase();
  return type === 'jpeg' ? 'jpg' : type;
}

const payloadOf = (data) => text(data).replace(DATA_PREFIX, '');

// An image file is named by what its bytes are: PNG bytes under ".jpg" are stored as ".png".
export function nameByBytes(file, data) {
  const name = text(file);
  const kind = present(data) ? sniffImage(data) : null;
  const dot = name.lastIndexOf('.');
  if (!kind || dot <= 0) return name;
  const ext = name.slice(dot + 1).toLowerCase();
  const same = ext === kind.ext || (kind.ext === 'jpg' && ext === 'jpeg');
  return same ? name : name.slice(0, dot) + '.' + kind.ext;
}

function base64Bytes(b64) {
  const bin = atob(b64.replace(/\s+/g, ''));
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i += 1) bytes[i] = bin.charCodeAt(i);
  return bytes;
}

// The git blob id of base64 data, to tell whether a committed file already holds the same bytes.
export async function gitBlobSha(b64) {
  let bytes;
  try {
    bytes = base64Bytes(payloadOf(b64));
  } catch {
    return null;
  }
  return gitBlobId(bytes);
}

// Committed names of one folder as a map from the lower-cased name to the blob sha (null when not
// known): from a Map, a {name: sha} record, or a list of names or {name, sha} entries.
function committedNames(list) {
  const out = new Map();
  if (!list) return out;
  const put = (name, sha) => name && out.set(String(name).toLowerCase(), sha ? String(sha) : null);
  if (list instanceof Map) for (const [k, v] of list) put(k, v);
  else if (Array.isArray(list)) for (const e of list) (typeof e === 'string' ? put(e) : put(e?.name ?? e?.file, e?.sha));
  else if (typeof list === 'object') for (const [k, v] of Object.entries(list)) put(k, v);
  return out;
}

function* numbered(stem, ext, from) {
  for (let n = from; ; n += 1) yield stem + n + ext;
}

function* ownThenNumbered(file) {
  yield file;
  const dot = file.lastIndexOf('.');
  const stem = dot > 0 ? file.slice(0, dot) : file;
  const ext = dot > 0 ? file.slice(dot) : '';
  yield* numbered(stem + '-', ext, 2);
}

// Names for the files of one folder within one publish: a name is never given twice, and a name
// the document (another block) or the repository already uses is taken only by the same bytes.
function makeFolder(committed, kept) {
  const given = new Set();
  return async function claim(candidates, data, own = '') {
    const self = own.toLowerCase();
    let sha;
    for (const name of candidates) {
      const key = name.toLowerCase();
      if (given.has(key)) continue;
      const inRepo = committed.has(key);
      const elsewhere = (kept.get(key) || 0) - (key === self ? 1 : 0) > 0;
      if (!inRepo && !elsewhere) {
        given.add(key);
        return { name, upload: true };
      }
      if (inRepo && committed.get(key)) {
        if (sha === undefined) sha = await gitBlobSha(data);
        if (sha && sha === committed.get(key)) {
          given.add(key);
          return { name, upload: false };
        }
      }
    }
    return null;
  };
}

function countName(map, name) {
  if (!present(name)) return;
  const key = text(name).toLowerCase();
  map.set(key, (map.get(key) || 0) + 1);
}

// The stored blocks of a publish and the image changes {path, base64} to commit, in block order.
// `committed` lists the files already in the post's folders: {images, gallery}, each a Map or
// record from name to blob sha, or a list of names or {name, sha}.
export async function prepareStoredBlocks(blocks, { slug = 'post', committed = {} } = {}) {
  const list = (Array.isArray(blocks) ? blocks : []).filter((b) => b && typeof b === 'object');
  const keptPublic = new Map();
  const keptGallery = new Map();
  for (const b of list) {
    if (b.type === 'image' && !(present(b.url) && !present(b.base64))) countName(keptPublic, nameByBytes(b.file, b.base64));
    if (b.type === 'figure' && b.base && typeof b.base === 'object') countName(keptPublic, b.base.file);
    if (b.type === 'gallery' && Array.isArray(b.images)) {
      for (const img of b.images) if (img && typeof img === 'object') countName(keptGallery, img.file);
    }
  }
  const claimPublic = makeFolder(committedNames(committed.images), keptPublic);
  const claimGallery = makeFolder(committedNames(committed.gallery), keptGallery);
  const publicPath = (name) => POST_IMAGES + '/' + slug + '/' + name;
  const galleryPath = (name) => GALLERY_IMAGES + '/' + slug + '/' + name;
  const changes = [];
  const stored = [];
  let slot = 0;

  for (let index = 0; index < list.length; index += 1) {
    const b = list[index];
    if (b.type === 'image') {
      const { base64, src: _src, url, file, ...rest } = b;
      if (present(url) && !present(base64)) {
        stored.push({ ...rest, url });
      } else if (present(base64)) {
        const own = nameByBytes(file, base64);
        const got = await claimPublic(ownThenNumbered(own), base64, own);
        if (got.upload) changes.push({ path: publicPath(got.name), base64: payloadOf(base64) });
        stored.push({ ...rest, file: got.name });
      } else {
        stored.push({ ...rest, ...(file !== undefined ? { file } : {}), ...(url !== undefined ? { url } : {}) });
      }
    } else if (b.type === 'gallery') {
      const images = [];
      for (const img of Array.isArray(b.images) ? b.images : []) {
        slot += 1;
        if (!img || typeof img !== 'object') continue;
        const data = present(img.base64) ? text(img.base64) : '';
        const alt = text(img.alt);
        const own = present(img.file) ? text(img.file) : '';
        if (own && !data) {
          images.push({ file: own, alt });
          continue;
        }
        // an entry with neither a file nor image data has nothing to show
        if (!data) continue;
        const candidates = own ? ownThenNumbered(own) : numbered('gallery-', '.' + dataUrlExt(data), slot);
        const got = await claimGallery(candidates, data, own);
        if (got.upload) changes.push({ path: galleryPath(got.name), base64: payloadOf(data) });
        images.push({ file: got.name, alt });
      }
      stored.push({ ...b, images });
    } else if (b.type === 'figure' && b.base !== undefined) {
      const { base, ...rest } = b;
      if (base && typeof base === 'object' && present(base.file)) {
        stored.push({ ...rest, base: { file: text(base.file), alt: text(base.alt) } });
      } else if (base && typeof base.base64 === 'string' && SAFE_IMAGE_DATA_URL.test(base.base64)) {
        const got = await claimPublic(numbered('figure-base-', '.' + dataUrlExt(base.base64), index + 1), base.base64);
        if (got.upload) changes.push({ path: publicPath(got.name), base64: payloadOf(base.base64) });
        stored.push({ ...rest, base: { file: got.name, alt: text(base.alt) } });
      } else {
        stored.push(rest);
      }
    } else {
      stored.push(b);
    }
  }
  return { blocks: stored, changes };
}
