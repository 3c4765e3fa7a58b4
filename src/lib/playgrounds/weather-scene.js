// Weather scene: a small SVG that switches between weathers at the tap of a button.
import { esc } from './esc.js';
import { scriptJson } from './build.js';

export const CONDITIONS = Object.freeze(['sunny', 'cloudy', 'rainy', 'stormy', 'snowy']);
export const LABELS = Object.freeze({ sunny: 'Sunny', cloudy: 'Cloudy', rainy: 'Rainy', stormy: 'Stormy', snowy: 'Snowy' });

// Known scene keys in order without repeats, at most five; fewer than two gives sunny and rainy.
export function cleanScenes(scenes) {
  const out = [];
  for (const s of Array.isArray(scenes) ? scenes : []) if (CONDITIONS.includes(s) && !out.includes(s)) out.push(s);
  return out.length < 2 ? ['sunny', 'rainy'] : out.slice(0, 5);
}

const presets = [
  { name: 'Four kinds of British day', params: { title: 'Four kinds of British day', scenes: ['sunny', 'cloudy', 'rainy', 'stormy'], caption: 'Often all before lunch.' } },
  { name: 'Winter', params: { title: 'Winter', scenes: ['cloudy', 'rainy', 'snowy'], caption: 'Grey, wet, and now and then white.' } },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['scenes'],
  properties: {
    title: { type: 'string', title: 'Title', 'x-inline': true },
    caption: { type: 'string', title: 'Caption', 'x-control': 'textarea' },
    scenes: { type: 'array', title: 'Scenes', minItems: 2, maxItems: 5, items: { type: 'string', enum: [...CONDITIONS] } },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-ws-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .7rem'),
    r('.pg-ws-box', 'aspect-ratio:200/140;border-radius:14px;overflow:hidden;border:1px solid var(--line,#23304a);'
      + 'background:linear-gradient(160deg,rgba(34,211,238,.12),rgba(129,140,248,.12))'),
    r('.pg-ws-svg', 'display:block;width:100%;height:100%'),
    r('.pg-ws-rays', 'transform-box:view-box;transform-origin:100px 64px;animation:pg-ws-spin 28s linear infinite'),
    r('.pg-ws-fall', 'animation:pg-ws-fall 1.1s linear infinite'),
    r('.pg-ws-flake', 'animation:pg-ws-fall 2.6s linear infinite'),
    r('.pg-ws-bolt', 'animation:pg-ws-flash 2.4s linear infinite'),
    r('.pg-ws-buttons', 'display:flex;flex-wrap:wrap;gap:.4rem;margin-top:.7rem'),
    r('.pg-ws-btn', 'min-height:40px;padding:.4rem .9rem;border-radius:999px;border:1px solid var(--line,#23304a);background:transparent;'
      + 'color:var(--ink-dim,#cdd6e6);font:600 .85rem system-ui;cursor:pointer'),
    r('.pg-ws-btn[aria-pressed="true"]', 'border-color:#22d3ee;color:#22d3ee;background:rgba(34,211,238,.1)'),
    r('.pg-ws-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-ws-reduce *{animation:none!important}',
    '#' + id + '.pg-ws-reduce .pg-ws-bolt{opacity:1}',
    '@keyframes pg-ws-spin{from{transform:rotate(0deg)}to{transform:rotate(360deg)}}',
    '@keyframes pg-ws-fall{0%{transform:translateY(-14px);opacity:0}10%{opacity:1}100%{transform:translateY(60px);opacity:0}}',
    '@keyframes pg-ws-flash{0%,73.9%{opacity:0}74%,82%{opacity:1}82.1%,100%{opacity:0}}',
  ].join('\n');
}

function script(scenes) {
  return [
    'var SCENES=' + scriptJson(scenes) + ',LABELS=' + scriptJson(LABELS) + ';',
    'var svg=$(\'[data-role="svg"]\'),buttons=$$(\'[data-role="scene"]\');',
    'if(!svg||!buttons.length)return;',
    "if(reduced)root.classList.add('pg-ws-reduce');",
    "var NS='http://www.w3.org/2000/svg';",
    'function mk(parent,tag,attrs){var e=document.createElementNS(NS,tag);for(var k in attrs)e.setAttribute(k,String(attrs[k]));parent.appendChild(e);return e;}',
    "function cloud(cx,cy,fill){var g=mk(svg,'g',{fill:fill||'#cdd6e6','class':'pg-ws-cloud'});",
    "mk(g,'circle',{cx:cx-22,cy:cy+6,r:16});mk(g,'circle',{cx:cx,cy:cy-6,r:22});mk(g,'circle',{cx:cx+24,cy:cy+4,r:17});mk(g,'circle',{cx:cx+2,cy:cy+10,r:30});",
    "mk(g,'rect',{x:cx-30,y:cy+4,width:64,height:18,rx:9});return g;}",
    'var DRAW={',
    "sunny:function(){var g=mk(svg,'g',{'class':'pg-ws-rays',stroke:'#fbbf24','stroke-width':3,'stroke-linecap':'round'});",
    'for(var i=0;i<12;i++){var a=i*Math.PI/6,c=Math.cos(a),s=Math.sin(a);',
    "mk(g,'line',{x1:100+30*c,y1:64+30*s,x2:100+44*c,y2:64+44*s});}",
    "mk(svg,'circle',{cx:100,cy:64,r:24,fill:'#fbbf24','class':'pg-ws-sun'});},",
    "cloudy:function(){cloud(70,46);cloud(118,70).setAttribute('opacity','.82');},",
    "rainy:function(){cloud(100,40);for(var i=0;i<7;i++){var d=mk(svg,'line',{x1:64+12*i,y1:64,x2:60+12*i,y2:74,stroke:'#22d3ee','stroke-width':2.5,'stroke-linecap':'round','class':'pg-ws-fall pg-ws-drop'});d.style.animationDelay=(0.13*i).toFixed(2)+'s';}},",
    "stormy:function(){cloud(100,40,'#9aa6bd');mk(svg,'polygon',{points:'100,60 90,86 99,86 92,108 114,78 103,78 110,60',fill:'#fbbf24',stroke:'#fff7d6','stroke-width':1.5,'class':'pg-ws-bolt'});},",
    "snowy:function(){cloud(100,40);for(var i=0;i<7;i++){var f=mk(svg,'circle',{cx:64+12*i,cy:64,r:3,fill:'#e9eef8','class':'pg-ws-flake'});f.style.animationDelay=(0.32*i).toFixed(2)+'s';}}",
    '};',
    'function show(scene){',
    'if(!DRAW[scene])return;',
    'while(svg.firstChild)svg.removeChild(svg.firstChild);',
    'DRAW[scene]();',
    "svg.setAttribute('aria-label',LABELS[scene]+' weather');",
    "buttons.forEach(function(b){b.setAttribute('aria-pressed',b.getAttribute('data-scene')===scene?'true':'false');});",
    '}',
    "buttons.forEach(function(b){b.addEventListener('click',function(){show(b.getAttribute('data-scene'));});});",
    'show(SCENES[0]);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = typeof p.title === 'string' ? p.title : '';
  const caption = typeof p.caption === 'string' ? p.caption : '';
  const scenes = cleanScenes(p.scenes);
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-ws-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-ws-box" aria-live="polite"><svg class="pg-ws-svg" data-role="svg" viewBox="0 0 200 140" role="img" aria-label="'
    + LABELS[scenes[0]] + ' weather"></svg></div>'
    + '<div class="pg-ws-buttons" role="group" aria-label="Choose the weather">'
    + scenes.map((s, i) => '<button type="button" class="pg-ws-btn" data-role="scene" data-scene="' + s + '" aria-pressed="'
      + (i === 0 ? 'true' : 'false') + '">' + LABELS[s] + '</button>').join('')
    + '</div>'
    + (caption ? '<div class="pg-ws-cap">' + esc(caption) + '</div>' : '')
    + '</div>';
  return { html, css: css(id), jsBody: script(scenes) };
}

export default Object.freeze({
  id: 'weather-scene',
  name: 'Weather scene',
  category: 'weather',
  description: 'Tap to switch the weather and watch the little SVG scene change.',
  paramsSchema,
  presets,
  build,
});
