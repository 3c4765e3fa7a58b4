import test from 'node:test';
import assert from 'node:assert/strict';
import family, { gridOf } from '../../../src/lib/playgrounds/risk-grid.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

const run = (params, opts) => {
  const w = mountWidget('risk-grid', params, opts);
  return { ...w, on: () => w.$$('.pg-rg-cell.on').length, cells: () => w.$$('.pg-rg-cell').length, out: () => w.role('out').innerHTML };
};

test('contract, presets and the first preset as a reader sees it', () => {
  assertContract(family, ['Left-handers in a room', '1 in 1000']);
  const w = run(family.presets[0].params);
  assert.equal(w.cells(), 100);
  assert.equal(w.on(), 10);
  assert.equal(w.out(), '<b>10</b> in 100 people · <b>10%</b>');
  w.input('[data-role="slider"]', 37);
  assert.equal(w.on(), 37);
  assert.equal(w.role('grid').getAttribute('aria-label'), '37 in 100 people (37%)');
  const amber = run(family.presets[1].params);
  assert.equal(amber.role('slider'), null);
  assert.match(amber.inst.css, /\.pg-rg-cell\.on\{background:#fbbf24;box-shadow:0 0 8px #fbbf2466\}/);
});

test('coercion: totals, counts, columns, colour and text values fall back to defaults', () => {
  const cases = [
    [{}, { total: 100, affected: 5, columns: 10, unit: 'people', colour: '#f472b6', interactive: true }],
    [{ total: 1000, affected: 1200, columns: 40 }, { total: 400, affected: 400, columns: 25 }],
    [{ total: 0, affected: 0, columns: 0 }, { total: 100, affected: 0, columns: 10 }],
    [{ total: 3, affected: -4, columns: 2 }, { total: 10, affected: 0, columns: 4 }],
    [{ total: 'many', affected: 'warm', columns: 'wide' }, { total: 100, affected: 5, columns: 10 }],
    [{ total: '50', affected: '7.6', columns: '5' }, { total: 50, affected: 8, columns: 5 }],
    [{ affectedColour: 'pink', interactive: false }, { colour: '#f472b6', interactive: false }],
    [{ affectedColour: '#0f0', unit: 'cars' }, { colour: '#0f0', unit: 'cars' }],
  ];
  for (const [params, want] of cases) {
    const got = gridOf(params);
    for (const key of Object.keys(want)) assert.equal(got[key], want[key], JSON.stringify(params) + ' ' + key);
  }
  const w = run({ total: 'many', affected: 'warm' });
  assert.equal(w.out(), '<b>5</b> in 100 people · <b>5%</b>');
});

test('percentages: one decimal below 1 %, rounded otherwise; slider values clamp', () => {
  const cases = [
    [{ total: 400, affected: 1 }, 400, 1, '<b>1</b> in 400 people · <b>0.3%</b>'],
    [{ total: 1000, affected: 1200 }, 400, 400, '<b>400</b> in 400 people · <b>100%</b>'],
    [{ total: 30, affected: 10, unit: '<b>cats</b>' }, 30, 10, '<b>10</b> in 30 &lt;b&gt;cats&lt;/b&gt; · <b>33%</b>'],
    [{ total: 10, affected: 0, unit: '' }, 10, 0, '<b>0</b> in 10 · <b>0%</b>'],
  ];
  for (const [params, cells, on, out] of cases) {
    const w = run(params);
    assert.deepEqual([w.cells(), w.on(), w.out()], [cells, on, out], JSON.stringify(params));
  }
  const w = run({ total: 20, affected: 2 });
  w.role('slider').setAttribute('max', '99');
  w.input('[data-role="slider"]', 50);
  assert.equal(w.on(), 20);
});

test('title and caption escaped; reduced motion marks the root and its rule stops the fade', () => {
  const w = run({ title: '<i>t</i>', caption: 'a & b' }, { reduce: true });
  assert.equal(w.$('.pg-stage').firstElementChild.textContent, '<i>t</i>');
  assert.equal(w.$('.pg-rg-caption').textContent, 'a & b');
  assert.equal(w.root.classList.contains('pg-rg-reduce'), true);
  assert.match(w.inst.css, /#w1\.pg-rg-reduce \.pg-rg-cell\{transition:none\}/);
  assert.equal(run({}).root.classList.contains('pg-rg-reduce'), false);
});
