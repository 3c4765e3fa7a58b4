// A post's plain text: character references decoded, document text, the announcement's source.
import { dropHidden } from '../../../src/lib/shownMarkup.js';

const str = (v) => (v == null ? '' : String(v));

const NAMED = {
  amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ', ndash: '–', mdash: '—', hellip: '…', lsquo: '‘', rsquo: '’',
  ldquo: '“', rdquo: '”', laquo: '«', raquo: '»', copy: '©', reg: '®', trade: '™', middot: '·', bull: '•', euro: '€', pound: '£',
  times: '×', deg: '°', shy: '',
};

function codePoint(n) {
  return Number.isInteger(n) && n > 0 && n <= 0x10ffff && !(n >= 0xd800 && n <= 0xdfff) ? String.fromCodePoint(n) : '\uFFFD';
}

// Character references as the characters they stand for; unknown names stay as written.
export function decodeEntities(text) {
  return str(text).replace(/&(#x[0-9a-f]+|#\d+|[a-z][a-z0-9]*);/gi, (m, ref) => {
    if (ref[0] === '#') return codePoint(ref[1] === 'x' || ref[1] === 'X' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10));
    const named = NAMED[ref.toLowerCase()];
    return named === undefined ? m : named;
  });
}

const BREAKS = /<(br|\/p|\/div|\/li|\/h[1-6]|\/blockquote|\/tr|hr)\b[^>]*>/gi;

// HTML to one line of text: tags out, references decoded, whitespace runs one space.
export function htmlText(html) {
  return decodeEntities(dropHidden(str(html), ' ').replace(BREAKS, ' ').replace(/<[^>]*>/g, '')).replace(/\s+/g, ' ').trim();
}

// Headings and the text of text and quote blocks, joined by blank lines; other blocks are left out.
export function docToText(doc) {
  const blocks = Array.isArray(doc?.blocks) ? doc.blocks : [];
  const parts = [];
  for (const b of blocks) {
    if (!b || typeof b !== 'object') continue;
    // a heading's text is plain already; text and quote blocks hold HTML
    const t = b.type === 'heading' ? str(b.text).replace(/\s+/g, ' ').trim() : b.type === 'text' || b.type === 'quote' ? htmlText(b.html) : '';
    if (t) parts.push(t);
  }
  return parts.join('\n\n');
}

export const SOURCE_MAX = 1500;

// The announcement of a published post: title, a blank line, its text, cut together.
export function announceSource(title, doc) {
  const t = str(title).trim();
  return ((t ? t + '\n\n' : '') + docToText(doc)).slice(0, SOURCE_MAX).trim();
}
