// Step flow: numbered step nodes joined by arrows, laid out horizontally or vertically.
import { el, rect, arrow, label, svgWrap, viewBox, drawCss, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const NODE_W = 96;
const NODE_H = 56;
const PITCH_X = NODE_W + 48;
const PITCH_Y = NODE_H + 48;
const PAD = 24;

export const meta = {
  id: 'step-flow',
  name: 'Step flow',
  category: 'Process',
  description: 'Numbered step nodes connected by arrows, laid out horizontally or vertically.',
  paramsSchema: {
    type: 'object',
    properties: {
      orientation: { type: 'string', enum: ['h', 'v'], default: 'h' },
      steps: {
        type: 'array',
        default: [],
        items: { type: 'object', properties: { title: { type: 'string' }, note: { type: 'string' } }, required: ['title'] },
      },
    },
  },
  presets: [
    { name: 'A proper cuppa', params: { orientation: 'h', steps: [{ title: 'Boil' }, { title: 'Steep' }, { title: 'Pour' }, { title: 'Sip' }] } },
    {
      name: 'Plan a trip',
      params: {
        orientation: 'v',
        steps: [{ title: 'Research', note: 'dates + budget' }, { title: 'Book', note: 'travel, rooms' }, { title: 'Pack' }],
      },
    },
  ],
};

const hasNote = (step) => step.note != null && String(step.note) !== '';

function node(step, i, x, y) {
  const parts = [
    rect({ x, y, w: NODE_W, h: NODE_H, rx: 8, width: 2, class: 'fig-stroke' }),
    label(String(i + 1), x + 12, y + 20, { size: 12, fill: INK_DIM }),
    label(step.title, x + 48, y + 33, { size: 13, anchor: 'middle' }),
  ];
  if (hasNote(step)) parts.push(label(step.note, x + 48, y + 72, { size: 11, anchor: 'middle', fill: INK_DIM }));
  return el('g', {}, parts);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const vertical = p.orientation === 'v';
  const steps = Array.isArray(p.steps) ? p.steps.filter(isEntry) : [];
  const parts = [];
  steps.forEach((step, i) => {
    const x = vertical ? PAD : PAD + i * PITCH_X;
    const y = vertical ? PAD + i * PITCH_Y : PAD;
    parts.push(node(step, i, x, y));
    if (i === steps.length - 1) return;
    const link = vertical
      ? { x1: x + 48, y1: y + NODE_H, x2: x + 48, y2: y + PITCH_Y }
      : { x1: x + NODE_W, y1: y + 28, x2: x + PITCH_X, y2: y + 28 };
    parts.push(arrow({ ...link, width: 2, class: 'fig-stroke' }));
  });
  const n = Math.max(steps.length, 1);
  const noteRoom = steps.some(hasNote) ? 20 : 0;
  const [w, h] = vertical
    ? [214, 48 + NODE_H * n + 48 * (n - 1) + noteRoom]
    : [48 + NODE_W * n + 48 * (n - 1), 112 + noteRoom];
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(w, h), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
