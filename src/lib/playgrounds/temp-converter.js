// Temperature converter: one Celsius slider read out in Celsius, Fahrenheit and Kelvin.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

const ABS_ZERO = -273.15;
const text = (v) => (typeof v === 'string' ? v : '');
const num = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);
// One degree above, without float noise in the slider's bound (-0.7 + 1 is not 0.3).
const plusOne = (v) => Math.round((v + 1) * 1e9) / 1e9;

// The range and start the slider uses: defaults for non-finite values, the bounds kept above
// absolute zero with the maximum above the minimum, the start clamped into the range.
export function range(p = {}) {
  let min = num(p.min, -40);
  let max = num(p.max, 50);
  if (max <= min) max = plusOne(min);
  if (min < ABS_ZERO) min = ABS_ZERO;
  if (max < ABS_ZERO) max = ABS_ZERO;
  if (max <= min) max = plusOne(min);
  const start = Math.min(max, Math.max(min, num(p.start, 20)));
  return { min, max, start };
}

const presets = [
  { name: 'How hot is that?', params: { title: 'How hot is that?', min: -40, max: 50, start: 20, caption: 'From a polar night to a desert noon.' } },
  { name: 'Around freezing', params: { title: 'Around freezing', min: -20, max: 20, start: 0, caption: 'Water freezes at 0 °C, which is 32 °F and 273.15 K.' } },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    start: { type: 'number', title: 'Starting temperature (°C)', default: 20, minimum: ABS_ZERO, maximum: 1000 },
    min: { type: 'number', title: 'Lowest temperature (°C)', default: -40, minimum: ABS_ZERO, maximum: 999 },
    max: { type: 'number', title: 'Highest temperature (°C)', default: 50, minimum: -272, maximum: 1000 },
    caption: { type: 'string', title: 'Caption', 'x-control': 'textarea' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-tc-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-tc-cells', 'display:grid;grid-template-columns:repeat(3,1fr);gap:.6rem'),
    r('.pg-tc-cell', 'border:1px solid var(--line,#23304a);border-radius:12px;padding:.6rem .7rem;background:rgba(140,160,200,.06);text-align:center'),
    r('.pg-tc-num', 'display:block;font-size:1.4rem;font-weight:700;font-variant-numeric:tabular-nums'),
    r('.pg-tc-unit', 'font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-tc-c .pg-tc-num', 'color:#2dd4bf'),
    r('.pg-tc-f .pg-tc-num', 'color:#fbbf24'),
    r('.pg-tc-k .pg-tc-num', 'color:#818cf8'),
    r('.pg-tc-desc', 'margin:.7rem 0;font-weight:600;color:var(--ink,#e9eef8)'),
    r('.pg-tc-slider', 'width:100%;accent-color:#2dd4bf'),
    r('.pg-tc-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

const SCRIPT = [
  'var slider=$(\'[data-role="slider"]\'),cOut=$(\'[data-role="c"]\'),fOut=$(\'[data-role="f"]\'),kOut=$(\'[data-role="k"]\'),',
  'desc=$(\'[data-role="desc"]\'),val=$(\'[data-role="val"]\');',
  'if(!slider||!cOut||!fOut||!kOut||!desc||!val)return;',
  // One decimal, half up, float noise (233.14999...) ignored; negative zero and a trailing ".0" dropped.
  'function fmt(x){var r=Math.round(Math.round(x*10*1e6)/1e6)/10;if(r===0)r=0;return String(r);}',
  "function word(c){return c<0?'Freezing':c<10?'Cold':c<20?'Mild':c<30?'Warm':'Hot';}",
  'function show(){',
  'var c=Number(slider.value);',
  'cOut.textContent=fmt(c);fOut.textContent=fmt(c*9/5+32);kOut.textContent=fmt(c+273.15);',
  "val.textContent=fmt(c)+' °C';desc.textContent=word(c);",
  '}',
  "slider.addEventListener('input',show);",
  'show();',
].join('\n');

function cell(role, cls, unit) {
  return '<div class="pg-tc-cell ' + cls + '"><b class="pg-tc-num" data-role="' + role + '">–</b><span class="pg-tc-unit">' + unit + '</span></div>';
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const caption = text(p.caption);
  const { min, max, start } = range(p);
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-tc-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-tc-cells">' + cell('c', 'pg-tc-c', '°C') + cell('f', 'pg-tc-f', '°F') + cell('k', 'pg-tc-k', 'K') + '</div>'
    + '<div class="pg-tc-desc" data-role="desc"></div>'
    + '<div class="pg-controls"><div class="pg-field"><label for="' + id + '-t">Temperature <b data-role="val"></b></label>'
    + '<input type="range" class="pg-tc-slider" id="' + id + '-t" data-role="slider" min="' + scriptJson(min) + '" max="' + scriptJson(max)
    + '" step="0.5" value="' + scriptJson(start) + '" aria-label="Temperature in degrees Celsius"></div></div>'
    + (caption ? '<div class="pg-tc-cap">' + esc(caption) + '</div>' : '')
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'temp-converter',
  name: 'Temperature converter',
  category: 'weather',
  description: 'Slide a temperature and see Celsius, Fahrenheit and Kelvin at once.',
  paramsSchema,
  presets,
  build,
});
