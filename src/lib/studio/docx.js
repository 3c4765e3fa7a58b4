// Word files read on the device: the document's HTML (mammoth) turned into editor blocks with the
// block library's own inline conversion, so nothing is sent anywhere.
import mammoth from 'mammoth';
import { decodeEntities, inlineHtmlToMd } from '../blocks/codec.js';
import { inlineMdToHtml } from '../blocks/inline.js';
import { stripUnsafeHtml } from '../sanitise.js';
import { base64Bytes, sniffImage } from '../fileType.js';

const VOID = new Set(['br', 'img', 'hr']);
const TAG = /<(\/?)([a-zA-Z][a-zA-Z0-9]*)\b[^>]*?(\/?)>/g;

// The top-level elements of well-formed HTML, as {tag, html, inner}.
function topLevel(html) {
  const out = [];
  let depth = 0;
  let start = 0;
  let name = '';
  let openEnd = 0;
  for (const m of html.matchAll(TAG)) {
    const [whole, closing, rawTag, selfClosing] = m;
    const tag = rawTag.toLowerCase();
    if (VOID.has(tag) || selfClosing) {
      if (depth === 0) out.push({ tag, html: whole, inner: '' });
      continue;
    }
    if (!closing) {
      if (depth === 0) {
        start = m.index;
        name = tag;
        openEnd = m.index + whole.length;
      }
      depth += 1;
    } else {
      depth -= 1;
      if (depth === 0) out.push({ tag: name, html: html.slice(start, m.index + whole.length), inner: html.slice(openEnd, m.index) });
      if (depth < 0) depth = 0;
    }
  }
  return out;
}

const plain = (html) => decodeEntities(String(html).replace(/<[^>]*>/g, ' ')).replace(/\s+/g, ' ').trim();
const IMG = /<img\b[^>]*>/gi;
const attr = (tag, name) => decodeEntities(new RegExp('\\s' + name + '="([^"]*)"', 'i').exec(tag)?.[1] ?? '');

function cells(rowHtml) {
  return topLevel(rowHtml).filter((c) => c.tag === 'td' || c.tag === 'th').map((c) => plain(c.inner));
}

function tableBlock(inner) {
  let rows = [];
  for (const part of topLevel(inner)) {
    if (part.tag === 'tr') rows.push(cells(part.inner));
    else if (part.tag === 'thead' || part.tag === 'tbody' || part.tag === 'tfoot') {
      rows = rows.concat(topLevel(part.inner).filter((r) => r.tag === 'tr').map((r) => cells(r.inner)));
    }
  }
  rows = rows.filter((r) => r.length);
  if (!rows.length) return null;
  return { type: 'table', header: rows[0], rows: rows.slice(1) };
}

// An image of the document as an image block, when its data is an image the studio can keep; a
// picture it cannot keep (a linked one, or a format such as EMF) is counted in `left`.
function imageBlock(tag, left) {
  const src = attr(tag, 'src');
  const m = /^data:([^;,]+);base64,(.*)$/i.exec(src);
  const kind = m ? sniffImage(m[2]) : null;
  if (!kind) {
    left.push(m ? m[1] : 'a linked picture');
    return null;
  }
  return { type: 'image', base64: m[2], ext: kind.ext, alt: attr(tag, 'alt') };
}

// Inline HTML in the editor's own form: through markdown and back, as the markdown import writes it.
const inlineHtml = (html) => inlineMdToHtml(decodeEntities(inlineHtmlToMd(html)));

function textBlock(inner) {
  const html = inlineHtml(inner.replace(IMG, ''));
  return html.trim() ? { type: 'text', html } : null;
}

function blocksOf(part, left) {
  const { tag, inner, html } = part;
  if (/^h[1-6]$/.test(tag)) {
    const text = plain(inner);
    return text ? [{ type: 'heading', level: Math.min(4, Math.max(2, Number(tag[1]))), text }] : [];
  }
  if (tag === 'table') return [tableBlock(inner)].filter(Boolean);
  if (tag === 'ul' || tag === 'ol') {
    for (const m of html.matchAll(IMG)) left.push(attr(m[0], 'alt') || 'a picture in a list');
    const content = stripUnsafeHtml(html.replace(IMG, ''));
    return content.trim() ? [{ type: 'raw', content }] : [];
  }
  if (tag === 'hr') return [{ type: 'divider' }];
  if (tag === 'img') return [imageBlock(html, left)].filter(Boolean);
  if (tag === 'blockquote') {
    const quote = inlineHtml(inner.replace(/<\/p>\s*<p[^>]*>/gi, ' '));
    return quote.trim() ? [{ type: 'quote', html: quote }] : [];
  }
  // a paragraph (or anything else): its text, then any pictures it held
  const images = [...inner.matchAll(IMG)].map((m) => imageBlock(m[0], left)).filter(Boolean);
  return [textBlock(inner), ...images].filter(Boolean);
}

/**
 * The blocks of a Word file (base64): headings, paragraphs, lists, tables, quotes and pictures, ids "imp-" + n.
 * Pictures that could not be kept are named in `notes`, so nothing is left out unsaid.
 */
export async function docxToDoc(fileBase64) {
  const bytes = base64Bytes(fileBase64);
  let html;
  try {
    const input = { buffer: bytes, arrayBuffer: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) };
    html = (await mammoth.convertToHtml(input)).value;
  } catch (err) {
    const e = new Error('That Word document could not be read — save it again as .docx and retry. (' + String(err?.message || err).slice(0, 160) + ')');
    e.status = 400;
    throw e;
  }
  const left = [];
  const blocks = topLevel(String(html || '')).flatMap((part) => blocksOf(part, left)).map((b, i) => {
    const id = 'imp-' + i;
    if (b.type !== 'image') return { id, ...b };
    const { ext, ...rest } = b;
    return { id, ...rest, file: id + '.' + ext };
  });
  const doc = { version: 1, blocks };
  if (left.length) {
    doc.notes = (left.length === 1 ? '1 picture' : left.length + ' pictures') + ' could not be imported (' + [...new Set(left)].join(', ')
      + ') — add ' + (left.length === 1 ? 'it as an image' : 'them as images') + ' by hand.';
  }
  return doc;
}
