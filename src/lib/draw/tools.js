// The drawing tools on the model: pointer positions with pen pressure, committing strokes with Snap
// and Mirror, the shape recogniser, the eraser, labels and the per-frame undo log.
import { decimatePoints } from './smooth.js';
import { figPushLog, FIG_DRAW_INK } from './model.js';

const dist = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const wrapPi = (a) => {
  let v = a % (2 * Math.PI);
  if (v > Math.PI) v -= 2 * Math.PI;
  if (v < -Math.PI) v += 2 * Math.PI;
  return v;
};

// A pointer event's position in canvas pixels; a stylus scales the pen width by its pressure.
export function figCanvasPoint(e, box, size, penWidth) {
  const bw = box.width || size.w || 1;
  const bh = box.height || size.h || 1;
  const x = clamp(((e.clientX - box.left) * size.w) / bw, 0, size.w);
  const y = clamp(((e.clientY - box.top) * size.h) / bh, 0, size.h);
  if (e.pointerType === 'pen' && e.pressure > 0) {
    const pressure = Math.min(1, e.pressure);
    return { x, y, pressure, width: Math.max(0.7, penWidth * (0.4 + 1.2 * pressure)) };
  }
  return { x, y, pressure: 1, width: penWidth };
}

// The stroke reflected across the vertical centre line of a canvas `w` wide.
export function mirrorStroke(stroke, w) {
  const out = { ...stroke, points: stroke.points.map((p) => ({ ...p, x: w - p.x })) };
  return out;
}

export function pathLength(points) {
  let L = 0;
  for (let i = 1; i < points.length; i += 1) L += dist(points[i - 1], points[i]);
  return L;
}

// n points evenly spaced along the polyline by arc length, padded with its last point.
export function resample(points, n) {
  const L = pathLength(points);
  if (points.length < 2 || L === 0) return points.slice();
  const step = L / (n - 1);
  const out = [{ x: points[0].x, y: points[0].y, pressure: 1 }];
  let walked = 0;
  let prev = points[0];
  for (let i = 1; i < points.length && out.length < n - 1; i += 1) {
    let cur = points[i];
    let seg = dist(prev, cur);
    while (seg > 0 && walked + seg >= step && out.length < n - 1) {
      const t = (step - walked) / seg;
      const q = { x: prev.x + t * (cur.x - prev.x), y: prev.y + t * (cur.y - prev.y), pressure: 1 };
      out.push(q);
      prev = q;
      walked = 0;
      seg = dist(prev, cur);
    }
    walked += seg;
    prev = cur;
  }
  const last = points[points.length - 1];
  while (out.length < n) out.push({ x: last.x, y: last.y, pressure: 1 });
  return out;
}

// The closed outline as a ring: resampled, its closing copy of the first point left out.
function ringOf(points, n) {
  const ring = resample([...points, points[0]], n);
  if (ring.length > 2 && dist(ring[0], ring[ring.length - 1]) < 1e-6) ring.pop();
  return ring;
}

function smoothRing(ring) {
  const n = ring.length;
  return ring.map((p, i) => {
    const a = ring[(i - 1 + n) % n];
    const b = ring[(i + 1) % n];
    return { x: (a.x + p.x + b.x) / 3, y: (a.y + p.y + b.y) / 3 };
  });
}

// Heading changes at each ring vertex (incoming to outgoing segment), wrapped into −π to π.
function turns(ring, cyclic) {
  const n = ring.length;
  const heading = (a, b) => Math.atan2(b.y - a.y, b.x - a.x);
  const out = [];
  const from = cyclic ? 0 : 1;
  const to = cyclic ? n : n - 1;
  for (let i = from; i < to; i += 1) {
    const a = ring[(i - 1 + n) % n];
    const p = ring[i];
    const b = ring[(i + 1) % n];
    if (dist(a, p) < 1e-9 || dist(p, b) < 1e-9) { out.push(0); continue; }
    out.push(wrapPi(heading(p, b) - heading(a, p)));
  }
  return out;
}

export function loopTurning(points) {
  let ring = ringOf(points, 64);
  ring = smoothRing(smoothRing(ring));
  const net = turns(ring, true).reduce((s, t) => s + t, 0);
  const open = turns(ring, false).reduce((s, t) => s + Math.abs(t), 0);
  return { net, open };
}

