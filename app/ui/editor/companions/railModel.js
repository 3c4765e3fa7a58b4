// The pure half of the post settings, the glyph picker and the share preview: vocabularies, hints,
// glyph markup, catalogue search, and the values the search and social mocks show.
import { htmlText, imageDataUrl } from '../model.js';
import { bodyText } from './readability.js';

export const ACCENTS = [['#818cf8', 'Violet'], ['#2dd4bf', 'Teal'], ['#22d3ee', 'Cyan'], ['#fb923c', 'Amber'], ['#f472b6', 'Rose']];
export const TEMPLATES = [['observatory', 'Observatory'], ['parchment', 'Parchment'], ['manuscript', 'Manuscript'], ['newsprint', 'Newsprint'], ['slate', 'Slate'], ['focus', 'Focus']];
export const templateOf = (meta) => (TEMPLATES.some(([v]) => v === meta?.template) ? meta.template : 'observatory');
export const templateLabel = (value) => (TEMPLATES.find(([v]) => v === value) || TEMPLATES[0])[1];
export const themeForTemplate = (value) => (value === 'parchment' ? 'parchment' : 'dark');

// ---- series ----

export function parsePart(value) {
  const s = String(value ?? '').trim();
  if (!s) return null;
  const n = Number(s);
  return Number.isFinite(n) && n > 0 ? Math.round(n) : null;
}

export function seriesHint(series, part) {
  const name = String(series ?? '').trim();
  if (!name) return 'Optional. Group related posts into a series.';
  return part ? 'Part ' + part + ' of “' + name + '”' : 'In “' + name + '” — ordered by date (no part #).';
}

export function seriesNames(posts) {
  const names = new Set();
  for (const p of Array.isArray(posts) ? posts : []) {
    const s = typeof p?.series === 'string' ? p.series.trim() : '';
    if (s) names.add(s);
  }
  return [...names].sort((a, b) => a.localeCompare(b));
}

// Each topic, then its sub-topics: [{name, tag}].
export function flattenTopics(topics) {
  const list = Array.isArray(topics) ? topics : Array.isArray(topics?.topics) ? topics.topics : [];
  const out = [];
  const add = (t) => { if (t && typeof t.tag === 'string' && t.tag) out.push({ name: String(t.name || t.tag), tag: t.tag }); };
  for (const t of list) {
    add(t);
    for (const sub of Array.isArray(t?.sub) ? t.sub : []) add(sub);
  }
  return out;
}

export const toggleTag = (tags, tag) => {
  const list = Array.isArray(tags) ? tags : [];
  return list.includes(tag) ? list.filter((t) => t !== tag) : [...list, tag];
};

// ---- description ----

export const seoBody = (blocks) => bodyText(blocks).slice(0, 4000);

// What the hint line says when the suggestion fails: the classified error's sentence (a missing key
// included, which the page's error rules name), never nothing.
export function seoFailureText(err) {
  const m = String(err?.message || (typeof err === 'string' ? err : '')).trim();
  return m || 'The AI request failed — try again, or check your provider key in Settings → AI.';
}

// ---- glyphs ----

export const GLYPH_NAME = /^[A-Za-z0-9_-]+$/;
export const glyphUse = (name) => (GLYPH_NAME.test(String(name ?? ''))
  ? '<svg viewBox="0 0 24 24" aria-hidden="true"><use href="/icons-sprite.svg#ti-' + name + '"></use></svg>' : '');
export const glyphImg = (name) => (GLYPH_NAME.test(String(name ?? ''))
  ? '<img class="gp-colour" src="/emoji/' + name + '.svg" alt="" aria-hidden="true" loading="lazy">' : '');

export const GLYPH_MODES = [['icon', '2D flat', '2D'], ['icon3d', '3D wireframe', '3D wireframe'], ['emoji', 'Colour', 'colour']];

// What a stored glyph shows: {kind: "icon" | "icon3d" | "emoji" | "text" | "default", name}.
export function glyphPreview(value) {
  const v = String(value ?? '').trim();
  if (!v || v === 'none') return { kind: 'default', name: '' };
  const m = /^(icon3d|icon|emoji):(.*)$/.exec(v);
  if (m) return { kind: m[1], name: m[2] };
  return { kind: 'text', name: v };
}

