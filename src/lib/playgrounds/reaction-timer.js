// Reaction timer: wait for green, then tap; the best time is kept while the page is open.
import { str, rules, rootRule, textDiv } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: { title: { type: 'string' } },
};

const presets = [
  { name: 'Test your reflexes', params: { title: 'How fast are your reflexes?' } },
  { name: 'Faster than average?', params: { title: 'Most people land between 200 and 300 ms. Can you beat 250?' } },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-rt-title', 'font-weight:650;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-rt-pad', 'min-height:200px;display:flex;align-items:center;justify-content:center;text-align:center;padding:1rem;'
      + 'border-radius:16px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'font:700 1.6rem var(--font-display,system-ui);cursor:pointer;user-select:none;-webkit-user-select:none;touch-action:manipulation;'
      + 'transition:background-color .15s,color .15s,border-color .15s'),
    r('.pg-rt-pad:focus-visible', 'outline:2px solid #22d3ee;outline-offset:3px'),
    r('.pg-rt-pad.is-wait', 'background:rgba(251,191,36,.16);border-color:#fbbf24;color:#fbbf24'),
    r('.pg-rt-pad.is-go', 'background:rgba(45,212,191,.28);border-color:#2dd4bf;color:#2dd4bf'),
    r('.pg-rt-pad.is-early', 'background:rgba(244,114,182,.16);border-color:#f472b6;color:#f472b6'),
    r('.pg-readout', 'margin-top:.7rem;color:var(--ink-dim,#cdd6e6);font-size:.92rem'),
    rootRule(id, 'pg-rt-reduce', '.pg-rt-pad', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  'var pad=$(\'[data-role="pad"]\'),out=$(\'[data-role="out"]\');',
  'if(!pad||!out)return;',
  "if(reduced)root.classList.add('pg-rt-reduce');",
  LIFECYCLE_SCRIPT,
  "var state='idle',best=null,shownAt=0,pending=null;",
  "function bestLine(){return best===null?'':' Best: <b>'+best+' ms</b>.';}",
  "function mark(cls){pad.classList.remove('is-wait','is-go','is-early');if(cls)pad.classList.add(cls);}",
  'function act(){',
  "if(state==='idle'){",
  "state='waiting';mark('is-wait');pad.textContent='Wait for green…';out.innerHTML='Hold on… don’t jump the gun.'+bestLine();",
  'pending=life.later(function(){',
  "pending=null;state='go';mark('is-go');pad.textContent='TAP!';shownAt=Date.now();",
  '},1000+Math.floor(Math.random()*2000));',
  "}else if(state==='waiting'){",
  "life.cancel(pending);pending=null;state='idle';mark('is-early');pad.textContent='Too soon — tap to retry';",
  "out.innerHTML='You tapped before green.'+bestLine();",
  '}else{',
  'var ms=Math.max(0,Math.round(Date.now()-shownAt));if(best===null||ms<best)best=ms;',
  "state='idle';mark('');pad.textContent='Tap to go again';out.innerHTML='Reaction: <b>'+ms+' ms</b>.'+bestLine();",
  '}',
  '}',
  "pad.addEventListener('click',act);",
  "pad.addEventListener('keydown',function(e){if(e.key===' '||e.key==='Enter'||e.key==='Spacebar'){e.preventDefault();act();}});",
].join('\n');

function build(params, id) {
  const p = params || {};
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-rt-title', title)
    + '<div class="pg-rt-pad" data-role="pad" role="button" tabindex="0" aria-live="polite">Tap to start</div>'
    + '<div class="pg-readout" data-role="out">Tap the pad and wait for green.</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'reaction-timer',
  name: 'Reaction timer',
  category: 'game',
  description: 'Measures your reaction time: wait for green, then tap as fast as you can.',
  paramsSchema,
  presets,
  build,
});
