// The preview shows the structure the published body renders to: the post body through a
// markdown renderer with footnotes and HTML islands, as the blog builds it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { JSDOM } from 'jsdom';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { renderPreviewHtml } from '../../src/lib/blocks/preview.js';
import { serialiseBlocks, safeEmbedSrc } from '../../src/lib/blocks.js';

const markdown = new MarkdownIt({ html: true }).use(footnote);
const window = new JSDOM('').window;

const OWN = new URL('./fixtures/markdown/preview/', import.meta.url);
const CODEC = new URL('./fixtures/codec/', import.meta.url);

// Addresses differ on purpose (data URLs, upgraded schemes, gallery folders) and are checked in
// preview.test.js; the structure compares everything else.
const SKIP_ATTRS = new Set(['src', 'poster', 'loading', 'type', 'target', 'rel']);
const SAME_TAG = { b: 'strong', i: 'em' };
const PLACEMENT = { breakout: 'wide', 'img-left': 'left', 'img-right': 'right' };

function tree(node) {
  if (node.nodeType === 3) {
    const t = node.textContent.replace(/\s+/g, ' ');
    return t.trim() ? t : null;
  }
  if (node.nodeType !== 1) return null;
  const tag = node.tagName.toLowerCase();
  if (tag === 'br') return ' ';
  if (tag === 'sup') return ['sup'];
  const attrs = {};
  if (node.parentNode?.tagName !== 'BODY' || tag !== 'p') {
    for (const a of node.attributes) {
      if (!SKIP_ATTRS.has(a.name) && !(tag === 'sup')) attrs[a.name] = a.value;
    }
  }
  const kids = [];
  for (const child of node.childNodes) {
    const t = tree(child);
    if (t === null) continue;
    if (typeof t === 'string' && typeof kids[kids.length - 1] === 'string') kids[kids.length - 1] = (kids[kids.length - 1] + t).replace(/\s+/g, ' ');
    else kids.push(t);
  }
  const trimmed = kids.map((k) => (typeof k === 'string' ? k.trim() : k)).filter((k) => k !== '');
  return [SAME_TAG[tag] || tag, attrs, ...trimmed];
}

function galleryOf(placement, width, align, imgs) {
  return { kind: 'gallery', placement, width, align, alts: imgs.map((img) => img.getAttribute('alt')) };
}

// One record per block-level element, with the published forms that differ by design folded in.
function structure(html) {
  const doc = new window.DOMParser().parseFromString('<!doctype html><body>' + html + '</body>', 'text/html');
  const out = [];
  let marker = null;
  for (const el of doc.body.children) {
    const tag = el.tagName.toLowerCase();
    const cls = el.classList;
    const last = out[out.length - 1];
    if ((tag === 'hr' && cls.contains('footnotes-sep')) || (tag === 'section' && cls.contains('footnotes'))) continue;
    if ((tag === 'style' || tag === 'script') && last?.kind === 'playground') {
      last[tag] = el.textContent.trim();
      continue;
    }
    const m = tag === 'p' && /^\[\[blk-gallery:([^\]]*)\]\]$/.exec(el.textContent.trim());
    if (m) {
      marker = Object.fromEntries(m[1].split(',').map((t) => t.split('=')));
      continue;
    }
    const onlyImages = tag === 'p' && el.children.length > 0 && [...el.childNodes].every((n) => n.nodeName === 'IMG' || (n.nodeType === 3 && !n.textContent.trim()));
    if (onlyImages) {
      out.push(galleryOf(marker?.p || 'standard', marker?.w || null, marker?.a || null, [...el.children]));
      marker = null;
      continue;
    }
    if (tag === 'div' && cls.contains('gallery')) {
      const p = [...cls].map((c) => PLACEMENT[c]).find(Boolean) || 'standard';
      const w = /--blk-w:(\d+)%/.exec(el.getAttribute('style') || '');
      out.push(galleryOf(p, w ? w[1] : null, el.getAttribute('data-align'), [...el.querySelectorAll('img')]));
      continue;
    }
    if (tag === 'div' && cls.contains('playground')) {
      const rec = { kind: 'playground', attrs: tree(el)[1], html: [] };
      for (const child of el.childNodes) {
        const name = child.nodeName.toLowerCase();
        if (name === 'style' || name === 'script') rec[name] = child.textContent.trim();
        else if (tree(child) !== null) rec.html.push(tree(child));
      }
      out.push(rec);
      continue;
    }
    // A bare video line is not an HTML block start for markdown, so the body wraps it in a paragraph.
    if (tag === 'p' && el.children.length === 1 && el.children[0].tagName === 'VIDEO' && !el.textContent.trim()) {
      out.push({ kind: 'video', tree: tree(el.children[0]) });
      continue;
    }
    if (tag === 'blockquote') {
      out.push({ kind: 'blockquote', text: el.textContent.replace(/\s+/g, '') });
      continue;
    }
    out.push({ kind: tag, tree: tree(el) });
  }
  return out;
}

