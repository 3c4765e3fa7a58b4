// Sortable priority: the reader ranks a few items by drag, buttons or keys; the readout names the top pick.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { moveButtons, REORDER_SCRIPT } from './reorder.js';
import { isRecord, textOr as text } from './helpers.js';

const MAX_ITEMS = 8;
const DEFAULT_READOUT = 'Your top pick: {top}.';

export function cleanItems(items) {
  return (Array.isArray(items) ? items : []).slice(0, MAX_ITEMS).map((it) => {
    const r = isRecord(it) ? it : { label: it };
    return { label: r.label == null ? '' : String(r.label), note: text(r.note) };
  });
}

const presets = [
  {
    name: 'What matters on a hard day',
    params: {
      title: 'On a hard day, what helps most?',
      prompt: 'Drag the cards, or use the arrows, until the order feels right.',
      items: [
        { label: 'A proper night’s sleep', note: 'Everything else is harder without it.' },
        { label: 'Ten minutes outside', note: 'Daylight and a short walk.' },
        { label: 'Talking it through with someone' },
        { label: 'A plan for tomorrow', note: 'Three small things, written down.' },
        { label: 'A good meal', note: 'Something warm, eaten sitting down.' },
      ],
      readoutTemplate: 'Your top pick: {top}. Worth protecting on the next hard day.',
    },
  },
  {
    name: 'Rank the priorities',
    params: {
      title: 'Choosing a place to live',
      prompt: 'Put what matters most to you at the top.',
      items: [
        { label: 'Rent or mortgage cost' },
        { label: 'Commute time' },
        { label: 'Space and light' },
        { label: 'Green space nearby' },
        { label: 'Schools and services' },
        { label: 'Friends and family close by' },
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['items'],
  properties: {
    title: { type: 'string', title: 'Optional label above the list' },
    prompt: { type: 'string', title: 'Optional instruction line' },
    items: {
      type: 'array', minItems: 2, maxItems: MAX_ITEMS,
      items: {
        type: 'object', additionalProperties: false, required: ['label'],
        properties: { label: { type: 'string', title: 'Item label' }, note: { type: 'string', title: 'Optional one-line note' } },
      },
    },
    readoutTemplate: { type: 'string', title: 'Readout text; {top} is replaced by the #1 item label' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-sp-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .3rem'),
    r('.pg-sp-prompt', 'font-size:.85rem;color:var(--ink-faint,#717d99);margin:0 0 .7rem'),
    r('.pg-sp-list', 'list-style:none;margin:0;padding:0;display:grid;gap:.45rem'),
    r('.pg-sp-row', 'display:flex;align-items:center;gap:.7rem;padding:.55rem .7rem;border-radius:12px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.06);cursor:grab;transition:opacity .15s,border-color .15s'),
    r('.pg-sp-row:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-sp-row.is-drag', 'opacity:.45'),
    r('.pg-sp-row.is-over', 'border-color:#22d3ee;box-shadow:0 0 0 1px #22d3ee'),
    r('.pg-sp-rank', 'flex:none;width:1.7rem;height:1.7rem;border-radius:50%;background:#22d3ee;color:#04121a;display:grid;place-items:center;'
      + 'font-weight:700;font-size:.85rem'),
    r('.pg-sp-text', 'flex:1;min-width:0'),
    r('.pg-sp-label', 'display:block;color:#fff;font-weight:600'),
    r('.pg-sp-note', 'display:block;color:var(--ink-faint,#717d99);font-size:.8rem;margin-top:.1rem'),
    r('.pg-sp-btns', 'display:flex;flex-direction:column;gap:.2rem;flex:none'),
    r('.pg-sp-move', 'border:1px solid var(--line,#23304a);background:transparent;color:var(--ink-dim,#cdd6e6);border-radius:6px;font-size:.7rem;'
      + 'line-height:1;padding:.25rem .45rem;cursor:pointer'),
    r('.pg-sp-move:disabled', 'opacity:.3;cursor:default'),
    r('.pg-sp-readout', 'margin-top:.8rem;font-weight:600;color:#2dd4bf'),
    '@media (max-width:620px){',
    r('.pg-sp-row', 'flex-wrap:wrap'),
    r('.pg-sp-btns', 'flex-direction:row'),
    '}',
    '#' + id + '.pg-sp-reduce .pg-sp-row{transition:none}',
  ].join('\n');
}

function script(template) {
  return [
    REORDER_SCRIPT,
    'var TEMPLATE=' + scriptJson(template) + ';',
    "var list=$('[data-role=\"list\"]'),readout=$('[data-role=\"readout\"]');",
    'if(!list||!readout)return;',
    "if(reduced)root.classList.add('pg-sp-reduce');",
    'var rows;',
    'function update(){var rs=rows();relabel(rs);',
    "rs.forEach(function(row,i){var rank=row.querySelector('[data-role=\"rank\"]');if(rank)rank.textContent=String(i+1);});",
    "var top=rs.length?rs[0].getAttribute('data-label')||'':'';",
    "readout.textContent=TEMPLATE.replace('{top}',function(){return top;});}",
    "rows=reorderable(list,'[data-role=\"row\"]',update);",
    'update();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const prompt = text(p.prompt);
  const items = cleanItems(p.items);
  const rows = items.map((it, i) => '<li class="pg-sp-row" data-role="row" draggable="true" tabindex="0" data-label="' + esc(it.label) + '">'
    + '<span class="pg-sp-rank" data-role="rank">' + (i + 1) + '</span>'
    + '<span class="pg-sp-text"><span class="pg-sp-label">' + esc(it.label) + '</span>'
    + (it.note ? '<span class="pg-sp-note">' + esc(it.note) + '</span>' : '') + '</span>'
    + '<span class="pg-sp-btns">' + moveButtons(it.label, 'pg-sp-move') + '</span></li>').join('');
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-sp-title">' + esc(title) + '</div>' : '')
    + (prompt ? '<div class="pg-sp-prompt">' + esc(prompt) + '</div>' : '')
    + '<ol class="pg-sp-list" data-role="list" aria-label="Reorderable priority list">' + rows + '</ol>'
    + '<div class="pg-readout pg-sp-readout" data-role="readout" aria-live="polite"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(text(p.readoutTemplate, DEFAULT_READOUT)) };
}

export default Object.freeze({
  id: 'sortable-priority',
  name: 'Sortable priority',
  category: 'interactive',
  description: 'A reorderable list — the reader ranks a few items (drag, buttons, or keyboard) and a readout names their top pick. For reflective "what matters most" exercises.',
  paramsSchema,
  presets,
  build,
});
