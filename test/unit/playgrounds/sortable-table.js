import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/sortable-table.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('sortable-table', params);
  const col = (i) => w.$$('tbody tr').map((tr) => tr.children[i].textContent);
  const sort = (i) => { w.click(w.$$('[data-role="th"] button')[i]); return col(i); };
  const sorts = () => w.$$('[data-role="th"]').map((th) => th.getAttribute('aria-sort')[0] + th.querySelector('span').textContent);
  return { ...w, col, sort, sorts, count: () => w.text('[data-role="count"]') };
}

test('contract, presets and the first preset sorted and filtered', () => {
  assertContract(family, ['Coffee brewing methods', 'Comparison grid']);
  const w = run(family.presets[0].params);
  assert.equal(w.count(), '4 rows');
  assert.deepEqual(w.sort(2), ['0.5', '3', '4', '720']);
  assert.deepEqual(w.sorts(), ['n', 'n', 'a▲', 'n']);
  assert.deepEqual(w.sort(2), ['720', '4', '3', '0.5']);
  assert.deepEqual(w.sorts(), ['n', 'n', 'd▼', 'n']);
  assert.deepEqual(w.sort(0), ['Cold brew', 'Espresso', 'French press', 'Pour-over']);
  w.input('[data-role="filter"]', 'COARSE');
  assert.deepEqual(w.col(0), ['Cold brew', 'French press']);
  assert.equal(w.count(), '2 of 4 rows');
  w.input('[data-role="filter"]', '');
  assert.equal(w.count(), '4 rows');
  assert.equal(run(family.presets[1].params).role('filter'), null);
});

test('numeric and text columns, stable ties, escaping, and the six-column and thirty-row limits', () => {
  const cases = [
    ['3, 10 and empty sort as numbers', ['3', '10', ''], ['', '3', '10']],
    ['3 and ten sort as text', ['3', 'ten', '10'], ['10', '3', 'ten']],
    ['text is case-sensitive', ['b', 'B', 'a'], ['B', 'a', 'b']],
    ['signs and leading dots count as numbers', ['-2', '.5', '+1', '12 km'], ['-2', '.5', '+1', '12 km']],
  ];
  for (const [label, cells, want] of cases) {
    const w = run({ columns: ['v', 'n'], rows: cells.map((c, i) => [c, String(i)]) });
    assert.deepEqual(w.sort(0), want, label);
  }
  const tie = run({ columns: ['k', 'n'], rows: [['1', 'a'], ['0', 'b'], ['1', 'c'], ['0', 'd']] });
  tie.sort(0);
  assert.deepEqual(tie.col(1), ['b', 'd', 'a', 'c']);
  const seven = run({ columns: ['a', 'b', 'c', 'd', 'e', 'f', 'g'], rows: [[1, null, '<i>x</i>', 4, 5, 6, 7], 'not a row', ['short']] });
  assert.equal(seven.$$('th').length, 6);
  assert.deepEqual([...seven.$$('tbody tr')[0].children].map((td) => td.innerHTML), ['1', '', '&lt;i&gt;x&lt;/i&gt;', '4', '5', '6']);
  assert.deepEqual(seven.col(0), ['1', 'short']);
  seven.input('[data-role="filter"]', '<I>');
  assert.equal(seven.count(), '1 of 2 rows');
  const many = run({ columns: ['n', 'm'], rows: Array.from({ length: 40 }, (_, i) => [String(i), '']) });
  assert.equal(many.count(), '30 rows');
  assert.equal(many.sort(0).length, 30);
});

test('no rows leaves the static table; the static table matches the first paint', () => {
  const empty = run({ columns: ['a', 'b'], rows: [] });
  assert.equal(empty.count(), '0 rows');
  empty.sort(0);
  assert.deepEqual(empty.sorts(), ['n', 'n']);
  const built = family.build(family.presets[0].params, 'w1').html;
  assert.match(built, /<td>Espresso<\/td><td>Fine<\/td>/);
  assert.match(built, /placeholder="Filter rows…" aria-label="Filter rows"/);
});
