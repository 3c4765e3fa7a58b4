// Gradient maker: a CSS linear-gradient from the author's stops, its angle on a range, and its code to copy.
import { scriptJson } from './build.js';
import { RERUN_SCRIPT } from './rerun.js';
import { LIFECYCLE_SCRIPT } from './lifecycle.js';
import { textDiv } from './helpers.js';

const STOP = /^#[0-9a-fA-F]{3,8}$/;
const FALLBACK = Object.freeze(['#2dd4bf', '#818cf8']);

export function cleanStops(stops) {
  const kept = (Array.isArray(stops) ? stops : []).filter((s) => typeof s === 'string' && STOP.test(s)).slice(0, 5);
  return kept.length < 2 ? [...FALLBACK] : kept;
}

// Rounded; not a finite number gives 120; clamped to 0..360.
export function angleOf(v) {
  return typeof v === 'number' && Number.isFinite(v) ? Math.min(360, Math.max(0, Math.round(v))) : 120;
}

const presets = [
  {
    name: 'Sunset',
    params: { title: 'A sunset gradient', stops: ['#ff7e5f', '#feb47b', '#ffd166'], angle: 160, caption: 'Drag the angle, then copy the line into your stylesheet.' },
  },
  {
    name: 'Aurora',
    params: { title: 'Northern lights', stops: ['#0f2027', '#2c5364', '#2dd4bf', '#a3e635'], angle: 200, caption: 'Dark sky at one end, green glow at the other.' },
  },
];

const paramsSchema = {
  type: 'object',
  additionalProperties: false,
  required: ['stops'],
  properties: {
    title: { type: 'string' },
    stops: { type: 'array', minItems: 2, maxItems: 5, items: { type: 'string', pattern: '^#[0-9a-fA-F]{3,8}$' } },
    angle: { type: 'number', minimum: 0, maximum: 360, default: 120 },
    caption: { type: 'string' },
  },
};

function css(id) {
  const r = (sel, body) => '#' + id + ' ' + sel + '{' + body + '}';
  return [
    r('.pg-gm-title', 'font-weight:700;color:var(--ink,#e9eef8);margin:0 0 .6rem'),
    r('.pg-gm-preview', 'height:170px;border-radius:14px;border:1px solid var(--line,#23304a)'),
    r('.pg-gm-stops', 'display:flex;gap:.4rem;margin-top:.6rem'),
    r('.pg-gm-stop', 'width:26px;height:26px;border-radius:50%;border:1px solid rgba(255,255,255,.2)'),
    r('.pg-gm-angle', 'display:flex;align-items:center;gap:.8rem;margin-top:.7rem'),
    r('.pg-gm-angle label', 'font-weight:700;color:var(--ink,#e9eef8);white-space:nowrap'),
    r('.pg-gm-angle input', 'flex:1;accent-color:#2dd4bf'),
    r('.pg-gm-box', 'display:flex;align-items:center;gap:.6rem;margin-top:.7rem;padding:.45rem .5rem .45rem .8rem;border-radius:10px;'
      + 'border:1px solid var(--line,#23304a);background:#0b1220'),
    r('.pg-gm-code', 'flex:1;min-width:0;overflow-x:auto;white-space:nowrap;font-family:ui-monospace,SFMono-Regular,Menlo,monospace;font-size:.85rem;'
      + 'color:var(--ink,#e9eef8)'),
    r('.pg-gm-copy', 'flex:none;border-radius:999px;border:1px solid #2dd4bf;background:rgba(45,212,191,.12);color:#2dd4bf;padding:.3rem .9rem;'
      + 'font:inherit;font-weight:600;cursor:pointer;min-height:34px'),
    r('.pg-gm-copy.copied', 'border-color:#fbbf24;background:rgba(251,191,36,.14);color:#fbbf24'),
    r('.pg-gm-copy.failed', 'border-color:#fb7185;background:rgba(251,113,133,.12);color:#fb7185'),
    r('.pg-gm-cap', 'margin-top:.6rem;font-size:.8rem;color:var(--ink-faint,#717d99)'),
  ].join('\n');
}

function script(stops) {
  return [
    LIFECYCLE_SCRIPT,
    'var STOPS=' + scriptJson(stops) + ';',
    "var preview=$('[data-role=\"preview\"]'),range=$('[data-role=\"angle\"]'),out=$('[data-role=\"angle-out\"]'),code=$('[data-role=\"code\"]'),copy=$('[data-role=\"copy\"]');",
    'if(!preview||!range||!code)return;',
    "function show(){var d=Math.round(Number(range.value));if(!isFinite(d))d=120;var g='linear-gradient('+d+'deg, '+STOPS.join(', ')+')';",
    "preview.style.background=g;code.textContent='background: '+g+';';if(out)out.textContent=d+'°';}",
    "range.addEventListener('input',show);range.addEventListener('change',show);",
    'show();',
    'if(!copy)return;',
    'var back=null;',
    // Only a write the page confirms says "Copied"; otherwise the code is selected for the reader to copy by hand.
    "function say(ok){copy.textContent=ok?'Copied':'Copy failed';copy.classList.toggle('copied',ok);copy.classList.toggle('failed',!ok);",
    "if(!ok){try{var sel=window.getSelection(),range2=document.createRange();range2.selectNodeContents(code);sel.removeAllRanges();sel.addRange(range2);}catch(e){}}",
    "life.cancel(back);back=life.later(function(){copy.textContent='Copy';copy.classList.remove('copied');copy.classList.remove('failed');back=null;},1400);}",
    "copy.addEventListener('click',function(){var text=code.textContent,clip=navigator.clipboard;",
    "if(!clip||typeof clip.writeText!=='function'){say(false);return;}",
    'var p;try{p=clip.writeText(text);}catch(e){say(false);return;}',
    "if(p&&typeof p.then==='function')p.then(function(){say(true);},function(){say(false);});else say(true);});",
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const stops = cleanStops(p.stops);
  const angle = angleOf(p.angle);
  const dots = stops.map((s) => '<span class="pg-gm-stop" title="' + s + '" style="background:' + s + '"></span>').join('');
  const html = '<div class="pg-stage">'
    + textDiv('pg-gm-title', p.title)
    + '<div class="pg-gm-preview" data-role="preview"></div>'
    + '<div class="pg-gm-stops">' + dots + '</div>'
    + '<div class="pg-controls pg-gm-angle"><label for="' + id + '-angle">Angle <b data-role="angle-out">' + angle + '°</b></label>'
    + '<input type="range" id="' + id + '-angle" data-role="angle" min="0" max="360" step="1" value="' + angle + '"></div>'
    + '<div class="pg-gm-box"><code class="pg-gm-code" data-role="code"></code>'
    + '<button type="button" class="pg-gm-copy" data-role="copy" aria-live="polite">Copy</button></div>'
    + textDiv('pg-gm-cap', p.caption)
    + '</div>';
  return { html, css: css(id), jsBody: RERUN_SCRIPT + '\n' + script(stops) };
}

export default Object.freeze({
  id: 'gradient-maker',
  name: 'Gradient maker',
  category: 'art',
  description: 'Build a CSS linear-gradient, tweak the angle live, and copy the code.',
  paramsSchema,
  presets,
  build,
});
