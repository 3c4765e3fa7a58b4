// Stopwatch: a dial that sweeps to a modelled time while staged commentary appears at its marks.
import { esc } from './esc.js';
import { str, textOr, isRecord, list, rules, rootRule, buttonRules, textDiv, COERCE_JS } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const RING = 439.82;

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['runs'],
  properties: {
    title: { type: 'string', title: 'Optional label above the stopwatch' },
    runs: {
      type: 'array',
      minItems: 1,
      maxItems: 4,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['label', 'seconds'],
        properties: {
          label: { type: 'string', title: 'Button label' },
          seconds: { type: 'number', title: 'Target modelled time (seconds)' },
          accent: { type: 'string', title: 'Accent colour (hex)', default: '#22d3ee', 'x-control': 'color' },
          stages: {
            type: 'array',
            title: 'Staged commentary',
            maxItems: 8,
            items: {
              type: 'object',
              additionalProperties: false,
              required: ['at', 'text'],
              properties: {
                at: { type: 'number', title: 'Modelled time (seconds) at which this line appears' },
                text: { type: 'string', title: 'Commentary revealed as the clock passes this mark' },
              },
            },
          },
        },
      },
    },
    resetLabel: { type: 'string', title: 'Reset button label', default: 'Reset' },
    compareLine: { type: 'string', title: 'Optional standing caption under the clock' },
  },
};

const line = (at, text) => ({ at, text });

