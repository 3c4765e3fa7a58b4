// Toggles: a list of on/off switches with a live count of how many are on.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textDiv } from './helpers.js';

const MAX_SWITCHES = 10;

// Entries whose label is not a string are dropped, then the first ten kept; only true starts on.
export function cleanSwitches(list) {
  return (Array.isArray(list) ? list : []).filter((s) => isRecord(s) && typeof s.label === 'string').slice(0, MAX_SWITCHES)
    .map((s) => ({ label: s.label, on: s.on === true }));
}

const sw = (label, on = false) => ({ label, on });

const presets = [
  {
    name: 'What makes a good holiday?',
    params: {
      title: 'What makes a good holiday?',
      switches: [sw('Somewhere warm', true), sw('Good food'), sw('No phone signal'), sw('Long walks', true), sw('A city to explore'), sw('Time by the sea')],
      summary: '{n} of {m} ticked: that is your kind of holiday.',
      caption: 'Flip the ones that matter to you.',
    },
  },
  {
    name: 'Dealbreakers',
    params: {
      title: 'Flatmate dealbreakers',
      switches: [sw('Leaves the washing-up'), sw('Plays music late'), sw('Never buys milk'), sw('Borrows without asking'), sw('Long showers')],
      summary: 'N of M are dealbreakers for you.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['switches'],
  properties: {
    title: { type: 'string' },
    switches: {
      type: 'array', minItems: 2, maxItems: MAX_SWITCHES,
      items: { type: 'object', additionalProperties: false, required: ['label'], properties: { label: { type: 'string' }, on: { type: 'boolean', default: false } } },
    },
    summary: { type: 'string' },
    caption: { type: 'string' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-ts-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-ts-list', 'display:grid;gap:.4rem'),
    r('.pg-ts-row', 'display:flex;align-items:center;justify-content:space-between;gap:1rem;width:100%;text-align:left;padding:.55rem .8rem;'
      + 'border-radius:12px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.05);color:var(--ink,#e9eef8);font:inherit;cursor:pointer;'
      + 'transition:border-color .2s,background .2s'),
    r('.pg-ts-row.on', 'border-color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.pg-ts-track', 'flex:none;position:relative;width:44px;height:24px;border-radius:999px;background:#2a3650;transition:background .2s'),
    r('.pg-ts-knob', 'position:absolute;top:3px;left:3px;width:18px;height:18px;border-radius:50%;background:#fff;transition:transform .2s'),
    r('.pg-ts-row.on .pg-ts-track', 'background:linear-gradient(90deg,#2dd4bf,#22d3ee)'),
    r('.pg-ts-row.on .pg-ts-knob', 'transform:translateX(20px)'),
    r('.pg-ts-row:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-ts-count', 'text-align:right;margin-top:.6rem;color:var(--ink-dim,#cdd6e6);font-variant-numeric:tabular-nums'),
    r('.pg-ts-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-ts-reduce .pg-ts-track,#' + id + '.pg-ts-reduce .pg-ts-knob,#' + id + '.pg-ts-reduce .pg-ts-row{transition:none}',
  ].join('\n');
}

function script(summary) {
  return [
    'var SUMMARY=' + scriptJson(summary) + ';',
    "var rows=$$('[data-role=\"switch\"]'),count=$('[data-role=\"count\"]');",
    'if(!rows.length||!count)return;',
    "if(reduced)root.classList.add('pg-ts-reduce');",
    // {n}, {m}, and N and M standing as words of their own, in one pass so that no number is read again.
    "function line(n,m){if(!SUMMARY)return n+' of '+m+' on';",
    "return SUMMARY.replace(/\\{n\\}|\\{m\\}|\\bN\\b|\\bM\\b/g,function(t){return String(t==='{n}'||t==='N'?n:m);});}",
    "function update(){var n=rows.filter(function(r){return r.classList.contains('on');}).length;count.textContent=line(n,rows.length);}",
    "rows.forEach(function(r){r.addEventListener('click',function(){var on=!r.classList.contains('on');r.classList.toggle('on',on);",
    "r.setAttribute('aria-checked',on?'true':'false');update();});});",
    'update();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const list = cleanSwitches(p.switches);
  const summary = typeof p.summary === 'string' && p.summary.trim() !== '' ? p.summary : '';
  const rows = list.map((s) => '<button type="button" class="pg-ts-row' + (s.on ? ' on' : '') + '" data-role="switch" role="switch" aria-checked="' + s.on + '">'
    + '<span class="pg-ts-label">' + esc(s.label) + '</span><span class="pg-ts-track" aria-hidden="true"><span class="pg-ts-knob"></span></span></button>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-ts-title', p.title)
    + '<div class="pg-ts-list">' + rows + '</div>'
    + '<div class="pg-readout pg-ts-count" data-role="count" aria-live="polite">0 of ' + list.length + ' on</div>'
    + textDiv('pg-ts-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(summary) };
}

export default Object.freeze({
  id: 'toggle-switches',
  name: 'Toggles',
  category: 'ui',
  description: 'A set of on/off switches with a live summary of how many are on.',
  paramsSchema,
  presets,
  build,
});
