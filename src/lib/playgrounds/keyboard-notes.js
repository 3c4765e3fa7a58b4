// Piano keys: one octave whose highlighted notes light up; tapping a key toggles it. Silent.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { textDiv } from './helpers.js';

export const WHITE = Object.freeze(['C', 'D', 'E', 'F', 'G', 'A', 'B']);
// Each black key and the white key it follows.
export const BLACK = Object.freeze([['C#', 1], ['D#', 2], ['F#', 4], ['G#', 5], ['A#', 6]]);
const KNOWN = new Set([...WHITE, ...BLACK.map(([n]) => n)]);

// Trimmed, upper-cased, ♯ read as #; only the twelve sharp names are kept (flats are not recognised).
export function cleanNotes(list) {
  return (Array.isArray(list) ? list : []).slice(0, 12).filter((n) => typeof n === 'string')
    .map((n) => n.trim().toUpperCase().replace(/♯/g, '#')).filter((n) => KNOWN.has(n));
}

const presets = [
  {
    name: 'A C major chord',
    params: {
      title: 'C major: the first chord most players learn',
      highlight: ['C', 'E', 'G'],
      label: 'C major triad',
      caption: 'Root, major third and fifth: skip a white key between each.',
    },
  },
  {
    name: 'The C major scale',
    params: {
      title: 'The C major scale',
      highlight: ['C', 'D', 'E', 'F', 'G', 'A', 'B'],
      label: 'C major scale',
      caption: 'Every white key from C to B: the only major scale with no sharps or flats.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['highlight'],
  properties: {
    title: { type: 'string' },
    highlight: { type: 'array', maxItems: 12, items: { type: 'string' } },
    label: { type: 'string' },
    caption: { type: 'string' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-kb-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-kb-read', 'display:flex;flex-wrap:wrap;align-items:center;gap:.5rem;margin-bottom:.7rem;font-size:.9rem'),
    r('.pg-kb-tag', 'text-transform:uppercase;letter-spacing:.08em;font-size:.7rem;color:var(--ink-faint,#717d99);font-weight:700'),
    r('.pg-kb-pill', 'border-radius:999px;padding:.1rem .6rem;background:rgba(45,212,191,.14);color:#2dd4bf;font-weight:600'),
    r('.pg-kb-list', 'color:var(--ink,#e9eef8);font-weight:600;white-space:pre-wrap'),
    r('.pg-kb-board', 'position:relative;width:100%;max-width:520px;aspect-ratio:7/4;margin:0 auto;display:flex'),
    r('.pg-kb-key', 'margin:0;padding:0 0 .5rem;font:600 .8rem system-ui;cursor:pointer;display:flex;align-items:flex-end;justify-content:center;'
      + 'box-sizing:border-box;transition:background .12s'),
    r('.pg-kb-white', 'flex:1;height:100%;background:#f3f6fb;color:#1e293b;border:1px solid #94a3b8;border-radius:0 0 8px 8px'),
    r('.pg-kb-black', 'position:absolute;top:0;width:9%;height:62%;transform:translateX(-50%);background:#0b0f19;color:#cbd5e1;'
      + 'border:1px solid #000;border-radius:0 0 6px 6px;box-shadow:0 4px 8px rgba(0,0,0,.5);z-index:1;font-size:.7rem'),
    r('.pg-kb-white.on', 'background:#22d3ee;color:#04121a'),
    r('.pg-kb-black.on', 'background:#818cf8;color:#0b0f19'),
    r('.pg-kb-key:focus-visible', 'outline:3px solid #fbbf24;outline-offset:-3px'),
    r('.pg-kb-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-kb-reduce .pg-kb-key{transition:none}',
  ].join('\n');
}

const ORDER = [...WHITE, ...BLACK.map(([n]) => n)];

function script() {
  return [
    'var ORDER=' + scriptJson(ORDER) + ';',
    "var keys=$$('[data-role=\"key\"]'),list=$('[data-role=\"list\"]');",
    'if(!keys.length||!list)return;',
    "if(reduced)root.classList.add('pg-kb-reduce');",
    "function show(){var lit=keys.filter(function(k){return k.classList.contains('on');}).map(function(k){return k.getAttribute('data-note');});",
    'lit.sort(function(a,b){return ORDER.indexOf(a)-ORDER.indexOf(b);});',
    "list.textContent=lit.length?lit.join('  ·  '):'none — tap a key';}",
    "keys.forEach(function(k){k.addEventListener('click',function(){var on=!k.classList.contains('on');k.classList.toggle('on',on);",
    "k.setAttribute('aria-pressed',on?'true':'false');show();});});",
    'show();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const lit = new Set(cleanNotes(p.highlight));
  const key = (note, cls, style) => '<button type="button" class="pg-kb-key ' + cls + (lit.has(note) ? ' on' : '') + '" data-role="key"'
    + ' data-note="' + note + '" aria-pressed="' + lit.has(note) + '" aria-label="' + note.replace('#', ' sharp') + '"' + style + '>' + note + '</button>';
  const whites = WHITE.map((n) => key(n, 'pg-kb-white', '')).join('');
  const blacks = BLACK.map(([n, after]) => key(n, 'pg-kb-black', ' style="left:' + Math.round((after / 7) * 10000) / 100 + '%"')).join('');
  const label = typeof p.label === 'string' && p.label !== '' ? '<span class="pg-kb-pill">' + esc(p.label) + '</span>' : '';
  const html = '<div class="pg-stage">'
    + textDiv('pg-kb-title', p.title)
    + '<div class="pg-kb-read"><span class="pg-kb-tag">Highlighted</span>' + label
    + '<span class="pg-kb-list" data-role="list" aria-live="polite">—</span></div>'
    + '<div class="pg-kb-board" data-role="board">' + whites + blacks + '</div>'
    + textDiv('pg-kb-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script() };
}

export default Object.freeze({
  id: 'keyboard-notes',
  name: 'Piano keys',
  category: 'music',
  description: 'A one-octave keyboard that highlights a chord or scale; tap keys to explore (no sound).',
  paramsSchema,
  presets,
  build,
});
