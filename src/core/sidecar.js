// Reading a post's block sidecar back: its shape, and whether the post file's body is still what its
// blocks would write (a body edited by hand on the host is not).
import { serialiseBlocks } from '../lib/blocks/codec.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const LIST_FIELDS = { gallery: 'images' };
const TEXT_FIELDS = { text: 'html', quote: 'html', heading: 'text' };

// What is wrong with a parsed sidecar, in words; null when it has the shape the studio writes.
export function sidecarProblem(doc) {
  if (!isRecord(doc)) return 'it holds ' + (Array.isArray(doc) ? 'a list' : doc === null ? 'null' : 'a ' + typeof doc) + ', not a document';
  if (!Array.isArray(doc.blocks)) return '“blocks” is ' + (doc.blocks === undefined ? 'missing' : 'not a list');
  for (let i = 0; i < doc.blocks.length; i += 1) {
    const b = doc.blocks[i];
    const at = 'block ' + (i + 1);
    if (!isRecord(b)) return at + ' is not an object';
    if (typeof b.type !== 'string' || !b.type) return at + ' has no type';
    const list = LIST_FIELDS[b.type];
    if (list && b[list] !== undefined && !Array.isArray(b[list])) return at + ' (' + b.type + ') has “' + list + '” that is not a list';
    const text = TEXT_FIELDS[b.type];
    if (text && b[text] !== undefined && b[text] !== null && typeof b[text] !== 'string') return at + ' (' + b.type + ') has “' + text + '” that is not text';
  }
  return null;
}

// Line endings, the blank line after the front matter and trailing space do not count as edits.
const normalBody = (s) => String(s ?? '').replace(/\r\n?/g, '\n').replace(/^\n+/, '').replace(/\s+$/, '');

// Does the committed body equal what publishing these stored blocks writes?
export function bodyMatchesBlocks(body, blocks, { slug, citations }) {
  let written;
  try {
    written = serialiseBlocks(blocks, { slug, citations });
  } catch {
    return false;
  }
  return normalBody(written) === normalBody(body);
}
