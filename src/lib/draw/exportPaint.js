// One frame of the drawing painted onto an export canvas of a social size, on the paper background.
import { paintFrame } from './paint.js';

export const FIG_PAPER = '#fbfaf6';

// The drawing scaled to fit inside the padding and centred; a keep-mode backdrop under it;
// `mixFrom` with `mix` above 0 cross-fades from that frame into this one.
export function renderFigFrameToCtx(ctx, state, frame, { w: W, h: H, pad, bg = FIG_PAPER, mixFrom = null, mix = 0 } = {}) {
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.fillStyle = bg;
  ctx.fillRect(0, 0, W, H);
  if (!frame) return;
  const p = Number.isFinite(pad) ? pad : Math.round(0.07 * W);
  const sw = Math.max(1, state.size?.w || 0);
  const sh = Math.max(1, state.size?.h || 0);
  const k = Math.min((W - 2 * p) / sw, (H - 2 * p) / sh);
  ctx.save();
  ctx.translate((W - sw * k) / 2, (H - sh * k) / 2);
  ctx.scale(k, k);
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  const img = state.bgImg;
  const iw = img?.naturalWidth || img?.width;
  const ih = img?.naturalHeight || img?.height;
  if (state.bgMode === 'keep' && iw > 0 && ih > 0) {
    const s = Math.min(sw / iw, sh / ih);
    ctx.drawImage(img, (sw - iw * s) / 2, (sh - ih * s) / 2, iw * s, ih * s);
  }
  if (mixFrom && mix > 0) {
    paintFrame(ctx, state, mixFrom, 1 - mix);
    paintFrame(ctx, state, frame, mix);
  } else {
    paintFrame(ctx, state, frame, 1);
  }
  ctx.restore();
}
