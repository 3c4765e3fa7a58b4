// Algorithm builder: flowchart steps the reader puts in order, then checks against the solution.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { moveButtons, REORDER_SCRIPT } from './reorder.js';
import { isRecord, textOr as text } from './helpers.js';

const MAX_STEPS = 12;
const SHAPES = ['start', 'process', 'decision', 'input', 'end'];
const PROMPT = 'Arrange the flowchart into the correct order.';
const HINT = 'Look for the start and end shapes, then place each decision after the information it needs.';

// The first 12 steps, ids filled in from their index (counted before unlabelled steps are dropped).
export function cleanSteps(steps) {
  return (Array.isArray(steps) ? steps : []).slice(0, MAX_STEPS).map((s, i) => {
    const r = isRecord(s) ? s : {};
    return {
      id: typeof r.id === 'string' && r.id !== '' ? r.id : 'step-' + i,
      label: typeof r.label === 'string' ? r.label : '',
      shape: SHAPES.includes(r.shape) ? r.shape : 'process',
      note: text(r.note),
    };
  }).filter((s) => s.label !== '');
}

// The fixed opening order: from the third step on, then the first two.
export function opening(steps) {
  return steps.length > 2 ? [...steps.slice(2), ...steps.slice(0, 2)] : [...steps];
}

const step = (id, label, shape, note) => ({ id, label, shape, note });

