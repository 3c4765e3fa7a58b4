// The first-post tour model: step arithmetic and the two stored flags.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mapStore } from '../support/ui-dom.js';
import * as tour from '../../src/core/tour.js';

test('five steps in order, each with its section, and the step lookup', () => {
  assert.equal(tour.tourStepCount(), 5);
  assert.deepEqual(tour.TOUR_STEPS.map((s) => [s.id, s.section]),
    [['template', 'write'], ['write', 'write'], ['image', 'media'], ['interactive', 'write'], ['publish', 'posts']]);
  assert.equal(tour.tourStepAt(0).title, 'Pick a template');
  assert.equal(tour.tourStepAt(4).title, 'Publish');
  for (const bad of [-1, 5, 1.5, 'x', NaN, undefined]) assert.equal(tour.tourStepAt(bad), null, String(bad));
  assert.equal(tour.tourStepAt('2').id, 'image');
  assert.ok(Object.isFrozen(tour.TOUR_STEPS) && Object.isFrozen(tour.TOUR_STEPS[0]));
});

test('clampStep and isLastStep', () => {
  const cases = [[-1, 0], ['x', 0], [NaN, 0], [Infinity, 0], [undefined, 0], [null, 0], [0, 0], [2.7, 2], ['3', 3], [4, 4], [9, 4], [4.9, 4]];
  for (const [i, want] of cases) assert.equal(tour.clampStep(i), want, String(i));
  assert.deepEqual([0, 1, 2, 3, 4, 9].map(tour.isLastStep), [false, false, false, false, true, true]);
});

test('the flags: pending, done, and when the tour opens by itself', () => {
  const s = mapStore();
  assert.equal(tour.shouldAutoOpen(s), false, 'nothing set');
  tour.markPending(s);
  assert.equal(s.map.get(tour.TOUR_PENDING_KEY), '1');
  assert.equal(tour.isPending(s), true);
  assert.equal(tour.shouldAutoOpen(s), true, 'pending and not done');
  s.map.set(tour.TOUR_DONE_KEY, '1');
  assert.equal(tour.shouldAutoOpen(s), false, 'both set');
  s.map.delete(tour.TOUR_DONE_KEY);
  tour.clearPending(s);
  assert.equal(tour.isPending(s), false);
  tour.markPending(s);
  tour.markDone(s);
  assert.equal(tour.isDone(s), true);
  assert.equal(s.map.has(tour.TOUR_PENDING_KEY), false, 'done clears pending');
  assert.equal(tour.shouldAutoOpen(s), false);
  s.map.set(tour.TOUR_PENDING_KEY, 'yes');
  s.map.delete(tour.TOUR_DONE_KEY);
  assert.equal(tour.isPending(s), false, 'only "1" counts as set');
});

test('a store that throws on every access: reads are unset, writes are ignored, nothing throws', () => {
  const s = mapStore({ [tour.TOUR_PENDING_KEY]: '1' });
  s.broken = true;
  assert.equal(tour.isPending(s), false);
  assert.equal(tour.shouldAutoOpen(s), false);
  assert.doesNotThrow(() => { tour.markPending(s); tour.clearPending(s); tour.markDone(s); });
  s.broken = false;
  assert.equal(s.map.has(tour.TOUR_DONE_KEY), false);
});

test('without a store the page storage is used, and its absence reads as unset', () => {
  const had = Object.getOwnPropertyDescriptor(globalThis, 'localStorage');
  try {
    const s = mapStore();
    Object.defineProperty(globalThis, 'localStorage', { configurable: true, get: () => s });
    tour.markPending();
    assert.equal(s.map.get(tour.TOUR_PENDING_KEY), '1');
    assert.equal(tour.shouldAutoOpen(), true);
    Object.defineProperty(globalThis, 'localStorage', { configurable: true, get: () => { throw new Error('SecurityError'); } });
    assert.equal(tour.shouldAutoOpen(), false);
    assert.doesNotThrow(() => tour.markDone());
  } finally {
    if (had) Object.defineProperty(globalThis, 'localStorage', had);
    else delete globalThis.localStorage;
  }
});
