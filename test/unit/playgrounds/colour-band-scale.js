import test from 'node:test';
import assert from 'node:assert/strict';
import family, { scaleOf } from '../../../src/lib/playgrounds/colour-band-scale.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('spectrum-scale', params, opts);
  const read = () => w.text(w.role('value')) + ' | ' + w.text(w.role('band')) + ' | ' + w.role('marker').style.left;
  return { ...w, read, slide: (v) => { w.input(w.role('slider'), v); return read(); } };
}

test('contract, presets and the first preset dragged across its bands', () => {
  assertContract(family, ['The pH scale', 'How spicy? (Scoville, roughly)']);
  const w = run(family.presets[0].params);
  assert.equal(w.read(), '7.00 | Neutral | 50%');
  assert.equal(w.role('band').style.color, 'rgb(45, 212, 191)');
  assert.equal(w.slide(2.1), '2.10 | Acidic | 15%');
  assert.equal(w.slide(14), '14.00 | Alkaline | 100%');
  assert.deepEqual(w.$$('.pg-ss-ends span').map((e) => e.textContent), ['0.00', '14.00']);
  assert.deepEqual(w.$$('.pg-ss-seg').map((e) => e.style.left + ' ' + e.style.width), ['0% 46.43%', '46.43% 7.14%', '53.57% 46.43%']);
  const hot = run(family.presets[1].params);
  assert.equal(hot.read(), '5.0 k SHU | Medium | 5%');
  assert.deepEqual(hot.$$('.pg-ss-ends span').map((e) => e.textContent), ['0.0 k SHU', '100.0 k SHU']);
});

test('step and decimals follow the span; bounds, value and bands are coerced', () => {
  const cases = [
    [{ min: 0, max: 14 }, { min: 0, max: 14, step: 0.01, decimals: 2, value: 7 }],
    [{ min: 0, max: 100 }, { step: 0.1, decimals: 1, value: 50 }],
    [{ min: 0, max: 5000 }, { step: 10, decimals: 0 }],
    [{ min: 5, max: 5 }, { min: 5, max: 6, step: 0.001, decimals: 3, value: 5.5 }],
    [{ min: 'cold', max: 'hot', value: 'warm' }, { min: 0, max: 14, value: 7 }],
    [{ min: 10, max: 2, value: 40 }, { min: 10, max: 11, value: 11 }],
  ];
  for (const [params, want] of cases) {
    const s = scaleOf(params);
    for (const k of Object.keys(want)) assert.equal(s[k], want[k], JSON.stringify(params) + ' ' + k);
  }
  const halves = scaleOf({ min: 0, max: 10, bands: [{ from: 'a', to: 3 }, { from: 2, to: 4, colour: 'red', label: 'x' }] });
  assert.deepEqual(halves.bands, [{ from: 0, to: 5, colour: '#2dd4bf', label: 'low' }, { from: 5, to: 10, colour: '#818cf8', label: 'high' }]);
  const kept = scaleOf({ min: 0, max: 10, bands: [{ from: 8, to: -3, colour: 'red', label: 'a' }, { from: 6, to: 30, colour: '#abc', label: 'b' }] });
  assert.deepEqual(kept.bands, [{ from: 0, to: 8, colour: '#2dd4bf', label: 'a' }, { from: 6, to: 10, colour: '#abc', label: 'b' }]);
  assert.equal(scaleOf({ bands: Array.from({ length: 9 }, (_, i) => ({ from: i, to: i + 1 })) }).bands.length, 7);
});

test('overlaps go to the first band, gaps to the last; text is escaped; reduced motion stops the marker easing', () => {
  const bands = [{ from: 0, to: 6, colour: '#111111', label: '<a>' }, { from: 4, to: 8, colour: '#222222', label: 'b' }];
  const w = run({ min: 0, max: 10, value: 5, bands, title: 'T & U', caption: '<c>' }, { reduce: true });
  assert.equal(w.read(), '5.00 | <a> | 50%');
  assert.equal(w.slide(9), '9.00 | b | 90%');
  assert.equal(w.$('.pg-ss-seg span').innerHTML, '&lt;a&gt;');
  assert.equal(w.$('.pg-ss-caption').textContent, '<c>');
  assert.equal(w.root.classList.contains('pg-ss-reduce'), true);
});
