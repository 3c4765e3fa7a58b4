// The drawing as SVG text: the draw-in sketch of one frame and the self-cycling flipbook, both in the
// canonical form the SVG sanitiser writes, so sanitising them changes nothing.
import { FIG_DRAW_INK, figColour, isDefaultInk, figFps, figPingActive } from './model.js';
import { smoothStrokePath } from './smooth.js';

const r2 = (n) => Math.round(n * 100) / 100;
const r3 = (n) => Math.round(n * 1000) / 1000;
const dim = (n) => (Number.isFinite(n) && n > 0 ? r2(n) : 0);

export const FIG_DRAW_STYLE = [
  '@keyframes fig-draw { to { stroke-dashoffset:0 } }',
  '.fig-stroke { stroke-dasharray:1000; stroke-dashoffset:1000; animation:fig-draw 1.6s ease forwards }',
  '@media (prefers-reduced-motion: reduce) { .fig-stroke { animation:none; stroke-dashoffset:0 } }',
].join('\n');

export function figSvgRoot(size) {
  return '<svg viewBox="0 0 ' + dim(size?.w) + ' ' + dim(size?.h) + '" xmlns="http://www.w3.org/2000/svg" role="img" fill="none">';
}

// Label text: "=" is written as a reference too, so no label can read as an attribute.
export function escSvgText(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/=/g, '&#61;');
}

export function figStrokeSvgPath(stroke, penWidth = 3) {
  const d = smoothStrokePath(stroke);
  if (!d) return '';
  const filled = stroke.fill === true && stroke.points.length > 2;
  const colour = figColour(stroke.colour) || FIG_DRAW_INK;
  const width = stroke.width > 0 ? stroke.width : penWidth;
  return '<path class="fig-stroke" d="' + d + (filled ? ' Z' : '') + '"'
    + ' stroke="' + (isDefaultInk(stroke.colour) ? 'var(--ink)' : colour) + '"'
    + ' fill="' + (filled ? colour + '59' : 'none') + '"'
    + ' stroke-width="' + r2(width) + '" stroke-linecap="round" stroke-linejoin="round"'
    + ' vector-effect="non-scaling-stroke"/>';
}

export function figTextsSvg(frame) {
  return (frame?.texts || []).map((t) => '<text x="' + r2(t.x) + '" y="' + r2(t.y) + '"'
    + ' fill="' + (isDefaultInk(t.colour) ? 'var(--ink)' : t.colour) + '"'
    + ' font-family="var(--font-display), system-ui, sans-serif"'
    + ' font-size="' + (t.size > 0 ? r2(t.size) : 18) + '" font-weight="600" dominant-baseline="middle">'
    + escSvgText(t.text ?? '') + '</text>').join('');
}

function frameContent(frame, penWidth) {
  return (frame?.strokes || []).map((s) => figStrokeSvgPath(s, penWidth)).join('') + figTextsSvg(frame);
}

// Output A: the current frame, drawing itself in.
export function buildDrawSvg(state) {
  const frame = state.frames?.[state.frame];
  return figSvgRoot(state.size) + '<style>' + FIG_DRAW_STYLE + '</style>' + frameContent(frame, state.width) + '</svg>';
}

// The still backdrop: only a kept, loaded reference image.
export function figDrawBase(state) {
  if (state.bgMode !== 'keep' || !state.bg || !state.bgImg || typeof state.bg.dataUrl !== 'string') return null;
  return { base64: state.bg.dataUrl, alt: typeof state.bg.alt === 'string' ? state.bg.alt : '' };
}

// Keyframe stops of one frame from its on-windows [start, end] in percent.
export function flipStops(windows, overlap, cut) {
  const stops = new Map();
  const set = (key, value) => {
    const k = r3(Math.min(100, Math.max(0, key)));
    if (!stops.has(k) || stops.get(k) < value) stops.set(k, value);
  };
  set(0, 0);
  set(100, 0);
  for (const [start, end] of windows) {
    if (cut) {
      set(start, 1);
      if (end < 100) set(end, 0);
      continue;
    }
    set(start, 0);
    set(start + overlap, 1);
    set(end, 1);
    if (end + overlap <= 100) {
      set(end + overlap, 0);
    } else {
      const v = r3(1 - (100 - end) / overlap);
      set(100, v);
      set(0, v);
      set(end + overlap - 100, 0);
    }
  }
  return [...stops.entries()].sort((a, b) => a[0] - b[0])
    .map(([k, v]) => k + '% { opacity:' + v + ' }').join('\n');
}

const REDUCED = [
  '@media (prefers-reduced-motion: reduce) { .fb-frame { animation:none; opacity:0 }',
  '.fb-f0 { opacity:1 } }',
];

function flipSettings(model) {
  const frames = (model.frames || []).filter((f) => f && f.included !== false);
  const n = frames.length;
  const cut = model.blend === 'cut';
  return {
    frames, n, cut,
    fps: figFps(model.fps),
    ping: figPingActive(model.loop, n),
    timing: cut ? 'steps(1, end)' : 'linear',
  };
}

const perFrameRule = (total, timing) => '.fb-frame { opacity:0; animation-duration:' + total + 's; '
  + 'animation-timing-function:' + timing + '; animation-iteration-count:infinite }';

