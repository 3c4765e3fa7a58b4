// HTML as a browser shows it: comments, and script, style, frame and template elements with
// everything inside them, are never text. Every road that makes text from HTML starts here.

// (an object's content is its fallback, which the editor shows too)
const HIDDEN = new Set(['script', 'style', 'iframe', 'embed', 'template', 'noscript', 'noembed', 'noframes', 'title']);
// elements whose tags sit inside a line of text without breaking it
const INLINE = new Set(['a', 'abbr', 'b', 'bdi', 'bdo', 'cite', 'code', 'data', 'del', 'dfn', 'em', 'i', 'ins', 'kbd', 'mark', 'q', 's', 'samp', 'small', 'span', 'strong', 'sub', 'sup', 'time', 'u', 'var']);

// A comment, or a tag read whole (quoted attribute values may hold ">"; a quote left open is read as
// a character, so a tag always ends at the next ">" outside quotes, or at the end).
const TOKEN = /<!--[\s\S]*?(?:-->|$)|<(\/?)([A-Za-z][A-Za-z0-9-]*)((?:[^>"']|"[^"]*"|'[^']*'|["'])*)(?:>|$)/g;

// The fragment in pieces, in order: {kind: 'text' | 'tag' | 'hidden', start, end}; a tag also has
// `inline`, whether it leaves the line of text unbroken.
export function* markupPieces(html) {
  const s = String(html ?? '');
  const re = new RegExp(TOKEN.source, 'g');
  let from = 0;
  for (let m = re.exec(s); m; m = re.exec(s)) {
    const [whole, close, rawName] = m;
    if (m.index > from) yield { kind: 'text', start: from, end: m.index };
    const name = rawName?.toLowerCase();
    let end = re.lastIndex;
    if (whole.startsWith('<!--')) {
      yield { kind: 'hidden', start: m.index, end };
    } else if (close || !HIDDEN.has(name)) {
      yield { kind: 'tag', start: m.index, end, inline: INLINE.has(name) };
    } else {
      if (name !== 'embed') {
        // the element's text runs to its own closing tag, or to the end when it has none
        const closer = new RegExp('</' + name + '(?=[\\s/>]|$)[^>]*(?:>|$)', 'gi');
        closer.lastIndex = end;
        end = closer.exec(s) ? closer.lastIndex : s.length;
        re.lastIndex = end;
      }
      yield { kind: 'hidden', start: m.index, end };
    }
    from = end;
    if (end >= s.length) break;
  }
  if (from < s.length) yield { kind: 'text', start: from, end: s.length };
}

// `gap` takes the place of each dropped piece (a space keeps the words on either side apart).
export function dropHidden(html, gap = '') {
  const s = html == null ? '' : String(html);
  if (!s.includes('<')) return s;
  let out = '';
  for (const p of markupPieces(s)) out += p.kind === 'hidden' ? gap : s.slice(p.start, p.end);
  return out;
}

const table = (entries) => Object.assign(Object.create(null), entries);
const NAMED = table({ amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0' });
const fromCode = (code) => (Number.isFinite(code) && code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '');
const REFERENCE = /&(?:#x([0-9a-f]+)|#(\d+)|([a-z]+));/iy;

// One character reference at `at`: {text, length}, or null when none stands there.
export function referenceAt(s, at) {
  REFERENCE.lastIndex = at;
  const m = REFERENCE.exec(s);
  if (!m) return null;
  const t = m[1] ? fromCode(parseInt(m[1], 16)) : m[2] ? fromCode(parseInt(m[2], 10)) : NAMED[m[3].toLowerCase()];
  return t === undefined ? null : { text: t, length: m[0].length };
}

export function decodeReferences(s) {
  return String(s).replace(/&(?:#x[0-9a-f]+|#\d+|[a-z]+);/gi, (m, at, all) => referenceAt(all, at)?.text ?? m);
}

// The text a reader sees, whitespace collapsed: tags become spaces, character references their characters.
export function shownText(html) {
  const s = String(html ?? '');
  let out = '';
  for (const p of markupPieces(s)) out += p.kind === 'text' ? s.slice(p.start, p.end) : ' ';
  return decodeReferences(out).replace(/\s+/g, ' ').trim();
}

// The text a reader sees, character by character, with where each came from: `text`, and for each
// of its UTF-16 units `from` and `to` (the source range it was read from) and `run` (the piece of
// text between two tags it belongs to; -1 for the line break a block-level tag stands for).
export function shownIndex(html) {
  const s = String(html ?? '');
  const index = { text: '', from: [], to: [], run: [] };
  const put = (t, from, to, run) => {
    index.text += t;
    for (let k = 0; k < t.length; k += 1) {
      index.from.push(from);
      index.to.push(to);
      index.run.push(run);
    }
  };
  let run = 0;
  for (const p of markupPieces(s)) {
    if (p.kind !== 'text') {
      if (p.kind === 'tag' && !p.inline) put('\n', p.start, p.start, -1);
      run += 1;
      continue;
    }
    for (let i = p.start; i < p.end;) {
      const ref = s[i] === '&' ? referenceAt(s, i) : null;
      const length = ref ? ref.length : 1;
      put(ref ? ref.text : s[i], i, i + length, run);
      i += length;
    }
  }
  return index;
}
