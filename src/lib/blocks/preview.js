// Blocks to one HTML fragment for the live preview: unsaved images from their data, playground
// scripts that run, and HTML where the post body writes markdown.

import {
  escText, escAttr, resizeAttrs, placementClass, heightCapStyle, captionHtml, headingLevel,
  imageClasses, figureIsland, embedHtml, tableGrid, playgroundParts,
} from './codec.js';
import { dropHidden } from '../shownMarkup.js';

const text = (v) => (v == null ? '' : String(v));
const present = (v) => v !== undefined && v !== null && v !== '';

// Text blocks that already hold block-level HTML are used as they are.
const BLOCK_START = /^\s*<(?:p|h[1-6]|ul|ol|blockquote|figure|div|table|hr|pre)(?![A-Za-z0-9-])/i;

export function dataUrl(base64) {
  const s = text(base64);
  return /^data:/i.test(s) ? s : 'data:image/jpeg;base64,' + s;
}

function imageSrc(b, slug, origin) {
  if (present(b.base64)) return dataUrl(b.base64);
  if (present(b.url)) {
    const url = text(b.url);
    return /^https?:\/\//i.test(url) ? url : origin + url;
  }
  if (present(b.src)) return text(b.src);
  return origin + '/images/posts/' + slug + '/' + text(b.file);
}

function imageBlock(b, slug, origin) {
  if (!present(b.url) && !present(b.file) && !present(b.base64) && !present(b.src)) return '';
  const classes = imageClasses(b);
  const cls = classes ? ` class="${classes}"` : '';
  return `<figure${cls}${resizeAttrs(b)}><img src="${escAttr(imageSrc(b, slug, origin))}" alt="${escAttr(b.alt)}"${heightCapStyle(b.heightCap)}>${captionHtml(b.caption)}</figure>`;
}

// Text and quote blocks show what they publish: no script, style or frame of their own.
function textBlock(b) {
  const html = dropHidden(text(b.html)).trim();
  if (!html) return '';
  return BLOCK_START.test(html) ? html : '<p>' + html + '</p>';
}

function quoteBlock(b) {
  const html = dropHidden(b.html !== undefined && b.html !== null ? text(b.html) : text(b.text));
  const cite = text(b.cite);
  return '<blockquote>' + html + (cite ? '<cite>\u2014 ' + escText(cite) + '</cite>' : '') + '</blockquote>';
}

function videoBlock(b) {
  if (!present(b.url)) return '';
  const poster = present(b.poster) ? ` poster="${escAttr(b.poster)}"` : '';
  return `<figure class="post-video"><video controls playsinline preload="metadata"${poster} src="${escAttr(b.url)}"></video>${captionHtml(b.caption)}</figure>`;
}

// A gallery photo held only as a committed file resolves under /images/{slug}/; the blog serves
// its gallery photos from its own build output, whose address the studio does not fix.
function galleryBlock(b, slug, origin) {
  const shown = (Array.isArray(b.images) ? b.images : []).filter((img) => img && (present(img.file) || present(img.base64)));
  if (!shown.length) return '';
  const figures = shown.map((img) => {
    const src = present(img.base64) ? dataUrl(img.base64) : origin + '/images/' + slug + '/' + text(img.file);
    const alt = text(img.alt);
    return `<figure><img src="${escAttr(src)}" alt="${escAttr(alt)}">${alt ? '<figcaption>' + escText(alt) + '</figcaption>' : ''}</figure>`;
  });
  return `<div class="gallery${placementClass(b.placement)}"${resizeAttrs(b)}>` + figures.join('') + '</div>';
}

function playgroundBlock(b) {
  const parts = playgroundParts(b);
  if (!parts) return '';
  const { html, css, js, id } = parts;
  return `<div class="playground${placementClass(b.placement)}"${id}${resizeAttrs(b)}>`
    + (css ? '<style>' + css + '</style>' : '')
    + html
    + (js ? '<script>' + js + '</script>' : '')
    + '</div>';
}

function tableBlock(b) {
  const { head, body, columns } = tableGrid(b);
  if (!columns) return '';
  const cell = (v) => escText(text(v).replace(/\r\n|\r|\n/g, ' ').trim());
  const row = (cells, tag) => '<tr>' + cells.map((c) => `<${tag}>${cell(c)}</${tag}>`).join('') + '</tr>';
  return '<table><thead>' + row(head, 'th') + '</thead><tbody>' + body.map((r) => row(r, 'td')).join('') + '</tbody></table>';
}

export function previewBlock(b, ctx) {
  if (!b || typeof b !== 'object') return '';
  const { slug, origin } = ctx;
  switch (b.type) {
    case 'heading': {
      const level = headingLevel(b.level);
      return `<h${level}>${escText(b.text)}</h${level}>`;
    }
    case 'text': return textBlock(b);
    case 'quote': return quoteBlock(b);
    case 'divider': return '<hr>';
    case 'image': return imageBlock(b, slug, origin);
    case 'video': return videoBlock(b);
    case 'figure': return figureIsland(b, slug, { cleanUp: false });
    case 'raw': return text(b.content);
    case 'gallery': return galleryBlock(b, slug, origin);
    case 'embed': return embedHtml(b, {}, { preview: true });
    case 'playground': return playgroundBlock(b);
    case 'table': return tableBlock(b);
    default: return '';
  }
}

export function renderPreviewHtml(blocks, ctx = {}) {
  const opts = { slug: text(ctx?.slug) || 'post', origin: text(ctx?.siteOrigin) };
  return (Array.isArray(blocks) ? blocks : [])
    .map((b) => previewBlock(b, opts))
    .filter((h) => h !== '')
    .join('\n');
}
