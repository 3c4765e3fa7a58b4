// The editor's pure half: block defaults and ids, template guidance, embed addresses, matching,
// markdown detection, link addresses, type-to-convert tokens, word counts and menu placement.
/* global __SERVICES__ */
import { dropHidden } from '../../../src/lib/shownMarkup.js';

export const EMPTY_TEXT_PH = 'Write something…  ( / for blocks )';

// A new record of the fields a block made in the editor starts with.
export function defaults(type) {
  switch (type) {
    case 'heading': return { level: 2, text: '' };
    case 'text': return { html: '' };
    case 'quote': return { html: '', cite: '' };
    case 'image': return { alt: '', caption: '', placement: 'standard' };
    case 'gallery': return { images: [] };
    case 'embed': return { provider: '', videoId: '', src: '', poster: '', title: '', caption: '' };
    case 'playground': return { html: '', js: '' };
    case 'figure': return { svg: '', alt: '', caption: '', animation: 'none', placement: 'default' };
    case 'table': return { header: ['Column 1', 'Column 2'], rows: [['', '']] };
    default: return {};
  }
}

// Block ids "b" + n from a counter that only rises, and is raised past every "b" + n id of a
// document the editor takes up.
export function makeIds(start = 1) {
  let next = start;
  return {
    mkId: () => 'b' + next++,
    raisePast(blocks) {
      for (const b of Array.isArray(blocks) ? blocks : []) {
        const m = /^b(\d+)$/.exec(typeof b?.id === 'string' ? b.id : '');
        if (m) next = Math.max(next, Number(m[1]) + 1);
      }
    },
    peek: () => next,
  };
}

// The visible text of inline HTML: what no reader sees dropped, tags replaced by `gap`, the common
// entities read, zero-width spaces gone.
export function htmlText(html, gap = '') {
  return dropHidden(String(html ?? ''), gap)
    .replace(/<[^>]*>/g, gap)
    .replace(/&nbsp;/g, ' ')
    .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&#39;/g, "'")
    .replace(/&amp;/g, '&')
    .replace(/\u200b/g, '');
}

export const isBlankHtml = (html) => !htmlText(html).trim();

// Template guidance becomes placeholder text, never content.
export function guideify(block) {
  if (!block || typeof block !== 'object' || block.ph) return block;
  if (block.type === 'text' || block.type === 'quote') {
    const guide = htmlText(block.html).trim();
    return guide ? { ...block, ph: guide, html: '' } : block;
  }
  if (block.type === 'heading') {
    const guide = String(block.text ?? '').trim();
    return guide ? { ...block, ph: guide, text: '' } : block;
  }
  return block;
}

export function clampLevel(level) {
  const n = Number(level);
  if (level == null || level === '' || !Number.isFinite(n)) return 2;
  return Math.min(4, Math.max(2, Math.trunc(n)));
}

// ---- embeds ----

const services = () => (typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {});

export function playerOrigins() {
  const s = services();
  return {
    youtube: 'https://' + (s.youtubePlayer || 'www.youtube-nocookie.com'),
    vimeo: 'https://' + (s.vimeoPlayer || 'player.vimeo.com'),
  };
}

