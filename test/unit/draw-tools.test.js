import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeFigDraw } from '../../src/lib/draw/model.js';
import {
  figCanvasPoint, mirrorStroke, recogniseShape, resample, ellipseError, figCommitStroke, figEraseAt,
  figDrawUndo, figDrawClear, figCommitLabel, figTextHit,
} from '../../src/lib/draw/tools.js';

const pt = (x, y) => ({ x, y, pressure: 1 });
const near = (a, b, eps = 1e-6) => Math.abs(a - b) <= eps;
const measure = (text, size) => text.length * size * 0.5;

function drag(from, to, n = 30) {
  const out = [];
  for (let i = 0; i <= n; i += 1) out.push(pt(from[0] + ((to[0] - from[0]) * i) / n, from[1] + ((to[1] - from[1]) * i) / n));
  return out;
}
const polar = (cx, cy, rx, ry, turns, n, wobble = 0) => Array.from({ length: n + 1 }, (_, i) => {
  const a = (2 * Math.PI * turns * i) / n;
  const k = 1 + wobble * Math.sin(7 * a);
  return pt(cx + rx * k * Math.cos(a), cy + ry * k * Math.sin(a));
});
function box(l, t, r, b, perSide = 20) {
  return [
    ...drag([l, t], [r, t], perSide).slice(0, -1), ...drag([r, t], [r, b], perSide).slice(0, -1),
    ...drag([r, b], [l, b], perSide).slice(0, -1), ...drag([l, b], [l, t], perSide),
  ];
}
// A superellipse |x|^n + |y|^n = 1: n = 2 is an ellipse, large n a box with rounded corners.
const superellipse = (cx, cy, r, n, count = 160) => Array.from({ length: count + 1 }, (_, i) => {
  const a = (2 * Math.PI * i) / count;
  const c = Math.cos(a); const s = Math.sin(a);
  return pt(cx + r * Math.sign(c) * Math.abs(c) ** (2 / n), cy + r * Math.sign(s) * Math.abs(s) ** (2 / n));
});

test('pointer position: scaled from the box, clamped, and widened by pen pressure', () => {
  const boxRect = { left: 10, top: 20, width: 200, height: 150 };
  const size = { w: 400, h: 300 };
  const cases = [
    [{ clientX: 110, clientY: 95, pointerType: 'pen', pressure: 0.5 }, { x: 200, y: 150, pressure: 0.5, width: 3 }],
    [{ clientX: 110, clientY: 95, pointerType: 'pen', pressure: 1 }, { x: 200, y: 150, pressure: 1, width: 4.8 }],
    [{ clientX: 110, clientY: 95, pointerType: 'pen', pressure: 0.01 }, { x: 200, y: 150, pressure: 0.01, width: 1.236 }],
    [{ clientX: 110, clientY: 95, pointerType: 'pen', pressure: 0 }, { x: 200, y: 150, pressure: 1, width: 3 }],
    [{ clientX: 110, clientY: 95, pointerType: 'touch', pressure: 0.2 }, { x: 200, y: 150, pressure: 1, width: 3 }],
    [{ clientX: -50, clientY: 900, pointerType: 'mouse', pressure: 0.5 }, { x: 0, y: 300, pressure: 1, width: 3 }],
  ];
  for (const [e, want] of cases) {
    const got = figCanvasPoint(e, boxRect, size, 3);
    for (const k of Object.keys(want)) assert.ok(near(got[k], want[k]), `${e.pointerType} ${e.pressure}: ${k} ${got[k]} ≠ ${want[k]}`);
  }
  assert.equal(figCanvasPoint({ clientX: 0, clientY: 0, pointerType: 'pen', pressure: 0.05 }, boxRect, size, 1).width, 0.7);
});

test('mirror reflects x across the centre line and keeps the rest', () => {
  const s = { width: 5, colour: '#2dd4bf', fill: true, points: [{ x: 10, y: 4, pressure: 0.3 }, pt(390, 7)] };
  const m = mirrorStroke(s, 400);
  assert.deepEqual(m, { width: 5, colour: '#2dd4bf', fill: true, points: [{ x: 390, y: 4, pressure: 0.3 }, pt(10, 7)] });
  assert.equal(s.points[0].x, 10, 'the original is untouched');
});

test('resampling by arc length', () => {
  const r = resample([pt(0, 0), pt(10, 0), pt(10, 10)], 5);
  assert.equal(r.length, 5);
  assert.deepEqual(r.map((p) => [p.x, p.y]), [[0, 0], [5, 0], [10, 0], [10, 5], [10, 10]]);
  assert.deepEqual(resample([pt(3, 3), pt(3, 3)], 8), [pt(3, 3), pt(3, 3)], 'zero length is copied');
});

