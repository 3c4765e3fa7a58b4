// Dice roller: roll once or a thousand times and watch the distribution of totals take shape.
import { scriptJson } from './build.js';
import { str, clampRound, hexOr, withAlpha, rules, rootRule, buttonRules, textDiv } from './helpers.js';

const CYAN = '#22d3ee';

// The dice, sides and colour the widget plays with.
export function diceSetup(p = {}) {
  return { dice: clampRound(p.dice, 1, 4, 2, true), sides: clampRound(p.sides, 2, 20, 6, true), colour: hexOr(p.colour, CYAN) };
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['dice', 'sides'],
  properties: {
    title: { type: 'string' },
    dice: { type: 'number', title: 'Number of dice', default: 2, minimum: 1, maximum: 4 },
    sides: { type: 'number', title: 'Sides per die', default: 6, minimum: 2, maximum: 20 },
    colour: { type: 'string', title: 'Bar colour', default: CYAN, pattern: '^#[0-9a-fA-F]{3,8}$', 'x-control': 'color' },
  },
};

const presets = [
  { name: 'Two dice — why 7 wins', params: { title: 'Two dice: why 7 comes up most', dice: 2, sides: 6, colour: CYAN } },
  { name: 'One d20', params: { title: 'One twenty-sided die: every face equally likely', dice: 1, sides: 20, colour: '#818cf8' } },
];

function css(id, colour) {
  const r = rules(id);
  return [
    r('.pg-dr-title', 'font-weight:650;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-dr-buttons', 'display:flex;flex-wrap:wrap;gap:.5rem'),
    ...buttonRules(r, '.pg-dr-buttons button'),
    r('.pg-dr-buttons .pg-dr-roll', 'border-color:' + withAlpha(colour, '66') + ';background:rgba(34,211,238,.06)'),
    r('.pg-dr-buttons .pg-dr-batch', 'background:' + withAlpha(colour, '22')),
    r('.pg-readout', 'margin:.7rem 0;color:var(--ink-dim,#cdd6e6);font-size:.9rem'),
    r('.pg-dr-chart', 'display:grid;gap:3px'),
    r('.pg-dr-row', 'display:grid;grid-template-columns:2.6rem 1fr auto;gap:.5rem;align-items:center;font-size:.78rem'),
    r('.pg-dr-label', 'text-align:right;color:var(--ink-dim,#cdd6e6);font-variant-numeric:tabular-nums'),
    r('.pg-dr-track', 'height:16px;border-radius:4px;background:rgba(140,160,200,.08);overflow:hidden'),
    r('.pg-dr-fill', 'height:100%;width:0;border-radius:4px;background:linear-gradient(90deg,' + withAlpha(colour, '88') + ',' + colour + ');'
      + 'transition:width .3s'),
    r('.pg-dr-count', 'min-width:6.5em;color:var(--ink-faint,#717d99);font-variant-numeric:tabular-nums'),
    rootRule(id, 'pg-dr-reduce', '.pg-dr-fill', 'transition:none'),
  ].join('\n');
}

function script(dice, sides) {
  return [
    'var DICE=' + scriptJson(dice) + ',SIDES=' + scriptJson(sides) + ';',
    'var once=$(\'[data-role="once"]\'),batch=$(\'[data-role="batch"]\'),reset=$(\'[data-role="reset"]\'),',
    'lastEl=$(\'[data-role="last"]\'),totalEl=$(\'[data-role="total"]\'),chart=$(\'[data-role="chart"]\');',
    'if(!once||!batch||!reset||!lastEl||!totalEl||!chart)return;',
    "if(reduced)root.classList.add('pg-dr-reduce');",
    'var LOW=DICE,HIGH=DICE*SIDES,counts=[],fills=[],outs=[],rolls=0,last=null;',
    'chart.innerHTML=\'\';',
    'for(var t=LOW;t<=HIGH;t++){',
    "var row=document.createElement('div');row.className='pg-dr-row';",
    "var lab=document.createElement('span');lab.className='pg-dr-label';lab.textContent=String(t);",
    "var track=document.createElement('span');track.className='pg-dr-track';",
    "var fill=document.createElement('span');fill.className='pg-dr-fill';fill.style.display='block';track.appendChild(fill);",
    "var out=document.createElement('span');out.className='pg-dr-count';",
    'row.appendChild(lab);row.appendChild(track);row.appendChild(out);chart.appendChild(row);',
    'counts.push(0);fills.push(fill);outs.push(out);',
    '}',
    'function roll(){var sum=0;for(var d=0;d<DICE;d++)sum+=1+Math.floor(Math.random()*SIDES);counts[sum-LOW]++;rolls++;last=sum;}',
    'function show(){',
    'var top=0;for(var i=0;i<counts.length;i++)if(counts[i]>top)top=counts[i];',
    'for(var k=0;k<counts.length;k++){',
    "fills[k].style.width=(top?(counts[k]/top*100).toFixed(2):'0')+'%';",
    "outs[k].textContent=rolls?counts[k]+' ('+(counts[k]/rolls*100).toFixed(1)+'%)':'0';",
    '}',
    "lastEl.textContent=last===null?'—':String(last);totalEl.textContent=String(rolls);",
    '}',
    "once.addEventListener('click',function(){roll();show();});",
    "batch.addEventListener('click',function(){for(var n=0;n<1000;n++)roll();show();});",
    "reset.addEventListener('click',function(){for(var i=0;i<counts.length;i++)counts[i]=0;rolls=0;last=null;show();});",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const { dice, sides, colour } = diceSetup(p);
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-dr-title', title)
    + '<div class="pg-controls pg-row pg-dr-buttons">'
    + '<button type="button" class="pg-dr-roll" data-role="once">Roll once</button>'
    + '<button type="button" class="pg-dr-roll pg-dr-batch" data-role="batch">Roll ×1000</button>'
    + '<button type="button" data-role="reset">Reset</button>'
    + '</div>'
    + '<div class="pg-readout">Last roll: <b data-role="last">—</b> · Rolls so far: <b data-role="total">0</b></div>'
    + '<div class="pg-dr-chart" data-role="chart" aria-label="Totals rolled"></div>'
    + '</div>';
  return { html, css: css(id, colour), jsBody: script(dice, sides) };
}

export default Object.freeze({
  id: 'dice-roller',
  name: 'Dice roller',
  category: 'game',
  description: 'Rolls dice thousands of times and draws the distribution of totals, so the probabilities become something you can see.',
  paramsSchema,
  presets,
  build,
});
