// Swipeable carousel: cards on a track moved by swipes, dots, prev/next and arrow keys.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { isRecord, textOr as text } from './helpers.js';

const MAX_SLIDES = 12;

export function cleanSlides(slides) {
  return (Array.isArray(slides) ? slides : []).slice(0, MAX_SLIDES).map((s) => {
    const r = isRecord(s) ? s : {};
    return { title: text(r.title), text: text(r.text), emoji: text(r.emoji) };
  });
}

const presets = [
  {
    name: 'Three quick tips',
    params: {
      title: 'Three tips for sharper phone photos',
      slides: [
        { emoji: '🔍', title: 'Wipe the lens', text: 'Pocket fluff and fingerprints soften every shot. A quick wipe fixes most blur.' },
        { emoji: '☀️', title: 'Face the light', text: 'Put the light behind you and on your subject’s face, not behind them.' },
        { emoji: '👣', title: 'Walk closer', text: 'Step in instead of zooming: digital zoom throws away detail.' },
      ],
    },
  },
  {
    name: 'Card set (looping)',
    params: {
      title: 'The four seasons',
      loop: true,
      slides: [
        { emoji: '🌱', title: 'Spring', text: 'Days lengthen and buds break as the soil warms.' },
        { emoji: '🌞', title: 'Summer', text: 'The longest days of the year, around the June solstice.' },
        { emoji: '🍂', title: 'Autumn', text: 'Leaves turn as trees draw their chlorophyll back in.' },
        { emoji: '❄️', title: 'Winter', text: 'Short days and long nights, around the December solstice.' },
      ],
    },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['slides'],
  properties: {
    title: { type: 'string', title: 'Optional label above the carousel' },
    slides: {
      type: 'array', title: 'The cards', minItems: 1, maxItems: MAX_SLIDES,
      items: {
        type: 'object', additionalProperties: false, required: [],
        properties: {
          title: { type: 'string', title: 'Slide heading' },
          text: { type: 'string', title: 'Slide body text' },
          emoji: { type: 'string', title: 'Optional emoji / single glyph shown large' },
        },
      },
    },
    loop: { type: 'boolean', title: 'Wrap past the first / last slide', default: false },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-car-title', 'font-weight:600;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-car-viewport', 'overflow:hidden;border-radius:14px;background:#0b1220;border:1px solid var(--line,#23304a);touch-action:pan-y;'
      + 'cursor:grab;user-select:none;-webkit-user-select:none'),
    r('.pg-car-viewport:focus-visible', 'outline:2px solid #22d3ee;outline-offset:2px'),
    r('.pg-car-viewport.is-grabbing', 'cursor:grabbing'),
    r('.pg-car-track', 'display:flex;transition:transform .35s cubic-bezier(.2,.7,.2,1);will-change:transform'),
    r('.pg-car-card', 'flex:0 0 100%;box-sizing:border-box;min-height:140px;padding:1.2rem 1.4rem;display:flex;flex-direction:column;'
      + 'align-items:center;justify-content:center;text-align:center;gap:.4rem'),
    r('.pg-car-emoji', 'font-size:2.4rem;line-height:1.1'),
    r('.pg-car-h', 'color:#fff;font-weight:700;font-size:1.05rem'),
    r('.pg-car-text', 'color:var(--ink-dim,#cdd6e6);max-width:46ch;line-height:1.45'),
    r('.pg-car-controls', 'display:flex;align-items:center;justify-content:center;gap:.8rem;margin-top:.7rem'),
    r('.pg-car-nav', 'width:44px;height:44px;border-radius:50%;border:1px solid var(--line,#23304a);background:rgba(140,160,200,.06);'
      + 'color:var(--ink,#e9eef8);font-size:1.4rem;line-height:1;cursor:pointer;padding:0'),
    r('.pg-car-nav:disabled', 'opacity:.35;cursor:default'),
    r('.pg-car-dots', 'display:flex;gap:.45rem;flex-wrap:wrap;justify-content:center'),
    r('.pg-car-dot', 'width:10px;height:10px;border-radius:50%;border:0;padding:0;background:#39496e;cursor:pointer;transition:transform .2s,background .2s'),
    r('.pg-car-dot.is-active', 'background:#22d3ee;transform:scale(1.25)'),
    r('.pg-car-readout', 'text-align:center;margin-top:.4rem;font-size:.85rem;color:var(--ink-faint,#717d99)'),
    '#' + id + '.pg-car-reduce .pg-car-track,#' + id + '.pg-car-reduce .pg-car-dot{transition:none}',
  ].join('\n');
}

