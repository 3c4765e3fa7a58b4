// Easing curves: pick an easing and run it; a dot rides the curve while a bar shows the eased progress.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { textDiv } from './helpers.js';

export const EASINGS = Object.freeze([['linear', 'Linear'], ['in', 'Ease-in'], ['out', 'Ease-out'], ['inout', 'Ease-in-out']]);

// Anything but a positive number gives 1,900 ms.
export const durationOf = (v) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 1900);

const presets = [
  {
    name: 'Four easings',
    params: {
      title: 'Same time, different feel',
      caption: 'The dot moves with an even clock; the bar shows where the easing puts the animation at that moment.',
      durationMs: 1900,
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: { title: { type: 'string' }, caption: { type: 'string' }, durationMs: { type: 'number' } },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.ec-stage', 'display:grid;gap:.8rem'),
    r('.ec-title', 'font-weight:600;color:var(--ink,#e9eef8)'),
    r('.ec-row', 'display:flex;flex-wrap:wrap;gap:.4rem;align-items:center'),
    r('.ec-ease', 'border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);color:var(--ink,#e9eef8);'
      + 'padding:.35rem .85rem;font:inherit;font-size:.85rem;cursor:pointer;min-height:36px'),
    r('.ec-ease[aria-pressed="true"]', 'border-color:#2dd4bf;color:#2dd4bf;background:rgba(45,212,191,.1)'),
    r('.ec-run', 'margin-left:auto;border-radius:999px;border:1px solid #22d3ee;background:rgba(34,211,238,.12);color:#22d3ee;padding:.35rem 1rem;'
      + 'font:inherit;font-weight:600;cursor:pointer;min-height:36px'),
    r('.ec-svg', 'display:block;width:100%;max-width:420px;height:auto;background:#0c1424;border-radius:12px'),
    r('.ec-axis', 'stroke:#2a3a5e;stroke-width:1'),
    r('.ec-top', 'stroke:#2a3a5e;stroke-dasharray:3 4;opacity:.5'),
    r('.ec-curve', 'fill:none;stroke:#22d3ee;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round'),
    r('.ec-guide', 'stroke:#2dd4bf;stroke-dasharray:3 3'),
    r('.ec-dot', 'fill:#2dd4bf;stroke:#04060c;stroke-width:1.5'),
    r('.ec-track', 'height:18px;border-radius:999px;background:rgba(140,160,200,.1);overflow:hidden'),
    r('.ec-fill', 'height:100%;width:0;background:linear-gradient(90deg,#2dd4bf,#22d3ee)'),
    r('.ec-readout', 'color:var(--ink-dim,#cdd6e6)'),
    r('.ec-readout b', 'color:#fff;font-variant-numeric:tabular-nums'),
    r('.ec-cap', 'border-left:3px solid #22d3ee;padding-left:.7rem;font-size:.85rem;color:var(--ink-dim,#cdd6e6)'),
  ].join('\n');
}

function script(duration) {
  return [
    LIFECYCLE_SCRIPT,
    'var DURATION=' + scriptJson(duration) + ',NS=\'http://www.w3.org/2000/svg\',L=24,R=296,T=24,B=176;',
    "var eases=$$('[data-role=\"ease\"]'),run=$('[data-role=\"run\"]'),curve=$('[data-role=\"curve\"]'),fill=$('[data-role=\"fill\"]'),pct=$('[data-role=\"pct\"]');",
    'if(!eases.length||!curve)return;',
    "var F={linear:function(t){return t;},'in':function(t){return t*t*t;},out:function(t){return 1-Math.pow(1-t,3);},",
    'inout:function(t){return t<0.5?4*t*t*t:1-Math.pow(2-2*t,3)/2;}};',
    "var cur='out',job=null;",
    'function X(t){return Math.round((L+(R-L)*t)*100)/100;}function Y(v){return Math.round((B-(B-T)*v)*100)/100;}',
    "function el(tag,a,cls){var e=document.createElementNS(NS,tag);for(var k in a)e.setAttribute(k,String(a[k]));e.setAttribute('class',cls);curve.appendChild(e);return e;}",
    'function draw(at){while(curve.firstChild)curve.removeChild(curve.firstChild);var f=F[cur];',
    "el('line',{x1:L,y1:T,x2:L,y2:B},'ec-axis');el('line',{x1:L,y1:B,x2:R,y2:B},'ec-axis');el('line',{x1:L,y1:T,x2:R,y2:T},'ec-top');",
    "var d='';for(var i=0;i<=48;i++){var t=i/48;d+=(i?' L':'M')+X(t)+','+Y(f(t));}el('path',{d:d},'ec-curve');",
    "if(at!==undefined){var x=X(at),y=Y(f(at));el('line',{x1:x,y1:B,x2:x,y2:y},'ec-guide');el('circle',{cx:x,cy:y,r:5},'ec-dot');}}",
    "function show(v){if(fill)fill.style.width=(Math.round(v*10000)/100)+'%';if(pct)pct.textContent=Math.round(v*100)+'%';}",
    'function go(){life.cancel(job);job=null;',
    'if(reduced){show(1);draw(1);return;}',
    'var t0=null;',
    'function frame(ts){if(t0===null)t0=ts;var raw=Math.max(0,Math.min(1,(ts-t0)/DURATION));show(F[cur](raw));draw(raw);',
    'job=raw<1?life.frame(frame):null;}',
    'job=life.frame(frame);}',
    "eases.forEach(function(b){b.addEventListener('click',function(){cur=b.getAttribute('data-ease');",
    "eases.forEach(function(o){o.setAttribute('aria-pressed',o===b?'true':'false');});draw();go();});});",
    "if(run)run.addEventListener('click',go);",
    'draw();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const buttons = EASINGS.map(([key, label]) => '<button type="button" class="ec-ease" data-role="ease" data-ease="' + key + '" aria-pressed="'
    + (key === 'out') + '">' + label + '</button>').join('');
  const html = '<div class="pg-stage ec-stage">'
    + textDiv('ec-title', p.title)
    + '<div class="ec-row" role="group" aria-label="Easing">' + buttons + '<button type="button" class="ec-run" data-role="run">Run</button></div>'
    + '<svg class="ec-svg" viewBox="0 0 320 200" role="img" aria-label="The chosen easing curve, with a dot tracking the current position">'
    + '<g data-role="curve"></g></svg>'
    + '<div class="ec-track" data-role="track"><div class="ec-fill" data-role="fill"></div></div>'
    + '<div class="pg-readout ec-readout">progress <b data-role="pct" aria-live="polite">0%</b></div>'
    + textDiv('ec-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(durationOf(p.durationMs)) };
}

export default Object.freeze({
  id: 'easing-curves',
  name: 'Easing curves',
  category: 'ui',
  description: 'Pick an easing and run it; a dot tracks an even clock while the bar shows what the easing does to that same time.',
  paramsSchema,
  presets,
  build,
});
