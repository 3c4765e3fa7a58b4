// Canvas painting of the drawing, on any 2-D context given to it.
import { FIG_DRAW_INK, FIG_ONION_INK, figColour } from './model.js';
import { catmullRomSegments } from './smooth.js';

export const FIG_MIRROR_GUIDE = 'rgba(45,212,191,0.45)';
export const FIG_LABEL_FONT = (size) => '600 ' + size + 'px Inter, system-ui, sans-serif';

const clamp01 = (n) => Math.min(1, Math.max(0, n));

// Sizes the canvas for its surface and scales the context so drawing is in CSS pixels.
export function sizeFigCanvas(canvas, ctx, size) {
  canvas.width = size.backingW;
  canvas.height = size.backingH;
  if (canvas.style) {
    canvas.style.width = size.w + 'px';
    canvas.style.height = size.h + 'px';
  }
  ctx.setTransform(size.dpr, 0, 0, size.dpr, 0, 0);
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
}

// One stroke: `inkColour` (the onion skin) overrides its colour and leaves out the fill.
export function drawStrokeSmooth(ctx, stroke, inkColour, penWidth = 3) {
  const pts = stroke?.points || [];
  if (!pts.length) return;
  const colour = inkColour || figColour(stroke.colour) || FIG_DRAW_INK;
  const width = stroke.width > 0 ? stroke.width : penWidth;
  ctx.save();
  ctx.strokeStyle = colour;
  ctx.fillStyle = colour;
  ctx.lineWidth = width;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  ctx.beginPath();
  if (pts.length === 1) {
    ctx.arc(pts[0].x, pts[0].y, Math.max(0.6, width / 2), 0, Math.PI * 2);
    ctx.fill();
    ctx.restore();
    return;
  }
  ctx.moveTo(pts[0].x, pts[0].y);
  for (const s of catmullRomSegments(pts)) ctx.bezierCurveTo(s.c1x, s.c1y, s.c2x, s.c2y, s.x, s.y);
  if (stroke.fill === true && pts.length > 2 && !inkColour) {
    ctx.closePath();
    const alpha = ctx.globalAlpha;
    ctx.globalAlpha = alpha * 0.35;
    ctx.fill();
    ctx.globalAlpha = alpha;
  }
  ctx.stroke();
  ctx.restore();
}

// A frame's labels, each with its vertical middle on its anchor; `alpha` clamped to 0 to 1.
export function drawFrameTexts(ctx, frame, alpha) {
  const texts = frame?.texts || [];
  if (!texts.length) return;
  ctx.save();
  if (alpha !== undefined && alpha !== null) ctx.globalAlpha = clamp01(Number(alpha) || 0);
  ctx.textBaseline = 'middle';
  ctx.textAlign = 'left';
  for (const t of texts) {
    ctx.font = FIG_LABEL_FONT(t.size > 0 ? t.size : 18);
    ctx.fillStyle = figColour(t.colour) || FIG_DRAW_INK;
    ctx.fillText(String(t.text ?? ''), t.x, t.y);
  }
  ctx.restore();
}

// The reference image, contained and centred: full opacity to keep, 0.3 to trace.
export function drawFigBg(ctx, state) {
  const img = state.bgImg;
  const iw = img?.naturalWidth || img?.width;
  const ih = img?.naturalHeight || img?.height;
  const { w, h } = state.size || {};
  if (!img || !(iw > 0) || !(ih > 0) || !(w > 0) || !(h > 0)) return;
  const k = Math.min(w / iw, h / ih);
  const dw = iw * k;
  const dh = ih * k;
  ctx.save();
  ctx.globalAlpha = state.bgMode === 'keep' ? 1 : 0.3;
  ctx.drawImage(img, (w - dw) / 2, (h - dh) / 2, dw, dh);
  ctx.restore();
}

export function paintFrame(ctx, state, frame, alpha) {
  if (!frame) return;
  ctx.save();
  ctx.globalAlpha = alpha;
  for (const s of frame.strokes || []) drawStrokeSmooth(ctx, s, null, state.width);
  ctx.restore();
  drawFrameTexts(ctx, frame, alpha);
}

// The whole canvas, bottom to top: reference image, then the played frame(s) during playback, or
// else the mirror guide, the onion skin, the current frame, its labels and the stroke in progress.
export function paintFigCanvas(ctx, state) {
  const { w, h } = state.size || { w: 0, h: 0 };
  ctx.clearRect(0, 0, w, h);
  drawFigBg(ctx, state);
  const frames = state.frames || [];
  if (state.playTimer !== null && state.playTimer !== undefined) {
    const mix = state.playMix || 0;
    const next = state.playNext === null || state.playNext === undefined ? null : frames[state.playNext];
    if (state.blend === 'dissolve' && mix > 0 && next) {
      paintFrame(ctx, state, frames[state.playFrame], 1 - mix);
      paintFrame(ctx, state, next, mix);
    } else {
      paintFrame(ctx, state, frames[state.playFrame], 1);
    }
    return;
  }
  if (state.mirror) {
    ctx.save();
    ctx.strokeStyle = FIG_MIRROR_GUIDE;
    ctx.lineWidth = 1;
    ctx.setLineDash([6, 6]);
    ctx.beginPath();
    ctx.moveTo(w / 2, 0);
    ctx.lineTo(w / 2, h);
    ctx.stroke();
    ctx.restore();
  }
  const frame = frames[state.frame];
  if (state.onion && state.frame > 0 && frames[state.frame - 1]) {
    for (const s of frames[state.frame - 1].strokes || []) drawStrokeSmooth(ctx, s, FIG_ONION_INK, state.width);
  }
  for (const s of frame?.strokes || []) drawStrokeSmooth(ctx, s, null, state.width);
  drawFrameTexts(ctx, frame);
  if (state.cur) drawStrokeSmooth(ctx, state.cur, null, state.width);
}
