// Chart (data): a small dataset as an SVG bar or line chart; hover, focus or tap a point to read its value.
import { esc } from './esc.js';

const text = (v) => (typeof v === 'string' ? v : '');

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['data'],
  properties: {
    title: { type: 'string', title: 'Optional label above the chart', 'x-inline': true },
    kind: { type: 'string', title: 'Chart kind', enum: ['bar', 'line'], default: 'bar', 'x-control': 'segmented' },
    xLabel: { type: 'string', title: 'Optional x-axis label' },
    yLabel: { type: 'string', title: 'Optional y-axis label' },
    unit: { type: 'string', title: 'Optional unit suffix on values', default: '' },
    data: {
      type: 'array',
      title: 'Data points',
      minItems: 2,
      maxItems: 12,
      items: {
        type: 'object',
        additionalProperties: false,
        required: ['label', 'value'],
        properties: {
          label: { type: 'string', title: 'X-axis label for this point' },
          value: { type: 'number', title: 'Y value' },
        },
      },
    },
  },
};

const presets = [
  {
    name: 'Bar chart',
    params: {
      title: 'Cups of tea a day', kind: 'bar', xLabel: 'Team member', yLabel: 'Cups', unit: '',
      data: [
        { label: 'Ana', value: 4 }, { label: 'Ben', value: 2 }, { label: 'Cleo', value: 6 },
        { label: 'Dev', value: 3 }, { label: 'Eli', value: 5 },
      ],
    },
  },
  {
    name: 'Line trend',
    params: {
      title: 'Average afternoon temperature', kind: 'line', xLabel: 'Month', yLabel: 'Temperature', unit: '°',
      data: [
        { label: 'Mar', value: 10 }, { label: 'Apr', value: 13 }, { label: 'May', value: 17 },
        { label: 'Jun', value: 20 }, { label: 'Jul', value: 22.5 }, { label: 'Aug', value: 21.8 },
      ],
    },
  },
];

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-ch-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-ch-svg', 'width:100%;height:auto;display:block'),
    r('.pg-ch-pt', 'cursor:pointer;transition:opacity .2s'),
    r('.pg-ch-pt:hover', 'opacity:.8'),
    r('.pg-ch-pt:focus', 'outline:none;stroke:#fff;stroke-width:2'),
    r('.pg-ch-xlabel', 'text-align:center;font-size:.8rem;color:var(--ink-faint,#717d99);margin-top:.2rem'),
    r('.pg-ch-readout', 'margin-top:.5rem;font-size:.9rem;color:var(--ink,#e9eef8);min-height:1.4em'),
    '#' + id + '.pg-ch-reduce .pg-ch-pt{transition:none}',
  ].join('\n');
}

const PROMPT = 'Hover or tap a point to read its value.';

