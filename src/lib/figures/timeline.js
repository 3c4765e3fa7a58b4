// Timeline: a horizontal axis with events as ticked markers, labels alternating above and below.
import { el, line, circle, label, leader, svgWrap, viewBox, drawCss, round2, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const AXIS_Y = 110;
const X0 = 40;
const SPAN = 400;

export const meta = {
  id: 'timeline',
  name: 'Timeline',
  category: 'Process',
  description: 'A horizontal time axis with tick marks; events plotted as markers with labels alternating above and below.',
  paramsSchema: {
    type: 'object',
    properties: {
      showAxis: { type: 'boolean', default: true },
      events: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { at: { type: 'number', minimum: 0, maximum: 1 }, label: { type: 'string' } },
          required: ['label'],
        },
      },
    },
  },
  presets: [
    { name: 'From bean to cup', params: { events: [{ label: 'Harvest' }, { label: 'Roast' }, { label: 'Grind' }, { label: 'Brew' }] } },
  ],
};

function fraction(event, i, n) {
  const at = event.at;
  if (typeof at === 'number' && at >= 0 && at <= 1) return at;
  return n === 1 ? 0.5 : i / (n - 1);
}

function eventGroup(event, i, n) {
  const x = round2(X0 + fraction(event, i, n) * SPAN);
  const above = i % 2 === 0;
  return el('g', {}, [
    line({ x1: x, y1: AXIS_Y - 6, x2: x, y2: AXIS_Y + 6, width: 2, class: 'fig-stroke' }),
    circle({ cx: x, cy: AXIS_Y, r: 4, stroke: PALETTE.cyan, width: 2, class: 'fig-stroke' }),
    above ? leader([x, AXIS_Y - 6], [x, 88]) : leader([x, AXIS_Y + 6], [x, 132]),
    label(event.label, x, above ? 82 : 146, { size: 12, anchor: 'middle' }),
  ]);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const showAxis = typeof p.showAxis === 'boolean' ? p.showAxis : true;
  const events = Array.isArray(p.events) ? p.events.filter(isEntry) : [];
  const parts = [];
  if (showAxis) parts.push(line({ x1: X0, y1: AXIS_Y, x2: X0 + SPAN, y2: AXIS_Y, width: 2, class: 'fig-stroke' }));
  events.forEach((event, i) => parts.push(eventGroup(event, i, events.length)));
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(480, 220), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
