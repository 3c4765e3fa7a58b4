// Self-assessment: each answer adds weight to an outcome; the reader ends on the strongest profile.
import { str, objectOf, listOf, rules, buttonRules, textDiv, COERCE_JS } from './helpers.js';

const paramsSchema = objectOf(['questions', 'outcomes'], {
  intro: { type: 'string', title: 'Opening instruction' },
  questions: listOf(objectOf(['q', 'options'], {
    q: { type: 'string', title: 'Question' },
    options: listOf(objectOf(['label', 'outcome'], {
      label: { type: 'string', title: 'Answer' },
      outcome: { type: 'integer', title: 'Outcome number (0-based)', default: 0, minimum: 0, maximum: 5 },
      weight: { type: 'number', title: 'Weight', default: 1, minimum: 0, maximum: 10 },
    }), 2, 6, { title: 'Answers' }),
  }), 1, 12, { title: 'Questions' }),
  outcomes: listOf(objectOf(['name', 'text'], {
    name: { type: 'string', title: 'Result name' },
    text: { type: 'string', title: 'Result explanation', 'x-control': 'textarea' },
    next: { type: 'string', title: 'Optional next step' },
  }), 2, 6, { title: 'Outcome profiles' }),
});

const a = (label, outcome, weight) => ({ label, outcome, ...(weight === undefined ? {} : { weight }) });

