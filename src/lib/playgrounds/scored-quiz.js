// Scored quiz: questions marked as they are answered, ending on the score and the author's verdict.
import { objectOf, listOf, rules, buttonRules, COERCE_JS } from './helpers.js';

const paramsSchema = objectOf(['questions'], {
  questions: listOf(objectOf(['q', 'options'], {
    q: { type: 'string', title: 'The question' },
    options: listOf({ type: 'string' }, 2, 5, { title: 'Options' }),
    answer: { type: 'integer', title: 'Correct option (0-based)', default: 0, minimum: 0, maximum: 4 },
    explain: { type: 'string', title: 'One-line explanation shown after answering', 'x-control': 'textarea' },
  }), 1, 12, { title: 'The questions' }),
  verdicts: listOf(objectOf(['min', 'text'], {
    min: { type: 'integer', title: 'Minimum correct answers', default: 0, minimum: 0 },
    text: { type: 'string', title: 'Verdict line' },
  }), 1, 5, { title: 'Verdict bands (highest min that fits wins)' }),
});

const q = (question, options, answer, explain) => ({ q: question, options, answer, explain });

const presets = [
  {
    name: 'Everyday science quiz',
    params: {
      questions: [
        q('At what temperature does water boil at sea level?', ['90 °C', '100 °C', '110 °C', '120 °C'], 1,
          'At standard atmospheric pressure it boils at 100 °C; up a mountain, where the pressure is lower, it boils cooler.'),
        q('Which gas makes up most of the air?', ['Oxygen', 'Carbon dioxide', 'Nitrogen', 'Argon'], 2,
          'About 78% of dry air is nitrogen; oxygen is about 21%.'),
        q('Why does ice float on water?', ['It is less dense than liquid water', 'It has air trapped inside', 'Cold things rise', 'Salt in the water holds it up'], 0,
          'Water expands as it freezes, so ice is about 9% less dense than the water around it.'),
        q('What causes the seasons?', ['How far Earth is from the Sun', 'The tilt of Earth\'s axis', 'The phases of the Moon', 'Sunspots'], 1,
          'Earth\'s axis is tilted by about 23.4°, so each hemisphere leans towards the Sun for half the year. Earth is actually closest to the Sun in early January.'),
        q('How long does sunlight take to reach Earth?', ['About 8 seconds', 'About 8 minutes', 'About 8 hours', 'No time at all'], 1,
          'About 8 minutes and 20 seconds to cross roughly 150 million km.'),
      ],
      verdicts: [
        { min: 0, text: 'A start: each explanation above is worth a second read.' },
        { min: 3, text: 'Solid: you know your everyday science.' },
        { min: 5, text: 'Full marks. Impressive.' },
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-sq-progress', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-bottom:.4rem'),
    r('.pg-sq-q', 'color:#fff;font-weight:700;font-size:1.05rem;line-height:1.4;margin:0 0 .8rem'),
    r('.pg-sq-opts', 'display:flex;flex-direction:column;gap:.45rem'),
    r('.pg-sq-opt', 'width:100%;min-height:44px;padding:.55rem .8rem;text-align:left;border-radius:10px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);font:500 .93rem system-ui;cursor:pointer'),
    r('.pg-sq-opt:hover:not(:disabled)', 'border-color:#22d3ee'),
    r('.pg-sq-opt:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-sq-opt:disabled', 'cursor:default'),
    r('.pg-sq-opt.is-right', 'border-color:#2dd4bf;background:rgba(45,212,191,.14);color:#2dd4bf'),
    r('.pg-sq-opt.is-wrong', 'border-color:#fb7185;background:rgba(251,113,133,.12);color:#fb7185'),
    r('.pg-sq-explain', 'min-height:1.4em;margin:.8rem 0 0;color:var(--ink-dim,#cdd6e6);line-height:1.5'),
    r('.pg-sq-row', 'display:flex;justify-content:flex-end;margin-top:.8rem'),
    ...buttonRules(r, '.pg-sq-row button', '.pg-sq-row button'),
  ].join('\n');
}

// The verdict is the band with the highest minimum the score reaches (the last listed of equals),
// whatever order the bands were written in.
const SCRIPT = [
  COERCE_JS,
  'var QS=arr(CONFIG.questions,Infinity).map(rec).map(function(x){',
  "var opts=arr(x.options,Infinity).map(txt).filter(function(o){return o!=='';}),a=num(x.answer);",
  'a=isNaN(a)?0:Math.round(a);a=Math.min(Math.max(a,0),Math.max(opts.length-1,0));',
  'return {q:txt(x.q),options:opts,answer:a,explain:txt(x.explain)};',
  "}).filter(function(x){return x.q!==''&&x.options.length>=2;});",
  'var BANDS=arr(CONFIG.verdicts,Infinity).map(rec).map(function(b){var m=num(b.min);return {min:isNaN(m)||m<0?0:m,text:txt(b.text)};})',
  ".filter(function(b){return b.text!=='';});",
  "var progress=$('[data-role=\"progress\"]'),qEl=$('[data-role=\"q\"]'),opts=$('[data-role=\"opts\"]'),explain=$('[data-role=\"explain\"]'),",
  "next=$('[data-role=\"next\"]');",
  'if(!QS.length||!progress||!qEl||!opts||!explain||!next)return;',
  'var at=0,score=0,done=false;',
  'function verdict(){var best=null;for(var i=0;i<BANDS.length;i++)if(BANDS[i].min<=score&&(!best||BANDS[i].min>=best.min))best=BANDS[i];return best;}',
  'function show(i){',
  "at=i;done=false;progress.textContent='Question '+(i+1)+' of '+QS.length+(i>0?' · '+score+' right so far':'');",
  "qEl.textContent=QS[i].q;opts.innerHTML='';explain.textContent='';next.hidden=true;",
  'QS[i].options.forEach(function(o,k){',
  "var b=document.createElement('button');b.type='button';b.className='pg-sq-opt';b.textContent=o;",
  "b.addEventListener('click',function(){answer(k);});opts.appendChild(b);",
  '});',
  '}',
  'function answer(k){',
  "var q=QS[at],btns=opts.querySelectorAll('button');",
  'for(var i=0;i<btns.length;i++)btns[i].disabled=true;',
  "btns[q.answer].classList.add('is-right');var right=k===q.answer;if(!right)btns[k].classList.add('is-wrong');else score++;",
  "explain.textContent='';var b=document.createElement('b');b.textContent=right?'Right.':'Not quite.';explain.appendChild(b);",
  "explain.appendChild(document.createTextNode(' '+q.explain));",
  "next.textContent=at===QS.length-1?'See your score ›':'Next question ›';next.hidden=false;next.focus();",
  '}',
  'function finish(){',
  "done=true;progress.textContent='Done';qEl.textContent='You scored '+score+' out of '+QS.length+'.';opts.innerHTML='';",
  "var v=verdict();explain.textContent=v?v.text:'';next.textContent='Try again ↺';next.hidden=false;next.focus();",
  '}',
  "next.addEventListener('click',function(){if(done){score=0;show(0);}else if(at<QS.length-1)show(at+1);else finish();});",
  'show(0);',
].join('\n');

function build(params, id) {
  const html = '<div class="pg-stage">'
    + '<div class="pg-readout pg-sq-progress" data-role="progress"></div>'
    + '<p class="pg-sq-q" data-role="q"></p>'
    + '<div class="pg-sq-opts" data-role="opts"></div>'
    + '<p class="pg-sq-explain" data-role="explain" aria-live="polite"></p>'
    + '<div class="pg-sq-row"><button type="button" data-role="next" hidden></button></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'scored-quiz',
  name: 'Scored quiz',
  category: 'game',
  description: 'A short multi-question quiz — answers are marked as you go, and the score lands on a verdict you write. For test-yourself posts.',
  paramsSchema,
  presets,
  build,
});
