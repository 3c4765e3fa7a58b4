// Oscillate: a lever with a bob swinging back and forth about a fixed pivot.
import { el, line, circle, PALETTE } from './emit.js';
import { isRecord, isFiniteNum, numberOf, moves, animatedCss, figure, num } from './motion.js';

const ARM = 110;
const BOX = 240;
const PIVOT = [120, 190];

export const meta = {
  id: 'oscillate',
  name: 'Oscillate',
  category: 'Motion',
  description: 'A lever or limb swinging back and forth about a fixed pivot.',
  paramsSchema: {
    type: 'object',
    properties: {
      arc: num(25, 0, 90, 'Half-swing in degrees.'),
      period: num(2, 0.2, 30, 'Seconds per full swing cycle.'),
      pivot: {
        type: 'array', items: { type: 'number' }, minItems: 2, maxItems: 2, default: [...PIVOT],
        description: 'Pivot point [x, y] (defaults to the lever base).',
      },
    },
  },
  presets: [
    { name: 'Pendulum', params: { arc: 25, period: 2, pivot: [120, 190] } },
    { name: 'Wide swing', params: { arc: 40, period: 1.4, pivot: [120, 60] } },
  ],
};

const P = meta.paramsSchema.properties;

// A pair of numbers, each coordinate inside the view box; anything else is the lever base.
function pivotOf(value) {
  if (!Array.isArray(value) || value.length !== 2) return PIVOT;
  return value.map((v, i) => (isFiniteNum(v) ? Math.min(Math.max(v, 0), BOX) : PIVOT[i]));
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const [px, py] = pivotOf(p.pivot);
  const tipY = py > BOX / 2 ? py - ARM : py + ARM;
  const parts = [
    el('g', { class: 'fig-swing' }, [
      line({ x1: px, y1: py, x2: px, y2: tipY, stroke: PALETTE.cyan, width: 4 }),
      circle({ cx: px, cy: tipY, r: 12, stroke: PALETTE.cyan, width: 3 }),
    ]),
    circle({ cx: px, cy: py, r: 5, stroke: PALETTE.teal, width: 3 }),
  ];
  const arc = numberOf(p.arc, P.arc);
  const css = moves(opts)
    ? animatedCss('oscillate', '0%,100%{transform:rotate(' + -arc + 'deg)} 50%{transform:rotate(' + arc + 'deg)}', [
      '.fig-swing { transform-box: view-box; transform-origin: ' + px + 'px ' + py + 'px; animation: oscillate '
        + numberOf(p.period, P.period) + 's ease-in-out infinite; }',
    ])
    : '';
  return figure(parts, BOX, BOX, css, 'oscillate');
}

export default { meta, build };
