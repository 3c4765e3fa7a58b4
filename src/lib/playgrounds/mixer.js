// Mixer: up to eight sliders combined by a formula into a number with a verdict, or a colour swatch and its hex.
import { esc } from './esc.js';
import { sliderSchema, bandSchema, slidersOf, sliderFields, FORMULA_SCRIPT } from './formula.js';

const text = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['inputs'],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    inputs: { type: 'array', title: 'Sliders', minItems: 1, maxItems: 8, items: sliderSchema },
    mode: { type: 'string', title: 'Output', enum: ['number', 'colour'], default: 'number', 'x-control': 'segmented' },
    expr: { type: 'string', title: 'number mode: output value in V.* + Math (e.g. the product)' },
    unit: { type: 'string', title: 'Unit', default: '' },
    decimals: { type: 'integer', title: 'Decimals', default: 0, minimum: 0, maximum: 10 },
    swatchExpr: { type: 'string', title: 'colour mode: returns a CSS colour string from V.*' },
    caption: { type: 'string', title: 'One-line caption under the output' },
    bands: { type: 'array', title: 'number mode: verdict bands', items: bandSchema },
  },
};

const channel = (key, label) => ({ key, label, min: 0, max: 255, value: 128, step: 1, unit: '' });
const factor = (key, label, min, max, value, step, unit = '') => ({ key, label, min, max, value, step, unit });

const presets = [
  {
    name: 'RGB additive mixer',
    params: {
      title: 'Mix light from red, green and blue', mode: 'colour',
      inputs: [channel('r', 'Red'), { ...channel('g', 'Green'), value: 200 }, { ...channel('b', 'Blue'), value: 64 }],
      swatchExpr: '"rgb(" + Math.round(r) + "," + Math.round(g) + "," + Math.round(b) + ")"',
      caption: 'All three at full strength make white light.',
    },
  },
  {
    name: 'Drake equation',
    params: {
      title: 'How many civilisations could we hear?', mode: 'number',
      inputs: [
        factor('R', 'Stars formed per year', 0, 10, 1.5, 0.5),
        factor('fp', 'Share with planets', 0, 1, 1, 0.05),
        factor('ne', 'Habitable planets per system', 0, 5, 0.2, 0.1),
        factor('fl', 'Share where life starts', 0, 1, 0.5, 0.05),
        factor('fi', 'Share that grows intelligent', 0, 1, 0.1, 0.01),
        factor('fc', 'Share that sends signals', 0, 1, 0.1, 0.01),
        factor('L', 'Years they keep signalling', 0, 100000, 10000, 100),
      ],
      expr: 'R*fp*ne*fl*fi*fc*L', unit: ' civilisations', decimals: 1,
      caption: 'Every factor is a guess; the product swings wildly.',
      bands: [
        { max: 1, label: 'Probably alone', colour: '#fb7185' },
        { max: 10, label: 'A few neighbours', colour: '#fbbf24' },
        { max: 1000, label: 'A busy galaxy', colour: '#2dd4bf' },
        { max: 1e12, label: 'Teeming with voices', colour: '#22d3ee' },
      ],
    },
  },
];

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-mx-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-mx-grid', 'display:grid;grid-template-columns:1fr 1.3fr;gap:1rem;align-items:center'),
    '@media (max-width:620px){',
    r('.pg-mx-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-mx-swatch', 'min-height:120px;border-radius:12px;border:1px solid var(--line,#23304a);background:#000;transition:background .25s'),
    r('.pg-mx-big b', 'font-size:1.4rem;font-variant-numeric:tabular-nums'),
    r('.pg-mx-verdict', 'margin-top:.5rem;font-weight:600'),
    r('.pg-mx-caption', 'margin-top:.5rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-mx-slider', 'width:100%;accent-color:#2dd4bf'),
    '#' + id + '.pg-mx-reduce .pg-mx-swatch{transition:none}',
  ].join('\n');
}

const SCRIPT = [
  FORMULA_SCRIPT,
  "var out=$('[data-role=\"out\"]'),swatch=$('[data-role=\"swatch\"]'),verdict=$('[data-role=\"verdict\"]');",
  "var inputs=$$('input[data-key]');",
  'if(!out)return;',
  "if(reduced)root.classList.add('pg-mx-reduce');",
  "var keys=sliderKeys(inputs),colour=CONFIG.mode==='colour';",
  "var f=colour?compile(CONFIG.swatchExpr,keys,['V','Math'],'\"#000\"','#000'):compile(CONFIG.expr,keys,['V','Math'],'0',0);",
  "var dec=decimalsOf(CONFIG.decimals,0),unit=typeof CONFIG.unit==='string'?CONFIG.unit:'';",
  "function h2(n){n=Math.min(255,Math.max(0,Math.round(Number(n))));return (n<16?'0':'')+n.toString(16);}",
  // The colour as the page resolves it, written as #rrggbb; text that does not resolve is shown as written.
  'function hex(c){',
  "var probe=document.createElement('span');probe.style.display='none';probe.style.color=c;root.appendChild(probe);",
  "var got=probe.style.color?window.getComputedStyle(probe).color:'';root.removeChild(probe);",
  'var m=/^rgba?\\(\\s*([\\d.]+)[,\\s]+([\\d.]+)[,\\s]+([\\d.]+)/.exec(got||\'\');',
  "return m?'#'+h2(m[1])+h2(m[2])+h2(m[3]):c;",
  '}',
  'function show(){',
  'var V=readV(inputs),v=f(V,Math);',
  "if(colour){var c=String(v==null?'#000':v);if(swatch)swatch.style.background=c;out.textContent=hex(c);return;}",
  'out.textContent=fmtNum(v,dec)+unit;',
  "if(verdict){var b=pickBand(CONFIG.bands,Number(v));verdict.textContent=b&&b.label!=null?String(b.label):'';verdict.style.color=(b&&b.colour)||'#22d3ee';}",
  '}',
  "inputs.forEach(function(s){s.addEventListener('input',show);});",
  'show();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const caption = text(p.caption);
  const colour = p.mode === 'colour';
  const output = colour
    ? '<div class="pg-mx-swatch" data-role="swatch" role="img" aria-label="Mixed colour"></div>'
      + '<div class="pg-readout">hex <b data-role="out">–</b></div>'
    : '<div class="pg-readout pg-mx-big"><b data-role="out">–</b></div>'
      + '<div class="pg-mx-verdict" data-role="verdict" aria-live="polite"></div>';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-mx-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-mx-grid"><div>' + output + (caption ? '<div class="pg-mx-caption">' + esc(caption) + '</div>' : '') + '</div>'
    + '<div class="pg-controls">' + sliderFields(slidersOf(p.inputs, 8), id, 'pg-mx-slider') + '</div></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'mixer',
  name: 'Mixer',
  category: 'quantitative',
  description: 'Several sliders combine via a formula into one output — a number with a verdict, or a colour swatch + hex. For additive/compounding explainers.',
  paramsSchema,
  presets,
  build,
});
