import test from 'node:test';
import assert from 'node:assert/strict';
import family, { billOf } from '../../../src/lib/playgrounds/tip-split.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('tip-split', params);
  const read = () => ['tip', 'total', 'per'].map((r) => w.text(w.role(r))).join(' ');
  const labels = () => ['bill', 'tip', 'people'].map((k) => w.text('[data-val="' + k + '"]')).join(' ');
  return { ...w, read, labels, slide: (k, v) => { w.input('[data-key="' + k + '"]', v); return read(); } };
}

test('contract, presets and the first preset: 84 at 12.5 % for 4', () => {
  assertContract(family, ['Splitting dinner', 'Coffee round']);
  const w = run(family.presets[0].params);
  assert.equal(w.read(), '£10.50 £94.50 £23.63');
  assert.equal(w.labels(), '£84.00 12.5% 4');
  assert.equal(w.slide('people', 3), '£10.50 £94.50 £31.50');
  assert.equal(w.slide('tip', 20), '£16.80 £100.80 £33.60');
  assert.equal(w.slide('bill', 0), '£0.00 £0.00 £0.00');
  const coffee = run(family.presets[1].params);
  assert.equal(coffee.read(), '£0.00 £18.50 £3.70');
  assert.equal(coffee.$('[data-key="bill"]').getAttribute('step'), '0.5');
});

test('coercion: defaults for text and non-finite values, clamping, rounding and the currency', () => {
  const cases = [
    [{}, { bill: 60, tipPct: 12.5, people: 2, currency: '£' }],
    [{ bill: 'lots', tipPct: 'warm', people: NaN, currency: '' }, { bill: 60, tipPct: 12.5, people: 2, currency: '£' }],
    [{ bill: 900, tipPct: -5, people: 30.4, currency: ' USD$ ' }, { bill: 300, tipPct: 0, people: 12, currency: 'USD' }],
    [{ bill: '45.5', tipPct: '10', people: '2.6' }, { bill: 45.5, tipPct: 10, people: 3, currency: '£' }],
  ];
  for (const [params, want] of cases) assert.deepEqual(billOf(params), want, JSON.stringify(params));
  assert.equal(run({ bill: 'lots', tipPct: 'warm', currency: '€' }).read(), '€7.50 €67.50 €33.75');
});
