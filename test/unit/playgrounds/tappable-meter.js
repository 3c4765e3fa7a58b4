import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/tappable-meter.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const items = (...weights) => weights.map((weight, i) => ({ label: 'Item ' + i, weight }));
const bands = [
  { max: 10, label: 'Low', colour: '#fb7185' },
  { max: 35, label: 'Some', colour: '#fbbf24' },
  { max: 70, label: 'Most' },
  { max: 100, label: 'All', colour: '#2dd4bf' },
];

function meter(params, opts) {
  const w = mountPage('tappable-meter', params, opts);
  const boxes = w.roles('item');
  const tick = (...idx) => idx.forEach((i) => {
    boxes[i].checked = !boxes[i].checked;
    w.fire(boxes[i], 'change');
  });
  const read = () => ({ pct: w.text('pct'), verdict: w.text('verdict'), dash: w.role('arc').getAttribute('stroke-dasharray') });
  return { ...w, boxes, tick, read };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  assert.deepEqual(family.presets.map((p) => p.name), ['What makes a meeting work', 'Pre-flight readiness']);
  const w = meter(family.presets[0].params);
  assert.equal(w.root.querySelector('.pg-tm-title').textContent, 'Is this meeting worth having?');
  assert.deepEqual(w.read(), { pct: '0%', verdict: 'Send an email instead', dash: '0 100' });
});

test('bands: the first whose max reaches the percentage, else the last; the colour follows', () => {
  // A weight out of a total of 100 is the percentage when ticked alone.
  for (const [weight, verdict] of [[10, 'Low'], [35, 'Some'], [36, 'Most'], [70, 'Most'], [71, 'All']]) {
    const w = meter({ items: items(weight, 100 - weight), bands });
    w.tick(0);
    assert.deepEqual([w.read().pct, w.read().verdict], [weight + '%', verdict], String(weight));
  }
  const over = meter({ items: items(1), bands: [{ max: 10, label: 'a' }, { max: 'high', label: 'b', colour: '#fbbf24' }] });
  over.tick(0);
  assert.deepEqual(over.read(), { pct: '100%', verdict: 'b', dash: '100 100' });
  assert.equal(over.role('arc').style.stroke, 'rgb(251, 191, 36)');
  assert.equal(over.role('verdict').style.color, 'rgb(251, 191, 36)');
  // Without a colour the stylesheet's cyan (which the accent recolours) stands.
  const some = meter({ items: items(50, 50), bands });
  some.tick(0);
  assert.equal(some.read().verdict, 'Most');
  assert.equal(some.role('arc').style.stroke, '');
  const none = meter({ items: items(1), bands: [] });
  none.tick(0);
  assert.deepEqual(none.read(), { pct: '100%', verdict: '', dash: '100 100' });
});

test('drain opens full, Run all empties it, Reset refills; skip leaves the kept indices unticked', () => {
  const w = meter({ items: items(1, 1, 1, 1, 1, 1, 1, 1), bands, direction: 'drain', skipLabel: 'Skip', skipKeeps: [0, 1, 2] });
  assert.equal(w.read().pct, '100%');
  w.role('run').click();
  assert.deepEqual(w.read(), { pct: '0%', verdict: 'Low', dash: '0 100' });
  assert.ok(w.boxes.every((b) => b.checked && b.parentNode.classList.contains('is-on')));
  w.role('reset').click();
  assert.equal(w.read().pct, '100%');
  assert.ok(w.boxes.every((b) => !b.checked && !b.parentNode.classList.contains('is-on')));
  w.role('skip').click();
  assert.deepEqual(w.boxes.map((b) => b.checked), [false, false, false, true, true, true, true, true]);
  assert.equal(w.read().pct, '38%');
  assert.equal(w.role('gauge').getAttribute('aria-valuenow'), '38');
  assert.equal(w.role('skip').textContent, 'Skip');
  // Without a skip label there is no third button; empty labels take the defaults; other directions fill.
  const plain = meter({ items: items(1), bands, runLabel: '', resetLabel: '', direction: 'sideways' });
  assert.equal(plain.role('skip'), null);
  assert.deepEqual([plain.text('run'), plain.text('reset'), plain.read().pct], ['Run all', 'Reset', '0%']);
});

test('weights: text that is no number counts 0, a total of 0 or less counts as 1, negatives count as given', () => {
  const w = meter({ items: [{ label: 'a', weight: 'heavy' }, { label: 'b', weight: '2' }, { label: 'c' }], bands });
  w.tick(1);
  assert.equal(w.read().pct, '100%');
  w.tick(0);
  assert.equal(w.read().pct, '100%');
  const zero = meter({ items: items(0, 0), bands });
  zero.tick(0);
  assert.equal(zero.read().pct, '0%');
  const neg = meter({ items: items(3, -1), bands });
  neg.tick(1);
  // −1 of a total of 2: the text says so, the arc stays drawable.
  assert.deepEqual(neg.read(), { pct: '-50%', verdict: 'Low', dash: '0 100' });
  assert.equal(meter({ items: items(...Array(20).fill(1)), bands }).boxes.length, 16);
});

test('markup: rows tie their labels to the boxes, text stays text, the gauge is named', () => {
  const w = meter({ title: '<b>T</b>', meterLabel: 'Ready <now>', items: [{ label: '<img src=x onerror=alert(1)>', weight: 1 }], bands });
  assert.equal(w.root.querySelector('img'), null);
  assert.equal(w.boxes[0].id, 'w1-it0');
  assert.equal(w.root.querySelector('label[for="w1-it0"]').textContent, '<img src=x onerror=alert(1)>');
  assert.equal(w.role('gauge').getAttribute('aria-label'), 'Ready <now>');
  assert.equal(w.root.querySelector('[role="group"]').getAttribute('aria-label'), 'Checklist items');
  assert.equal(meter({ items: items(1), bands }).role('gauge').getAttribute('aria-label'), 'meter');
  // No items: the gauge stays at 0% and nothing is wired.
  const empty = meter({ items: [], bands });
  assert.deepEqual(empty.read(), { pct: '0%', verdict: '', dash: '0 100' });
});

test('reduced motion marks the root and turns the arc transition off', () => {
  const w = meter({ items: items(1), bands }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-tm-reduce'));
  assert.match(w.inst.css, /#w1\.pg-tm-reduce \.pg-tm-arc\{transition:none\}/);
  assert.equal(meter({ items: items(1), bands }).root.classList.contains('pg-tm-reduce'), false);
});
