// Knockout bracket: pick a winner in each match, by tap or by dragging a name into the next round.
import { esc } from './esc.js';
import { str, list, asText, objectOf, listOf, TEXT, rules, buttonRules, textDiv } from './helpers.js';

// The field: four places for up to six names, eight from seven; empty places are "TBD n".
export function bracketField(names) {
  const given = list(names).map(asText);
  const size = given.length >= 7 ? 8 : 4;
  return Array.from({ length: size }, (_, i) => (i < given.length ? given[i] : 'TBD ' + (i + 1)));
}

const paramsSchema = objectOf(['competitors'], {
  title: TEXT,
  competitors: listOf(TEXT, 2, 8),
  caption: TEXT,
});

const presets = [
  {
    name: 'Best pizza topping',
    params: {
      title: 'Best pizza topping',
      competitors: ['Mushroom', 'Pepperoni', 'Pineapple', 'Olives', 'Ham', 'Peppers', 'Anchovies', 'Extra cheese'],
      caption: 'Tap the winner of each match, or drag it into the next round.',
    },
  },
  {
    name: 'Greatest sci-fi film',
    params: {
      title: 'Greatest science-fiction film',
      competitors: ['Metropolis (1927)', '2001: A Space Odyssey (1968)', 'Star Wars (1977)', 'Alien (1979)', 'Blade Runner (1982)',
        'The Terminator (1984)', 'The Matrix (1999)', 'Arrival (2016)'],
      caption: 'Eight films, three rounds, one champion.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-bk-title', 'font-weight:700;font-size:1.1rem;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-bk-board', 'display:flex;gap:.8rem;overflow-x:auto;padding-bottom:.4rem'),
    r('.pg-bk-col', 'flex:1 0 8.5rem;display:flex;flex-direction:column;justify-content:space-around;gap:.6rem'),
    r('.pg-bk-head', 'font-size:.7rem;font-weight:700;text-transform:uppercase;letter-spacing:.08em;color:var(--ink-faint,#717d99);text-align:center'),
    r('.pg-bk-match', 'display:grid;gap:3px;padding:4px;border:1px solid var(--line,#23304a);border-radius:10px;background:rgba(140,160,200,.04)'),
    r('.pg-bk-slot', 'min-height:36px;width:100%;padding:.3rem .55rem;border-radius:7px;border:1px solid transparent;background:rgba(140,160,200,.08);'
      + 'color:var(--ink,#e9eef8);font:500 .84rem system-ui;text-align:left;cursor:pointer;overflow:hidden;text-overflow:ellipsis;white-space:nowrap'),
    r('.pg-bk-slot:hover:not(:disabled)', 'border-color:#22d3ee'),
    r('.pg-bk-slot:focus-visible', 'outline:2px solid #22d3ee;outline-offset:1px'),
    r('.pg-bk-slot:disabled', 'cursor:default;pointer-events:none'),
    r('.pg-bk-place.is-over .pg-bk-slot', 'border-color:#fbbf24'),
    r('.pg-bk-slot.is-empty', 'color:var(--ink-faint,#717d99)'),
    r('.pg-bk-slot.won', 'border-color:#2dd4bf;color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.pg-bk-slot.lost', 'opacity:.5;text-decoration:line-through'),
    r('.pg-bk-champ', 'margin-top:.8rem;padding:.6rem;border-radius:12px;text-align:center;font-weight:800;color:#0b1220;'
      + 'background:linear-gradient(90deg,#2dd4bf,#22d3ee,#818cf8)'),
    r('.pg-bk-controls', 'display:flex;margin-top:.8rem'),
    ...buttonRules(r, '.pg-bk-controls button'),
    r('.pg-bk-caption', 'font-size:.85rem;color:var(--ink-dim,#cdd6e6);margin-top:.6rem'),
  ].join('\n');
}

