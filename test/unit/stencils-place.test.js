import { test } from 'node:test';
import assert from 'node:assert/strict';
import { getStencil } from '../../src/lib/figures/stencils.js';
import {
  FIG_STENCIL_PX, STENCIL_SIZES, dropOnFrame, normaliseShapeBody, placeShape, shapeBox, shapePolylines, stencilSizePx,
} from '../../src/lib/figures/stencils/place.js';
import { stencilThumbSvg } from '../../src/lib/figures/stencils/thumb.js';

const near = (a, b, msg) => assert.ok(Math.abs(a - b) < 0.005, (msg || '') + ' ' + a + ' ≠ ' + b);
const xy = (stroke) => stroke.points.map((p) => [p.x, p.y]);
function extent(strokes) {
  const pts = strokes.flatMap(xy);
  const xs = pts.map((p) => p[0]);
  const ys = pts.map((p) => p[1]);
  return [Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys)];
}

test('place: size choices give the larger side, Medium the default and the fallback', () => {
  assert.deepEqual(STENCIL_SIZES.map((s) => [s.label, s.px]), [['Small', 80], ['Medium', 140], ['Large', 220]]);
  const cases = [['small', 80], ['Small', 80], ['medium', 140], ['large', 220], [' LARGE ', 220], ['huge', 140], ['', 140],
    [undefined, 140], [null, 140], ['toString', 140], ['__proto__', 140]];
  for (const [choice, px] of cases) assert.equal(stencilSizePx(choice), px, String(choice));
  assert.equal(FIG_STENCIL_PX.medium, 140);
});

test('place: Arrow at Medium on (200, 150) is a shaft from (137, 150) to (263, 150) and a head', () => {
  const strokes = placeShape(getStencil('arrow'), 200, 150, { px: 140, width: 5 });
  assert.equal(strokes.length, 2);
  const [shaft, head] = strokes;
  [[137, 150], [263, 150]].forEach(([x, y], i) => { near(shaft.points[i].x, x, 'x'); near(shaft.points[i].y, y, 'y'); });
  // scale 140/120, corner (130, 115)
  [[130 + 92 * 7 / 6, 115 + 14], [263, 150], [130 + 92 * 7 / 6, 115 + 56]].forEach(([x, y], i) => {
    near(head.points[i].x, x, 'head x'); near(head.points[i].y, y, 'head y');
  });
  for (const s of strokes) {
    assert.deepEqual(Object.keys(s).sort(), ['points', 'width'], 'no colour or fill: paints in the default ink');
    assert.equal(s.width, 5);
    for (const p of s.points) assert.equal(p.pressure, 1);
  }
});

test('place: the larger side sets the scale and the box is centred on the tap', () => {
  const cases = [
    // shape, size, tap, expected [box w, box h], first point
    ['brace', 220, [100, 200], [73.33, 220], [100 - 110 / 3 + 32 * 11 / 6, 90 + 11]],
    ['line', 80, [40, 40], [80, 13.33], [40 - 40 + 4, 40 - 20 / 3 + 10 * 2 / 3]],
    ['bolt', 140, [0, 0], [70, 140], [-35 + 34 * 7 / 6, -70 + 7]],
  ];
  for (const [id, px, [x, y], [bw, bh], [fx, fy]] of cases) {
    const s = getStencil(id);
    const [w, h] = shapeBox(s);
    const scale = px / Math.max(w, h);
    near(w * scale, bw, id + ' box w');
    near(h * scale, bh, id + ' box h');
    const placed = placeShape(s, x, y, { px });
    near(placed[0].points[0].x, fx, id + ' first x');
    near(placed[0].points[0].y, fy, id + ' first y');
    assert.equal(placed.length, s.strokes.length);
  }
  const [, braceH] = extent(placeShape(getStencil('brace'), 0, 0, { px: 220 }));
  near(braceH, 108 * 11 / 6, 'the brace spans 6..114 of its 120 high box');
});

test('place: a saved shape from a 640 × 480 canvas placed Small is 80 wide', () => {
  const saved = { id: 's-1', name: 'Mine', viewBox: [640, 480], strokes: [[[0, 0], [640, 480]], [[320, 0], [320, 480]]] };
  const strokes = placeShape(saved, 100, 100, { px: stencilSizePx('small'), width: 2 });
  assert.deepEqual(strokes.map(xy), [[[60, 70], [140, 130]], [[100, 70], [100, 130]]]);
  assert.deepEqual(extent(strokes), [80, 60]);
});

test('place: missing or zero boxes, empty lines, bad points and bad sizes', () => {
  const one = [[[1, 1]]];
  const cases = [
    // view box, placed at (500, 500) with size 140: where the point (1, 1) lands
    [undefined, [500 - 70 + 1.4, 500 - 70 + 1.4]],
    [[0, 0], [500 - 70 + 140, 500 - 70 + 140]],
    [[140, 0], [500 - 70 + 1, 500 - 0.5 + 1]],
    [[-5, Number.NaN], [500 - 70 + 140, 500 - 70 + 140]],
    ['100 100', [500 - 70 + 1.4, 500 - 70 + 1.4]],
  ];
  for (const [viewBox, [x, y]] of cases) {
    const [stroke] = placeShape({ viewBox, strokes: one }, 500, 500, { px: 140 });
    near(stroke.points[0].x, x, JSON.stringify(viewBox) + ' x');
    near(stroke.points[0].y, y, JSON.stringify(viewBox) + ' y');
  }
  const messy = { viewBox: [10, 10], strokes: [[], [[1, 2], ['3', 4], null, [5, Infinity], [6, 7]], 'junk', [[Number.NaN, 1]], [[2, 2]]] };
  const placed = placeShape(messy, 5, 5, { px: 10 });
  assert.deepEqual(placed.map(xy), [[[1, 2], [6, 7]], [[2, 2]]], 'empty lines are skipped, a single point is kept as a dot');
  assert.deepEqual(placeShape({ viewBox: [10, 10] }, 0, 0), []);
  for (const px of [0, -3, Number.NaN, '220']) {
    near(placeShape(getStencil('line'), 0, 0, { px })[0].points[1].x - placeShape(getStencil('line'), 0, 0, { px })[0].points[0].x, 108 * 140 / 120, 'px ' + px);
  }
  assert.throws(() => placeShape(getStencil('line'), Number.NaN, 3), /numeric x and y/);
  assert.throws(() => placeShape(getStencil('line'), 3), /numeric x and y/);
});

