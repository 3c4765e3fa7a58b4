import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, getFamily, familyFaults, builtFaults, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import doneness from '../../../src/lib/playgrounds/doneness.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduced = false, domId = 'w1' } = {}) {
  const inst = buildInstance('doneness', params, domId);
  const dom = new JSDOM('<!doctype html><head><style>' + inst.css + '</style></head><body>'
    + '<div class="playground" id="' + inst.domId + '">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && q === '(prefers-reduced-motion: reduce)' });
  new win.Function(inst.js)();
  const root = win.document.getElementById(inst.domId);
  const q = (role) => root.querySelector('[data-role="' + role + '"]');
  const slide = (v) => {
    q('slider').value = String(v);
    q('slider').dispatchEvent(new win.Event('input', { bubbles: true }));
  };
  const segs = () => [...root.querySelectorAll('.dn-seg')].map((s) => ({ left: parseFloat(s.style.left), width: parseFloat(s.style.width), bg: s.style.background }));
  return { inst, win, root, q, slide, segs, again: () => new win.Function(inst.js)() };
}

const zones = [
  { from: 50, label: 'Hot', colour: '#ef4444', note: 'Too hot.' },
  { from: 0, label: 'Cold', colour: '#22d3ee', note: 'Chilly.' },
  { from: 20, label: 'Mild' },
];