function script(loop) {
  return [
    'var LOOP=' + scriptJson(loop) + ';',
    "var viewport=$('[data-role=\"viewport\"]'),track=$('[data-role=\"track\"]'),cards=$$('[data-role=\"card\"]'),dots=$$('[data-role=\"dot\"]'),",
    "prev=$('[data-role=\"prev\"]'),next=$('[data-role=\"next\"]'),idx=$('[data-role=\"idx\"]');",
    'var n=cards.length;',
    'if(!viewport||!track||!n)return;',
    "if(reduced)root.classList.add('pg-car-reduce');",
    'var cur=0;',
    "function place(offset){track.style.transform='translateX(calc('+(-cur*100)+'% + '+(offset||0)+'px))';}",
    'function go(i,still){',
    'cur=LOOP?((i%n)+n)%n:Math.max(0,Math.min(n-1,i));',
    "if(still){track.style.transition='none';place(0);void track.offsetWidth;track.style.transition='';}else{track.style.transition='';place(0);}",
    "dots.forEach(function(d,j){d.classList.toggle('is-active',j===cur);d.setAttribute('aria-selected',j===cur?'true':'false');});",
    "cards.forEach(function(c,j){c.setAttribute('aria-hidden',j===cur?'false':'true');});",
    'if(idx)idx.textContent=String(cur+1);',
    'if(prev)prev.disabled=!LOOP&&cur===0;if(next)next.disabled=!LOOP&&cur===n-1;',
    '}',
    "if(prev)prev.addEventListener('click',function(){go(cur-1);});",
    "if(next)next.addEventListener('click',function(){go(cur+1);});",
    "dots.forEach(function(d,j){d.addEventListener('click',function(){go(j);});});",
    "viewport.addEventListener('keydown',function(e){var k=e.key,to=null;",
    "if(k==='ArrowRight'||k==='Right')to=cur+1;else if(k==='ArrowLeft'||k==='Left')to=cur-1;else if(k==='Home')to=0;else if(k==='End')to=n-1;",
    'if(to===null)return;e.preventDefault();go(to);});',
    'var drag=null;',
    "viewport.addEventListener('pointerdown',function(e){if(e.button>0)return;",
    'drag={x:e.clientX,y:e.clientY,w:viewport.getBoundingClientRect().width||viewport.offsetWidth||1,dir:null,dx:0,id:e.pointerId};',
    "viewport.classList.add('is-grabbing');try{if(viewport.setPointerCapture)viewport.setPointerCapture(e.pointerId);}catch(x){}});",
    "viewport.addEventListener('pointermove',function(e){if(!drag)return;var dx=e.clientX-drag.x,dy=e.clientY-drag.y;",
    "if(!drag.dir){if(Math.abs(dx)<6&&Math.abs(dy)<6)return;drag.dir=Math.abs(dx)>Math.abs(dy)?'x':'y';}",
    "if(drag.dir!=='x')return;e.preventDefault();drag.dx=dx;",
    'var off=dx;if(!LOOP&&((cur===0&&dx>0)||(cur===n-1&&dx<0)))off=dx*0.35;',
    "track.style.transition='none';place(off);});",
    "function release(){if(!drag)return;var d=drag;drag=null;viewport.classList.remove('is-grabbing');",
    "if(d.dir!=='x')return;if(Math.abs(d.dx)>d.w*0.18)go(cur+(d.dx<0?1:-1));else go(cur);}",
    "viewport.addEventListener('pointerup',release);viewport.addEventListener('pointercancel',release);",
    // The page may drop the widget: a resize after that unhooks the listener.
    "function onResize(){if(!root.isConnected){window.removeEventListener('resize',onResize);return;}go(cur,true);}",
    "window.addEventListener('resize',onResize);",
    'go(0,true);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const title = text(p.title);
  const slides = cleanSlides(p.slides);
  const n = slides.length;
  const cards = slides.map((s, i) => '<div class="pg-car-card" data-role="card" role="group" aria-roledescription="slide" aria-label="Slide '
    + (i + 1) + ' of ' + n + '">'
    + (s.emoji ? '<div class="pg-car-emoji" aria-hidden="true">' + esc(s.emoji) + '</div>' : '')
    + (s.title ? '<div class="pg-car-h">' + esc(s.title) + '</div>' : '')
    + (s.text ? '<div class="pg-car-text">' + esc(s.text) + '</div>' : '')
    + '</div>').join('');
  const dots = slides.map((_, i) => '<button type="button" class="pg-car-dot' + (i ? '' : ' is-active') + '" data-role="dot" role="tab" aria-selected="'
    + (i ? 'false' : 'true') + '" aria-label="Go to slide ' + (i + 1) + '"></button>').join('');
  const html = '<div class="pg-stage">'
    + (title ? '<div class="pg-car-title">' + esc(title) + '</div>' : '')
    + '<div class="pg-car-viewport" data-role="viewport" tabindex="0" role="region" aria-roledescription="carousel"'
    + ' aria-label="Swipeable carousel; use the arrow keys"><div class="pg-car-track" data-role="track">' + cards + '</div></div>'
    + '<div class="pg-car-controls">'
    + '<button type="button" class="pg-car-nav" data-role="prev" aria-label="Previous slide">‹</button>'
    + '<div class="pg-car-dots" data-role="dots" role="tablist" aria-label="Slides">' + dots + '</div>'
    + '<button type="button" class="pg-car-nav" data-role="next" aria-label="Next slide">›</button></div>'
    + '<div class="pg-readout pg-car-readout">Slide <b data-role="idx">1</b> of <b>' + n + '</b></div>'
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(p.loop === true) };
}

export default Object.freeze({
  id: 'swipe-carousel',
  name: 'Swipeable carousel',
  category: 'interactive',
  description: 'A swipeable carousel of cards with dots and prev/next — touch-swipe, tap, or arrow keys. For step-throughs, tips, and before/after-of-the-week sets.',
  paramsSchema,
  presets,
  build,
});
