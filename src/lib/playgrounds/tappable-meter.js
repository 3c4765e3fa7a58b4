// Tappable meter: ticking weighted items fills (or drains) a semicircular gauge with a live verdict.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { toNum, isRecord, textOr as text } from './helpers.js';

const MAX_ITEMS = 16;

export function cleanItems(items) {
  return (Array.isArray(items) ? items : []).slice(0, MAX_ITEMS).map((it) => {
    const r = isRecord(it) ? it : {};
    return { label: r.label == null ? '' : String(r.label), weight: toNum(r.weight, 0) };
  });
}

// Bands in the order given; a max that is not a number never matches, so only a last band can take it.
export function cleanBands(bands) {
  return (Array.isArray(bands) ? bands : []).filter(isRecord).map((b) => ({
    max: toNum(b.max, null),
    label: b.label == null ? '' : String(b.label),
    colour: typeof b.colour === 'string' ? b.colour.trim() : '',
  }));
}

const band = (max, label, colour) => ({ max, label, colour });

const presets = [
  {
    name: 'What makes a meeting work',
    params: {
      title: 'Is this meeting worth having?',
      meterLabel: 'Meeting readiness',
      items: [
        { label: 'It has a written agenda', weight: 3 },
        { label: 'Every person invited has a reason to be there', weight: 3 },
        { label: 'There is a decision to make, not just news to share', weight: 4 },
        { label: 'The papers went out a day ahead', weight: 2 },
        { label: 'Someone owns the notes and actions', weight: 2 },
        { label: 'It ends on time or early', weight: 1 },
      ],
      bands: [
        band(30, 'Send an email instead', '#fb7185'),
        band(65, 'Worth it, with work', '#fbbf24'),
        band(100, 'A meeting worth having', '#2dd4bf'),
      ],
      skipLabel: 'Skip the preparation',
      skipKeeps: [0, 3],
    },
  },
  {
    name: 'Pre-flight readiness',
    params: {
      title: 'Before you take off',
      meterLabel: 'Risk left on the table',
      direction: 'drain',
      runLabel: 'Check everything',
      resetLabel: 'Start again',
      items: [
        { label: 'Weather briefing read for the whole route', weight: 3 },
        { label: 'Fuel checked by eye and enough reserve on board', weight: 4 },
        { label: 'NOTAMs checked for the departure and destination', weight: 2 },
        { label: 'Weight and balance inside the limits', weight: 3 },
        { label: 'Walk-round inspection done', weight: 3 },
        { label: 'Flight plan filed and someone knows when to expect you', weight: 1 },
      ],
      bands: [
        band(10, 'Ready to go', '#2dd4bf'),
        band(40, 'Nearly there', '#fbbf24'),
        band(100, 'Not ready to fly', '#fb7185'),
      ],
    },
  },
];

