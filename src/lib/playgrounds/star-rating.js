// Star rating: a radio group of stars, each level with an optional plain-English label.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { clampRound, textDiv } from './helpers.js';

export const maxOf = (v) => clampRound(v, 3, 10, 5, true);

// Label n belongs to n stars; only the first `max` are kept; an empty or missing entry means none.
export function cleanLabels(labels, max) {
  return (Array.isArray(labels) ? labels : []).slice(0, max).map((l) => (typeof l === 'string' ? l : ''));
}

const presets = [
  {
    name: 'Rate this film',
    params: {
      title: 'How would you rate it?',
      max: 5,
      labels: ['Walked out', 'Not for me', 'Worth a watch', 'Really good', 'An all-time favourite'],
    },
  },
  {
    name: 'How was the coffee?',
    params: {
      title: 'How was the coffee?',
      max: 4,
      labels: ['Undrinkable', 'Fine with milk', 'Good', 'Worth crossing town for'],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['max'],
  properties: {
    title: { type: 'string' },
    max: { type: 'number', minimum: 3, maximum: 10, default: 5 },
    labels: { type: 'array', items: { type: 'string' } },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-sr-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .5rem'),
    r('.pg-sr-stars', 'display:flex;flex-wrap:wrap;gap:.15rem'),
    r('.pg-sr-star', 'font-size:2rem;line-height:1;background:none;border:0;padding:.1rem .15rem;margin:0;color:#3a4660;cursor:pointer;'
      + 'transition:color .12s,transform .12s;border-radius:6px'),
    r('.pg-sr-star.on', 'color:#fbbf24'),
    r('.pg-sr-star:hover,#' + id + ' .pg-sr-star:focus-visible', 'transform:scale(1.12)'),
    r('.pg-sr-star:focus-visible', 'outline:2px solid #22d3ee;outline-offset:1px'),
    r('.pg-sr-readout', 'margin-top:.4rem;color:var(--ink-dim,#cdd6e6);min-height:1.4em'),
    r('.pg-sr-readout b', 'color:#fbbf24'),
    '#' + id + '.pg-sr-reduce .pg-sr-star{transition:none}',
    '#' + id + '.pg-sr-reduce .pg-sr-star:hover,#' + id + '.pg-sr-reduce .pg-sr-star:focus-visible{transform:none}',
  ].join('\n');
}

function script(max, labels) {
  return [
    'var MAX=' + scriptJson(max) + ',LABELS=' + scriptJson(labels) + ';',
    "var stars=$$('[data-role=\"star\"]'),readout=$('[data-role=\"readout\"]');",
    'if(!stars.length||!readout)return;',
    "if(reduced)root.classList.add('pg-sr-reduce');",
    'var chosen=0;',
    'function show(n){stars.forEach(function(s,i){s.classList.toggle(\'on\',i<n);});',
    "readout.textContent='';if(!n){readout.textContent='Tap to rate';return;}",
    "var b=document.createElement('b');b.textContent=String(n);readout.appendChild(b);",
    "readout.appendChild(document.createTextNode(' / '+MAX+(LABELS[n-1]?' — '+LABELS[n-1]:'')));}",
    // A radio group: only the chosen star is checked, and it (or the first star) takes the tab stop.
    'function choose(n,focus){chosen=n;',
    "stars.forEach(function(s,i){s.setAttribute('aria-checked',i+1===n?'true':'false');s.setAttribute('tabindex',i+1===(n||1)?'0':'-1');});",
    'show(n);if(focus)stars[n-1].focus();}',
    'stars.forEach(function(s,i){var n=i+1;',
    "s.addEventListener('mouseenter',function(){show(n);});s.addEventListener('mouseleave',function(){show(chosen);});",
    "s.addEventListener('focus',function(){show(n);});s.addEventListener('blur',function(){show(chosen);});",
    "s.addEventListener('click',function(){choose(n,false);});",
    "s.addEventListener('keydown',function(e){var k=e.key,to=0;",
    "if(k==='ArrowRight'||k==='ArrowUp'||k==='Right'||k==='Up')to=n%MAX+1;else if(k==='ArrowLeft'||k==='ArrowDown'||k==='Left'||k==='Down')to=(n+MAX-2)%MAX+1;",
    "else if(k==='Home')to=1;else if(k==='End')to=MAX;else if(k===' '||k==='Spacebar'||k==='Enter')to=n;",
    'if(!to)return;e.preventDefault();choose(to,true);});',
    '});',
    'choose(0,false);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const max = maxOf(p.max);
  const labels = cleanLabels(p.labels, max);
  const stars = Array.from({ length: max }, (_, i) => '<button type="button" class="pg-sr-star" data-role="star" role="radio" aria-checked="false"'
    + ' tabindex="' + (i ? '-1' : '0') + '" aria-label="' + esc('Rate ' + (i + 1) + ' of ' + max + (labels[i] ? ': ' + labels[i] : '')) + '">★</button>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-sr-title', p.title)
    + '<div class="pg-sr-stars" data-role="stars" role="radiogroup" aria-label="Star rating">' + stars + '</div>'
    + '<div class="pg-readout pg-sr-readout" data-role="readout" aria-live="polite">Tap to rate</div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(max, labels) };
}

export default Object.freeze({
  id: 'star-rating',
  name: 'Star rating',
  category: 'ui',
  description: 'Tap to give a star rating, with a plain-English label for each level.',
  paramsSchema,
  presets,
  build,
});