function perFrameLines(windowsOf, n, overlap, cut) {
  const lines = [];
  for (let i = 0; i < n; i += 1) {
    lines.push('@keyframes flip' + i + ' { ' + flipStops(windowsOf[i], overlap, cut) + ' }');
    lines.push('.fb-f' + i + ' { animation-name:flip' + i + ' }');
  }
  return lines;
}

function assemble(model, frames, lines) {
  const groups = frames.map((f, i) => '<g class="fb-frame fb-f' + i + '">' + frameContent(f, model.width) + '</g>').join('');
  return figSvgRoot(model.size) + '<style>' + lines.join('\n') + '</style>' + groups + '</svg>';
}

function equalSlotLines({ n, cut, fps, ping, timing }) {
  const slots = ping ? 2 * n - 2 : n;
  const frameDur = r3(1 / fps);
  const total = r3(slots / fps);
  const share = r3(100 / slots);
  const overlap = r3(0.3 * share);
  if (!ping) {
    const kf = cut
      ? ['@keyframes flip { 0% { opacity:1 }', share + '% { opacity:0 }', '100% { opacity:0 } }']
      : ['@keyframes flip { 0% { opacity:0 }', overlap + '% { opacity:1 }', share + '% { opacity:1 }',
        r3(share + overlap) + '% { opacity:0 }', '100% { opacity:0 } }'];
    const lines = [...kf, '.fb-frame { opacity:0; animation:flip ' + total + 's ' + timing + ' infinite }'];
    for (let i = 0; i < n; i += 1) {
      lines.push('.fb-f' + i + ' { animation-delay:calc(' + ((n - i) % n) + ' * ' + frameDur + 's * -1) }');
    }
    return lines;
  }
  const windowsOf = [];
  for (let i = 0; i < n; i += 1) {
    const on = i === 0 || i === n - 1 ? [i] : [i, slots - i];
    windowsOf.push(on.map((s) => [s * share, (s + 1) * share]));
  }
  return [perFrameRule(total, timing), ...perFrameLines(windowsOf, n, overlap, cut)];
}

const UNITS = { 0.5: 1, 1: 2, 2: 4 };
const unitsOf = (f) => UNITS[f.dur] || 2;

function weightedLines({ frames, n, cut, fps, ping, timing }) {
  const order = [...frames.keys()];
  if (ping) for (let i = n - 2; i >= 1; i -= 1) order.push(i);
  const total = order.reduce((u, i) => u + unitsOf(frames[i]), 0);
  const pct = (u) => r3((u / total) * 100);
  const smallest = Math.min(...frames.map(unitsOf));
  const overlap = r3(((Math.min(2, smallest) * 0.3) / total) * 100);
  const windowsOf = frames.map(() => []);
  let u = 0;
  for (const i of order) {
    const next = u + unitsOf(frames[i]);
    windowsOf[i].push([pct(u), pct(next)]);
    u = next;
  }
  return [perFrameRule(r3((total * 0.5) / fps), timing), ...perFrameLines(windowsOf, n, overlap, cut)];
}

// Output C, equal holds: the included frames, each shown in turn by CSS keyframes alone. With
// fewer than two frames there is nothing to cycle and the first is written still.
export function buildFlipbookSvg(model) {
  const s = flipSettings(model);
  if (s.n >= 2 && s.frames.some((f) => unitsOf(f) !== 2)) return buildWeightedFlipbookSvg(model);
  const lines = s.n >= 2 ? equalSlotLines(s) : [];
  return assemble(model, s.frames, [...lines, ...REDUCED]);
}

// Output C when frames hold different times.
export function buildWeightedFlipbookSvg(model) {
  const s = flipSettings(model);
  const lines = s.n >= 2 ? weightedLines(s) : [];
  return assemble(model, s.frames, [...lines, ...REDUCED]);
}

// "Use drawing": the block to land, or the note saying what is missing.
export function figUseDrawing(state) {
  const frame = state.frames?.[state.frame];
  if (!frame?.strokes?.length) return { note: 'Draw something first.' };
  const block = { type: 'figure', svg: buildDrawSvg(state), animation: 'draw', title: 'Sketch' };
  const base = figDrawBase(state);
  if (base) block.base = base;
  return { block, note: base ? 'Hand-drawn sketch over a still backdrop.' : 'Hand-drawn sketch.' };
}

// "Use flipbook": the block to land, or the note saying what is missing.
export function figUseFlipbook(state, fps) {
  const included = (state.frames || []).filter((f) => f && f.included !== false);
  if (included.length < 2) return { note: 'Include at least two frames for a flipbook.' };
  if (!included.some((f) => f.strokes?.length)) return { note: 'Draw something on an included frame first.' };
  const model = { size: state.size, blend: state.blend, loop: state.loop, fps, frames: state.frames, width: state.width };
  const block = { type: 'figure', svg: buildFlipbookSvg(model), animation: 'motion', title: 'Flipbook' };
  const base = figDrawBase(state);
  if (base) block.base = base;
  return { block, note: base ? 'Hand-drawn flipbook over a still backdrop.' : 'Hand-drawn flipbook.' };
}