const presets = [
  {
    name: 'Your working rhythm',
    params: {
      intro: 'Four quick questions about when you work best. There are no wrong answers.',
      questions: [
        { q: 'When do you do your clearest thinking?', options: [a('Before ten in the morning', 0), a('Early afternoon', 1), a('After dark', 2)] },
        { q: 'Your ideal start to the day?', options: [a('Up early and straight into it', 0), a('A slow coffee, then work', 1), a('As late as I can get away with', 2)] },
        { q: 'A big task lands at four in the afternoon. You…', options: [a('Leave it for first thing tomorrow', 0), a('Make a start and finish tomorrow', 1), a('Get a second wind and finish tonight', 2)] },
        { q: 'Which do you guard most closely?', options: [a('An early night', 0, 2), a('A proper lunch break', 1, 2), a('A quiet late evening', 2, 2)] },
      ],
      outcomes: [
        { name: 'Morning lark', text: 'You are sharpest early. Put the hardest work before lunch and keep meetings and admin for the afternoon.', next: 'Block out the first two hours of tomorrow for one demanding task.' },
        { name: 'Steady all-dayer', text: 'Your energy is even through the day. Regular breaks keep it that way; long stretches without one wear it down.', next: 'Set a timer for a five-minute break every hour tomorrow.' },
        { name: 'Night owl', text: 'You come alive later. Protect your evenings for deep work and do not fight your mornings with your hardest tasks.', next: 'Move one important task to the evening this week and see how it goes.' },
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-sa-intro', 'color:var(--ink-dim,#cdd6e6);margin:0 0 .8rem;line-height:1.5'),
    r('.pg-sa-progress', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-bottom:.4rem'),
    r('.pg-sa-q', 'color:#fff;font-weight:700;font-size:1.05rem;line-height:1.4;margin:0 0 .8rem'),
    r('.pg-sa-options', 'display:grid;grid-template-columns:repeat(auto-fit,minmax(12rem,1fr));gap:.5rem'),
    r('.pg-sa-option', 'min-height:44px;padding:.55rem .8rem;text-align:left;border-radius:10px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);font:500 .93rem system-ui;cursor:pointer'),
    r('.pg-sa-option:hover', 'border-color:#22d3ee'),
    r('.pg-sa-option:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-sa-result', 'padding:.9rem 1.1rem;border:1px solid #22d3ee;border-radius:14px;background:rgba(34,211,238,.06)'),
    r('.pg-sa-result h4', 'margin:0 0 .4rem;color:#22d3ee;font-size:1.15rem'),
    r('.pg-sa-result p', 'margin:.3rem 0 0;color:var(--ink-dim,#cdd6e6);line-height:1.55'),
    r('.pg-sa-actions', 'display:flex;gap:.5rem;margin-top:.8rem'),
    ...buttonRules(r, '.pg-sa-actions button'),
  ].join('\n');
}

// Outcome numbers point at the authored list; an outcome without a name can never be the result.
const SCRIPT = [
  COERCE_JS,
  'var OUT=arr(CONFIG.outcomes,Infinity).map(rec).map(function(o){return {name:txt(o.name),text:txt(o.text),next:txt(o.next)};});',
  "var NAMED=OUT.filter(function(o){return o.name!=='';}).length;",
  'var QS=arr(CONFIG.questions,Infinity).map(rec).map(function(x){',
  "return {q:txt(x.q),options:arr(x.options,Infinity).map(rec).filter(function(o){return txt(o.label)!=='';}).map(function(o){",
  'var n=num(o.outcome),w=num(o.weight);return {label:txt(o.label),outcome:isNaN(n)||n<0?0:Math.floor(n),weight:isNaN(w)?1:w<0?0:w};})};',
  "}).filter(function(x){return x.q!==''&&x.options.length>=2;});",
  "var progress=$('[data-role=\"progress\"]'),qEl=$('[data-role=\"q\"]'),opts=$('[data-role=\"options\"]'),result=$('[data-role=\"result\"]'),",
  "back=$('[data-role=\"back\"]'),restart=$('[data-role=\"restart\"]');",
  'if(!QS.length||NAMED<2||!progress||!qEl||!opts||!result||!back||!restart)return;',
  'var at=0,chosen=[];',
  'function el(tag,text){var e=document.createElement(tag);e.textContent=text;return e;}',
  'function show(i){',
  'at=i;result.hidden=true;restart.hidden=true;qEl.hidden=false;opts.hidden=false;',
  "progress.textContent='Question '+(i+1)+' of '+QS.length;qEl.textContent=QS[i].q;opts.innerHTML='';",
  "QS[i].options.forEach(function(o,k){var b=el('button',o.label);b.type='button';b.className='pg-sa-option';",
  "b.addEventListener('click',function(){choose(k);});opts.appendChild(b);});",
  'back.hidden=i===0;back.disabled=i===0;',
  '}',
  'function choose(k){chosen[at]=k;if(at<QS.length-1)show(at+1);else finish();}',
  'function finish(){',
  'var scores=OUT.map(function(){return 0;});',
  'QS.forEach(function(q,i){var o=q.options[chosen[i]];if(o&&o.outcome<OUT.length)scores[o.outcome]+=o.weight;});',
  "var best=-1;for(var i=0;i<OUT.length;i++)if(OUT[i].name!==''&&(best<0||scores[i]>scores[best]))best=i;",
  "var o=OUT[best];progress.textContent='Your result';qEl.hidden=true;opts.hidden=true;back.hidden=true;",
  "result.innerHTML='';result.appendChild(el('h4',o.name));result.appendChild(el('p',o.text));",
  "if(o.next){var p=el('p','');var b=el('b','Try this:');p.appendChild(b);p.appendChild(document.createTextNode(' '+o.next));result.appendChild(p);}",
  'result.hidden=false;restart.hidden=false;restart.focus();',
  '}',
  "back.addEventListener('click',function(){if(at>0){chosen=chosen.slice(0,at-1);show(at-1);}});",
  "restart.addEventListener('click',function(){chosen=[];show(0);});",
  'show(0);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-sa-intro', str(p.intro))
    + '<div class="pg-readout pg-sa-progress" data-role="progress"></div>'
    + '<p class="pg-sa-q" data-role="q"></p>'
    + '<div class="pg-sa-options" data-role="options"></div>'
    + '<div class="pg-sa-result" data-role="result" aria-live="polite" hidden></div>'
    + '<div class="pg-sa-actions"><button type="button" data-role="back" hidden>‹ Back</button>'
    + '<button type="button" data-role="restart" hidden>Try again ↺</button></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'self-assessment',
  name: 'Self-assessment',
  category: 'game',
  description: 'A profile or recommendation quiz — answers add to outcome bands, then the reader receives the closest result. For reflective and advisory posts.',
  paramsSchema,
  presets,
  build,
});
