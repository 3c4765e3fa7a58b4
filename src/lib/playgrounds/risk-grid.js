// Risk grid: "X in N" as an icon array of dots, with a slider to explore the rate.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, str, clampRound, trimmedHexOr, withAlpha, rowSlider, rowSliderRules, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs } from './helpers.js';

const DEFAULT_COLOUR = '#f472b6';

// The grid the builder draws: totals rounded and clamped, the colour checked.
export function gridOf(p = {}) {
  const total = clampRound(p.total, 10, 400, 100, true);
  return {
    total,
    affected: clampRound(p.affected, 0, total, 5),
    columns: clampRound(p.columns, 4, 25, 10, true),
    unit: typeof p.unit === 'string' ? p.unit : 'people',
    colour: trimmedHexOr(p.affectedColour, DEFAULT_COLOUR),
    interactive: p.interactive !== false,
  };
}

const paramsSchema = objectOf(['total', 'affected'], {
  title: { type: 'string', title: 'Optional label above the grid', 'x-inline': true },
  total: { type: 'number', title: 'Total dots', default: 100, minimum: 10, maximum: 400 },
  affected: { type: 'number', title: 'Starting affected count', default: 5, minimum: 0 },
  columns: { type: 'number', title: 'Columns', default: 10, minimum: 4, maximum: 25 },
  unit: { type: 'string', title: 'Unit (e.g. people, items)', default: 'people' },
  affectedColour: { type: 'string', title: 'Affected colour (hex)', default: DEFAULT_COLOUR, 'x-control': 'color' },
  interactive: { type: 'boolean', title: 'Show the slider', default: true },
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'Left-handers in a room',
    params: {
      title: 'About 1 in 10 people are left-handed',
      total: 100, affected: 10, columns: 10, unit: 'people', affectedColour: '#f472b6', interactive: true,
      caption: 'Roughly 10% of people write with their left hand, a share that is much the same across the world.',
    },
  },
  {
    name: '1 in 1000',
    params: {
      title: 'What “1 in 100” looks like',
      total: 100, affected: 1, columns: 10, unit: 'people', affectedColour: '#fbbf24', interactive: false,
      caption: 'One dot out of a hundred: a 1% risk. A “1 in 1000” risk would be a single dot in ten grids like this one.',
    },
  },
];

function css(id, g) {
  const r = rules(id);
  return [
    titleRule(r, 'rg'),
    r('.pg-rg-out', 'margin:0 0 .6rem;font-size:.95rem;color:var(--ink,#e9eef8)'),
    r('.pg-rg-out b', 'color:' + g.colour),
    r('.pg-rg-grid', 'display:grid;grid-template-columns:repeat(' + g.columns + ',1fr);gap:4px;max-width:' + g.columns * 26 + 'px'),
    r('.pg-rg-cell', 'display:block;aspect-ratio:1;border-radius:50%;background:rgba(140,160,200,.16);transition:background .18s,box-shadow .18s'),
    r('.pg-rg-cell.on', 'background:' + g.colour + ';box-shadow:0 0 8px ' + withAlpha(g.colour, '66')),
    ...rowSliderRules(r, 'rg', g.colour),
    r('.pg-rg-caption', 'margin-top:.7rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-rg-reduce', '.pg-rg-cell', 'transition:none'),
  ].join('\n');
}

function script(g) {
  return [
    'var TOTAL=' + g.total + ',START=' + g.affected + ',UNIT=' + scriptJson(esc(g.unit)) + ';',
    "var grid=$('[data-role=\"grid\"]'),out=$('[data-role=\"out\"]'),slider=$('[data-role=\"slider\"]');",
    'if(!grid||!out)return;',
    reduceJs('rg'),
    'var cells=[];grid.innerHTML=\'\';',
    "for(var i=0;i<TOTAL;i++){var c=document.createElement('span');c.className='pg-rg-cell';grid.appendChild(c);cells.push(c);}",
    'function paint(n){n=Math.round(Number(n));if(!isFinite(n))n=0;n=Math.max(0,Math.min(TOTAL,n));',
    "for(var i=0;i<TOTAL;i++)cells[i].className='pg-rg-cell'+(i<n?' on':'');",
    'var p=n/TOTAL*100,pct=p>0&&p<1?p.toFixed(1):String(Math.round(p));',
    "out.innerHTML='<b>'+n+'</b> in '+TOTAL+(UNIT?' '+UNIT:'')+' · <b>'+pct+'%</b>';",
    "var unit=grid.getAttribute('data-unit');grid.setAttribute('aria-label',n+' in '+TOTAL+(unit?' '+unit:'')+' ('+pct+'%)');}",
    'paint(START);',
    "if(slider)slider.addEventListener('input',function(){paint(slider.value);});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const g = gridOf(p);
  const label = g.affected + ' in ' + g.total + (g.unit ? ' ' + g.unit : '');
  const slider = g.interactive
    ? rowSlider('rg', 'Affected', { min: 0, max: g.total, step: 1, value: g.affected, 'aria-label': 'Affected count' })
    : '';
  const html = '<div class="pg-stage">'
    + titleHtml('rg', p.title)
    + '<div class="pg-readout pg-rg-out" data-role="out" aria-live="polite">' + esc(label) + '</div>'
    + '<div class="pg-rg-grid" data-role="grid" role="img" data-unit="' + esc(g.unit) + '" aria-label="' + esc(label) + '"></div>'
    + slider
    + captionHtml('rg', str(p.caption))
    + '</div>';
  return { html, css: css(id, g), jsBody: script(g) };
}

export default Object.freeze({
  id: 'risk-grid',
  name: 'Risk grid',
  category: 'data',
  description: 'An icon-array pictograph — “X in N” shown as a grid of dots, with a slider to explore the rate. For risk and proportion.',
  paramsSchema,
  presets,
  build,
});
