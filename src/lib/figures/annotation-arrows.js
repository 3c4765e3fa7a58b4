// Annotation arrows: force, motion and highlight arrows over a region sized to a view box.
import { el, line, path, poly, circle, panel, label, svgWrap, viewBox, drawCss, round2, PALETTE, INK, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isPoint = (v) => Array.isArray(v) && v.length === 2 && v.every((n) => typeof n === 'number' && Number.isFinite(n));
const HEAD = 8;
const SPREAD = 0.5;

export const meta = {
  id: 'annotation-arrows',
  name: 'Annotation arrows',
  category: 'Direction',
  description: 'Force / motion / highlight arrows over a base region; sizes to a viewBox so it can overlay an image.',
  paramsSchema: {
    type: 'object',
    properties: {
      viewBox: { type: 'array', items: { type: 'number' }, minItems: 2, maxItems: 2, default: [400, 300] },
      frame: { type: 'boolean', default: false },
      arrows: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: {
            from: { type: 'array', items: { type: 'number' }, minItems: 2, maxItems: 2 },
            to: { type: 'array', items: { type: 'number' }, minItems: 2, maxItems: 2 },
            label: { type: 'string' },
            kind: { type: 'string', enum: ['force', 'motion', 'highlight'], default: 'force' },
          },
          required: ['from', 'to'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Pull & rotate',
      params: {
        viewBox: [400, 300],
        arrows: [
          { from: [60, 250], to: [200, 120], label: 'pull', kind: 'force' },
          { from: [340, 250], to: [210, 140], label: 'rotate', kind: 'motion' },
        ],
      },
    },
  ],
};

// The open head at (x2, y2) pointing along the segment from (x1, y1); every point rounded.
function head(x1, y1, x2, y2, width) {
  const angle = Math.atan2(y2 - y1, x2 - x1);
  const barb = (turn) => [round2(x2 - HEAD * Math.cos(angle + turn)), round2(y2 - HEAD * Math.sin(angle + turn))];
  return poly([barb(-SPREAD), [round2(x2), round2(y2)], barb(SPREAD)], { stroke: INK, width });
}

function arrowGroup(entry) {
  const [x1, y1] = isPoint(entry.from) ? entry.from : [0, 0];
  const [x2, y2] = isPoint(entry.to) ? entry.to : [0, 0];
  const parts = [];
  if (entry.kind === 'motion') {
    const dx = x2 - x1;
    const dy = y2 - y1;
    const len = Math.max(Math.hypot(dx, dy), 1);
    const bow = Math.min(0.3 * len, 60);
    const qx = (x1 + x2) / 2 - (dy / len) * bow;
    const qy = (y1 + y2) / 2 + (dx / len) * bow;
    const d = ['M', x1, y1, 'Q', qx, qy, x2, y2].map((v) => (typeof v === 'number' ? round2(v) : v)).join(' ');
    parts.push(path(d, { width: 2, class: 'fig-stroke', 'stroke-dasharray': '6 5' }), head(qx, qy, x2, y2, 2));
  } else if (entry.kind === 'highlight') {
    parts.push(
      line({ x1, y1, x2, y2, width: 1, class: 'fig-stroke' }),
      circle({ cx: x2, cy: y2, r: 5, stroke: PALETTE.cyan, width: 2, class: 'fig-stroke' }),
    );
  } else {
    parts.push(line({ x1, y1, x2, y2, width: 3, class: 'fig-stroke' }), head(x1, y1, x2, y2, 3));
  }
  if (entry.label != null && String(entry.label) !== '') {
    const left = x2 < x1;
    parts.push(label(entry.label, round2(left ? x2 - 8 : x2 + 8), round2(y2 - 8), { size: 12, anchor: left ? 'end' : 'start' }));
  }
  return el('g', {}, parts);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const [w, h] = isPoint(p.viewBox) ? p.viewBox : [400, 300];
  const arrows = Array.isArray(p.arrows) ? p.arrows.filter(isEntry) : [];
  const parts = [];
  if (p.frame === true) parts.push(panel({ x: 1, y: 1, w: w - 2, h: h - 2, rx: 4 }));
  parts.push(...arrows.map(arrowGroup));
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(w, h), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
