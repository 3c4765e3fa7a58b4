// A block document as plain text, for prompts that read the whole draft.
import { shownText } from '../shownMarkup.js';

const text = (v) => (v == null ? '' : typeof v === 'object' ? '' : String(v));

// The text a reader sees, so a quote the model takes from it can be found in the post again.
export const stripped = (v) => shownText(text(v));

const first = (...values) => values.map(stripped).find(Boolean) || '';

function embedHost(b) {
  const address = text(b.url) || text(b.src);
  try {
    return new URL(address).host || 'embed';
  } catch {
    return stripped(b.provider) || stripped(address.slice(0, 60)) || 'embed';
  }
}

function tableText(b) {
  const header = Array.isArray(b.header) ? [b.header] : [];
  const rows = [...header, ...(Array.isArray(b.rows) ? b.rows : [])]
    .map((r) => (Array.isArray(r) ? r.map(stripped).filter(Boolean).join(' | ') : ''))
    .filter(Boolean);
  return rows.length ? rows.join('\n') : first(b.html, b.text);
}

const BLOCK_TEXT = {
  heading: (b) => (stripped(b.text) ? '## ' + stripped(b.text) : ''),
  text: (b) => first(b.html, b.text),
  quote: (b) => first(b.html, b.text),
  playground: (b) => '[interactive: ' + (first(b.name, b.familyId, b.title) || 'playground') + ']',
  figure: (b) => '[figure: ' + (first(b.label, b.title, b.caption) || 'figure') + ']',
  image: (b) => (stripped(b.alt) ? '[image: ' + stripped(b.alt) + ']' : '[image]'),
  embed: (b) => '[embed: ' + embedHost(b) + ']',
  gallery: (b) => {
    const n = Array.isArray(b.images) ? b.images.length : 0;
    return '[gallery: ' + n + ' image' + (n === 1 ? '' : 's') + ']';
  },
  table: tableText,
  raw: (b) => first(b.html, b.markdown, b.text, b.content),
};

// Block by block, non-empty results joined by blank lines.
export function docPlainText(doc) {
  const blocks = Array.isArray(doc) ? doc : Array.isArray(doc?.blocks) ? doc.blocks : [];
  return blocks
    .map((b) => (b && typeof b === 'object' && Object.hasOwn(BLOCK_TEXT, b.type) ? BLOCK_TEXT[b.type](b) : ''))
    .filter(Boolean)
    .join('\n\n');
}

// What is left once headings lose their marks and marker-only lines go.
export function proseOf(plain) {
  return String(plain ?? '')
    .split('\n')
    .map((line) => line.replace(/^## /, ''))
    .filter((line) => !/^\s*\[[^\]\n]*\]\s*$/.test(line))
    .join('\n')
    .trim();
}
