// Labelled diagram: a central shape with leader-connected labels pointing at anchor points.
import { el, rect, circle, path, label, leader, svgWrap, viewBox, drawCss, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isPoint = (v) => Array.isArray(v) && v.length === 2 && v.every((n) => typeof n === 'number' && Number.isFinite(n));
const CX = 200;
const CY = 150;
const BLOB = 'M 200 72 C 270 72 296 126 278 168 C 260 210 224 230 182 224 C 128 216 104 168 116 126 C 126 90 160 72 200 72 Z';

export const meta = {
  id: 'labelled-diagram',
  name: 'Labelled diagram',
  category: 'Structure',
  description: 'A central shape with leader-connected text labels pointing to anchor points.',
  paramsSchema: {
    type: 'object',
    properties: {
      shape: { type: 'string', enum: ['blob', 'rect', 'circle'], default: 'blob' },
      labels: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: {
            text: { type: 'string' },
            anchor: { type: 'array', items: { type: 'number' }, minItems: 2, maxItems: 2 },
          },
          required: ['text', 'anchor'],
        },
      },
    },
  },
  presets: [
    { name: 'Apex & base', params: { shape: 'blob', labels: [{ text: 'apex', anchor: [200, 90] }, { text: 'base', anchor: [200, 230] }] } },
    {
      name: 'Quadrants',
      params: {
        shape: 'circle',
        labels: [
          { text: 'superior', anchor: [200, 95] }, { text: 'inferior', anchor: [200, 205] },
          { text: 'medial', anchor: [130, 150] }, { text: 'lateral', anchor: [270, 150] },
        ],
      },
    },
  ],
};

function baseShape(shape) {
  const stroke = { width: 2, class: 'fig-stroke' };
  if (shape === 'rect') return rect({ x: 110, y: 90, w: 180, h: 120, rx: 10, ...stroke });
  if (shape === 'circle') return circle({ cx: CX, cy: CY, r: 75, ...stroke });
  return path(BLOB, stroke);
}

function labelGroup(entry) {
  const [ax, ay] = isPoint(entry.anchor) ? entry.anchor : [CX, CY];
  const right = ax >= CX;
  const x = right ? Math.min(ax + 60, 392) : Math.max(ax - 60, 8);
  return el('g', {}, [
    leader([right ? x - 6 : x + 6, ay], [ax, ay]),
    label(entry.text, x, ay + 4, { size: 13, anchor: right ? 'start' : 'end' }),
  ]);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  // A label with no text and no anchor pair (a row just added in a form) is empty.
  const drawn = (l) => isEntry(l) && (String(l.text ?? '').trim() !== '' || isPoint(l.anchor));
  const labels = Array.isArray(p.labels) ? p.labels.filter(drawn) : [];
  const parts = [baseShape(p.shape), ...labels.map(labelGroup)];
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(400, 300), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
