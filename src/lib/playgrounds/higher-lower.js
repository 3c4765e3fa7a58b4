// Higher or lower: is the next thing's number higher or lower than this one? Build a streak.
import { str, objectOf, listOf, TEXT, rules, rootRule, buttonRules, textDiv, COERCE_JS, SHUFFLE_JS, GROUP_DECIMAL_JS } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const paramsSchema = objectOf(['items'], {
  title: TEXT,
  unit: { type: 'string', default: '' },
  caption: TEXT,
  items: listOf(objectOf(['label', 'value'], { label: TEXT, value: { type: 'number' } }), 4, 24),
});

const it = (label, value) => ({ label, value });

const presets = [
  {
    name: 'Which country has more people?',
    params: {
      title: 'Which country has more people?',
      unit: ' million',
      caption: 'Mid-2023 estimates from the UN World Population Prospects 2022.',
      items: [
        it('India', 1428.6), it('China', 1425.7), it('United States', 340), it('Indonesia', 277.5), it('Pakistan', 240.5),
        it('Nigeria', 223.8), it('Brazil', 216.4), it('Bangladesh', 173), it('Russia', 144.4), it('Mexico', 128.5),
        it('Japan', 123.3), it('Germany', 83.3), it('United Kingdom', 67.7), it('France', 64.8),
      ],
    },
  },
  {
    name: 'Higher box office? ($m)',
    params: {
      title: 'Which film made more at the box office?',
      unit: ' $m',
      caption: 'Worldwide gross in millions of US dollars, re-releases included, not adjusted for inflation.',
      items: [
        it('Avatar (2009)', 2923.7), it('Avengers: Endgame (2019)', 2799.4), it('Avatar: The Way of Water (2022)', 2320.3),
        it('Titanic (1997)', 2264.7), it('Star Wars: The Force Awakens (2015)', 2071.3), it('Avengers: Infinity War (2018)', 2052.4),
        it('Jurassic World (2015)', 1671.5), it('The Avengers (2012)', 1520.5), it('Top Gun: Maverick (2022)', 1495.7),
        it('Frozen II (2019)', 1453.7), it('Barbie (2023)', 1441.8),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-hl-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .5rem'),
    r('.pg-hl-score', 'display:flex;gap:1.2rem;font-size:.85rem;color:var(--ink-dim,#cdd6e6);margin-bottom:.7rem'),
    r('.pg-hl-streak', 'color:#22d3ee'),
    r('.pg-hl-board', 'display:grid;grid-template-columns:1fr auto 1fr;gap:.7rem;align-items:stretch'),
    '@media (max-width:520px){' + r('.pg-hl-board', 'grid-template-columns:1fr') + '}',
    r('.pg-hl-panel', 'display:flex;flex-direction:column;align-items:center;justify-content:center;gap:.4rem;text-align:center;padding:1rem;'
      + 'border-radius:14px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.05);transition:transform .35s,opacity .35s'),
    r('.pg-hl-left', 'background:rgba(45,212,191,.08);border-color:rgba(45,212,191,.35)'),
    r('.pg-hl-right.advance', 'transform:translateX(-12px);opacity:.6'),
    r('.pg-hl-label', 'font-weight:600;color:var(--ink,#e9eef8)'),
    r('.pg-hl-lv', 'font:700 1.4rem var(--font-display,system-ui);color:#fbbf24;font-variant-numeric:tabular-nums'),
    r('.pg-hl-rv', 'font:700 1.4rem var(--font-display,system-ui);color:#818cf8;font-variant-numeric:tabular-nums'),
    r('.pg-hl-vs', 'align-self:center;text-align:center;font-weight:700;color:var(--ink-faint,#717d99)'),
    r('.pg-hl-buttons', 'display:flex;gap:.5rem;flex-wrap:wrap;justify-content:center'),
    ...buttonRules(r, '.pg-hl-buttons button,#' + id + ' .pg-hl-over button', '.pg-hl-buttons button'),
    r('.pg-hl-msg', 'min-height:1.5em;margin-top:.7rem;text-align:center;font-weight:600'),
    r('.pg-hl-msg.ok', 'color:#2dd4bf'),
    r('.pg-hl-msg.bad', 'color:#f472b6'),
    r('.pg-hl-over', 'display:flex;justify-content:center;margin-top:.5rem'),
    r('.pg-hl-caption', 'text-align:center;font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.7rem'),
    rootRule(id, 'pg-hl-reduce', '.pg-hl-panel', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  SHUFFLE_JS,
  GROUP_DECIMAL_JS,
  LIFECYCLE_SCRIPT,
  'var ITEMS=[];arr(CONFIG.items,Infinity).forEach(function(x){x=rec(x);var v=num(x.value);if(!isNaN(v))ITEMS.push({label:txt(x.label),value:v});});',
  "var UNIT=typeof CONFIG.unit==='string'?CONFIG.unit:'';",
  "var streakEl=$('[data-role=\"streak\"]'),bestEl=$('[data-role=\"best\"]'),ll=$('[data-role=\"left-label\"]'),lv=$('[data-role=\"left-value\"]'),",
  "rl=$('[data-role=\"right-label\"]'),rv=$('[data-role=\"right-value\"]'),hi=$('[data-role=\"higher\"]'),lo=$('[data-role=\"lower\"]'),",
  "msg=$('[data-role=\"msg\"]'),over=$('[data-role=\"over\"]'),again=$('[data-role=\"again\"]'),right=$('.pg-hl-right');",
  'if(ITEMS.length<2||!streakEl||!bestEl||!ll||!lv||!rl||!rv||!hi||!lo||!msg||!over||!again||!right)return;',
  "if(reduced)root.classList.add('pg-hl-reduce');",
  'var deck=[],left=null,rightItem=null,streak=0,best=0,locked=false;',
  'function fmt(v){return group(Math.round(v*100)/100,2,true)+UNIT;}',
  'function next(){',
  'if(!deck.length){deck=shuffle(ITEMS.slice());',
  'if(left&&deck.length>1&&deck[0].label===left.label&&deck[0].value===left.value){var t=deck[0];deck[0]=deck[1];deck[1]=t;}}',
  'return deck.shift();',
  '}',
  "function say(t,cls){msg.textContent=t;msg.className='pg-hl-msg'+(cls?' '+cls:'');}",
  "function buttons(on){hi.disabled=lo.disabled=!on;hi.hidden=lo.hidden=false;}",
  'function showPair(){ll.textContent=left.label;lv.textContent=fmt(left.value);rl.textContent=rightItem.label;rv.textContent=\'?\';}',
  'function start(){',
  'deck=[];left=null;left=next();rightItem=next();streak=0;streakEl.textContent=\'0\';',
  "say('','');over.hidden=true;buttons(true);locked=false;right.classList.remove('advance');showPair();",
  '}',
  'function advance(){right.classList.remove(\'advance\');left=rightItem;rightItem=next();showPair();buttons(true);locked=false;}',
  'function guess(up){',
  'if(locked)return;locked=true;buttons(false);rv.textContent=fmt(rightItem.value);',
  'var ok=up?rightItem.value>=left.value:rightItem.value<=left.value;',
  'if(ok){',
  'streak++;if(streak>best)best=streak;streakEl.textContent=String(streak);bestEl.textContent=String(best);',
  "say('Correct — keep going.','ok');",
  "if(reduced)advance();else{right.classList.add('advance');life.later(advance,650);}",
  '}else{',
  "hi.hidden=lo.hidden=true;say('Game over — streak: '+streak,'bad');over.hidden=false;",
  '}',
  '}',
  "hi.addEventListener('click',function(){guess(true);});",
  "lo.addEventListener('click',function(){guess(false);});",
  "again.addEventListener('click',start);",
  'start();',
].join('\n');

function panel(side, valueCls, extra) {
  return '<div class="pg-hl-panel pg-hl-' + side + '"><div class="pg-hl-label" data-role="' + side + '-label">—</div>'
    + '<div class="' + valueCls + '" data-role="' + side + '-value">—</div>' + (extra || '') + '</div>';
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-hl-title', str(p.title))
    + '<div class="pg-readout pg-hl-score"><span>Streak <b class="pg-hl-streak" data-role="streak">0</b></span><span>Best <b data-role="best">0</b></span></div>'
    + '<div class="pg-hl-board">'
    + panel('left', 'pg-hl-lv')
    + '<div class="pg-hl-vs">vs</div>'
    + panel('right', 'pg-hl-rv', '<div class="pg-hl-buttons"><button type="button" data-role="higher">↑ Higher</button>'
      + '<button type="button" data-role="lower">↓ Lower</button></div>')
    + '</div>'
    + '<div class="pg-hl-msg" data-role="msg" aria-live="polite"></div>'
    + '<div class="pg-hl-over" data-role="over" hidden><button type="button" data-role="again">Play again</button></div>'
    + textDiv('pg-hl-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'higher-lower',
  name: 'Higher or lower',
  category: 'game',
  description: 'Guess whether the next thing’s number is higher or lower than the one shown, and build up a streak.',
  paramsSchema,
  presets,
  build,
});
