// Word scramble: unscramble each shuffled word from its hint; guess, reveal or move on.
import { scriptJson } from './build.js';
import { str, list, isRecord, rules, buttonRules, SHUFFLE_JS, textDiv } from './helpers.js';

// Words that are non-blank text, trimmed, with their hints; at most twelve.
export function cleanWords(words) {
  return list(words)
    .filter((w) => isRecord(w) && typeof w.word === 'string' && w.word.trim() !== '')
    .slice(0, 12)
    .map((w) => ({ word: w.word.trim(), hint: str(w.hint) }));
}

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['words'],
  properties: {
    title: { type: 'string' },
    words: {
      type: 'array',
      title: 'Words',
      minItems: 1,
      maxItems: 12,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['word', 'hint'],
        properties: { word: { type: 'string', title: 'Word' }, hint: { type: 'string', title: 'Hint' } },
      },
    },
  },
};

const word = (w, hint) => ({ word: w, hint });

const presets = [
  {
    name: 'Unscramble the capitals',
    params: {
      title: 'Unscramble the capital city',
      words: [
        word('Lisbon', 'Capital of Portugal, on the Tagus estuary'),
        word('Nairobi', 'Capital of Kenya'),
        word('Ottawa', 'Capital of Canada, in Ontario'),
        word('Canberra', 'Capital of Australia, chosen as a compromise between Sydney and Melbourne'),
        word('Hanoi', 'Capital of Vietnam, on the Red River'),
        word('Lima', 'Capital of Peru, on the Pacific coast'),
      ],
    },
  },
  {
    name: 'Fruit bowl',
    params: {
      title: 'What\'s in the fruit bowl?',
      words: [
        word('banana', 'Curved and yellow, and it ripens from green'),
        word('cherry', 'A small red stone fruit that grows in pairs on long stalks'),
        word('apricot', 'An orange stone fruit with velvety skin'),
        word('mango', 'A tropical stone fruit with sweet orange flesh'),
        word('kiwi', 'Fuzzy brown skin, bright green flesh and tiny black seeds'),
        word('pear', 'Narrow at the top, round at the bottom'),
      ],
    },
  },
];

function css(id) {
  const r = rules(id);
  return [
    r('.pg-ws-title', 'font-weight:650;color:var(--ink,#e9eef8);margin:0 0 .7rem'),
    r('.pg-ws-scramble', 'font:700 1.8rem var(--font-display,system-ui);color:#22d3ee;text-transform:uppercase;letter-spacing:.18em;'
      + 'text-align:center;min-height:2.4rem;margin:.3rem 0 .6rem;word-break:break-word'),
    r('.pg-ws-hintline', 'display:flex;gap:.5rem;align-items:baseline;justify-content:center;color:var(--ink-dim,#cdd6e6);margin-bottom:.8rem'),
    r('.pg-ws-tag', 'font-size:.7rem;font-weight:700;text-transform:uppercase;letter-spacing:.06em;color:#fbbf24;'
      + 'border:1px solid rgba(251,191,36,.5);border-radius:999px;padding:.05rem .5rem'),
    r('.pg-row', 'display:flex;flex-wrap:wrap;gap:.5rem;align-items:center;margin-bottom:.6rem'),
    r('.pg-ws-input', 'flex:1 1 12rem;min-height:40px;border-radius:10px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);'
      + 'color:var(--ink,#e9eef8);padding:.4rem .7rem;font:500 1rem system-ui'),
    r('.pg-ws-input:focus', 'outline:2px solid #22d3ee;outline-offset:1px'),
    ...buttonRules(r, '.pg-row button', '.pg-row .pg-ws-check'),
    r('.pg-ws-feedback', 'font-weight:600;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-ws-feedback.ok', 'color:#2dd4bf'),
    r('.pg-ws-feedback.no', 'color:#f472b6'),
    r('.pg-readout', 'font-size:.85rem;color:var(--ink-faint,#717d99)'),
    r('.pg-ws-score', 'color:#fbbf24'),
  ].join('\n');
}

function script(words) {
  return [
    'var WORDS=' + scriptJson(words) + ';',
    'var scr=$(\'[data-role="scramble"]\'),hint=$(\'[data-role="hint"]\'),inp=$(\'[data-role="input"]\'),check=$(\'[data-role="check"]\'),',
    'reveal=$(\'[data-role="reveal"]\'),next=$(\'[data-role="next"]\'),fb=$(\'[data-role="feedback"]\'),prog=$(\'[data-role="progress"]\'),',
    'scoreEl=$(\'[data-role="score"]\');',
    'if(!scr||!hint||!inp||!check||!reveal||!next||!fb||!prog||!scoreEl||!WORDS.length)return;',
    SHUFFLE_JS,
    'var at=0,score=0,solved={};',
    'function scramble(w){',
    "var up=w.toUpperCase(),letters=up.split('');if(letters.length<2)return letters;",
    'shuffle(letters);',
    "for(var n=0;n<20&&letters.length>3&&letters.join('')===up;n++)shuffle(letters);",
    'return letters;',
    '}',
    "function say(t,cls){fb.textContent=t;fb.className='pg-ws-feedback'+(cls?' '+cls:'');}",
    'function show(i){',
    "at=i;scr.textContent=scramble(WORDS[i].word).join(' ');hint.textContent=WORDS[i].hint;inp.value='';say('','');",
    "prog.textContent='Word '+(i+1)+' of '+WORDS.length;",
    '}',
    'function guess(){',
    'var g=inp.value.replace(/^\\s+|\\s+$/g,\'\').toLowerCase();',
    "if(!g){say('Type a guess first.','');return;}",
    "if(g===WORDS[at].word.toLowerCase()){if(!solved[at]){solved[at]=true;score++;scoreEl.textContent=String(score);}say('✓ correct','ok');}",
    "else say('✗ try again','no');",
    '}',
    "check.addEventListener('click',guess);",
    "inp.addEventListener('keydown',function(e){if(e.key==='Enter'){e.preventDefault();guess();}});",
    "reveal.addEventListener('click',function(){say('→ '+WORDS[at].word.toUpperCase(),'');});",
    "next.addEventListener('click',function(){show((at+1)%WORDS.length);inp.focus();});",
    'show(0);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const words = cleanWords(p.words);
  const title = str(p.title);
  const html = '<div class="pg-stage">'
    + textDiv('pg-ws-title', title)
    + '<div class="pg-ws-scramble" data-role="scramble" aria-live="polite"></div>'
    + '<div class="pg-ws-hintline"><span class="pg-ws-tag">Hint</span><span data-role="hint"></span></div>'
    + '<div class="pg-row"><input type="text" class="pg-ws-input" data-role="input" placeholder="Your answer" aria-label="Your answer"'
    + ' autocomplete="off" autocapitalize="off" autocorrect="off" spellcheck="false">'
    + '<button type="button" class="pg-ws-check" data-role="check">Check</button></div>'
    + '<div class="pg-row"><button type="button" data-role="reveal">Reveal</button><button type="button" data-role="next">Next</button>'
    + '<span class="pg-ws-feedback" data-role="feedback" aria-live="polite"></span></div>'
    + '<div class="pg-readout"><span data-role="progress"></span> · Score <b class="pg-ws-score" data-role="score">0</b></div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(words) };
}

export default Object.freeze({
  id: 'word-scramble',
  name: 'Word scramble',
  category: 'game',
  description: 'Unscramble the shuffled word from its hint — guess, reveal, or skip to the next one.',
  paramsSchema,
  presets,
  build,
});
