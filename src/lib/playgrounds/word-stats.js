// Word counter: live word, character and sentence counts with reading and speaking times.
import { esc } from './esc.js';
import { objectOf, nonBlankOr, clampRound, rules, titleHtml, titleRule } from './helpers.js';

const PLACEHOLDER = 'Type or paste anything…';

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the text box', 'x-inline': true },
  placeholder: { type: 'string', title: 'Placeholder text', default: PLACEHOLDER },
  wpm: { type: 'number', title: 'Reading speed (words per minute)', default: 200, minimum: 50, maximum: 1000 },
});

const presets = [
  { name: 'How long is your speech?', params: { title: 'How long is your speech?', placeholder: 'Paste your speech here…', wpm: 130 } },
  { name: 'Tweet length check', params: { title: 'Tweet length check', placeholder: 'Draft your post here…', wpm: 200 } },
];

function css(id) {
  const r = rules(id);
  return [
    titleRule(r, 'ws'),
    r('.pg-ws-text', 'box-sizing:border-box;width:100%;min-height:8rem;resize:vertical;font:16px/1.5 system-ui;padding:.6rem .75rem;border-radius:10px;'
      + 'border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8)'),
    r('.pg-ws-grid', 'display:grid;grid-template-columns:repeat(2,1fr);gap:.5rem;margin-top:.7rem'),
    r('.pg-ws-cell', 'border:1px solid var(--line,#23304a);border-radius:10px;padding:.5rem .6rem;background:rgba(140,160,200,.05)'),
    r('.pg-ws-cell span', 'display:block;font-size:.7rem;letter-spacing:.05em;text-transform:uppercase;color:var(--ink-faint,#717d99)'),
    r('.pg-ws-cell b', 'display:block;font-size:1.25rem;font-variant-numeric:tabular-nums'),
    '@media (min-width:560px){',
    r('.pg-ws-grid', 'grid-template-columns:repeat(5,1fr)'),
    '}',
  ].join('\n');
}

function script(wpm) {
  return [
    'var WPM=' + wpm + ';',
    "var text=$('[data-role=\"text\"]'),out={words:$('[data-role=\"words\"]'),chars:$('[data-role=\"chars\"]'),",
    "sentences:$('[data-role=\"sentences\"]'),read:$('[data-role=\"read\"]'),speak:$('[data-role=\"speak\"]')};",
    'if(!text||!out.words||!out.chars||!out.sentences||!out.read||!out.speak)return;',
    'if(!(WPM>0))WPM=200;',
    "function mins(words,rate){return words?Math.ceil(words/rate)+' min':'<1 min';}",
    'function show(){var t=text.value,trimmed=t.replace(/^\\s+|\\s+$/g,\'\'),words=trimmed?trimmed.split(/\\s+/).length:0;',
    'var ends=t.match(/[.!?]+/g);',
    'out.words.textContent=String(words);out.chars.textContent=String(t.length);out.sentences.textContent=String(ends?ends.length:0);',
    'out.read.textContent=mins(words,WPM);out.speak.textContent=mins(words,130);}',
    "text.addEventListener('input',show);",
    'show();',
  ].join('\n');
}

const cell = (role, label, start) => '<div class="pg-ws-cell"><span>' + label + '</span><b data-role="' + role + '">' + start + '</b></div>';

function build(params, id) {
  const p = params || {};
  const wpm = clampRound(p.wpm, 50, 1000, 200);
  const placeholder = nonBlankOr(p.placeholder, PLACEHOLDER).slice(0, 120);
  const html = '<div class="pg-stage">'
    + titleHtml('ws', p.title)
    + '<textarea class="pg-ws-text" data-role="text" rows="5" placeholder="' + esc(placeholder) + '" aria-label="Text to count"></textarea>'
    + '<div class="pg-readout pg-ws-grid">'
    + cell('words', 'Words', '0') + cell('chars', 'Characters', '0') + cell('sentences', 'Sentences', '0')
    + cell('read', 'Reading time', '&lt;1 min') + cell('speak', 'Speaking time', '&lt;1 min')
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: script(wpm) };
}

export default Object.freeze({
  id: 'word-stats',
  name: 'Word counter',
  category: 'tool',
  description: 'Type or paste text to get live word, character and sentence counts plus a reading and speaking time.',
  paramsSchema,
  presets,
  build,
});
