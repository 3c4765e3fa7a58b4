import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamilies, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import family from '../../../src/lib/playgrounds/function-explorer.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduce = false, noEval = false } = {}) {
  const inst = buildInstance('function-explorer', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce') });
  const body = new win.Function(inst.js);
  // A page that refuses run-time evaluation: compiling a formula throws.
  if (noEval) win.Function = function refused() { throw new win.EvalError('Refused to evaluate a string as JavaScript'); };
  body();
  const root = win.document.getElementById('w1');
  const q = (sel) => root.querySelector(sel);
  const role = (r) => q('[data-role="' + r + '"]');
  const read = () => ({ out: role('out').textContent, verdict: role('verdict').textContent, dot: [role('dot').getAttribute('cx'), role('dot').getAttribute('cy')] });
  const slide = (key, v) => {
    const s = q('input[data-key="' + key + '"]');
    s.value = String(v);
    s.dispatchEvent(new win.Event('input', { bubbles: true }));
    return read();
  };
  return { inst, root, q, role, read, slide, path: () => role('curve').getAttribute('d') };
}

const slider = (key, extra = {}) => ({ key, label: key, min: 0, max: 100, value: 50, ...extra });
const flat = Array.from({ length: 61 }, (_, i) => (i ? ' L' : 'M') + (40 + i * 5).toFixed(1) + ',190.0').join('');

test('the family keeps the contract, is registered in order, and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamilies().get('function-explorer'), family);
  assert.deepEqual(orderFaults(all()), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['Power curve (hollow beam)', 'Logistic (adoption curve)']);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('function-explorer', { ...preset.params, accent: 'violet' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
  }
  const beam = run(family.presets[0].params);
  assert.deepEqual(beam.read(), { out: '1.0×', verdict: 'Barely stiffer', dot: ['40.0', '190.0'] });
  assert.deepEqual(beam.slide('spread', 100), { out: '8.3×', verdict: 'Far stiffer for the same weight', dot: ['340.0', '30.0'] });
  assert.equal(beam.q('[data-val="spread"]').textContent, '100%');
  const logistic = run(family.presets[1].params);
  assert.deepEqual(logistic.read(), { out: '50%', verdict: 'Going mainstream', dot: ['190.0', '110.0'] });
});

test('the curve samples 61 points, clamped to the plot, and the marker sits on it', () => {
  const w = run({ sliders: [slider('k', { value: 2 })], curve: { yExpr: 't*k', markerExpr: 'V.k/4' }, output: { label: 'o', expr: 'k*2' } });
  const pts = w.path().split(/ ?[ML]/).filter(Boolean);
  assert.equal(pts.length, 61);
  assert.deepEqual([pts[0], pts[15], pts[30], pts[60]], ['40.0,190.0', '115.0,110.0', '190.0,30.0', '340.0,30.0']);
  assert.deepEqual(w.read(), { out: '4.0', verdict: '', dot: ['190.0', '30.0'] });
  // Empty formulas: the curve is y = t, the marker 0, the output 0.
  const e = run({ sliders: [slider('a')], curve: { yExpr: ' ', markerExpr: '' }, output: { label: 'o', expr: '' } });
  assert.equal(e.path().split(' L')[60], '340.0,30.0');
  assert.deepEqual(e.read().dot, ['40.0', '190.0']);
  assert.equal(e.read().out, '0.0');
  assert.equal(e.q('svg').getAttribute('aria-label'), 'value against input');
});

test('a syntax error draws flat at the bottom with the headline 0.0; division by zero shows a dash and the unit', () => {
  const bad = run({ sliders: [slider('a')], curve: { yExpr: 't**(' }, output: { label: 'o', expr: 'a +* 2' } });
  assert.equal(bad.path(), flat);
  assert.equal(bad.read().out, '0.0');
  const zero = run({ sliders: [slider('a', { value: 0 })], output: { label: 'o', expr: '1/a', unit: ' kg' } });
  assert.equal(zero.read().out, '– kg');
  // A formula that throws while running gives 0.
  assert.equal(run({ sliders: [slider('a')], output: { label: 'o', expr: 'nope.x', decimals: 2 } }).read().out, '0.00');
  // Where evaluation is refused the formulas are read all the same: nothing is compiled from text.
  const refused = run(family.presets[0].params, { noEval: true });
  const allowed = run(family.presets[0].params);
  assert.notEqual(refused.path(), flat);
  assert.equal(refused.path(), allowed.path());
  assert.deepEqual(refused.read(), allowed.read());
});

test('keys: a bare name or V.key; a key with a space only through V; reserved words only through V', () => {
  const w = run({
    sliders: [slider('r', { value: 3 }), slider('my key', { value: 4 }), slider('new', { value: 5 })],
    output: { label: 'o', expr: 'r + V.r + V["my key"] + V["new"]', decimals: 0 },
  });
  assert.equal(w.read().out, '15');
  assert.equal(w.q('[data-val="my key"]').textContent, '4');
  assert.equal(run({ sliders: [slider('my key', { value: 4 })], output: { label: 'o', expr: 'my key' } }).read().out, '0.0');
});

test('four sliders show only three; bands pick the first at or above, else the last; output is required', () => {
  const four = ['a', 'b', 'c', 'd'].map((k) => slider(k, { value: 1 }));
  const w = run({ sliders: four, output: { label: 'o', expr: 'V.a+V.b+V.c+(V.d||0)', decimals: 0 },
    verdict: { bands: [{ max: 2, label: 'low', colour: '#fb7185' }, { max: 3, label: 'three' }] } });
  assert.equal(w.root.querySelectorAll('input[type="range"]').length, 3);
  assert.deepEqual([w.read().out, w.read().verdict], ['3', 'three']);
  assert.equal(w.role('verdict').style.color, 'rgb(34, 211, 238)');
  assert.equal(w.slide('a', 0).verdict, 'low');
  assert.equal(w.role('verdict').style.color, 'rgb(251, 113, 133)');
  assert.equal(w.slide('a', 50).verdict, 'three');
  assert.equal(w.q('#w1-a').getAttribute('step'), '1');
  assert.equal(w.q('label[for="w1-a"]').textContent, 'a 50');
  for (const bad of [{ sliders: four }, { sliders: four, output: 'x' }]) {
    assert.throws(() => buildInstance('function-explorer', bad, 'w1'), (e) => e.code === 'PG_PARAMS' && /needs an output/.test(e.message));
  }
});

test('title first and escaped; reduced motion marks the root', () => {
  const w = run({ title: '<i>t</i>', sliders: [slider('a')], curve: { xLabel: 'x<', yLabel: 'y' }, output: { label: 'L&', expr: '1' } }, { reduce: true });
  assert.equal(w.q('.pg-stage').firstElementChild.textContent, '<i>t</i>');
  assert.equal(w.q('svg').getAttribute('aria-label'), 'y against x<');
  assert.equal(w.root.classList.contains('pg-fx-reduce'), true);
  assert.equal(run({ sliders: [slider('a')], output: { label: 'o', expr: '1' } }).root.classList.contains('pg-fx-reduce'), false);
});
