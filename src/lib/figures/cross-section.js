// Cross-section: a layered cutaway of stacked bands sized by thickness, labelled, optionally hatched.
import { el, rect, line, label, leader, svgWrap, viewBox, drawCss, round2, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const PAD = 24;
const GAP = 16;
const HATCH_STEP = 12;

export const meta = {
  id: 'cross-section',
  name: 'Cross-section',
  category: 'Structure',
  description: 'A layered cutaway: stacked bands sized by thickness, each labelled, with optional hatch fill.',
  paramsSchema: {
    type: 'object',
    properties: {
      orientation: { type: 'string', enum: ['v', 'h'], default: 'v' },
      layers: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { label: { type: 'string' }, thickness: { type: 'number' }, hatch: { type: 'boolean' } },
          required: ['label'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Earth’s layers',
      params: {
        orientation: 'v',
        layers: [{ label: 'crust' }, { label: 'upper mantle', hatch: true }, { label: 'lower mantle' }, { label: 'outer core' }, { label: 'inner core' }],
      },
    },
  ],
};

const weight = (layer) => (typeof layer.thickness === 'number' && layer.thickness > 0 ? layer.thickness : 1);

// 45° lines down to the right, one per start x0 from x − h to x + w, clipped to the band.
export function hatchLines(x, y, w, h) {
  const out = [];
  for (let x0 = x - h; x0 <= x + w; x0 += HATCH_STEP) {
    let [sx, sy, ex, ey] = [x0, y, x0 + h, y + h];
    if (sx < x) [sx, sy] = [x, y + (x - x0)];
    if (ex > x + w) [ex, ey] = [x + w, y + (x + w - x0)];
    if (ex <= sx || sy > y + h || ey < y) continue;
    out.push(line({ x1: round2(sx), y1: round2(sy), x2: round2(ex), y2: round2(ey), stroke: INK_DIM, width: 1 }));
  }
  return out;
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const horizontal = p.orientation === 'h';
  const layers = Array.isArray(p.layers) ? p.layers.filter(isEntry) : [];
  const total = layers.reduce((sum, layer) => sum + weight(layer), 0);
  const [stackW, stackH] = horizontal ? [372, 192] : [262, 252];
  const parts = [];
  let done = 0;
  for (const layer of layers) {
    const from = done / total;
    done += weight(layer);
    const share = weight(layer) / total;
    const band = horizontal
      ? { x: round2(PAD + from * stackW), y: PAD, w: round2(share * stackW), h: stackH }
      : { x: PAD, y: round2(PAD + from * stackH), w: stackW, h: round2(share * stackH) };
    parts.push(rect({ ...band, width: 2, class: 'fig-stroke' }));
    if (layer.hatch === true) parts.push(el('g', {}, hatchLines(band.x, band.y, band.w, band.h)));
    if (horizontal) {
      const cx = round2(band.x + band.w / 2);
      const bottom = PAD + stackH;
      parts.push(leader([cx, bottom], [cx, bottom + GAP]), label(layer.label, cx, bottom + GAP + 14, { size: 12, anchor: 'middle' }));
    } else {
      const mid = round2(band.y + band.h / 2);
      const edge = PAD + stackW;
      parts.push(leader([edge, mid], [edge + GAP, mid]), label(layer.label, edge + GAP + 4, round2(mid + 4), { size: 13 }));
    }
  }
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(420, 300), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
