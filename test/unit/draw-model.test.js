import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  FIG_DRAW_INK, makeFigDraw, migrateFigFrames, figPushLog, figFrameIncluded, figIncludedIndices,
  figIncludedCount, figCanvasSize, figFps, figPingActive, cleanStroke, figFlipbookModel, logMatches,
} from '../../src/lib/draw/model.js';
import { catmullRomSegments, decimatePoints, smoothStrokePath } from '../../src/lib/draw/smooth.js';

const pt = (x, y, pressure = 1) => ({ x, y, pressure });
const stroke = (pts, extra = {}) => ({ width: 3, colour: FIG_DRAW_INK, points: pts.map(([x, y]) => pt(x, y)), ...extra });

test('a fresh state record holds one empty included frame and the defaults', () => {
  const s = makeFigDraw();
  assert.equal(s.frames.length, 1);
  assert.deepEqual(s.frames[0], { strokes: [], included: true, texts: [], dur: 1, pushLog: [] });
  assert.equal(s.frame, 0);
  assert.equal(s.width, 3);
  assert.equal(s.colour, '#1b2433');
  assert.equal(s.blend, 'dissolve');
  assert.equal(s.loop, 'loop');
  assert.equal(s.bgMode, 'trace');
  assert.equal(s.onion, true);
  assert.equal(s.exportAspect, '1:1');
});

test('strokes aliases the current frame, creating it when missing', () => {
  const s = makeFigDraw();
  const a = stroke([[1, 1]]);
  s.strokes.push(a);
  assert.deepEqual(s.frames[0].strokes, [a]);
  s.frame = 2;
  assert.deepEqual(s.strokes, []);
  assert.equal(s.frames.length, 3);
  const list = [stroke([[2, 2]])];
  s.strokes = list;
  assert.equal(s.frames[2].strokes, list);
  assert.ok(!Object.keys(s).includes('strokes'), 'the alias is not copied with the record');
});

test('figPushLog gives the log, creating the frame or the log', () => {
  const s = makeFigDraw();
  s.frames = [{ strokes: [] }];
  figPushLog(s).push(1);
  assert.deepEqual(s.frames[0].pushLog, [1]);
  s.frame = 1;
  assert.deepEqual(figPushLog(s), []);
  assert.equal(s.frames.length, 2);
});

test('migrateFigFrames restores every invariant', async (t) => {
  const cases = [
    ['no frames', { frames: [] }, (s) => assert.equal(s.frames.length, 1)],
    ['frames not a list', { frames: 'x' }, (s) => assert.deepEqual(s.frames[0].strokes, [])],
    ['missing texts, included and dur read as none, true and x1', { frames: [{ strokes: [] }] },
      (s) => assert.deepEqual([s.frames[0].texts, s.frames[0].included, s.frames[0].dur], [[], true, 1])],
    ['included false is kept', { frames: [{ strokes: [], included: false }] },
      (s) => assert.equal(s.frames[0].included, false)],
    ['included not a boolean becomes true', { frames: [{ strokes: [], included: 'no' }] },
      (s) => assert.equal(s.frames[0].included, true)],
    ['hold 3 becomes 1', { frames: [{ dur: 3 }] }, (s) => assert.equal(s.frames[0].dur, 1)],
    ['hold "2" becomes 1', { frames: [{ dur: '2' }] }, (s) => assert.equal(s.frames[0].dur, 1)],
    ['holds 0.5 and 2 stay', { frames: [{ dur: 0.5 }, { dur: 2 }] },
      (s) => assert.deepEqual(s.frames.map((f) => f.dur), [0.5, 2])],
    ['no log: one entry per stroke', { frames: [{ strokes: [stroke([[1, 1]]), stroke([[2, 2]])] }] },
      (s) => assert.deepEqual(s.frames[0].pushLog, [1, 1])],
    ['a log that adds up is kept', { frames: [{ strokes: [stroke([[1, 1]]), stroke([[2, 2]])], pushLog: [2, { kind: 'text' }] }] },
      (s) => assert.deepEqual(s.frames[0].pushLog, [2, { kind: 'text' }])],
    ['a log that does not add up is rebuilt', { frames: [{ strokes: [stroke([[1, 1]])], pushLog: [2] }] },
      (s) => assert.deepEqual(s.frames[0].pushLog, [1])],
    ['frame index past the end is held to the last frame', { frames: [{}, {}], frame: 7 },
      (s) => assert.equal(s.frame, 1)],
  ];
  for (const [name, input, check] of cases) {
    await t.test(name, () => check(migrateFigFrames({ ...input })));
  }
});

test('loaded strokes: unreadable points and fields are dropped, not the drawing', () => {
  const s = migrateFigFrames({
    frames: [{
      strokes: [
        { width: 4, colour: '#ff0000', points: [pt(1, 2, 0.5), { x: NaN, y: 1 }, { x: 3, y: 'a' }, pt(5, 6, 7)] },
        { width: -1, colour: 'red;', fill: 'yes', points: [pt(1, 1)] },
        { width: 2, points: [] },
        null,
      ],
      texts: [{ x: 1, y: 2, text: 'hi' }, { x: 'a', y: 2, text: 'no' }, { x: 1, y: 2, text: 'c', colour: 'url(x)', size: 0 }, { x: 1, y: 2, text: 42 }, { x: 1, y: 2 }],
    }],
  });
  const [a, b] = s.frames[0].strokes;
  assert.equal(s.frames[0].strokes.length, 2);
  assert.deepEqual(a.points, [pt(1, 2, 0.5), pt(5, 6, 1)], 'pressure out of (0, 1] reads as 1');
  assert.equal(a.colour, '#ff0000');
  assert.deepEqual(b, { points: [pt(1, 1)], fill: false });
  assert.deepEqual(s.frames[0].texts, [{ x: 1, y: 2, text: 'hi' }, { x: 1, y: 2, text: 'c' }, { x: 1, y: 2, text: '42' }]);
  assert.deepEqual(s.frames[0].pushLog, [1, 1]);
  assert.equal(cleanStroke({ points: 'x' }), null);
});

