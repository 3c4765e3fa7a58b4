// Time since: how long ago something happened, in years, days and a ticking clock.
import { esc } from './esc.js';
import { str, objectOf, TEXT, rules, textDiv } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const paramsSchema = objectOf(['event', 'date'], { title: TEXT, event: TEXT, date: TEXT, caption: TEXT });

const presets = [
  {
    name: 'Since the Moon landing',
    params: {
      title: 'Since the Moon landing',
      event: 'Apollo 11 touched down on the Moon',
      date: '1969-07-20T20:17:40Z',
      caption: 'The lunar module Eagle landed in the Sea of Tranquillity at 20:17 UTC on 20 July 1969.',
    },
  },
  {
    name: 'Since the Web went public',
    params: {
      title: 'Since the Web went public',
      event: 'CERN put the World Wide Web into the public domain',
      date: '1993-04-30',
      caption: 'From that day anyone could use the Web\'s software, royalty-free, to build browsers and servers.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-ts-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .4rem'),
    r('.pg-ts-event', 'font:700 1.35rem var(--font-display,system-ui);color:#22d3ee;line-height:1.3'),
    r('.pg-ts-date', 'font-size:.82rem;color:var(--ink-dim,#9fb3c8);margin:.2rem 0 .8rem'),
    r('.pg-ts-grid', 'display:grid;grid-template-columns:1fr 1fr;gap:.5rem'),
    r('.pg-ts-cell', 'border:1px solid var(--line,#23304a);border-radius:12px;padding:.6rem .8rem;background:rgba(140,160,200,.05);text-align:center'),
    r('.pg-ts-wide', 'grid-column:1 / -1'),
    r('.pg-ts-num', 'display:block;font:700 1.7rem ui-monospace,monospace;color:#2dd4bf;font-variant-numeric:tabular-nums'),
    r('.pg-ts-wide .pg-ts-num', 'color:#818cf8'),
    r('.pg-ts-unit', 'font-size:.72rem;text-transform:uppercase;letter-spacing:.06em;color:var(--ink-faint,#717d99)'),
    r('.pg-ts-msg', 'color:#fbbf24;text-align:center;font-weight:600;padding:.8rem 0'),
    r('.pg-ts-caption', 'font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.8rem'),
    r('[hidden]', 'display:none!important'),
  ].join('\n');
}

// A date alone (1969, 1969-07, 1969-07-20) is that calendar day's midnight where the reader is, so
// the date line and the count agree in every time zone; anything else goes to the platform's parser.
const SCRIPT = [
  'var stage=$(\'[data-date]\'),dateEl=$(\'[data-role="date"]\'),block=$(\'[data-role="elapsed"]\'),yearsEl=$(\'[data-role="years"]\'),',
  'daysEl=$(\'[data-role="days"]\'),clock=$(\'[data-role="clock"]\'),msg=$(\'[data-role="msg"]\');',
  'if(!stage||!dateEl||!block||!yearsEl||!daysEl||!clock||!msg)return;',
  LIFECYCLE_SCRIPT,
  "var RAW=stage.getAttribute('data-date')||'';",
  'function parse(s){',
  "s=s.replace(/^\\s+|\\s+$/g,'');if(!s)return NaN;",
  'var m=/^(\\d{4})(?:-(\\d{2})(?:-(\\d{2}))?)?$/.exec(s);',
  'if(m){var y=Number(m[1]),mo=m[2]?Number(m[2])-1:0,d=m[3]?Number(m[3]):1,t=new Date(2000,0,1);',
  't.setFullYear(y,mo,d);t.setHours(0,0,0,0);',
  'return t.getFullYear()===y&&t.getMonth()===mo&&t.getDate()===d?t.getTime():NaN;}',
  'return Date.parse(s);',
  '}',
  'var AT=parse(RAW);',
  "function say(t){msg.textContent=t;msg.hidden=false;block.hidden=true;}",
  "if(isNaN(AT)){dateEl.hidden=true;say('That date doesn’t look right.');return;}",
  "var shown='';try{shown=new Date(AT).toLocaleDateString('en-GB',{day:'numeric',month:'long',year:'numeric'});}catch(e){shown='';}",
  "dateEl.textContent=shown&&shown!=='Invalid Date'?shown:RAW;",
  "function two(n){return n<10?'0'+n:String(n);}",
  'var ticking=null;',
  'function tick(){',
  'var s=Math.floor((Date.now()-AT)/1000);',
  "if(s<0){life.cancel(ticking);ticking=null;dateEl.hidden=false;say('That’s still in the future — check back later.');return false;}",
  'var total=Math.floor(s/86400),years=Math.floor(total/365.25);',
  'yearsEl.textContent=String(years);daysEl.textContent=String(total-Math.floor(years*365.25));',
  "clock.textContent=two(Math.floor(s/3600)%24)+':'+two(Math.floor(s/60)%60)+':'+two(s%60);",
  'block.hidden=false;dateEl.hidden=false;msg.hidden=true;return true;',
  '}',
  'if(tick())ticking=life.every(tick,1000);',
].join('\n');

function cell(role, unit, wide) {
  return '<div class="pg-ts-cell' + (wide ? ' pg-ts-wide' : '') + '"><b class="pg-ts-num" data-role="' + role + '">–</b>'
    + '<span class="pg-ts-unit">' + unit + '</span></div>';
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage pg-ts-stage" data-date="' + esc(str(p.date)) + '">'
    + textDiv('pg-ts-title', str(p.title))
    + '<div class="pg-ts-event">' + esc(str(p.event)) + '</div>'
    + '<div class="pg-ts-date" data-role="date"></div>'
    + '<div class="pg-ts-grid" data-role="elapsed">' + cell('years', 'Years') + cell('days', 'Days') + cell('clock', 'Hours · Mins · Secs', true) + '</div>'
    + '<div class="pg-ts-msg" data-role="msg" hidden></div>'
    + textDiv('pg-ts-caption', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'time-since',
  name: 'Time since',
  category: 'history',
  description: 'How long ago something happened — live, down to the second.',
  paramsSchema,
  presets,
  build,
});
