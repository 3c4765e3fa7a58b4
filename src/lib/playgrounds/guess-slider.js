// Guess the number: slide to a guess, lock it in, then see the true answer and how far off it was.
import { scriptJson } from './build.js';
import { str, textOr, numOr, clamp, rules, buttonRules, textDiv, GROUP_DECIMAL_JS } from './helpers.js';

// The range, answer, step and decimals the slider uses.
export function guessRange(p = {}) {
  let min = numOr(p.min, 0);
  let max = numOr(p.max, 100);
  if (max <= min) max = min + 1;
  if (!Number.isFinite(max - min) || max - min === 0) [min, max] = [0, 100];
  const answer = clamp(numOr(p.answer, (min + max) / 2), min, max);
  const span = max - min;
  const step = span > 2000 ? Math.max(1, Math.round(span / 1000)) : span <= 5 ? 0.01 : 1;
  const decimals = step < 1 ? 2 : 0;
  const start = clamp(Number((min + Math.round(((min + max) / 2 - min) / step) * step).toFixed(decimals)), min, max);
  return { min, max, answer, step, decimals, start };
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['question', 'answer', 'min', 'max'],
  properties: {
    title: { type: 'string', title: 'Optional title above the question' },
    question: { type: 'string', title: 'The question to guess' },
    answer: { type: 'number', title: 'The true answer' },
    min: { type: 'number', title: 'Slider minimum' },
    max: { type: 'number', title: 'Slider maximum' },
    unit: { type: 'string', title: 'Unit suffix (" km", "%")', default: '' },
    reveal: { type: 'string', title: 'Explanation shown after guessing', default: '' },
    caption: { type: 'string', title: 'Optional caption under the widget' },
  },
};

