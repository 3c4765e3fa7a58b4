import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults } from '../../../src/lib/playgrounds/index.js';
import family, { range } from '../../../src/lib/playgrounds/temp-converter.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params) {
  const inst = buildInstance('temp-converter', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const q = (role) => root.querySelector('[data-role="' + role + '"]');
  const read = () => ({ c: q('c').textContent, f: q('f').textContent, k: q('k').textContent, desc: q('desc').textContent, val: q('val').textContent });
  const slide = (v) => {
    q('slider').value = String(v);
    q('slider').dispatchEvent(new win.Event('input', { bubbles: true }));
    return read();
  };
  return { inst, root, q, read, slide };
}

test('the family keeps the contract and every preset builds scoped ES5 that reads out at start', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['How hot is that?', 'Around freezing']);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('temp-converter', { ...preset.params, accent: 'violet', maxHeight: 'tall' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
  }
  assert.deepEqual(run(family.presets[1].params).read(), { c: '0', f: '32', k: '273.2', desc: 'Cold', val: '0 °C' });
  // The cells wait with a dash until the script has computed them.
  assert.equal((family.build({}, 'w').html.match(/>–</g) || []).length, 3);
});

test('conversions round to one decimal, drop ".0" and negative zero, and name the band', () => {
  const w = run({ min: -273.15, max: 1000, start: 20 });
  assert.equal(w.q('slider').getAttribute('aria-label'), 'Temperature in degrees Celsius');
  assert.equal(w.q('slider').getAttribute('step'), '0.5');
  const cases = [
    [-40, { c: '-40', f: '-40', k: '233.2', desc: 'Freezing', val: '-40 °C' }],
    [-0.5, { c: '-0.5', f: '31.1', k: '272.7', desc: 'Freezing', val: '-0.5 °C' }],
    [-17.5, { c: '-17.5', f: '0.5', k: '255.7', desc: 'Freezing', val: '-17.5 °C' }],
    [0, { c: '0', f: '32', k: '273.2', desc: 'Cold', val: '0 °C' }],
    [9.5, { c: '9.5', f: '49.1', k: '282.7', desc: 'Cold', val: '9.5 °C' }],
    [10, { c: '10', f: '50', k: '283.2', desc: 'Mild', val: '10 °C' }],
    [20, { c: '20', f: '68', k: '293.2', desc: 'Warm', val: '20 °C' }],
    [30, { c: '30', f: '86', k: '303.2', desc: 'Hot', val: '30 °C' }],
  ];
  for (const [c, want] of cases) assert.deepEqual(w.slide(c), want, String(c));
  // -17.8 °C is 0 °F: a rounded negative zero shows as 0 (the slider's step stops us typing it).
  w.q('slider').setAttribute('step', 'any');
  assert.equal(w.slide(-17.78).f, '0');
});

test('the start sets the slider; 9.9 °C is still Cold', () => {
  const w = run({ min: 0, max: 20, start: 9.9 });
  assert.equal(w.q('slider').getAttribute('value'), '9.9');
  w.q('slider').setAttribute('step', 'any');
  assert.equal(w.slide(9.9).desc, 'Cold');
});

test('range coercion: defaults, a maximum above the minimum, bounds above absolute zero, start clamped', () => {
  const cases = [
    [{}, { min: -40, max: 50, start: 20 }],
    [{ min: NaN, max: 'x', start: Infinity }, { min: -40, max: 50, start: 20 }],
    [{ min: 10, max: 10 }, { min: 10, max: 11, start: 11 }],
    [{ min: 10, max: 5, start: 0 }, { min: 10, max: 11, start: 10 }],
    [{ min: -0.7, max: -3, start: 5 }, { min: -0.7, max: 0.3, start: 0.3 }],
    [{ min: -300, max: -290 }, { min: -273.15, max: -272.15, start: -272.15 }],
    [{ min: -300, max: 0, start: -500 }, { min: -273.15, max: 0, start: -273.15 }],
  ];
  for (const [params, want] of cases) assert.deepEqual(range(params), want, JSON.stringify(params));
  const w = run({ min: -300, max: -290, title: '<i>t</i>', caption: 'c & d' });
  assert.deepEqual([w.q('slider').getAttribute('min'), w.q('slider').getAttribute('max')], ['-273.15', '-272.15']);
  assert.equal(w.root.querySelector('.pg-tc-title').textContent, '<i>t</i>');
  assert.equal(w.root.querySelector('.pg-tc-cap').textContent, 'c & d');
  assert.equal(run({}).root.querySelector('.pg-tc-title, .pg-tc-cap'), null);
});
