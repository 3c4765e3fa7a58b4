// Quiz reveal: step through cards, each hiding its answer behind a Reveal button, with a tally.
import { esc } from './esc.js';
import { str, textOr, list, rules, buttonRules, textDiv, COERCE_JS } from './helpers.js';

const MAX = 20;

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['cards'],
  properties: {
    title: { type: 'string', title: 'Optional label above the cards' },
    cards: {
      type: 'array',
      minItems: 1,
      maxItems: MAX,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['prompt', 'answer'],
        properties: {
          prompt: { type: 'string', title: 'The question / claim shown first' },
          answer: { type: 'string', title: 'The answer revealed on click' },
          detail: { type: 'string', title: 'Optional extra detail under the answer' },
        },
      },
    },
    revealLabel: { type: 'string', title: 'Reveal-button label', default: 'Reveal' },
    scoreLabel: { type: 'string', title: 'If set, shows a self-scored "I got it" button with this label' },
  },
};

const card = (prompt, answer, detail) => ({ prompt, answer, detail });

const presets = [
  {
    name: 'Spot the error',
    params: {
      title: 'Each claim has something wrong with it',
      revealLabel: 'Show the truth',
      cards: [
        card('The Great Wall of China is visible from the Moon with the naked eye.', 'It is not.', 'The wall is only a few metres wide; from the Moon, about 384,000 km away, no single building can be picked out.'),
        card('Napoleon was unusually short.', 'He was about average.', 'At roughly 1.69 m he was ordinary for a Frenchman of his day; French inches, longer than English ones, helped the myth along.'),
        card('Lightning never strikes the same place twice.', 'It often does.', 'Tall buildings are hit again and again: the Empire State Building takes around twenty strikes a year.'),
        card('Goldfish have a three-second memory.', 'They remember for months.', 'Goldfish can be trained to push levers and to expect food at a set time, and keep what they learn.'),
      ],
    },
  },
  {
    name: 'Test yourself',
    params: {
      title: 'Quick-fire general knowledge',
      revealLabel: 'Reveal',
      scoreLabel: 'I got it',
      cards: [
        card('What is the chemical symbol for sodium?', 'Na', 'From its Latin name, natrium.'),
        card('How many bones are in the adult human skeleton?', '206', 'A newborn has nearer 300; many fuse as the body grows.'),
        card('Who wrote Pride and Prejudice?', 'Jane Austen', 'It was published in 1813.'),
        card('What gas do plants take in to make sugars by photosynthesis?', 'Carbon dioxide', 'They give out oxygen as a by-product.'),
        card('How fast does light travel in a vacuum?', '299,792,458 metres per second', 'Exactly: since 1983 the metre has been defined by it.'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-qz-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .6rem'),
    r('.pg-qz-status', 'display:flex;justify-content:space-between;gap:1rem;font-size:.82rem;color:var(--ink-faint,#717d99);margin-bottom:.5rem'),
    r('.pg-qz-status b', 'color:var(--ink,#e9eef8)'),
    r('.pg-qz-card', 'border:1px solid var(--line,#23304a);border-radius:14px;padding:1rem 1.1rem;background:rgba(140,160,200,.05);min-height:8rem'),
    r('.pg-qz-prompt', 'color:#fff;font-size:1.05rem;line-height:1.45;margin-bottom:.8rem'),
    r('.pg-qz-reveal', 'min-height:40px;border-radius:999px;padding:.4rem 1rem;font:600 .85rem system-ui;cursor:pointer;'
      + 'border:1px solid #22d3ee;color:#22d3ee;background:rgba(34,211,238,.08)'),
    r('.pg-qz-reveal:disabled', 'opacity:.4;cursor:default'),
    r('.pg-qz-answer', 'margin-top:.8rem;padding-top:.7rem;border-top:1px dashed var(--line,#23304a)'),
    r('.pg-qz-anstext', 'color:#22d3ee;font-weight:600'),
    r('.pg-qz-detail', 'color:var(--ink-dim,#cdd6e6);font-size:.9rem;margin-top:.3rem;line-height:1.5'),
    r('.pg-qz-controls', 'display:flex;flex-wrap:wrap;gap:.5rem;justify-content:space-between;margin-top:.8rem'),
    r('.pg-qz-steps', 'display:flex;gap:.5rem'),
    ...buttonRules(r, '.pg-qz-controls button'),
    r('.pg-qz-controls .is-got', 'border-color:#2dd4bf;color:#2dd4bf;background:rgba(45,212,191,.12)'),
  ].join('\n');
}

const SCRIPT = [
  COERCE_JS,
  'var CARDS=arr(CONFIG.cards,' + MAX + ').map(function(c){c=rec(c);return {prompt:txt(c.prompt),answer:txt(c.answer),detail:txt(c.detail)};});',
  'var idx=$(\'[data-role="idx"]\'),prompt=$(\'[data-role="prompt"]\'),reveal=$(\'[data-role="reveal"]\'),answer=$(\'[data-role="answer"]\'),',
  'anstext=$(\'[data-role="anstext"]\'),detail=$(\'[data-role="detail"]\'),prev=$(\'[data-role="prev"]\'),next=$(\'[data-role="next"]\'),',
  'seenEl=$(\'[data-role="seencount"]\'),gotEl=$(\'[data-role="gotcount"]\'),score=$(\'[data-role="score"]\');',
  'if(!idx||!prompt||!reveal||!answer||!anstext||!detail||!prev||!next||!seenEl||!CARDS.length)return;',
  'var at=0,seen={},got={};',
  'function size(o){var n=0;for(var k in o)if(o.hasOwnProperty(k))n++;return n;}',
  'function tally(){seenEl.textContent=String(size(seen));if(gotEl)gotEl.textContent=String(size(got));',
  "if(score){score.disabled=!seen[at];score.classList[got[at]?'add':'remove']('is-got');score.setAttribute('aria-pressed',got[at]?'true':'false');}}",
  'function show(i){',
  'at=Math.min(CARDS.length-1,Math.max(0,i));var c=CARDS[at];',
  'idx.textContent=String(at+1);prompt.textContent=c.prompt;anstext.textContent=c.answer;detail.textContent=c.detail;',
  'answer.hidden=true;reveal.disabled=false;prev.disabled=at===0;next.disabled=at===CARDS.length-1;',
  'tally();if(score)score.disabled=true;',
  '}',
  "reveal.addEventListener('click',function(){answer.hidden=false;reveal.disabled=true;seen[at]=true;tally();});",
  "if(score)score.addEventListener('click',function(){if(!seen[at])return;if(got[at])delete got[at];else got[at]=true;tally();});",
  "prev.addEventListener('click',function(){show(at-1);});",
  "next.addEventListener('click',function(){show(at+1);});",
  'show(0);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const count = list(p.cards).slice(0, MAX).length;
  const scoreLabel = str(p.scoreLabel);
  const tally = scoreLabel
    ? 'got <b data-role="gotcount">0</b>/<b data-role="seencount">0</b>'
    : 'seen <b data-role="seencount">0</b> of <b data-role="total">' + count + '</b>';
  const html = '<div class="pg-stage">'
    + textDiv('pg-qz-title', str(p.title))
    + '<div class="pg-readout pg-qz-status"><span>card <b data-role="idx">1</b> of <b>' + count + '</b></span><span>' + tally + '</span></div>'
    + '<div class="pg-qz-card" data-role="card" aria-live="polite">'
    + '<div class="pg-qz-prompt" data-role="prompt"></div>'
    + '<button type="button" class="pg-qz-reveal" data-role="reveal">' + esc(textOr(p.revealLabel, 'Reveal')) + '</button>'
    + '<div class="pg-qz-answer" data-role="answer" hidden><div class="pg-qz-anstext" data-role="anstext"></div>'
    + '<div class="pg-qz-detail" data-role="detail"></div></div>'
    + '</div>'
    + '<div class="pg-controls pg-qz-controls"><div class="pg-qz-steps" role="group" aria-label="Step through cards">'
    + '<button type="button" data-role="prev">‹ Prev</button><button type="button" data-role="next">Next ›</button></div>'
    + (scoreLabel ? '<button type="button" data-role="score" aria-pressed="false" disabled>' + esc(scoreLabel) + '</button>' : '')
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'quiz-reveal',
  name: 'Quiz reveal',
  category: 'narrative',
  description: 'Step through cards — each hides an answer behind a Reveal button, with Prev/Next and a "seen k of N" tally. For spot-the-error and test-yourself sets.',
  paramsSchema,
  presets,
  build,
});
