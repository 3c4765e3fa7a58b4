// Quadrant: drag a marker around a 2×2 matrix; the readout names the quadrant it is in.
import { esc } from './esc.js';
import { scriptJson } from './build.js';
import { objectOf, str, nonBlankOr, isRecord, rules, titleHtml, titleRule, captionHtml } from './helpers.js';

const CORNERS = ['tl', 'tr', 'bl', 'br'];

const paramsSchema = objectOf(['xLeft', 'xRight', 'yTop', 'yBottom', 'quadrants'], {
  title: { type: 'string', title: 'Optional label above the matrix', 'x-inline': true },
  xLeft: { type: 'string', title: 'Left end of the x-axis' },
  xRight: { type: 'string', title: 'Right end of the x-axis' },
  yTop: { type: 'string', title: 'Top end of the y-axis' },
  yBottom: { type: 'string', title: 'Bottom end of the y-axis' },
  quadrants: {
    type: 'object',
    title: 'Quadrant names',
    ...objectOf(CORNERS, {
      tl: { type: 'string', title: 'Top left' },
      tr: { type: 'string', title: 'Top right' },
      bl: { type: 'string', title: 'Bottom left' },
      br: { type: 'string', title: 'Bottom right' },
    }),
  },
  markerLabel: { type: 'string', title: 'Marker label', default: 'You' },
  caption: { type: 'string', title: 'One-line caption' },
});

const presets = [
  {
    name: 'The Eisenhower matrix',
    params: {
      title: 'Where does this task belong?', xLeft: 'Urgent', xRight: 'Not urgent', yTop: 'Important', yBottom: 'Not important',
      quadrants: { tl: 'Do it now', tr: 'Schedule it', bl: 'Delegate it', br: 'Drop it' },
      markerLabel: 'This task', caption: 'Important and urgent work comes first; what is neither can usually go.',
    },
  },
  {
    name: 'Effort vs reward',
    params: {
      title: 'Is the idea worth it?', xLeft: 'Low effort', xRight: 'High effort', yTop: 'High reward', yBottom: 'Low reward',
      quadrants: { tl: 'Quick wins', tr: 'Big projects', bl: 'Fill-ins', br: 'Thankless tasks' },
      markerLabel: 'Idea', caption: 'Start with the quick wins; plan the big projects; think twice about the rest.',
    },
  },
];

function css(id) {
  const r = rules(id);
  const tints = { tl: '45,212,191', tr: '34,211,238', bl: '129,140,248', br: '244,114,182' };
  return [
    titleRule(r, 'qp'),
    r('.pg-qp-frame', 'display:grid;grid-template-columns:auto minmax(0,420px) auto;grid-template-rows:auto auto auto;gap:.35rem;justify-content:center;align-items:center'),
    r('.pg-qp-lab', 'font-size:.75rem;font-weight:600;color:var(--ink-dim,#9fb3c8);text-align:center'),
    r('.pg-qp-top', 'grid-column:2;grid-row:1'),
    r('.pg-qp-bottom', 'grid-column:2;grid-row:3'),
    r('.pg-qp-left', 'grid-column:1;grid-row:2;writing-mode:vertical-rl;transform:rotate(180deg)'),
    r('.pg-qp-right', 'grid-column:3;grid-row:2;writing-mode:vertical-rl'),
    r('.pg-qp-plot', 'grid-column:2;grid-row:2;position:relative;width:100%;aspect-ratio:1;display:grid;grid-template-columns:1fr 1fr;'
      + 'border:1px solid var(--line,#23304a);border-radius:10px;overflow:hidden;touch-action:none;cursor:crosshair;user-select:none;-webkit-user-select:none'),
    r('.pg-qp-cell', 'display:flex;align-items:center;justify-content:center;padding:.5rem;text-align:center;font-size:.85rem;font-weight:600'),
    ...CORNERS.map((c) => r('.pg-qp-' + c, 'background:rgba(' + tints[c] + ',.07);color:rgb(' + tints[c] + ')')),
    r('.pg-qp-axis', 'position:absolute;background:var(--line,#23304a);pointer-events:none'),
    r('.pg-qp-h', 'left:0;right:0;top:50%;height:1px'),
    r('.pg-qp-v', 'top:0;bottom:0;left:50%;width:1px'),
    r('.pg-qp-marker', 'position:absolute;left:50%;top:50%;width:30px;height:30px;margin:0;padding:0;border-radius:50%;border:2px solid #fff;'
      + 'background:#fbbf24;box-shadow:0 0 0 4px rgba(251,191,36,.25);transform:translate(-50%,-50%);cursor:grab;touch-action:none'),
    r('.pg-qp-marker:focus-visible', 'outline:3px solid #22d3ee;outline-offset:3px'),
    r('.pg-qp-tag', 'position:absolute;top:100%;left:50%;transform:translateX(-50%);margin-top:4px;white-space:nowrap;font-size:.72rem;'
      + 'font-weight:700;color:#fbbf24;pointer-events:none'),
    r('.pg-qp-out', 'margin-top:.7rem;text-align:center;color:var(--ink,#e9eef8)'),
    r('.pg-qp-out b', 'color:#fbbf24'),
    r('.pg-qp-caption', 'margin-top:.5rem;font-size:.8rem;color:var(--ink-faint,#717d99);text-align:center'),
  ].join('\n');
}

