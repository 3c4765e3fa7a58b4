// Fill: a level rising and falling inside a beaker or a bar.
import { el, rect, path, PALETTE } from './emit.js';
import { isRecord, isFiniteNum, numberOf, moves, animatedCss, figure, num, stillWhenReduced } from './motion.js';

export const meta = {
  id: 'fill',
  name: 'Fill',
  category: 'Motion',
  description: 'A level rising and falling inside a container on a loop.',
  paramsSchema: {
    type: 'object',
    properties: {
      from: num(0, 0, 1, 'Starting fill level, 0..1.'),
      to: num(0.8, 0, 1, 'Peak fill level, 0..1.'),
      period: num(2.4, 0.2, 30, 'Seconds per full fill cycle.'),
      container: { type: 'string', enum: ['beaker', 'bar'], default: 'beaker', description: 'Container style.' },
    },
  },
  presets: [
    { name: 'Filling beaker', params: { from: 0, to: 0.8, period: 2.4, container: 'beaker' } },
    { name: 'Rising bar', params: { from: 0.1, to: 0.9, period: 2, container: 'bar' } },
  ],
};

const P = meta.paramsSchema.properties;
const BASE = '.fig-fill { transform-origin: bottom; transform-box: fill-box; opacity: 0.5; ';

// A level held within 0 to 1: missing is the default, anything else that is not a finite number is empty.
const levelOf = (v, node) => (v === undefined ? node.default : isFiniteNum(v) ? Math.min(Math.max(v, 0), 1) : 0);

function container(kind) {
  if (kind === 'bar') return rect({ x: 60, y: 32, w: 80, h: 196, rx: 10, stroke: PALETTE.ink, width: 3 });
  return el('g', {}, [
    path('M58 36 L142 36', { stroke: PALETTE.inkDim, width: 2 }),
    path('M64 36 L52 224 Q52 236 64 236 L136 236 Q148 236 148 224 L136 36', { stroke: PALETTE.ink, width: 3 }),
  ]);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const from = levelOf(p.from, P.from);
  const to = levelOf(p.to, P.to);
  const parts = [el('g', {}, [
    container(p.container),
    rect({ x: 56, y: 40, w: 88, h: 180, fill: PALETTE.cyan, stroke: PALETTE.teal, width: 0, class: 'fig-fill' }),
  ])];
  const css = moves(opts)
    ? animatedCss('fill', '0%,100%{transform:scaleY(' + from + ')} 50%{transform:scaleY(' + to + ')}', [
      BASE + 'animation: fill ' + numberOf(p.period, P.period) + 's ease-in-out infinite; }',
      // Stopped, the liquid would fill the container whole; it rests at the peak level instead.
      stillWhenReduced('.fig-fill { transform: scaleY(' + to + '); }'),
    ])
    : BASE + 'transform: scaleY(' + to + '); }';
  return figure(parts, 200, 260, css, 'fill');
}

export default { meta, build };
