import test from 'node:test';
import assert from 'node:assert/strict';
import family, { recipeOf } from '../../../src/lib/playgrounds/recipe-scaler.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('recipe-scaler', params);
  const read = () => [w.text('[data-val="servings"]'), ...w.$$('.pg-rs-item').map((li) => li.textContent)];
  return { ...w, read, serve: (n) => { w.input('[data-key="servings"]', n); return read(); } };
}

test('contract, presets and the first preset from 4 to 6 servings', () => {
  assertContract(family, ['American pancakes', 'Negroni']);
  const w = run(family.presets[0].params);
  assert.deepEqual(w.read(), ['for 4 servings', 'Plain flour200g', 'Baking powder2tsp', 'Caster sugar1tbsp', 'Salt0.5tsp', 'Eggs2', 'Milk300ml',
    'Melted butter25g']);
  assert.deepEqual(w.serve(6).slice(0, 2), ['for 6 servings', 'Plain flour300g']);
  assert.equal(w.read()[5], 'Eggs3');
  assert.deepEqual(w.serve(3).slice(2, 5), ['Baking powder1.5tsp', 'Caster sugar0.8tbsp', 'Salt0.4tsp']);
  assert.deepEqual(run(family.presets[1].params).serve(1).slice(0, 2), ['for 1 serving', 'Gin25ml']);
});

test('coercion: base servings, dropped quantities, the fourteen-item limit, the slider cap at 24', () => {
  const cases = [
    [{}, 4, []],
    [{ baseServings: 0 }, 4, []],
    [{ baseServings: 'lots' }, 4, []],
    [{ baseServings: 2.6 }, 3, []],
    [{ baseServings: -3 }, 1, []],
    [{ ingredients: [{ name: 'a', qty: 'two', unit: '' }, { name: 'b', qty: '150', unit: 'g' }, null, { name: 'c', qty: NaN }] }, 4, [['b', 150, 'g']]],
  ];
  for (const [params, base, items] of cases) {
    const r = recipeOf(params);
    assert.deepEqual([r.base, r.ingredients.map((i) => [i.name, i.qty, i.unit])], [base, items], JSON.stringify(params));
  }
  const many = Array.from({ length: 20 }, (_, i) => ({ name: 'i' + i, qty: i, unit: '' }));
  assert.equal(recipeOf({ ingredients: many }).ingredients.length, 14);
  const big = run({ baseServings: 40, ingredients: [{ name: '<b>x</b>', qty: 1, unit: 'kg' }] });
  assert.equal(big.$('[data-key="servings"]').getAttribute('value'), '24');
  assert.deepEqual(big.read(), ['for 24 servings', '<b>x</b>0.6kg']);
  assert.equal(big.$('.pg-rs-item span').innerHTML, '&lt;b&gt;x&lt;/b&gt;');
});