const presets = [
  {
    name: 'Dinner, two ways',
    params: {
      title: 'A weeknight stir-fry against a Sunday roast',
      runs: [
        {
          label: 'Stir-fry', seconds: 900, accent: '#2dd4bf',
          stages: [line(0, 'Slice the chicken, peppers and spring onions.'), line(420, 'Wok smoking hot: chicken in, in one layer.'),
            line(660, 'Vegetables in, then the sauce.'), line(900, 'On the table with rice from the cooker.')],
        },
        {
          label: 'Roast chicken', seconds: 5400, accent: '#fbbf24',
          stages: [line(0, 'Oven on to 200 °C; season the bird.'), line(900, 'Chicken in, potatoes on the shelf below.'),
            line(4500, 'Out to rest under foil; juices run clear.'), line(5400, 'Carved and served with the gravy.')],
        },
      ],
      resetLabel: 'Reset',
      compareLine: 'Fifteen minutes against an hour and a half: the roast is mostly waiting, not work.',
    },
  },
  {
    name: 'Sprint vs marathon pace',
    params: {
      title: 'One kilometre at world-record pace',
      runs: [
        {
          label: 'At 100 m record pace', seconds: 95.8, accent: '#f472b6',
          stages: [line(0, 'Gun.'), line(9.58, '100 m: Usain Bolt\'s world record, Berlin 2009.'), line(95.8, '1 km, if anyone could hold that speed. Nobody can.')],
        },
        {
          label: 'At marathon record pace', seconds: 171.5, accent: '#22d3ee',
          stages: [line(0, 'Gun.'), line(95.8, 'The sprinter would be finishing the kilometre here.'),
            line(171.5, '1 km at the pace of Kelvin Kiptum\'s 2:00:35, Chicago 2023, held for 42.195 km.')],
        },
      ],
      resetLabel: 'Clear',
      compareLine: 'Bolt averaged about 37.6 km/h over 100 m; the marathon record is run at about 21 km/h.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-sw-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .6rem'),
    r('.pg-sw-grid', 'display:grid;grid-template-columns:auto 1fr;gap:1.2rem;align-items:center'),
    r('.pg-sw-dial', 'width:180px;max-width:40vw;height:auto;display:block'),
    r('.pg-readout', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem'),
    r('.pg-readout b', 'color:var(--ink,#e9eef8)'),
    r('.pg-sw-log', 'list-style:none;margin:.5rem 0 0;padding:0;display:grid;gap:.35rem'),
    r('.pg-sw-line', 'padding:.15rem 0 .15rem .6rem;border-left:3px solid transparent;color:var(--ink-dim,#cdd6e6);font-size:.88rem;'
      + 'opacity:0;transform:translateY(4px);transition:opacity .3s,transform .3s'),
    r('.pg-sw-line.is-shown', 'opacity:1;transform:none;border-left-color:var(--pg-sw-accent,#22d3ee)'),
    r('.pg-sw-compare', 'text-align:center;font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.8rem'),
    r('.pg-sw-controls', 'display:flex;flex-wrap:wrap;gap:.5rem;margin-top:.8rem'),
    ...buttonRules(r, '.pg-sw-controls button'),
    r('.pg-sw-controls .is-active', 'border-color:var(--pg-sw-accent,#22d3ee);color:var(--pg-sw-accent,#22d3ee);background:rgba(140,160,200,.1)'),
    r('.pg-sw-controls .pg-sw-reset', 'margin-left:auto'),
    '@media (max-width:620px){' + r('.pg-sw-grid', 'grid-template-columns:1fr;justify-items:center;text-align:center') + '}',
    rootRule(id, 'pg-sw-reduce', '.pg-sw-line', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  LIFECYCLE_SCRIPT,
  'var RUNS=arr(CONFIG.runs,4).map(function(r){r=rec(r);var s=num(r.seconds);',
  "return {label:txt(r.label),seconds:isNaN(s)||s<0?0:s,accent:typeof r.accent==='string'?r.accent:'',",
  'stages:arr(r.stages,8).map(function(g){g=rec(g);var a=num(g.at);return {at:isNaN(a)?0:a,text:txt(g.text)};})};});',
  'var ring=$(\'[data-role="ring"]\'),marks=$(\'[data-role="marks"]\'),hand=$(\'[data-role="hand"]\'),timeEl=$(\'[data-role="time"]\'),',
  'status=$(\'[data-role="status"]\'),log=$(\'[data-role="log"]\'),reset=$(\'[data-role="reset"]\'),buttons=$$(\'[data-role="run"]\');',
  'if(!ring||!marks||!hand||!timeEl||!status||!log||!reset||!RUNS.length)return;',
  "if(reduced)root.classList.add('pg-sw-reduce');",
  "var NS='http://www.w3.org/2000/svg',anim=null;",
  "marks.innerHTML='';",
  'for(var k=0;k<12;k++){var a=k*Math.PI/6,m=document.createElementNS(NS,\'line\');',
  "m.setAttribute('x1',(100+84*Math.sin(a)).toFixed(2));m.setAttribute('y1',(100-84*Math.cos(a)).toFixed(2));",
  "m.setAttribute('x2',(100+76*Math.sin(a)).toFixed(2));m.setAttribute('y2',(100-76*Math.cos(a)).toFixed(2));",
  "m.setAttribute('stroke','#3a4866');m.setAttribute('stroke-width','2');marks.appendChild(m);}",
  "function pad(n){return n<10?'0'+n:String(n);}",
  'function fmt(sec){var s=Math.max(0,Math.round(sec)),h=Math.floor(s/3600),m=Math.floor(s%3600/60),x=s%60;',
  "return h?h+':'+pad(m)+':'+pad(x):m+':'+pad(x);}",
  'function draw(f,t){f=Math.min(1,Math.max(0,f));var a=f*2*Math.PI;',
  "ring.setAttribute('stroke-dashoffset',(" + RING + "*(1-f)).toFixed(2));",
  "hand.setAttribute('x2',(100+70*Math.sin(a)).toFixed(2));hand.setAttribute('y2',(100-70*Math.cos(a)).toFixed(2));",
  'timeEl.textContent=fmt(t);}',
  "function paint(ringC,handC,acc){ring.setAttribute('stroke',ringC);hand.setAttribute('stroke',handC);root.style.setProperty('--pg-sw-accent',acc);}",
  'function fill(run){log.innerHTML=\'\';return run.stages.map(function(g){var li=document.createElement(\'li\');',
  "li.className='pg-sw-line';li.textContent=g.text;log.appendChild(li);return li;});}",
  "function reveal(run,lines,t){for(var i=0;i<lines.length;i++)lines[i].classList[run.stages[i].at<=t?'add':'remove']('is-shown');}",
  'function stop(){life.cancel(anim);anim=null;}',
  'function clear(){',
  "stop();buttons.forEach(function(b){b.classList.remove('is-active');b.disabled=false;});",
  "paint('#22d3ee','#22d3ee','#22d3ee');draw(0,0);status.textContent='Ready';log.innerHTML='';",
  '}',
  'function start(i){',
  'var run=RUNS[i];if(!run)return;stop();',
  "buttons.forEach(function(b){b.classList[b===buttons[i]?'add':'remove']('is-active');});",
  "paint(run.accent||'#22d3ee',run.accent||'#fff',run.accent||'#22d3ee');",
  "status.textContent='Running — '+run.label;",
  'var lines=fill(run);',
  "if(reduced){draw(1,run.seconds);reveal(run,lines,run.seconds);status.textContent='Done — '+fmt(run.seconds);return;}",
  'var span=Math.min(5000,Math.max(2000,Math.sqrt(run.seconds)*120)),began=Date.now();',
  'function step(){',
  'var f=Math.min(1,(Date.now()-began)/span),t=f*run.seconds;draw(f,t);reveal(run,lines,t);',
  "if(f>=1){anim=null;status.textContent='Done — '+fmt(run.seconds);}else anim=life.frame(step);",
  '}',
  'anim=life.frame(step);',
  '}',
  "buttons.forEach(function(b){b.addEventListener('click',function(){start(Number(b.getAttribute('data-i')));});});",
  "reset.addEventListener('click',clear);",
  'clear();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const runs = list(p.runs).slice(0, 4);
  const html = '<div class="pg-stage">'
    + textDiv('pg-sw-title', str(p.title))
    + '<div class="pg-sw-grid">'
    + '<svg class="pg-sw-dial" viewBox="0 0 200 200" role="img" aria-label="Stopwatch dial with a sweeping hand and progress ring">'
    + '<circle cx="100" cy="100" r="84" fill="none" stroke="#23304a" stroke-width="3"/>'
    + '<circle data-role="ring" cx="100" cy="100" r="70" fill="none" stroke="#22d3ee" stroke-width="6" stroke-linecap="round"'
    + ' transform="rotate(-90 100 100)" stroke-dasharray="' + RING + '" stroke-dashoffset="' + RING + '"/>'
    + '<g data-role="marks"></g>'
    + '<line data-role="hand" x1="100" y1="100" x2="100" y2="30" stroke="#22d3ee" stroke-width="3" stroke-linecap="round"/>'
    + '<circle cx="100" cy="100" r="6" fill="#fff"/>'
    + '<text data-role="time" x="100" y="150" text-anchor="middle" fill="#fff" font-size="22" font-family="ui-monospace,monospace">0:00</text>'
    + '</svg>'
    + '<div><div class="pg-readout"><b data-role="status">Ready</b></div><ol class="pg-sw-log" data-role="log" aria-live="polite"></ol></div>'
    + '</div>'
    + textDiv('pg-sw-compare', str(p.compareLine))
    + '<div class="pg-controls pg-sw-controls" role="group" aria-label="Run the stopwatch">'
    + runs.map((r, i) => '<button type="button" data-role="run" data-i="' + i + '">' + esc(isRecord(r) ? str(r.label) : '') + '</button>').join('')
    + '<button type="button" class="pg-sw-reset" data-role="reset">' + esc(textOr(p.resetLabel, 'Reset')) + '</button>'
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'stopwatch',
  name: 'Stopwatch',
  category: 'narrative',
  description: 'A timed SVG stopwatch that animates to a target, emitting staged commentary at milestones. For "feel how fast/slow" pieces.',
  paramsSchema,
  presets,
  build,
});
