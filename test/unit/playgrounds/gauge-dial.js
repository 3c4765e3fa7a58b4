import test from 'node:test';
import assert from 'node:assert/strict';
import family, { gaugeOf } from '../../../src/lib/playgrounds/gauge-dial.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('gauge-dial', params, opts);
  // The needle's angle on the dial: 180 at the left end, 0 at the right.
  const angle = () => 180 - Number(/rotate\((-?[\d.]+)deg\)/.exec(w.role('needle').style.transform)[1]);
  return { ...w, angle, out: () => w.text(w.role('out')), slide: (v) => { w.input(w.role('slider'), v); return w.text(w.role('out')); } };
}

test('contract, presets and the first preset moved by its slider', () => {
  assertContract(family, ['Trail grade', 'Battery charge']);
  const w = run(family.presets[0].params);
  assert.equal(w.out(), '4% · gentle');
  assert.equal(w.angle(), 108);
  assert.equal(w.role('slider').getAttribute('step'), 'any');
  assert.equal(w.slide(9.25), '9.3% · steep');
  assert.equal(w.slide(10), '10% · steep');
  assert.equal(w.angle(), 0);
  assert.deepEqual(w.$$('[data-role="zones"] path').map((p) => p.getAttribute('d') + ' ' + p.getAttribute('stroke')), [
    'M 16 100 A 84 84 0 0 1 100 16 #2dd4bf',
    'M 100 16 A 84 84 0 0 1 167.96 50.63 #fbbf24',
    'M 167.96 50.63 A 84 84 0 0 1 184 100 #fb7185',
  ]);
  // 80 lies on the boundary of two zones: the later one names it.
  assert.equal(run(family.presets[1].params).out(), '80% · nearly full');
  assert.equal(run(family.presets[1].params).role('slider').getAttribute('step'), '1');
});

test('coercion: text values take the defaults, a reversed scale turns round, zones keep finite ends', () => {
  const cases = [
    [{}, { min: 0, max: 100, value: 50, step: '1' }],
    [{ min: 'low', max: 'high', value: 'warm' }, { min: 0, max: 100, value: 50 }],
    [{ min: 10, max: 20 }, { min: 10, max: 20, value: 15, step: 'any' }],
    [{ min: 40, max: -40, value: 90 }, { min: -40, max: 40, value: 40, step: '1' }],
    [{ min: '2', max: '8', value: '3' }, { min: 2, max: 8, value: 3 }],
  ];
  for (const [params, want] of cases) {
    const g = gaugeOf(params);
    for (const k of Object.keys(want)) assert.equal(g[k], want[k], JSON.stringify(params) + ' ' + k);
  }
  const g = gaugeOf({ zones: [{ from: 'a', to: 5, colour: '#fff' }, { from: 9, to: 3, colour: 'red' }, null, ...Array(8).fill({ from: 1, to: 2, colour: '#000' })] });
  assert.deepEqual(g.zones.slice(0, 2), [{ from: 3, to: 9, colour: '#22d3ee', label: '' }, { from: 1, to: 2, colour: '#000', label: '' }]);
  assert.equal(g.zones.length, 5);
  const w = run({ min: 'low', max: 'high', value: 'warm', unit: ' mmHg' });
  assert.equal(w.out(), '50 mmHg');
  assert.equal(w.angle(), 90);
});

test('zones outside the scale are not drawn; an equal min and max keeps the needle at the left', () => {
  const w = run({ min: 0, max: 10, value: 2, zones: [{ from: -5, to: 3, colour: '#111', label: 'low' }, { from: 12, to: 20, colour: '#222' }, { from: 4, to: 4, colour: '#333' }] });
  assert.equal(w.$$('[data-role="zones"] path').length, 1);
  assert.equal(w.$('[data-role="zones"] path').getAttribute('d'), 'M 16 100 A 84 84 0 0 1 50.63 32.04');
  assert.equal(w.slide(4), '4');
  const flat = run({ min: 5, max: 5, value: 5, title: '<i>t</i>', caption: 'a & b' }, { reduce: true });
  assert.equal(flat.angle(), 180);
  assert.equal(flat.out(), '5');
  assert.equal(flat.$('.pg-gd-title').textContent, '<i>t</i>');
  assert.equal(flat.$('.pg-gd-caption').textContent, 'a & b');
  assert.equal(flat.root.classList.contains('pg-gd-reduce'), true);
});
