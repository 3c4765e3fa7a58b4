// Flow: dashes marching along a path over a faint guide of the same path.
import { path, circle, PALETTE } from './emit.js';
import { isRecord, numberOf, moves, animatedCss, figure, num } from './motion.js';

const CURVE = 'M20 90 C 110 30, 250 150, 340 90';
// Path data holds only commands, numbers, signs, separators and exponents.
const PATH_DATA = /^[MmLlHhVvCcSsQqTtAaZz\d\s.,+eE-]+$/;
const MAX_PATH = 4000;

export const meta = {
  id: 'flow',
  name: 'Flow',
  category: 'Motion',
  description: 'Marching dashes travelling along a path to suggest directional flow.',
  paramsSchema: {
    type: 'object',
    properties: {
      speed: num(1.2, 0.2, 30, 'Seconds per dash march cycle.'),
      path: { type: 'string', default: CURVE, description: 'SVG path `d` to flow along.' },
    },
  },
  presets: [
    { name: 'Gentle current', params: { speed: 1.2, path: CURVE } },
    { name: 'Fast stream', params: { speed: 0.7, path: 'M20 90 L 340 90' } },
  ],
};

const P = meta.paramsSchema.properties;

export const pathOf = (d) => (typeof d === 'string' && d.trim() !== '' && d.length <= MAX_PATH && PATH_DATA.test(d) ? d : CURVE);

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const d = pathOf(p.path);
  const parts = [
    path(d, { stroke: PALETTE.inkDim, width: 1.5 }),
    path(d, { stroke: PALETTE.cyan, width: 3, class: 'fig-flow' }),
    circle({ cx: 90, cy: 64, r: 4, stroke: PALETTE.teal, width: 2 }),
    circle({ cx: 270, cy: 116, r: 4, stroke: PALETTE.teal, width: 2 }),
  ];
  const css = moves(opts)
    ? animatedCss('flow', 'to { stroke-dashoffset: -18 }', [
      '.fig-flow { stroke-dasharray: 10 8; animation: flow ' + numberOf(p.speed, P.speed) + 's linear infinite; }',
    ])
    : '.fig-flow { stroke-dasharray: 10 8; }';
  return figure(parts, 360, 180, css, 'flow');
}

export default { meta, build };
