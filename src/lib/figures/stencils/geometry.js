// Point helpers for generated polylines: two-decimal rounding, closed rings and arcs.

export const round2 = (v) => {
  const r = Math.round(v * 100) / 100;
  return r === 0 ? 0 : r;
};

export const pt = (x, y) => [round2(x), round2(y)];

// A closed ring repeats its first point at the end.
export const ring = (...points) => [...points, points[0]].map(([x, y]) => pt(x, y));

// Points on a circle from angle `from` to `to` (degrees, y downwards) in `steps` equal steps,
// both ends included.
export function arc(cx, cy, r, from, to, steps) {
  const out = [];
  for (let i = 0; i <= steps; i++) {
    const a = ((from + ((to - from) * i) / steps) * Math.PI) / 180;
    out.push(pt(cx + r * Math.cos(a), cy + r * Math.sin(a)));
  }
  return out;
}

export const polar = (cx, cy, r, deg) => pt(cx + r * Math.cos((deg * Math.PI) / 180), cy + r * Math.sin((deg * Math.PI) / 180));
