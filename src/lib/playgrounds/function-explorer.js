// Function explorer: up to three sliders drive a plotted curve, a marker on it, a headline number and a verdict.
import { esc } from './esc.js';
import { sliderSchema, bandSchema, slidersOf, sliderFields, FORMULA_SCRIPT } from './formula.js';

const text = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);
const isRecord = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['sliders', 'output'],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    sliders: { type: 'array', title: 'Sliders', minItems: 1, maxItems: 3, items: sliderSchema },
    curve: {
      type: 'object', title: 'Curve', additionalProperties: false, required: [],
      properties: {
        xLabel: { type: 'string', title: 'x-axis label' },
        yLabel: { type: 'string', title: 'y-axis label' },
        yExpr: { type: 'string', title: 'y(t) in [0,1]; t sweeps 0→1; may use V.* + Math' },
        markerExpr: { type: 'string', title: 'marker t in [0,1]; in V.* + Math' },
      },
    },
    output: {
      type: 'object', title: 'Headline number', additionalProperties: false, required: ['label', 'expr'],
      properties: {
        label: { type: 'string', title: 'Label' },
        expr: { type: 'string', title: 'headline value; V.* + Math' },
        unit: { type: 'string', title: 'Unit', default: '' },
        decimals: { type: 'integer', title: 'Decimals', default: 1, minimum: 0, maximum: 10 },
      },
    },
    verdict: {
      type: 'object', title: 'Verdict', additionalProperties: false, required: [],
      properties: { bands: { type: 'array', title: 'Verdict bands', items: bandSchema } },
    },
  },
};

const presets = [
  {
    name: 'Power curve (hollow beam)',
    params: {
      title: 'Moving material outwards makes a beam stiffer',
      sliders: [{ key: 'spread', label: 'Material moved to the edges', min: 0, max: 100, value: 0, step: 1, unit: '%' }],
      curve: { xLabel: 'spread', yLabel: 'stiffness', yExpr: 'Math.pow(t,2)', markerExpr: 'V.spread/100' },
      output: { label: 'Stiffness vs a solid rod', expr: '1 + 7.3*Math.pow(V.spread/100,2)', unit: '×', decimals: 1 },
      verdict: {
        bands: [
          { max: 2, label: 'Barely stiffer', colour: '#fbbf24' },
          { max: 5, label: 'Noticeably stiffer', colour: '#2dd4bf' },
          { max: 999, label: 'Far stiffer for the same weight', colour: '#22d3ee' },
        ],
      },
    },
  },
  {
    name: 'Logistic (adoption curve)',
    params: {
      title: 'How a new idea spreads',
      sliders: [{ key: 'time', label: 'Time', min: 0, max: 100, value: 50, step: 1, unit: '' }],
      curve: { xLabel: 'time', yLabel: 'adopted', yExpr: '1/(1+Math.exp(-(t-0.5)*10))', markerExpr: 'V.time/100' },
      output: { label: 'People who have adopted it', expr: '100/(1+Math.exp(-(V.time/100-0.5)*10))', unit: '%', decimals: 0 },
      verdict: {
        bands: [
          { max: 20, label: 'Early adopters only', colour: '#818cf8' },
          { max: 80, label: 'Going mainstream', colour: '#22d3ee' },
          { max: 100, label: 'Nearly everyone', colour: '#2dd4bf' },
        ],
      },
    },
  },
];

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-fx-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-fx-grid', 'display:grid;grid-template-columns:1.4fr 1fr;gap:1rem;align-items:center'),
    '@media (max-width:620px){',
    r('.pg-fx-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-fx-svg', 'width:100%;height:auto;display:block'),
    r('.pg-fx-dot', 'transition:cx .15s,cy .15s'),
    r('.pg-fx-verdict', 'margin-top:.5rem;font-weight:600'),
    r('.pg-fx-slider', 'width:100%;accent-color:#2dd4bf'),
    '#' + id + '.pg-fx-reduce .pg-fx-dot{transition:none}',
  ].join('\n');
}

