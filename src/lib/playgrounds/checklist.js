// Checklist: tap items off; a bar and a count follow, and a done box shows once every item is ticked.
import { esc } from './esc.js';
import { objectOf, str, nonBlankOr, list, rules, rootRule, titleHtml, titleRule, captionHtml, reduceJs } from './helpers.js';

const MAX_ITEMS = 16;
const DONE = 'All done. 🎉';

export const itemsOf = (items) => list(items).filter((s) => typeof s === 'string').slice(0, MAX_ITEMS);

const paramsSchema = objectOf(['items'], {
  title: { type: 'string', title: 'Optional label above the list', 'x-inline': true },
  items: { type: 'array', title: 'Items', minItems: 2, maxItems: MAX_ITEMS, items: { type: 'string' } },
  doneText: { type: 'string', title: 'Text shown when everything is ticked', default: DONE },
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'Morning routine',
    params: {
      title: 'Morning routine',
      items: ['Drink a glass of water', 'Make the bed', 'Stretch for five minutes', 'Eat breakfast', 'Look over today’s calendar'],
      doneText: 'Ready for the day.',
    },
  },
  {
    name: 'Weekend trip packing',
    params: {
      title: 'Packed for the weekend?',
      items: ['Toothbrush and toothpaste', 'Phone charger', 'Two changes of clothes', 'Pyjamas', 'Wallet and keys', 'Refillable water bottle'],
      doneText: 'All packed. Have a good trip!',
      caption: 'Tick things off as they go in the bag.',
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'ck'),
    r('.pg-ck-list', 'display:grid;gap:.4rem'),
    r('.pg-ck-item', 'display:flex;align-items:center;gap:.7rem;width:100%;min-height:44px;padding:.45rem .7rem;text-align:left;cursor:pointer;'
      + 'border:1px solid var(--line,#23304a);border-radius:10px;background:rgba(140,160,200,.05);color:var(--ink,#e9eef8);font:inherit'),
    r('.pg-ck-item:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-ck-box', 'flex:none;display:inline-flex;align-items:center;justify-content:center;width:1.3rem;height:1.3rem;border-radius:6px;'
      + 'border:2px solid var(--ink-faint,#717d99);color:#04060c;font-size:.85rem;font-weight:800'),
    r('.pg-ck-item[aria-checked="true"] .pg-ck-box', 'background:#2dd4bf;border-color:#2dd4bf'),
    r('.pg-ck-item[aria-checked="true"] .pg-ck-label', 'text-decoration:line-through;color:var(--ink-faint,#717d99)'),
    r('.pg-ck-bar', 'height:8px;margin-top:.8rem;border-radius:999px;background:rgba(140,160,200,.14);overflow:hidden'),
    r('.pg-ck-fill', 'display:block;height:100%;width:0;border-radius:999px;background:linear-gradient(90deg,#2dd4bf,#22d3ee,#818cf8);transition:width .35s ease-out'),
    r('.pg-ck-foot', 'display:flex;justify-content:space-between;align-items:center;gap:.6rem;margin-top:.5rem;font-size:.85rem'),
    r('.pg-ck-reset', 'cursor:pointer'),
    r('.pg-ck-done', 'margin-top:.7rem;padding:.7rem .9rem;border-radius:10px;border:1px solid #2dd4bf;background:rgba(45,212,191,.1);'
      + 'color:var(--ink,#e9eef8);font-weight:600;text-align:center'),
    r('.pg-ck-done[hidden]', 'display:none'),
    r('.pg-ck-caption', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    rootRule(id, 'pg-ck-reduce', '.pg-ck-fill', 'transition:none'),
  ].join('\n');
}

const SCRIPT = [
  "var items=$$('[data-role=\"item\"]'),fill=$('[data-role=\"fill\"]'),count=$('[data-role=\"count\"]'),done=$('[data-role=\"done\"]'),reset=$('[data-role=\"reset\"]');",
  'if(!fill||!count||!done)return;',
  reduceJs('ck'),
  "function on(b){return b.getAttribute('aria-checked')==='true';}",
  "function set(b,v){b.setAttribute('aria-checked',v?'true':'false');var box=b.querySelector('.pg-ck-box');if(box)box.textContent=v?'✓':'';}",
  'function paint(){var n=items.filter(on).length,all=items.length;',
  "fill.style.width=(all?n/all*100:0)+'%';count.textContent=n+' of '+all+' done';done.hidden=!(all&&n===all);}",
  "items.forEach(function(b){b.addEventListener('click',function(){set(b,!on(b));paint();});});",
  "if(reset)reset.addEventListener('click',function(){items.forEach(function(b){set(b,false);});paint();});",
  'paint();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const items = itemsOf(p.items);
  const rows = items.map((t) => '<button type="button" class="pg-ck-item" role="checkbox" aria-checked="false" data-role="item">'
    + '<span class="pg-ck-box" aria-hidden="true"></span><span class="pg-ck-label">' + esc(t) + '</span></button>').join('');
  const html = '<div class="pg-stage">'
    + titleHtml('ck', p.title)
    + '<div class="pg-ck-list">' + rows + '</div>'
    + '<div class="pg-ck-bar"><span class="pg-ck-fill" data-role="fill"></span></div>'
    + '<div class="pg-ck-foot"><span class="pg-readout" data-role="count" aria-live="polite">0 of ' + items.length + ' done</span>'
    + '<button type="button" class="pg-ck-reset" data-role="reset">Reset</button></div>'
    + '<div class="pg-ck-done" data-role="done" hidden>' + esc(nonBlankOr(p.doneText, DONE)) + '</div>'
    + captionHtml('ck', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'checklist',
  name: 'Checklist',
  category: 'tool',
  description: 'A tappable checklist that tracks your progress as you tick things off.',
  paramsSchema,
  presets,
  build,
});
