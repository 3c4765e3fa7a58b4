// Rotate: a gear, a ticked ring or a sweeping arrow turning about its centre.
import { el, line, circle, poly, round2, PALETTE } from './emit.js';
import { isRecord, numberOf, moves, animatedCss, figure, num } from './motion.js';

const C = 120;

export const meta = {
  id: 'rotate',
  name: 'Rotate',
  category: 'Motion',
  description: 'An object (gear, ring or arrow) rotating continuously about its centre.',
  paramsSchema: {
    type: 'object',
    properties: {
      object: { type: 'string', enum: ['gear', 'ring', 'arrow'], default: 'gear' },
      speed: num(4, 0.2, 120, 'Seconds per full revolution.'),
      dir: { type: 'string', enum: ['cw', 'ccw'], default: 'cw' },
    },
  },
  presets: [
    { name: 'Turning gear', params: { object: 'gear', speed: 4, dir: 'cw' } },
    { name: 'Ticked ring', params: { object: 'ring', speed: 6, dir: 'ccw' } },
    { name: 'Sweep arrow', params: { object: 'arrow', speed: 3, dir: 'cw' } },
  ],
};

const P = meta.paramsSchema.properties;

// Radial strokes from radius r1 to r2 at n even angles, the first pointing right.
function spokes(n, r1, r2, stroke, at = (v) => v) {
  return Array.from({ length: n }, (_, i) => {
    const a = (2 * Math.PI * i) / n;
    const [c, s] = [Math.cos(a), Math.sin(a)];
    return line({ x1: at(C + r1 * c), y1: at(C + r1 * s), x2: at(C + r2 * c), y2: at(C + r2 * s), stroke, width: 3 });
  });
}

function shape(object) {
  if (object === 'ring') {
    return [circle({ cx: C, cy: C, r: 52, stroke: PALETTE.cyan, width: 3 }), ...spokes(8, 42, 52, PALETTE.teal, round2)];
  }
  if (object === 'arrow') {
    return [
      circle({ cx: C, cy: C, r: 8, stroke: PALETTE.teal, width: 3 }),
      line({ x1: C, y1: C, x2: 174, y2: C, stroke: PALETTE.cyan, width: 3 }),
      poly([[164, 112], [174, 120], [164, 128]], { stroke: PALETTE.cyan, width: 3 }),
    ];
  }
  return [
    ...spokes(12, 36, 52, PALETTE.cyan),
    circle({ cx: C, cy: C, r: 36, stroke: PALETTE.cyan, width: 3 }),
    circle({ cx: C, cy: C, r: 12, stroke: PALETTE.teal, width: 3 }),
  ];
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const turn = p.dir === 'ccw' ? '-360deg' : '360deg';
  const css = moves(opts)
    ? animatedCss('rotate', 'to { transform: rotate(' + turn + ') }', [
      '.fig-spin { transform-origin: center; transform-box: fill-box; animation: rotate ' + numberOf(p.speed, P.speed) + 's linear infinite; }',
    ])
    : '';
  return figure([el('g', { class: 'fig-spin' }, shape(p.object))], 240, 240, css, 'rotate');
}

export default { meta, build };
