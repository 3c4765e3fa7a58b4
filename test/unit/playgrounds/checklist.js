import test from 'node:test';
import assert from 'node:assert/strict';
import family, { itemsOf } from '../../../src/lib/playgrounds/checklist.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params, opts) {
  const w = mountWidget('checklist', params, opts);
  const items = () => w.$$('[data-role="item"]');
  const read = () => [w.text(w.role('count')), w.role('fill').style.width, w.role('done').hidden ? '' : w.text(w.role('done')),
    items().map((b) => (b.getAttribute('aria-checked') === 'true' ? 'x' : '-')).join('')];
  const tick = (...idx) => { for (const i of idx) w.click(items()[i]); return read(); };
  return { ...w, items, read, tick };
}

test('contract, presets and the first preset ticked off, with the done box only when all are ticked', () => {
  assertContract(family, ['Morning routine', 'Weekend trip packing']);
  const w = run(family.presets[0].params);
  assert.deepEqual(w.read(), ['0 of 5 done', '0%', '', '-----']);
  assert.deepEqual(w.tick(1, 3), ['2 of 5 done', '40%', '', '-x-x-']);
  assert.equal(w.items()[1].querySelector('.pg-ck-box').textContent, '✓');
  assert.deepEqual(w.tick(0, 2, 4), ['5 of 5 done', '100%', 'Ready for the day.', 'xxxxx']);
  assert.deepEqual(w.tick(2), ['4 of 5 done', '80%', '', 'xx-xx']);
  w.click(w.role('reset'));
  assert.deepEqual(w.read(), ['0 of 5 done', '0%', '', '-----']);
});

test('items: strings only, sixteen at most; a blank done text takes the default; reduced motion', () => {
  assert.deepEqual(itemsOf(['a', 2, null, 'b', { t: 'c' }]), ['a', 'b']);
  assert.equal(itemsOf(Array.from({ length: 20 }, (_, i) => 's' + i)).length, 16);
  const w = run({ items: ['<b>x</b>', 'y'], doneText: '  ', title: 'T' }, { reduce: true });
  assert.deepEqual(w.tick(0, 1), ['2 of 2 done', '100%', 'All done. 🎉', 'xx']);
  assert.equal(w.$('.pg-ck-label').innerHTML, '&lt;b&gt;x&lt;/b&gt;');
  assert.equal(w.root.classList.contains('pg-ck-reduce'), true);
  assert.deepEqual(run({}).read(), ['0 of 0 done', '0%', '', '']);
});
