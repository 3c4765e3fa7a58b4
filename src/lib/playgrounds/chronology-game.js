// Put it in order: arrange shuffled events chronologically, then check the answer.
import { scriptJson } from './build.js';
import { str, list, isRecord, toNum, objectOf, listOf, TEXT, rules, buttonRules, textDiv, SHUFFLE_JS } from './helpers.js';

// Events with a non-blank label and a year that reads as a finite number; at most eight.
export function chronologyEvents(events) {
  return list(events)
    .filter((e) => isRecord(e) && typeof e.label === 'string' && e.label.trim() !== '' && !Number.isNaN(toNum(e.year)))
    .slice(0, 8)
    .map((e) => ({ label: e.label, year: toNum(e.year) }));
}

const paramsSchema = objectOf(['events'], {
  title: TEXT,
  caption: TEXT,
  events: listOf(objectOf(['label', 'year'], { label: TEXT, year: { type: 'number' } }), 3, 8),
});

const presets = [
  {
    name: 'Order these inventions',
    params: {
      title: 'Which came first?',
      caption: 'Move the inventions into order, earliest at the top, then press Check.',
      events: [
        { label: 'Telephone (Bell\'s patent)', year: 1876 },
        { label: 'Movable-type printing press (Gutenberg)', year: 1440 },
        { label: 'Powered aeroplane (the Wright brothers)', year: 1903 },
        { label: 'Refracting telescope (Lippershey\'s patent claim)', year: 1608 },
        { label: 'World Wide Web (Berners-Lee\'s proposal)', year: 1989 },
        { label: 'Atmospheric steam engine (Newcomen)', year: 1712 },
      ],
    },
  },
  {
    name: 'When did they happen?',
    params: {
      title: 'Put history in order',
      caption: 'Earliest first.',
      events: [
        { label: 'The Berlin Wall falls', year: 1989 },
        { label: 'The Battle of Hastings', year: 1066 },
        { label: 'The first crewed Moon landing', year: 1969 },
        { label: 'Magna Carta is sealed', year: 1215 },
        { label: 'The storming of the Bastille', year: 1789 },
        { label: 'The Second World War ends', year: 1945 },
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-cg-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .3rem'),
    r('.pg-cg-caption', 'font-size:.88rem;color:var(--ink-dim,#cdd6e6);margin:0 0 .7rem'),
    r('.pg-cg-list', 'list-style:none;margin:0;padding:0;display:grid;gap:.4rem'),
    r('.pg-cg-row', 'display:flex;align-items:center;gap:.6rem;padding:.45rem .6rem;border:1px solid var(--line,#23304a);border-radius:10px;'
      + 'background:rgba(140,160,200,.05)'),
    r('.pg-cg-row.ok', 'border-color:#2dd4bf'),
    r('.pg-cg-row.no', 'border-color:#f472b6'),
    r('.pg-cg-pos', 'min-width:1.4rem;color:#818cf8;font-weight:700;font-variant-numeric:tabular-nums'),
    r('.pg-cg-label', 'flex:1;color:var(--ink,#e9eef8)'),
    r('.pg-cg-year', 'color:#fbbf24;font-weight:600;font-variant-numeric:tabular-nums;visibility:hidden'),
    r('.pg-cg-list.checked .pg-cg-year', 'visibility:visible'),
    r('.pg-cg-mark', 'font-weight:700'),
    r('.pg-cg-row.ok .pg-cg-mark', 'color:#2dd4bf'),
    r('.pg-cg-row.no .pg-cg-mark', 'color:#f472b6'),
    r('.pg-cg-move', 'display:flex;gap:.25rem'),
    r('.pg-cg-move button', 'width:32px;height:32px;min-height:0;padding:0;border-radius:8px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.08);color:var(--ink,#e9eef8);cursor:pointer;font-size:.75rem'),
    r('.pg-cg-move button:disabled', 'opacity:.3;cursor:default'),
    r('.pg-cg-move button:focus-visible', 'outline:2px solid #22d3ee;outline-offset:1px'),
    r('.pg-cg-actions', 'display:flex;flex-wrap:wrap;gap:.5rem;align-items:center;margin-top:.8rem'),
    ...buttonRules(r, '.pg-cg-actions button', '.pg-cg-actions .pg-cg-check'),
    r('.pg-cg-feedback', 'font-weight:600'),
    r('.pg-cg-feedback.ok', 'color:#2dd4bf'),
    r('.pg-cg-feedback.no', 'color:#f472b6'),
  ].join('\n');
}

function script(events) {
  return [
    'var EVENTS=' + scriptJson(events) + ';',
    'var listEl=$(\'[data-role="list"]\'),check=$(\'[data-role="check"]\'),again=$(\'[data-role="shuffle"]\'),fb=$(\'[data-role="feedback"]\');',
    'if(!listEl||!check||!again||!fb||EVENTS.length<2)return;',
    SHUFFLE_JS,
    'var N=EVENTS.length,TRUE=[],order=[],checked=false;',
    'for(var i=0;i<N;i++)TRUE.push(i);',
    'TRUE.sort(function(a,b){return EVENTS[a].year-EVENTS[b].year||a-b;});',
    'function same(a){for(var k=0;k<N;k++)if(a[k]!==TRUE[k])return false;return true;}',
    "function say(t,cls){fb.textContent=t;fb.className='pg-cg-feedback'+(cls?' '+cls:'');}",
    'function el(tag,cls,text){var e=document.createElement(tag);e.className=cls;if(text!==undefined)e.textContent=text;return e;}',
    'function draw(focus){',
    "listEl.innerHTML='';listEl.classList[checked?'add':'remove']('checked');",
    'order.forEach(function(ev,pos){',
    "var e=EVENTS[ev],li=el('li','pg-cg-row');",
    "li.appendChild(el('span','pg-cg-pos',String(pos+1)));li.appendChild(el('span','pg-cg-label',e.label));li.appendChild(el('span','pg-cg-year',String(e.year)));",
    "if(checked){var ok=TRUE[pos]===ev;li.classList.add(ok?'ok':'no');li.appendChild(el('span','pg-cg-mark',ok?'✓':'✗'));}",
    "else{var box=el('span','pg-cg-move');",
    "[['up','▲',-1],['down','▼',1]].forEach(function(d){var b=el('button','','');b.type='button';b.textContent=d[1];",
    "b.setAttribute('aria-label','Move '+e.label+' '+d[0]);b.disabled=pos+d[2]<0||pos+d[2]>=N;",
    'b.addEventListener(\'click\',function(){move(pos,d[2]);});box.appendChild(b);',
    'if(focus&&focus[0]===pos&&focus[1]===d[2])b.setAttribute(\'data-focus\',\'1\');});',
    'li.appendChild(box);}',
    'listEl.appendChild(li);',
    '});',
    "var f=listEl.querySelector('[data-focus]');if(f){f.removeAttribute('data-focus');",
    "if(f.disabled){var alt=f.parentNode.querySelectorAll('button');f=alt[0]===f?alt[1]:alt[0];}f.focus();}",
    '}',
    'function move(pos,by){var to=pos+by;if(checked||to<0||to>=N)return;var t=order[pos];order[pos]=order[to];order[to]=t;',
    "say('','');draw([to,by]);}",
    'function deal(){order=TRUE.slice();shuffle(order);for(var n=0;n<30&&same(order);n++)shuffle(order);checked=false;say(\'\',\'\');draw();}',
    "check.addEventListener('click',function(){",
    'var right=0;for(var k=0;k<N;k++)if(order[k]===TRUE[k])right++;checked=true;draw();',
    "if(right===N)say('✓ spot on — all in order','ok');else say(right+' of '+N+' in the right place','no');",
    '});',
    "again.addEventListener('click',deal);",
    'deal();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-cg-title', str(p.title))
    + textDiv('pg-cg-caption', str(p.caption))
    + '<ol class="pg-cg-list" data-role="list" aria-live="polite"></ol>'
    + '<div class="pg-controls pg-cg-actions"><button type="button" class="pg-cg-check" data-role="check">Check</button>'
    + '<button type="button" data-role="shuffle">Shuffle again</button>'
    + '<span class="pg-cg-feedback" data-role="feedback" aria-live="polite"></span></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(chronologyEvents(p.events)) };
}

export default Object.freeze({
  id: 'chronology-game',
  name: 'Put it in order',
  category: 'history',
  description: 'Arrange a shuffled list of events into the right chronological order, then check your answer.',
  paramsSchema,
  presets,
  build,
});
