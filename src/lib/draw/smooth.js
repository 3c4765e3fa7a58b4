// Smoothing of raw stroke points, shared by canvas painting and the SVG outputs.

const r2 = (n) => Math.round(n * 100) / 100;

// One cubic segment per pair of consecutive points: {c1x, c1y, c2x, c2y, x, y}.
export function catmullRomSegments(points) {
  const pts = Array.isArray(points) ? points : [];
  const segs = [];
  for (let i = 0; i + 1 < pts.length; i += 1) {
    const p1 = pts[i];
    const p2 = pts[i + 1];
    const p0 = i > 0 ? pts[i - 1] : p1;
    const p3 = i + 2 < pts.length ? pts[i + 2] : p2;
    segs.push({
      c1x: p1.x + (p2.x - p0.x) / 6,
      c1y: p1.y + (p2.y - p0.y) / 6,
      c2x: p2.x - (p3.x - p1.x) / 6,
      c2y: p2.y - (p3.y - p1.y) / 6,
      x: p2.x,
      y: p2.y,
    });
  }
  return segs;
}

// Drops points closer than `minDist` to the last kept one; the first and last always stay.
export function decimatePoints(points, minDist = 1.2) {
  const pts = Array.isArray(points) ? points : [];
  if (pts.length <= 2) return pts.slice();
  const out = [pts[0]];
  for (let i = 1; i < pts.length - 1; i += 1) {
    const last = out[out.length - 1];
    if (Math.hypot(pts[i].x - last.x, pts[i].y - last.y) >= minDist) out.push(pts[i]);
  }
  out.push(pts[pts.length - 1]);
  return out;
}

// SVG path data of a stroke; "" when it has no points.
export function smoothStrokePath(stroke) {
  const pts = decimatePoints(stroke?.points, 1.4);
  if (!pts.length) return '';
  if (pts.length === 1) {
    const { x, y } = pts[0];
    return 'M ' + r2(x - 0.4) + ' ' + r2(y) + ' a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0';
  }
  let d = 'M ' + r2(pts[0].x) + ' ' + r2(pts[0].y);
  for (const s of catmullRomSegments(pts)) {
    d += ' C ' + [s.c1x, s.c1y, s.c2x, s.c2y, s.x, s.y].map(r2).join(' ');
  }
  return d;
}
