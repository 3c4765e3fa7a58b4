import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/accordion.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const open = (w) => w.qa('row').map((r) => (r.classList.contains('open') ? 'open' : '-') + '/' + r.querySelector('[data-role="head"]').getAttribute('aria-expanded'));

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Common questions', 'Myth or fact']);
  assert.equal(mount('accordion', {}).qa('row').length, 0);
});

test('entries that are not objects are skipped without disturbing the order; at most ten rows', () => {
  const w = mount('accordion', { items: [{ q: 'One <b>', a: 'A1' }, 'stray', null, ['x'], { q: 'Two' }, { a: 'only an answer' }] });
  assert.deepEqual(w.qa('head').map((h) => h.firstChild.textContent), ['One <b>', 'Two', '']);
  assert.deepEqual(w.qa('panel').map((p) => p.textContent), ['A1', '', 'only an answer']);
  assert.equal(w.qa('head')[0].getAttribute('aria-controls'), w.qa('panel')[0].id);
  assert.equal(mount('accordion', { items: Array.from({ length: 12 }, (_, i) => ({ q: 'q' + i, a: 'a' })) }).qa('row').length, 10);
});

test('rows open and close independently, with aria-expanded to match', () => {
  const w = mount('accordion', family.presets[0].params);
  const heads = w.qa('head');
  w.click(heads[0]);
  w.click(heads[2]);
  assert.deepEqual(open(w), ['open/true', '-/false', 'open/true', '-/false']);
  w.click(heads[0]);
  assert.deepEqual(open(w), ['-/false', '-/false', 'open/true', '-/false']);
  const r = mount('accordion', family.presets[1].params, { reduced: true });
  assert.ok(r.root.classList.contains('pg-ac-reduce'));
  assert.ok(r.inst.css.includes('#w1.pg-ac-reduce .pg-ac-row,#w1.pg-ac-reduce .pg-ac-chev,#w1.pg-ac-reduce .pg-ac-panel{transition:none}'));
});
