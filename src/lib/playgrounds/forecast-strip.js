// Forecast: a strip of day cards; tapping one writes its detail into the readout.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

export const GLYPHS = Object.freeze({ sun: '☀️', partly: '⛅', cloud: '☁️', rain: '🌧️', storm: '⛈️', snow: '❄️', fog: '🌫️' });
export const WORDS = Object.freeze({
  sun: 'Sunny', partly: 'Partly cloudy', cloud: 'Cloudy', rain: 'Rain', storm: 'Thunderstorms', snow: 'Snow', fog: 'Fog',
});

const MAX_DAYS = 7;
const text = (v) => (v === null || v === undefined ? '' : String(v));
const reading = (v) => {
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? n : '–';
};

// The first seven days with their condition known ("cloud" otherwise) and high and low as numbers.
export function cleanDays(days) {
  if (!Array.isArray(days)) return [];
  return days.slice(0, MAX_DAYS).filter((d) => d && typeof d === 'object').map((d) => {
    const condition = Object.hasOwn(GLYPHS, d.condition) ? d.condition : 'cloud';
    return { day: text(d.day), condition, high: reading(d.high), low: reading(d.low), note: text(d.note) };
  });
}

const day = (d, condition, high, low, note) => (note ? { day: d, condition, high, low, note } : { day: d, condition, high, low });

const presets = [
  {
    name: 'A British week',
    params: {
      title: 'The week ahead', unit: '°C', caption: 'Bring a coat anyway.',
      days: [
        day('Mon', 'rain', 13, 8, 'Heavy showers through the morning commute.'),
        day('Tue', 'partly', 15, 9),
        day('Wed', 'sun', 18, 10),
        day('Thu', 'cloud', 16, 11),
        day('Fri', 'storm', 14, 10, 'Thunder likely by late afternoon.'),
        day('Sat', 'partly', 17, 9),
        day('Sun', 'sun', 19, 11),
      ],
    },
  },
  {
    name: 'Four seasons in a day',
    params: {
      title: 'One day in the hills', unit: '°C', caption: 'Mountain weather changes by the hour.',
      days: [
        day('Dawn', 'fog', 4, 1, 'Thick fog in the valleys until the sun burns it off.'),
        day('Noon', 'sun', 12, 6),
        day('Afternoon', 'rain', 8, 4),
        day('Evening', 'snow', 2, -2, 'Snow on the tops after dark.'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['unit', 'days'],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    unit: { type: 'string', title: 'Unit', default: '°C' },
    caption: { type: 'string', title: 'Caption', 'x-control': 'textarea' },
    days: {
      type: 'array', title: 'Days', minItems: 3, maxItems: MAX_DAYS,
      items: {
        type: 'object', additionalProperties: false, required: ['day', 'condition', 'high', 'low'],
        properties: {
          day: { type: 'string', title: 'Day' },
          condition: { type: 'string', title: 'Condition', enum: Object.keys(GLYPHS) },
          high: { type: 'number', title: 'High' },
          low: { type: 'number', title: 'Low' },
          note: { type: 'string', title: 'Note' },
        },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-fs-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-fs-list', 'display:flex;flex-wrap:wrap;gap:.5rem'),
    r('.pg-fs-card', 'min-width:84px;flex:1 1 84px;display:grid;gap:.2rem;justify-items:center;padding:.6rem .4rem;border-radius:12px;'
      + 'border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);font:inherit;cursor:pointer;'
      + 'transition:transform .15s,border-color .15s'),
    r('.pg-fs-card.selected', 'border-color:#2dd4bf;transform:translateY(-2px)'),
    r('.pg-fs-day', 'font-weight:600;font-size:.85rem'),
    r('.pg-fs-glyph', 'font-size:1.7rem;line-height:1'),
    r('.pg-fs-hi', 'color:#fbbf24;font-weight:700'),
    r('.pg-fs-lo', 'color:#818cf8'),
    r('.pg-fs-detail', 'margin-top:.8rem;min-height:2.8em;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-fs-note', 'display:block;color:#2dd4bf;margin-top:.2rem'),
    r('.pg-fs-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-fs-reduce .pg-fs-card{transition:none}',
    '#' + id + '.pg-fs-reduce .pg-fs-card.selected{transform:none}',
  ].join('\n');
}

function script(days, unit) {
  return [
    'var DAYS=' + scriptJson(days) + ',UNIT=' + scriptJson(unit) + ',GLYPHS=' + scriptJson(GLYPHS) + ',WORDS=' + scriptJson(WORDS) + ';',
    'var detail=$(\'[data-role="detail"]\'),cards=$$(\'[data-role="day"]\');',
    'if(!detail||!cards.length)return;',
    "if(reduced)root.classList.add('pg-fs-reduce');",
    "function el(tag,cls,txt){var e=document.createElement(tag);if(cls)e.className=cls;e.textContent=txt;return e;}",
    'function pick(i){',
    'var d=DAYS[i];if(!d)return;',
    "cards.forEach(function(c,j){c.classList.toggle('selected',j===i);c.setAttribute('aria-pressed',j===i?'true':'false');});",
    "detail.textContent='';",
    "detail.appendChild(el('b','',d.day));",
    "detail.appendChild(document.createTextNode(' · '+GLYPHS[d.condition]+' '+WORDS[d.condition]+' · high '));",
    "detail.appendChild(el('b','',d.high+UNIT));",
    "detail.appendChild(document.createTextNode(', low '));",
    "detail.appendChild(el('b','',d.low+UNIT));",
    "if(d.note)detail.appendChild(el('span','pg-fs-note',d.note));",
    '}',
    "cards.forEach(function(c){c.addEventListener('click',function(){pick(Number(c.getAttribute('data-i')));});});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = typeof p.title === 'string' ? p.title : '';
  const caption = typeof p.caption === 'string' ? p.caption : '';
  const unit = typeof p.unit === 'string' && p.unit !== '' ? p.unit : '°C';
  const days = cleanDays(p.days);
  const cards = days.map((d, i) => '<button type="button" class="pg-fs-card" data-role="day" data-i="' + i + '" aria-pressed="false">'
    + '<span class="pg-fs-day">' + esc(d.day) + '</span>'
    + '<span class="pg-fs-glyph" title="' + WORDS[d.condition] + '">' + GLYPHS[d.condition] + '</span>'
    + '<span class="pg-fs-hi">' + esc(d.high + unit) + '</span>'
    + '<span class="pg-fs-lo">' + esc(d.low + unit) + '</span></button>').join('');
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-fs-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-fs-list" data-role="list">' + cards + '</div>'
    + '<div class="pg-readout pg-fs-detail" data-role="detail" aria-live="polite">Tap a day for the detail.</div>'
    + (caption ? '<div class="pg-fs-cap">' + esc(caption) + '</div>' : '')
    + '</div>';
  return { html, css: css(id), jsBody: script(days, unit) };
}

export default Object.freeze({
  id: 'forecast-strip',
  name: 'Forecast',
  category: 'weather',
  description: 'A multi-day weather strip you can tap for the detail — use it to lay out a week (or a day) at a glance.',
  paramsSchema,
  presets,
  build,
});
