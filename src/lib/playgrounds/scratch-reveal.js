// Scratch to reveal: a canvas cover the reader scratches away; past 60 % cleared it lifts by itself.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { sanitiseHtml } from '../sanitise.js';
import { textOr as text } from './helpers.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';

const COLOUR = /^#[0-9a-fA-F]{3,8}$/;
const STYLE_ELEMENT = /<style\b[\s\S]*?(?:<\/style\s*>|$)/gi;
const STYLE_TAG = /<\/?style\b[^>]*>?/gi;

// The snippet is published into the post, so it takes the post body's HTML policy. The text-only
// fallback of that policy (no DOM to parse with) keeps style elements, which would restyle the page.
export function safeSnippet(html) {
  return sanitiseHtml(html).replace(STYLE_ELEMENT, '').replace(STYLE_TAG, '');
}

export function content(p) {
  if (typeof p.revealHtml === 'string' && p.revealHtml.trim() !== '') return safeSnippet(p.revealHtml);
  return esc(text(p.revealText));
}

const presets = [
  {
    name: 'Reveal the answer',
    params: {
      title: 'Which planet has the shortest day?',
      coverLabel: 'Scratch for the answer',
      revealHtml: '<strong>Jupiter</strong> — it spins once in just under ten hours.',
    },
  },
  {
    name: 'Spoiler',
    params: {
      title: 'How does it end?',
      coverLabel: 'Spoiler: scratch to read',
      revealText: 'The lighthouse keeper was the letter writer all along.',
      color: '#818cf8',
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: [],
  properties: {
    title: { type: 'string', title: 'Optional label above the scratch panel' },
    coverLabel: { type: 'string', title: 'Text shown on the cover', default: 'Scratch here' },
    revealText: { type: 'string', title: 'The plain text revealed underneath', 'x-control': 'textarea' },
    revealHtml: { type: 'string', title: 'A small HTML snippet revealed underneath (overrides revealText)', 'x-control': 'textarea' },
    color: { type: 'string', title: 'Cover colour (hex)', default: '#2dd4bf', 'x-control': 'color' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-scr-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-scr-frame', 'position:relative;min-height:120px;border-radius:14px;overflow:hidden;background:#0b1220;'
      + 'border:1px solid var(--line,#23304a);display:grid;place-items:center'),
    r('.pg-scr-content', 'padding:1.2rem 1.4rem;text-align:center;color:#22d3ee;font-weight:700;font-size:1.1rem;line-height:1.45'),
    r('.pg-scr-content strong', 'color:#fff'),
    r('.pg-scr-canvas', 'position:absolute;inset:0;width:100%;height:100%;touch-action:none;cursor:crosshair;display:block'),
    r('.pg-scr-hint', 'position:absolute;inset:0;display:grid;place-items:center;pointer-events:none;color:#04121a;font-weight:800;'
      + 'text-transform:uppercase;letter-spacing:.08em;font-size:.9rem;text-align:center;padding:0 1rem'),
    r('.pg-scr-frame.is-scratching .pg-scr-hint', 'display:none'),
    r('.pg-scr-frame.is-clear .pg-scr-canvas,#' + id + ' .pg-scr-frame.is-clear .pg-scr-hint', 'display:none'),
    '#' + id + '.pg-scr-reveal .pg-scr-canvas,#' + id + '.pg-scr-reveal .pg-scr-hint{display:none}',
    r('.pg-scr-controls', 'display:flex;align-items:center;gap:.8rem;flex-wrap:wrap;margin-top:.7rem'),
    r('.pg-scr-btn', 'min-height:44px;border-radius:999px;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);'
      + 'color:var(--ink,#e9eef8);padding:.4rem 1rem;font:inherit;cursor:pointer'),
    r('.pg-scr-btn:disabled', 'opacity:.45;cursor:default'),
  ].join('\n');
}

function script(colour) {
  return [
    LIFECYCLE_SCRIPT,
    'var COLOR=' + scriptJson(colour) + ';',
    "var frame=$('[data-role=\"frame\"]'),canvas=$('[data-role=\"canvas\"]'),hint=$('[data-role=\"hint\"]'),",
    "btn=$('[data-role=\"revealall\"]'),readout=$('[data-role=\"readout\"]');",
    'if(!frame||!canvas||!btn||!readout)return;',
    'var ctx=null;try{ctx=canvas.getContext?canvas.getContext(\'2d\'):null;}catch(e){ctx=null;}',
    "function done(){btn.disabled=true;readout.textContent='Revealed.';}",
    "if(reduced||!ctx){root.classList.add('pg-scr-reveal');done();return;}",
    'var cleared=false,drawing=false,last=null,radius=16,w=1,h=1,dpr=1,timer=null;',
    'function paint(){',
    'var r=frame.getBoundingClientRect();w=Math.max(1,Math.round(r.width));h=Math.max(1,Math.round(r.height));',
    'dpr=Math.min(3,Math.max(1,window.devicePixelRatio||1));',
    'canvas.width=Math.round(w*dpr);canvas.height=Math.round(h*dpr);',
    "ctx.setTransform(dpr,0,0,dpr,0,0);ctx.globalCompositeOperation='source-over';",
    'ctx.fillStyle=COLOR;ctx.fillRect(0,0,w,h);',
    "ctx.fillStyle='rgba(255,255,255,.12)';",
    'for(var x=-h;x<w;x+=14){ctx.beginPath();ctx.moveTo(x,0);ctx.lineTo(x+5,0);ctx.lineTo(x+5+h,h);ctx.lineTo(x+h,h);ctx.closePath();ctx.fill();}',
    'radius=Math.max(16,Math.round(Math.min(w,h)*0.1));',
    '}',
    'function at(e){var r=canvas.getBoundingClientRect();return {x:e.clientX-r.left,y:e.clientY-r.top};}',
    "function erase(p){ctx.globalCompositeOperation='destination-out';ctx.beginPath();ctx.arc(p.x,p.y,radius,0,Math.PI*2);ctx.fill();",
    "if(last){ctx.lineWidth=radius*2;ctx.lineCap='round';ctx.beginPath();ctx.moveTo(last.x,last.y);ctx.lineTo(p.x,p.y);ctx.stroke();}last=p;}",
    'function share(){try{',
    'var step=Math.max(6,Math.round(Math.min(w,h)/24)),img=ctx.getImageData(0,0,canvas.width,canvas.height),d=img.data,n=0,clear=0;',
    'for(var y=0;y<h;y+=step)for(var x=0;x<w;x+=step){',
    'var px=Math.min(img.width-1,Math.floor(x*dpr)),py=Math.min(img.height-1,Math.floor(y*dpr));n++;if(d[(py*img.width+px)*4+3]===0)clear++;}',
    'return n?clear/n:0;}catch(e){return 0;}}',
    "function clearAll(){if(cleared)return;cleared=true;drawing=false;frame.classList.add('is-clear');done();}",
    "canvas.addEventListener('pointerdown',function(e){if(cleared)return;drawing=true;last=null;frame.classList.add('is-scratching');",
    'e.preventDefault();try{if(canvas.setPointerCapture)canvas.setPointerCapture(e.pointerId);}catch(x){}erase(at(e));});',
    "canvas.addEventListener('pointermove',function(e){if(!drawing||cleared)return;e.preventDefault();erase(at(e));});",
    'function end(){if(!drawing)return;drawing=false;last=null;if(share()>0.6)clearAll();}',
    "['pointerup','pointercancel','pointerleave'].forEach(function(t){canvas.addEventListener(t,end);});",
    "btn.addEventListener('click',clearAll);",
    // The page may drop the widget: a resize after that unhooks the listener.
    "function onResize(){if(!life.alive()){window.removeEventListener('resize',onResize);return;}",
    'if(cleared)return;life.cancel(timer);timer=life.later(function(){if(!cleared)paint();},150);}',
    "window.addEventListener('resize',onResize);",
    'paint();',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const colour = typeof p.color === 'string' && COLOUR.test(p.color) ? p.color : '#2dd4bf';
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-scr-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-scr-frame" data-role="frame">'
    + '<div class="pg-scr-content" data-role="content">' + content(p) + '</div>'
    + '<canvas class="pg-scr-canvas" data-role="canvas" aria-hidden="true"></canvas>'
    + '<div class="pg-scr-hint" data-role="hint">' + esc(text(p.coverLabel, 'Scratch here')) + '</div>'
    + '</div>'
    + '<div class="pg-scr-controls"><button type="button" class="pg-scr-btn" data-role="revealall">Reveal all</button>'
    + '<span class="pg-readout" data-role="readout" aria-live="polite">Drag to scratch.</span></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(colour) };
}

export default Object.freeze({
  id: 'scratch-reveal',
  name: 'Scratch to reveal',
  category: 'interactive',
  description: 'A scratch-off cover over hidden content — drag a finger to scratch it away and reveal the answer, with a "Reveal all" button and a reduced-motion fallback.',
  paramsSchema,
  presets,
  build,
});
