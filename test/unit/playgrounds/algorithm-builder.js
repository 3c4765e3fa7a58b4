import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanSteps } from '../../../src/lib/playgrounds/algorithm-builder.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const steps = ['A', 'B', 'C', 'D', 'E'].map((id) => ({ id, label: 'Step ' + id }));
const params = { steps, solution: ['A', 'B', 'C', 'D', 'E'] };

function ab(p, opts) {
  const w = mountPage('algorithm-builder', p, opts);
  const order = () => w.roles('node').map((n) => n.dataset.id).join('');
  const node = (id) => w.roles('node').find((n) => n.dataset.id === id);
  const marks = () => w.roles('node').map((n) => (n.classList.contains('is-right') ? 'R' : n.classList.contains('is-wrong') ? 'W' : '-')).join('');
  const press = (role) => w.role(role).click();
  return { ...w, order, node, marks, press };
}

test('the family keeps the contract over its preset and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = ab(family.presets[0].params);
  assert.equal(w.order(), ['first', 'more', 'compare', 'show', 'end', 'start', 'read'].join(''));
  w.press('solution');
  w.press('check');
  assert.equal(w.text('status'), 'Flow complete — every step is connected in the expected order.');
});

test('opening order: the third step on, then the first two; Reset after Show solution restores it', () => {
  const w = ab(params);
  assert.equal(w.order(), 'CDEAB');
  w.press('solution');
  assert.deepEqual([w.order(), w.marks(), w.text('status')], ['ABCDE', 'RRRRR', 'Solution shown.']);
  assert.ok(w.root.classList.contains('pg-ab-solved'));
  w.press('reset');
  assert.deepEqual([w.order(), w.marks(), w.text('status')], ['CDEAB', '-----', 'Flow reset.']);
  assert.equal(ab({ steps: steps.slice(0, 2), solution: ['A', 'B'] }).order(), 'AB');
});

test('Check flow marks each position against the solution; moving any node clears the marks', () => {
  const w = ab(params);
  w.press('check');
  assert.deepEqual([w.marks(), w.text('status')], ['WWWWW', '0 of 5 steps are in the expected position.']);
  w.node('A').querySelector('[data-role="up"]').click();
  assert.deepEqual([w.order(), w.marks()], ['CDAEB', '-----']);
  assert.equal(w.doc.activeElement, w.node('A'));
  w.key(w.node('A'), 'ArrowUp');
  w.key(w.node('A'), 'ArrowUp');
  w.key(w.node('B'), 'ArrowUp');
  w.key(w.node('B'), 'ArrowUp');
  w.key(w.node('B'), 'ArrowUp');
  assert.equal(w.order(), 'ABCDE');
  w.press('check');
  assert.equal(w.marks(), 'RRRRR');
  w.key(w.node('E'), 'ArrowUp');
  assert.equal(w.marks(), '-----');
  // Labels and the outer buttons follow the order.
  assert.equal(w.node('A').getAttribute('aria-label'), 'Step A, position 1 of 5. Use arrow keys to move.');
  assert.deepEqual([w.node('A').querySelector('[data-role="up"]').disabled, w.node('D').querySelector('[data-role="down"]').disabled], [true, true]);
});

test('dragging moves live and clears every mark at the end', () => {
  const w = ab(params);
  w.press('check');
  w.fire(w.node('C'), 'dragstart');
  w.fire(w.node('E'), 'dragover');
  assert.equal(w.order(), 'DECAB');
  assert.equal(w.marks(), 'WWWWW');
  w.fire(w.node('C'), 'dragend');
  assert.equal(w.marks(), '-----');
  assert.equal(w.root.querySelectorAll('.is-drag, .is-over').length, 0);
});

test('fewer steps than the solution never completes; extra nodes are wrong; unnamed nodes stay ahead in the solution', () => {
  const w = ab({ steps: [...steps.slice(0, 3), { id: 'X', label: 'Extra' }], solution: ['A', 'B', 'C', 'Z'] });
  w.press('solution');
  assert.equal(w.order(), 'XABC');
  w.press('check');
  assert.deepEqual([w.marks(), w.text('status')], ['WWWW', '0 of 4 steps are in the expected position.']);
  const short = ab({ steps: steps.slice(0, 3), solution: ['A', 'B', 'C', 'D'] });
  short.press('solution');
  short.press('check');
  assert.deepEqual([short.marks(), short.text('status')], ['RRR', '3 of 4 steps are in the expected position.']);
  short.press('hint');
  assert.equal(short.text('status'), 'Look for the start and end shapes, then place each decision after the information it needs.');
  const own = ab({ ...params, hint: 'Start at the start.', prompt: '' });
  own.press('hint');
  assert.deepEqual([own.text('status'), own.root.querySelector('.pg-ab-prompt').textContent], ['Start at the start.', 'Arrange the flowchart into the correct order.']);
});

test('steps: ids from the index before unlabelled steps drop, unknown shapes become process, text escaped', () => {
  assert.deepEqual(cleanSteps([{ label: 'a' }, { id: 'x' }, { label: 'c', shape: 'cloud' }, { label: 'd', shape: 'decision' }]).map((s) => [s.id, s.shape]),
    [['step-0', 'process'], ['step-2', 'process'], ['step-3', 'decision']]);
  const w = ab({ steps: [{ id: 'a', label: '<b>x</b>', note: '<i>n</i>' }, { id: 'b', label: 'y' }, { id: 'c', label: 'z' }], solution: ['a'] });
  assert.equal(w.root.querySelectorAll('.pg-ab-label b, .pg-ab-note i').length, 0);
  assert.equal(w.node('a').querySelector('.pg-ab-label').textContent, '<b>x</b>');
  assert.equal(cleanSteps(Array.from({ length: 15 }, (_, i) => ({ label: 'l' + i }))).length, 12);
  assert.ok(ab(params, { reduced: true }).root.classList.contains('pg-ab-reduce'));
});
