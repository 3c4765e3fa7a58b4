// World clocks: live local times in a few cities, with day and night marked. A city with a time-zone
// name follows that zone's real offset (daylight saving included) through Intl; the fixed offset is the
// fallback where the zone is missing or unknown to the browser.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { objectOf, listOf, str, isRecord, list, clampNum, rules, titleHtml, titleRule, captionHtml, PAD_JS } from './helpers.js';

const MAX_CITIES = 8;
const ZONE = /^[A-Za-z][A-Za-z0-9_+-]*(?:\/[A-Za-z0-9_+-]+){0,2}$/;

// The cities the builder draws: the first eight records with a text name.
export function citiesOf(cities) {
  return list(cities)
    .filter((c) => isRecord(c) && typeof c.name === 'string')
    .slice(0, MAX_CITIES)
    .map((c) => ({ name: c.name, offset: clampNum(c.offset, -12, 14, 0), zone: ZONE.test(str(c.zone).trim()) ? str(c.zone).trim() : '' }));
}

const paramsSchema = objectOf(['cities'], {
  title: { type: 'string', title: 'Optional label above the clocks', 'x-inline': true },
  caption: { type: 'string', title: 'One-line caption' },
  cities: listOf(objectOf(['name', 'offset'], {
    name: { type: 'string', title: 'City name' },
    offset: { type: 'number', title: 'Hours from UTC without daylight saving (used when the zone is unknown)', minimum: -12, maximum: 14 },
    zone: { type: 'string', title: 'Time zone (e.g. Europe/London): follows daylight saving' },
  }), 2, MAX_CITIES, { title: 'Cities' }),
});

const city = (name, zone, offset) => ({ name, offset, zone });

const presets = [
  {
    name: 'Around the world right now',
    params: {
      title: 'Around the world right now',
      cities: [
        city('London', 'Europe/London', 0), city('New York', 'America/New_York', -5), city('Mumbai', 'Asia/Kolkata', 5.5),
        city('Tokyo', 'Asia/Tokyo', 9), city('Sydney', 'Australia/Sydney', 10),
      ],
      caption: 'Each clock follows its city’s own daylight-saving changes.',
    },
  },
  {
    name: 'When can I call home?',
    params: {
      title: 'When can I call home?',
      cities: [city('Home (Manchester)', 'Europe/London', 0), city('Toronto', 'America/Toronto', -5), city('Adelaide', 'Australia/Adelaide', 9.5)],
      caption: 'A sun means it is between 6 am and 6 pm there: a fair time to ring.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'wc', ';font-size:1.05rem;font-weight:700;color:var(--ink,#e9eef8)'),
    r('.pg-wc-grid', 'display:grid;grid-template-columns:repeat(auto-fit,minmax(150px,1fr));gap:.6rem'),
    r('.pg-wc-card', 'position:relative;border:1px solid var(--line,#23304a);border-radius:12px;padding:.7rem .8rem;background:rgba(140,160,200,.05)'),
    r('.pg-wc-card.is-day', 'background:rgba(251,191,36,.06);border-color:#fbbf2455'),
    r('.pg-wc-card.is-night', 'background:rgba(129,140,248,.07);border-color:#818cf855'),
    r('.pg-wc-glyph', 'position:absolute;top:.5rem;right:.6rem;font-size:1rem;line-height:1'),
    r('.pg-wc-name', 'font-size:.85rem;color:var(--ink-dim,#9fb3c8);padding-right:1.4rem'),
    r('.pg-wc-time', 'margin-top:.2rem;font-variant-numeric:tabular-nums;color:var(--ink,#e9eef8)'),
    r('.pg-wc-hm', 'font-size:1.7rem;font-weight:700'),
    r('.pg-wc-sec', 'margin-left:.25rem;font-size:.9rem;color:var(--ink-faint,#717d99)'),
    r('.pg-wc-caption', 'margin-top:.7rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

const SCRIPT = [
  LIFECYCLE_SCRIPT,
  PAD_JS,
  "var cards=$$('[data-offset]');",
  'if(!cards.length)return;',
  'function zoneFormat(zone){if(!zone||typeof Intl!==\'object\'||!Intl||!Intl.DateTimeFormat)return null;',
  "try{var f=new Intl.DateTimeFormat('en-GB',{timeZone:zone,hour:'2-digit',minute:'2-digit',second:'2-digit',hour12:false,hourCycle:'h23'});",
  "return typeof f.formatToParts==='function'?f:null;}catch(e){return null;}}",
  'var clocks=cards.map(function(c){return {card:c,off:Number(c.getAttribute(\'data-offset\'))||0,fmt:zoneFormat(c.getAttribute(\'data-zone\')),',
  "hm:c.querySelector('[data-role=\"hm\"]'),sec:c.querySelector('[data-role=\"sec\"]'),glyph:c.querySelector('[data-role=\"glyph\"]')};});",
  // Hours, minutes and seconds in the zone, else at the fixed offset from UTC.
  'function hms(ck,now){',
  'if(ck.fmt){try{var ps=ck.fmt.formatToParts(now),o={};for(var i=0;i<ps.length;i++)o[ps[i].type]=ps[i].value;',
  'var h=Number(o.hour)%24,m=Number(o.minute),s=Number(o.second);if(isFinite(h)&&isFinite(m)&&isFinite(s))return [h,m,s];}catch(e){}}',
  'var d=new Date(now.getTime()+Math.round(ck.off*3600000));return [d.getUTCHours(),d.getUTCMinutes(),d.getUTCSeconds()];}',
  'function tick(){var now=new Date();',
  'clocks.forEach(function(ck){var t=hms(ck,now),day=t[0]>=6&&t[0]<18;',
  "if(ck.hm)ck.hm.textContent=pad2(t[0])+':'+pad2(t[1]);if(ck.sec)ck.sec.textContent=pad2(t[2]);",
  "if(ck.glyph)ck.glyph.textContent=day?'☀':'🌙';",
  "ck.card.classList.toggle('is-day',day);ck.card.classList.toggle('is-night',!day);});}",
  'tick();',
  'life.every(tick,1000);',
].join('\n');

function card(c) {
  return '<div class="pg-wc-card" data-offset="' + scriptJson(c.offset) + '"' + (c.zone ? ' data-zone="' + esc(c.zone) + '"' : '') + '>'
    + '<span class="pg-wc-glyph" data-role="glyph" aria-hidden="true">·</span>'
    + '<div class="pg-wc-name">' + esc(c.name) + '</div>'
    + '<div class="pg-wc-time"><span class="pg-wc-hm" data-role="hm">--:--</span><span class="pg-wc-sec" data-role="sec">--</span></div>'
    + '</div>';
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + titleHtml('wc', p.title)
    + '<div class="pg-wc-grid">' + citiesOf(p.cities).map(card).join('') + '</div>'
    + captionHtml('wc', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'world-clocks',
  name: 'World clocks',
  category: 'data',
  description: 'Live local times across a handful of cities at once — handy for working out when anyone is actually awake.',
  paramsSchema,
  presets,
  build,
});
