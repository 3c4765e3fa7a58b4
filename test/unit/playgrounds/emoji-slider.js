import test from 'node:test';
import assert from 'node:assert/strict';
import family, { stopsOf } from '../../../src/lib/playgrounds/emoji-slider.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('emoji-slider', params, opts);
  const read = () => w.text(w.role('emoji')) + ' ' + w.text(w.role('label'));
  const popping = () => w.role('emoji').classList.contains('is-pop');
  return { ...w, read, popping, slide: (v) => { w.input(w.role('slider'), v); return read(); } };
}

test('contract, presets and the first preset: the middle stop first, the nearest stop as it slides, a pop on change', () => {
  assertContract(family, ['How spicy can you handle?', 'Monday mood']);
  const w = run(family.presets[0].params);
  assert.equal(w.read(), '🌶️ A gentle kick');
  assert.equal(w.role('slider').getAttribute('value'), '35');
  assert.equal(w.popping(), false);
  assert.equal(w.slide(52), '🌶️ A gentle kick');
  assert.equal(w.popping(), false);
  assert.equal(w.slide(53), '🔥 Properly hot');
  assert.equal(w.popping(), true);
  w.advance(100);
  assert.equal(w.slide(100), '🥵 Sweating and happy');
  w.advance(189);
  assert.equal(w.popping(), true);
  w.advance(1);
  assert.equal(w.popping(), false);
  assert.equal(w.slide(0), '🥛 Mild as milk');
  assert.equal(run(family.presets[1].params).read(), '☕ Coffee kicking in');
});

test('stops: records only, clamped, defaulted, sorted, at most seven and at least two', () => {
  const cases = [
    [[{ at: 40, emoji: '🙂', label: 'ok' }], [[40, '🙂', 'ok'], [100, '•', '']]],
    [[], [[100, '•', ''], [100, '•', '']]],
    [[null, 'x', { at: 'warm', emoji: '', label: 3 }, { at: 150 }, { at: '20', emoji: '😐' }], [[0, '•', ''], [20, '😐', ''], [100, '•', '']]],
    [Array.from({ length: 9 }, (_, i) => ({ at: 90 - i * 10, emoji: String(i), label: '' })), [10, 20, 30, 40, 50, 60, 70].map((at) => [at, String((90 - at) / 10), ''])],
    [[{ at: 50, emoji: 'b' }, { at: 50, emoji: 'a' }], [[50, 'b', ''], [50, 'a', '']]],
  ];
  for (const [stops, want] of cases) assert.deepEqual(stopsOf(stops).map((s) => [s.at, s.emoji, s.label]), want, JSON.stringify(stops));
});

test('a tie goes to the lower stop; reduced motion never pops; text is escaped', () => {
  const w = run({ stops: [{ at: 0, emoji: 'a', label: 'low' }, { at: 100, emoji: 'b', label: 'high' }] });
  assert.equal(w.slide(50), 'a low');
  assert.equal(w.slide(51), 'b high');
  const r = run({ title: '<i>t</i>', stops: [{ at: 10, emoji: '<b>', label: '&' }, { at: 90, emoji: 'z', label: 'z' }] }, { reduce: true });
  assert.equal(r.read(), '<b> &');
  assert.equal(r.$('.pg-es-title').textContent, '<i>t</i>');
  assert.equal(r.slide(90), 'z z');
  assert.equal(r.popping(), false);
  assert.deepEqual(r.pending(), []);
  assert.equal(r.root.classList.contains('pg-es-reduce'), true);
});