const presets = [
  {
    name: 'Find the largest number',
    params: {
      prompt: 'Put the steps in order so the flowchart finds the largest number in a list.',
      steps: [
        step('start', 'Start', 'start', 'Every flowchart has one way in.'),
        step('read', 'Read the list of numbers', 'input', 'The algorithm needs its input before it can compare anything.'),
        step('first', 'Set largest to the first number', 'process', 'A starting guess: the first number is the largest seen so far.'),
        step('more', 'Any numbers left to check?', 'decision', 'The loop runs until every number has been looked at.'),
        step('compare', 'If the next number is bigger, it becomes largest', 'process', 'Each comparison keeps the best so far.'),
        step('show', 'Show largest', 'process', 'Once the list is used up, the answer is ready.'),
        step('end', 'End', 'end', 'And one way out.'),
      ],
      solution: ['start', 'read', 'first', 'more', 'compare', 'show', 'end'],
      hint: 'You cannot compare numbers before you have read them, and the loop check comes before each comparison.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['steps', 'solution'],
  properties: {
    prompt: { type: 'string', title: 'Challenge prompt' },
    steps: {
      type: 'array', title: 'Available flowchart nodes', minItems: 3, maxItems: MAX_STEPS,
      items: {
        type: 'object', additionalProperties: false, required: ['id', 'label'],
        properties: {
          id: { type: 'string', title: 'Short unique id' },
          label: { type: 'string' },
          shape: { type: 'string', enum: SHAPES, default: 'process' },
          note: { type: 'string', title: 'Optional explanation revealed in the solution' },
        },
      },
    },
    solution: { type: 'array', title: 'Correct order (node ids)', minItems: 3, maxItems: MAX_STEPS, items: { type: 'string' } },
    hint: { type: 'string', title: 'Hint' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-ab-prompt', 'color:var(--ink-dim,#cdd6e6);margin:0 0 .8rem'),
    r('.pg-ab-flow', 'list-style:none;margin:0;padding:0;display:grid;gap:1.5rem;max-width:38rem'),
    r('.pg-ab-node', 'position:relative;display:flex;align-items:center;gap:.8rem;min-height:58px;box-sizing:border-box;padding:.5rem .7rem;'
      + 'border-radius:12px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);cursor:grab;transition:opacity .15s,border-color .15s'),
    r('.pg-ab-node:not(:last-child)::after', 'content:"↓";position:absolute;left:50%;bottom:-1.45rem;transform:translateX(-50%);color:#22d3ee;font-weight:700'),
    r('.pg-ab-node:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-ab-node.is-drag', 'opacity:.45'),
    r('.pg-ab-node.is-over', 'border-color:#22d3ee;box-shadow:0 0 0 1px #22d3ee'),
    r('.pg-ab-node.is-right', 'border-color:#2dd4bf;background:rgba(45,212,191,.12)'),
    r('.pg-ab-node.is-wrong', 'border-color:#fb7185'),
    r('.pg-ab-shape', 'flex:none;width:2.1rem;height:2.1rem;display:grid;place-items:center'),
    r('.pg-ab-shape i', 'display:block;width:2.1rem;height:2.1rem;box-sizing:border-box;border:2px solid #22d3ee;background:rgba(34,211,238,.12)'),
    r('.pg-ab-start i,#' + id + ' .pg-ab-end i', 'border-radius:50%'),
    r('.pg-ab-process i', 'border-radius:3px'),
    r('.pg-ab-decision i', 'width:1.75rem;height:1.75rem;transform:rotate(45deg)'),
    r('.pg-ab-input i', 'height:1.5rem;transform:skewX(-18deg)'),
    r('.pg-ab-text', 'flex:1;min-width:0'),
    r('.pg-ab-label', 'display:block;color:#fff'),
    r('.pg-ab-note', 'display:none;color:var(--ink-faint,#717d99);font-size:.8rem;margin-top:.15rem'),
    '#' + id + '.pg-ab-solved .pg-ab-note{display:block}',
    r('.pg-ab-btns', 'display:flex;flex-direction:column;gap:.2rem;flex:none'),
    r('.pg-ab-move', 'border:1px solid var(--line,#23304a);background:transparent;color:var(--ink-dim,#cdd6e6);border-radius:6px;font-size:.7rem;'
      + 'line-height:1;padding:.25rem .45rem;cursor:pointer'),
    r('.pg-ab-move:disabled', 'opacity:.3;cursor:default'),
    r('.pg-ab-actions', 'display:flex;flex-wrap:wrap;gap:.5rem;margin-top:1rem'),
    r('.pg-ab-btn', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.4rem .9rem;font:inherit;font-size:.85rem;cursor:pointer;min-height:38px'),
    r('.pg-ab-btn[data-role="check"]', 'border-color:#22d3ee;color:#22d3ee'),
    r('.pg-ab-status', 'margin-top:.7rem;min-height:1.4em;color:var(--ink-dim,#cdd6e6)'),
    '#' + id + '.pg-ab-reduce .pg-ab-node{transition:none}',
  ].join('\n');
}

function script(openIds, solution, hint) {
  return [
    REORDER_SCRIPT,
    'var OPENING=' + scriptJson(openIds) + ',SOLUTION=' + scriptJson(solution) + ',HINT=' + scriptJson(hint) + ';',
    "var flow=$('[data-role=\"flow\"]'),status=$('[data-role=\"status\"]');",
    'if(!flow||!status)return;',
    "if(reduced)root.classList.add('pg-ab-reduce');",
    "function unmark(){rows().forEach(function(n){n.classList.remove('is-right');n.classList.remove('is-wrong');});}",
    "function changed(kind){relabel(rows());if(kind!=='drag')unmark();}",
    "var rows=reorderable(flow,'[data-role=\"node\"]',changed);",
    "function byId(id){var rs=rows();for(var i=0;i<rs.length;i++)if(rs[i].getAttribute('data-id')===id)return rs[i];return null;}",
    "function say(t){status.textContent=t;}",
    'function check(){var rs=rows(),right=0;rs.forEach(function(n,i){var ok=i<SOLUTION.length&&n.getAttribute(\'data-id\')===SOLUTION[i];',
    "n.classList.toggle('is-right',ok);n.classList.toggle('is-wrong',!ok);if(ok)right++;});",
    "say(right===SOLUTION.length?'Flow complete — every step is connected in the expected order.':right+' of '+SOLUTION.length+' steps are in the expected position.');}",
    "function solve(){SOLUTION.forEach(function(id){var n=byId(id);if(n)flow.appendChild(n);});relabel(rows());",
    "rows().forEach(function(n){n.classList.add('is-right');n.classList.remove('is-wrong');});root.classList.add('pg-ab-solved');say('Solution shown.');}",
    "function reset(){OPENING.forEach(function(id){var n=byId(id);if(n)flow.appendChild(n);});relabel(rows());unmark();",
    "root.classList.remove('pg-ab-solved');say('Flow reset.');}",
    "var acts={check:check,hint:function(){say(HINT);},solution:solve,reset:reset};",
    "Object.keys(acts).forEach(function(k){var b=$('[data-role=\"'+k+'\"]');if(b)b.addEventListener('click',acts[k]);});",
    'relabel(rows());',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const steps = opening(cleanSteps(p.steps));
  const solution = (Array.isArray(p.solution) ? p.solution : []).slice(0, MAX_STEPS).map((s) => (s == null ? '' : String(s)));
  const nodes = steps.map((s) => '<li class="pg-ab-node" data-role="node" data-id="' + esc(s.id) + '" data-label="' + esc(s.label) + '"'
    + ' draggable="true" tabindex="0">'
    + '<span class="pg-ab-shape pg-ab-' + s.shape + '" aria-hidden="true"><i></i></span>'
    + '<span class="pg-ab-text"><span class="pg-ab-label">' + esc(s.label) + '</span>'
    + (s.note ? '<span class="pg-ab-note">' + esc(s.note) + '</span>' : '') + '</span>'
    + '<span class="pg-ab-btns">' + moveButtons(s.label, 'pg-ab-move') + '</span></li>').join('');
  const btn = (role, label) => '<button type="button" class="pg-ab-btn" data-role="' + role + '">' + label + '</button>';
  const html = '<div class="pg-stage">'
    + '<div class="pg-ab-prompt">' + esc(text(p.prompt, PROMPT)) + '</div>'
    + '<ol class="pg-ab-flow" data-role="flow" aria-label="Flowchart workspace">' + nodes + '</ol>'
    + '<div class="pg-ab-actions">' + btn('check', 'Check flow') + btn('hint', 'Hint') + btn('solution', 'Show solution') + btn('reset', 'Reset') + '</div>'
    + '<div class="pg-readout pg-ab-status" data-role="status" aria-live="polite"></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(steps.map((s) => s.id), solution, text(p.hint, HINT)) };
}

export default Object.freeze({
  id: 'algorithm-builder',
  name: 'Algorithm builder',
  category: 'diagram',
  description: 'Arrange flowchart shapes into a working algorithm, then check the flow. Drag, buttons and keyboard all work.',
  paramsSchema,
  presets,
  build,
});