test('recogniser: lines snap to the nearest 45° within 7°, through the same midpoint', async (t) => {
  const rad = (deg) => (deg * Math.PI) / 180;
  const lineAt = (deg, len = 200) => drag([100, 100], [100 + len * Math.cos(rad(deg)), 100 + len * Math.sin(rad(deg))]);
  for (const [deg, want] of [[5, 0], [10, 10], [-6, 0], [50, 45], [88, 90], [183, 180], [-140, -135], [30, 30]]) {
    await t.test(`${deg}°`, () => {
      const raw = lineAt(deg);
      const got = recogniseShape(raw);
      assert.equal(got.length, 2);
      const [a, b] = got;
      const angle = (Math.atan2(b.y - a.y, b.x - a.x) * 180) / Math.PI;
      assert.ok(near(((angle - want) % 360 + 540) % 360 - 180, 0, 1e-6), `angle ${angle}`);
      assert.ok(near(Math.hypot(b.x - a.x, b.y - a.y), 200, 1e-6));
      const f = raw[0]; const l = raw[raw.length - 1];
      assert.ok(near((a.x + b.x) / 2, (f.x + l.x) / 2) && near((a.y + b.y) / 2, (f.y + l.y) / 2));
      assert.ok(got.every((p) => p.pressure === 1));
    });
  }
  assert.equal(recogniseShape(drag([0, 0], [15, 15])), null, 'a drag inside a 24-pixel diagonal is never snapped');
  assert.equal(recogniseShape([pt(0, 0), pt(100, 0), pt(200, 0)]), null, 'fewer than four points');
  const arc = polar(100, 100, 80, 80, 0.45, 40);
  assert.equal(recogniseShape(arc), null, 'an open curve stays freehand');
});

test('recogniser: closed shapes', async (t) => {
  await t.test('a wobbly circle becomes a 41-point ellipse of its bounding box', () => {
    const got = recogniseShape(polar(200, 150, 60, 40, 1, 80, 0.02));
    assert.equal(got.length, 41);
    assert.deepEqual(got[0], got[40]);
    const xs = got.map((p) => p.x); const ys = got.map((p) => p.y);
    assert.ok(near((Math.min(...xs) + Math.max(...xs)) / 2, 200, 1) && near((Math.min(...ys) + Math.max(...ys)) / 2, 150, 1));
  });
  await t.test('a figure-of-eight and a double loop stay freehand', () => {
    const eight = Array.from({ length: 121 }, (_, i) => {
      const a = (2 * Math.PI * i) / 120;
      return pt(200 + 80 * Math.sin(a), 150 + 50 * Math.sin(2 * a));
    });
    assert.equal(recogniseShape(eight), null);
    assert.equal(recogniseShape(polar(200, 150, 60, 60, 2, 160)), null);
  });
  await t.test('a box with four sharp corners becomes the nine-point rectangle', () => {
    const got = recogniseShape(box(50, 40, 250, 160));
    assert.deepEqual(got.map((p) => [p.x, p.y]), [[50, 40], [150, 40], [250, 40], [250, 100], [250, 160], [150, 160], [50, 160], [50, 100], [50, 40]]);
  });
  await t.test('a rounded box whose ellipse error lies from 0.085 to 0.1 stays freehand', () => {
    let found = null;
    for (let n = 2; n < 6 && !found; n += 0.01) {
      const pts = superellipse(200, 150, 80, n);
      const e = ellipseError(pts, { cx: 200, cy: 150, rx: 80, ry: 80 });
      if (e > 0.088 && e < 0.097) found = pts;
    }
    assert.ok(found, 'a superellipse in the band exists');
    assert.equal(recogniseShape(found), null);
  });
  await t.test('a thin closed sliver is never snapped', () => {
    assert.equal(recogniseShape([...drag([0, 0], [200, 4]), ...drag([200, 4], [0, 0])]), null);
  });
});

test('committing: pen state stamped, Snap and Mirror together undone in one step', () => {
  const s = makeFigDraw();
  s.size = { w: 400, h: 300 };
  s.colour = '#fb7185';
  s.snap = true;
  s.mirror = true;
  s.fillMode = true;
  figCommitStroke(s, { width: 3, points: polar(100, 150, 40, 40, 1, 60, 0.02) });
  assert.equal(s.strokes.length, 2);
  const [a, b] = s.strokes;
  assert.equal(a.points.length, 41, 'snapped');
  assert.equal(a.colour, '#fb7185');
  assert.equal(a.fill, true);
  assert.ok(near(b.points[0].x, 400 - a.points[0].x) && b.colour === '#fb7185' && b.fill === true, 'mirrored');
  assert.deepEqual(s.frames[0].pushLog, [2]);
  figDrawUndo(s);
  assert.equal(s.strokes.length, 0);
});

