// Morph: a subject moving between a starting and an end pose over a fixed reference outline.
import { el, rect, path, label, PALETTE } from './emit.js';
import { isRecord, isFiniteNum, numberOf, moves, animatedCss, figure, num } from './motion.js';

const SHIFT = { minimum: -320, maximum: 320 };
const TURN = { minimum: -360, maximum: 360 };
const pose = (dx, dy, rotate, description) => ({
  type: 'object',
  properties: { dx: { type: 'number', ...SHIFT }, dy: { type: 'number', ...SHIFT }, rotate: { type: 'number', ...TURN } },
  default: { dx, dy, rotate },
  description,
});

export const meta = {
  id: 'morph',
  name: 'Morph',
  category: 'Motion',
  description: 'A subject transitioning between two states (crooked <-> level), looping.',
  paramsSchema: {
    type: 'object',
    properties: {
      labelA: { type: 'string', default: 'A', description: 'Label for the starting (from) state.' },
      labelB: { type: 'string', default: 'B', description: 'Label for the end (to) state.' },
      period: num(3, 0.2, 30, 'Seconds per full A<->B cycle.'),
      from: pose(-36, -28, -22, 'Starting pose {dx,dy,rotate}.'),
      to: pose(0, 0, 0, 'End pose {dx,dy,rotate}.'),
    },
  },
  presets: [{ name: 'Crooked to level', params: { labelA: 'Crooked', labelB: 'Level', period: 3 } }],
};

const P = meta.paramsSchema.properties;

// Each of dx, dy and rotate falls back on its own to the default pose, and is held in its range.
function poseOf(value, node) {
  const v = isRecord(value) ? value : {};
  const part = (key) => numberOf(isFiniteNum(v[key]) ? v[key] : node.default[key], node.properties[key]);
  return { dx: part('dx'), dy: part('dy'), rotate: part('rotate') };
}

const poseCss = (q) => 'translate(' + q.dx + 'px,' + q.dy + 'px) rotate(' + q.rotate + 'deg)';
const textOf = (v, def) => (v == null ? def : String(v));

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const from = poseOf(p.from, P.from);
  const to = poseOf(p.to, P.to);
  const box = { x: 132, y: 92, w: 56, h: 36, rx: 4 };
  const parts = [el('g', {}, [
    el('g', {}, rect({ ...box, stroke: PALETTE.inkDim, width: 1.5 })),
    el('g', { class: 'fig-morph' }, [
      rect({ ...box, stroke: PALETTE.teal, width: 3 }),
      path('M160 92 L160 128', { stroke: PALETTE.cyan, width: 2 }),
    ]),
    label(textOf(p.labelA, 'A'), 160 + from.dx, 84 + from.dy, { anchor: 'middle', fill: PALETTE.inkDim }),
    label(textOf(p.labelB, 'B'), 160 + to.dx, 152 + to.dy, { anchor: 'middle', fill: PALETTE.inkDim }),
  ])];
  const base = '.fig-morph { transform-box: fill-box; transform-origin: center; ';
  const css = moves(opts)
    ? animatedCss('morph', '0%,40%{transform: ' + poseCss(from) + '} 60%,100%{transform: ' + poseCss(to) + '}', [
      base + 'animation: morph ' + numberOf(p.period, P.period) + 's ease-in-out infinite; }',
    ])
    : base + 'transform: ' + poseCss(from) + '; }';
  return figure(parts, 320, 220, css, 'morph');
}

export default { meta, build };
