// Relationship network: nodes on a circle joined by links; selecting one highlights its neighbours.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textOr as text } from './helpers.js';

const MAX_NODES = 12;
const MAX_LINKS = 30;
const PROMPT = 'Select a node to explore its relationships.';
const str = (v) => (typeof v === 'string' ? v : '');

export function cleanNodes(nodes) {
  return (Array.isArray(nodes) ? nodes : []).slice(0, MAX_NODES).map((n) => (isRecord(n) ? n : {}))
    .filter((n) => str(n.id) !== '' && str(n.label) !== '')
    .map((n) => ({ id: n.id, label: n.label, group: str(n.group), note: str(n.note) }));
}

export function cleanLinks(links) {
  return (Array.isArray(links) ? links : []).slice(0, MAX_LINKS).map((l) => (isRecord(l) ? l : {}))
    .filter((l) => str(l.from) !== '' && str(l.to) !== '')
    .map((l) => ({ from: l.from, to: l.to, label: str(l.label) }));
}

// Node i of n on a circle of radius 34 about (50, 50), the first at the top, clockwise; two decimals.
export function place(i, n) {
  const a = ((-90 + (360 * i) / n) * Math.PI) / 180;
  const r2 = (v) => Math.round(v * 100) / 100;
  return { x: r2(50 + 34 * Math.cos(a)), y: r2(50 + 34 * Math.sin(a)) };
}

const node = (id, label, group, note) => ({ id, label, group, note });
const link = (from, to, label) => ({ from, to, label });