export function glyphPreviewHtml(value, esc) {
  const g = glyphPreview(value);
  if (g.kind === 'icon') return glyphUse(g.name);
  if (g.kind === 'icon3d') return glyphUse(g.name) + (glyphUse(g.name) ? '<span class="gp-3d">3D</span>' : '');
  if (g.kind === 'emoji') return glyphImg(g.name);
  if (g.kind === 'text') return '<span class="gp-text">' + esc(g.name) + '</span>';
  return '<span class="gp-default">default</span>';
}

export function filterGlyphs(records, query) {
  const q = String(query ?? '').trim().toLowerCase();
  const list = Array.isArray(records) ? records : [];
  if (!q) return list;
  return list.filter((r) => String(r.n).includes(q) || String(r.t ?? '').toLowerCase().includes(q) || String(r.c ?? '').toLowerCase().includes(q));
}

export function glyphCountLine(total, shown, colour) {
  return total.toLocaleString('en-GB') + (total === 1 ? ' icon' : ' icons') + (shown < total ? ' · showing ' + shown : '')
    + (colour ? ' · colour art by Twemoji (CC-BY 4.0)' : '');
}

// ---- share preview ----

export function slugifyTitle(title) {
  return String(title ?? '').toLowerCase().replace(/[^\p{L}\p{N}_\s-]/gu, '').trim().replace(/\s+/g, '-').replace(/-+/g, '-')
    .replace(/^-+|-+$/g, '').slice(0, 60).replace(/-+$/, '');
}

export function firstSnippet(blocks, title) {
  const first = (Array.isArray(blocks) ? blocks : []).find((b) => b && b.type === 'text');
  const text = first ? htmlText(first.html, ' ').replace(/\s+/g, ' ').trim().slice(0, 155).trim() : '';
  return text || String(title ?? '').trim();
}

export function hostLabel(url, masthead) {
  const u = String(url ?? '').trim();
  if (u) {
    try { return new URL(u).host; } catch {}
    return u.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '').split('/')[0] || masthead;
  }
  return masthead;
}

const initials = (s) => String(s ?? '').trim().split(/\s+/).filter(Boolean).slice(0, 2).map((w) => [...w][0].toUpperCase()).join('');

export function siteValues(site) {
  const s = site && typeof site === 'object' ? site : {};
  const masthead = String(s.masthead || s.name || '').trim() || 'My Blog';
  const author = String(s.name || '').trim();
  return {
    masthead, author, role: String(s.role || '').trim(),
    letters: initials(author) || initials(masthead) || '·',
    host: hostLabel(s.url, masthead),
  };
}

export function topicLabel(tags, topics) {
  const list = (Array.isArray(tags) ? tags : []).map((t) => String(t ?? '').trim());
  const flat = flattenTopics(topics);
  for (const t of list) {
    const hit = flat.find((x) => x.tag === t);
    if (hit) return hit.name;
  }
  return list.find(Boolean) || '';
}

export const cutDescription = (d) => (d.length > 155 ? d.slice(0, 155) + '…' : d);

// The post's own images, in document order: [{thumb, ref}] (ref empty until the image is published).
export function shareThumbs(blocks, slug, origin) {
  const out = [];
  const path = (file) => '/images/posts/' + slug + '/' + file;
  for (const b of Array.isArray(blocks) ? blocks : []) {
    if (!b || typeof b !== 'object') continue;
    if (b.type === 'image') {
      const file = String(b.file || '');
      const src = String(b.src || b.url || '');
      const thumb = b.base64 ? imageDataUrl(b.base64) : src || (file ? origin + path(file) : '');
      const ref = file ? path(file) : /^(?:https?:|\/)/i.test(src) ? src : '';
      if (thumb) out.push({ thumb, ref });
    } else if (b.type === 'figure' && b.base && typeof b.base === 'object') {
      const file = String(b.base.file || '');
      const thumb = b.base.base64 ? String(b.base.base64) : file ? origin + path(file) : '';
      if (thumb) out.push({ thumb, ref: file ? path(file) : '' });
    } else if (b.type === 'gallery') {
      for (const img of Array.isArray(b.images) ? b.images : []) {
        if (!img) continue;
        if (img.base64) out.push({ thumb: imageDataUrl(img.base64), ref: '' });
        else if (img.file) out.push({ thumb: origin + path(img.file), ref: path(img.file) });
      }
    }
  }
  return out;
}
