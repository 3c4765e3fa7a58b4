import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/sortable-priority.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function list(params, opts) {
  const w = mountPage('sortable-priority', params, opts);
  const row = (label) => w.roles('row').find((r) => r.getAttribute('data-label') === label);
  const order = () => w.roles('row').map((r) => r.getAttribute('data-label'));
  const ranks = () => w.roles('rank').map((r) => r.textContent).join('');
  const btn = (label, dir) => row(label).querySelector('[data-role="' + dir + '"]');
  return { ...w, row, order, ranks, btn };
}

const abcd = { items: ['A', 'B', 'C', 'D'].map((label) => ({ label })) };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  const w = list(family.presets[0].params);
  assert.equal(w.text('readout'), 'Your top pick: A proper night’s sleep. Worth protecting on the next hard day.');
  assert.equal(w.role('list').getAttribute('aria-label'), 'Reorderable priority list');
  assert.equal(list(family.presets[1].params).text('readout'), 'Your top pick: Rent or mortgage cost.');
});

test('buttons move one place and keep the focus; outer buttons stay disabled; labels and ranks follow', () => {
  const w = list(abcd);
  const disabled = () => w.roles('row').map((r) => [r.querySelector('[data-role="up"]').disabled, r.querySelector('[data-role="down"]').disabled]);
  assert.deepEqual(disabled(), [[true, false], [false, false], [false, false], [false, true]]);
  w.btn('C', 'up').click();
  assert.deepEqual(w.order(), ['A', 'C', 'B', 'D']);
  assert.equal(w.doc.activeElement, w.row('C'));
  w.btn('C', 'up').click();
  assert.deepEqual(w.order(), ['C', 'A', 'B', 'D']);
  assert.equal(w.text('readout'), 'Your top pick: C.');
  assert.equal(w.ranks(), '1234');
  assert.deepEqual(disabled(), [[true, false], [false, false], [false, false], [false, true]]);
  assert.equal(w.row('C').getAttribute('aria-label'), 'C, position 1 of 4. Use arrow keys to move.');
  assert.equal(w.btn('A', 'down').getAttribute('aria-label'), 'Move A down');
  // A disabled outer button does nothing even when clicked by script.
  w.btn('D', 'down').click();
  assert.deepEqual(w.order(), ['C', 'A', 'B', 'D']);
  // Run again on the same wrapper: the list starts over and a press moves one place, not two.
  w.again();
  assert.deepEqual(w.order(), ['A', 'B', 'C', 'D']);
  w.btn('D', 'up').click();
  assert.deepEqual(w.order(), ['A', 'B', 'D', 'C']);
});

test('arrow keys on a focused row move it with the default prevented; keys on its buttons do not', () => {
  const w = list(abcd);
  w.row('B').focus();
  const ev = w.key(w.row('B'), 'ArrowDown');
  assert.equal(ev.defaultPrevented, true);
  assert.deepEqual(w.order(), ['A', 'C', 'B', 'D']);
  assert.equal(w.doc.activeElement, w.row('B'));
  w.key(w.row('B'), 'ArrowUp');
  w.key(w.row('B'), 'ArrowUp');
  assert.deepEqual(w.order(), ['B', 'A', 'C', 'D']);
  // Already at the top: nothing moves.
  w.key(w.row('B'), 'ArrowUp');
  assert.deepEqual(w.order(), ['B', 'A', 'C', 'D']);
  const onButton = w.key(w.btn('C', 'up'), 'ArrowDown');
  assert.equal(onButton.defaultPrevented, false);
  assert.deepEqual(w.order(), ['B', 'A', 'C', 'D']);
  assert.equal(w.key(w.row('A'), 'Enter').defaultPrevented, false);
});

test('dragging moves the row live after a row below it and before a row above it; the end clears the marks', () => {
  const w = list(abcd);
  w.fire(w.row('A'), 'dragstart');
  assert.ok(w.row('A').classList.contains('is-drag'));
  const over = w.fire(w.row('C'), 'dragover');
  assert.equal(over.defaultPrevented, true);
  assert.deepEqual(w.order(), ['B', 'C', 'A', 'D']);
  assert.ok(w.row('C').classList.contains('is-over'));
  // Still over the same row: no flip back.
  w.fire(w.row('C'), 'dragover');
  assert.deepEqual(w.order(), ['B', 'C', 'A', 'D']);
  w.fire(w.row('B'), 'dragover');
  assert.deepEqual(w.order(), ['A', 'B', 'C', 'D']);
  assert.deepEqual(w.roles('row').filter((r) => r.classList.contains('is-over')).map((r) => r.dataset.label), ['B']);
  w.fire(w.row('D'), 'dragover');
  w.fire(w.row('D'), 'drop');
  assert.deepEqual(w.order(), ['B', 'C', 'D', 'A']);
  assert.equal(w.root.querySelectorAll('.is-drag, .is-over').length, 0);
  assert.equal(w.text('readout'), 'Your top pick: B.');
  assert.equal(w.ranks(), '1234');
  // A cancelled drag (dragend without drop) also clears the marks; dragover without a drag does nothing.
  w.fire(w.row('B'), 'dragstart');
  w.fire(w.row('B'), 'dragend');
  assert.equal(w.root.querySelectorAll('.is-drag, .is-over').length, 0);
  assert.equal(w.fire(w.row('C'), 'dragover').defaultPrevented, false);
});

test('the readout template: no {top} is shown unchanged, a dollar sign in a label is kept, only the first {top} is filled', () => {
  const cases = [
    [{ readoutTemplate: 'Thanks for ranking.' }, 'Thanks for ranking.'],
    [{ items: [{ label: 'Pay $$ and $& now' }, { label: 'b' }] }, 'Your top pick: Pay $$ and $& now.'],
    [{ readoutTemplate: '{top} then {top}' }, 'A then {top}'],
    [{ items: [] }, 'Your top pick: .'],
  ];
  for (const [extra, want] of cases) assert.equal(list({ ...abcd, ...extra }).text('readout'), want, JSON.stringify(extra));
  const w = list({ title: '<i>t</i>', prompt: 'p', items: [{ label: '<b>x</b>', note: 'n <em>' }, { label: 'y' }], readoutTemplate: '<u>{top}</u>' });
  assert.equal(w.root.querySelectorAll('i, em, u, .pg-sp-label b').length, 0);
  assert.equal(w.text('readout'), '<u><b>x</b></u>');
  assert.deepEqual([...w.root.querySelectorAll('.pg-sp-note')].map((n) => n.textContent), ['n <em>']);
  assert.equal(list({ items: Array.from({ length: 10 }, (_, i) => ({ label: 'i' + i })) }).roles('row').length, 8);
});

test('reduced motion marks the root', () => {
  assert.ok(list(abcd, { reduced: true }).root.classList.contains('pg-sp-reduce'));
});