const presets = [
  {
    name: 'A small creative project',
    params: {
      prompt: 'Select a person to see who they work with on the short film.',
      nodes: [
        node('dir', 'Ama', 'Director', 'Shapes the story and has the final say on every shot.'),
        node('wri', 'Ben', 'Writer', 'Wrote the script and rewrites scenes during the shoot.'),
        node('dop', 'Chloé', 'Camera', 'Director of photography: light, lenses and framing.'),
        node('snd', 'Dev', 'Sound', 'Records dialogue on set and builds the final mix.'),
        node('edi', 'Elif', 'Editor', 'Cuts the footage into the film and sets its rhythm.'),
        node('pro', 'Femi', 'Producer', 'Finds the money, books the locations and keeps the schedule.'),
      ],
      links: [
        link('dir', 'wri', 'develops the script with'),
        link('dir', 'dop', 'plans every shot with'),
        link('dir', 'edi', 'shapes the cut with'),
        link('pro', 'dir', 'sets the budget for'),
        link('dop', 'snd', 'shares the set with'),
        link('snd', 'edi', 'delivers the mix to'),
        link('pro', 'wri', 'commissioned'),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['nodes', 'links'],
  properties: {
    prompt: { type: 'string', title: 'Instruction line' },
    nodes: {
      type: 'array', minItems: 2, maxItems: MAX_NODES,
      items: {
        type: 'object', additionalProperties: false, required: ['id', 'label'],
        properties: {
          id: { type: 'string' }, label: { type: 'string' },
          group: { type: 'string', title: 'Optional group' }, note: { type: 'string', title: 'Description shown when selected' },
        },
      },
    },
    links: {
      type: 'array', minItems: 1, maxItems: MAX_LINKS,
      items: {
        type: 'object', additionalProperties: false, required: ['from', 'to'],
        properties: { from: { type: 'string', title: 'From node id' }, to: { type: 'string', title: 'To node id' }, label: { type: 'string', title: 'Relationship' } },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-rn-prompt', 'color:var(--ink-dim,#cdd6e6);margin:0 0 .7rem'),
    r('.pg-rn-stage', 'position:relative;min-height:360px;border-radius:14px;border:1px solid var(--line,#23304a);'
      + 'background:radial-gradient(circle at 50% 50%,rgba(34,211,238,.08),transparent 65%),rgba(140,160,200,.03)'),
    '@media (max-width:620px){',
    r('.pg-rn-stage', 'min-height:420px'),
    '}',
    r('.pg-rn-lines', 'position:absolute;inset:0;width:100%;height:100%'),
    r('.pg-rn-line', 'stroke:#52617c;stroke-width:.8;vector-effect:non-scaling-stroke;transition:stroke .2s,stroke-width .2s'),
    r('.pg-rn-line.is-on', 'stroke:#22d3ee;stroke-width:2'),
    r('.pg-rn-node', 'position:absolute;transform:translate(-50%,-50%);min-height:48px;min-width:7rem;max-width:9.5rem;box-sizing:border-box;'
      + 'padding:.35rem .7rem;border-radius:999px;border:1px solid var(--line,#23304a);background:#0b1220;color:var(--ink,#e9eef8);'
      + 'font:inherit;cursor:pointer;display:flex;flex-direction:column;align-items:center;justify-content:center;line-height:1.2;z-index:1'),
    r('.pg-rn-node:focus-visible', 'outline:2px solid #fbbf24;outline-offset:2px'),
    r('.pg-rn-node b', 'font-size:.88rem'),
    r('.pg-rn-group', 'font-size:.72rem;color:var(--ink-faint,#717d99)'),
    r('.pg-rn-node.is-on', 'border-color:#22d3ee;background:#0b2230'),
    r('.pg-rn-node.is-near', 'border-color:#2dd4bf'),
    r('.pg-rn-panel', 'margin-top:.8rem;min-height:2.4em;color:var(--ink-dim,#cdd6e6);line-height:1.45'),
    r('.pg-rn-panel b', 'color:var(--ink,#e9eef8)'),
    r('.pg-rn-panel ul,#' + id + ' .pg-rn-all ul', 'margin:.4rem 0 0;padding-left:1.1rem'),
    r('.pg-rn-all', 'margin-top:.6rem;font-size:.88rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-rn-all summary', 'cursor:pointer;color:#22d3ee'),
    '#' + id + '.pg-rn-reduce .pg-rn-line{transition:none}',
  ].join('\n');
}

function script(nodes, links) {
  return [
    'var NODES=' + scriptJson(nodes) + ',LINKS=' + scriptJson(links) + ';',
    "var buttons=$$('[data-role=\"node\"]'),lines=$$('[data-role=\"link\"]'),panel=$('[data-role=\"panel\"]');",
    'if(!buttons.length||!panel)return;',
    "if(reduced)root.classList.add('pg-rn-reduce');",
    "var byId={};NODES.forEach(function(n){if(!Object.prototype.hasOwnProperty.call(byId,n.id))byId[n.id]=n;});",
    'function known(id){return Object.prototype.hasOwnProperty.call(byId,id);}',
    "function b(t){var e=document.createElement('b');e.textContent=t;return e;}",
    'function pick(i){var n=NODES[i],near={};',
    'var mine=LINKS.filter(function(l){return l.from===n.id||l.to===n.id;});',
    'mine.forEach(function(l){near[l.from===n.id?l.to:l.from]=true;});',
    "buttons.forEach(function(btn,j){var id=NODES[j].id;btn.classList.toggle('is-on',j===i);",
    "btn.classList.toggle('is-near',j!==i&&Object.prototype.hasOwnProperty.call(near,id)&&id!==n.id);btn.setAttribute('aria-pressed',j===i?'true':'false');});",
    "lines.forEach(function(line){var f=line.getAttribute('data-from'),t=line.getAttribute('data-to');line.classList.toggle('is-on',f===n.id||t===n.id);});",
    "panel.textContent='';panel.appendChild(b(n.label||n.id));if(n.note)panel.appendChild(document.createTextNode(' — '+n.note));",
    "if(!mine.length){panel.appendChild(document.createElement('br'));panel.appendChild(document.createTextNode('No direct relationships are configured.'));return;}",
    "var ul=document.createElement('ul');mine.forEach(function(l){var other=l.from===n.id?l.to:l.from,li=document.createElement('li');",
    "li.appendChild(b(known(other)?byId[other].label:'Unknown'));if(l.label)li.appendChild(document.createTextNode(' · '+l.label));ul.appendChild(li);});",
    'panel.appendChild(ul);}',
    "buttons.forEach(function(btn,i){btn.addEventListener('click',function(){pick(i);});});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const nodes = cleanNodes(p.nodes);
  const links = cleanLinks(p.links);
  const at = new Map();
  nodes.forEach((n, i) => { if (!at.has(n.id)) at.set(n.id, place(i, nodes.length)); });
  const labelOf = (nid) => (at.has(nid) ? nodes.find((n) => n.id === nid).label : nid);
  const lines = links.filter((l) => at.has(l.from) && at.has(l.to)).map((l) => {
    const a = at.get(l.from);
    const b = at.get(l.to);
    return '<line class="pg-rn-line" data-role="link" data-from="' + esc(l.from) + '" data-to="' + esc(l.to) + '" x1="' + a.x + '" y1="' + a.y
      + '" x2="' + b.x + '" y2="' + b.y + '"/>';
  }).join('');
  const buttons = nodes.map((n, i) => {
    const count = links.filter((l) => l.from === n.id || l.to === n.id).length;
    const pos = place(i, nodes.length);
    return '<button type="button" class="pg-rn-node" data-role="node" data-id="' + esc(n.id) + '" aria-pressed="false"'
      + ' aria-label="' + esc(n.label + ', ' + count + ' connection' + (count === 1 ? '' : 's')) + '" style="left:' + pos.x + '%;top:' + pos.y + '%">'
      + '<b>' + esc(n.label) + '</b>' + (n.group ? '<span class="pg-rn-group">' + esc(n.group) + '</span>' : '') + '</button>';
  }).join('');
  const all = links.map((l) => '<li><b>' + esc(labelOf(l.from)) + '</b> → <b>' + esc(labelOf(l.to)) + '</b>' + (l.label ? ': ' + esc(l.label) : '') + '</li>').join('');
  const html = '<div class="pg-stage">'
    + '<div class="pg-rn-prompt">' + esc(text(p.prompt, PROMPT)) + '</div>'
    + '<div class="pg-rn-stage" data-role="stage">'
    + '<svg class="pg-rn-lines" viewBox="0 0 100 100" preserveAspectRatio="none" aria-hidden="true">' + lines + '</svg>'
    + buttons + '</div>'
    + '<div class="pg-readout pg-rn-panel" data-role="panel" aria-live="polite">Select a node to highlight its direct connections.</div>'
    + '<details class="pg-rn-all"><summary>All relationships</summary><ul>' + all + '</ul></details>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(nodes, links) };
}

export default Object.freeze({
  id: 'relationship-network',
  name: 'Relationship network',
  category: 'diagram',
  description: 'Explore connections between people, ideas, events or organisations through a selectable network and textual relationship list.',
  paramsSchema,
  presets,
  build,
});