export function cornerCount(points) {
  const ring = ringOf(points, 48);
  const ch = turns(ring, true).map(Math.abs);
  const n = ch.length;
  const limit = (50 * Math.PI) / 180;
  let count = 0;
  for (let i = 0; i < n; i += 1) {
    if (ch[i] > limit && ch[i] >= ch[(i - 1 + n) % n] && ch[i] >= ch[(i + 1) % n]) count += 1;
  }
  return count;
}

const SNAP_ANGLES = [0, 45, 90, 135, 180, -45, -90, -135];

function snapLine(first, last) {
  const mx = (first.x + last.x) / 2;
  const my = (first.y + last.y) / 2;
  const len = dist(first, last);
  let angle = (Math.atan2(last.y - first.y, last.x - first.x) * 180) / Math.PI;
  for (const a of SNAP_ANGLES) {
    const diff = Math.abs(((angle - a) % 360 + 540) % 360 - 180);
    if (diff <= 7) { angle = a; break; }
  }
  const r = (angle * Math.PI) / 180;
  const dx = (Math.cos(r) * len) / 2;
  const dy = (Math.sin(r) * len) / 2;
  return [{ x: mx - dx, y: my - dy, pressure: 1 }, { x: mx + dx, y: my + dy, pressure: 1 }];
}

export function ellipseError(points, box) {
  let sum = 0;
  for (const p of points) sum += Math.abs(Math.hypot((p.x - box.cx) / box.rx, (p.y - box.cy) / box.ry) - 1);
  return sum / points.length;
}

function nearEdges(points, box) {
  const tol = 0.12 * Math.min(box.maxX - box.minX, box.maxY - box.minY);
  const near = points.filter((p) => Math.abs(p.x - box.minX) <= tol || Math.abs(p.x - box.maxX) <= tol
    || Math.abs(p.y - box.minY) <= tol || Math.abs(p.y - box.maxY) <= tol).length;
  return near / points.length;
}

function boundsOf(points) {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const minX = Math.min(...xs); const maxX = Math.max(...xs);
  const minY = Math.min(...ys); const maxY = Math.max(...ys);
  return { minX, maxX, minY, maxY, cx: (minX + maxX) / 2, cy: (minY + maxY) / 2, rx: (maxX - minX) / 2, ry: (maxY - minY) / 2 };
}

// Clean points for a wobbly line, ellipse or box; null leaves the stroke freehand.
export function recogniseShape(rawPoints) {
  const pts = decimatePoints(Array.isArray(rawPoints) ? rawPoints : [], 2);
  if (pts.length < 4) return null;
  const box = boundsOf(pts);
  const d = Math.hypot(box.maxX - box.minX, box.maxY - box.minY);
  if (d < 24) return null;
  const L = pathLength(pts) || 1;
  const first = pts[0];
  const last = pts[pts.length - 1];
  const gap = dist(first, last);
  if (gap >= 0.22 * d) {
    return gap / L > 0.92 && gap > 0.4 * d ? snapLine(first, last) : null;
  }
  if (box.rx < 6 || box.ry < 6) return null;
  const { net, open } = loopTurning(pts);
  if (Math.abs(net) < 4.7 || Math.abs(net) > 7.9 || open > 11) return null;
  const err = ellipseError(pts, box);
  if (err < 0.085) {
    const out = [];
    for (let i = 0; i <= 40; i += 1) {
      const a = (2 * Math.PI * i) / 40;
      out.push({ x: box.cx + box.rx * Math.cos(a), y: box.cy + box.ry * Math.sin(a), pressure: 1 });
    }
    return out;
  }
  if (err > 0.1) {
    const corners = cornerCount(pts);
    if (corners >= 3 && corners <= 5 && nearEdges(pts, box) > 0.82) {
      const { minX: l, maxX: r, minY: t, maxY: b, cx, cy } = box;
      return [[l, t], [cx, t], [r, t], [r, cy], [r, b], [cx, b], [l, b], [l, cy], [l, t]].map(([x, y]) => ({ x, y, pressure: 1 }));
    }
  }
  return null;
}

// Commits a finished stroke to the current frame with the pen state, Snap and Mirror; one undo
// entry counts what was pushed.
export function figCommitStroke(state, stroke) {
  stroke.colour = state.colour || FIG_DRAW_INK;
  if (state.fillMode) stroke.fill = true;
  if (state.snap) {
    const snapped = recogniseShape(stroke.points);
    if (snapped) stroke.points = snapped;
  }
  const log = figPushLog(state);
  const list = state.strokes;
  list.push(stroke);
  let n = 1;
  if (state.mirror) { list.push(mirrorStroke(stroke, state.size.w)); n = 2; }
  log.push(n);
  return n;
}

