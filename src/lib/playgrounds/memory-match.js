// Memory match: a shuffled grid of face-down pairs; turn two at a time and find them all.
import { scriptJson } from './build.js';
import { str, cleanStrings, rules, rootRule, buttonRules, SHUFFLE_JS, textDiv } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

// Symbols as text, trimmed, blanks dropped, at most eight, padded to three with numerals.
export function cardSymbols(list) {
  const out = cleanStrings(list, 8);
  while (out.length < 3) out.push(String(out.length + 1));
  return out;
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['symbols'],
  properties: {
    title: { type: 'string' },
    symbols: { type: 'array', title: 'Symbols (each appears on two cards)', minItems: 3, maxItems: 8, items: { type: 'string', title: 'Symbol' } },
  },
};

const presets = [
  { name: 'Match the emoji', params: { title: 'Find the pairs', symbols: ['🦊', '🐙', '🦉', '🐢', '🦋', '🐝'] } },
  { name: 'Planets', params: { title: 'The eight planets, in pairs', symbols: ['Mercury', 'Venus', 'Earth', 'Mars', 'Jupiter', 'Saturn', 'Uranus', 'Neptune'] } },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-mm-title', 'font-weight:650;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-readout', 'display:flex;flex-wrap:wrap;gap:.4rem 1rem;align-items:baseline;margin-bottom:.7rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-mm-win', 'color:#2dd4bf;font-weight:600'),
    r('.pg-mm-grid', 'display:grid;gap:.5rem;max-width:30rem'),
    r('.pg-mm-grid.pg-mm-c3', 'grid-template-columns:repeat(3,1fr)'),
    r('.pg-mm-grid.pg-mm-c4', 'grid-template-columns:repeat(4,1fr)'),
    r('.pg-mm-card', 'position:relative;aspect-ratio:1;padding:0;border:0;background:transparent;cursor:pointer;perspective:600px;font:inherit'),
    r('.pg-mm-card:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px;border-radius:12px'),
    r('.pg-mm-inner', 'position:absolute;inset:0;transform-style:preserve-3d;transition:transform .35s'),
    r('.pg-mm-card.up .pg-mm-inner', 'transform:rotateY(180deg)'),
    r('.pg-mm-face', 'position:absolute;inset:0;display:flex;align-items:center;justify-content:center;border-radius:12px;'
      + 'backface-visibility:hidden;-webkit-backface-visibility:hidden;border:1px solid var(--line,#23304a);overflow:hidden;padding:.2rem'),
    r('.pg-mm-back', 'background:rgba(129,140,248,.1);color:rgba(129,140,248,.6);font:700 1.4rem system-ui'),
    r('.pg-mm-front', 'transform:rotateY(180deg);background:rgba(140,160,200,.1);color:var(--ink,#e9eef8);'
      + 'font-size:clamp(.62rem,3.4vw,1.5rem);font-weight:600;text-align:center;word-break:break-word'),
    r('.pg-mm-card.matched .pg-mm-front', 'border-color:#2dd4bf;background:rgba(45,212,191,.16);color:#2dd4bf'),
    r('.pg-mm-card:disabled', 'cursor:default'),
    r('.pg-mm-controls', 'display:flex;margin-top:.8rem'),
    ...buttonRules(r, '.pg-mm-controls button'),
    rootRule(id, 'pg-mm-reduce', '.pg-mm-inner', 'transition:none'),
  ].join('\n');
}

function script(symbols) {
  return [
    'var SYMBOLS=' + scriptJson(symbols) + ';',
    'var grid=$(\'[data-role="grid"]\'),movesEl=$(\'[data-role="moves"]\'),winEl=$(\'[data-role="win"]\'),restart=$(\'[data-role="restart"]\');',
    'if(!grid||!movesEl||!winEl||!restart)return;',
    "if(reduced)root.classList.add('pg-mm-reduce');",
    SHUFFLE_JS,
    LIFECYCLE_SCRIPT,
    'var up=[],moves=0,locked=false,cards=[],pending=null;',
    'function stop(){life.cancel(pending);pending=null;}',
    "function face(card,show){card.classList[show?'add':'remove']('up');card.setAttribute('aria-label',show?card.pgSym:'face-down card');}",
    'function deal(){',
    'stop();up=[];moves=0;locked=false;movesEl.textContent=\'0\';winEl.hidden=true;winEl.textContent=\'\';',
    'var deck=shuffle(SYMBOLS.concat(SYMBOLS));grid.innerHTML=\'\';cards=[];',
    'for(var i=0;i<deck.length;i++){',
    "var c=document.createElement('button');c.type='button';c.className='pg-mm-card';c.setAttribute('role','gridcell');c.pgSym=deck[i];",
    "var inner=document.createElement('span');inner.className='pg-mm-inner';",
    "var back=document.createElement('span');back.className='pg-mm-face pg-mm-back';back.textContent='?';",
    "var front=document.createElement('span');front.className='pg-mm-face pg-mm-front';front.textContent=deck[i];",
    'inner.appendChild(back);inner.appendChild(front);c.appendChild(inner);face(c,false);',
    "c.addEventListener('click',flip);grid.appendChild(c);cards.push(c);",
    '}',
    '}',
    'function flip(e){',
    'var c=e.currentTarget;',
    "if(locked||c.classList.contains('matched')||c.classList.contains('up')||up.length>=2)return;",
    'face(c,true);up.push(c);',
    'if(up.length<2)return;',
    'moves++;movesEl.textContent=String(moves);',
    'var a=up[0],b=up[1];',
    'if(a.pgSym===b.pgSym){',
    "a.classList.add('matched');b.classList.add('matched');a.disabled=true;b.disabled=true;up=[];",
    "var left=0;for(var i=0;i<cards.length;i++)if(!cards[i].classList.contains('matched'))left++;",
    "if(!left){winEl.textContent='You found them all in '+moves+' moves 🎉';winEl.hidden=false;}",
    '}else{',
    'locked=true;',
    'pending=life.later(function(){pending=null;face(a,false);face(b,false);up=[];locked=false;},reduced?260:700);',
    '}',
    '}',
    "restart.addEventListener('click',deal);",
    'deal();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const symbols = cardSymbols(p.symbols);
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-mm-title', title)
    + '<div class="pg-readout"><span>Moves: <b data-role="moves">0</b></span><span class="pg-mm-win" data-role="win" aria-live="polite" hidden></span></div>'
    + '<div class="pg-mm-grid ' + (symbols.length === 3 ? 'pg-mm-c3' : 'pg-mm-c4') + '" data-role="grid" role="grid" aria-label="Memory cards"></div>'
    + '<div class="pg-controls pg-row pg-mm-controls"><button type="button" data-role="restart">Restart</button></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(symbols) };
}

export default Object.freeze({
  id: 'memory-match',
  name: 'Memory match',
  category: 'game',
  description: 'Flip the face-down cards two at a time to find the matching pairs in as few moves as you can.',
  paramsSchema,
  presets,
  build,
});