export const YOUTUBE_SHORT = 'https://youtu.be';
export const VIMEO_PAGE = 'https://vimeo.com';
const YT_ID = '([A-Za-z0-9_-]{6,})';
const YT_HOST = '(?:(?:www\\.|m\\.|music\\.)?youtube\\.com|(?:www\\.)?youtube-nocookie\\.com)';
const YOUTUBE = [
  new RegExp('^(?:https?://)?' + YT_HOST + '/watch\\?(?:[^#]*&)?v=' + YT_ID, 'i'),
  new RegExp('^(?:https?://)?' + YT_HOST + '/(?:embed|shorts|live)/' + YT_ID, 'i'),
  new RegExp('^(?:https?://)?youtu\\.be/' + YT_ID, 'i'),
];
const VIMEO = /^(?:https?:\/\/)?(?:www\.|player\.)?vimeo\.com\/(?:video\/)?(\d{6,})(?:[/?#]|$)/i;
const DIRECT = /\.(?:mp4|webm|ogg)(?:\?[^#]*)?(?:#.*)?$/i;

// A pasted address as {provider, videoId, src}, and whether http was upgraded.
export function parseEmbedUrl(value) {
  const s = String(value ?? '').trim();
  const none = { provider: '', videoId: '', src: '', upgraded: false };
  if (!s) return none;
  for (const re of YOUTUBE) {
    const m = re.exec(s);
    if (m) return { provider: 'youtube', videoId: m[1], src: '', upgraded: false };
  }
  const v = VIMEO.exec(s);
  if (v) return { provider: 'vimeo', videoId: v[1], src: '', upgraded: false };
  if ((DIRECT.test(s) && /^(?:https?:\/\/|\/)/i.test(s)) || /^\/videos\//.test(s)) {
    const upgraded = /^http:\/\//i.test(s);
    return { provider: 'video', videoId: '', src: upgraded ? 'https://' + s.slice(7) : s, upgraded };
  }
  return none;
}

// What the address field shows for a stored embed.
export function embedFieldValue(b) {
  if (b?.src) return String(b.src);
  if (b?.provider === 'youtube' && b.videoId) return YOUTUBE_SHORT + '/' + b.videoId;
  if (b?.provider === 'vimeo' && b.videoId) return VIMEO_PAGE + '/' + b.videoId;
  return '';
}

// The player address of a stored embed, or '' when its id has not the shape of one.
export function playerUrl(b) {
  const p = playerOrigins();
  const id = String(b?.videoId ?? '');
  if (b?.provider === 'youtube' && /^[A-Za-z0-9_-]{6,}$/.test(id)) return p.youtube + '/embed/' + id;
  if (b?.provider === 'vimeo' && /^\d{6,}$/.test(id)) return p.vimeo + '/video/' + id;
  return '';
}

// An address the editor may load into an image or video element: https/http, root-relative, or
// (for images) a safe image data address; anything else is ''.
export function safeMediaSrc(url, { data = false } = {}) {
  const s = String(url ?? '').trim();
  if (!s || /[\s"'<>\\]/.test(s.replace(/^data:[^,]*,/, ''))) return '';
  if (/^https?:\/\/[^/]/i.test(s)) return s;
  if (/^\/(?!\/)/.test(s)) return s;
  if (data && /^data:image\/(?:png|jpeg|jpg|gif|webp|avif);base64,[A-Za-z0-9+/=]*$/i.test(s)) return s;
  return '';
}

export function imageDataUrl(base64) {
  const s = String(base64 ?? '');
  return /^data:/i.test(s) ? s : 'data:image/jpeg;base64,' + s;
}

// ---- tables ----

// Header and rows as arrays of text, every row cut or padded to the header's length; a table
// without a header is as wide as its widest row, under an empty header, and a row that is not a
// list is an empty row.
export function normaliseTable(b) {
  if (!Array.isArray(b.header)) b.header = ['Column 1', 'Column 2'];
  if (!Array.isArray(b.rows)) b.rows = [['', '']];
  const cell = (c) => (c == null ? '' : String(c));
  b.header = b.header.map(cell);
  const rows = b.rows.map((r) => (Array.isArray(r) ? r.map(cell) : []));
  const n = Math.max(1, b.header.length || rows.reduce((w, r) => Math.max(w, r.length), 0));
  if (!b.header.length) b.header = Array(n).fill('');
  b.rows = rows.map((row) => (row.length >= n ? row.slice(0, n) : row.concat(Array(n - row.length).fill(''))));
  if (!b.rows.length) b.rows = [Array(n).fill('')];
  return b;
}

// ---- matching ----

// The query's characters in order within the text, or the text containing it; any case.
export function matchesQuery(query, text) {
  const q = String(query ?? '').toLowerCase();
  const t = String(text ?? '').toLowerCase();
  if (!q || t.includes(q)) return true;
  let i = 0;
  for (const c of t) if (c === q[i] && ++i === q.length) return true;
  return false;
}

// How well an item answers a query (lower is better), or -1 when it does not match: the label's
// start, a word of the label, the label containing it, a key word, then the loose subsequence.
export function matchRank(query, label, key) {
  const q = String(query ?? '').trim().toLowerCase();
  const l = String(label ?? '').toLowerCase();
  const k = String(key ?? '').toLowerCase();
  if (!q) return 0;
  if (l.startsWith(q)) return 0;
  if (l.split(/[\s/()-]+/).some((w) => w.startsWith(q))) return 1;
  if (l.includes(q)) return 2;
  if (k.split(/\s+/).some((w) => w.startsWith(q))) return 3;
  if (k.includes(q)) return 4;
  if (matchesQuery(q, l)) return 5;
  if (matchesQuery(q, k)) return 6;
  return -1;
}

// The matching items, best first, keeping their order within a rank.
export function filterItems(items, query) {
  return items
    .map((it, i) => ({ it, i, r: matchRank(query, it.label, it.key) }))
    .filter((x) => x.r >= 0)
    .sort((a, b) => a.r - b.r || a.i - b.i)
    .map((x) => x.it);
}

// The highlight after the list was filtered again: kept, or the last item when the list got shorter.
export const keepHighlight = (index, length) => (length ? Math.min(Math.max(0, index), length - 1) : 0);

// ---- markdown paste ----

const MD_LINE = /^\s*(?:#{1,6} |[-*+] |\d+\. |> |```|~~~|\|.*\|\s*$)/m;

export function looksLikeMarkdown(text) {
  const s = String(text ?? '').replace(/\r\n?/g, '\n');
  if (!s.includes('\n')) return false;
  if (MD_LINE.test(s)) return true;
  return s.split(/\n[ \t]*\n/).filter((p) => p.trim()).length >= 2;
}

// Pasted text with a line that opens with a player frame of the hosts the studio embeds (alone, in
// a wrapping element or with a caption line under it), which the import turns into an embed block.
const PLAYER_FRAME = /^[ \t]*(?:<(?:div|p|figure|center)\b[^>]*>[ \t]*)?<iframe\b[^>]*\ssrc\s*=\s*["']?(?:https?:)?\/\/(?:(?:www\.)?youtube(?:-nocookie)?\.com\/embed\/|player\.vimeo\.com\/video\/)[^>]*>\s*<\/iframe\s*>/im;
export const isPlayerFrame = (text) => PLAYER_FRAME.test(String(text ?? ''));

// Pasted text without the blank lines around it; the first line keeps its indent, which can make it code.
export const trimBlankLines = (text) => String(text ?? '').replace(/\r\n?/g, '\n').replace(/^(?:[ \t]*\n)+/, '').replace(/\s+$/, '');

// A whole post file pasted for import opens with its front matter: settings, not words. The block
// counts as front matter when it is closed, every line is a key, an indented or listed value, or a
// comment, and one key is one that blog generators read; so a post that opens with a rule and a line
// such as "Update: …" stays as it is.
const FM_BLOCK = /^---[ \t]*\n([\s\S]*?)\n(?:---|\.\.\.)[ \t]*(?:\n|$)/;
const FM_LINE = /^(?:[A-Za-z_][\w.-]*[ \t]*:(?:[ \t].*)?|[ \t]+\S.*|-[ \t].*|#.*|[ \t]*)$/;
const FM_KEYS = new Set(['title', 'date', 'layout', 'tags', 'categories', 'draft', 'description', 'slug', 'author', 'authors',
  'permalink', 'template', 'summary', 'published', 'updated', 'lastmod', 'image', 'cover', 'series', 'weight', 'aliases', 'excerpt']);
export function withoutFrontMatter(text) {
  const s = String(text ?? '');
  const m = FM_BLOCK.exec(s);
  if (!m) return s;
  const lines = m[1].split('\n');
  if (!/^[A-Za-z_][\w.-]*[ \t]*:/.test(lines[0]) || !lines.every((l) => FM_LINE.test(l))) return s;
  const keys = lines.map((l) => /^([A-Za-z_][\w.-]*)[ \t]*:/.exec(l)?.[1].toLowerCase()).filter(Boolean);
  if (!keys.some((k) => FM_KEYS.has(k))) return s;
  return s.slice(m[0].length);
}

// Where imported blocks go: replacing an empty text anchor, after any other found anchor, else at
// the end. Returns the new list and the index of the first imported block.
export function placeImported(blocks, imported, anchorId) {
  const list = blocks.slice();
  const at = anchorId == null ? -1 : list.findIndex((b) => b && b.id === anchorId);
  if (at < 0) return { blocks: list.concat(imported), first: list.length };
  const anchor = list[at];
  const replace = anchor.type === 'text' && isBlankHtml(anchor.html);
  list.splice(replace ? at : at + 1, replace ? 1 : 0, ...imported);
  return { blocks: list, first: replace ? at : at + 1 };
}

// ---- links ----

const URL_SPACE = /[\u0000-\u0020]/g; // eslint-disable-line no-control-regex
const BLOCKED_SCHEME = /^(?:javascript|vbscript|data):/i;

// A link address as typed into the link popover: null when empty; a script or data address is
// blocked; a bare name gets https://.
export function linkHref(value) {
  const s = String(value ?? '').trim();
  if (!s) return null;
  if (BLOCKED_SCHEME.test(s.replace(URL_SPACE, ''))) return 'about:blank#blocked';
  if (/^[a-z][a-z0-9+.-]*:/i.test(s) || s.startsWith('/') || s.startsWith('#')) return s;
  return 'https://' + s;
}

export const postHref = (slug) => '/blog/' + slug + '/';

// Posts whose title or slug contains the text, at most 30.
export function searchPosts(posts, query, limit = 30) {
  const q = String(query ?? '').trim().toLowerCase();
  return (Array.isArray(posts) ? posts : [])
    .filter((p) => p && p.slug && (!q || String(p.title ?? '').toLowerCase().includes(q) || String(p.slug).toLowerCase().includes(q)))
    .slice(0, limit);
}

// ---- type-to-convert ----

// The conversion a Space would make, given the text before the caret and the whole text.
export function autoformatFor(before, whole) {
  const b = String(before ?? '').replace(/\u200b/g, '');
  const w = String(whole ?? '').replace(/\u200b/g, '');
  if (!w.startsWith(b)) return null;
  const rest = w.slice(b.length).replace(/^\s+/, '');
  const h = /^(#{1,3})$/.exec(b);
  if (h) return { type: 'heading', level: h[1].length + 1, rest };
  if (b === '>') return { type: 'quote', rest };
  if (/^(?:-{3,}|\*{3,}|_{3,})$/.test(b) && w.trim() === b) return { type: 'divider', rest: '' };
  return null;
}

// ---- counts ----

const WORDS = /\S+/g;

// A paragraph's count, kept with its block while its markup stays the same: a keystroke recounts one block.
const counted = new WeakMap();
function markupWords(b) {
  const src = b.html ?? b.text;
  const got = counted.get(b);
  if (got && got.src === src) return got.n;
  const n = (htmlText(src, ' ').match(WORDS) || []).length;
  counted.set(b, { src, n });
  return n;
}

function bodyWords(blocks, { captions }) {
  let n = 0;
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    if (b.type === 'text' || b.type === 'quote') {
      n += markupWords(b);
      continue;
    }
    let t = '';
    if (b.type === 'heading') t = String(b.text ?? '');
    else if (captions) t = String(b.caption ?? '');
    n += (t.match(WORDS) || []).length;
  }
  return n;
}

// The editor bar's count: words, and minutes at 230 a minute.
export function wordCount(blocks) {
  const words = bodyWords(blocks, { captions: true });
  return { words, minutes: Math.max(1, Math.round(words / 230)) };
}

let grouping = null;
// A count with its thousands grouped as en-GB writes them. Whole numbers are grouped here: the first
// number format a page makes costs more than opening a long post (one per call, more than the count).
export const grouped = (n) => (Number.isSafeInteger(n)
  ? String(n).replace(/\B(?=(\d{3})+$)/g, ',')
  : (grouping ||= new Intl.NumberFormat('en-GB')).format(n));

export const wordCountLabel = ({ words, minutes }) => (words ? grouped(words) + (words === 1 ? ' word' : ' words') + ' · ' + minutes + ' min' : '');

// The focus-mode meter: readability words (letters, digits, apostrophes, hyphens) at 200 a minute.
export function focusMeter(blocks) {
  let words = 0;
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    const t = b.type === 'heading' ? String(b.text ?? '')
      : b.type === 'text' || b.type === 'quote' ? htmlText(b.html ?? b.text, ' ') : '';
    words += (t.match(/[A-Za-z0-9'’-]+/g) || []).length;
  }
  return (words === 1 ? '1 word' : grouped(words) + ' words') + ' · ' + Math.max(1, Math.round(words / 200)) + ' min read';
}

// ---- placement of floating menus ----

// The block picker as a popover under its "+": {left, top, width}.
export function pickerPopover(anchor, vw, vh, assumedHeight = 340) {
  const width = Math.min(560, vw * 0.92);
  const centre = anchor.left + anchor.width / 2;
  const left = Math.min(Math.max(12, centre - width / 2), vw - 12 - width);
  let top = anchor.bottom + 8;
  if (top + assumedHeight > vh - 12) top = Math.max(12, anchor.top - 8 - assumedHeight);
  return { left, top, width };
}

// The slash menu in page coordinates, 6 px under the caret (or the editable).
// Given the window's height and the menu's, a menu with no room below the line opens above it.
export function slashMenuAt(caret, editable, vw, scroll = { x: 0, y: 0 }, room = null) {
  const line = caret && caret.height ? caret : editable;
  const leftEdge = caret && caret.width ? caret.left : editable.left;
  const left = Math.max(0, Math.min(leftEdge, vw - 312)) + scroll.x;
  let top = line.bottom + 6;
  if (room && top + room.height > room.vh && line.top - 6 - room.height >= 0) top = line.top - 6 - room.height;
  return { left, top: top + scroll.y };
}

// The drop index of a drag: the first other card whose midpoint lies below the pointer.
export function dropIndex(mids, startIndex, y) {
  for (let i = 0; i < mids.length; i += 1) {
    if (i !== startIndex && mids[i] > y) return i;
  }
  return mids.length;
}

// Where a block dropped at `drop` ends up, or -1 when the drop changes nothing.
export function dropTarget(startIndex, drop) {
  if (drop === startIndex || drop === startIndex + 1) return -1;
  return drop > startIndex ? drop - 1 : drop;
}
