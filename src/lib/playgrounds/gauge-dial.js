// Gauge dial: a semicircular gauge with coloured zones and a needle, moved by a slider.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, str, isRecord, list, numOr, clamp, trimmedHexOr, spanList, span, rowSlider, rowSliderRules, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs } from './helpers.js';

const MAX_ZONES = 6;

// The scale, start and zones the builder writes in: text falls back to the defaults, a reversed
// scale is turned round, zones keep finite ends in order.
export function gaugeOf(p = {}) {
  let min = numOr(p.min, 0);
  let max = numOr(p.max, 100);
  if (max < min) [min, max] = [max, min];
  const value = clamp(numOr(p.value, (min + max) / 2), min, max);
  const zones = list(p.zones).filter(isRecord).slice(0, MAX_ZONES)
    .map((z) => ({ from: numOr(z.from, NaN), to: numOr(z.to, NaN), colour: trimmedHexOr(z.colour, '#22d3ee'), label: str(z.label) }))
    .filter((z) => Number.isFinite(z.from) && Number.isFinite(z.to))
    .map((z) => (z.from > z.to ? { ...z, from: z.to, to: z.from } : z));
  return { min, max, value, zones, unit: str(p.unit), step: max - min > 20 ? '1' : 'any' };
}

const paramsSchema = objectOf(['min', 'max', 'value'], {
  title: { type: 'string', title: 'Optional label above the gauge', 'x-inline': true },
  min: { type: 'number', title: 'Scale minimum', default: 0 },
  max: { type: 'number', title: 'Scale maximum', default: 100 },
  value: { type: 'number', title: 'Starting value', default: 50 },
  unit: { type: 'string', title: 'Unit suffix (e.g. %, mmHg)', default: '' },
  zones: spanList('Coloured zones (low→high)', MAX_ZONES, ['from', 'to', 'colour']),
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'Trail grade',
    params: {
      title: 'How steep is the path?', min: 0, max: 10, value: 4, unit: '%',
      zones: [span(0, 5, '#2dd4bf', 'gentle'), span(5, 8, '#fbbf24', 'a steady climb'), span(8, 10, '#fb7185', 'steep')],
      caption: 'Gradient is rise over distance: a 5% path climbs 5 m for every 100 m walked.',
    },
  },
  {
    name: 'Battery charge',
    params: {
      title: 'Phone battery', min: 0, max: 100, value: 80, unit: '%',
      zones: [span(0, 20, '#fb7185', 'charge soon'), span(20, 80, '#22d3ee', 'comfortable'), span(80, 100, '#818cf8', 'nearly full')],
      caption: 'Lithium-ion cells wear faster when kept full, which is why many phones can stop charging at 80%.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'gd'),
    r('.pg-gd-svg', 'display:block;width:100%;max-width:360px;height:auto;margin:0 auto'),
    r('.pg-gd-needle', 'transform-box:view-box;transform-origin:100px 100px;transition:transform .25s ease-out'),
    r('.pg-gd-out', 'text-align:center;font-size:1.3rem;font-weight:700;margin-top:.2rem'),
    ...rowSliderRules(r, 'gd', '#22d3ee'),
    r('.pg-gd-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-gd-reduce', '.pg-gd-needle', 'transition:none'),
  ].join('\n');
}

function script(g) {
  return [
    'var MIN=' + scriptJson(g.min) + ',MAX=' + scriptJson(g.max) + ',START=' + scriptJson(g.value) + ',UNIT=' + scriptJson(g.unit)
      + ',ZONES=' + scriptJson(g.zones) + ';',
    "var needle=$('[data-role=\"needle\"]'),out=$('[data-role=\"out\"]'),zonesG=$('[data-role=\"zones\"]'),slider=$('[data-role=\"slider\"]');",
    'if(!needle||!out||!zonesG)return;',
    reduceJs('gd'),
    "var NS='http://www.w3.org/2000/svg',SPAN=MAX-MIN||1;",
    'function ang(v){return 180-180*(v-MIN)/SPAN;}',
    'function r2(v){return Math.round(v*100)/100;}',
    "function pt(r,a){var t=a*Math.PI/180;return r2(100+r*Math.cos(t))+' '+r2(100-r*Math.sin(t));}",
    'zonesG.innerHTML=\'\';',
    'ZONES.forEach(function(z){var a1=ang(Math.max(MIN,z.from)),a2=ang(Math.min(MAX,z.to));if(!(a1>a2))return;',
    "var p=document.createElementNS(NS,'path');p.setAttribute('d','M '+pt(84,a1)+' A 84 84 0 0 1 '+pt(84,a2));",
    "p.setAttribute('stroke',z.colour);p.setAttribute('stroke-width','12');p.setAttribute('fill','none');zonesG.appendChild(p);});",
    // The needle is drawn pointing left (180°) and turned clockwise onto the value's angle.
    'function set(v){v=Number(v);if(!isFinite(v))v=START;v=Math.max(MIN,Math.min(MAX,v));',
    "needle.style.transform='rotate('+r2(180-ang(v))+'deg)';",
    "var txt=String(Math.round(v*10)/10)+UNIT,hit=null;for(var i=0;i<ZONES.length;i++){if(ZONES[i].from<=v&&v<=ZONES[i].to)hit=ZONES[i];}",
    "if(hit&&hit.label)txt+=' · '+hit.label;out.textContent=txt;}",
    'set(START);',
    "if(slider)slider.addEventListener('input',function(){set(slider.value);});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const g = gaugeOf(p);
  const svg = '<svg class="pg-gd-svg" viewBox="0 0 200 120" role="img" aria-label="' + esc((str(p.title) || 'Gauge') + ' dial') + '">'
    + '<path d="M 16 100 A 84 84 0 0 1 184 100" stroke="rgba(140,160,200,.18)" stroke-width="12" stroke-linecap="round" fill="none"/>'
    + '<g data-role="zones"></g>'
    + '<line class="pg-gd-needle" data-role="needle" x1="100" y1="100" x2="30" y2="100" stroke="#e9eef8" stroke-width="3" stroke-linecap="round"/>'
    + '<circle cx="100" cy="100" r="7" fill="#e9eef8"/>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + titleHtml('gd', p.title)
    + svg
    + '<div class="pg-readout pg-gd-out" data-role="out" aria-live="polite"></div>'
    + rowSlider('gd', 'Value', { min: scriptJson(g.min), max: scriptJson(g.max), step: g.step, value: scriptJson(g.value) })
    + captionHtml('gd', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(g) };
}

export default Object.freeze({
  id: 'gauge-dial',
  name: 'Gauge dial',
  category: 'explorer',
  description: 'A semicircular gauge with coloured zones and a needle, moved by a slider. For a single value against a scale.',
  paramsSchema,
  presets,
  build,
});
