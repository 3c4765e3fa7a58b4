// Before / after wipe: drag across two pictures (images or the author's own SVG/HTML) to compare them.
import { esc } from './esc.js';
import { sanitiseMarkup } from '../sanitise.js';
import { str, textOr, objectOf, rules, textDiv } from './helpers.js';

const paramsSchema = objectOf([], {
  title: { type: 'string', title: 'Optional label above the slider' },
  beforeLabel: { type: 'string', title: 'Corner label for the before side', default: 'Before' },
  afterLabel: { type: 'string', title: 'Corner label for the after side', default: 'After' },
  beforeHtml: { type: 'string', title: 'Inline SVG/HTML for the before side' },
  afterHtml: { type: 'string', title: 'Inline SVG/HTML for the after side' },
  beforeImg: { type: 'string', title: 'Image URL for the before side (overrides beforeHtml)' },
  afterImg: { type: 'string', title: 'Image URL for the after side (overrides afterHtml)' },
});

// A solid bar and a tube of the same width: the tube keeps most of the bending stiffness (which goes
// with the fourth power of the radius) for about a third of the material.
const SOLID = '<svg viewBox="0 0 320 200" preserveAspectRatio="xMidYMid slice" role="img" aria-label="A solid bar in cross-section">'
  + '<rect width="320" height="200" fill="#101a2e"/>'
  + '<circle cx="160" cy="112" r="62" fill="#818cf8"/>'
  + '<text x="160" y="24" text-anchor="middle" fill="#cdd6e6" font-size="13">Solid: 100% material, 100% stiffness</text></svg>';
const HOLLOW = '<svg viewBox="0 0 320 200" preserveAspectRatio="xMidYMid slice" role="img" aria-label="A hollow tube in cross-section">'
  + '<rect width="320" height="200" fill="#0f2d2a"/>'
  + '<circle cx="160" cy="112" r="62" fill="#2dd4bf"/><circle cx="160" cy="112" r="50" fill="#0f2d2a"/>'
  + '<text x="160" y="24" text-anchor="middle" fill="#cdd6e6" font-size="13">Tube: 35% material, 58% stiffness</text></svg>';
const DRAFT = '<div style="height:100%;display:flex;flex-direction:column;justify-content:center;gap:10px;padding:8%;box-sizing:border-box;background:#1e293b">'
  + '<div style="height:14px;width:80%;background:#475569;border-radius:4px"></div><div style="height:14px;width:95%;background:#475569;border-radius:4px"></div>'
  + '<div style="height:14px;width:60%;background:#475569;border-radius:4px"></div><div style="height:14px;width:90%;background:#475569;border-radius:4px"></div></div>';
const EDITED = '<div style="height:100%;display:flex;flex-direction:column;justify-content:center;gap:10px;padding:8%;box-sizing:border-box;background:#0f2d2a">'
  + '<div style="height:22px;width:55%;background:#2dd4bf;border-radius:4px"></div><div style="height:14px;width:85%;background:#5eead4;opacity:.6;border-radius:4px"></div>'
  + '<div style="height:14px;width:70%;background:#5eead4;opacity:.6;border-radius:4px"></div></div>';

const presets = [
  {
    name: 'Solid vs hollow',
    params: {
      title: 'Why bicycle frames are tubes',
      beforeLabel: 'Solid', afterLabel: 'Hollow',
      beforeHtml: SOLID, afterHtml: HOLLOW,
    },
  },
  {
    name: 'Before / after',
    params: {
      title: 'A paragraph before and after an edit',
      beforeLabel: 'Draft', afterLabel: 'Edited',
      beforeHtml: DRAFT, afterHtml: EDITED,
    },
  },
];

// One side's content: an image when there is one, else the author's markup through the sanitiser's
// policy (it can come from an AI answer and is published to every reader), else a plain panel.
function side(img, markup, label, fill) {
  if (str(img)) return '<img src="' + esc(img) + '" alt="' + esc(label) + '">';
  const clean = str(markup) ? sanitiseMarkup(markup) : '';
  if (clean.trim()) return clean;
  return '<svg viewBox="0 0 200 200" preserveAspectRatio="xMidYMid meet" role="img" aria-label="' + esc(label) + '">'
    + '<rect width="200" height="200" fill="' + fill + '"/></svg>';
}

function css(id) {
  const r = rules(id);
  return [
    r('.pg-bw-title', 'font-size:.9rem;color:var(--ink-dim,#9fb3c8);margin:0 0 .6rem'),
    r('.pg-bw-frame', 'position:relative;aspect-ratio:16/10;overflow:hidden;border-radius:14px;border:1px solid var(--line,#23304a);background:#04060c;'
      + 'touch-action:none;user-select:none;-webkit-user-select:none;cursor:ew-resize'),
    r('.pg-bw-after', 'position:absolute;inset:0'),
    r('.pg-bw-before', 'position:absolute;top:0;bottom:0;left:0;width:50%;overflow:hidden;border-right:2px solid #22d3ee;box-sizing:border-box'),
    r('.pg-bw-inner', 'position:absolute;top:0;bottom:0;left:0;width:var(--pg-bw-w,100%)'),
    r('.pg-bw-content', 'position:absolute;inset:0;pointer-events:none'),
    r('.pg-bw-content > img', 'width:100%;height:100%;object-fit:cover;display:block'),
    r('.pg-bw-content > svg', 'width:100%;height:100%;display:block'),
    r('.pg-bw-label', 'position:absolute;bottom:.6rem;padding:.2rem .6rem;border-radius:999px;background:rgba(4,6,12,.62);color:#fff;'
      + 'font:700 .68rem system-ui;text-transform:uppercase;letter-spacing:.08em;pointer-events:none'),
    r('.pg-bw-after .pg-bw-label', 'right:.6rem'),
    r('.pg-bw-inner .pg-bw-label', 'left:.6rem'),
    r('.pg-bw-handle', 'position:absolute;top:0;bottom:0;left:50%;width:40px;margin-left:-20px;pointer-events:none'),
    r('.pg-bw-handle::before', 'content:"";position:absolute;top:0;bottom:0;left:19px;width:2px;background:#22d3ee'),
    r('.pg-bw-grip', 'position:absolute;top:50%;left:3px;width:34px;height:34px;margin-top:-17px;box-sizing:border-box;border-radius:50%;'
      + 'border:2px solid #22d3ee;background:#04060c;box-shadow:0 0 12px rgba(34,211,238,.55);display:flex;align-items:center;justify-content:center;gap:4px'),
    r('.pg-bw-grip i', 'display:block;width:2px;height:12px;border-radius:1px;background:#22d3ee'),
    r('.pg-bw-field', 'display:flex;flex-direction:column;gap:.3rem;margin-top:.7rem;font-size:.82rem;color:var(--ink-dim,#cdd6e6)'),
    r('.pg-bw-field input', 'width:100%;accent-color:#22d3ee'),
    '@media (max-width:620px){' + r('.pg-bw-frame', 'aspect-ratio:4/3') + '}',
  ].join('\n');
}

