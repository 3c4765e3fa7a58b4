// Comparison matrix: a grid with a heading row and a label column; "yes" cells tick, "no" cells cross.
import { el, line, path, label, svgWrap, viewBox, drawCss, INK_DIM, PALETTE, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const CW = 110;
const CH = 48;
const PAD = 24;

export const meta = {
  id: 'comparison-matrix',
  name: 'Comparison matrix',
  category: 'Compare',
  description: 'A comparison grid: header columns, row labels, and cells rendered as ticks, crosses or text.',
  paramsSchema: {
    type: 'object',
    properties: {
      cols: { type: 'array', default: [], items: { type: 'string' } },
      rows: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { label: { type: 'string' }, cells: { type: 'array', items: { type: 'string' } } },
          required: ['label'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Cafetière vs AeroPress',
      params: {
        cols: ['Body', 'Speed', 'Cleanup'],
        rows: [{ label: 'Cafetière', cells: ['yes', 'no', 'no'] }, { label: 'AeroPress', cells: ['no', 'yes', 'yes'] }],
      },
    },
  ],
};

const written = (v) => (typeof v === 'string' || Number.isFinite(v)) && String(v) !== '';

function cell(value, cx, cy) {
  if (value === 'yes') {
    const d = ['M', cx - 8, cy, 'L', cx - 2, cy + 7, 'L', cx + 9, cy - 8].join(' ');
    return path(d, { stroke: PALETTE.teal, width: 2, class: 'fig-stroke' });
  }
  if (value === 'no') {
    const stroke = { stroke: INK_DIM, width: 2, class: 'fig-stroke' };
    return el('g', {}, [
      line({ x1: cx - 7, y1: cy - 7, x2: cx + 7, y2: cy + 7, ...stroke }),
      line({ x1: cx - 7, y1: cy + 7, x2: cx + 7, y2: cy - 7, ...stroke }),
    ]);
  }
  return written(value) ? label(value, cx, cy + 4, { size: 12, anchor: 'middle' }) : null;
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const cols = Array.isArray(p.cols) ? p.cols : [];
  const rows = Array.isArray(p.rows) ? p.rows.filter(isEntry) : [];
  const width = 2 * PAD + CW * (cols.length + 1);
  const height = 2 * PAD + CH * (rows.length + 1);
  const parts = [];
  for (let r = 0; r <= rows.length + 1; r++) {
    parts.push(line({ x1: PAD, y1: PAD + CH * r, x2: width - PAD, y2: PAD + CH * r, stroke: INK_DIM, width: 1 }));
  }
  for (let c = 0; c <= cols.length + 1; c++) {
    parts.push(line({ x1: PAD + CW * c, y1: PAD, x2: PAD + CW * c, y2: height - PAD, stroke: INK_DIM, width: 1 }));
  }
  cols.forEach((heading, c) => {
    if (written(heading)) parts.push(label(heading, PAD + CW * (c + 1) + CW / 2, 52, { size: 12, anchor: 'middle' }));
  });
  rows.forEach((row, r) => {
    const top = PAD + CH * (r + 1);
    if (written(row.label)) parts.push(label(row.label, PAD + CW / 2, top + 28, { size: 12, anchor: 'middle' }));
    const cells = Array.isArray(row.cells) ? row.cells.slice(0, cols.length) : [];
    cells.forEach((value, c) => parts.push(cell(value, PAD + CW * (c + 1) + CW / 2, top + CH / 2)));
  });
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(width, height), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