function segDist(p, a, b) {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const len2 = dx * dx + dy * dy;
  const t = len2 ? clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0, 1) : 0;
  return Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

export function strokeDistance(stroke, p) {
  const pts = stroke?.points || [];
  if (!pts.length) return Infinity;
  if (pts.length === 1) return dist(pts[0], p);
  let best = Infinity;
  for (let i = 1; i < pts.length; i += 1) best = Math.min(best, segDist(p, pts[i - 1], pts[i]));
  return best;
}

// The topmost label whose box holds the point; `measure(text, size)` gives its rendered width.
export function figTextHit(frame, x, y, measure) {
  const texts = frame?.texts || [];
  for (let i = texts.length - 1; i >= 0; i -= 1) {
    const t = texts[i];
    const size = t.size > 0 ? t.size : 18;
    const w = measure(String(t.text ?? ''), size);
    if (x >= t.x - 6 && x <= t.x + w + 6 && y >= t.y - 0.75 * size && y <= t.y + 0.75 * size) return i;
  }
  return -1;
}

// Erases at one point of a gesture, recording what went (with its index at that moment) into
// `action`; answers whether anything was removed.
export function figEraseAt(frame, x, y, action, measure) {
  const p = { x, y };
  let removed = false;
  for (let i = frame.strokes.length - 1; i >= 0; i -= 1) {
    const s = frame.strokes[i];
    if (strokeDistance(s, p) <= Math.max(10, (s.width > 0 ? s.width : 3) + 6)) {
      action.strokes.push({ at: i, stroke: frame.strokes.splice(i, 1)[0] });
      removed = true;
    }
  }
  const ti = figTextHit(frame, x, y, measure);
  if (ti >= 0) {
    action.texts.push({ at: ti, text: frame.texts.splice(ti, 1)[0] });
    removed = true;
  }
  return removed;
}

function restoreErase(frame, entry) {
  for (let i = entry.strokes.length - 1; i >= 0; i -= 1) frame.strokes.splice(entry.strokes[i].at, 0, entry.strokes[i].stroke);
  for (let i = entry.texts.length - 1; i >= 0; i -= 1) frame.texts.splice(entry.texts[i].at, 0, entry.texts[i].text);
}

// Undoes the newest entry of the current frame's log; answers whether anything changed.
export function figDrawUndo(state) {
  const frame = state.frames[state.frame];
  const log = figPushLog(state);
  if (!frame.texts) frame.texts = [];
  let entry = log.pop();
  if (entry === undefined) {
    if (!frame.strokes.length) return false;
    entry = 1;
  }
  if (typeof entry === 'number') {
    frame.strokes.splice(Math.max(0, frame.strokes.length - entry));
  } else if (entry.kind === 'text') {
    frame.texts.pop();
  } else if (entry.kind === 'erase') {
    restoreErase(frame, entry);
  } else if (entry.kind === 'clear') {
    frame.strokes = entry.strokes;
    frame.texts = entry.texts;
    frame.pushLog = entry.log;
  }
  return true;
}

// Clears the current frame, keeping one restore step: Undo brings back the strokes, labels and log.
export function figDrawClear(state) {
  const frame = state.frames[state.frame];
  const log = figPushLog(state);
  state.cur = null;
  const strokes = frame.strokes;
  const texts = frame.texts || [];
  if (!strokes.length && !texts.length) return false;
  frame.strokes = [];
  frame.texts = [];
  frame.pushLog = [{ kind: 'clear', strokes, texts, log }];
  return true;
}

// A label edit committed: trimmed text; an edited label emptied is deleted; a new one is logged.
export function figCommitLabel(state, index, x, y, text) {
  const frame = state.frames[state.frame];
  if (!frame.texts) frame.texts = [];
  const value = String(text ?? '').trim();
  if (index >= 0 && frame.texts[index]) {
    if (value) frame.texts[index].text = value;
    else frame.texts.splice(index, 1);
    return true;
  }
  if (!value) return false;
  frame.texts.push({ x, y, text: value, colour: state.colour || FIG_DRAW_INK, size: 14 + 2 * state.width });
  figPushLog(state).push({ kind: 'text' });
  return true;
}