const itemSchema = {
  type: 'object', additionalProperties: false, required: ['label', 'weight'],
  properties: { label: { type: 'string' }, weight: { type: 'number', title: 'Contribution to the meter' } },
};
const bandSchema = {
  type: 'object', additionalProperties: false, required: ['max', 'label'],
  properties: { max: { type: 'number', title: 'Upper bound (meter value 0–100)' }, label: { type: 'string' }, colour: { type: 'string' } },
};

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['items', 'bands'],
  properties: {
    title: { type: 'string', title: 'Optional label above the meter' },
    items: { type: 'array', minItems: 1, maxItems: MAX_ITEMS, items: itemSchema },
    meterLabel: { type: 'string', title: 'Caption under the gauge', default: '' },
    direction: {
      type: 'string', enum: ['fill', 'drain'], default: 'fill',
      title: 'Direction ("fill": ticking raises the meter; "drain": ticking lowers it)',
    },
    runLabel: { type: 'string', default: 'Run all' },
    resetLabel: { type: 'string', default: 'Reset' },
    skipLabel: { type: 'string', title: 'Optional "skip the important ones" button' },
    skipKeeps: { type: 'array', title: 'Item indices that "skip" leaves unticked', items: { type: 'number' } },
    bands: { type: 'array', minItems: 1, items: bandSchema },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-tm-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-tm-grid', 'display:grid;grid-template-columns:1fr 1.2fr;gap:1.2rem;align-items:center'),
    '@media (max-width:620px){',
    r('.pg-tm-grid', 'grid-template-columns:1fr'),
    '}',
    r('.pg-tm-meter', 'text-align:center'),
    r('.pg-tm-gauge', 'width:100%;max-width:260px;height:auto;display:block;margin:0 auto'),
    r('.pg-tm-arc', 'stroke:#22d3ee;transition:stroke-dasharray .35s ease,stroke .35s ease'),
    r('.pg-tm-verdict', 'font-weight:600;min-height:1.4em;color:#22d3ee'),
    r('.pg-tm-label', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.2rem'),
    r('.pg-tm-list', 'display:grid;gap:.35rem'),
    r('.pg-tm-row', 'display:flex;gap:.6rem;align-items:flex-start;cursor:pointer;color:var(--ink-dim,#cdd6e6);line-height:1.4'),
    r('.pg-tm-row input', 'accent-color:#22d3ee;margin-top:.2rem;flex:none;width:1.05rem;height:1.05rem'),
    r('.pg-tm-row.is-on', 'color:#fff'),
    r('.pg-tm-actions', 'display:flex;flex-wrap:wrap;gap:.5rem;margin-top:.8rem'),
    r('.pg-tm-btn', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.4rem .9rem;font:inherit;font-size:.85rem;cursor:pointer;min-height:36px'),
    r('.pg-tm-btn:hover', 'border-color:#22d3ee'),
    '#' + id + '.pg-tm-reduce .pg-tm-arc{transition:none}',
  ].join('\n');
}

function script(direction, bands, keeps) {
  return [
    'var DRAIN=' + scriptJson(direction === 'drain') + ',BANDS=' + scriptJson(bands) + ',KEEPS=' + scriptJson(keeps) + ';',
    "var boxes=$$('[data-role=\"item\"]'),arc=$('[data-role=\"arc\"]'),pct=$('[data-role=\"pct\"]'),verdict=$('[data-role=\"verdict\"]'),",
    "gauge=$('[data-role=\"gauge\"]'),run=$('[data-role=\"run\"]'),reset=$('[data-role=\"reset\"]'),skip=$('[data-role=\"skip\"]');",
    'if(!boxes.length||!arc||!pct||!verdict)return;',
    "if(reduced)root.classList.add('pg-tm-reduce');",
    "function w(b){var n=Number(b.getAttribute('data-w'));return isFinite(n)?n:0;}",
    'var total=0;boxes.forEach(function(b){total+=w(b);});if(!(total>0))total=1;',
    'function pick(p){for(var i=0;i<BANDS.length;i++){if(BANDS[i].max!==null&&BANDS[i].max>=p)return BANDS[i];}',
    "return BANDS.length?BANDS[BANDS.length-1]:{label:'',colour:''};}",
    'function draw(){',
    'var t=0;boxes.forEach(function(b){if(b.checked)t+=w(b);var row=b.parentNode;if(row&&row.classList)row.classList.toggle(\'is-on\',b.checked);});',
    'var v=DRAIN?1-t/total:t/total,p=Math.round(v*100),shown=Math.max(0,Math.min(100,p)),b=pick(p);',
    "arc.setAttribute('stroke-dasharray',shown+' 100');arc.style.stroke=b.colour;",
    "pct.textContent=p+'%';verdict.textContent=b.label;verdict.style.color=b.colour;",
    "if(gauge)gauge.setAttribute('aria-valuenow',String(p));",
    '}',
    'function setAll(fn){boxes.forEach(function(b,i){b.checked=fn(i);});draw();}',
    "boxes.forEach(function(b){b.addEventListener('change',draw);});",
    "if(run)run.addEventListener('click',function(){setAll(function(){return true;});});",
    "if(reset)reset.addEventListener('click',function(){setAll(function(){return false;});});",
    "if(skip)skip.addEventListener('click',function(){setAll(function(i){return KEEPS.indexOf(i)<0;});});",
    'draw();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const items = cleanItems(p.items);
  const bands = cleanBands(p.bands);
  const meterLabel = text(p.meterLabel);
  const direction = p.direction === 'drain' ? 'drain' : 'fill';
  const skipLabel = text(p.skipLabel);
  const keeps = (Array.isArray(p.skipKeeps) ? p.skipKeeps : []).map((k) => toNum(k, null)).filter((k) => k !== null);
  const btn = (role, label) => '<button type="button" class="pg-tm-btn" data-role="' + role + '">' + esc(label) + '</button>';
  const rows = items.map((it, i) => '<label class="pg-tm-row" for="' + id + '-it' + i + '">'
    + '<input type="checkbox" data-role="item" id="' + id + '-it' + i + '" data-w="' + scriptJson(it.weight) + '">'
    + '<span>' + esc(it.label) + '</span></label>').join('');
  const arcPath = 'M20 120 A100 100 0 0 1 200 120';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-tm-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-tm-grid"><div class="pg-tm-meter">'
    + '<svg class="pg-tm-gauge" data-role="gauge" viewBox="0 0 220 130" role="meter" aria-label="' + esc(meterLabel || 'meter') + '"'
    + ' aria-valuemin="0" aria-valuemax="100" aria-valuenow="0">'
    + '<path d="' + arcPath + '" fill="none" stroke="#23304a" stroke-width="16" stroke-linecap="round"/>'
    + '<path class="pg-tm-arc" data-role="arc" d="' + arcPath + '" fill="none" stroke-width="16" stroke-linecap="round" pathLength="100" stroke-dasharray="0 100"/>'
    + '<text data-role="pct" x="110" y="100" text-anchor="middle" font-size="34" font-weight="700" fill="#fff">0%</text></svg>'
    + '<div class="pg-tm-verdict" data-role="verdict" aria-live="polite"></div>'
    + (meterLabel ? '<div class="pg-tm-label">' + esc(meterLabel) + '</div>' : '')
    + '</div><div>'
    + '<div class="pg-tm-list" role="group" aria-label="Checklist items">' + rows + '</div>'
    + '<div class="pg-tm-actions">' + btn('run', text(p.runLabel, 'Run all')) + btn('reset', text(p.resetLabel, 'Reset'))
    + (skipLabel ? btn('skip', skipLabel) : '') + '</div>'
    + '</div></div></div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(direction, bands, keeps) };
}

export default Object.freeze({
  id: 'tappable-meter',
  name: 'Tappable meter',
  category: 'interactive',
  description: 'Tick a set of weighted items; an SVG gauge fills or drains and shifts colour, with a live verdict. For checklists / readiness meters.',
  paramsSchema,
  presets,
  build,
});
