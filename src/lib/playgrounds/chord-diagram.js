// Chord shapes: buttons for named chords; the pressed one is drawn as a fretboard diagram.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { toNum, isRecord, textDiv } from './helpers.js';

const MAX_CHORDS = 10;

// Six frets per chord, lowest string first: -1 muted, 0 open, 1 and up pressed; not a number mutes.
export function cleanFrets(frets) {
  const list = Array.isArray(frets) ? frets.slice(0, 6) : [];
  const out = list.map((f) => Math.round(toNum(f, -1)));
  while (out.length < 6) out.push(-1);
  return out;
}

export function cleanChords(chords) {
  return (Array.isArray(chords) ? chords : []).slice(0, MAX_CHORDS).map((c) => {
    if (!isRecord(c)) return { name: '?', frets: cleanFrets([]) };
    return { name: typeof c.name === 'string' && c.name !== '' ? c.name : '?', frets: cleanFrets(c.frets) };
  });
}

const chord = (name, frets) => ({ name, frets });

const presets = [
  {
    name: 'First chords to learn',
    params: {
      title: 'Five chords to start with',
      caption: 'Strings run from the low E on the left to the high E on the right; × means do not play that string.',
      chords: [
        chord('E minor', [0, 2, 2, 0, 0, 0]),
        chord('A minor', [-1, 0, 2, 2, 1, 0]),
        chord('C major', [-1, 3, 2, 0, 1, 0]),
        chord('G major', [3, 2, 0, 0, 0, 3]),
        chord('D major', [-1, -1, 0, 2, 3, 2]),
      ],
    },
  },
  {
    name: 'Three-chord songs',
    params: {
      title: 'G, C and D: three chords, hundreds of songs',
      caption: 'Change between them in time and you can play along with a great deal of folk and rock.',
      chords: [
        chord('G', [3, 2, 0, 0, 0, 3]),
        chord('C', [-1, 3, 2, 0, 1, 0]),
        chord('D', [-1, -1, 0, 2, 3, 2]),
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['chords'],
  properties: {
    title: { type: 'string' },
    caption: { type: 'string' },
    chords: {
      type: 'array', minItems: 2, maxItems: MAX_CHORDS,
      items: {
        type: 'object', additionalProperties: false, required: ['name', 'frets'],
        properties: { name: { type: 'string' }, frets: { type: 'array', minItems: 6, maxItems: 6, items: { type: 'number' } } },
      },
    },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-cd-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-cd-chords', 'display:flex;flex-wrap:wrap;gap:.45rem;justify-content:center'),
    r('.pg-cd-btn', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.4rem .9rem;font:inherit;cursor:pointer;min-height:38px;transition:border-color .15s'),
    r('.pg-cd-btn[aria-pressed="true"]', 'border-color:#22d3ee;color:#22d3ee'),
    r('.pg-cd-board', 'display:flex;justify-content:center;margin-top:.8rem'),
    r('.pg-cd-svg', 'width:100%;max-width:200px;height:auto;display:block'),
    r('.pg-cd-readout', 'text-align:center;font-weight:600;color:#22d3ee;margin-top:.4rem;font-size:1.1rem'),
    r('.pg-cd-cap', 'text-align:center;margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-cd-reduce .pg-cd-btn{transition:none}',
  ].join('\n');
}

function script(chords) {
  return [
    'var CHORDS=' + scriptJson(chords) + ',NS=\'http://www.w3.org/2000/svg\',LINE=\'#3a4a66\',DIM=\'#cdd6e6\',DOT=\'#22d3ee\';',
    "var buttons=$$('[data-role=\"chord\"]'),svg=$('[data-role=\"svg\"]'),readout=$('[data-role=\"readout\"]');",
    'if(!buttons.length||!svg||!readout)return;',
    "if(reduced)root.classList.add('pg-cd-reduce');",
    "function el(tag,a){var e=document.createElementNS(NS,tag);for(var k in a)e.setAttribute(k,String(a[k]));svg.appendChild(e);return e;}",
    'function draw(i){var c=CHORDS[i],top=0;',
    'c.frets.forEach(function(f){if(f>top)top=f;});',
    'var rows=Math.max(4,top),h=(240-50-20)/rows,bottom=50+rows*h;',
    'while(svg.firstChild)svg.removeChild(svg.firstChild);',
    "for(var s=0;s<6;s++)el('line',{x1:30+s*28,y1:50,x2:30+s*28,y2:bottom,stroke:LINE,'stroke-width':1.5});",
    "for(var k=0;k<=rows;k++)el('line',{x1:30,y1:50+k*h,x2:170,y2:50+k*h,stroke:LINE,'stroke-width':k?1.5:4});",
    'c.frets.forEach(function(f,s){var x=30+s*28;',
    "if(f===-1){var t=el('text',{x:x,y:36,'text-anchor':'middle','dominant-baseline':'central','font-size':16,'font-weight':700,fill:DIM});t.textContent='×';}",
    "else if(f===0)el('circle',{cx:x,cy:32,r:6,fill:'none',stroke:DIM,'stroke-width':2});",
    "else if(f>0)el('circle',{cx:x,cy:50+(f-0.5)*h,r:8,fill:DOT});",
    '});',
    "buttons.forEach(function(b,j){b.setAttribute('aria-pressed',j===i?'true':'false');});",
    'readout.textContent=c.name;}',
    "buttons.forEach(function(b,i){b.addEventListener('click',function(){draw(i);});});",
    'draw(0);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const chords = cleanChords(p.chords);
  const buttons = chords.map((c, i) => '<button type="button" class="pg-cd-btn" data-role="chord" aria-pressed="' + (i ? 'false' : 'true') + '">'
    + esc(c.name) + '</button>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-cd-title', p.title)
    + '<div class="pg-cd-chords">' + buttons + '</div>'
    + '<div class="pg-cd-board"><svg class="pg-cd-svg" data-role="svg" viewBox="0 0 200 240" role="img" aria-label="Guitar chord diagram"></svg></div>'
    + '<div class="pg-readout pg-cd-readout" data-role="readout" aria-live="polite"></div>'
    + textDiv('pg-cd-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(chords) };
}

export default Object.freeze({
  id: 'chord-diagram',
  name: 'Chord shapes',
  category: 'music',
  description: 'Tap a chord to see where your fingers go on a guitar fretboard.',
  paramsSchema,
  presets,
  build,
});
