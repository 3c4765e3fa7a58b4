// Decision flow: answer questions, follow the branches to an outcome; a breadcrumb trail records the path.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textDiv } from './helpers.js';

// The node map as [id, node] pairs (a map written as an object literal would lose an id such as
// "__proto__"); each node keeps its question, its outcome when present, and its choices.
export function cleanNodes(nodes) {
  if (!isRecord(nodes)) return [];
  return Object.keys(nodes).map((id) => {
    const n = isRecord(nodes[id]) ? nodes[id] : {};
    const out = { q: typeof n.q === 'string' ? n.q : '…' };
    if (Object.hasOwn(n, 'outcome') && n.outcome !== undefined) out.outcome = n.outcome == null ? '' : String(n.outcome);
    out.options = (Array.isArray(n.options) ? n.options : []).map((o) => {
      const r = isRecord(o) ? o : {};
      return { label: typeof r.label === 'string' && r.label !== '' ? r.label : '…', to: typeof r.to === 'string' ? r.to : '' };
    });
    return [id, out];
  });
}

const ask = (q, ...options) => ({ q, options: options.map(([label, to]) => ({ label, to })) });
const end = (outcome) => ({ outcome });

const presets = [
  {
    name: 'Should you send that text?',
    params: {
      title: 'Should you send that text?',
      caption: 'A light-hearted guide, not advice.',
      start: 'late',
      nodes: {
        late: ask('Is it after 11 pm?', ['Yes', 'angry'], ['No', 'angry']),
        angry: ask('Are you writing it while angry?', ['Yes', 'wait'], ['No', 'clear']),
        wait: end('Save it as a draft and read it again in the morning.'),
        clear: ask('Would you be happy for them to show it to a friend?', ['Yes', 'send'], ['Not really', 'call']),
        send: end('Send it.'),
        call: end('Call them instead: tone is easier to hear than to read.'),
      },
    },
  },
  {
    name: 'What to cook',
    params: {
      title: 'What to cook tonight',
      start: 'time',
      nodes: {
        time: ask('How much time do you have?', ['Under 20 minutes', 'quick'], ['About an hour', 'hour']),
        quick: ask('Is there bread in the house?', ['Yes', 'toast'], ['No', 'pasta']),
        toast: end('Cheese on toast with a tomato salad.'),
        pasta: end('Pasta with garlic, olive oil and chilli.'),
        hour: ask('Do you want something warming?', ['Yes', 'stew'], ['No', 'salad']),
        stew: end('A lentil and vegetable stew.'),
        salad: end('A roast vegetable and grain salad.'),
      },
    },
  },
];

