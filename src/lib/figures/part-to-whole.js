// Part to whole: shares of a total as a donut, a stacked bar or a 10 × 10 waffle, with a legend.
import { line, path, circle, rect, label, svgWrap, viewBox, drawCss, round2, INK, INK_DIM, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const COLOURS = [PALETTE.teal, PALETTE.cyan, PALETTE.violet, INK];
const colourOf = (i) => COLOURS[i % COLOURS.length];
const R = 78;
const C = 150;

export const meta = {
  id: 'part-to-whole',
  name: 'Part to whole',
  category: 'Quantity',
  description: 'Proportions of a whole as a donut, a stacked bar or a waffle grid, with a percentage legend.',
  paramsSchema: {
    type: 'object',
    properties: {
      style: { type: 'string', enum: ['donut', 'stacked', 'waffle'], default: 'donut' },
      segments: {
        type: 'array',
        default: [],
        items: { type: 'object', properties: { label: { type: 'string' }, value: { type: 'number' } }, required: ['label', 'value'] },
      },
    },
  },
  presets: [
    { name: 'A week’s weather (waffle)', params: { style: 'waffle', segments: [{ label: 'Sunny', value: 7 }, { label: 'Grey', value: 1 }] } },
    { name: 'A week’s weather (donut)', params: { style: 'donut', segments: [{ label: 'Sunny', value: 7 }, { label: 'Grey', value: 1 }] } },
  ],
};

// Each segment's share of the total and its share of 100 (worked as value × 100 / total to keep whole
// numbers whole).
function shares(list) {
  const values = list.map((s) => (isNum(s.value) ? Math.max(s.value, 0) : 0));
  const sum = values.reduce((a, b) => a + b, 0);
  const total = sum === 0 ? 1 : sum;
  return list.map((s, i) => ({ label: s.label, share: values[i] / total, hundredths: (values[i] * 100) / total }));
}

function legend(segs, x, y) {
  return segs.flatMap((s, i) => [
    line({ x1: x, y1: y + 22 * i, x2: x + 18, y2: y + 22 * i, stroke: colourOf(i), width: 3, class: 'fig-stroke' }),
    label((s.label == null ? '' : String(s.label)) + ' ' + Math.round(s.hundredths) + '%', x + 26, y + 22 * i + 4, { size: 12 }),
  ]);
}

const onRing = (turns) => [round2(C + R * Math.sin(turns * 2 * Math.PI)), round2(C - R * Math.cos(turns * 2 * Math.PI))];

function donut(segs) {
  const parts = [circle({ cx: C, cy: C, r: R, stroke: INK_DIM, width: 12 })];
  let at = 0;
  segs.forEach((s, i) => {
    const [sx, sy] = onRing(at);
    at += s.share;
    const [ex, ey] = onRing(at);
    if (sx === ex && sy === ey) return;
    const d = ['M', sx, sy, 'A', R, R, 0, s.share > 0.5 ? 1 : 0, 1, ex, ey].join(' ');
    parts.push(path(d, { stroke: colourOf(i), width: 12, 'stroke-linecap': 'butt', class: 'fig-stroke' }));
  });
  return [...parts, ...legend(segs, 280, 150 - 11 * segs.length)];
}

function stacked(segs) {
  const parts = [rect({ x: 40, y: 70, w: 340, h: 44, rx: 4, width: 2, class: 'fig-stroke' })];
  let x = 40;
  segs.forEach((s, i) => {
    const end = round2(x + round2(s.share * 340));
    parts.push(line({ x1: x, y1: 76, x2: end, y2: 76, stroke: colourOf(i), width: 4, class: 'fig-stroke' }));
    if (i < segs.length - 1) parts.push(line({ x1: end, y1: 70, x2: end, y2: 114, stroke: INK_DIM, width: 1 }));
    x = end;
  });
  return [...parts, ...legend(segs, 40, 150)];
}

// Largest remainder: whole parts first, then one cell each in order of remainder, round again if needed.
export function waffleCounts(segs) {
  if (segs.length === 0) return [];
  const counts = segs.map((s) => Math.floor(s.hundredths));
  const order = segs.map((s, i) => i).sort((a, b) => (segs[b].hundredths - counts[b]) - (segs[a].hundredths - counts[a]) || a - b);
  let free = 100 - counts.reduce((a, b) => a + b, 0);
  for (let k = 0; free > 0; k++, free--) counts[order[k % order.length]] += 1;
  return counts;
}

function waffle(segs) {
  const owner = waffleCounts(segs).flatMap((n, i) => Array(n).fill(i));
  const parts = [];
  for (let cell = 0; cell < 100; cell++) {
    const stroke = cell < owner.length ? colourOf(owner[cell]) : INK_DIM;
    parts.push(rect({ x: 40 + 22 * (cell % 10), y: 30 + 22 * Math.floor(cell / 10), w: 18, h: 18, rx: 2, stroke, width: 2, class: 'fig-stroke' }));
  }
  return [...parts, ...legend(segs, 276, 38)];
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const segs = shares(Array.isArray(p.segments) ? p.segments.filter(isEntry) : []);
  const draw = p.style === 'stacked' ? stacked : p.style === 'waffle' ? waffle : donut;
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(draw(segs), viewBox(420, 300), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
