import { test } from 'node:test';
import assert from 'node:assert/strict';
import { getStencil, listStencils } from '../../src/lib/figures/stencils.js';

const CATALOGUE = [
  ['arrow', 'Arrow', 'Generic', [120, 60]],
  ['double-arrow', 'Double arrow', 'Generic', [120, 60]],
  ['line', 'Line', 'Generic', [120, 20]],
  ['circle', 'Circle', 'Generic', [100, 100]],
  ['square', 'Square', 'Generic', [100, 100]],
  ['brace', 'Curly brace', 'Generic', [40, 120]],
  ['bracket', 'Bracket', 'Generic', [40, 120]],
  ['plus-cross', 'Plus / cross', 'Generic', [80, 80]],
  ['star', 'Star', 'Symbols', [100, 100]],
  ['heart', 'Heart', 'Symbols', [100, 92]],
  ['sun', 'Sun', 'Symbols', [100, 100]],
  ['speech-bubble', 'Speech bubble', 'Symbols', [120, 90]],
  ['bolt', 'Lightning bolt', 'Symbols', [60, 120]],
];

const byId = (id) => listStencils().find((s) => s.id === id);
const dist = ([x, y], [cx, cy]) => Math.hypot(x - cx, y - cy);
const twoDecimals = (v) => Math.abs(v * 100 - Math.round(v * 100)) < 1e-6;

test('stencils: thirteen in catalogue order with exact ids, names, categories and boxes', () => {
  const list = listStencils();
  assert.deepEqual(list.map((s) => [s.id, s.name, s.category, s.viewBox]), CATALOGUE);
  for (const s of list) assert.deepEqual(Object.keys(s).sort(), ['category', 'id', 'name', 'strokes', 'viewBox']);
});

test('stencils: every line is at least two rounded points inside its own box', () => {
  for (const s of listStencils()) {
    const [w, h] = s.viewBox;
    assert.ok(s.strokes.length >= 1, s.id);
    for (const line of s.strokes) {
      assert.ok(line.length >= 2, s.id + ' has a line of fewer than two points');
      for (const p of line) {
        assert.equal(p.length, 2, s.id);
        const [x, y] = p;
        assert.ok(Number.isFinite(x) && Number.isFinite(y), s.id);
        assert.ok(twoDecimals(x) && twoDecimals(y), s.id + ' point ' + p + ' is not rounded to two decimals');
        assert.ok(x >= 0 && x <= w && y >= 0 && y <= h, s.id + ' point ' + p + ' lies outside ' + w + ' × ' + h);
      }
    }
  }
});

test('stencils: the fixed shapes have their points exactly', () => {
  const cases = [
    ['arrow', [[[6, 30], [114, 30]], [[92, 12], [114, 30], [92, 48]]]],
    ['double-arrow', [[[6, 30], [114, 30]], [[28, 12], [6, 30], [28, 48]], [[92, 12], [114, 30], [92, 48]]]],
    ['line', [[[6, 10], [114, 10]]]],
    ['square', [[[8, 8], [92, 8], [92, 92], [8, 92], [8, 8]]]],
    ['brace', [[[32, 6], [18, 12], [18, 52], [6, 60], [18, 68], [18, 108], [32, 114]]]],
    ['bracket', [[[30, 6], [10, 6], [10, 114], [30, 114]]]],
    ['plus-cross', [[[40, 8], [40, 72]], [[8, 40], [72, 40]]]],
    ['speech-bubble', [[[10, 8], [110, 8], [110, 58], [46, 58], [30, 80], [38, 58], [10, 58], [10, 8]]]],
    ['bolt', [[[34, 6], [12, 64], [28, 64], [20, 114], [50, 50], [34, 50], [34, 6]]]],
  ];
  for (const [id, strokes] of cases) assert.deepEqual(byId(id).strokes, strokes, id);
});