const nodeSchema = {
  type: 'object', additionalProperties: false, required: [],
  properties: {
    q: { type: 'string' },
    outcome: { type: 'string' },
    options: {
      type: 'array',
      items: { type: 'object', additionalProperties: false, required: ['label', 'to'], properties: { label: { type: 'string' }, to: { type: 'string' } } },
    },
  },
};

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['start', 'nodes'],
  properties: {
    title: { type: 'string' },
    caption: { type: 'string' },
    start: { type: 'string' },
    nodes: { type: 'object', additionalProperties: nodeSchema },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-dt-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-dt-crumbs', 'font-size:.82rem;color:var(--ink-faint,#717d99);min-height:1.3em;margin-bottom:.5rem;line-height:1.6'),
    r('.pg-dt-crumbs b', 'color:#22d3ee'),
    r('.pg-dt-sep', 'margin:0 .4rem;color:var(--ink-faint,#717d99)'),
    r('.pg-dt-card', 'border:1px solid var(--line,#23304a);border-radius:14px;padding:1rem 1.1rem;background:rgba(140,160,200,.05);outline:none'),
    r('.pg-dt-q', 'color:var(--ink,#e9eef8);font-weight:600;font-size:1.05rem;margin-bottom:.7rem'),
    r('.pg-dt-opts', 'display:flex;flex-wrap:wrap;gap:.5rem'),
    r('.pg-dt-opt', 'border-radius:999px;border:1px solid #22d3ee;background:rgba(34,211,238,.08);color:var(--ink,#e9eef8);padding:.45rem 1rem;'
      + 'font:inherit;cursor:pointer;min-height:40px'),
    r('.pg-dt-opt:hover', 'background:rgba(34,211,238,.18)'),
    r('.pg-dt-flag', 'font-size:.7rem;text-transform:uppercase;letter-spacing:.1em;color:#818cf8;font-weight:700;margin-bottom:.3rem'),
    r('.pg-dt-outcome', 'font-weight:700;font-size:1.25rem;color:#fff;text-shadow:0 0 18px rgba(129,140,248,.45);line-height:1.35'),
    r('.pg-dt-warn', 'color:#f472b6'),
    r('.pg-dt-actions', 'margin-top:.7rem'),
    r('.pg-dt-restart', 'border-radius:999px;border:1px solid var(--line,#23304a);background:transparent;color:var(--ink-dim,#cdd6e6);'
      + 'padding:.35rem .9rem;font:inherit;font-size:.85rem;cursor:pointer'),
    r('.pg-dt-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script(start, nodes) {
  return [
    'var START=' + scriptJson(start) + ',ENTRIES=' + scriptJson(nodes) + ';',
    "var crumbs=$('[data-role=\"crumbs\"]'),card=$('[data-role=\"card\"]'),restart=$('[data-role=\"restart\"]');",
    'if(!crumbs||!card||!restart)return;',
    'var NODES={},has=Object.prototype.hasOwnProperty;',
    // defineProperty keeps an id such as "__proto__" an own entry.
    'ENTRIES.forEach(function(e){Object.defineProperty(NODES,e[0],{value:e[1],enumerable:true,configurable:true,writable:true});});',
    'var cur=START,path=[];',
    "function el(tag,cls,txt){var e=document.createElement(tag);if(cls)e.className=cls;if(txt!==undefined)e.textContent=txt;return e;}",
    'function render(focus){',
    "crumbs.textContent='';",
    "path.forEach(function(p,i){if(i)crumbs.appendChild(el('span','pg-dt-sep','›'));var c=el('span','pg-dt-crumb');",
    "c.appendChild(document.createTextNode(p.question+' '));c.appendChild(el('b','',p.label));crumbs.appendChild(c);});",
    "card.textContent='';var node=has.call(NODES,cur)?NODES[cur]:null,ended=true;",
    "if(!node)card.appendChild(el('div','pg-dt-warn','Dead end — that branch points nowhere.'));",
    "else if(has.call(node,'outcome')){card.appendChild(el('div','pg-dt-flag','Outcome'));card.appendChild(el('div','pg-dt-outcome',node.outcome));}",
    "else{ended=false;card.appendChild(el('div','pg-dt-q',node.q));",
    "if(!node.options.length)card.appendChild(el('div','pg-dt-warn','No options here — check the flow.'));",
    "else{var row=el('div','pg-dt-opts');node.options.forEach(function(o){var b=el('button','pg-dt-opt',o.label);b.type='button';",
    "b.addEventListener('click',function(){path.push({question:node.q,label:o.label});cur=o.to;render(true);});row.appendChild(b);});",
    'card.appendChild(row);}}',
    'restart.hidden=!(ended||path.length);',
    'if(focus){var first=card.querySelector(\'button\');(first||card).focus();}',
    '}',
    "restart.addEventListener('click',function(){cur=START;path=[];render(true);});",
    'render(false);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const start = typeof p.start === 'string' ? p.start : '';
  const html = '<div class="pg-stage">'
    + textDiv('pg-dt-title', p.title)
    + '<div class="pg-dt-crumbs" data-role="crumbs" aria-live="polite"></div>'
    + '<div class="pg-dt-card" data-role="card" tabindex="-1"></div>'
    + '<div class="pg-dt-actions"><button type="button" class="pg-dt-restart" data-role="restart" hidden>Start over</button></div>'
    + textDiv('pg-dt-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(start, cleanNodes(p.nodes)) };
}

export default Object.freeze({
  id: 'decision-tree',
  name: 'Decision flow',
  category: 'diagram',
  description: 'Answer a few questions and follow the branches to an outcome.',
  paramsSchema,
  presets,
  build,
});
