// Pulse: a circle or a heart that swells and settles on a loop.
import { el, circle, path, PALETTE } from './emit.js';
import { isRecord, numberOf, moves, animatedCss, figure, num } from './motion.js';

const HEART = 'M120 156 C 92 132 72 116 72 96 C 72 80 84 70 98 70 C 109 70 116 77 120 84 C 124 77 131 70 142 70 C 156 70 168 80 168 96 C 168 116 148 132 120 156 Z';

export const meta = {
  id: 'pulse',
  name: 'Pulse',
  category: 'Motion',
  description: 'A subject that rhythmically expands and contracts (heartbeat-style loop).',
  paramsSchema: {
    type: 'object',
    properties: {
      shape: { type: 'string', enum: ['circle', 'heart'], default: 'circle' },
      rate: num(1.2, 0.2, 20, 'Seconds per pulse cycle.'),
      amplitude: num(1.15, 0.5, 2, 'Peak scale factor.'),
    },
  },
  presets: [
    { name: 'Steady pulse', params: { shape: 'circle', rate: 1.2, amplitude: 1.15 } },
    { name: 'Heartbeat', params: { shape: 'heart', rate: 1, amplitude: 1.2 } },
  ],
};

const P = meta.paramsSchema.properties;

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const subject = p.shape === 'heart'
    ? path(HEART, { stroke: PALETTE.teal, width: 3 })
    : circle({ cx: 120, cy: 120, r: 46, stroke: PALETTE.cyan, width: 3 });
  const css = moves(opts)
    ? animatedCss('pulse', '0%,100%{transform:scale(1)} 50%{transform:scale(' + numberOf(p.amplitude, P.amplitude) + ')}', [
      '.fig-pulse { transform-origin: center; transform-box: fill-box; animation: pulse ' + numberOf(p.rate, P.rate) + 's ease-in-out infinite; }',
    ])
    : '';
  return figure([el('g', { class: 'fig-pulse' }, subject)], 240, 240, css, 'pulse');
}

export default { meta, build };