test('logMatches counts only the numbers', () => {
  assert.equal(logMatches([1, 2, { kind: 'text' }], 3), true);
  assert.equal(logMatches([1, { kind: 'erase', strokes: [{ at: 0 }], texts: [] }], 1), true);
  assert.equal(logMatches([0.5, 0.5], 1), false);
  assert.equal(logMatches(undefined, 0), false);
});

test('included frames', () => {
  const s = makeFigDraw();
  s.frames = [{ strokes: [] }, { strokes: [], included: false }, { strokes: [], included: true }];
  assert.deepEqual(figIncludedIndices(s), [0, 2]);
  assert.equal(figIncludedCount(s), 2);
  assert.equal(figFrameIncluded(s), true);
  s.frame = 1;
  assert.equal(figFrameIncluded(s), false);
});

test('canvas size and backing store', async (t) => {
  const cases = [
    [1000, 2, { w: 1000, h: 750, dpr: 2, backingW: 2000, backingH: 1500 }],
    [1000, 4, { w: 1000, h: 750, dpr: 3, backingW: 3000, backingH: 2250 }],
    [undefined, 1, { w: 320, h: 240, dpr: 1, backingW: 320, backingH: 240 }],
    [100, 0.5, { w: 160, h: 120, dpr: 1, backingW: 160, backingH: 120 }],
    [333.4, 1.5, { w: 333, h: 250, dpr: 1.5, backingW: 500, backingH: 375 }],
  ];
  for (const [cw, dpr, want] of cases) {
    await t.test(`${cw} px at ${dpr}`, () => assert.deepEqual(figCanvasSize(cw, dpr), want));
  }
});

test('frame rate and ping-pong', () => {
  assert.deepEqual([figFps(10), figFps(0), figFps('x'), figFps(1), figFps(40), figFps('8')], [10, 6, 6, 2, 12, 8]);
  assert.equal(figPingActive('pingpong', 3), true);
  assert.equal(figPingActive('pingpong', 2), false);
  assert.equal(figPingActive('loop', 5), false);
});

test('the flipbook model carries no undo log and fills in missing fields', () => {
  const s = makeFigDraw();
  s.size = { w: 400, h: 300 };
  s.frames = [{ strokes: [stroke([[1, 1]])], pushLog: [1] }, { strokes: [], included: false, dur: 2, texts: [] }];
  const m = figFlipbookModel(s, 10);
  assert.deepEqual(m, {
    v: 1, size: { w: 400, h: 300 }, blend: 'dissolve', loop: 'loop', fps: 10,
    frames: [
      { strokes: [stroke([[1, 1]])], texts: [], included: true, dur: 1 },
      { strokes: [], texts: [], included: false, dur: 2 },
    ],
  });
});

test('Catmull-Rom segments', () => {
  assert.deepEqual(catmullRomSegments([]), []);
  assert.deepEqual(catmullRomSegments([pt(1, 1)]), []);
  // two points: a straight segment, control points a sixth from each end
  assert.deepEqual(catmullRomSegments([pt(0, 0), pt(6, 12)]), [{ c1x: 1, c1y: 2, c2x: 5, c2y: 10, x: 6, y: 12 }]);
  const [s0, s1] = catmullRomSegments([pt(0, 0), pt(6, 0), pt(6, 6)]);
  assert.deepEqual(s0, { c1x: 1, c1y: 0, c2x: 5, c2y: -1, x: 6, y: 0 });
  assert.deepEqual(s1, { c1x: 7, c1y: 1, c2x: 6, c2y: 5, x: 6, y: 6 });
});

test('decimation keeps the ends and drops close points', () => {
  const pts = [pt(0, 0), pt(0.5, 0), pt(1.3, 0), pt(1.5, 0), pt(1.6, 0)];
  assert.deepEqual(decimatePoints(pts), [pt(0, 0), pt(1.3, 0), pt(1.6, 0)]);
  assert.deepEqual(decimatePoints(pts, 2), [pt(0, 0), pt(1.6, 0)]);
  const two = [pt(0, 0), pt(0.1, 0)];
  const copy = decimatePoints(two, 5);
  assert.deepEqual(copy, two);
  assert.notEqual(copy, two);
});

test('SVG path data', async (t) => {
  const cases = [
    ['no points', [], ''],
    ['one point: the tiny circle', [[10, 20]], 'M 9.6 20 a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0'],
    ['two points: a straight cubic', [[0, 0], [6, 12]], 'M 0 0 C 1 2 5 10 6 12'],
    ['numbers rounded to two decimals', [[0, 0], [1, 1], [2, 0]], 'M 0 0 C 0.17 0.17 0.67 1 1 1 C 1.33 1 1.83 0.17 2 0'],
    ['decimated at 1.4', [[0, 0], [1, 0], [3, 0]], 'M 0 0 C 0.5 0 2.5 0 3 0'],
  ];
  for (const [name, pts, want] of cases) {
    await t.test(name, () => assert.equal(smoothStrokePath(stroke(pts)), want));
  }
});
