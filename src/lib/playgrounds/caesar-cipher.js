// Caesar cipher: the reader's message with every letter shifted along the alphabet by the dial.
import { esc } from './esc.js';
import { RERUN_SCRIPT } from './rerun.js';
import { toNum, textDiv } from './helpers.js';

// Rounded and clamped to 0..25; missing or not a number gives 0.
export const shiftOf = (v) => Math.min(25, Math.max(0, Math.round(toNum(v, 0))));

const presets = [
  {
    name: 'Shift by three (Caesar\'s own)',
    params: {
      title: 'Caesar’s own cipher',
      text: 'Veni, vidi, vici',
      shift: 3,
      caption: 'Suetonius says Julius Caesar wrote to his friends with every letter moved three places on.',
    },
  },
  {
    name: 'Crack the code',
    params: {
      title: 'Can you read this?',
      text: 'Gur dhvpx oebja sbk whzcf bire gur ynml qbt',
      shift: 0,
      caption: 'Slide the shift until the message makes sense. (Hint: the answer is the same distance both ways.)',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: {
    title: { type: 'string' },
    text: { type: 'string', default: '' },
    shift: { type: 'number', minimum: 0, maximum: 25, default: 3 },
    caption: { type: 'string' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-cc-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-cc-field', 'display:grid;gap:.3rem'),
    r('.pg-cc-field label', 'font-weight:600;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-cc-text', 'font:inherit;padding:.55rem .7rem;border-radius:10px;border:1px solid var(--line,#23304a);background:#0b1220;color:var(--ink,#e9eef8)'),
    r('.pg-cc-shiftrow', 'display:flex;align-items:center;gap:.8rem;margin-top:.8rem'),
    r('.pg-cc-shiftrow input', 'flex:1;accent-color:#2dd4bf'),
    r('.pg-cc-val', 'color:#2dd4bf;font-weight:700;min-width:2ch;text-align:right;font-variant-numeric:tabular-nums'),
    r('.pg-cc-outlabel', 'margin-top:.8rem;font-size:.75rem;text-transform:uppercase;letter-spacing:.08em;color:var(--ink-faint,#717d99)'),
    r('.pg-cc-out', 'display:block;margin-top:.25rem;font-family:ui-monospace,SFMono-Regular,Menlo,monospace;color:#22d3ee;font-size:1.05rem;'
      + 'white-space:pre-wrap;overflow-wrap:anywhere;min-height:1.5em'),
    r('.pg-cc-hint', 'margin-top:.5rem;font-size:.85rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-cc-hint b', 'color:#fbbf24'),
    r('.pg-cc-cap', 'margin-top:.6rem;font-size:.8rem;font-style:italic;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

const SCRIPT = [
  "var text=$('[data-role=\"text\"]'),shift=$('[data-role=\"shift\"]'),out=$('[data-role=\"out\"]'),val=$('[data-role=\"shiftval\"]'),dec=$('[data-role=\"dec\"]');",
  'if(!text||!shift||!out)return;',
  'function caesar(s,n){var r=\'\';for(var i=0;i<s.length;i++){var c=s.charCodeAt(i);',
  'if(c>=65&&c<=90)c=(c-65+n)%26+65;else if(c>=97&&c<=122)c=(c-97+n)%26+97;r+=String.fromCharCode(c);}return r;}',
  'function show(){var n=Math.round(Number(shift.value));if(!isFinite(n))n=0;n=((n%26)+26)%26;',
  'if(val)val.textContent=String(n);if(dec)dec.textContent=String((26-n)%26);out.textContent=caesar(text.value,n);}',
  "text.addEventListener('input',show);shift.addEventListener('input',show);shift.addEventListener('change',show);",
  'show();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const message = typeof p.text === 'string' ? p.text : '';
  const n = shiftOf(p.shift);
  const html = '<div class="pg-stage">'
    + textDiv('pg-cc-title', p.title)
    + '<div class="pg-cc-field"><label for="' + id + '-text">Message</label>'
    + '<input class="pg-cc-text" id="' + id + '-text" data-role="text" type="text" value="' + esc(message) + '" placeholder="Type a message…"'
    + ' autocomplete="off" spellcheck="false"></div>'
    + '<div class="pg-cc-shiftrow"><label for="' + id + '-shift">Shift</label>'
    + '<input id="' + id + '-shift" data-role="shift" type="range" min="0" max="25" step="1" value="' + n + '">'
    + '<b class="pg-cc-val" data-role="shiftval">' + n + '</b></div>'
    + '<div class="pg-cc-outlabel">Output</div><output class="pg-readout pg-cc-out" data-role="out" aria-live="polite" for="' + id + '-text ' + id + '-shift"></output>'
    + '<div class="pg-cc-hint">Decode by shifting <b data-role="dec">' + ((26 - n) % 26) + '</b> the other way.</div>'
    + textDiv('pg-cc-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + SCRIPT };
}

export default Object.freeze({
  id: 'caesar-cipher',
  name: 'Caesar cipher',
  category: 'language',
  description: 'Shift the alphabet to encode or decode a message — slide the dial and watch the text change.',
  paramsSchema,
  presets,
  build,
});
