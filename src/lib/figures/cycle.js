// Cycle: step nodes evenly round a ring, joined clockwise by curved arrows that close the loop.
import { el, path, arrow, circle, label, svgWrap, viewBox, drawCss, round2, PALETTE, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const C = 180;
const RING = 110;
const NODE_R = 18;
const LABEL_R = 146;
const BOW_R = 136;
const GAP = 24 / RING;
const HEAD = 0.04;

export const meta = {
  id: 'cycle',
  name: 'Cycle',
  category: 'Process',
  description: 'A looping process: step nodes evenly around a ring, joined by curved clockwise arrows that close the loop.',
  paramsSchema: {
    type: 'object',
    properties: {
      steps: { type: 'array', default: [], items: { type: 'object', properties: { title: { type: 'string' } }, required: ['title'] } },
    },
  },
  presets: [
    { name: 'Water cycle', params: { steps: [{ title: 'Evaporation' }, { title: 'Condensation' }, { title: 'Precipitation' }, { title: 'Collection' }] } },
  ],
};

const at = (radius, angle) => [round2(C + radius * Math.cos(angle)), round2(C + radius * Math.sin(angle))];

function link(from, to) {
  const start = from + GAP;
  const end = to - GAP;
  const [sx, sy] = at(RING, start);
  const [qx, qy] = at(BOW_R, (start + end) / 2);
  const [px, py] = at(RING, end - HEAD);
  const [ex, ey] = at(RING, end);
  return el('g', {}, [
    path(['M', sx, sy, 'Q', qx, qy, px, py].join(' '), { width: 2, class: 'fig-stroke' }),
    arrow({ x1: px, y1: py, x2: ex, y2: ey, width: 2, size: 9, class: 'fig-stroke' }),
  ]);
}

function node(step, i, angle) {
  const [cx, cy] = at(RING, angle);
  const [lx, ly] = at(LABEL_R, angle);
  const cos = Math.cos(angle);
  const anchor = cos > 0.2 ? 'start' : cos < -0.2 ? 'end' : 'middle';
  return el('g', {}, [
    circle({ cx, cy, r: NODE_R, stroke: PALETTE.cyan, width: 2, class: 'fig-stroke' }),
    label(String(i + 1), cx, round2(cy + 4), { size: 12, anchor: 'middle', fill: INK_DIM }),
    label(step.title, lx, round2(ly + 4), { size: 13, anchor }),
  ]);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const steps = Array.isArray(p.steps) ? p.steps.filter(isEntry) : [];
  const n = steps.length;
  const angle = (i) => -Math.PI / 2 + (2 * Math.PI * i) / n;
  const parts = [];
  if (n >= 2) for (let i = 0; i < n; i += 1) parts.push(link(angle(i), angle(i + 1)));
  steps.forEach((step, i) => parts.push(node(step, i, angle(i))));
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(360, 360), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
