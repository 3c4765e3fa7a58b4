// Step-through explainer: titled cards one at a time, with Back/Next, dots and a step counter.
import { esc } from './esc.js';
import { textOr, list, isRecord, asText, rules, rootRule, buttonRules, COERCE_JS } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

// The steps the widget shows: the first twelve, those with a heading.
export function usableSteps(steps) {
  return list(steps).slice(0, 12).filter(isRecord).map((s) => ({ heading: asText(s.heading), body: asText(s.body) }))
    .filter((s) => s.heading.trim() !== '');
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['steps'],
  properties: {
    steps: {
      type: 'array',
      title: 'The steps',
      minItems: 2,
      maxItems: 12,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['heading'],
        properties: {
          heading: { type: 'string', title: 'Step heading' },
          body: { type: 'string', title: 'Step text', 'x-control': 'textarea' },
        },
      },
    },
    startLabel: { type: 'string', title: 'Label on the first button', default: 'Start' },
  },
};

const step = (heading, body) => ({ heading, body });

const presets = [
  {
    name: 'How bread rises',
    params: {
      startLabel: 'Start',
      steps: [
        step('Mix', 'Flour, water, yeast and salt come together. Water wakes the yeast and lets two flour proteins, glutenin and gliadin, start to bond.'),
        step('Knead', 'Stretching and folding lines those proteins up into gluten: an elastic mesh that can hold gas.'),
        step('Ferment', 'Yeast eats the sugars in the flour and gives off carbon dioxide and a little alcohol. The gas collects in bubbles trapped by the gluten, and the dough swells.'),
        step('Shape and prove', 'Knocking back and shaping spread the bubbles evenly; a second rise fills the loaf out again.'),
        step('Bake', 'In the oven the gas expands for one last burst, the oven spring, until the yeast dies at about 60 °C. Starch sets the crumb and the crust browns.'),
      ],
    },
  },
  {
    name: 'Make a case in four steps',
    params: {
      startLabel: 'Begin',
      steps: [
        step('Claim', 'Say plainly what you want the reader to accept: "Our town should pedestrianise the high street on Saturdays."'),
        step('Evidence', 'Give facts the reader can check: footfall counts, what happened to trade in towns that tried it, a survey of shop owners.'),
        step('Reasoning', 'Connect the two: why this evidence supports this claim here, and not just somewhere else.'),
        step('Answer the objection', 'Name the strongest case against you (deliveries, disabled access) and show how the plan deals with it.'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-sx-card', 'min-height:6em;border:1px solid var(--line,#23304a);border-radius:14px;padding:1rem 1.1rem;background:rgba(140,160,200,.05);'
      + 'transition:opacity .25s'),
    r('.pg-sx-card.is-out', 'opacity:0'),
    r('.pg-sx-h', 'color:#fff;font-weight:700;font-size:1.08rem;margin:0 0 .4rem'),
    r('.pg-sx-b', 'color:var(--ink-dim,#cdd6e6);line-height:1.55;margin:0'),
    r('.pg-sx-nav', 'display:flex;align-items:center;justify-content:space-between;gap:.6rem;margin-top:.8rem'),
    r('.pg-sx-dots', 'display:flex;flex-wrap:wrap;gap:.45rem;justify-content:center'),
    r('.pg-sx-dot', 'width:12px;height:12px;min-height:0;padding:0;border-radius:50%;border:1.5px solid var(--line,#3a4866);background:transparent;cursor:pointer'),
    r('.pg-sx-dot.is-done', 'border-color:#2dd4bf'),
    r('.pg-sx-dot.is-on', 'background:#22d3ee;border-color:#22d3ee'),
    r('.pg-sx-dot:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    ...buttonRules(r, '.pg-sx-nav .pg-sx-step', '.pg-sx-nav .pg-sx-next'),
    r('.pg-sx-count', 'text-align:center;font-size:.78rem;color:var(--ink-faint,#717d99);margin-top:.5rem'),
    rootRule(id, 'pg-sx-reduce', '.pg-sx-card', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  LIFECYCLE_SCRIPT,
  "var STEPS=arr(CONFIG.steps,12).map(function(s){s=rec(s);return {h:txt(s.heading),b:txt(s.body)};}).filter(function(s){return /\\S/.test(s.h);});",
  'var card=$(\'[data-role="card"]\'),h=$(\'[data-role="h"]\'),b=$(\'[data-role="b"]\'),prev=$(\'[data-role="prev"]\'),next=$(\'[data-role="next"]\'),',
  'count=$(\'[data-role="count"]\'),dots=$$(\'[data-role="dot"]\');',
  'if(!card||!h||!b||!prev||!next||!count||!STEPS.length)return;',
  "if(reduced)root.classList.add('pg-sx-reduce');",
  'var at=0,swap=null,N=STEPS.length;',
  'function fill(){h.textContent=STEPS[at].h;b.textContent=STEPS[at].b;card.classList.remove(\'is-out\');}',
  'function show(i,opening){',
  'at=Math.min(N-1,Math.max(0,i));life.cancel(swap);swap=null;',
  "if(opening||reduced)fill();else{card.classList.add('is-out');swap=life.later(function(){swap=null;fill();},180);}",
  "dots.forEach(function(d,k){d.classList[k<at?'add':'remove']('is-done');d.classList[k===at?'add':'remove']('is-on');",
  "d.setAttribute('aria-current',k===at?'step':'false');});",
  "prev.disabled=at===0;next.textContent=at===N-1?'Done ✓':'Next ›';next.disabled=at===N-1;",
  "count.textContent='Step '+(at+1)+' of '+N;",
  '}',
  "prev.addEventListener('click',function(){show(at-1);});",
  "next.addEventListener('click',function(){show(at+1);});",
  'dots.forEach(function(d,k){',
  "d.addEventListener('click',function(){show(k);});",
  "d.addEventListener('keydown',function(e){var by=e.key==='ArrowRight'?1:e.key==='ArrowLeft'?-1:0;if(!by)return;",
  'e.preventDefault();show(at+by);if(dots[at])dots[at].focus();});',
  '});',
  'show(0,true);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const steps = usableSteps(p.steps);
  const first = steps[0] || { heading: '', body: '' };
  const html = '<div class="pg-stage">'
    + '<div class="pg-sx-card" data-role="card" aria-live="polite"><h4 class="pg-sx-h" data-role="h">' + esc(first.heading) + '</h4>'
    + '<p class="pg-sx-b" data-role="b">' + esc(first.body) + '</p></div>'
    + '<div class="pg-controls pg-sx-nav"><button type="button" class="pg-sx-step" data-role="prev">‹ Back</button>'
    + '<div class="pg-sx-dots" data-role="dots">'
    + steps.map((s, i) => '<button type="button" class="pg-sx-dot" data-role="dot" aria-label="' + esc('Step ' + (i + 1) + ': ' + s.heading) + '"></button>').join('')
    + '</div>'
    + '<button type="button" class="pg-sx-step pg-sx-next" data-role="next">' + esc(textOr(p.startLabel, 'Start')) + '</button></div>'
    + '<div class="pg-readout pg-sx-count" data-role="count"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'step-explainer',
  name: 'Step-through explainer',
  category: 'narrative',
  description: 'A Prev/Next walkthrough of titled cards with dots and a step counter — for build-ups, procedures and arguments that land one step at a time.',
  paramsSchema,
  presets,
  build,
});
