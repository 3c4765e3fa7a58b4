// The figure panel's pure parts: the catalogue's grouping, animation choices, parameters from a preset,
// the preview documents, view-box arithmetic for tap-to-label, the block an insert writes, and the
// backdrop's image-type rule. No DOM here, so all of it runs in Node.
import { deepMerge, schemaDefault } from '../../lib/schemaForm.js';

export const FIG_CAT_ORDER = Object.freeze(['Structure', 'Direction', 'Process', 'Compare', 'Relate', 'Quantity', 'Variation', 'Motion']);
export const PREVIEW_DEBOUNCE_MS = 300;

const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const copy = (v) => (v === undefined ? undefined : JSON.parse(JSON.stringify(v)));
const str = (v) => (typeof v === 'string' ? v : '');

// [{category, families}] in the catalogue's order; unlisted categories after, alphabetically.
export function groupCatalogue(families) {
  const groups = new Map();
  for (const f of Array.isArray(families) ? families : []) {
    if (!isObj(f) || typeof f.id !== 'string') continue;
    const cat = typeof f.category === 'string' && f.category.trim() ? f.category.trim() : 'Other';
    if (!groups.has(cat)) groups.set(cat, []);
    groups.get(cat).push(f);
  }
  const rank = (c) => { const i = FIG_CAT_ORDER.indexOf(c); return i < 0 ? FIG_CAT_ORDER.length : i; };
  return [...groups.keys()]
    .sort((a, b) => rank(a) - rank(b) || (rank(a) === FIG_CAT_ORDER.length ? a.localeCompare(b) : 0))
    .map((category) => ({ category, families: groups.get(category) }));
}

export const isMotionFamily = (family) => family?.category === 'Motion';

// The animation chips: a motion family, a static family, or a raw figure.
export function animChoices(family, raw = false) {
  if (raw) return [['draw', 'Animate'], ['none', 'Static']];
  return isMotionFamily(family) ? [['motion', 'Animate'], ['none', 'Static']] : [['draw', 'Draw in'], ['none', 'Static']];
}

// A current value the chips do not offer becomes the first chip's.
export function offeredAnimation(family, current) {
  const choices = animChoices(family);
  return choices.some(([v]) => v === current) ? current : choices[0][0];
}

export const presetsOf = (family) => (Array.isArray(family?.presets) ? family.presets.filter((p) => isObj(p) && typeof p.name === 'string') : []);

// The named preset, else the first, over the schema defaults; "Blank" (or no preset) is the defaults.
export function paramsFor(family, presetName) {
  const base = schemaDefault(family?.paramsSchema);
  const defaults = isObj(base) ? base : {};
  if (presetName === BLANK) return { params: defaults, preset: BLANK };
  const presets = presetsOf(family);
  const preset = presets.find((p) => p.name === presetName) || presets[0];
  if (!preset) return { params: defaults, preset: BLANK };
  return { params: deepMerge(defaults, copy(isObj(preset.params) ? preset.params : {})), preset: preset.name };
}
export const BLANK = 'Blank';

// Parameters for editing a block: the schema defaults with a copy of the block's own.
export const editParams = (family, params) => deepMerge(isObj(schemaDefault(family?.paramsSchema)) ? schemaDefault(family.paramsSchema) : {}, copy(isObj(params) ? params : {}));

// ---- view boxes and tap-to-label ----

const rootTag = (svg) => /<svg\b[^>]*>/i.exec(str(svg))?.[0] || '';

