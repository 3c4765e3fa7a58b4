// Before / after: labelled panels in a row, each pair split by a divider line or a right-pointing arrow.
import { line, arrow, label, panel, svgWrap, viewBox, drawCss, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const present = (v) => typeof v === 'string' && v !== '';
const W = 150;
const H = 120;
const GAP = 56;
const PAD = 24;
const Y = 50;

export const meta = {
  id: 'before-after',
  name: 'Before / after',
  category: 'Compare',
  description: 'Side-by-side labelled panels in a row, separated by a divider line or a right-pointing arrow.',
  paramsSchema: {
    type: 'object',
    properties: {
      divider: { type: 'string', enum: ['line', 'arrow'], default: 'arrow' },
      panels: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { label: { type: 'string' }, note: { type: 'string' } },
          required: ['label'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Edit pass',
      params: { divider: 'arrow', panels: [{ label: 'As shot', note: 'before' }, { label: 'Edited', note: 'after' }] },
    },
  ],
};

function divider(kind, x) {
  if (kind === 'line') {
    const mx = x + W + GAP / 2;
    return line({ x1: mx, y1: Y + 8, x2: mx, y2: Y + 112, width: 2, class: 'fig-stroke' });
  }
  return arrow({ x1: x + 158, y1: Y + 60, x2: x + 198, y2: Y + 60, width: 2, class: 'fig-stroke' });
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const kind = typeof p.divider === 'string' ? p.divider : 'arrow';
  const panels = Array.isArray(p.panels) ? p.panels.filter(isEntry) : [];
  const parts = [];
  panels.forEach((item, i) => {
    const x = PAD + i * (W + GAP);
    parts.push(panel({ x, y: Y, w: W, h: H }));
    if (present(item.label)) parts.push(label(item.label, x + 75, Y - 8, { size: 13, anchor: 'middle' }));
    if (present(item.note)) parts.push(label(item.note, x + 75, Y + 64, { size: 12, anchor: 'middle', fill: INK_DIM }));
    if (i < panels.length - 1) parts.push(divider(kind, x));
  });
  const n = Math.max(panels.length, 1);
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(2 * PAD + W * n + GAP * (n - 1), 194), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
