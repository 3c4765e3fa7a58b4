// Morse code: what the reader types, spelled in International Morse, and flashed through a lamp.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { esc } from './esc.js';
import { textOr as text, textDiv, placeholderSchema, textFieldRules } from './helpers.js';

// International Morse code for the letters and digits, "." a dot and "-" a dash.
export const MORSE = Object.freeze({
  A: '.-', B: '-...', C: '-.-.', D: '-..', E: '.', F: '..-.', G: '--.', H: '....', I: '..', J: '.---', K: '-.-', L: '.-..', M: '--',
  N: '-.', O: '---', P: '.--.', Q: '--.-', R: '.-.', S: '...', T: '-', U: '..-', V: '...-', W: '.--', X: '-..-', Y: '-.--', Z: '--..',
  0: '-----', 1: '.----', 2: '..---', 3: '...--', 4: '....-', 5: '.....', 6: '-....', 7: '--...', 8: '---..', 9: '----.',
});

const PLACEHOLDER = 'Type a message…';

const presets = [
  {
    name: 'Type a message',
    params: {
      title: 'Your name in Morse',
      placeholder: 'Type your name…',
      caption: 'A dash lasts three dots; the gap between letters is three dots long, between words seven.',
    },
  },
  {
    name: 'SOS',
    params: {
      title: 'Three short, three long, three short',
      placeholder: 'Try SOS',
      caption: 'SOS was chosen because it is easy to send and hard to mistake, not because it stands for anything.',
    },
  },
];

const paramsSchema = placeholderSchema(PLACEHOLDER);

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-mc-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    ...textFieldRules(r, 'pg-mc'),
    r('.pg-mc-out', 'margin-top:.7rem;min-height:1.8em;color:#22d3ee;font-size:1.25rem;letter-spacing:.12em;word-spacing:.1em;white-space:pre-wrap;'
      + 'overflow-wrap:anywhere;line-height:1.5'),
    r('.pg-mc-empty', 'color:var(--ink-faint,#717d99)'),
    r('.pg-mc-row', 'display:flex;align-items:center;gap:1rem;margin-top:.8rem'),
    r('.pg-mc-go', 'border-radius:999px;border:1px solid #2dd4bf;background:rgba(45,212,191,.12);color:#2dd4bf;padding:.4rem 1.1rem;'
      + 'font:inherit;font-weight:600;cursor:pointer;min-height:40px'),
    r('.pg-mc-go:disabled', 'opacity:.5;cursor:default'),
    r('.pg-mc-lamp', 'width:28px;height:28px;border-radius:50%;background:#1a2336;border:1px solid var(--line,#23304a);transition:background .04s,box-shadow .04s'),
    r('.pg-mc-lamp.on', 'background:#fbbf24;border-color:#fbbf24;box-shadow:0 0 24px 8px rgba(251,191,36,.6)'),
    '#' + id + '.pg-mc-reduce .pg-mc-go,#' + id + '.pg-mc-reduce .pg-mc-lamp{display:none}',
    r('.pg-mc-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script() {
  return [
    LIFECYCLE_SCRIPT,
    'var MORSE=' + scriptJson(MORSE) + ',UNIT=200;',
    "var input=$('[data-role=\"input\"]'),out=$('[data-role=\"out\"]'),go=$('[data-role=\"go\"]'),lamp=$('[data-role=\"lamp\"]');",
    'if(!input||!out)return;',
    "if(reduced)root.classList.add('pg-mc-reduce');",
    // Words: runs of characters that have a code, split at every run of characters that have none.
    "function words(s){var w=[],cur=[];s=String(s).toUpperCase();for(var i=0;i<s.length;i++){var c=s.charAt(i);",
    'if(Object.prototype.hasOwnProperty.call(MORSE,c))cur.push(MORSE[c]);else if(cur.length){w.push(cur);cur=[];}}',
    'if(cur.length)w.push(cur);return w;}',
    "function shown(code){return code.replace(/\\./g,'·').replace(/-/g,'−');}",
    'function render(){var w=words(input.value);',
    "if(!w.length){out.textContent='';var e=document.createElement('span');e.className='pg-mc-empty';e.textContent='…';out.appendChild(e);return;}",
    "out.textContent=w.map(function(l){return l.map(shown).join(' ');}).join('  /  ');}",
    "input.addEventListener('input',render);",
    'render();',
    'if(!go||!lamp||reduced)return;',
    'var jobs=[];',
    "function off(){lamp.classList.remove('on');}",
    'function clear(){jobs.forEach(function(j){life.cancel(j);});jobs=[];off();}',
    "go.addEventListener('click',function(){clear();var w=words(input.value);if(!w.length){go.disabled=false;return;}",
    'var t=0;w.forEach(function(letters,wi){if(wi)t+=7*UNIT;letters.forEach(function(code,li){if(li)t+=3*UNIT;',
    'for(var k=0;k<code.length;k++){if(k)t+=UNIT;var len=(code.charAt(k)===\'-\'?3:1)*UNIT;',
    "jobs.push(life.later(function(){lamp.classList.add('on');},t));jobs.push(life.later(off,t+len));t+=len;}});});",
    'go.disabled=true;jobs.push(life.later(function(){off();go.disabled=false;jobs=[];},t+UNIT));});',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-mc-title', p.title)
    + '<div class="pg-mc-field"><label for="' + id + '-msg">Message</label>'
    + '<input class="pg-mc-input" id="' + id + '-msg" data-role="input" type="text" autocomplete="off" autocapitalize="characters" spellcheck="false"'
    + ' placeholder="' + esc(text(p.placeholder, PLACEHOLDER)) + '"></div>'
    + '<div class="pg-readout pg-mc-out" data-role="out" aria-live="polite"><span class="pg-mc-empty">…</span></div>'
    + '<div class="pg-mc-row"><button type="button" class="pg-mc-go" data-role="go">Flash it</button>'
    + '<span class="pg-mc-lamp" data-role="lamp" aria-hidden="true"></span></div>'
    + textDiv('pg-mc-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script() };
}

export default Object.freeze({
  id: 'morse-code',
  name: 'Morse code',
  category: 'language',
  description: 'Type a message to see it spelled out in Morse, then flash it through a blinking lamp.',
  paramsSchema,
  presets,
  build,
});
