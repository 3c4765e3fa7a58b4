// Scatter simulator: each click draws one random sample, plots it against a threshold and counts the crossings.
import { esc } from './esc.js';

const text = (v, d = '') => (typeof v === 'string' && v !== '' ? v : d);

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['threshold'],
  properties: {
    title: { type: 'string', title: 'Optional label above the plot', 'x-inline': true },
    runLabel: { type: 'string', title: 'Draw-button label', default: 'Run once' },
    resetLabel: { type: 'string', title: 'Reset-button label', default: 'Reset' },
    threshold: { type: 'number', title: 'Threshold 0..1 (the line dots are compared against)' },
    thresholdLabel: { type: 'string', title: 'Label for the threshold line' },
    sampleKind: { type: 'string', title: 'Sample distribution', enum: ['uniform', 'normal'], default: 'uniform', 'x-control': 'segmented' },
    hitLabel: { type: 'string', title: 'Word for a crossing draw', default: 'hits' },
    caption: { type: 'string', title: 'One-line caption under the readouts' },
  },
};

const presets = [
  {
    name: 'p-hacking (p<0.05)',
    params: {
      title: 'Run enough tests and something looks significant', runLabel: 'Run one study', resetLabel: 'Reset',
      threshold: 0.05, thresholdLabel: 'p = 0.05', sampleKind: 'uniform', hitLabel: '"significant"',
      caption: 'With no real effect, p-values are uniform: about 1 study in 20 comes in under 0.05 by luck alone.',
    },
  },
  {
    name: 'rare-event counter',
    params: {
      title: 'How often does the rare thing happen?', runLabel: 'Draw once', resetLabel: 'Start again',
      threshold: 0.1, thresholdLabel: 'rare zone', sampleKind: 'normal', hitLabel: 'rare events',
      caption: 'Draws cluster around the middle; a dot under the line is a rare event.',
    },
  },
];

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-sc-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-sc-svg', 'width:100%;height:auto;display:block'),
    r('.pg-sc-dot', 'transition:opacity .3s'),
    r('.pg-sc-readouts', 'display:flex;flex-wrap:wrap;gap:.5rem 1.2rem;margin:.6rem 0'),
    r('.pg-sc-caption', 'font-size:.8rem;color:var(--ink-faint,#717d99)'),
    r('.pg-sc-buttons', 'display:flex;gap:.5rem;flex-wrap:wrap'),
    r('.pg-sc-buttons button', 'min-height:40px;border-radius:999px;padding:.45rem 1.1rem;font:600 .85rem system-ui;cursor:pointer;'
      + 'background:transparent;border:1px solid var(--line,#23304a);color:var(--ink,#e9eef8)'),
    r('.pg-sc-buttons .pg-sc-run', 'border-color:#22d3ee;color:#22d3ee'),
    '#' + id + '.pg-sc-reduce .pg-sc-dot{transition:none}',
  ].join('\n');
}

