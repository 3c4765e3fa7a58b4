// Branching scenario: choices move the reader through authored scenes, changing a score, to an outcome.
import { str, rules, buttonRules, textDiv, COERCE_JS } from './helpers.js';

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['start', 'nodes'],
  properties: {
    intro: { type: 'string', title: 'Opening context', 'x-control': 'textarea' },
    start: { type: 'string', title: 'Starting node id' },
    scoreLabel: { type: 'string', title: 'Optional score label', default: 'Score' },
    showScore: { type: 'boolean', title: 'Show score while playing', default: true },
    nodes: {
      type: 'array',
      title: 'Scenes and outcomes',
      minItems: 2,
      maxItems: 30,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['id'],
        properties: {
          id: { type: 'string', title: 'Node id' },
          text: { type: 'string', title: 'Scene/question', 'x-control': 'textarea' },
          outcome: { type: 'string', title: 'Outcome text (leave blank for a question)', 'x-control': 'textarea' },
          options: {
            type: 'array',
            title: 'Choices',
            maxItems: 5,
            items: {
              type: 'object',
              additionalProperties: false,
              required: ['label', 'to'],
              properties: {
                label: { type: 'string' },
                to: { type: 'string', title: 'Destination node id' },
                score: { type: 'number', title: 'Score change', default: 0 },
                feedback: { type: 'string', title: 'Optional consequence shown in the trail' },
              },
            },
          },
        },
      },
    },
  },
};

const go = (label, to, score, feedback) => ({ label, to, score, feedback });
const end = (id, outcome) => ({ id, outcome });

