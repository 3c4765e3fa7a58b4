// Lever geometry: a pivot, an arm and a line of pull; two angle sliders drive the moment arm and turning effect.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

const text = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);
const isNum = (v) => typeof v === 'number' && Number.isFinite(v);

// An angle range [min, max]: two finite numbers, low first; anything else is 0 to 180.
export function angleRange(v) {
  if (!Array.isArray(v) || v.length !== 2 || !v.every(isNum)) return [0, 180];
  return v[0] <= v[1] ? [v[0], v[1]] : [v[1], v[0]];
}

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

// The two sliders' ranges and starting angles: arm at its minimum, pull at its rounded midpoint by default.
export function angles(p = {}) {
  const armRange = angleRange(p.armRange);
  const pullRange = angleRange(p.pullRange);
  const armValue = clamp(isNum(p.armValue) ? p.armValue : armRange[0], armRange[0], armRange[1]);
  const pullValue = clamp(isNum(p.pullValue) ? p.pullValue : Math.round((pullRange[0] + pullRange[1]) / 2), pullRange[0], pullRange[1]);
  return { armRange, pullRange, armValue, pullValue };
}

const band = {
  type: 'object',
  additionalProperties: false,
  required: ['max', 'label'],
  properties: {
    max: { type: 'number', title: 'Turning effect % up to which this band applies' },
    label: { type: 'string', title: 'Verdict text' },
    colour: { type: 'string', title: 'Verdict colour (hex)', 'x-control': 'color' },
  },
};
const range = { type: 'array', title: 'Angle range [min, max] in degrees', items: { type: 'number' }, minItems: 2, maxItems: 2 };

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: {
    title: { type: 'string', title: 'Optional label above the diagram', 'x-inline': true },
    armLabel: { type: 'string', title: 'Arm slider label', default: 'Arm angle' },
    pullLabel: { type: 'string', title: 'Pull slider label', default: 'Pull angle' },
    armRange: { ...range, default: [0, 180] },
    pullRange: { ...range, default: [0, 180] },
    armValue: { type: 'number', title: 'Initial arm angle (deg)' },
    pullValue: { type: 'number', title: 'Initial pull angle (deg)' },
    pivot: {
      type: 'object', title: 'Pivot', additionalProperties: false, required: [],
      properties: { x: { type: 'number', title: 'x', default: 140 }, y: { type: 'number', title: 'y', default: 170 } },
    },
    length: { type: 'number', title: 'Arm length (SVG units)', default: 120 },
    outLabel: { type: 'string', title: 'Readout label', default: 'turning effect' },
    bands: { type: 'array', title: 'Verdict bands', items: band },
  },
};

const presets = [
  {
    name: 'Spanner on a bolt',
    params: {
      title: 'Spanner on a bolt', armLabel: 'Spanner angle', pullLabel: 'Pull angle', armRange: [0, 150], pullRange: [0, 180],
      armValue: 20, pullValue: 60, length: 120, outLabel: 'turning effect',
      bands: [
        { max: 25, label: 'Barely turns — you are pulling along the spanner', colour: '#fb7185' },
        { max: 60, label: 'Some turn, a lot of wasted effort', colour: '#fbbf24' },
        { max: 90, label: 'Good leverage', colour: '#2dd4bf' },
        { max: 100, label: 'Perfect: pulling at right angles', colour: '#22d3ee' },
      ],
    },
  },
  {
    name: 'Door hinge',
    params: {
      title: 'Pushing a door', armLabel: 'Door angle', pullLabel: 'Push angle', armRange: [0, 90], pullRange: [0, 180],
      armValue: 0, pullValue: 90, length: 110, outLabel: 'of your push turns the door',
      bands: [
        { max: 30, label: 'The door hardly moves', colour: '#fb7185' },
        { max: 80, label: 'It swings, slowly', colour: '#fbbf24' },
        { max: 100, label: 'Swings open easily', colour: '#2dd4bf' },
      ],
    },
  },
];

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-lv-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-lv-grid', 'display:grid;grid-template-columns:1fr 1fr;gap:1rem;align-items:center'),
    '@media (max-width:620px){',
    r('.pg-lv-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-lv-svg', 'width:100%;height:auto;display:block'),
    r('.pg-lv-verdict', 'margin-top:.5rem;font-weight:600;transition:color .25s'),
    r('.pg-lv-slider', 'width:100%;accent-color:#2dd4bf'),
    '#' + id + '.pg-lv-reduce .pg-lv-verdict{transition:none}',
  ].join('\n');
}

