// The crop box's rules, in displayed pixels: clamping, aspect ratios, drags, the mapping back to
// source pixels, and the output line's size estimate.

export const MIN_BOX = 24;
export const OUT_EDGE = 2560;
export const RATIOS = [['free', 'Free'], [1, '1:1'], [1.7778, '16:9'], [0.5625, '9:16'], [1.5, '3:2'], [1.3333, '4:3']];

// rect {x, y, w, h}; disp {w, h}: the displayed image; aspect 'free' or a ratio.
export function cropClamp(rect, disp, aspect = 'free') {
  let w = Math.min(Math.max(rect.w, MIN_BOX), disp.w);
  let h = Math.min(Math.max(rect.h, MIN_BOX), disp.h);
  if (aspect !== 'free' && aspect > 0) {
    h = w / aspect;
    if (h > disp.h) {
      h = disp.h;
      w = h * aspect;
    }
    if (w > disp.w) {
      w = disp.w;
      h = w / aspect;
    }
  }
  const x = Math.min(Math.max(rect.x, 0), disp.w - w);
  const y = Math.min(Math.max(rect.y, 0), disp.h - h);
  return { x, y, w, h };
}

// The box after a drag of (dx, dy) from start, by handle ('move', 'nw', 'ne', 'sw', 'se').
export function dragRect(start, handle, dx, dy, disp, aspect = 'free') {
  if (handle === 'move') return cropClamp({ ...start, x: start.x + dx, y: start.y + dy }, disp, aspect);
  let { x, y, w, h } = start;
  if (handle.includes('e')) w = Math.min(start.w + dx, disp.w - start.x);
  if (handle.includes('s')) h = Math.min(start.h + dy, disp.h - start.y);
  if (handle.includes('w')) {
    const left = Math.min(Math.max(0, start.x + dx), start.x + start.w - MIN_BOX);
    w = start.x + start.w - left;
    x = left;
  }
  if (handle.includes('n')) {
    const top = Math.min(Math.max(0, start.y + dy), start.y + start.h - MIN_BOX);
    h = start.y + start.h - top;
    y = top;
  }
  return cropClamp({ x, y, w, h }, disp, aspect);
}

// A ratio fitted inside the current box's place: as wide as it can be, centred on the old box.
export function fitAspect(rect, disp, aspect) {
  if (aspect === 'free') return cropClamp(rect, disp, aspect);
  const cx = rect.x + rect.w / 2;
  const cy = rect.y + rect.h / 2;
  const fitted = cropClamp({ x: 0, y: 0, w: Math.max(rect.w, rect.h * aspect), h: 0 }, disp, aspect);
  return cropClamp({ ...fitted, x: cx - fitted.w / 2, y: cy - fitted.h / 2 }, disp, aspect);
}

export function toSource(rect, disp, src) {
  const sx = src.w / disp.w;
  const sy = src.h / disp.h;
  return { x: rect.x * sx, y: rect.y * sy, w: rect.w * sx, h: rect.h * sy };
}

export function outputOf(crop, maxEdge = OUT_EDGE) {
  const scale = Math.min(1, maxEdge / Math.max(crop.w, crop.h));
  return { w: Math.max(1, Math.round(crop.w * scale)), h: Math.max(1, Math.round(crop.h * scale)), downscaled: scale < 1 };
}

export const estimateBytes = (w, h, format) => w * h * (format === 'png' ? 1.6 : 0.42);

export function formatBytes(n) {
  if (n < 1024) return Math.round(n) + ' B';
  if (n < 1024 * 1024) return Math.round(n / 1024) + ' KB';
  return (n / (1024 * 1024)).toFixed(1) + ' MB';
}

// The meta line's parts: source, output size and estimate, and whether it was scaled down.
export function cropMeta(src, crop, format) {
  const out = outputOf(crop);
  return {
    source: 'Source ' + src.w + '×' + src.h + '. Output ',
    output: out.w + '×' + out.h,
    estimate: ' · ~' + formatBytes(estimateBytes(out.w, out.h, format)),
    downscaled: out.downscaled,
  };
}
