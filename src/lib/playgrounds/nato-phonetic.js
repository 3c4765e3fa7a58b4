// NATO alphabet: each letter and digit the reader types becomes a chip with its code word.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { textOr as text, textDiv, placeholderSchema, textFieldRules } from './helpers.js';

export const WORDS = Object.freeze({
  A: 'Alpha', B: 'Bravo', C: 'Charlie', D: 'Delta', E: 'Echo', F: 'Foxtrot', G: 'Golf', H: 'Hotel', I: 'India', J: 'Juliett',
  K: 'Kilo', L: 'Lima', M: 'Mike', N: 'November', O: 'Oscar', P: 'Papa', Q: 'Quebec', R: 'Romeo', S: 'Sierra', T: 'Tango',
  U: 'Uniform', V: 'Victor', W: 'Whiskey', X: 'X-ray', Y: 'Yankee', Z: 'Zulu',
  0: 'Zero', 1: 'One', 2: 'Two', 3: 'Three', 4: 'Four', 5: 'Five', 6: 'Six', 7: 'Seven', 8: 'Eight', 9: 'Nine',
});

const PLACEHOLDER = 'Type your name…';

const presets = [
  {
    name: 'Spell your name',
    params: {
      title: 'Spell your name the way a pilot would',
      placeholder: PLACEHOLDER,
      caption: 'Used by pilots, police and call centres so that B never sounds like D over a bad line.',
    },
  },
  {
    name: 'Read out a postcode',
    params: {
      title: 'Read out a postcode',
      placeholder: 'SW1A 1AA',
      caption: 'Letters become code words; digits are said as ordinary numbers.',
    },
  },
];

const paramsSchema = placeholderSchema(PLACEHOLDER);

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-nato-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    ...textFieldRules(r, 'pg-nato'),
    r('.pg-nato-out', 'display:flex;flex-wrap:wrap;gap:.45rem;margin-top:.8rem;min-height:3.2rem;align-items:flex-start'),
    r('.pg-nato-chip', 'display:grid;justify-items:center;gap:.1rem;padding:.35rem .6rem;border-radius:10px;border:1px solid #2dd4bf;'
      + 'background:rgba(45,212,191,.07);min-width:3.2rem'),
    r('.pg-nato-ch', 'font-size:.72rem;color:#22d3ee;text-transform:uppercase;font-weight:700'),
    r('.pg-nato-word', 'color:#fff;font-weight:600'),
    r('.pg-nato-br', 'flex-basis:100%;height:0'),
    r('.pg-nato-empty', 'color:#717d99;font-style:italic'),
    r('.pg-nato-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script() {
  return [
    'var WORDS=' + scriptJson(WORDS) + ';',
    "var input=$('[data-role=\"in\"]'),out=$('[data-role=\"out\"]');",
    'if(!input||!out)return;',
    "function el(cls,txt){var e=document.createElement('span');e.className=cls;if(txt!==undefined)e.textContent=txt;return e;}",
    'function render(){var s=String(input.value),chips=0,last=null;out.textContent=\'\';',
    'for(var i=0;i<s.length;i++){var c=s.charAt(i),k=c.toUpperCase();',
    "if(c===' '||c==='\\t'){if(last==='chip'){out.appendChild(el('pg-nato-br'));last='br';}continue;}",
    'if(!Object.prototype.hasOwnProperty.call(WORDS,k))continue;',
    "var chip=el('pg-nato-chip');chip.appendChild(el('pg-nato-ch',c));chip.appendChild(el('pg-nato-word',WORDS[k]));out.appendChild(chip);chips++;last='chip';}",
    "if(!chips){out.textContent='';out.appendChild(el('pg-nato-empty','…'));}}",
    "input.addEventListener('input',render);",
    'render();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const html = '<div class="pg-stage">'
    + textDiv('pg-nato-title', p.title)
    + '<div class="pg-nato-field"><label for="' + id + '-in">Your text</label>'
    + '<input class="pg-nato-input" id="' + id + '-in" data-role="in" type="text" autocomplete="off" spellcheck="false"'
    + ' placeholder="' + esc(text(p.placeholder, PLACEHOLDER)) + '"></div>'
    + '<div class="pg-nato-out" data-role="out" aria-live="polite"></div>'
    + textDiv('pg-nato-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script() };
}

export default Object.freeze({
  id: 'nato-phonetic',
  name: 'NATO alphabet',
  category: 'language',
  description: 'Spell anything out in the NATO phonetic alphabet — type and watch each letter become its codeword.',
  paramsSchema,
  presets,
  build,
});
