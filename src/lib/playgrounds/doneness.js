// Temperature zones: a slider over a coloured track; the reading names the zone and shows its note.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

const MAX_ZONES = 8;
const text = (v) => (typeof v === 'string' ? v : '');
const num = (v, d) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

// Zones with a number `from`, at most eight, sorted by `from` (stable for equal starts).
export function cleanZones(zones) {
  if (!Array.isArray(zones)) return [];
  return zones
    .slice(0, MAX_ZONES)
    .filter((z) => z && typeof z === 'object' && Number.isFinite(z.from))
    .map((z) => ({ from: z.from, label: z.label == null ? '' : String(z.label), colour: text(z.colour).trim(), note: text(z.note) }))
    .map((z, i) => ({ z, i }))
    .sort((a, b) => a.z.from - b.z.from || a.i - b.i)
    .map(({ z }) => z);
}

const zone = (from, label, colour, note) => ({ from, label, colour, note });

const presets = [
  {
    name: 'Maillard at the pan',
    params: {
      title: 'What the pan is doing',
      unit: '°C', min: 20, max: 240, start: 150,
      caption: 'Surface temperatures of the food, not the burner setting.',
      zones: [
        zone(20, 'Warm', '#3a4a6e', 'The surface warms but nothing browns yet: the food simply heats through.'),
        zone(100, 'Boiling off water', '#22d3ee', 'Surface water boils away, and the temperature stalls until the outside dries.'),
        zone(140, 'Browning', '#fbbf24', 'Sugars and amino acids react, building the savoury brown crust and its aromas.'),
        zone(180, 'Caramelising', '#f97316', 'Sugars break down into deep, bitter-sweet caramel flavours and darker colour.'),
        zone(210, 'Burning', '#ef4444', 'The crust chars and turns acrid: lower the heat or take the pan off.'),
      ],
    },
  },
  {
    name: 'Steak, by internal temperature',
    params: {
      title: 'Steak doneness',
      unit: '°C', min: 45, max: 80, start: 54,
      caption: 'Core temperature read with a probe; it rises a few degrees while the steak rests.',
      zones: [
        zone(45, 'Rare', '#ef4444', 'Cool red centre, soft and very juicy.'),
        zone(52, 'Medium rare', '#f97316', 'Warm red centre; the fat begins to soften and render.'),
        zone(57, 'Medium', '#fbbf24', 'Pink centre and firmer bite as the proteins tighten.'),
        zone(63, 'Medium well', '#a3b18a', 'A thin line of pink; noticeably less juice.'),
        zone(71, 'Well done', '#9fb0c8', 'Grey-brown throughout, firm and dry.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['zones'],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    unit: { type: 'string', title: 'Unit', default: '°C' },
    min: { type: 'number', title: 'Lowest temperature', default: 0 },
    max: { type: 'number', title: 'Highest temperature', default: 100 },
    start: { type: 'number', title: 'Starting temperature' },
    caption: { type: 'string', title: 'Caption', 'x-control': 'textarea' },
    zones: {
      type: 'array',
      title: 'Zones',
      maxItems: MAX_ZONES,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['from', 'label'],
        properties: {
          from: { type: 'number', title: 'From' },
          label: { type: 'string', title: 'Label' },
          colour: { type: 'string', title: 'Colour', 'x-control': 'color' },
          note: { type: 'string', title: 'Note', 'x-control': 'textarea' },
        },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.dn-stage', 'display:grid;gap:.7rem'),
    r('.dn-title', 'font-weight:650;font-size:1.02rem;color:var(--ink,#e9eef8);font-family:var(--font-display,system-ui)'),
    r('.pg-readout', 'display:flex;align-items:baseline;gap:.7rem;flex-wrap:wrap'),
    r('.dn-value', 'font-size:1.5rem;font-weight:700;font-variant-numeric:tabular-nums;color:var(--ink,#e9eef8)'),
    r('.dn-zone', 'font-weight:600'),
    r('.dn-track', 'position:relative;height:16px;border-radius:999px;background:#0c1424;border:1px solid #2a3a5e;overflow:visible'),
    r('.dn-seg', 'position:absolute;top:0;bottom:0;opacity:.85'),
    r('.dn-seg:first-child', 'border-radius:999px 0 0 999px'),
    r('.dn-marker', 'position:absolute;top:50%;width:3px;height:24px;background:#fff;border-radius:2px;transform:translate(-50%,-50%);'
      + 'box-shadow:0 0 8px rgba(255,255,255,.8);transition:left .15s ease-out'),
    r('.dn-slider', 'width:100%;accent-color:#2dd4bf'),
    r('.dn-note', 'min-height:calc(3.2 * 1.5em);line-height:1.5;border-left:3px solid #fbbf24;padding:.2rem 0 .2rem .75rem;'
      + 'color:var(--ink-dim,#cdd6e6);font-size:.92rem'),
    r('.dn-cap', 'font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.dn-reduce .dn-marker{transition:none}',
  ].join('\n');
}

// Reads the zones, range and slider built into it; ES5, run by the widget wrapper.
function script(zones, min, max, unit) {
  return [
    'var ZONES=' + scriptJson(zones) + ',MIN=' + scriptJson(min) + ',MAX=' + scriptJson(max) + ',UNIT=' + scriptJson(unit) + ';',
    'var slider=$(\'[data-role="slider"]\'),track=$(\'[data-role="track"]\'),marker=$(\'[data-role="marker"]\'),',
    'valueEl=$(\'[data-role="value"]\'),zoneEl=$(\'[data-role="zone"]\'),noteEl=$(\'[data-role="note"]\');',
    'if(!slider||!track||!marker||!valueEl||!zoneEl||!noteEl)return;',
    "if(reduced)root.classList.add('dn-reduce');",
    'function pct(v){if(MAX===MIN)return 0;var p=(v-MIN)/(MAX-MIN)*100;return p<0?0:p>100?100:p;}',
    "$$('.dn-seg').forEach(function(s){s.parentNode.removeChild(s);});",
    'ZONES.forEach(function(z,i){',
    'var end=i+1<ZONES.length?ZONES[i+1].from:MAX,left=pct(z.from),right=pct(end);',
    "var seg=document.createElement('div');seg.className='dn-seg';",
    "seg.style.left=left+'%';seg.style.width=Math.max(0,right-left)+'%';seg.style.background=z.colour||'#39496e';",
    'track.insertBefore(seg,marker);',
    '});',
    'function zoneAt(v){var hit=ZONES[0]||null;for(var i=0;i<ZONES.length;i++)if(ZONES[i].from<=v)hit=ZONES[i];return hit;}',
    'function show(){',
    'var v=Number(slider.value),z=zoneAt(v);',
    'valueEl.textContent=String(v)+UNIT;',
    "zoneEl.textContent=z?z.label:'';zoneEl.style.color=z&&z.colour?z.colour:'';",
    "noteEl.textContent=z?z.note:'';",
    "marker.style.left=pct(v)+'%';",
    '}',
    "slider.addEventListener('input',show);",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const caption = text(p.caption);
  const unit = text(p.unit);
  const min = num(p.min, 0);
  const max = num(p.max, 100);
  const start = num(p.start, Math.round((min + max) / 2));
  const zones = cleanZones(p.zones);
  const html = '<div class="pg-stage dn-stage">'
    + (title ? '<div class="dn-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-readout"><b class="dn-value" data-role="value">' + esc(String(start) + unit) + '</b>'
    + '<span class="dn-zone" data-role="zone">' + (zones.length ? '—' : '') + '</span></div>'
    + '<div class="dn-track" data-role="track"><div class="dn-marker" data-role="marker"></div></div>'
    + '<input type="range" class="dn-slider" data-role="slider" min="' + min + '" max="' + max + '" step="1" value="' + start + '"'
    + ' aria-label="' + esc('Temperature in ' + (unit || 'degrees')) + '">'
    + '<div class="dn-note" data-role="note" aria-live="polite"></div>'
    + (caption ? '<div class="dn-cap">' + esc(caption) + '</div>' : '')
    + '</div>';
  return { html, css: css(id), jsBody: script(zones, min, max, unit) };
}

export default Object.freeze({
  id: 'doneness',
  name: 'Temperature zones',
  category: 'food',
  description: 'A slider across a temperature range with coloured zones; the reading names the band and explains what happens there.',
  paramsSchema,
  presets,
  build,
});
