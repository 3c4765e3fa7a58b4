import test from 'node:test';
import assert from 'node:assert/strict';
import family, { inputsOf, outputsOf } from '../../../src/lib/playgrounds/formula-calculator.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('formula-calculator', params, opts);
  const read = () => [...w.$$('[data-out]').map((b) => b.textContent), w.text(w.role('status'))];
  const pair = (key) => [w.$('[data-key="' + key + '"]').value, w.$('[data-num="' + key + '"]').value];
  const slide = (key, v) => { w.input('[data-key="' + key + '"]', v); return read(); };
  const type = (key, v) => { w.input('[data-num="' + key + '"]', v); return read(); };
  return { ...w, read, pair, slide, type, leave: (key) => w.fire('[data-num="' + key + '"]', 'change') };
}

const input = (key, extra = {}) => ({ key, label: key, min: 0, max: 100, value: 1, ...extra });

test('contract, the preset and a reader working out a quote', () => {
  assertContract(family, ['Freelance project estimate']);
  const w = run(family.presets[0].params);
  assert.deepEqual(w.read(), ['£3500', '£4025', '']);
  assert.deepEqual(w.slide('days', 12), ['£4200', '£4830', '']);
  assert.deepEqual(w.pair('days'), ['12', '12']);
  assert.deepEqual(w.type('rate', '400'), ['£4800', '£5520', '']);
  assert.deepEqual(w.pair('rate'), ['400', '400']);
  assert.equal(w.$('#w1-days-num').getAttribute('data-num'), 'days');
  assert.equal(w.text('.pg-fc-prompt'), 'Set the size of the job and your day rate.');
});

test('typing: above the maximum snaps both inputs; below the minimum or half typed waits for the box to be left', () => {
  const w = run({ inputs: [input('n', { min: 10, max: 60, value: 20 })], outputs: [{ label: 'x', expr: 'n*2' }] });
  assert.deepEqual(w.type('n', '500'), ['120', '']);
  assert.deepEqual(w.pair('n'), ['60', '60']);
  assert.deepEqual(w.type('n', '5'), ['20', '']);
  assert.deepEqual(w.pair('n'), ['10', '5']);
  assert.deepEqual(w.type('n', '50'), ['100', '']);
  assert.deepEqual(w.pair('n'), ['50', '50']);
  assert.deepEqual(w.type('n', ''), ['20', '']);
  w.leave('n');
  assert.deepEqual(w.pair('n'), ['10', '10']);
});

test('uncomputable formulas show a dash and the status line; formulas need no evaluation of text', () => {
  const base = { inputs: [input('days', { value: 3 }), input('rate', { value: 5 }), input('two words', { value: 2 })] };
  const cases = [
    ['a misspelt key', 'days * rat', '–'],
    ['a syntax error', 'days *', '–'],
    ['an empty formula', '', '–'],
    ['division by zero', 'days / 0', '–'],
    ['a text result', '"£" + days', '–'],
    ['a bare key and V', 'days * V.rate', '15.00'],
    ['a key with a space, as sanitised', 'two_words + Math.max(1, 2)', '4.00'],
  ];
  for (const [label, expr, want] of cases) {
    const w = run({ ...base, outputs: [{ label: 'x', expr, decimals: 2 }, { label: 'ok', expr: '1' }] });
    assert.deepEqual(w.read(), [want, '1', want === '–' ? 'One formula could not be calculated with these values.' : ''], label);
  }
  const refused = run(family.presets[0].params, { noEval: true });
  assert.deepEqual(refused.read(), ['£3500', '£4025', '']);
  assert.deepEqual(refused.slide('days', 20), ['£7000', '£8050', '']);
});

test('coercion of inputs and outputs', () => {
  const ins = inputsOf([
    { key: 'a b-c', label: 'L', min: 'low', max: 'high', value: 'warm', step: 'x' },
    { label: 'no key', min: 50, max: 10, value: 99, step: -2 },
    { key: 'a_b_c', min: 0, max: 1, value: 0.5, step: 0.1 }, null,
    { key: 'a_b_c' }, { key: 'd' }, { key: 'e' }, { key: 'f' },
  ]);
  assert.deepEqual(ins.map((d) => [d.key, d.min, d.max, d.step, d.value]), [
    ['a_b_c', 0, 100, 1, 0], ['v1', 10, 50, 1, 50], ['a_b_c_2', 0, 1, 0.1, 0.5], ['a_b_c_3', 0, 100, 1, 0], ['d', 0, 100, 1, 0],
  ]);
  const outs = outputsOf([{ expr: 'x', decimals: 9 }, { expr: 'y', decimals: 'two' }, { expr: 'z', decimals: 2.4 }, {}, { expr: 'cut' }]);
  assert.deepEqual(outs.map((o) => [o.expr, o.decimals]), [['x', 6], ['y', 0], ['z', 2], ['', 0]]);
  const w = run({ inputs: [input('x', { value: 2.5, unit: '<kg>' })], outputs: [{ label: '<b>', expr: 'x', prefix: '≈', unit: ' kg' }], note: 'n & m' });
  assert.deepEqual(w.read(), ['≈3 kg', '']);
  assert.equal(w.$('.pg-fc-unit').textContent, '<kg>');
  assert.equal(w.$('.pg-fc-card span').innerHTML, '&lt;b&gt;');
  assert.equal(w.text('.pg-fc-note'), 'n & m');
});
