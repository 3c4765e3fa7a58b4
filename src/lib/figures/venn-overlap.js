// Venn overlap: two or three outlined circles, set labels outside them, overlap labels between them.
import { circle, label, svgWrap, viewBox, drawCss, round2, INK_DIM, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const present = (v) => v != null && String(v) !== '';
const R = 95;
const OUTLINES = [PALETTE.teal, PALETTE.cyan, PALETTE.violet];

export const meta = {
  id: 'venn-overlap',
  name: 'Venn overlap',
  category: 'Relate',
  description: 'Two or three overlapping circles (line-art) with set labels outside and optional labels in the overlap regions.',
  paramsSchema: {
    type: 'object',
    properties: {
      sets: { type: 'array', default: [], items: { type: 'object', properties: { label: { type: 'string' } }, required: ['label'] } },
      overlaps: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { between: { type: 'array', items: { type: 'number' } }, label: { type: 'string' } },
          required: ['between', 'label'],
        },
      },
    },
  },
  presets: [
    {
      name: 'A day at the beach',
      params: {
        sets: [{ label: 'Sun' }, { label: 'Sea' }, { label: 'Sand' }],
        overlaps: [{ between: [0, 1], label: 'a swim' }, { between: [0, 1, 2], label: 'the beach' }],
      },
    },
  ],
};

function centres(n) {
  const dx = 0.62 * R;
  if (n === 2) return [[210 - dx, 170], [210 + dx, 170]].map(([x, y]) => [round2(x), y]);
  return [[210 - dx, 170 - 0.42 * R], [210 + dx, 170 - 0.42 * R], [210, 170 + 0.72 * R]].map(([x, y]) => [round2(x), round2(y)]);
}

const mean = (points) => [
  points.reduce((a, p) => a + p[0], 0) / points.length,
  points.reduce((a, p) => a + p[1], 0) / points.length,
];

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const sets = Array.isArray(p.sets) ? p.sets.filter(isEntry) : [];
  while (sets.length < 2) sets.push({});
  sets.length = Math.min(sets.length, 3);
  const at = centres(sets.length);
  const [gx, gy] = mean(at);
  const parts = [];
  sets.forEach((set, i) => {
    const [cx, cy] = at[i];
    parts.push(circle({ cx, cy, r: R, stroke: OUTLINES[i], width: 2, class: 'fig-stroke' }));
  });
  sets.forEach((set, i) => {
    if (!present(set.label)) return;
    const [cx, cy] = at[i];
    const len = Math.hypot(cx - gx, cy - gy);
    const x = round2(cx + ((cx - gx) / len) * (R + 22));
    const y = round2(cy + ((cy - gy) / len) * (R + 22));
    parts.push(label(set.label, x, round2(y + 4), { size: 13, anchor: 'middle' }));
  });
  for (const overlap of Array.isArray(p.overlaps) ? p.overlaps.filter(isEntry) : []) {
    if (!present(overlap.label) || !Array.isArray(overlap.between)) continue;
    // Indices outside the sets are dropped; a repeated index counts once.
    const picked = [...new Set(overlap.between.filter((i) => Number.isInteger(i) && i >= 0 && i < sets.length))];
    if (picked.length !== 2 && !(picked.length === 3 && sets.length === 3)) continue;
    const [x, y] = mean(picked.map((i) => at[i]));
    parts.push(label(overlap.label, round2(x), round2(round2(y) + 4), { size: 12, anchor: 'middle', fill: INK_DIM }));
  }
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  // The bottom set's label stands below its circle: three sets need the taller box to show it.
  const height = sets.length === 3 ? 372 : 340;
  return { svg: sanitise(svgWrap(parts, viewBox(420, height), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