// {x, y, w, h} of the root's viewBox (four numbers, spaces or commas), or null when missing or invalid.
export function parseViewBox(svg) {
  const m = /\bviewBox\s*=\s*(["'])(.*?)\1/i.exec(rootTag(svg));
  if (!m) return null;
  const n = m[2].trim().split(/[\s,]+/).map(Number);
  if (n.length !== 4 || !n.every(Number.isFinite) || n[2] <= 0 || n[3] <= 0) return null;
  return { x: n[0], y: n[1], w: n[2], h: n[3] };
}

// The figure's width over height: the viewBox, else its width and height attributes, else 2:1.
export function aspectOf(svg) {
  const vb = parseViewBox(svg);
  if (vb) return vb.w / vb.h;
  const tag = rootTag(svg);
  const attr = (k) => Number.parseFloat(new RegExp('\\b' + k + '\\s*=\\s*["\']?([0-9.]+)', 'i').exec(tag)?.[1]);
  const w = attr('width');
  const h = attr('height');
  return w > 0 && h > 0 ? w / h : 2;
}

// A pointer position on the rendered box as view-box units, the picture centred in the box
// (the default aspect rule); rendered pixels at origin 0 without a usable viewBox. Null for a box of no size.
export function tapToView(point, box, svg) {
  if (!(box?.width > 0 && box?.height > 0)) return null;
  const vb = parseViewBox(svg) || { x: 0, y: 0, w: box.width, h: box.height };
  const scale = Math.min(box.width / vb.w, box.height / vb.h);
  const offX = (box.width - vb.w * scale) / 2;
  const offY = (box.height - vb.h * scale) / 2;
  return { x: vb.x + (point.x - box.left - offX) / scale, y: vb.y + (point.y - box.top - offY) / scale };
}

const r1 = (n) => Math.round(n * 10) / 10;
const escText = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const clamp = (v, lo, hi) => Math.min(Math.max(v, lo), Math.max(lo, hi));

// The label's leader line and text for a tap at `point`, the `n`-th label (staggered by n mod 3).
export function labelPlacement(vb, point, n = 0) {
  const fs = Math.max(8, Math.round(0.045 * Math.min(vb.w, vb.h)));
  const lx = clamp(point.x + 0.06 * vb.w, vb.x + fs, vb.x + vb.w - fs);
  const ly = clamp(point.y - 0.05 * vb.h - (n % 3) * 0.05 * vb.h, vb.y + fs, vb.y + vb.h - fs / 2);
  return { fs, x: r1(lx), y: r1(ly), line: { x1: r1(point.x), y1: r1(point.y), x2: r1(lx - 0.35 * fs), y2: r1(ly + 0.2 * fs) }, textY: r1(ly + 0.35 * fs) };
}

// The SVG with a label added just before its last "</svg>", or null when it has none.
// `box` is the rendered size, used as the view box when the figure has none.
export function appendLabel(svg, point, text, n, box) {
  const s = str(svg);
  const end = s.toLowerCase().lastIndexOf('</svg>');
  if (end < 0) return null;
  const vb = parseViewBox(s) || { x: 0, y: 0, w: box?.width || 0, h: box?.height || 0 };
  if (!(vb.w > 0 && vb.h > 0)) return null;
  const p = labelPlacement(vb, point, n);
  const { line } = p;
  const add = '<line x1="' + line.x1 + '" y1="' + line.y1 + '" x2="' + line.x2 + '" y2="' + line.y2
    + '" stroke="var(--ink-dim)" stroke-width="1.4" stroke-linecap="round"/>'
    + '<text x="' + p.x + '" y="' + p.textY + '" fill="var(--ink)" font-family="var(--font-display)" font-size="' + p.fs
    + '" font-weight="600">' + escText(text) + '</text>';
  return s.slice(0, end) + add + s.slice(end);
}

// ---- preview documents (framed with an empty sandbox: nothing in them runs) ----

const escAttr = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const FONT = '"Space Grotesk",system-ui,-apple-system,"Segoe UI",sans-serif';
const VARS = ':root{--ink:#f4f7fd;--ink-dim:#c0c9da;--ink-faint:#9aa7c4;--teal:#2dd4bf;--cyan:#22d3ee;--violet:#818cf8;--pink:#f472b6;--amber:#fbbf24;--font-display:' + FONT + '}';
const POLICY = '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; style-src \'unsafe-inline\'; img-src data: blob:; font-src data:">';
const head = (css) => '<!doctype html><html><head>' + POLICY + '<meta charset="utf-8"><style>' + VARS + css + '</style></head>';
export const PREVIEW_PAD_PX = 12.8;
export const FIGURE_MAX_PX = 520;

export function figureSrcdoc(svg, baseSrc) {
  const base = str(baseSrc);
  const css = 'html,body{margin:0}body{background:#04060c;color:var(--ink);font:15px/1.5 system-ui,sans-serif;padding:.8rem}'
    + 'figure{margin:0 auto;max-width:' + FIGURE_MAX_PX + 'px;position:relative}figure>svg{display:block;width:100%;height:auto}'
    + 'figure.has-base>img{display:block;width:100%;height:auto}figure.has-base>svg{position:absolute;inset:0;width:100%;height:100%}';
  const img = base ? '<img src="' + escAttr(base) + '" alt="">' : '';
  return head(css) + '<body><figure' + (base ? ' class="has-base"' : '') + '>' + img + str(svg) + '</figure></body></html>';
}

// Label mode: the SVG alone filling the frame, so the frame's box is the SVG's box.
export function labelSrcdoc(svg) {
  return head('html,body{margin:0;height:100%;overflow:hidden}body{background:#04060c;color:var(--ink)}svg{display:block;width:100%;height:100%}')
    + '<body>' + str(svg) + '</body></html>';
}

// The preview frame's height for its width: the figure (or the backdrop, by its own aspect) and the page's padding.
export function previewHeight(frameWidth, aspect) {
  const inner = Math.min(FIGURE_MAX_PX, Math.max(0, frameWidth - 2 * PREVIEW_PAD_PX));
  return Math.ceil(inner / (aspect > 0 ? aspect : 2) + 2 * PREVIEW_PAD_PX) + 2;
}

// ---- blocks ----

export const storedPlacement = (p) => (p === 'wide' || p === 'left' || p === 'right' ? p : 'default');
export const gridPlacement = (p) => (p === 'wide' || p === 'left' || p === 'right' ? p : 'standard');

// What an insert or update writes, from the panel's state and its fields.
// s: {built, animate, family, params, handEdited, base, caption, alt, placement}
export function figureFields(s) {
  const fields = {
    svg: str(s.built?.svg),
    animation: s.built?.animation || s.animate || 'none',
    alt: str(s.alt).trim(),
    caption: str(s.caption).trim(),
    placement: storedPlacement(s.placement),
  };
  if (s.built?.kind) fields.kind = s.built.kind;
  if (s.family?.id && !s.handEdited) fields.figure = { familyId: s.family.id, params: copy(isObj(s.params) ? s.params : {}) };
  if (s.base?.base64) fields.base = { base64: s.base.base64, alt: str(s.base.alt) || str(s.alt).trim() };
  return fields;
}

// Update: the optional fields the figure no longer has are removed from the block.
export function applyFields(block, fields) {
  for (const k of ['kind', 'figure', 'base']) if (!(k in fields)) delete block[k];
  return Object.assign(block, fields);
}

// The card's view of a stored block: texts as texts, "standard" as "default".
export function normaliseFigure(block) {
  for (const k of ['svg', 'alt', 'caption']) if (typeof block[k] !== 'string') block[k] = '';
  if (!block.animation) block.animation = 'none';
  block.placement = block.placement ? (block.placement === 'standard' ? 'default' : block.placement) : 'default';
  return block;
}

// The backdrop's source for a card: its data, else its public path, else where publishing put it.
export function baseSrcOf(block, slug) {
  const b = isObj(block?.base) ? block.base : null;
  if (!b) return '';
  if (str(b.base64)) return b.base64;
  if (str(b.src)) return b.src;
  return str(b.file) ? '/images/posts/' + (slug || 'post') + '/' + b.file : '';
}

// The label-suggest description: family name and caption, or the last AI description, else the notes line.
export function labelDescription({ family, caption, lastGen, notes }) {
  if (family) return [family.name || family.id, str(caption).trim()].filter(Boolean).join(' — ');
  return (str(lastGen?.description) || str(notes)).trim();
}

// A raw tweak goes back to invent with the change appended to the last description.
export const tweakDescription = (lastGen, instruction) => (lastGen?.mode === 'invent' && str(lastGen.description)
  ? lastGen.description + '. ' + instruction : instruction);

// ---- backdrop images ----

// The image types a figure's backdrop keeps through publishing, by their leading bytes.
export const BASE_TYPES = Object.freeze(['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/avif']);
export const BASE_REFUSED = 'That image type can’t sit under a figure — use a JPEG, PNG, GIF, WebP or AVIF image.';

export function sniffImageType(bytes) {
  const b = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes || []);
  const at = (i, ...v) => v.every((x, k) => b[i + k] === x);
  const ascii = (i, s) => [...s].every((c, k) => b[i + k] === c.charCodeAt(0));
  if (at(0, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) return 'image/png';
  if (at(0, 0xff, 0xd8, 0xff)) return 'image/jpeg';
  if (ascii(0, 'GIF87a') || ascii(0, 'GIF89a')) return 'image/gif';
  if (ascii(0, 'RIFF') && ascii(8, 'WEBP')) return 'image/webp';
  if (ascii(4, 'ftyp')) {
    const brand = String.fromCharCode(...b.subarray(8, 12));
    if (brand === 'avif' || brand === 'avis') return 'image/avif';
    if (/^(heic|heix|hevc|hevx|heim|heis|mif1|msf1)$/.test(brand)) return 'image/heic';
  }
  return '';
}

export const isBaseType = (type) => BASE_TYPES.includes(type);