test('stencils: circle is 37 points of radius 44, from angle 0 round to the start again', () => {
  const [ring, ...rest] = byId('circle').strokes;
  assert.equal(rest.length, 0);
  assert.equal(ring.length, 37);
  assert.deepEqual(ring[0], [94, 50]);
  assert.deepEqual(ring[9], [50, 94], 'a quarter turn goes downwards');
  assert.deepEqual(ring[36], ring[0]);
  for (const p of ring) assert.ok(Math.abs(dist(p, [50, 50]) - 44) < 0.01, String(p));
});

test('stencils: star alternates radii 46 and 18 from the top and closes', () => {
  const [ring] = byId('star').strokes;
  assert.equal(ring.length, 11);
  assert.deepEqual(ring[0], [50, 4]);
  assert.deepEqual(ring[10], ring[0]);
  assert.deepEqual(ring[5], [50, 68], 'the inner point straight below the centre');
  ring.slice(0, 10).forEach((p, i) => {
    assert.ok(Math.abs(dist(p, [50, 50]) - (i % 2 ? 18 : 46)) < 0.01, i + ': ' + p);
    const deg = (Math.atan2(p[1] - 50, p[0] - 50) * 180) / Math.PI;
    const want = ((-90 + 36 * i + 540) % 360) - 180;
    assert.ok(Math.abs(deg - want) < 0.05, i + ': angle ' + deg);
  });
});

test('stencils: heart is one closed line over two upper half circles', () => {
  const strokes = byId('heart').strokes;
  assert.equal(strokes.length, 1);
  const [line] = strokes;
  assert.equal(line.length, 27);
  assert.deepEqual(line.slice(0, 2), [[50, 84], [12, 44]]);
  assert.deepEqual(line.at(-1), [50, 84]);
  assert.deepEqual(line[13], [50, 44], 'the left arc ends where the right arc would start, written once');
  assert.deepEqual(line.at(-2), [88, 44]);
  assert.deepEqual([line[7], line[19]], [[31, 25], [69, 25]], 'each arc tops out above its centre');
  for (const p of line.slice(2, 14)) assert.ok(Math.abs(dist(p, [31, 44]) - 19) < 0.01 && p[1] <= 44, String(p));
  for (const p of line.slice(14, 26)) assert.ok(Math.abs(dist(p, [69, 44]) - 19) < 0.01 && p[1] <= 44, String(p));
});

test('stencils: sun is a closed disc of 25 points and eight rays', () => {
  const [disc, ...rays] = byId('sun').strokes;
  assert.equal(disc.length, 25);
  assert.deepEqual(disc[0], disc[24]);
  for (const p of disc) assert.ok(Math.abs(dist(p, [50, 50]) - 20) < 0.01, String(p));
  assert.equal(rays.length, 8);
  rays.forEach((ray, k) => {
    assert.equal(ray.length, 2);
    const rad = (45 * k * Math.PI) / 180;
    ray.forEach((p, end) => {
      const r = end ? 44 : 28;
      assert.ok(Math.abs(p[0] - (50 + r * Math.cos(rad))) < 0.006 && Math.abs(p[1] - (50 + r * Math.sin(rad))) < 0.006, k + ': ' + p);
    });
  });
  assert.deepEqual(rays[0], [[78, 50], [94, 50]]);
  assert.deepEqual(rays[2], [[50, 78], [50, 94]]);
});

test('stencils: callers get copies, so editing one leaves the catalogue alone', () => {
  const first = listStencils();
  first[0].strokes[0][0][0] = 999;
  first[0].viewBox[0] = 1;
  first[0].name = 'changed';
  first.pop();
  const again = listStencils();
  assert.equal(again.length, 13);
  assert.deepEqual(again[0].strokes[0][0], [6, 30]);
  assert.deepEqual(again[0].viewBox, [120, 60]);
  assert.equal(again[0].name, 'Arrow');

  const bolt = getStencil('bolt');
  assert.deepEqual(bolt, byId('bolt'));
  bolt.strokes.length = 0;
  assert.equal(getStencil('bolt').strokes.length, 1);
  assert.equal(getStencil('nope'), null);
});