function fixtures(dirs) {
  const list = [];
  for (const dir of dirs) {
    if (!fs.existsSync(dir)) continue;
    for (const name of fs.readdirSync(dir).filter((f) => f.endsWith('.json')).sort()) {
      const doc = JSON.parse(fs.readFileSync(new URL(name, dir), 'utf8'));
      const blocks = Array.isArray(doc) ? doc : doc.blocks || doc.doc?.blocks;
      if (Array.isArray(blocks)) list.push({ name: dir === OWN ? name : 'codec/' + name, doc, blocks });
    }
  }
  return list;
}

test('the preview of each fixture has the structure of its published body', () => {
  const all = fixtures([OWN]);
  assert.ok(all.length >= 2);
  for (const { name, doc, blocks } of all) {
    const slug = doc.slug || doc.ctx?.slug || 'post';
    const citations = doc.citations || doc.ctx?.citations || doc.meta?.citations;
    const published = structure(markdown.render(serialiseBlocks(blocks, { slug, citations })));
    const preview = structure(renderPreviewHtml(blocks, { slug }));
    assert.deepEqual(preview, published, name);
  }
});

test('the comparison notices a preview that drifts from the body', () => {
  const blocks = [{ type: 'text', html: 'a <b>b</b>' }, { type: 'quote', html: 'q', cite: 'c' }];
  const published = structure(markdown.render(serialiseBlocks(blocks)));
  assert.deepEqual(structure(renderPreviewHtml(blocks)), published);
  assert.notDeepEqual(structure('<p>a b</p>\n<blockquote>q<cite>— c</cite></blockquote>'), published);
  assert.notDeepEqual(structure('<p>a <strong>b</strong></p>\n<blockquote>q</blockquote>'), published);
});

const MEDIA = new Set(['img', 'video', 'iframe', 'svg']);
const LAYOUT = new Set(['id', 'class', 'style', 'data-align', 'data-draw']);

function media(t, out = []) {
  if (!Array.isArray(t)) return out;
  if (MEDIA.has(t[0])) out.push(t[0]);
  for (const k of t.slice(2)) media(k, out);
  return out;
}

const layout = (attrs) => Object.fromEntries(Object.entries(attrs || {}).filter(([k]) => LAYOUT.has(k)));

// Element kinds, classes, layout attributes and media, without the text inside.
function outline(rec) {
  if (rec.kind === 'gallery') return { kind: 'gallery', placement: rec.placement, width: rec.width, align: rec.align };
  if (rec.kind === 'playground') return { kind: 'playground', attrs: layout(rec.attrs), style: !!rec.style, script: !!rec.script, html: rec.html.map((h) => (Array.isArray(h) ? h[0] : '#text')) };
  if (rec.kind === 'blockquote') return { kind: 'blockquote' };
  return { kind: rec.kind, attrs: layout(rec.tree?.[1]), media: media(rec.tree) };
}

const visible = (html) => {
  const doc = new window.DOMParser().parseFromString('<body>' + html + '</body>', 'text/html');
  return { text: doc.body.textContent.trim(), media: [...doc.body.querySelectorAll('img, video, iframe, svg')] };
};

// Block by block over the codec's fixtures. Where the Parts make the preview differ on purpose,
// the difference itself is checked: raw markdown is shown as stored; a block that publishes nothing
// shows nothing visible, apart from held gallery photos, direct videos the publish rule refuses and
// the attribution of an empty quote.
test('the codec fixtures: each block previews with the outline of its published form', (t) => {
  const all = fixtures([CODEC]);
  if (!all.length) {
    t.skip('no codec fixtures');
    return;
  }
  let compared = 0;
  for (const { name, doc, blocks } of all) {
    const slug = doc.slug || doc.ctx?.slug || 'post';
    for (const block of blocks) {
      const label = name + ' ' + (block?.id ?? '');
      const previewHtml = renderPreviewHtml([block], { slug });
      if (block?.type === 'raw' && !/^\s*</.test(block.content ?? '')) {
        assert.equal(previewHtml, block.content ?? '', label);
        continue;
      }
      const published = structure(markdown.render(serialiseBlocks([block], { slug }))).map(outline);
      if (!published.length) {
        const shown = visible(previewHtml);
        if (block.type === 'gallery') {
          assert.ok(shown.media.every((img) => img.getAttribute('src').startsWith('data:')), label);
        } else if (block.type === 'embed' && shown.media.length) {
          assert.equal(safeEmbedSrc(block.src), '', label);
        } else if (block.type === 'quote' && String(block.cite ?? '').trim()) {
          // An empty quote still renders in the preview, with its attribution.
          assert.deepEqual(shown, { text: '\u2014 ' + block.cite, media: [] }, label);
        } else {
          assert.deepEqual(shown, { text: '', media: [] }, label);
        }
        continue;
      }
      assert.deepEqual(structure(previewHtml).map(outline), published, label);
      compared += 1;
    }
  }
  assert.ok(compared > 20, 'compared ' + compared + ' blocks');
});
