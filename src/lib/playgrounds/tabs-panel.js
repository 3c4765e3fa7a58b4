// Tabs: a strip of tabs over short panels of text; one panel shows at a time.
import { esc } from './esc.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textDiv } from './helpers.js';

const MAX_TABS = 6;
const str = (v) => (v === null || v === undefined ? '' : String(v));

export function cleanTabs(tabs) {
  return (Array.isArray(tabs) ? tabs : []).filter(isRecord).slice(0, MAX_TABS).map((t) => ({ label: str(t.label), body: str(t.body) }));
}

const tab = (label, body) => ({ label, body });

const presets = [
  {
    name: 'Three ways to look at it',
    params: {
      title: 'Working from home: three ways to look at it',
      tabs: [
        tab('For you', 'No commute gives most people back an hour a day, but the line between work and home blurs.'),
        tab('For the team', 'Fewer interruptions for deep work; harder to pick things up by overhearing them.'),
        tab('For the city', 'Quieter trains and roads, and emptier sandwich shops at lunchtime.'),
      ],
      caption: 'None of these is the whole story.',
    },
  },
  {
    name: 'Tea vs coffee vs neither',
    params: {
      title: 'Tea, coffee or neither?',
      tabs: [
        tab('Tea', 'A mug of black tea has roughly 40–50 mg of caffeine, and takes three to five minutes to brew.'),
        tab('Coffee', 'A mug of filter coffee has around 90–140 mg of caffeine: about twice as much as tea.'),
        tab('Neither', 'Water, herbal infusions or hot milk: no caffeine at all, and often a better night’s sleep.'),
      ],
      caption: 'Caffeine figures vary with the leaf, the bean and the brew.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['tabs'],
  properties: {
    title: { type: 'string' },
    caption: { type: 'string' },
    tabs: {
      type: 'array', minItems: 2, maxItems: MAX_TABS,
      items: { type: 'object', additionalProperties: false, required: ['label', 'body'], properties: { label: { type: 'string' }, body: { type: 'string' } } },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-tp-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-tp-bar', 'display:flex;flex-wrap:wrap;gap:.3rem'),
    r('.pg-tp-tab', 'border-radius:10px 10px 0 0;border:1px solid var(--line,#23304a);border-bottom:0;background:rgba(140,160,200,.05);'
      + 'color:var(--ink-dim,#cdd6e6);padding:.45rem .9rem;font:inherit;cursor:pointer'),
    r('.pg-tp-tab.active', 'color:#22d3ee;background:rgba(34,211,238,.1);font-weight:600;border-color:#22d3ee'),
    r('.pg-tp-tab:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-tp-body', 'border:1px solid var(--line,#23304a);border-radius:0 12px 12px 12px;padding:.9rem 1rem;min-height:3em;'
      + 'color:var(--ink,#e9eef8);line-height:1.5;background:rgba(140,160,200,.03)'),
    r('.pg-tp-panel[hidden]', 'display:none'),
    r('.pg-tp-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

const SCRIPT = [
  "var tabs=$$('[data-role=\"tab\"]'),panels=$$('[data-role=\"panel\"]');",
  'if(!tabs.length)return;',
  "function select(i){tabs.forEach(function(t,j){t.classList.toggle('active',j===i);t.setAttribute('aria-selected',j===i?'true':'false');});",
  'panels.forEach(function(p,j){p.hidden=j!==i;});}',
  "tabs.forEach(function(t,i){t.addEventListener('click',function(){select(i);});",
  "t.addEventListener('keydown',function(e){if(e.key==='Enter'||e.key===' '||e.key==='Spacebar'){e.preventDefault();select(i);}});});",
  'select(0);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const tabs = cleanTabs(p.tabs);
  const bar = tabs.map((t, i) => '<button type="button" class="pg-tp-tab' + (i ? '' : ' active') + '" data-role="tab" role="tab" id="' + id + '-tab' + i + '"'
    + ' aria-controls="' + id + '-panel' + i + '" aria-selected="' + (i ? 'false' : 'true') + '" data-i="' + i + '">' + esc(t.label) + '</button>').join('');
  const panels = tabs.map((t, i) => '<div class="pg-tp-panel" data-role="panel" role="tabpanel" id="' + id + '-panel' + i + '" aria-labelledby="' + id + '-tab' + i + '"'
    + (i ? ' hidden' : '') + '>' + esc(t.body) + '</div>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-tp-title', p.title)
    + '<div class="pg-tp-bar" role="tablist">' + bar + '</div>'
    + '<div class="pg-tp-body">' + panels + '</div>'
    + textDiv('pg-tp-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + SCRIPT };
}

export default Object.freeze({
  id: 'tabs-panel',
  name: 'Tabs',
  category: 'ui',
  description: 'Switch between a few short panels of text with tabs — use to compare a handful of takes on one thing.',
  paramsSchema,
  presets,
  build,
});
