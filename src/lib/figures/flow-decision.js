// Flow / decision: a flowchart of actions, decisions and start/end pills, laid out top to bottom.
import { el, rect, poly, arrow, label, svgWrap, viewBox, drawCss, round2, isEntry } from './emit.js';
import { sanitise } from './svg.js';

const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const NODE_W = 120;
const NODE_H = 50;
const COL_GAP = 40;
const ROW_GAP = 60;
const PAD = 24;
const rowWidth = (count) => count * NODE_W + (count - 1) * COL_GAP;

export const meta = {
  id: 'flow-decision',
  name: 'Flow / decision',
  category: 'Process',
  description: 'A static algorithm flowchart: action boxes, decision diamonds and start/end pills, auto-laid out top to bottom with labelled branches.',
  paramsSchema: {
    type: 'object',
    properties: {
      nodes: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: {
            id: { type: 'string' },
            text: { type: 'string' },
            kind: { type: 'string', enum: ['start', 'action', 'decision', 'end'], default: 'action' },
          },
          required: ['id', 'text'],
        },
      },
      edges: {
        type: 'array',
        default: [],
        items: {
          type: 'object',
          properties: { from: { type: 'string' }, to: { type: 'string' }, label: { type: 'string' } },
          required: ['from', 'to'],
        },
      },
    },
  },
  presets: [
    {
      name: 'Seed to seedling',
      params: {
        nodes: [
          { id: 'a', text: 'Seed sown', kind: 'start' },
          { id: 'b', text: 'Sprouted?', kind: 'decision' },
          { id: 'c', text: 'Move to light', kind: 'action' },
          { id: 'd', text: 'Keep warm', kind: 'action' },
          { id: 'e', text: 'Seedling', kind: 'end' },
        ],
        edges: [
          { from: 'a', to: 'b' }, { from: 'b', to: 'c', label: 'yes' }, { from: 'b', to: 'd', label: 'no' },
          { from: 'c', to: 'e' }, { from: 'd', to: 'e' },
        ],
      },
    },
  ],
};

// Node rows: breadth-first depth from the start node; every unreached node on its own row below.
export function layout(nodes, edges) {
  const row = new Map();
  if (nodes.length) {
    const start = nodes.find((n) => n.kind === 'start') ?? nodes[0];
    row.set(start.id, 0);
    const queue = [start.id];
    while (queue.length) {
      const id = queue.shift();
      for (const edge of edges) {
        if (edge.from !== id || row.has(edge.to) || !nodes.some((n) => n.id === edge.to)) continue;
        row.set(edge.to, row.get(id) + 1);
        queue.push(edge.to);
      }
    }
    let deepest = Math.max(...row.values());
    for (const n of nodes) if (!row.has(n.id)) row.set(n.id, ++deepest);
  }
  const rows = [];
  for (const n of nodes) (rows[row.get(n.id)] ??= []).push(n);
  const full = rowWidth(Math.max(1, ...rows.map((r) => r.length)));
  const place = new Map();
  rows.forEach((members, r) => members.forEach((n, col) => {
    place.set(n.id, {
      x: round2(PAD + col * (NODE_W + COL_GAP) + NODE_W / 2 + (full - rowWidth(members.length)) / 2),
      y: round2(PAD + r * (NODE_H + ROW_GAP) + NODE_H / 2),
    });
  }));
  return { place, full, rows: rows.length };
}

function shape(node, { x, y }) {
  const stroke = { width: 2, class: 'fig-stroke' };
  const hw = NODE_W / 2;
  const hh = NODE_H / 2;
  if (node.kind === 'decision') return poly([[x, y - hh], [x + hw, y], [x, y + hh], [x - hw, y], [x, y - hh]], stroke);
  const rx = node.kind === 'start' || node.kind === 'end' ? 25 : 8;
  return rect({ x: round2(x - hw), y: round2(y - hh), w: NODE_W, h: NODE_H, rx, ...stroke });
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const nodes = [];
  for (const n of Array.isArray(p.nodes) ? p.nodes : []) {
    if (!isRecord(n) || typeof n.id !== 'string' || n.id === '' || nodes.some((m) => m.id === n.id)) continue;
    nodes.push(n);
  }
  const edges = (Array.isArray(p.edges) ? p.edges : []).filter(isEntry);
  const { place, full, rows } = layout(nodes, edges);
  const parts = [];
  for (const edge of edges) {
    const a = place.get(edge.from);
    const b = place.get(edge.to);
    if (!a || !b) continue;
    const down = b.y >= a.y;
    const ends = down
      ? { x1: a.x, y1: a.y + NODE_H / 2, x2: b.x, y2: b.y - NODE_H / 2 }
      : { x1: a.x, y1: a.y - NODE_H / 2, x2: b.x, y2: b.y + NODE_H / 2 };
    parts.push(arrow({ ...ends, label: edge.label, width: 2, class: 'fig-stroke' }));
  }
  for (const node of nodes) {
    const at = place.get(node.id);
    parts.push(el('g', {}, [shape(node, at), label(node.text, at.x, round2(at.y + 4), { size: 12, anchor: 'middle' })]));
  }
  const w = round2(2 * PAD + full);
  const h = round2(2 * PAD + NODE_H * rows + ROW_GAP * Math.max(rows - 1, 0));
  const style = (opts?.animate ?? 'draw') === 'draw' ? drawCss('.fig-stroke') : '';
  return { svg: sanitise(svgWrap(parts, viewBox(w, h), style)), supportsDraw: true, motion: null };
}

export default { meta, build };
