// Emoji scale: a 0–100 slider that shows the nearest stop's emoji and label.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { objectOf, listOf, str, nonBlankOr, isRecord, list, clampNum, rowSlider, rowSliderRules, rules, rootRule, titleHtml, titleRule, reduceJs } from './helpers.js';

const MAX_STOPS = 7;
const DOT = '•';

// Records only, positions clamped into 0..100, sorted (stable), at most seven, at least two.
export function stopsOf(stops) {
  const out = list(stops).filter(isRecord)
    .map((s, i) => ({ at: clampNum(s.at, 0, 100, 0), emoji: nonBlankOr(s.emoji, DOT), label: str(s.label), i }))
    .sort((a, b) => a.at - b.at || a.i - b.i)
    .slice(0, MAX_STOPS)
    .map(({ at, emoji, label }) => ({ at, emoji, label }));
  while (out.length < 2) out.push({ at: 100, emoji: DOT, label: '' });
  return out;
}

const paramsSchema = objectOf(['stops'], {
  title: { type: 'string', title: 'Optional label above the scale', 'x-inline': true },
  stops: listOf(objectOf(['at', 'emoji', 'label'], {
    at: { type: 'number', title: 'Position 0–100', minimum: 0, maximum: 100 },
    emoji: { type: 'string', title: 'Emoji' },
    label: { type: 'string', title: 'Label' },
  }), 2, MAX_STOPS, { title: 'Scale stops (low→high)' }),
});

const stop = (at, emoji, label) => ({ at, emoji, label });

const presets = [
  {
    name: 'How spicy can you handle?',
    params: {
      title: 'How spicy can you handle?',
      stops: [stop(0, '🥛', 'Mild as milk'), stop(35, '🌶️', 'A gentle kick'), stop(70, '🔥', 'Properly hot'), stop(100, '🥵', 'Sweating and happy')],
    },
  },
  {
    name: 'Monday mood',
    params: { title: 'Monday mood', stops: [stop(0, '😴', 'Still asleep'), stop(50, '☕', 'Coffee kicking in'), stop(100, '🚀', 'Unstoppable')] },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'es'),
    r('.pg-es-readout', 'text-align:center;margin:.2rem 0 .4rem'),
    r('.pg-es-emoji', 'display:inline-block;font-size:3.4rem;line-height:1.15;transition:transform .18s ease-out'),
    r('.pg-es-emoji.is-pop', 'transform:scale(1.28)'),
    r('.pg-es-label', 'font-size:1.15rem;font-weight:700;color:#22d3ee;min-height:1.5em'),
    ...rowSliderRules(r, 'es', '#22d3ee'),
    rootRule(id, 'pg-es-reduce', '.pg-es-emoji', 'transition:none'),
  ].join('\n');
}

function script(stops, start) {
  return [
    LIFECYCLE_SCRIPT,
    'var STOPS=' + scriptJson(stops) + ',shown=' + start + ',pop=null;',
    "var slider=$('[data-role=\"slider\"]'),emoji=$('[data-role=\"emoji\"]'),label=$('[data-role=\"label\"]');",
    'if(!slider||!emoji||!label)return;',
    reduceJs('es'),
    'function nearest(v){var best=0;for(var i=1;i<STOPS.length;i++){if(Math.abs(STOPS[i].at-v)<Math.abs(STOPS[best].at-v))best=i;}return best;}',
    'function show(i,animate){var s=STOPS[i];shown=i;emoji.textContent=s.emoji;label.textContent=s.label;',
    'if(!animate||reduced)return;',
    // Restart the pop: drop the class, force a style pass, add it again for 190 ms.
    "life.cancel(pop);emoji.classList.remove('is-pop');void emoji.offsetWidth;emoji.classList.add('is-pop');",
    "pop=life.later(function(){emoji.classList.remove('is-pop');pop=null;},190);}",
    "slider.addEventListener('input',function(){var i=nearest(Number(slider.value));if(i!==shown)show(i,true);});",
    'show(shown,false);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const stops = stopsOf(p.stops);
  const start = Math.floor((stops.length - 1) / 2);
  const html = '<div class="pg-stage">'
    + titleHtml('es', p.title)
    + '<div class="pg-es-readout" aria-live="polite"><div class="pg-es-emoji" data-role="emoji">' + esc(stops[start].emoji) + '</div>'
    + '<div class="pg-readout pg-es-label" data-role="label">' + esc(stops[start].label) + '</div></div>'
    + rowSlider('es', 'Slide', { min: 0, max: 100, step: 1, value: scriptJson(stops[start].at), 'aria-label': 'Scale position 0 to 100' })
    + '</div>';
  return { html, css: css(id), jsBody: script(stops, start) };
}

export default Object.freeze({
  id: 'emoji-slider',
  name: 'Emoji scale',
  category: 'explorer',
  description: 'A slider that maps a 0–100 value to the nearest emoji and label on a scale, for any spectrum you want to feel rather than measure.',
  paramsSchema,
  presets,
  build,
});
