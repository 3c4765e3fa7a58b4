// Stages: panels that light up one after another, a staggered reveal that loops or runs once.
import { el, rect, circle, line, label, PALETTE } from './emit.js';
import { isRecord, numberOf, moves, animatedCss, figure, num, fixed4, stillWhenReduced } from './motion.js';

const CELL = 150;
const STAGES = ['Fed', 'Bubbling', 'Risen', 'Ripe'].map((l) => ({ label: l }));

export const meta = {
  id: 'stages',
  name: 'Stages',
  category: 'Motion',
  description: 'Advance through N stages over time — a staggered, looping reveal.',
  paramsSchema: {
    type: 'object',
    properties: {
      stages: {
        type: 'array',
        items: { type: 'object', properties: { label: { type: 'string' } } },
        default: STAGES.map((s) => ({ ...s })),
        description: 'Ordered stages, each { label }.',
      },
      period: num(1, 0.2, 30, 'Seconds each stage holds before the next lights up.'),
      loop: { type: 'boolean', default: true, description: 'Whether the sequence repeats.' },
    },
  },
  presets: [{ name: 'Sourdough starter', params: { stages: STAGES.map((s) => ({ ...s })), period: 1, loop: true } }],
};

const P = meta.paramsSchema.properties;

function stage(entry, i, n, animated) {
  const x = 95 + CELL * i;
  const text = isRecord(entry) && entry.label != null ? String(entry.label) : '';
  const parts = [
    rect({ x: x - 60, y: 40, w: 120, h: 70, rx: 8, stroke: PALETTE.teal, width: 2 }),
    circle({ cx: x, cy: 69, r: 8, stroke: PALETTE.cyan, width: 2 }),
    label(text, x, 132, { size: 13, anchor: 'middle' }),
  ];
  if (i < n - 1) parts.push(line({ x1: x + 60, y1: 75, x2: x + 90, y2: 75, stroke: PALETTE.inkDim, width: 1.5 }));
  return el('g', { class: animated ? 'fig-stage fig-stage-' + i : 'fig-stage' }, parts);
}

function stagesCss(n, period, loop) {
  const slot = 100 / n;
  const frames = '0%{opacity:0.18} ' + fixed4(0.9 * slot) + '%,' + fixed4(slot) + '%{opacity:1} '
    + fixed4(slot + 0.001) + '%,100%{opacity:0.18}';
  return animatedCss('stages-in', frames, [
    '.fig-stage { opacity: 0.18; }',
    '.fig-stage { animation: stages-in ' + n * period + 's steps(1,end) ' + (loop ? 'infinite' : '1') + '; }',
    ...Array.from({ length: n }, (_, i) => '.fig-stage-' + i + ' { animation-delay: ' + fixed4(i * period) + 's; }'),
    // The stop above would leave every stage dim.
    stillWhenReduced('.fig-stage { opacity: 1; }'),
  ]);
}

export function build(params, opts) {
  const p = isRecord(params) ? params : {};
  const list = Array.isArray(p.stages) && p.stages.length ? p.stages : STAGES;
  const n = list.length;
  const animated = moves(opts);
  const parts = list.map((entry, i) => stage(entry, i, n, animated));
  const css = animated ? stagesCss(n, numberOf(p.period, P.period), p.loop !== false) : '';
  return figure(parts, 40 + CELL * n, 150, css, 'stages');
}

export default { meta, build };