const SCRIPT = [
  "var frame=$('[data-role=\"frame\"]'),before=$('[data-role=\"before\"]'),inner=$('[data-role=\"beforeinner\"]'),handle=$('[data-role=\"handle\"]'),",
  "pct=$('[data-role=\"pctval\"]'),wipe=$('[data-role=\"wipe\"]');",
  'if(!frame||!before||!inner||!handle||!pct||!wipe)return;',
  'var dragging=false;',
  'function set(p){',
  'p=Math.min(100,Math.max(0,Number(p)));if(isNaN(p))p=50;',
  "before.style.width=p+'%';handle.style.left=p+'%';",
  "frame.style.setProperty('--pg-bw-w',frame.clientWidth+'px');",
  "pct.textContent=Math.round(p)+'%';wipe.value=String(p);",
  '}',
  // Positions within the frame's inner box, the box both pictures fill.
  'function fromX(x){var b=frame.getBoundingClientRect(),w=frame.clientWidth;set(w?(x-b.left-frame.clientLeft)/w*100:50);}',
  'function pointX(e){var t=e.touches&&e.touches[0]||e.changedTouches&&e.changedTouches[0];return t?t.clientX:e.clientX;}',
  'function move(e){if(!dragging)return;if(!root.isConnected){end();return;}if(e.cancelable&&e.touches)e.preventDefault();fromX(pointX(e));}',
  'function end(){dragging=false;',
  "window.removeEventListener('pointermove',move);window.removeEventListener('touchmove',move);",
  "window.removeEventListener('pointerup',end);window.removeEventListener('pointercancel',end);",
  "window.removeEventListener('touchend',end);window.removeEventListener('touchcancel',end);}",
  'function press(e){',
  'if(e.cancelable)e.preventDefault();',
  'if(!dragging){dragging=true;',
  "window.addEventListener('pointermove',move);window.addEventListener('touchmove',move,{passive:false});",
  "window.addEventListener('pointerup',end);window.addEventListener('pointercancel',end);",
  "window.addEventListener('touchend',end);window.addEventListener('touchcancel',end);}",
  'fromX(pointX(e));',
  '}',
  "frame.addEventListener('pointerdown',press);",
  "frame.addEventListener('touchstart',press,{passive:false});",
  "wipe.addEventListener('input',function(){set(wipe.value);});",
  "function resized(){if(!root.isConnected){window.removeEventListener('resize',resized);return;}var v=Number(wipe.value);set(isNaN(v)||wipe.value===''?50:v);}",
  "window.addEventListener('resize',resized);",
  'set(50);',
].join('\n');

function build(params, id) {
  const p = params || {};
  const beforeLabel = textOr(p.beforeLabel, 'Before');
  const afterLabel = textOr(p.afterLabel, 'After');
  const html = '<div class="pg-stage">'
    + textDiv('pg-bw-title', str(p.title))
    + '<div class="pg-bw-frame" data-role="frame">'
    + '<div class="pg-bw-after"><div class="pg-bw-content">' + side(p.afterImg, p.afterHtml, afterLabel, '#0f2d2a') + '</div>'
    + '<span class="pg-bw-label">' + esc(afterLabel) + '</span></div>'
    + '<div class="pg-bw-before" data-role="before"><div class="pg-bw-inner" data-role="beforeinner">'
    + '<div class="pg-bw-content">' + side(p.beforeImg, p.beforeHtml, beforeLabel, '#1e293b') + '</div>'
    + '<span class="pg-bw-label">' + esc(beforeLabel) + '</span></div></div>'
    + '<div class="pg-bw-handle" data-role="handle" aria-hidden="true"><span class="pg-bw-grip"><i></i><i></i></span></div>'
    + '</div>'
    + '<label class="pg-field pg-bw-field" for="' + esc(id) + '-wipe"><span>Wipe position <b data-role="pctval">50%</b></span>'
    + '<input type="range" id="' + esc(id) + '-wipe" data-role="wipe" min="0" max="100" step="1" value="50" aria-label="Wipe position"></label>'
    + '</div>';
  return { html, css: css(id), jsBody: SCRIPT };
}

export default Object.freeze({
  id: 'before-after',
  name: 'Before / after wipe',
  category: 'comparison',
  description: 'A draggable wipe slider revealing a "before" state on one side and an "after" on the other. SVG/HTML snippets per side, or image URLs.',
  paramsSchema,
  presets,
  build,
});
