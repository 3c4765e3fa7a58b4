// Placing a stencil or saved shape on a drawing frame, and turning drawn strokes back into a shape.
import { round2 } from './geometry.js';

// Pixels of the placed shape's larger side, per size choice.
export const FIG_STENCIL_PX = Object.freeze({ small: 80, medium: 140, large: 220 });
export const STENCIL_SIZES = Object.freeze([
  Object.freeze({ id: 'small', label: 'Small', px: 80 }),
  Object.freeze({ id: 'medium', label: 'Medium', px: 140 }),
  Object.freeze({ id: 'large', label: 'Large', px: 220 }),
]);
export const DEFAULT_STENCIL_SIZE = 'medium';

const positive = (v) => typeof v === 'number' && Number.isFinite(v) && v > 0;
const finite = (v) => typeof v === 'number' && Number.isFinite(v);

export function stencilSizePx(choice) {
  const key = String(choice ?? '').trim().toLowerCase();
  return Object.hasOwn(FIG_STENCIL_PX, key) ? FIG_STENCIL_PX[key] : FIG_STENCIL_PX[DEFAULT_STENCIL_SIZE];
}

// The shape's own box: 100 × 100 when it has none; a side that is not a positive number counts as 1.
export function shapeBox(shape) {
  const vb = shape && shape.viewBox;
  if (!Array.isArray(vb)) return [100, 100];
  return [positive(vb[0]) ? vb[0] : 1, positive(vb[1]) ? vb[1] : 1];
}

// The polyline's usable points: pairs of finite numbers, anything else left out.
export const cleanPolyline = (line) =>
  (Array.isArray(line) ? line : []).filter((p) => Array.isArray(p) && finite(p[0]) && finite(p[1]));

// Strokes for `shape` dropped centred on (x, y), its larger side `px` pixels long, in pen width `width`.
// Placed strokes carry no colour or fill, so they paint in the default ink.
export function placeShape(shape, x, y, { px = FIG_STENCIL_PX.medium, width = 3 } = {}) {
  if (!finite(x) || !finite(y)) throw new TypeError('A shape is placed on a point with numeric x and y');
  const size = positive(px) ? px : FIG_STENCIL_PX.medium;
  const [w, h] = shapeBox(shape);
  const scale = size / Math.max(w, h);
  const left = x - (w * scale) / 2;
  const top = y - (h * scale) / 2;
  const out = [];
  for (const line of Array.isArray(shape?.strokes) ? shape.strokes : []) {
    const points = cleanPolyline(line).map(([px0, py0]) => ({ x: left + px0 * scale, y: top + py0 * scale, pressure: 1 }));
    if (points.length) out.push({ width, points });
  }
  return out;
}

// Pushes placed strokes onto a frame as one undo step (a log entry counting them all).
// A frame without a log first gets one single-stroke entry per stroke it already holds.
export function dropOnFrame(frame, strokes) {
  if (!Array.isArray(frame.strokes)) frame.strokes = [];
  if (!Array.isArray(frame.pushLog)) frame.pushLog = frame.strokes.map(() => 1);
  if (!strokes.length) return 0;
  frame.strokes.push(...strokes);
  frame.pushLog.push(strokes.length);
  return strokes.length;
}

// A frame's strokes as shape polylines: [x, y] rounded to two decimals, lines of fewer than two points dropped.
export function shapePolylines(strokes) {
  const out = [];
  for (const stroke of Array.isArray(strokes) ? strokes : []) {
    const pts = (Array.isArray(stroke?.points) ? stroke.points : [])
      .filter((p) => p && finite(p.x) && finite(p.y))
      .map((p) => [round2(p.x), round2(p.y)]);
    if (pts.length >= 2) out.push(pts);
  }
  return out;
}

function invalid(message) {
  return Object.assign(new Error(message), { status: 400, code: 'SHAPE_INVALID' });
}

// The stored fields of a new saved shape from a request body; bad input fails with status 400.
export function normaliseShapeBody(body) {
  const b = body && typeof body === 'object' ? body : {};
  const vb = b.viewBox;
  if (!Array.isArray(vb) || vb.length !== 2 || !positive(vb[0]) || !positive(vb[1])) {
    throw invalid('A shape needs a view box of two positive numbers');
  }
  if (!Array.isArray(b.strokes)) throw invalid('A shape needs a list of lines');
  const strokes = [];
  for (const line of b.strokes) {
    if (!Array.isArray(line) || !line.every((p) => Array.isArray(p) && p.length === 2 && finite(p[0]) && finite(p[1]))) {
      throw invalid('Every line of a shape is a list of [x, y] number pairs');
    }
    if (line.length >= 2) strokes.push(line.map(([x, y]) => [round2(x), round2(y)]));
  }
  if (!strokes.length) throw invalid('A shape needs at least one line of two points');
  const name = typeof b.name === 'string' && b.name.trim() ? b.name : 'Shape';
  return { name, viewBox: [vb[0], vb[1]], strokes };
}
