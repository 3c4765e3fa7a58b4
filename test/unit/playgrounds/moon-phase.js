import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/moon-phase.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('moon-phase', params, opts);
  const read = () => [w.text(w.role('phase')), w.text(w.role('day')), w.role('lit').getAttribute('d')];
  return { ...w, read, slide: (v) => { w.input(w.role('slider'), v); return read(); } };
}

const FULL = 'M100,10 A90,90 0 1 1 100,190 A90,90 0 1 1 100,10 Z';

test('contract, presets and the first preset: full at the start, the right half lit at a quarter, none when new', () => {
  assertContract(family, ['A month of moons', 'Where\'s the moon tonight?']);
  const w = run(family.presets[0].params);
  assert.deepEqual(w.read(), ['Full moon', 'Day 14.8 of 29.5', FULL]);
  assert.deepEqual(w.slide(25), ['First quarter', 'Day 7.4 of 29.5', 'M100,10 A90,90 0 0 1 100,190 A0,90 0 0 0 100,10 Z']);
  assert.deepEqual(w.slide(0), ['New moon', 'Day 0.0 of 29.5', '']);
  assert.deepEqual(w.slide(100), ['New moon', 'Day 29.5 of 29.5', '']);
  assert.equal(w.$('clipPath').id, 'w1-clip');
  assert.equal(w.role('lit').getAttribute('clip-path'), 'url(#w1-clip)');
});

test('lit shapes: which limb, crescent or gibbous, by the fraction of the cycle', () => {
  const w = run({});
  const cases = [
    [10, 'Waxing crescent', 'M100,10 A90,90 0 0 1 100,190 A72.81,90 0 0 0 100,10 Z'],
    [40, 'Waxing gibbous', 'M100,10 A90,90 0 0 1 100,190 A72.81,90 0 0 1 100,10 Z'],
    [50.1, 'Full moon', FULL],
    [60, 'Waning gibbous', 'M100,10 A90,90 0 0 0 100,190 A72.81,90 0 0 0 100,10 Z'],
    [75, 'Last quarter', 'M100,10 A90,90 0 0 0 100,190 A0,90 0 0 0 100,10 Z'],
    [90, 'Waning crescent', 'M100,10 A90,90 0 0 0 100,190 A72.81,90 0 0 1 100,10 Z'],
    [0.1, 'New moon', ''],
    [99.95, 'New moon', ''],
  ];
  w.role('slider').setAttribute('step', 'any');
  for (const [v, name, d] of cases) {
    const [n, , got] = w.slide(v);
    assert.deepEqual([n, got], [name, d], String(v));
  }
});

test('phase names at their bounds; reduced motion; title and caption escaped', () => {
  const bounds = [[2.9, 'New moon'], [3, 'Waxing crescent'], [21.9, 'Waxing crescent'], [22, 'First quarter'], [28, 'Waxing gibbous'],
    [47, 'Full moon'], [53, 'Waning gibbous'], [72, 'Last quarter'], [78, 'Waning crescent'], [97.1, 'New moon']];
  const w = run({ title: '<i>m</i>', caption: 'a & b' }, { reduce: true });
  for (const [v, name] of bounds) assert.equal(w.slide(v)[0], name, String(v));
  assert.equal(w.root.classList.contains('pg-mp-reduce'), true);
  assert.equal(w.$('.pg-mp-title').textContent, '<i>m</i>');
  assert.equal(w.$('.pg-mp-caption').textContent, 'a & b');
});
