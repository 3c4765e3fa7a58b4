// A colour-banded scale (module named for what it draws; its family id is the catalogue's): a value dragged along a
// horizontal bar; the band it sits in is named.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, str, isRecord, list, numOr, clamp, trimmedHexOr, spanList, span, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs } from './helpers.js';

const MAX_BANDS = 7;

// The scale, start, step, shown decimals and bands: a maximum not above the minimum becomes min + 1;
// bands keep finite ends, in order and inside the scale; fewer than two usable bands give two halves.
export function scaleOf(p = {}) {
  const min = numOr(p.min, 0);
  let max = numOr(p.max, 14);
  if (max <= min) max = min + 1;
  const span = max - min;
  const value = clamp(numOr(p.value, (min + max) / 2), min, max);
  const e = Math.floor(Math.log10(span / 200));
  const step = e < 0 ? Number('1e' + e) : Math.pow(10, e);
  const decimals = Math.max(0, -e);
  let bands = list(p.bands).filter(isRecord)
    .map((b) => ({ a: numOr(b.from, NaN), b: numOr(b.to, NaN), colour: trimmedHexOr(b.colour, '#2dd4bf'), label: str(b.label) }))
    .filter((b) => Number.isFinite(b.a) && Number.isFinite(b.b))
    .slice(0, MAX_BANDS)
    .map((b) => ({ from: clamp(Math.min(b.a, b.b), min, max), to: clamp(Math.max(b.a, b.b), min, max), colour: b.colour, label: b.label }));
  if (bands.length < 2) {
    const mid = min + span / 2;
    bands = [{ from: min, to: mid, colour: '#2dd4bf', label: 'low' }, { from: mid, to: max, colour: '#818cf8', label: 'high' }];
  }
  return { min, max, value, step, decimals, bands, unit: str(p.unit) };
}

