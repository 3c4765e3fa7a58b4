import test from 'node:test';
import assert from 'node:assert/strict';
import family, { durationOf } from '../../../src/lib/playgrounds/easing-curves.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function ec(params, opts) {
  const w = mountPage('easing-curves', params, { clock: true, ...opts });
  const pick = (label) => w.roles('ease').find((b) => b.textContent === label).click();
  const g = () => w.role('curve');
  const path = () => g().querySelector('.ec-curve').getAttribute('d');
  const points = () => path().split(/ ?[ML]/).filter(Boolean).map((p) => p.split(',').map(Number));
  const dot = () => {
    const c = g().querySelector('.ec-dot');
    return c && [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))];
  };
  return { ...w, pick, path, points, dot };
}

test('the family keeps the contract over its preset and the Blank parameters', () => {
  checkPageContract(family, { categories: 'ui' });
  const w = ec(family.presets[0].params);
  assert.deepEqual(w.roles('ease').map((b) => b.getAttribute('aria-pressed')), ['false', 'false', 'true', 'false']);
  assert.equal(w.dot(), null);
  assert.equal(w.text('pct'), '0%');
});

test('the plot: axes, the dashed top line and 49 points inset 24 units; the start curve is Ease-out', () => {
  const w = ec({});
  assert.equal(w.role('curve').querySelectorAll('.ec-axis').length, 2);
  assert.ok(w.role('curve').querySelector('.ec-top'));
  const pts = w.points();
  assert.equal(pts.length, 49);
  assert.deepEqual([pts[0], pts[48]], [[24, 176], [296, 24]]);
  // Ease-out at t = 0.5 is 0.875.
  assert.deepEqual(pts[24], [160, 43]);
});

test('at t = 0.5 the easings read 13 %, 88 % and 50 %; the dot lies on the drawn curve', () => {
  for (const [label, want] of [['Linear', '50%'], ['Ease-in', '13%'], ['Ease-out', '88%'], ['Ease-in-out', '50%']]) {
    // Frames fall every 16 ms, so a 1,024 ms run is half done 32 frames after the first.
    const w = ec({ durationMs: 1024 });
    w.pick(label);
    w.clock.tick(16 + 512);
    assert.equal(w.text('pct'), want, label);
    const [x, y] = w.dot();
    const onCurve = w.points().find(([px]) => px === x);
    assert.ok(onCurve && Math.abs(onCurve[1] - y) < 0.01, label);
    assert.equal(w.role('curve').querySelector('.ec-guide').getAttribute('y1'), '176');
  }
});

test('a run ends at 100 % when the time is up; choosing another easing mid-run restarts from 0', () => {
  const w = ec({ durationMs: 384 });
  w.role('run').click();
  w.clock.tick(16 + 192);
  assert.equal(w.text('pct'), '88%');
  w.pick('Linear');
  assert.deepEqual(w.roles('ease').map((b) => b.getAttribute('aria-pressed')), ['true', 'false', 'false', 'false']);
  w.clock.tick(16);
  assert.equal(w.text('pct'), '0%');
  w.clock.tick(192);
  assert.equal(w.text('pct'), '50%');
  w.clock.tick(300);
  assert.deepEqual([w.text('pct'), w.role('fill').style.width, w.dot(), w.clock.pending()], ['100%', '100%', [296, 24], 0]);
});

test('durations: anything but a positive number runs 1,900 ms; reduced motion jumps to the end; removal stops the frames', () => {
  for (const [given, want] of [[800, 800], [0, 1900], [-5, 1900], ['900', 1900], [NaN, 1900], [undefined, 1900]]) assert.equal(durationOf(given), want, String(given));
  const w = ec({ durationMs: 'slow' });
  w.role('run').click();
  w.clock.tick(16 + 1870);
  assert.equal(w.clock.pending(), 1);
  w.clock.tick(50);
  assert.deepEqual([w.clock.pending(), w.text('pct')], [0, '100%']);
  const r = ec({}, { reduced: true });
  r.role('run').click();
  assert.deepEqual([r.text('pct'), r.role('fill').style.width, r.dot(), r.clock.pending()], ['100%', '100%', [296, 24], 0]);
  const gone = ec({});
  gone.role('run').click();
  gone.root.remove();
  gone.clock.tick(3000);
  assert.deepEqual([gone.clock.pending(), gone.text('pct')], [0, '0%']);
});
