import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamilies, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import family, { angles } from '../../../src/lib/playgrounds/lever-geometry.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduce = false } = {}) {
  const inst = buildInstance('lever-geometry', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce') });
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const q = (sel) => root.querySelector(sel);
  const role = (r) => q('[data-role="' + r + '"]');
  const read = () => ({ out: role('out').textContent, verdict: role('verdict').textContent, moment: role('moment').style.display });
  const set = (arm, pull) => {
    role('arm-in').value = String(arm);
    role('pull-in').value = String(pull);
    role('pull-in').dispatchEvent(new win.Event('input', { bubbles: true }));
    return read();
  };
  return { inst, root, q, role, read, set };
}

const line = (el) => ['x1', 'y1', 'x2', 'y2'].map((k) => Number(el.getAttribute(k)));

test('the family keeps the contract, is registered in order, and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamilies().get('lever-geometry'), family);
  assert.deepEqual(orderFaults(all()), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['Spanner on a bolt', 'Door hinge']);
  assert.deepEqual(family.presets.map((p) => p.params.bands.length), [4, 3]);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('lever-geometry', { ...preset.params, accent: 'violet' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    const w = run(preset.params);
    assert.match(w.read().out, /^\d+%$/, preset.name);
    assert.notEqual(w.read().verdict, '', preset.name);
  }
  assert.match(family.build({}, 'w').html, /<b data-role="out">0%<\/b>/);
});

test('equal angles give 0 % and hide the moment line; 90° apart gives 100 %', () => {
  const w = run({ bands: [{ max: 0, label: 'None', colour: '#fb7185' }, { max: 50, label: 'Half' }, { max: 100, label: 'Full', colour: '#2dd4bf' }] });
  const cases = [
    [40, 40, { out: '0%', verdict: 'None', moment: 'none' }],
    [0, 90, { out: '100%', verdict: 'Full', moment: '' }],
    [90, 180, { out: '100%', verdict: 'Full', moment: '' }],
    [0, 30, { out: '50%', verdict: 'Half', moment: '' }],
    [0, 180, { out: '0%', verdict: 'None', moment: 'none' }],
  ];
  for (const [arm, pull, want] of cases) assert.deepEqual(w.set(arm, pull), want, arm + '/' + pull);
  w.set(0, 30);
  // A band without a colour falls back to cyan #22d3ee.
  assert.equal(w.role('verdict').style.color, 'rgb(34, 211, 238)');
  assert.equal(w.q('[data-val="arm"]').textContent, '0°');
  assert.equal(w.q('[data-val="pull"]').textContent, '30°');
});

test('geometry: arm tip, 70-unit pull, and the foot of the perpendicular on the line of pull', () => {
  const w = run({ pivot: { x: 100, y: 150 }, length: 100 });
  w.set(0, 90);
  assert.deepEqual(line(w.role('arm')), [100, 150, 200, 150]);
  assert.deepEqual(line(w.role('pull')), [200, 150, 200, 80]);
  assert.deepEqual(line(w.role('moment')), [100, 150, 200, 150]);
  w.set(90, 90);
  assert.deepEqual(line(w.role('arm')), [100, 150, 100, 50]);
  w.set(0, 45);
  // Foot of the perpendicular from the pivot onto the line through (200,150) at 45°, behind the tip.
  assert.deepEqual(line(w.role('moment')), [100, 150, 150, 200]);
  assert.deepEqual([w.role('pivot').getAttribute('cx'), w.role('pivot').getAttribute('cy')], ['100', '150']);
  assert.equal(w.role('pull').getAttribute('marker-end'), 'url(#w1-arrow)');
  assert.ok(w.q('#w1-arrow'));
});

test('defaults and coercion: bad pivot and length, ranges, starting angles, no bands, escaping', () => {
  const w = run({ pivot: { x: 'a' }, length: -5, title: '<i>t</i>', armLabel: 'A & B' });
  w.set(0, 90);
  assert.deepEqual(line(w.role('arm')), [140, 170, 260, 170]);
  assert.deepEqual(w.read(), { out: '100%', verdict: '', moment: '' });
  assert.equal(w.q('.pg-lv-title').textContent, '<i>t</i>');
  assert.equal(w.q('label[for="w1-arm"]').textContent, 'A & B 0°');
  assert.equal(w.q('.pg-stage').firstElementChild.className, 'pg-lv-title');
  assert.equal(run({}).q('.pg-lv-title'), null);
  const cases = [
    [{}, { armRange: [0, 180], pullRange: [0, 180], armValue: 0, pullValue: 90 }],
    [{ armRange: [10, 150], pullRange: [0, 45] }, { armRange: [10, 150], pullRange: [0, 45], armValue: 10, pullValue: 23 }],
    [{ armRange: [90, 0], pullRange: [1, 'x'], armValue: 500, pullValue: -3 }, { armRange: [0, 90], pullRange: [0, 180], armValue: 90, pullValue: 0 }],
    [{ armRange: [1, 2, 3] }, { armRange: [0, 180], pullRange: [0, 180], armValue: 0, pullValue: 90 }],
  ];
  for (const [params, want] of cases) assert.deepEqual(angles(params), want, JSON.stringify(params));
  const s = run({ armRange: [10, 150], pullRange: [0, 45] }).role('pull-in');
  assert.deepEqual(['min', 'max', 'step', 'value'].map((k) => s.getAttribute(k)), ['0', '45', '1', '23']);
  // A value above every band takes the last band.
  assert.equal(run({ bands: [{ max: 10, label: 'low' }, { max: 20, label: 'mid' }] }).set(0, 90).verdict, 'mid');
});

test('reduced motion marks the root', () => {
  assert.equal(run({}, { reduce: true }).root.classList.contains('pg-lv-reduce'), true);
  assert.equal(run({}).root.classList.contains('pg-lv-reduce'), false);
});
