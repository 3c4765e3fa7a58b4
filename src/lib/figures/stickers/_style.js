// Sticker kit: the fixed retro palette, outline widths, markup helpers and the cleanliness check
// every built-in sticker passes when its set loads.
import { escText, escAttr, SVG_NS } from '../emit.js';
import { sanitise } from '../svg.js';

export { escText, escAttr };

export const RETRO = Object.freeze({
  ink: '#1c1a17',
  paper: '#fbf3e0',
  cream: '#f5e8cf',
  red: '#e4572e',
  orange: '#f08a24',
  gold: '#f4c145',
  teal: '#2dab9a',
  blue: '#3d7ea6',
  navy: '#2b4257',
  pink: '#e98ab0',
  green: '#5a9e57',
  brown: '#9a6b3f',
  plum: '#7a5ea6',
});

export const OUT = 5;
export const LINE = 3;
export const FONT = 'Georgia, serif';

// name="value" pairs, single-spaced; null and missing values skipped.
export function attrs(rec = {}) {
  return Object.entries(rec)
    .filter(([, v]) => v != null)
    .map(([k, v]) => k + '="' + escAttr(v) + '"')
    .join(' ');
}

function vbText(viewBox) {
  if (Array.isArray(viewBox)) return '0 0 ' + viewBox[0] + ' ' + viewBox[1];
  return String(viewBox);
}

function vbSize(viewBox) {
  if (Array.isArray(viewBox)) return [Number(viewBox[0]), Number(viewBox[1])];
  const m = /^0 0 ([\d.]+) ([\d.]+)$/.exec(String(viewBox).trim());
  return m ? [Number(m[1]), Number(m[2])] : [120, 120];
}

export function svg(viewBox, inner) {
  return '<svg ' + attrs({ viewBox: vbText(viewBox), xmlns: SVG_NS, role: 'img' }) + '>' + (inner || '') + '</svg>';
}

function shape(tag, base, opts = {}) {
  const { fill, stroke, width, ...rest } = opts;
  const rec = { ...base };
  if (tag !== 'line') rec.fill = fill ?? 'none';
  else if (fill != null) rec.fill = fill;
  rec.stroke = stroke === undefined ? RETRO.ink : stroke;
  rec['stroke-width'] = width === undefined ? (stroke === null ? undefined : LINE) : width;
  return '<' + tag + ' ' + attrs({ ...rec, ...rest }) + '/>';
}

export const path = (d, opts) => shape('path', { d }, opts);
export function circle({ cx, cy, r, ...opts } = {}) { return shape('circle', { cx, cy, r }, opts); }
export function ellipse({ cx, cy, rx, ry, ...opts } = {}) { return shape('ellipse', { cx, cy, rx, ry }, opts); }
export function rect({ x, y, w, h, ...opts } = {}) { return shape('rect', { x, y, width: w, height: h }, opts); }
export function line({ x1, y1, x2, y2, ...opts } = {}) { return shape('line', { x1, y1, x2, y2 }, opts); }

export function text(str, x, y, opts = {}) {
  const { size, fill, weight, ...rest } = opts;
  const a = attrs({
    x, y, 'text-anchor': 'middle', 'font-family': FONT, 'font-weight': weight ?? 700,
    'font-size': size ?? 13, fill: fill ?? RETRO.ink, ...rest,
  });
  return '<text ' + a + '>' + escText(str) + '</text>';
}

// The die-cut badge: paper rim outlined bold, then the coloured face.
export function disc(cx, cy, r, fill) {
  return circle({ cx, cy, r: r + 6, fill: RETRO.paper, width: OUT })
    + circle({ cx, cy, r, fill });
}

const r1 = (v) => Math.round(v * 10) / 10;

// Path data of a scalloped seal with n points.
export function scallop(cx, cy, r, n) {
  const pts = [];
  for (let i = 0; i <= 2 * n; i += 1) {
    const a = (i / (2 * n)) * 2 * Math.PI - Math.PI / 2;
    const rr = i % 2 === 0 ? r : r - 9;
    pts.push(r1(cx + rr * Math.cos(a)) + ' ' + r1(cy + rr * Math.sin(a)));
  }
  return 'M' + pts.join(' L') + ' Z';
}

// Path data of an n-pointed star, the first point straight up.
export function star(cx, cy, outer, inner, n) {
  const pts = [];
  for (let i = 0; i < 2 * n; i += 1) {
    const a = (i / (2 * n)) * 2 * Math.PI - Math.PI / 2;
    const rr = i % 2 === 0 ? outer : inner;
    pts.push(r1(cx + rr * Math.cos(a)) + ' ' + r1(cy + rr * Math.sin(a)));
  }
  return 'M' + pts.join(' L') + ' Z';
}

// Path data of a cog wheel with square teeth.
export function cog(cx, cy, outer, inner, teeth) {
  const pts = [];
  for (let i = 0; i < teeth * 4; i += 1) {
    const a = (i / (teeth * 4)) * 2 * Math.PI;
    const rr = i % 4 < 2 ? outer : inner;
    pts.push(r1(cx + rr * Math.cos(a)) + ' ' + r1(cy + rr * Math.sin(a)));
  }
  return 'M' + pts.join(' L') + ' Z';
}

export function frame(inner, opts = {}) {
  const viewBox = opts.viewBox ?? [120, 120];
  const [w, h] = vbSize(viewBox);
  let back = '';
  if (opts.badge) {
    back = disc(opts.cx ?? w / 2, opts.cy ?? h / 2, opts.r ?? Math.min(w, h) / 2 - 8, opts.fill ?? RETRO.teal);
  } else if (opts.ring) {
    const pad = opts.pad ?? 6;
    back = rect({ x: pad, y: pad, w: w - 2 * pad, h: h - 2 * pad, rx: opts.rx ?? 14, fill: RETRO.paper, width: OUT });
  }
  return svg(viewBox, back + (inner || ''));
}

const ROOT_SIZE = /\s(?:width|height)\s*=/i;
const UNSAFE = [
  /<script/i,
  /<foreignObject/i,
  /[\s/"'`]on\w+\s*=/i,
  /href/i,
  /[\s/"'`]src\s*=/i,
  /url\s*\(/i,
  /xlink/i,
  /<animate/i,
  /<set\b/i,
];

export function assertClean(id, markup) {
  const s = String(markup);
  const gt = s.indexOf('>');
  const root = gt < 0 ? s : s.slice(0, gt);
  const who = 'sticker ' + JSON.stringify(String(id));
  if (ROOT_SIZE.test(root)) throw new Error(who + ': root <svg> must not set pixel width/height');
  if (UNSAFE.some((re) => re.test(s))) {
    throw new Error(who + ': svg contains an unsafe construct (script/href/src/url/xlink/SMIL/on*)');
  }
  if (sanitise(s) !== s) throw new Error(who + ': svg is altered by sanitise() — it is not self-contained/clean');
  return true;
}

export function mkSticker(id, name, inner, opts = {}) {
  const viewBox = opts.viewBox ?? [120, 120];
  const markup = opts.frame || opts.badge || opts.ring ? frame(inner, { ...opts, viewBox }) : svg(viewBox, inner);
  assertClean(id, markup);
  return { id, name, svg: markup };
}