const paramsSchema = objectOf(['min', 'max', 'value', 'bands'], {
  title: { type: 'string', title: 'Optional label above the scale', 'x-inline': true },
  min: { type: 'number', title: 'Scale minimum', default: 0 },
  max: { type: 'number', title: 'Scale maximum', default: 14 },
  value: { type: 'number', title: 'Starting value', default: 7 },
  unit: { type: 'string', title: 'Unit', default: '' },
  bands: spanList('Colour bands (low→high)', MAX_BANDS, ['from', 'to', 'colour', 'label'], 2),
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'The pH scale',
    params: {
      title: 'The pH scale', min: 0, max: 14, value: 7, unit: '',
      bands: [span(0, 6.5, '#fb7185', 'Acidic'), span(6.5, 7.5, '#2dd4bf', 'Neutral'), span(7.5, 14, '#818cf8', 'Alkaline')],
      caption: 'Lemon juice sits near pH 2, pure water at 7 and household bleach around 12.5. Each step is a tenfold change.',
    },
  },
  {
    name: 'How spicy? (Scoville, roughly)',
    params: {
      title: 'How spicy? (Scoville, roughly)', min: 0, max: 100, value: 5, unit: 'k SHU',
      bands: [span(0, 2.5, '#2dd4bf', 'Mild'), span(2.5, 10, '#fbbf24', 'Medium'), span(10, 50, '#f472b6', 'Hot'), span(50, 100, '#fb7185', 'Very hot')],
      caption: 'Jalapeños run about 2.5–8k SHU, cayenne 30–50k and bird’s eye chillies 50–100k; habaneros go off this scale.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'ss'),
    r('.pg-ss-wrap', 'position:relative;padding-top:12px'),
    r('.pg-ss-marker', 'position:absolute;top:0;left:50%;width:0;height:0;border-left:7px solid transparent;border-right:7px solid transparent;'
      + 'border-top:9px solid var(--ink,#e9eef8);transform:translateX(-50%);transition:left .18s ease-out'),
    r('.pg-ss-bar', 'position:relative;height:26px;border-radius:8px;border:1px solid var(--line,#23304a);overflow:hidden;background:rgba(140,160,200,.08)'),
    r('.pg-ss-seg', 'position:absolute;top:0;bottom:0;display:flex;align-items:center;justify-content:center;overflow:hidden'),
    r('.pg-ss-seg span', 'padding:0 .3rem;font-size:.62rem;font-weight:700;letter-spacing:.05em;text-transform:uppercase;color:rgba(4,6,12,.78);'
      + 'white-space:nowrap;overflow:hidden;text-overflow:ellipsis'),
    r('.pg-ss-ends', 'display:flex;justify-content:space-between;font-size:.75rem;color:var(--ink-faint,#717d99);margin-top:.5rem'),
    r('.pg-ss-slider', 'width:100%;accent-color:#22d3ee'),
    r('.pg-ss-readout', 'display:flex;align-items:center;gap:.7rem;flex-wrap:wrap;margin-top:.4rem'),
    r('.pg-ss-value', 'font-size:1.4rem;font-weight:800;color:var(--ink,#e9eef8);font-variant-numeric:tabular-nums'),
    r('.pg-ss-pill', 'padding:.15rem .65rem;border:1px solid currentColor;border-radius:999px;font-size:.8rem;font-weight:700'),
    r('.pg-ss-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-ss-reduce', '.pg-ss-marker', 'transition:none'),
  ].join('\n');
}

function script(s) {
  return [
    'var MIN=' + scriptJson(s.min) + ',MAX=' + scriptJson(s.max) + ',DEC=' + s.decimals + ',UNIT=' + scriptJson(s.unit)
      + ',BANDS=' + scriptJson(s.bands) + ';',
    "var slider=$('[data-role=\"slider\"]'),marker=$('[data-role=\"marker\"]'),value=$('[data-role=\"value\"]'),pill=$('[data-role=\"band\"]');",
    'if(!slider||!marker||!value||!pill)return;',
    reduceJs('ss'),
    "function fmt(v){return Number(v).toFixed(DEC)+(UNIT?' '+UNIT:'');}",
    'function pick(v){for(var i=0;i<BANDS.length;i++){if(BANDS[i].from<=v&&v<=BANDS[i].to)return BANDS[i];}return BANDS[BANDS.length-1];}',
    'function show(){var v=Number(slider.value);if(!isFinite(v))v=MIN;v=Math.max(MIN,Math.min(MAX,v));',
    "var pct=(v-MIN)/(MAX-MIN)*100;marker.style.left=Math.max(0,Math.min(100,pct))+'%';",
    'var b=pick(v);value.textContent=fmt(v);pill.textContent=b.label;pill.style.color=b.colour;pill.hidden=!b.label;}',
    "slider.addEventListener('input',show);",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const s = scaleOf(p);
  const span = s.max - s.min;
  const end = (v) => esc(v.toFixed(s.decimals) + (s.unit ? ' ' + s.unit : ''));
  const segs = s.bands.map((b) => '<div class="pg-ss-seg" style="left:' + Math.round((b.from - s.min) / span * 10000) / 100 + '%;width:'
    + Math.round((b.to - b.from) / span * 10000) / 100 + '%;background:' + b.colour + '"><span>' + esc(b.label) + '</span></div>').join('');
  const html = '<div class="pg-stage">'
    + titleHtml('ss', p.title)
    + '<div class="pg-ss-wrap"><div class="pg-ss-marker" data-role="marker" aria-hidden="true"></div>'
    + '<div class="pg-ss-bar" role="img" aria-label="' + esc(s.bands.map((b) => b.label).filter(Boolean).join(', ') || 'Scale') + '">' + segs + '</div></div>'
    + '<div class="pg-controls"><div class="pg-ss-ends"><span>' + end(s.min) + '</span><span>' + end(s.max) + '</span></div>'
    + '<input type="range" class="pg-ss-slider" data-role="slider" min="' + scriptJson(s.min) + '" max="' + scriptJson(s.max) + '" step="'
    + scriptJson(s.step) + '" value="' + scriptJson(s.value) + '" aria-label="' + esc(str(p.title) || 'Value') + '"></div>'
    + '<div class="pg-readout pg-ss-readout" aria-live="polite"><span class="pg-ss-value" data-role="value"></span>'
    + '<span class="pg-ss-pill" data-role="band"></span></div>'
    + captionHtml('ss', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(s) };
}

export default Object.freeze({
  id: 'spectrum-scale',
  name: 'Spectrum scale',
  category: 'explorer',
  description: 'Drag a value along a horizontal colour-banded scale (the linear cousin of a gauge) — pH, spiciness, temperature, magnitude and the like.',
  paramsSchema,
  presets,
  build,
});
