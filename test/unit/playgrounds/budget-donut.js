import test from 'node:test';
import assert from 'node:assert/strict';
import family, { budgetOf } from '../../../src/lib/playgrounds/budget-donut.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

const C = 2 * Math.PI * 42;
const r2 = (v) => String(Math.round(v * 100) / 100);

function run(params, opts) {
  const w = mountWidget('budget-donut', params, opts);
  const read = () => [w.text(w.role('total')), w.text(w.role('note')), w.role('note').className, ...w.$$('[data-val]').map((b) => b.textContent)];
  const dashes = () => w.$$('.pg-bd-seg').map((s) => s.getAttribute('stroke-dasharray').split(' ')[0] + '@' + s.getAttribute('stroke-dashoffset'));
  return { ...w, read, dashes, slide: (i, v) => { w.input('[data-key="c' + i + '"]', v); return read(); } };
}

test('contract, presets and the first preset: the 50/30/20 split on 2000', () => {
  assertContract(family, ['The 50/30/20 rule', 'Where the salary goes']);
  const w = run(family.presets[0].params);
  assert.deepEqual(w.read(), ['100%', 'fully allocated', 'pg-bd-note is-full', '50% · £1,000', '30% · £600', '20% · £400']);
  assert.deepEqual(w.dashes(), [r2(C * 0.5) + '@0', r2(C * 0.3) + '@' + r2(-C * 0.5), r2(C * 0.2) + '@' + r2(-C * 0.8)]);
  assert.deepEqual(w.slide(2, 30), ['110%', 'over by 10%', 'pg-bd-note is-over', '50% · £1,000', '30% · £600', '30% · £600']);
  assert.deepEqual(w.slide(0, 25).slice(0, 3), ['85%', '15% unallocated', 'pg-bd-note']);
  assert.equal(w.text('.pg-bd-foot b'), '£2,000');
  const salary = run(family.presets[1].params);
  assert.equal(salary.read()[3], '35% · £875');
  assert.deepEqual(salary.$$('.pg-bd-sw').map((s) => s.style.background), ['rgb(45, 212, 191)', 'rgb(34, 211, 238)', 'rgb(129, 140, 248)',
    'rgb(244, 114, 182)', 'rgb(251, 191, 36)']);
});

test('coercion: six categories at most, names, percentages and colours; income and currency', () => {
  const b = budgetOf({
    income: 'plenty', currency: '  ',
    categories: [{ name: 'A', pct: 33.6, colour: 'teal' }, { pct: 'half' }, null, { name: 'D', pct: 140, colour: '#123' }, {}, {}, { name: 'G', pct: 5 }],
  });
  assert.equal(b.income, 2000);
  assert.equal(b.currency, '£');
  assert.deepEqual(b.categories.map((c) => [c.name, c.pct, c.colour]), [
    ['A', 34, '#2dd4bf'], ['Category 2', 0, '#22d3ee'], ['Category 3', 0, '#818cf8'], ['D', 100, '#123'], ['Category 5', 0, '#fbbf24'], ['Category 6', 0, '#34d399'],
  ]);
  assert.equal(budgetOf({ income: -50 }).income, 0);
  assert.equal(budgetOf({ income: '1234.5', currency: 'EUR€' }).currency, 'EUR');
  const w = run({ income: 1234.5, currency: '€', categories: [{ name: '<b>x</b>', pct: 10 }, { name: 'y', pct: 0 }] }, { reduce: true });
  assert.deepEqual(w.read(), ['10%', '90% unallocated', 'pg-bd-note', '10% · €123', '0% · €0']);
  assert.equal(w.text('.pg-bd-foot b'), '€1,235');
  assert.equal(w.$('.pg-bd-field label').textContent.startsWith('<b>x</b>'), true);
  assert.equal(w.root.classList.contains('pg-bd-reduce'), true);
});