const SCRIPT = [
  "var th=$('[data-role=\"threshold\"]'),thl=$('[data-role=\"thresholdlabel\"]'),dots=$('[data-role=\"dots\"]'),",
  "runB=$('[data-role=\"run\"]'),resetB=$('[data-role=\"reset\"]'),totalO=$('[data-role=\"total\"]'),hitsO=$('[data-role=\"hits\"]'),minO=$('[data-role=\"min\"]');",
  'if(!th||!thl||!dots||!runB||!resetB||!totalO||!hitsO||!minO)return;',
  "if(reduced)root.classList.add('pg-sc-reduce');",
  "var NS='http://www.w3.org/2000/svg';",
  "var t=typeof CONFIG.threshold==='number'&&isFinite(CONFIG.threshold)?CONFIG.threshold:0.5;t=Math.min(1,Math.max(0,t));",
  'var ty=190-t*170;',
  "th.setAttribute('y1',String(ty));th.setAttribute('y2',String(ty));thl.setAttribute('y',String(ty-4));",
  "thl.textContent=typeof CONFIG.thresholdLabel==='string'&&CONFIG.thresholdLabel?CONFIG.thresholdLabel:'threshold '+t;",
  'function clamp(v){return Math.min(1,Math.max(0,v));}',
  "function draw(){if(CONFIG.sampleKind!=='normal')return Math.random();",
  'var u1=Math.random(),u2=Math.random();if(u1===0)u1=1e-9;',
  'return clamp(0.5+Math.sqrt(-2*Math.log(u1))*Math.cos(2*Math.PI*u2)/6);}',
  'var total=0,hits=0,min=Infinity;',
  "function show(){totalO.textContent=String(total);hitsO.textContent=String(hits);minO.textContent=total?min.toFixed(3):'–';}",
  "runB.addEventListener('click',function(){",
  'var v=draw(),i=total,row=Math.floor(i/26),hit=v<=t;',
  'total++;if(hit)hits++;if(v<min)min=v;',
  "var c=document.createElementNS(NS,'circle');",
  "c.setAttribute('cx',String(Math.round((50+(i%26)*11+(row%2?5:0))*10)/10));c.setAttribute('cy',String(Math.round((190-v*170)*10)/10));",
  "c.setAttribute('r','3.4');c.setAttribute('fill',hit?'#f472b6':'#2dd4bf');c.setAttribute('class','pg-sc-dot');",
  "if(reduced){c.style.opacity='0.95';}else{c.style.opacity='0';setTimeout(function(){c.style.opacity='0.95';},20);}",
  'dots.appendChild(c);show();',
  '});',
  "resetB.addEventListener('click',function(){while(dots.firstChild)dots.removeChild(dots.firstChild);total=0;hits=0;min=Infinity;show();});",
  'show();',
].join('\n');

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const caption = text(p.caption);
  const svg = '<svg class="pg-sc-svg" viewBox="0 0 360 220" role="img" aria-label="Random draws against the threshold">'
    + '<line x1="40" y1="190" x2="340" y2="190" stroke="#3a4866"/>'
    + '<line x1="40" y1="20" x2="40" y2="190" stroke="#3a4866"/>'
    + '<text x="14" y="20" transform="rotate(-90 14 20)" text-anchor="end" fill="#717d99" font-size="10">value →</text>'
    + '<line data-role="threshold" x1="40" x2="340" y1="105" y2="105" stroke="#f472b6" stroke-width="1.6" stroke-dasharray="4 4"/>'
    + '<text data-role="thresholdlabel" x="340" y="101" text-anchor="end" fill="#f472b6" font-size="10"></text>'
    + '<g data-role="dots"></g>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-sc-title">' + esc(title) + '</div>' : '')
    + svg
    + '<div class="pg-sc-readouts">'
    + '<div class="pg-readout">total <b data-role="total">0</b></div>'
    + '<div class="pg-readout"><b data-role="hitname">' + esc(text(p.hitLabel, 'hits')) + '</b> <b data-role="hits">0</b></div>'
    + '<div class="pg-readout">smallest <b data-role="min">–</b></div>'
    + '</div>'
    + (caption ? '<div class="pg-readout pg-sc-caption">' + esc(caption) + '</div>' : '')
    + '<div class="pg-controls pg-sc-buttons" role="group" aria-label="Run the simulation">'
    + '<button type="button" class="pg-sc-run" data-role="run">' + esc(text(p.runLabel, 'Run once')) + '</button>'
    + '<button type="button" class="pg-sc-reset" data-role="reset">' + esc(text(p.resetLabel, 'Reset')) + '</button>'
    + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'scatter-sim',
  name: 'Scatter simulator',
  category: 'quantitative',
  description: 'A button repeatedly draws random samples, plots dots against a threshold, and counts how many cross it. For chance / rare-event explainers.',
  paramsSchema,
  presets,
  build,
});
