// Small multiples: a grid of bordered panels, each with a label and a row of one to five circles.
import { circle, label, panel, svgWrap, viewBox, drawCss, round2, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const W = 130;
const H = 100;
const GAP = 18;
const PAD = 24;

export const meta = {
  id: 'small-multiples',
  name: 'Small multiples',
  category: 'Variation',
  description: 'A grid of mini-figures: small bordered panels each with a label and a variant-driven mini-glyph.',
  paramsSchema: {
    type: 'object',
    properties: {
      cols: { type: 'number', default: 3 },
      items: {
        type: 'array',
        default: [],
        items: { type: 'object', properties: { label: { type: 'string' }, variant: { type: 'number' } }, required: ['label'] },
      },
    },
  },
  presets: [
    {
      name: 'Stages',
      params: { cols: 3, items: [{ label: 'Stage 1', variant: 1 }, { label: 'Stage 2', variant: 2 }, { label: 'Stage 3', variant: 3 }] },
    },
  ],
};

function columnsOf(cols) {
  const whole = isNum(cols) ? Math.round(cols) : 0;
  return Math.max(whole === 0 ? 3 : whole, 1);
}

const glyphCount = (variant) => (isNum(variant) ? Math.min(Math.max(Math.round(variant), 1), 5) : 1);

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const cols = columnsOf(p.cols);
  const items = Array.isArray(p.items) ? p.items.filter(isEntry) : [];
  const rows = Math.max(Math.ceil(items.length / cols), 1);
  const parts = [];
  items.forEach((item, i) => {
    const x = PAD + (W + GAP) * (i % cols);
    const y = PAD + (H + GAP) * Math.floor(i / cols);
    const k = glyphCount(item.variant);
    parts.push(panel({ x, y, w: W, h: H }));
    for (let j = 0; j < k; j++) {
      const cx = round2(x + W / 2 + (j - (k - 1) / 2) * 16);
      parts.push(circle({ cx, cy: y + 42, r: 5, stroke: PALETTE.teal, width: 2, class: 'fig-stroke' }));
    }
    if (item.label != null && String(item.label) !== '') parts.push(label(item.label, x + W / 2, y + 82, { size: 12, anchor: 'middle' }));
  });
  const u = Math.max(Math.min(cols, items.length), 1);
  const width = 2 * PAD + W * u + GAP * (u - 1);
  const height = 2 * PAD + H * rows + GAP * (rows - 1);
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(width, height), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
