import test from 'node:test';
import assert from 'node:assert/strict';
import family, { columnsOf } from '../../../src/lib/playgrounds/dataset-explorer.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('dataset-explorer', params);
  const labels = () => w.$$('tbody tr').map((tr) => tr.children[0].textContent);
  const bars = () => w.$$('.pg-de-bar').map((b) => b.querySelector('.pg-de-name').textContent + ' ' + b.querySelector('.pg-de-fill').style.width
    + ' ' + b.querySelector('.pg-de-val').textContent);
  const view = (v) => w.click('[data-view="' + v + '"]');
  const sort = (i) => w.click(w.$$('[data-role="th"] button')[i]);
  const pick = (v) => w.input('[data-role="category"]', v, 'change');
  return { ...w, labels, bars, view, sort, pick, count: () => w.text('[data-role="count"]') };
}

test('contract, the preset, and a reader searching, filtering, sorting and charting it', () => {
  assertContract(family, ['City weekend comparison']);
  const w = run(family.presets[0].params);
  assert.equal(w.count(), '6 of 6 rows');
  assert.deepEqual(w.$$('[data-role="category"] option').map((o) => o.textContent),
    ['All categories', 'Northern Europe', 'Southern Europe', 'Western Europe']);
  w.pick('Southern Europe');
  assert.deepEqual(w.labels(), ['Barcelona', 'Lisbon']);
  assert.equal(w.count(), '2 of 6 rows');
  w.pick('');
  w.input('[data-role="search"]', 'EURO');
  assert.equal(w.labels().length, 6);
  w.input('[data-role="search"]', 'krona');
  assert.deepEqual(w.labels(), ['Stockholm']);
  w.input('[data-role="search"]', '');
  w.sort(2);
  w.sort(2);
  assert.deepEqual(w.labels(), ['Lisbon', 'Stockholm', 'Barcelona', 'Copenhagen', 'Paris', 'Amsterdam']);
  w.view('bars');
  assert.equal(w.role('tableview').hidden, true);
  assert.equal(w.role('bars').hidden, false);
  assert.equal(w.bars()[0], 'Lisbon 100% 2.7');
  assert.equal(w.bars()[5], 'Amsterdam 48.1% 1.3');
  assert.deepEqual(w.$$('[data-view]').map((b) => b.classList.contains('is-on') + b.getAttribute('aria-pressed')), ['falsefalse', 'truetrue']);
  assert.equal(w.$('.pg-de-bar').getAttribute('aria-label'), 'Lisbon: 2.7');
});

test('columns: text and out-of-range indices, a value column of -1 hiding Bars, the initial view', () => {
  const cases = [
    [{}, 5, { label: 0, category: 1, value: 2, view: 'table' }],
    [{ labelColumn: 9, categoryColumn: 7, valueColumn: 5, initialView: 'bars' }, 5, { label: 4, category: -1, value: -1, view: 'table' }],
    [{ labelColumn: 'first', categoryColumn: 'warm', valueColumn: '3', initialView: 'bars' }, 5, { label: 0, category: 1, value: 3, view: 'bars' }],
    [{ labelColumn: -2, categoryColumn: -1, valueColumn: 1.5 }, 3, { label: 0, category: -1, value: 2, view: 'table' }],
  ];
  for (const [params, width, want] of cases) assert.deepEqual(columnsOf(params, width), want, JSON.stringify(params));
  const w = run({ columns: ['a', 'b', 'c'], rows: [['x', 'y', '1']], valueColumn: -1, categoryColumn: -1, initialView: 'bars' });
  assert.equal(w.$('[data-view="bars"]').hidden, true);
  assert.equal(w.role('category').hidden, true);
  assert.equal(w.role('tableview').hidden, false);
  w.view('bars');
  assert.equal(w.role('bars').hidden, true);
  assert.equal(run({ columns: ['a', 'b', 'c'], rows: [['x', 'y', '1']], initialView: 'bars' }).role('tableview').hidden, true);
});

test('bars: the first 30 charted, non-numbers as 0, no positive maximum; 120 rows keep 100', () => {
  const rows = Array.from({ length: 120 }, (_, i) => ['r' + i, i % 2 ? 'odd' : 'even', String(i)]);
  const w = run({ columns: ['n', 'k', 'v'], rows, initialView: 'bars' });
  assert.equal(w.count(), '100 of 100 rows · first 30 charted');
  assert.equal(w.bars().length, 30);
  assert.equal(w.bars()[29], 'r29 29.3% 29');
  w.pick('odd');
  assert.equal(w.count(), '50 of 100 rows · first 30 charted');
  w.view('table');
  assert.equal(w.count(), '50 of 100 rows');
  const odd = run({ columns: ['n', 'k', 'v'], rows: [['', 'a', 'n/a'], ['<b>', 'a', '-4'], ['c', 'a', '']], initialView: 'bars' });
  assert.deepEqual(odd.bars(), ['Row 0% n/a', '<b> 0% -4', 'c 0% 0']);
  assert.equal(odd.$$('.pg-de-name')[1].innerHTML, '&lt;b&gt;');
});
