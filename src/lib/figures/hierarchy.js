// Hierarchy: a top-down tree; leaves take slots left to right, parents sit centred over their children.
import { el, line, rect, label, svgWrap, viewBox, drawCss, round2, INK_DIM, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const PAD = 24;
const SLOT = 138;
const ROW = 96;

const node = {
  type: 'object',
  properties: { label: { type: 'string' }, children: { type: 'array', items: { type: 'object' } } },
  required: ['label'],
};

export const meta = {
  id: 'hierarchy',
  name: 'Hierarchy',
  category: 'Relate',
  description: 'A top-down tree / taxonomy: nodes auto-laid out by depth, parents centred over their children.',
  paramsSchema: { type: 'object', properties: { root: node } },
  presets: [
    {
      name: 'Instrument families',
      params: {
        root: {
          label: 'Instruments',
          children: [{ label: 'Percussion' }, { label: 'Strings', children: [{ label: 'Plucked' }, { label: 'Bowed' }] }],
        },
      },
    },
  ],
};

// Depth-first layout in child order; a record met twice (a shared or looping object) is laid out once.
function layout(root) {
  const nodes = [];
  const seen = new Set();
  let next = 0;
  let deepest = 0;
  const visit = (rec, depth) => {
    seen.add(rec);
    const entry = { label: rec.label, depth, children: [] };
    nodes.push(entry);
    deepest = Math.max(deepest, depth);
    const kids = Array.isArray(rec.children) ? rec.children.filter(isEntry) : [];
    for (const kid of kids) if (!seen.has(kid)) entry.children.push(visit(kid, depth + 1));
    entry.slot = entry.children.length === 0 ? next++ : (entry.children[0].slot + entry.children.at(-1).slot) / 2;
    entry.x = round2(PAD + SLOT * entry.slot + 55);
    entry.y = PAD + ROW * depth + 20;
    return entry;
  };
  visit(root, 0);
  return { nodes, leaves: next, deepest };
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const root = p.root == null ? { label: '' } : p.root;
  const { nodes, leaves, deepest } = isRecord(root) ? layout(root) : { nodes: [], leaves: 0, deepest: 0 };
  const parts = [];
  for (const n of nodes) {
    for (const c of n.children) parts.push(line({ x1: n.x, y1: n.y + 20, x2: c.x, y2: c.y - 20, stroke: INK_DIM, width: 1 }));
  }
  for (const n of nodes) {
    const text = n.label == null || String(n.label) === '' ? null : label(n.label, n.x, n.y + 4, { size: 12, anchor: 'middle' });
    parts.push(el('g', {}, [rect({ x: round2(n.x - 55), y: n.y - 20, w: 110, h: 40, rx: 8, class: 'fig-stroke', width: 2 }), text]));
  }
  const width = round2(2 * PAD + SLOT * Math.max(leaves, 1) - 28);
  const height = round2(2 * PAD + 40 * (deepest + 1) + 56 * deepest);
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(width, height), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