const presets = [
  {
    name: 'A difficult project conversation',
    params: {
      intro: 'You lead a small team. The project is two weeks behind, and the data migration is the biggest unknown.',
      start: 'open',
      scoreLabel: 'Trust',
      showScore: true,
      nodes: [
        {
          id: 'open',
          text: 'Priya, who owns the migration, has missed two check-ins. You have ten minutes with her before the steering meeting.',
          options: [
            go('Ask what is getting in the way', 'listen', 2, 'She relaxes a little'),
            go('Tell her the deadline is not moving', 'pressure', -1, 'She goes quiet'),
            go('Say nothing now and raise it at the meeting', 'escalate', -2, 'She hears it second-hand'),
          ],
        },
        {
          id: 'listen',
          text: 'Priya says the old database holds three times the records anyone estimated, and she has been working evenings to hide the gap.',
          options: [
            go('Thank her and take her new estimate to the steering group', 'reset', 2, 'You carry the bad news yourself'),
            go('Ask her to keep going and sort it out quietly', 'burnout', -2, 'The gap stays hidden'),
          ],
        },
        {
          id: 'pressure',
          text: 'Priya says the estimate was never realistic and asks whether you have looked at the data yourself.',
          options: [
            go('Apologise and ask her to walk you through it', 'listen', 1, 'Some trust comes back'),
            go('Say the date is the date', 'standoff', -2, 'The door closes'),
          ],
        },
        {
          id: 'escalate',
          text: 'In the meeting the sponsor asks Priya directly why the migration is late. She is caught off guard.',
          options: [
            go('Step in and say you should have spoken to her first', 'repair', 1, 'You own the mistake'),
            go('Let her answer on her own', 'standoff', -1, 'She is left exposed'),
          ],
        },
        end('reset', 'The steering group moves the date by three weeks and adds a contractor. Priya\'s estimate proves right, and she raises problems early from then on.'),
        end('burnout', 'The work stays hidden until Priya is off sick in week six. The date slips anyway, and by more.'),
        end('standoff', 'The conversation ends in silence. The real size of the problem comes out a month later, with less time to fix it.'),
        end('repair', 'An awkward hour, but the true estimate is on the table. You book a proper one-to-one with Priya for the next morning.'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-bs-intro', 'color:var(--ink-dim,#cdd6e6);margin:0 0 .8rem;line-height:1.5'),
    r('.pg-bs-top', 'display:flex;justify-content:space-between;align-items:baseline;gap:1rem;font-size:.82rem;color:var(--ink-faint,#717d99)'),
    r('.pg-bs-score', 'font-size:.82rem;font-weight:700;color:#22d3ee'),
    r('.pg-bs-trail', 'display:flex;flex-wrap:wrap;gap:.35rem;margin:.5rem 0;min-height:.2rem'),
    r('.pg-bs-chip', 'font-size:.75rem;padding:.15rem .6rem;border-radius:999px;border:1px solid rgba(129,140,248,.45);color:var(--ink-dim,#cdd6e6);'
      + 'background:rgba(129,140,248,.08)'),
    r('.pg-bs-card', 'border:1px solid var(--line,#23304a);border-radius:14px;padding:1rem 1.1rem;background:rgba(140,160,200,.05)'),
    r('.pg-bs-h', 'margin:0 0 .8rem;color:#fff;font-size:1.02rem;font-weight:600;line-height:1.45'),
    r('.pg-bs-choices', 'display:grid;gap:.5rem'),
    r('.pg-bs-choice', 'text-align:left;min-height:44px;border-radius:10px;padding:.55rem .8rem;font:500 .92rem system-ui;cursor:pointer;'
      + 'border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8)'),
    r('.pg-bs-choice:hover', 'border-color:#22d3ee'),
    r('.pg-bs-choice:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-bs-note', 'color:var(--ink-dim,#cdd6e6);margin:0'),
    r('.pg-bs-outcome', 'color:var(--ink,#e9eef8);line-height:1.55;margin:0;border-left:3px solid #2dd4bf;padding-left:.7rem'),
    r('.pg-bs-actions', 'display:flex;gap:.5rem;margin-top:.8rem'),
    ...buttonRules(r, '.pg-bs-actions button'),
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  'var NODES={};',
  'arr(CONFIG.nodes,30).forEach(function(n){n=rec(n);var id=txt(n.id);if(!id)return;',
  'NODES[id]={text:txt(n.text)||\'Choose what happens next.\',outcome:txt(n.outcome),',
  "options:arr(n.options,5).map(rec).filter(function(o){return txt(o.label)!==''&&txt(o.to)!=='';}).map(function(o){var s=num(o.score);",
  'return {label:txt(o.label),to:txt(o.to),score:isNaN(s)?0:s,feedback:txt(o.feedback)};})};});',
  "var START=txt(CONFIG.start),LABEL=txt(CONFIG.scoreLabel)||'Score',SHOW=CONFIG.showScore!==false;",
  'var progress=$(\'[data-role="progress"]\'),scoreEl=$(\'[data-role="score"]\'),trail=$(\'[data-role="trail"]\'),card=$(\'[data-role="card"]\'),',
  'back=$(\'[data-role="back"]\'),restart=$(\'[data-role="restart"]\');',
  'if(!progress||!scoreEl||!trail||!card||!back||!restart)return;',
  'var at=START,score=0,history=[];',
  'function el(tag,cls,text){var e=document.createElement(tag);e.className=cls;if(text!==undefined)e.textContent=text;return e;}',
  'function has(id){return Object.prototype.hasOwnProperty.call(NODES,id);}',
  'function choose(o){history.push({node:at,label:o.label,feedback:o.feedback,score:score});score+=o.score;at=o.to;render();}',
  'function finish(msg,cls){card.appendChild(el(\'p\',cls,msg));restart.hidden=false;}',
  'function render(){',
  "progress.textContent='Decision '+(history.length+1);scoreEl.textContent=SHOW?LABEL+': '+score:'';",
  "back.hidden=!history.length;restart.hidden=true;trail.innerHTML='';card.innerHTML='';",
  "history.forEach(function(h){trail.appendChild(el('span','pg-bs-chip',h.label+(h.feedback?' · '+h.feedback:'')));});",
  "if(!has(at)){finish('This path is incomplete. The author needs to connect “'+at+'”.','pg-bs-note');return;}",
  'var node=NODES[at];',
  "if(node.outcome){progress.textContent='Outcome';finish(node.outcome,'pg-bs-outcome');restart.focus();return;}",
  "if(history.length>=30){finish('This path has gone in a circle. Start again and choose another route.','pg-bs-note');return;}",
  "card.appendChild(el('h4','pg-bs-h',node.text));",
  "if(!node.options.length){finish('No choices are connected from this scene.','pg-bs-note');return;}",
  "var box=el('div','pg-bs-choices');",
  "node.options.forEach(function(o){var btn=el('button','pg-bs-choice',o.label);btn.type='button';btn.addEventListener('click',function(){choose(o);});box.appendChild(btn);});",
  'card.appendChild(box);',
  '}',
  "back.addEventListener('click',function(){var h=history.pop();if(!h)return;at=h.node;score=h.score;render();});",
  "restart.addEventListener('click',function(){at=START;score=0;history=[];render();});",
  'render();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-bs-intro', str(p.intro))
    + '<div class="pg-readout pg-bs-top"><span data-role="progress"></span><span class="pg-bs-score" data-role="score"></span></div>'
    + '<div class="pg-bs-trail" data-role="trail" aria-label="Choices made"></div>'
    + '<div class="pg-bs-card" data-role="card" aria-live="polite"></div>'
    + '<div class="pg-controls pg-bs-actions"><button type="button" data-role="back" hidden>‹ Back</button>'
    + '<button type="button" data-role="restart" hidden>Start over ↺</button></div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'branching-scenario',
  name: 'Branching scenario',
  category: 'narrative',
  description: 'A choose-your-path case study — decisions move through authored scenes, optionally changing a score before an outcome.',
  paramsSchema,
  presets,
  build,
});