const SCRIPT = [
  FORMULA_SCRIPT,
  "var curve=$('[data-role=\"curve\"]'),dot=$('[data-role=\"dot\"]'),out=$('[data-role=\"out\"]'),verdict=$('[data-role=\"verdict\"]');",
  "var inputs=$$('input[data-key]');",
  'if(!curve||!dot||!out||!verdict)return;',
  "if(reduced)root.classList.add('pg-fx-reduce');",
  'var C=CONFIG.curve||{},O=CONFIG.output||{},keys=sliderKeys(inputs);',
  "var yF=compile(C.yExpr,keys,['V','t','Math'],'t',0),mF=compile(C.markerExpr,keys,['V','Math'],'0',0),oF=compile(O.expr,keys,['V','Math'],'0',0);",
  "var dec=decimalsOf(O.decimals,1),unit=typeof O.unit==='string'?O.unit:'',bands=CONFIG.verdict&&CONFIG.verdict.bands;",
  'function cl(v){v=Number(v);return isFinite(v)?Math.min(1,Math.max(0,v)):0;}',
  'function r1(v){return (Math.round(v*10)/10).toFixed(1);}',
  'function show(){',
  'var V=readV(inputs),d=\'\';',
  "for(var i=0;i<=60;i++){var t=i/60;d+=(i?' L':'M')+r1(40+t*300)+','+r1(190-cl(yF(V,t,Math))*160);}",
  "curve.setAttribute('d',d);",
  'var m=cl(mF(V,Math));',
  "dot.setAttribute('cx',r1(40+m*300));dot.setAttribute('cy',r1(190-cl(yF(V,m,Math))*160));",
  'var v=oF(V,Math);',
  'out.textContent=fmtNum(v,dec)+unit;',
  "var b=pickBand(bands,Number(v));verdict.textContent=b&&b.label!=null?String(b.label):'';verdict.style.color=(b&&b.colour)||'#22d3ee';",
  '}',
  "inputs.forEach(function(s){s.addEventListener('input',show);});",
  'show();',
].join('\n');

function outputError() {
  return Object.assign(new Error('The function explorer needs an output with a label and a formula'), { code: 'PG_PARAMS', status: 400 });
}

function build(params, id) {
  const p = params || {};
  if (!isRecord(p.output)) throw outputError();
  const title = text(p.title);
  const curve = isRecord(p.curve) ? p.curve : {};
  const xLabel = text(curve.xLabel, 'input');
  const yLabel = text(curve.yLabel, 'value');
  const svg = '<svg class="pg-fx-svg" viewBox="0 0 360 220" role="img" aria-label="' + esc(yLabel + ' against ' + xLabel) + '">'
    + '<line x1="40" y1="190" x2="340" y2="190" stroke="#3a4866"/>'
    + '<line x1="40" y1="30" x2="40" y2="190" stroke="#3a4866"/>'
    + '<text x="340" y="208" text-anchor="end" fill="#717d99" font-size="10">' + esc(xLabel) + '</text>'
    + '<text x="14" y="30" transform="rotate(-90 14 30)" text-anchor="end" fill="#717d99" font-size="10">' + esc(yLabel) + '</text>'
    + '<path data-role="curve" d="M40,190 L340,190" stroke="#22d3ee" stroke-width="2.5" fill="none"/>'
    + '<circle class="pg-fx-dot" data-role="dot" cx="40" cy="190" r="6" fill="#2dd4bf"/>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-fx-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-fx-grid"><div>' + svg + '</div><div>'
    + '<div class="pg-readout">' + esc(text(p.output.label)) + ' <b data-role="out">–</b></div>'
    + '<div class="pg-fx-verdict" data-role="verdict" aria-live="polite"></div>'
    + '</div></div>'
    + '<div class="pg-controls">' + sliderFields(slidersOf(p.sliders, 3), id, 'pg-fx-slider') + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'function-explorer',
  name: 'Function explorer',
  category: 'quantitative',
  description: 'Sliders → a live plotted curve, a headline number, and a verdict. For "feel the relationship" explainers.',
  paramsSchema,
  presets,
  build,
});