// Top when y < 50 %, left when x < 50 %: the centre itself counts as bottom right.
function script(names) {
  return [
    'var Q=' + scriptJson(names) + ';',
    "var plot=$('[data-role=\"plot\"]'),marker=$('[data-role=\"marker\"]'),out=$('[data-role=\"quadrant\"]');",
    'if(!plot||!marker||!out)return;',
    'var pos={x:50,y:50};',
    'function cl(v){return Math.max(0,Math.min(100,v));}',
    'function place(x,y){pos.x=cl(x);pos.y=cl(y);',
    "marker.style.left=pos.x+'%';marker.style.top=pos.y+'%';",
    "var key=(pos.y<50?'t':'b')+(pos.x<50?'l':'r');out.textContent=Q[key]||'—';}",
    'function at(e){var r=plot.getBoundingClientRect();if(!r.width||!r.height)return;',
    'place((e.clientX-r.left)/r.width*100,(e.clientY-r.top)/r.height*100);}',
    'function move(e){at(e);}',
    "function up(){window.removeEventListener('pointermove',move);window.removeEventListener('pointerup',up);window.removeEventListener('pointercancel',up);}",
    "plot.addEventListener('pointerdown',function(e){if(e.button>0)return;e.preventDefault();at(e);if(marker.focus)marker.focus();",
    "up();window.addEventListener('pointermove',move);window.addEventListener('pointerup',up);window.addEventListener('pointercancel',up);});",
    // Arrow keys move the focused marker: 2 % a press, 10 % with Shift.
    "marker.addEventListener('keydown',function(e){var d=e.shiftKey?10:2,k=e.key;",
    "if(k==='ArrowLeft')place(pos.x-d,pos.y);else if(k==='ArrowRight')place(pos.x+d,pos.y);",
    "else if(k==='ArrowUp')place(pos.x,pos.y-d);else if(k==='ArrowDown')place(pos.x,pos.y+d);else return;e.preventDefault();});",
    'place(50,50);',
  ].join('\n');
}

function build(params, id) {
  const p = params || {};
  const q = isRecord(p.quadrants) ? p.quadrants : {};
  const names = Object.fromEntries(CORNERS.map((c) => [c, str(q[c])]));
  const label = nonBlankOr(p.markerLabel, 'You');
  const lab = (cls, text) => '<div class="pg-qp-lab pg-qp-' + cls + '">' + esc(str(text)) + '</div>';
  const html = '<div class="pg-stage">'
    + titleHtml('qp', p.title)
    + '<div class="pg-qp-frame">'
    + lab('top', p.yTop) + lab('left', p.xLeft)
    + '<div class="pg-qp-plot" data-role="plot">'
    + CORNERS.map((c) => '<div class="pg-qp-cell pg-qp-' + c + '">' + esc(names[c]) + '</div>').join('')
    + '<div class="pg-qp-axis pg-qp-h"></div><div class="pg-qp-axis pg-qp-v"></div>'
    + '<button type="button" class="pg-qp-marker" data-role="marker" aria-label="' + esc(label + ': drag, or move with the arrow keys') + '">'
    + '<span class="pg-qp-tag">' + esc(label) + '</span></button>'
    + '</div>'
    + lab('right', p.xRight) + lab('bottom', p.yBottom)
    + '</div>'
    + '<div class="pg-readout pg-qp-out" aria-live="polite">In: <b data-role="quadrant">—</b></div>'
    + captionHtml('qp', str(p.caption))
    + '</div>';
  return { html, css: css(id), jsBody: script(names) };
}

export default Object.freeze({
  id: 'quadrant-plot',
  name: 'Quadrant',
  category: 'tool',
  description: 'Drag a marker around a 2×2 matrix to see which of the four quadrants something falls into.',
  paramsSchema,
  presets,
  build,
});