test('the family keeps the contract, sits in the catalogue, and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(doneness), []);
  assert.deepEqual(orderFaults(all()), []);
  assert.equal(getFamily('doneness'), doneness);
  assert.equal(doneness.category, 'food');
  assert.deepEqual(doneness.presets.map((p) => p.name), ['Maillard at the pan', 'Steak, by internal temperature']);
  for (const preset of doneness.presets) {
    assert.deepEqual(builtFaults('w-x', doneness.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('doneness', { ...preset.params, maxHeight: 'short', accent: 'rose' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    const w = run(preset.params);
    assert.equal(w.root.querySelectorAll('.dn-seg').length, 5, preset.name);
    assert.notEqual(w.q('zone').textContent, '', preset.name);
    assert.notEqual(w.q('note').textContent, '', preset.name);
  }
});

test('the steak preset reads its zones as the reader slides, and the marker follows', () => {
  const w = run(doneness.presets[1].params);
  assert.equal(w.root.querySelector('.dn-title').textContent, 'Steak doneness');
  assert.equal(w.q('value').textContent, '54°C');
  assert.equal(w.q('zone').textContent, 'Medium rare');
  assert.equal(w.q('slider').getAttribute('aria-label'), 'Temperature in °C');
  assert.equal(w.q('note').getAttribute('aria-live'), 'polite');
  for (const [v, label] of [[45, 'Rare'], [56, 'Medium rare'], [57, 'Medium'], [70, 'Medium well'], [80, 'Well done']]) {
    w.slide(v);
    assert.equal(w.q('value').textContent, v + '°C');
    assert.equal(w.q('zone').textContent, label, String(v));
  }
  assert.equal(w.q('marker').style.left, '100%');
  w.slide(62);
  assert.ok(Math.abs(parseFloat(w.q('marker').style.left) - (17 / 35) * 100) < 1e-9);
  assert.equal(w.q('zone').style.color, 'rgb(251, 191, 36)');
});

test('zones out of order are sorted for the track and the lookup; below the first still names the first', () => {
  const w = run({ min: -10, max: 90, start: -5, unit: '', zones });
  assert.deepEqual(w.segs().map((s) => [s.left, s.width]), [[10, 20], [30, 30], [60, 40]]);
  assert.equal(w.q('zone').textContent, 'Cold');
  assert.equal(w.q('note').textContent, 'Chilly.');
  assert.equal(w.q('value').textContent, '-5');
  assert.equal(w.q('slider').getAttribute('aria-label'), 'Temperature in degrees');
  w.slide(20);
  assert.equal(w.q('zone').textContent, 'Mild');
  // No colour: drawn in the default, named in the surrounding colour, no note.
  assert.equal(w.segs()[1].bg, 'rgb(57, 73, 110)');
  assert.equal(w.q('zone').style.color, '');
  assert.equal(w.q('note').textContent, '');
  w.slide(50);
  assert.equal(w.q('zone').textContent, 'Hot');
});

test('with no zones the name and note stay empty and the track holds only the marker', () => {
  const w = run({ zones: [] });
  assert.equal(w.q('zone').textContent, '');
  assert.equal(w.q('note').textContent, '');
  assert.equal(w.q('track').children.length, 1);
  assert.equal(w.q('value').textContent, '50');
  w.slide(30);
  assert.equal(w.q('marker').style.left, '30%');
  assert.equal(w.q('zone').textContent, '');
});

test('parameter coercion: bad numbers fall back, start is passed unclamped and the slider clamps it', () => {
  const cases = [
    [{ min: 'x', max: null, zones }, { min: '0', max: '100', value: '50' }],
    [{ min: 10, max: 20, start: Infinity, zones }, { min: '10', max: '20', value: '15' }],
    [{ min: 0, max: 100, start: 250, zones }, { min: '0', max: '100', value: '250' }],
  ];
  for (const [params, attrs] of cases) {
    const w = run(params);
    const s = w.q('slider');
    assert.deepEqual({ min: s.getAttribute('min'), max: s.getAttribute('max'), value: s.getAttribute('value') }, attrs, JSON.stringify(params));
  }
  const w = run({ min: 0, max: 100, start: 250, unit: ' K', zones });
  assert.equal(w.q('slider').value, '100');
  assert.equal(w.q('value').textContent, '100 K');
  assert.equal(w.q('zone').textContent, 'Hot');
  // Equal bounds put the marker at the start of the track.
  assert.equal(run({ min: 5, max: 5, zones }).q('marker').style.left, '0%');
});

test('zones beyond eight, or without a number from, are dropped; author text stays text', () => {
  const many = Array.from({ length: 10 }, (_, i) => ({ from: i * 10, label: 'Z' + i }));
  assert.equal(run({ zones: many }).root.querySelectorAll('.dn-seg').length, 8);
  const w = run({
    title: '<img src=x onerror=alert(1)>', caption: 'a & <b>', unit: '"><i>',
    zones: [{ from: 'ten', label: 'skip' }, { from: 0, label: '<b>bold</b>', colour: 'red;background:url(x)', note: '<i>n</i>' }],
  });
  assert.equal(w.root.querySelectorAll('img, i, b:not(.dn-value)').length, 0);
  assert.equal(w.root.querySelector('.dn-title').textContent, '<img src=x onerror=alert(1)>');
  assert.equal(w.root.querySelector('.dn-cap').textContent, 'a & <b>');
  assert.equal(w.q('zone').textContent, '<b>bold</b>');
  assert.equal(w.q('note').textContent, '<i>n</i>');
  assert.equal(w.root.querySelectorAll('.dn-seg').length, 1);
  // Without a title or caption the family draws neither.
  const bare = run({ zones });
  assert.equal(bare.root.querySelector('.dn-title, .dn-cap'), null);
});

test('reduced motion adds dn-reduce, which turns the marker transition off; a second run draws the track once', () => {
  const plain = run({ zones });
  assert.equal(plain.root.classList.contains('dn-reduce'), false);
  const w = run({ zones }, { reduced: true });
  assert.ok(w.root.classList.contains('dn-reduce'));
  assert.match(w.inst.css, /#w1\.dn-reduce \.dn-marker\{transition:none\}/);
  w.again();
  assert.equal(w.root.querySelectorAll('.dn-seg').length, 3);
  w.slide(60);
  assert.equal(w.q('zone').textContent, 'Hot');
});

test('the accent recolours the source teal of the slider but not the amber note rule', () => {
  const inst = buildInstance('doneness', { zones, accent: 'rose' }, 'w1');
  assert.match(inst.css, /accent-color:#fb7185/);
  assert.match(inst.css, /border-left:3px solid #fbbf24/);
});
