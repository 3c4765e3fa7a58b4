// Bar compare: outlined bars scaled to a maximum, each with its name and value, across or upright.
import { line, rect, label, svgWrap, viewBox, drawCss, round2, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const present = (v) => typeof v === 'string' && v !== '';
const PAD = 24;
const BAR = { class: 'fig-stroke', width: 2, rx: 3 };

export const meta = {
  id: 'bar-compare',
  name: 'Bar compare',
  category: 'Quantity',
  description: 'An annotated line-art bar chart: outlined bars scaled to a max, each labelled with its name and value.',
  paramsSchema: {
    type: 'object',
    properties: {
      orientation: { type: 'string', enum: ['h', 'v'], default: 'h' },
      max: { type: 'number' },
      note: { type: 'string' },
      bars: {
        type: 'array',
        default: [],
        items: { type: 'object', properties: { label: { type: 'string' }, value: { type: 'number' } }, required: ['label', 'value'] },
      },
    },
  },
  presets: [
    { name: 'Rainy days', params: { bars: [{ label: 'London', value: 95 }, { label: 'Rome', value: 63 }], note: 'rainy days per year' } },
    {
      name: 'Books by season',
      params: { orientation: 'v', bars: [{ label: 'Spring', value: 5 }, { label: 'Summer', value: 9 }, { label: 'Autumn', value: 4 }] },
    },
  ],
};

// A bar with no name writes no name text.
const name = (bar, x, y, opts) => (bar.label == null || String(bar.label) === '' ? null : label(bar.label, x, y, opts));

function across(bars, top) {
  const parts = [];
  bars.forEach((bar, i) => {
    const y = PAD + 48 * i;
    const drawn = Math.max(round2(Math.max(0, (bar.value / top) * 240)), 1);
    const base = round2(y + 17);
    parts.push(rect({ x: 108, y, w: drawn, h: 26, ...BAR }));
    parts.push(name(bar, PAD, base, { size: 12, anchor: 'start', fill: INK_DIM }));
    parts.push(label(String(bar.value), round2(108 + drawn + 8), base, { size: 12 }));
  });
  const n = Math.max(bars.length, 1);
  return { parts, width: 416, height: 2 * PAD + 26 * n + 22 * (n - 1) };
}

function upright(bars, top) {
  const parts = [];
  const n = Math.max(bars.length, 1);
  const width = 2 * PAD + 56 * n + 28 * (n - 1);
  parts.push(line({ x1: PAD, y1: 222, x2: width - PAD, y2: 222, stroke: INK_DIM, width: 1 }));
  bars.forEach((bar, i) => {
    const x = PAD + 84 * i;
    const h = Math.max(round2((bar.value / top) * 180), 1);
    const y = round2(222 - h);
    parts.push(rect({ x, y, w: 56, h, ...BAR }));
    parts.push(label(String(bar.value), x + 28, round2(y - 6), { size: 12, anchor: 'middle' }));
    parts.push(name(bar, x + 28, 238, { size: 12, anchor: 'middle', fill: INK_DIM }));
  });
  return { parts, width, height: 268 };
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const bars = (Array.isArray(p.bars) ? p.bars.filter(isEntry) : [])
    .map((b) => ({ label: b.label, value: isNum(b.value) ? b.value : 0 }));
  const top = isNum(p.max) && p.max > 0 ? p.max : Math.max(1, ...bars.map((b) => b.value));
  const chart = p.orientation === 'v' ? upright(bars, top) : across(bars, top);
  let { height } = chart;
  if (present(p.note)) {
    height += 24;
    chart.parts.push(label(p.note, PAD, height - 20, { size: 12, fill: INK_DIM }));
  }
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(chart.parts, viewBox(chart.width, height), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