test('place: a drop is one undo entry counting all its strokes', () => {
  const drawn = { width: 3, colour: '#2dd4bf', points: [{ x: 1, y: 1, pressure: 1 }] };
  const frame = { strokes: [drawn], pushLog: [1] };
  const placed = placeShape(getStencil('double-arrow'), 60, 30);
  assert.equal(dropOnFrame(frame, placed), 3);
  assert.equal(frame.strokes.length, 4);
  assert.deepEqual(frame.pushLog, [1, 3]);
  // Undo removes the last entry's count of strokes.
  frame.strokes.splice(frame.strokes.length - frame.pushLog.pop());
  assert.deepEqual(frame.strokes, [drawn]);

  const bare = { strokes: [drawn, drawn] };
  dropOnFrame(bare, placeShape(getStencil('line'), 0, 0));
  assert.deepEqual(bare.pushLog, [1, 1, 1], 'a frame without a log gets one entry per stroke first');

  const empty = {};
  assert.equal(dropOnFrame(empty, []), 0);
  assert.deepEqual(empty, { strokes: [], pushLog: [] }, 'nothing pushed, no undo entry');
});

test('place: drawn strokes become shape lines rounded to two decimals, dots dropped', () => {
  const p = (x, y) => ({ x, y, pressure: 0.5 });
  const strokes = [
    { width: 3, colour: '#1b2433', points: [p(1.234, 5.678), p(10.005, 20.1), p(3, 4)] },
    { width: 3, points: [p(9, 9)] },
    { width: 2, fill: true, points: [p(0.001, -0.004), p(639.999, 479.996)] },
    { width: 2, points: [p(1, 1), p(Number.NaN, 2)] },
    { width: 2 },
  ];
  assert.deepEqual(shapePolylines(strokes), [[[1.23, 5.68], [10.01, 20.1], [3, 4]], [[0, 0], [640, 480]]]);
  assert.deepEqual(shapePolylines([{ points: [p(4, 4)] }, { points: [p(8, 8)] }]), [], 'a frame of dots gives nothing to save');
  assert.deepEqual(shapePolylines(undefined), []);
});

test('place: a saved shape body is checked and normalised before it is stored', () => {
  const good = normaliseShapeBody({ name: 'Cloud', viewBox: [640, 480], strokes: [[[1.234, 2], [3, 4.5678]], [[9, 9]]], extra: 1 });
  assert.deepEqual(good, { name: 'Cloud', viewBox: [640, 480], strokes: [[[1.23, 2], [3, 4.57]]] });
  for (const name of [undefined, '', '   ', 7, { a: 1 }]) {
    assert.equal(normaliseShapeBody({ name, viewBox: [1, 1], strokes: [[[0, 0], [1, 1]]] }).name, 'Shape', JSON.stringify(name));
  }
  const bad = [
    [null, /view box/],
    [{ viewBox: [640], strokes: [[[0, 0], [1, 1]]] }, /view box/],
    [{ viewBox: [0, 480], strokes: [[[0, 0], [1, 1]]] }, /view box/],
    [{ viewBox: ['640', '480'], strokes: [[[0, 0], [1, 1]]] }, /view box/],
    [{ viewBox: [640, 480] }, /list of lines/],
    [{ viewBox: [640, 480], strokes: [] }, /at least one line/],
    [{ viewBox: [640, 480], strokes: [[[0, 0]]] }, /at least one line/],
    [{ viewBox: [640, 480], strokes: [[[0, 0], ['<b>', 1]]] }, /number pairs/],
    [{ viewBox: [640, 480], strokes: [[[0, 0], [1, 2, 3]]] }, /number pairs/],
    [{ viewBox: [640, 480], strokes: ['0,0 1,1'] }, /number pairs/],
  ];
  for (const [body, msg] of bad) {
    assert.throws(() => normaliseShapeBody(body), (e) => e.status === 400 && e.code === 'SHAPE_INVALID' && msg.test(e.message), JSON.stringify(body));
  }
});

test('thumb: an inline SVG of one polyline per line in the shape\'s box', () => {
  assert.equal(stencilThumbSvg(getStencil('plus-cross')),
    '<svg viewBox="0 0 80 80" preserveAspectRatio="xMidYMid meet" fill="none" stroke="var(--ink)" stroke-width="3"'
    + ' stroke-linecap="round" stroke-linejoin="round" aria-hidden="true">'
    + '<polyline points="40,8 40,72"/><polyline points="8,40 72,40"/></svg>');
  const odd = stencilThumbSvg({ strokes: [[[1.5, 2], ['"/><script>', 3], [4, 5]], [], 'x'] });
  assert.match(odd, /^<svg viewBox="0 0 100 100" /);
  assert.ok(odd.endsWith('<polyline points="1.5,2 4,5"/></svg>'), odd);
  assert.ok(!odd.includes('script'));
});