const presets = [
  {
    name: 'When was the first public film screening?',
    params: {
      title: 'Guess the year',
      question: 'In what year did an audience first pay to watch projected films?',
      answer: 1895, min: 1850, max: 1950, unit: '',
      reveal: 'On 28 December 1895 Auguste and Louis Lumière showed ten short films to a paying audience in the Salon Indien of the Grand Café in Paris.',
      caption: 'Earlier showings existed, but this is the one usually counted as the birth of cinema.',
    },
  },
  {
    name: 'How far is the Moon?',
    params: {
      title: 'Guess the distance',
      question: 'How far away is the Moon, on average?',
      answer: 384400, min: 50000, max: 1000000, unit: ' km',
      reveal: 'About 384,400 km, roughly 30 Earth diameters. The orbit is an ellipse, so the distance swings between about 363,000 km and 405,500 km.',
      caption: 'Centre of the Earth to centre of the Moon.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-gs-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .5rem'),
    r('.pg-gs-question', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .9rem'),
    r('.pg-gs-readout', 'text-align:center;margin:.4rem 0 .6rem'),
    r('.pg-gs-readout span', 'display:block;font-size:.75rem;text-transform:uppercase;letter-spacing:.06em;color:var(--ink-faint,#717d99)'),
    r('.pg-gs-guess', 'font:700 2rem var(--font-display,system-ui);color:#22d3ee;font-variant-numeric:tabular-nums'),
    r('.pg-gs-field', 'display:block;flex:1 1 100%;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-gs-slider', 'display:block;width:100%;margin-top:.3rem;accent-color:#22d3ee'),
    r('.pg-gs-controls', 'display:flex;gap:.5rem;flex-wrap:wrap;margin-top:.8rem'),
    ...buttonRules(r, '.pg-gs-controls button'),
    r('.pg-gs-controls .pg-gs-lock', 'border-color:#2dd4bf;color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.pg-gs-controls .pg-gs-again', 'border-color:#818cf8;color:#818cf8;background:rgba(129,140,248,.1)'),
    r('.pg-gs-result', 'margin-top:.9rem;padding:.8rem 1rem;border-radius:12px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.05)'),
    r('.pg-gs-verdict', 'font:700 1.15rem var(--font-display,system-ui);margin-bottom:.4rem'),
    r('.pg-gs-verdict.is-spot', 'color:#2dd4bf'),
    r('.pg-gs-verdict.is-close', 'color:#fbbf24'),
    r('.pg-gs-verdict.is-far', 'color:#f472b6'),
    r('.pg-gs-figures', 'display:flex;flex-wrap:wrap;gap:.3rem 1.2rem;color:var(--ink-dim,#cdd6e6);font-size:.9rem'),
    r('.pg-gs-figures b', 'color:var(--ink,#e9eef8)'),
    r('.pg-gs-reveal', 'margin:.6rem 0 0;color:var(--ink-dim,#cdd6e6);font-size:.9rem;line-height:1.5'),
    r('.pg-gs-caption', 'margin-top:.8rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

// Four-digit whole numbers (years, mostly) are written without a comma; from 10,000 up they are grouped.
function script(v) {
  return [
    'var V=' + scriptJson(v) + ';',
    'var slider=$(\'[data-role="slider"]\'),guessEl=$(\'[data-role="guess"]\'),lock=$(\'[data-role="lock"]\'),again=$(\'[data-role="again"]\'),',
    'result=$(\'[data-role="result"]\');',
    'if(!slider||!guessEl||!lock||!again||!result)return;',
    GROUP_DECIMAL_JS,
    "function fmt(x){var t=group(x,V.decimals,false);return /^-?\\d,\\d{3}(\\.|$)/.test(t)?t.replace(',',''):t;}",
    'function current(){var g=Number(slider.value);return isFinite(g)?g:V.start;}',
    'function showGuess(){guessEl.textContent=fmt(current())+V.unit;}',
    "function el(tag,cls,text){var e=document.createElement(tag);if(cls)e.className=cls;if(text!==undefined)e.textContent=text;return e;}",
    'function figure(box,label,x){var s=el(\'span\',\'\',label);s.appendChild(el(\'b\',\'\',fmt(x)+V.unit));box.appendChild(s);}',
    "slider.addEventListener('input',showGuess);",
    "lock.addEventListener('click',function(){",
    'var g=current(),d=Math.abs(g-V.answer),p=d/(V.max-V.min);',
    "var cls=p<=0.05+1e-9?'is-spot':p<=0.2+1e-9?'is-close':'is-far';",
    "result.innerHTML='';result.appendChild(el('div','pg-gs-verdict '+cls,cls==='is-spot'?'Spot on!':cls==='is-close'?'Close!':'Way off'));",
    "var box=el('div','pg-gs-figures');figure(box,'Answer: ',V.answer);figure(box,'You guessed: ',g);figure(box,'Off by: ',d);result.appendChild(box);",
    "if(V.reveal)result.appendChild(el('p','pg-gs-reveal',V.reveal));",
    'result.hidden=false;slider.disabled=true;lock.hidden=true;again.hidden=false;',
    '});',
    "again.addEventListener('click',function(){result.hidden=true;result.innerHTML='';slider.disabled=false;again.hidden=true;lock.hidden=false;showGuess();});",
    'showGuess();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const range = guessRange(p);
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-gs-title', title)
    + textDiv('pg-gs-question', textOr(p.question, 'Take a guess.'))
    + '<div class="pg-readout pg-gs-readout"><span>Your guess</span><b class="pg-gs-guess" data-role="guess" aria-live="polite">–</b></div>'
    + '<div class="pg-row"><label class="pg-gs-field">Slide to guess'
    + '<input type="range" class="pg-gs-slider" data-role="slider" aria-label="Guess slider" min="' + range.min + '" max="' + range.max
    + '" step="' + range.step + '" value="' + range.start + '"></label></div>'
    + '<div class="pg-controls pg-gs-controls"><button type="button" class="pg-gs-lock" data-role="lock">Lock in my guess</button>'
    + '<button type="button" class="pg-gs-again" data-role="again" hidden>Guess again</button></div>'
    + '<div class="pg-gs-result" data-role="result" aria-live="polite" hidden></div>'
    + textDiv('pg-gs-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script({ ...range, unit: str(p.unit), reveal: str(p.reveal) }) };
}

export default Object.freeze({
  id: 'guess-slider',
  name: 'Guess the number',
  category: 'game',
  description: 'Slide to guess a value, lock it in, then reveal the true answer and how close you were.',
  paramsSchema,
  presets,
  build,
});
