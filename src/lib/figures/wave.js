// Wave: a sine-like trace travelling across the canvas, one wavelength per loop.
import { el, path, PALETTE } from './emit.js';
import { isRecord, isFiniteNum, numberOf, moves, animatedCss, figure, num } from './motion.js';

const W = 360;
const MID = 90;

export const meta = {
  id: 'wave',
  name: 'Wave',
  category: 'Motion',
  description: 'A sine-like wave/trace sweeping across the canvas on a travelling loop.',
  paramsSchema: {
    type: 'object',
    properties: {
      amplitude: num(30, 0, 90, 'Peak height of the wave (px).'),
      wavelength: num(90, 10, 720, 'Horizontal length of one wave cycle (px).'),
      speed: num(2, 0.2, 30, 'Seconds per travelled wavelength.'),
    },
  },
  presets: [
    { name: 'Rolling wave', params: { amplitude: 30, wavelength: 90, speed: 2 } },
    { name: 'Quick ripple', params: { amplitude: 18, wavelength: 60, speed: 1.1 } },
  ],
};

const P = meta.paramsSchema.properties;

// A zero or negative wavelength would never end the wave: it reads as the default.
export const wavelengthOf = (v) => numberOf(isFiniteNum(v) && v > 0 ? v : undefined, P.wavelength);

// Half-waves from x = −wavelength until x reaches 360 + wavelength, peaks alternating up and down.
export function waveData(amplitude, wavelength) {
  const half = wavelength / 2;
  const k = 0.55 * half;
  let d = 'M' + -wavelength + ' ' + MID;
  let up = true;
  for (let x = -wavelength; x < W + wavelength; x += half) {
    const nx = x + half;
    const peak = up ? MID - amplitude : MID + amplitude;
    d += ' C ' + (x + k) + ' ' + peak + ', ' + (nx - k) + ' ' + peak + ', ' + nx + ' ' + MID;
    up = !up;
  }
  return d;
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const wavelength = wavelengthOf(p.wavelength);
  const d = waveData(numberOf(p.amplitude, P.amplitude), wavelength);
  const parts = [el('g', { class: 'fig-wave-wrap' }, path(d, { stroke: PALETTE.cyan, width: 3, class: 'fig-wave' }))];
  const css = moves(opts)
    ? animatedCss('wave', 'to { transform: translateX(-' + wavelength + 'px) }', [
      '.fig-wave { animation: wave ' + numberOf(p.speed, P.speed) + 's linear infinite; }',
    ])
    : '';
  return figure(parts, W, 180, css, 'wave');
}

export default { meta, build };
