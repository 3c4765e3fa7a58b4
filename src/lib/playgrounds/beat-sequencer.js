// Beat sequencer: a grid of step cells per track and a playhead that runs at the tempo; silent.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { clampRound, textDiv } from './helpers.js';

const DEFAULT_TRACKS = Object.freeze(['Kick', 'Snare', 'Hi-hat']);

// Null entries dropped, the rest as text; fewer than two gives the default three; at most five.
export function cleanTracks(tracks) {
  const list = (Array.isArray(tracks) ? tracks : []).filter((t) => t !== null && t !== undefined).map((t) => String(t));
  return (list.length < 2 ? [...DEFAULT_TRACKS] : list).slice(0, 5);
}

export const stepsOf = (v) => clampRound(v, 8, 16, 16, true);
export const bpmOf = (v) => clampRound(v, 30, 240, 100, true);

const presets = [
  {
    name: 'Four on the floor',
    params: {
      title: 'Four on the floor',
      tracks: ['Kick', 'Clap', 'Hi-hat'],
      steps: 16,
      bpm: 124,
      caption: 'Put the kick on every beat (steps 1, 5, 9 and 13), then press Play.',
    },
  },
  {
    name: 'Basic backbeat',
    params: {
      title: 'The backbeat',
      tracks: ['Kick', 'Snare', 'Hi-hat'],
      steps: 8,
      bpm: 90,
      caption: 'The snare on beats two and four is the backbeat behind most pop and rock.',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['tracks'],
  properties: {
    title: { type: 'string' },
    tracks: { type: 'array', minItems: 2, maxItems: 5, default: [...DEFAULT_TRACKS], items: { type: 'string' } },
    steps: { type: 'number', minimum: 8, maximum: 16, default: 16 },
    bpm: { type: 'number', minimum: 30, maximum: 240, default: 100 },
    caption: { type: 'string' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-bs-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-bs-grid', 'display:grid;gap:.4rem;overflow-x:auto'),
    r('.pg-bs-row', 'display:flex;align-items:center;gap:.5rem'),
    r('.pg-bs-name', 'flex:none;width:4.5rem;text-align:right;font-weight:600;font-size:.85rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-bs-cells', 'flex:1;display:grid;grid-template-columns:repeat(var(--steps,16),minmax(16px,1fr));gap:4px;min-width:0'),
    r('.pg-bs-cell', 'aspect-ratio:1;min-width:16px;margin:0;padding:0;border-radius:5px;border:1px solid var(--line,#23304a);'
      + 'background:rgba(140,160,200,.07);cursor:pointer;transition:background .12s,transform .12s,box-shadow .12s'),
    r('.pg-bs-cell:nth-child(4n+1)', 'border-color:#39496e'),
    r('.pg-bs-cell.on', 'background:#22d3ee;border-color:#22d3ee;box-shadow:0 0 8px rgba(34,211,238,.55)'),
    r('.pg-bs-cell.cur', 'outline:2px solid #fbbf24;outline-offset:-1px;background:rgba(251,191,36,.14)'),
    r('.pg-bs-cell.on.cur', 'background:#fbbf24;border-color:#fbbf24;box-shadow:0 0 10px rgba(251,191,36,.7);transform:scale(1.18)'),
    r('.pg-bs-controls', 'display:flex;align-items:center;gap:.8rem;margin-top:.8rem'),
    r('.pg-bs-play', 'border-radius:999px;border:1px solid #2dd4bf;background:rgba(45,212,191,.12);color:#2dd4bf;padding:.4rem 1.1rem;'
      + 'font:inherit;font-weight:600;cursor:pointer;min-height:40px'),
    r('.pg-bs-play.playing', 'border-color:#f472b6;background:rgba(244,114,182,.12);color:#f472b6'),
    r('.pg-bs-tempo', 'color:var(--ink-dim,#cdd6e6);font-variant-numeric:tabular-nums'),
    r('.pg-bs-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-bs-reduce .pg-bs-cell{transition:none}',
  ].join('\n');
}

function script(steps, bpm) {
  return [
    LIFECYCLE_SCRIPT,
    'var STEPS=' + scriptJson(steps) + ',BPM=' + scriptJson(bpm) + ';',
    "var cells=$$('[data-role=\"cell\"]'),play=$('[data-role=\"play\"]');",
    'if(!cells.length||!play)return;',
    "if(reduced)root.classList.add('pg-bs-reduce');",
    'var timer=null,col=-1;',
    "function mark(c){cells.forEach(function(x){x.classList.toggle('cur',Number(x.getAttribute('data-step'))===c);});}",
    "cells.forEach(function(c){c.addEventListener('click',function(){var on=!c.classList.contains('on');c.classList.toggle('on',on);",
    "c.setAttribute('aria-pressed',on?'true':'false');});});",
    "function stop(){life.cancel(timer);timer=null;col=-1;mark(-1);play.textContent='Play';play.classList.remove('playing');play.setAttribute('aria-pressed','false');}",
    "function start(){col=0;mark(0);play.textContent='Stop';play.classList.add('playing');play.setAttribute('aria-pressed','true');",
    'timer=life.every(function(){col=(col+1)%STEPS;mark(col);},60000/BPM/4);}',
    "play.addEventListener('click',function(){if(timer)stop();else start();});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const tracks = cleanTracks(p.tracks);
  const steps = stepsOf(p.steps);
  const bpm = bpmOf(p.bpm);
  const rows = tracks.map((t) => '<div class="pg-bs-row"><span class="pg-bs-name">' + esc(t) + '</span><span class="pg-bs-cells">'
    + Array.from({ length: steps }, (_, i) => '<button type="button" class="pg-bs-cell" data-role="cell" data-step="' + i + '" aria-pressed="false"'
      + ' aria-label="' + esc(t + ', step ' + (i + 1)) + '"></button>').join('')
    + '</span></div>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-bs-title', p.title)
    + '<div class="pg-bs-grid" data-role="grid" style="--steps:' + steps + '">' + rows + '</div>'
    + '<div class="pg-bs-controls"><button type="button" class="pg-bs-play" data-role="play" aria-pressed="false">Play</button>'
    + '<span class="pg-bs-tempo">' + bpm + ' BPM</span></div>'
    + textDiv('pg-bs-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(steps, bpm) };
}

export default Object.freeze({
  id: 'beat-sequencer',
  name: 'Beat sequencer',
  category: 'music',
  description: 'Tap cells to build a rhythm and watch a playhead run it — purely visual, no sound.',
  paramsSchema,
  presets,
  build,
});
