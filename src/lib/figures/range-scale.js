// Range scale: a horizontal axis with five ticks, bracketed bands above it and triangle markers.
import { line, poly, path, label, svgWrap, viewBox, drawCss, round2, INK_DIM, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const present = (v) => typeof v === 'string' && v !== '';
const X0 = 48;
const SPAN = 384;
const AXIS_Y = 110;

export const meta = {
  id: 'range-scale',
  name: 'Range scale',
  category: 'Quantity',
  description: 'A labelled horizontal scale with ticks, shaded bands and value markers.',
  paramsSchema: {
    type: 'object',
    properties: {
      min: { type: 'number', default: 0 },
      max: { type: 'number', default: 100 },
      unit: { type: 'string' },
      markers: {
        type: 'array',
        default: [],
        items: { type: 'object', properties: { value: { type: 'number' }, label: { type: 'string' } }, required: ['value'] },
      },
      bands: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { from: { type: 'number' }, to: { type: 'number' }, label: { type: 'string' } },
          required: ['from', 'to'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Tyre pressure',
      params: { min: 0, max: 120, unit: ' psi', bands: [{ from: 80, to: 100, label: 'road' }], markers: [{ value: 65, label: 'this tyre' }] },
    },
  ],
};

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const lo = isNum(p.min) ? p.min : 0;
  // A missing maximum takes its default; one that is given but not above the minimum spans 1.
  const max = p.max === undefined ? 100 : p.max;
  const hi = isNum(max) && max > lo ? max : lo + 1;
  const unit = typeof p.unit === 'string' ? p.unit : '';
  const at = (v) => round2(X0 + ((v - lo) / (hi - lo)) * SPAN);
  const list = (v) => (Array.isArray(v) ? v.filter(isEntry) : []);
  const parts = [];
  for (const band of list(p.bands)) {
    if (!isNum(band.from) || !isNum(band.to)) continue;
    const [a, b] = [at(band.from), at(band.to)];
    parts.push(poly([[a, 92], [a, 84], [b, 84], [b, 92]], { stroke: INK_DIM, width: 1.5 }));
    if (present(band.label)) parts.push(label(band.label, round2((a + b) / 2), 78, { size: 11, anchor: 'middle', fill: INK_DIM }));
  }
  parts.push(line({ x1: X0, y1: AXIS_Y, x2: X0 + SPAN, y2: AXIS_Y, width: 2, class: 'fig-stroke' }));
  for (let i = 0; i <= 4; i++) {
    const v = lo + ((hi - lo) * i) / 4;
    const x = at(v);
    parts.push(line({ x1: x, y1: AXIS_Y, x2: x, y2: 118, stroke: INK_DIM, width: 1 }));
    parts.push(label(String(Math.round(v * 10) / 10) + unit, x, 134, { size: 11, anchor: 'middle', fill: INK_DIM }));
  }
  for (const marker of list(p.markers)) {
    if (!isNum(marker.value)) continue;
    const x = at(marker.value);
    const d = ['M', round2(x - 6), 96, 'L', round2(x + 6), 96, 'L', x, AXIS_Y, 'Z'].join(' ');
    parts.push(path(d, { stroke: PALETTE.teal, width: 2, class: 'fig-stroke' }));
    if (present(marker.label)) parts.push(label(marker.label, x, 90, { size: 12, anchor: 'middle' }));
  }
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(480, 180), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
