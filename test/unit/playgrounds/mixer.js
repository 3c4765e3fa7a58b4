import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamilies, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import family from '../../../src/lib/playgrounds/mixer.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduce = false, noEval = false } = {}) {
  const inst = buildInstance('mixer', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce') });
  const body = new win.Function(inst.js);
  if (noEval) win.Function = function refused() { throw new win.EvalError('Refused to evaluate a string as JavaScript'); };
  body();
  const root = win.document.getElementById('w1');
  const q = (sel) => root.querySelector(sel);
  const role = (r) => q('[data-role="' + r + '"]');
  const slide = (key, v) => {
    const s = q('input[data-key="' + key + '"]');
    s.value = String(v);
    s.dispatchEvent(new win.Event('input', { bubbles: true }));
    return role('out').textContent;
  };
  return { inst, root, q, role, slide, out: () => role('out').textContent };
}

const input = (key, value, extra = {}) => ({ key, label: key, min: 0, max: 255, value, ...extra });

test('the family keeps the contract, is registered in order, and every preset builds scoped ES5 and runs', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamilies().get('mixer'), family);
  assert.deepEqual(orderFaults(all()), []);
  assert.deepEqual(family.presets.map((p) => [p.name, p.params.mode, p.params.inputs.length]), [['RGB additive mixer', 'colour', 3], ['Drake equation', 'number', 7]]);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('mixer', { ...preset.params, accent: 'violet' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
  }
  const rgb = run(family.presets[0].params);
  assert.equal(rgb.out(), '#80c840');
  assert.equal(rgb.role('swatch').style.background, 'rgb(128, 200, 64)');
  assert.equal(rgb.slide('r', 255), '#ffc840');
  assert.equal(rgb.q('.pg-mx-caption').textContent, family.presets[0].params.caption);
  const drake = run(family.presets[1].params);
  assert.equal(drake.out(), '15.0 civilisations');
  assert.equal(drake.role('verdict').textContent, 'A busy galaxy');
  assert.equal(drake.slide('L', 100), '0.2 civilisations');
  assert.equal(drake.role('verdict').textContent, 'Probably alone');
});

test('number mode: decimals, division by zero, syntax errors, bands and none', () => {
  const w = run({ inputs: [input('a', 3), input('b', 0)], expr: 'a/b', unit: ' u', bands: [{ max: 1, label: 'small' }] });
  assert.equal(w.out(), '– u');
  assert.equal(w.slide('b', 2), '2 u');
  assert.equal(w.role('verdict').textContent, 'small');
  assert.equal(run({ inputs: [input('a', 3)], expr: 'a +* 1', decimals: 2 }).out(), '0.00');
  assert.equal(run({ inputs: [input('a', 3)], expr: '' }).out(), '0');
  assert.equal(run({ inputs: [input('a', 3)], expr: 'a*2' }).role('verdict').textContent, '');
  assert.equal(run({ inputs: [input('a', 3)], expr: 'a*2' }, { noEval: true }).out(), '6', 'no evaluation is needed');
});

test('nine inputs show eight; keys as bare names or V.key, a spaced key only through V', () => {
  const nine = Array.from({ length: 9 }, (_, i) => input('k' + i, 1));
  const w = run({ inputs: nine, expr: 'k0+k1+k2+k3+k4+k5+k6+k7+(V.k8||0)' });
  assert.equal(w.root.querySelectorAll('input[type="range"]').length, 8);
  assert.equal(w.out(), '8');
  assert.equal(run({ inputs: [input('r', 2), input('two words', 5)], expr: 'r*V.r*V["two words"]' }).out(), '20');
});

test('colour mode: errors give #000, unreadable colours are shown as written, empty formula is #000', () => {
  const cases = [
    ['"rgb(300,-4,16.4)"', '#ff0010'],
    ['"#ABC"', '#aabbcc'],
    ['nope.x', '#000000'],
    ['"rgb(" +', '#000000'],
    ['', '#000000'],
    ['"not a colour"', 'not a colour'],
  ];
  for (const [swatchExpr, want] of cases) assert.equal(run({ mode: 'colour', inputs: [input('r', 1)], swatchExpr }).out(), want, swatchExpr);
  const refused = run(family.presets[0].params, { noEval: true });
  assert.equal(refused.out(), '#80c840', 'no evaluation is needed');
  const w = run({ mode: 'colour', inputs: [input('r', 1)], swatchExpr: '"#fff"' });
  assert.deepEqual(['role', 'aria-label'].map((k) => w.role('swatch').getAttribute(k)), ['img', 'Mixed colour']);
  assert.equal(w.role('verdict'), null);
});

test('title first and escaped; reduced motion marks the root', () => {
  const w = run({ title: '<i>t</i>', caption: 'a & b', inputs: [input('a', 1, { unit: ' kg' })], expr: 'a' }, { reduce: true });
  assert.equal(w.q('.pg-stage').firstElementChild.textContent, '<i>t</i>');
  assert.equal(w.q('.pg-mx-caption').textContent, 'a & b');
  assert.equal(w.q('[data-val="a"]').textContent, '1 kg');
  assert.equal(w.root.classList.contains('pg-mx-reduce'), true);
  assert.equal(run({ inputs: [input('a', 1)] }).root.classList.contains('pg-mx-reduce'), false);
  assert.equal(run({ inputs: [input('a', 1)] }).q('.pg-mx-title, .pg-mx-caption'), null);
});