test('eraser: one drag over three strokes is undone in one step, in their order', () => {
  const s = makeFigDraw();
  s.size = { w: 400, h: 300 };
  const lines = [[20, 50], [20, 150], [20, 250]].map(([x, y]) => ({ width: 3, colour: '#1b2433', points: [pt(x, y), pt(x + 100, y)] }));
  const keep = { width: 3, colour: '#1b2433', points: [pt(300, 20), pt(380, 20)] };
  s.strokes = [lines[0], keep, lines[1], lines[2]];
  s.frames[0].pushLog = [1, 1, 1, 1];
  s.frames[0].texts = [{ x: 60, y: 200, text: 'hi', size: 18 }];
  const action = { kind: 'erase', strokes: [], texts: [] };
  const before = JSON.stringify(s.frames[0]);
  assert.equal(figEraseAt(s.frames[0], 70, 250, action, measure), true);
  assert.equal(figEraseAt(s.frames[0], 200, 200, action, measure), false, 'nothing near');
  assert.equal(figEraseAt(s.frames[0], 62, 200, action, measure), true, 'the label');
  assert.equal(figEraseAt(s.frames[0], 70, 55, action, measure), true);
  assert.equal(figEraseAt(s.frames[0], 70, 140, action, measure), true, 'within 10 px');
  assert.deepEqual(s.strokes, [keep]);
  assert.equal(s.frames[0].texts.length, 0);
  s.frames[0].pushLog.push(action);
  figDrawUndo(s);
  assert.equal(JSON.stringify(s.frames[0]), before, 'strokes, label and log exactly as before the drag');
});

test('eraser reach grows with a wide stroke; a dot is hit at its point', () => {
  const f = { strokes: [{ width: 14, points: [pt(0, 0), pt(100, 0)] }, { points: [pt(200, 200)] }], texts: [] };
  const a = { strokes: [], texts: [] };
  assert.equal(figEraseAt(f, 50, 20, a, measure), true, '14 + 6 = 20');
  assert.equal(figEraseAt(f, 209, 200, a, measure), true, 'a dot within 10');
  assert.equal(f.strokes.length, 0);
});

test('undo: numbers, labels, an empty log, nothing at all', () => {
  const s = makeFigDraw();
  s.strokes = [{ points: [pt(1, 1)] }, { points: [pt(2, 2)] }];
  s.frames[0].pushLog = [];
  assert.equal(figDrawUndo(s), true, 'an empty log with strokes removes the last stroke');
  assert.deepEqual(s.strokes, [{ points: [pt(1, 1)] }]);
  figCommitLabel(s, -1, 10, 10, '  Hello ');
  assert.deepEqual(s.frames[0].texts, [{ x: 10, y: 10, text: 'Hello', colour: '#1b2433', size: 20 }]);
  figDrawUndo(s);
  assert.deepEqual(s.frames[0].texts, []);
  figDrawUndo(s);
  assert.equal(figDrawUndo(s), false);
  s.frames[0].pushLog = [3];
  s.strokes = [{ points: [pt(1, 1)] }];
  figDrawUndo(s);
  assert.deepEqual(s.strokes, [], 'a count larger than the strokes removes what exists');
});

test('labels: an edit to nothing deletes; an empty new label adds nothing; hit box', () => {
  const s = makeFigDraw();
  s.width = 5;
  assert.equal(figCommitLabel(s, -1, 5, 5, '   '), false);
  figCommitLabel(s, -1, 100, 100, 'Alpha');
  figCommitLabel(s, -1, 100, 100, 'Beta');
  const f = s.frames[0];
  assert.equal(f.texts[1].size, 24);
  assert.equal(figTextHit(f, 101, 100, measure), 1, 'the topmost');
  assert.equal(figTextHit(f, 95, 100 - 0.75 * 24, measure), 1, 'box edges included');
  assert.equal(figTextHit(f, 93, 100, measure), -1);
  assert.equal(figTextHit(f, 100 + 48 + 6, 100, measure), 1);
  figCommitLabel(s, 1, 0, 0, '  ');
  assert.deepEqual(f.texts.map((t) => t.text), ['Alpha']);
  figCommitLabel(s, 0, 0, 0, ' Gamma ');
  assert.deepEqual(f.texts.map((t) => [t.text, t.x]), [['Gamma', 100]]);
});

test('clear keeps one restore step: Undo brings the frame back as it was', () => {
  const s = makeFigDraw();
  s.strokes = [{ points: [pt(1, 1)] }, { points: [pt(2, 2)] }];
  s.frames[0].texts = [{ x: 1, y: 1, text: 'a' }];
  s.frames[0].pushLog = [2, { kind: 'text' }];
  s.cur = { points: [pt(5, 5)] };
  const before = JSON.stringify(s.frames[0]);
  assert.equal(figDrawClear(s), true);
  assert.equal(s.strokes.length + s.frames[0].texts.length, 0);
  assert.equal(s.cur, null);
  figDrawUndo(s);
  assert.equal(JSON.stringify(s.frames[0]), before);
  figDrawUndo(s);
  assert.deepEqual(s.frames[0].texts, []);
  assert.equal(figDrawClear(makeFigDraw()), false, 'an empty frame has nothing to clear');
});