const SCRIPT = [
  "var plot=$('[data-role=\"plot\"]'),grid=$('[data-role=\"grid\"]'),ticks=$('[data-role=\"ticks\"]'),readout=$('[data-role=\"readout\"]');",
  'if(!plot||!grid||!ticks||!readout)return;',
  "if(reduced)root.classList.add('pg-ch-reduce');",
  "var NS='http://www.w3.org/2000/svg',PROMPT=" + JSON.stringify(PROMPT) + ";",
  "var unit=typeof CONFIG.unit==='string'?CONFIG.unit:'',bar=CONFIG.kind!=='line';",
  'var pts=[],src=Array.isArray(CONFIG.data)?CONFIG.data:[];',
  "for(var i=0;i<src.length&&pts.length<12;i++){var d=src[i];if(d&&typeof d.value==='number'&&isFinite(d.value))pts.push({label:d.label==null?'':String(d.label),value:d.value});}",
  'var n=pts.length;if(!n)return;',
  'var lo=Infinity,hi=-Infinity;for(i=0;i<n;i++){lo=Math.min(lo,pts[i].value);hi=Math.max(hi,pts[i].value);}',
  // Bars grow from zero, so zero is kept inside the range on both sides.
  'if(bar){lo=Math.min(lo,0);hi=Math.max(hi,0);}',
  'if(hi===lo)hi=lo+1;',
  'function y(v){return 200-(v-lo)/(hi-lo)*186;}',
  'function r1(v){return String(Math.round(v*10)/10);}',
  'function fmt(v){var r=Math.round(v*100)/100;if(r===0)r=0;return r+unit;}',
  "function esc(s){return String(s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/\"/g,'&quot;');}",
  'function el(tag,attrs,parent){var e=document.createElementNS(NS,tag);for(var k in attrs)e.setAttribute(k,String(attrs[k]));parent.appendChild(e);return e;}',
  'function label(x,yy,anchor,txt,parent){var t=el(\'text\',{x:r1(x),y:r1(yy),\'text-anchor\':anchor,fill:\'#717d99\',\'font-size\':10},parent);t.textContent=txt;return t;}',
  '[hi,(hi+lo)/2,lo].forEach(function(v){var gy=r1(y(v));',
  "el('line',{x1:44,y1:gy,x2:364,y2:gy,stroke:'#23304a','stroke-dasharray':'2 4'},grid);label(40,Number(gy)+3,'end',fmt(v),grid);});",
  'function hook(node,p){',
  "node.setAttribute('tabindex','0');node.setAttribute('role','img');node.setAttribute('aria-label',p.label+': '+fmt(p.value));",
  "node.setAttribute('class','pg-ch-pt');",
  "function show(){readout.innerHTML=esc(p.label)+': <b>'+esc(fmt(p.value))+'</b>';}",
  "function hide(){readout.textContent=PROMPT;}",
  "['mouseenter','focus','click','touchstart'].forEach(function(e){node.addEventListener(e,show);});",
  "['mouseleave','blur'].forEach(function(e){node.addEventListener(e,hide);});",
  '}',
  'if(bar){var bw=320/n,y0=y(0);',
  'pts.forEach(function(p,i){var vy=y(p.value);',
  "hook(el('rect',{x:r1(44+i*bw+bw*0.18),y:r1(Math.min(vy,y0)),width:r1(bw*0.64),height:r1(Math.abs(y0-vy)),rx:2,fill:'#22d3ee'},plot),p);",
  "label(44+(i+0.5)*bw,214,'middle',p.label,ticks);});",
  '}else{var xs=pts.map(function(p,i){return n===1?204:44+i*320/(n-1);});',
  "el('polyline',{points:pts.map(function(p,i){return r1(xs[i])+','+r1(y(p.value));}).join(' '),fill:'none',stroke:'#22d3ee','stroke-width':2.5},plot);",
  "pts.forEach(function(p,i){hook(el('circle',{cx:r1(xs[i]),cy:r1(y(p.value)),r:4.5,fill:'#2dd4bf'},plot),p);label(xs[i],214,'middle',p.label,ticks);});",
  '}',
].join('\n');

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const yLabel = text(p.yLabel);
  const xLabel = text(p.xLabel);
  const svg = '<svg class="pg-ch-svg" viewBox="0 0 380 230" role="img" aria-label="' + esc((title || 'Data') + ' chart') + '">'
    + '<line x1="44" y1="200" x2="364" y2="200" stroke="#3a4866"/>'
    + '<line x1="44" y1="14" x2="44" y2="200" stroke="#3a4866"/>'
    + '<g data-role="grid"></g>'
    + (yLabel ? '<text x="14" y="20" transform="rotate(-90 14 20)" text-anchor="end" fill="#717d99" font-size="10">' + esc(yLabel) + '</text>' : '')
    + '<g data-role="plot"></g><g data-role="ticks"></g>'
    + '</svg>';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-ch-title">' + esc(title) + '</div>' : '')
    + svg
    + (xLabel ? '<div class="pg-ch-xlabel">' + esc(xLabel) + '</div>' : '')
    + '<div class="pg-ch-readout" data-role="readout" aria-live="polite">' + PROMPT + '</div>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'chart-data',
  name: 'Chart (data)',
  category: 'quantitative',
  description: 'A small dataset drawn as an SVG bar or line chart with axis labels — hover or tap a point to read its value. No external libraries.',
  paramsSchema,
  presets,
  build,
});