const SCRIPT = [
  "var arm=$('[data-role=\"arm-in\"]'),pull=$('[data-role=\"pull-in\"]'),out=$('[data-role=\"out\"]'),verdict=$('[data-role=\"verdict\"]'),",
  "armLine=$('[data-role=\"arm\"]'),pullLine=$('[data-role=\"pull\"]'),moment=$('[data-role=\"moment\"]'),pivotDot=$('[data-role=\"pivot\"]'),",
  "armVal=$('[data-val=\"arm\"]'),pullVal=$('[data-val=\"pull\"]');",
  'if(!arm||!pull||!out||!verdict||!armLine||!pullLine||!moment||!pivotDot)return;',
  "if(reduced)root.classList.add('pg-lv-reduce');",
  "function isNum(v){return typeof v==='number'&&isFinite(v);}",
  'var pv=CONFIG.pivot||{},px=isNum(pv.x)?pv.x:140,py=isNum(pv.y)?pv.y:170;',
  'var L=isNum(CONFIG.length)&&CONFIG.length>0?CONFIG.length:120;',
  "var bands=Array.isArray(CONFIG.bands)&&CONFIG.bands.length?CONFIG.bands:[{max:100,label:'',colour:'#22d3ee'}];",
  'function pick(v){for(var i=0;i<bands.length;i++){if(bands[i]&&Number(bands[i].max)>=v)return bands[i];}return bands[bands.length-1]||{};}',
  'function set(el,a){for(var k in a)el.setAttribute(k,String(Math.round(a[k]*10)/10));}',
  'pivotDot.setAttribute(\'cx\',String(px));pivotDot.setAttribute(\'cy\',String(py));',
  'function show(){',
  'var a=Number(arm.value),p=Number(pull.value),ra=a*Math.PI/180,rp=p*Math.PI/180;',
  'var tx=px+L*Math.cos(-ra),ty=py+L*Math.sin(-ra),dx=Math.cos(-rp),dy=Math.sin(-rp);',
  'set(armLine,{x1:px,y1:py,x2:tx,y2:ty});',
  'set(pullLine,{x1:tx,y1:ty,x2:tx+70*dx,y2:ty+70*dy});',
  'var m=Math.abs(L*Math.sin(rp-ra)),c=L*Math.cos(rp-ra);',
  'set(moment,{x1:px,y1:py,x2:tx-c*dx,y2:ty-c*dy});',
  "moment.style.display=m<2?'none':'';",
  'var pct=Math.round(Math.min(1,Math.max(0,m/L))*100);',
  "out.textContent=pct+'%';",
  "if(armVal)armVal.textContent=Math.round(a)+'°';if(pullVal)pullVal.textContent=Math.round(p)+'°';",
  "var b=pick(pct);verdict.textContent=b.label==null?'':String(b.label);verdict.style.color=b.colour||'#22d3ee';",
  '}',
  "arm.addEventListener('input',show);pull.addEventListener('input',show);",
  'show();',
].join('\n');

function field(id, key, label, rangeV, value) {
  return '<div class="pg-field"><label for="' + id + '-' + key + '">' + esc(label) + ' <b data-val="' + key + '"></b></label>'
    + '<input type="range" class="pg-lv-slider" id="' + id + '-' + key + '" data-role="' + key + '-in" min="' + scriptJson(rangeV[0])
    + '" max="' + scriptJson(rangeV[1]) + '" step="1" value="' + scriptJson(value) + '"></div>';
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const a = angles(p);
  const svg = '<svg class="pg-lv-svg" viewBox="0 0 280 260" role="img" aria-label="Lever diagram">'
    + '<defs><marker id="' + id + '-arrow" viewBox="0 0 10 10" refX="8" refY="5" markerWidth="6" markerHeight="6" orient="auto-start-reverse">'
    + '<path d="M0 0L10 5L0 10z" fill="#22d3ee"/></marker></defs>'
    + '<line x1="20" y1="220" x2="260" y2="220" stroke="#23304a" stroke-width="2"/>'
    + '<line data-role="moment" stroke="#818cf8" stroke-width="2" stroke-dasharray="4 4"/>'
    + '<line data-role="arm" stroke="#2dd4bf" stroke-width="6" stroke-linecap="round"/>'
    + '<line data-role="pull" stroke="#22d3ee" stroke-width="3" stroke-linecap="round" marker-end="url(#' + id + '-arrow)"/>'
    + '<circle data-role="pivot" cx="140" cy="170" r="6" fill="#fff" stroke="#04060c" stroke-width="2"/>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-lv-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-lv-grid"><div>' + svg + '</div><div><div class="pg-readout">' + esc(text(p.outLabel, 'turning effect'))
    + ' <b data-role="out">0%</b></div><div class="pg-lv-verdict" data-role="verdict" aria-live="polite"></div></div></div>'
    + '<div class="pg-controls">' + field(id, 'arm', text(p.armLabel, 'Arm angle'), a.armRange, a.armValue)
    + field(id, 'pull', text(p.pullLabel, 'Pull angle'), a.pullRange, a.pullValue) + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'lever-geometry',
  name: 'Lever geometry',
  category: 'quantitative',
  description: 'A pivot, an arm, and a line-of-pull — drag two angles to feel the moment arm. Turning-effect % + a banded verdict.',
  paramsSchema,
  presets,
  build,
});