// Rounds of places; the pair (2k, 2k+1) feeds place k of the next round. A change empties every
// later place on the changed place's path, since those picks depended on it.
const SCRIPT = [
  "var board=$('[data-role=\"board\"]'),champ=$('[data-role=\"champ\"]'),reset=$('[data-role=\"reset\"]');",
  'if(!board||!champ||!reset)return;',
  "var FIELD;try{FIELD=JSON.parse(board.getAttribute('data-names')||'[]');}catch(e){FIELD=[];}",
  'if(!FIELD.length)return;',
  'var rounds=[FIELD.slice()];',
  'function clear(){rounds=[FIELD.slice()];for(var n=FIELD.length/2;n>=1;n=n/2){var r=[];for(var i=0;i<n;i++)r.push(null);rounds.push(r);}}',
  "var HEAD={8:'Quarters',4:'Semis',2:'Final'};",
  'function pick(r,i){',
  'var name=rounds[r][i];if(name===null||r>=rounds.length-1)return;',
  'var k=Math.floor(i/2);if(rounds[r+1][k]===name)return;',
  'rounds[r+1][k]=name;',
  'for(var q=r+2,at=Math.floor(k/2);q<rounds.length;q++,at=Math.floor(at/2))rounds[q][at]=null;',
  '}',
  // Each slot sits in a place box that takes drops; a disabled slot lets the pointer through to it.
  'function slot(r,i){',
  "var b=document.createElement('button');b.type='button';b.className='pg-bk-slot';b.setAttribute('data-r',String(r));b.setAttribute('data-i',String(i));",
  "var box=document.createElement('div');box.className='pg-bk-place';box.appendChild(b);if(r>0)dropTarget(box,r,i);",
  'var name=rounds[r][i],last=r===rounds.length-1;',
  "if(name===null){b.textContent='—';b.classList.add('is-empty');b.disabled=true;return box;}",
  'b.textContent=name;b.title=name;',
  "if(last){b.classList.add('won');b.disabled=true;return box;}",
  "var next=rounds[r+1][Math.floor(i/2)],mate=rounds[r][i^1];",
  "if(next!==null&&next===name)b.classList.add('won');else if(next!==null&&next===mate)b.classList.add('lost');",
  'b.draggable=true;',
  "b.addEventListener('click',function(){pick(r,i);draw([r,i]);});",
  "b.addEventListener('dragstart',function(e){if(e.dataTransfer){e.dataTransfer.setData('text/plain',r+':'+i);e.dataTransfer.effectAllowed='move';}});",
  'return box;',
  '}',
  // A drop on the place a slot feeds picks that slot.
  'function dropTarget(b,r,i){',
  "function from(e){var t=e.dataTransfer&&e.dataTransfer.getData('text/plain');var m=/^(\\d+):(\\d+)$/.exec(t||'');return m?[Number(m[1]),Number(m[2])]:null;}",
  "b.addEventListener('dragover',function(e){e.preventDefault();b.classList.add('is-over');});",
  "b.addEventListener('dragleave',function(){b.classList.remove('is-over');});",
  "b.addEventListener('drop',function(e){e.preventDefault();b.classList.remove('is-over');var s=from(e);",
  'if(s&&s[0]===r-1&&Math.floor(s[1]/2)===i){pick(s[0],s[1]);draw([r,i]);}});',
  '}',
  'function draw(focus){',
  "board.innerHTML='';",
  'rounds.forEach(function(places,r){',
  "var col=document.createElement('div');col.className='pg-bk-col';",
  "var h=document.createElement('div');h.className='pg-bk-head';h.textContent=r===rounds.length-1?'Champion':HEAD[places.length]||'';col.appendChild(h);",
  'for(var i=0;i<places.length;i+=(r===rounds.length-1?1:2)){',
  "var box=document.createElement('div');box.className='pg-bk-match';",
  'box.appendChild(slot(r,i));if(r<rounds.length-1)box.appendChild(slot(r,i+1));',
  'col.appendChild(box);',
  '}',
  'board.appendChild(col);',
  '});',
  'var winner=rounds[rounds.length-1][0];',
  "if(winner!==null){champ.textContent='🏆 '+winner;champ.hidden=false;}else{champ.textContent='';champ.hidden=true;}",
  "if(focus){var f=board.querySelector('[data-r=\"'+focus[0]+'\"][data-i=\"'+focus[1]+'\"]');if(f&&!f.disabled)f.focus();}",
  '}',
  "reset.addEventListener('click',function(){clear();draw();});",
  'clear();draw();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const field = bracketField(p.competitors);
  const html = '<div class="pg-stage">'
    + textDiv('pg-bk-title', str(p.title))
    + '<div class="pg-bk-board" data-role="board" data-names="' + esc(JSON.stringify(field)) + '"></div>'
    + '<div class="pg-bk-champ" data-role="champ" aria-live="polite" hidden></div>'
    + '<div class="pg-controls pg-bk-controls"><button type="button" data-role="reset">Reset</button></div>'
    + textDiv('pg-bk-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'bracket',
  name: 'Knockout bracket',
  category: 'game',
  description: 'A single-elimination bracket you click through, picking a winner in each matchup until one is crowned champion.',
  paramsSchema,
  presets,
  build,
});
