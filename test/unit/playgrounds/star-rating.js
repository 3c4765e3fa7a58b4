import test from 'node:test';
import assert from 'node:assert/strict';
import family, { maxOf } from '../../../src/lib/playgrounds/star-rating.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function stars(params, opts) {
  const w = mountPage('star-rating', params, opts);
  const s = w.roles('star');
  const lit = () => s.filter((x) => x.classList.contains('on')).length;
  const checked = () => s.map((x) => (x.getAttribute('aria-checked') === 'true' ? 'x' : '-')).join('');
  const tabs = () => s.map((x) => x.getAttribute('tabindex')).join(',');
  return { ...w, s, lit, checked, tabs };
}

const five = { max: 5, labels: ['Bad', 'Meh', 'OK', 'Good', 'Great'] };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'ui' });
  const w = stars(family.presets[0].params);
  assert.equal(w.s.length, 5);
  assert.equal(w.text('readout'), 'Tap to rate');
});

test('max: rounded and clamped to 3..10, missing, 0 or not a number gives 5', () => {
  for (const [given, want] of [[12, 10], [2, 3], [7.4, 7], [0, 5], ['x', 5], [undefined, 5], ['4', 4]]) assert.equal(maxOf(given), want, String(given));
  assert.equal(stars({ max: 12 }).s.length, 10);
  assert.equal(stars({ max: 2 }).s.length, 3);
});

test('a real radio group: radiogroup and radio roles, the chosen star alone checked and in the tab order', () => {
  const w = stars(five);
  assert.equal(w.role('stars').getAttribute('role'), 'radiogroup');
  assert.equal(w.role('stars').getAttribute('aria-label'), 'Star rating');
  assert.ok(w.s.every((x) => x.getAttribute('role') === 'radio' && !x.hasAttribute('aria-pressed')));
  assert.deepEqual([w.checked(), w.tabs()], ['-----', '0,-1,-1,-1,-1']);
  assert.equal(w.s[2].getAttribute('aria-label'), 'Rate 3 of 5: OK');
  w.s[3].click();
  assert.deepEqual([w.checked(), w.tabs(), w.lit(), w.text('readout')], ['---x-', '-1,-1,-1,0,-1', 4, '4 / 5 — Good']);
  assert.equal(w.role('readout').querySelector('b').textContent, '4');
});

test('keys: arrows move and choose with wrapping, Home and End jump, Space and Enter choose the focused star', () => {
  const w = stars(five);
  const steps = [['ArrowRight', 1, 2], ['ArrowUp', 2, 3], ['ArrowLeft', 3, 2], ['ArrowDown', 2, 1], ['ArrowLeft', 1, 5], ['ArrowRight', 5, 1], ['End', 1, 5], ['Home', 5, 1]];
  w.s[0].focus();
  for (const [k, from, to] of steps) {
    const ev = w.key(w.s[from - 1], k);
    assert.equal(ev.defaultPrevented, true, k);
    assert.equal(w.doc.activeElement, w.s[to - 1], k);
    assert.equal(w.checked(), [...'-----'].map((_, i) => (i === to - 1 ? 'x' : '-')).join(''), k + ' from ' + from);
  }
  const space = stars(five);
  space.key(space.s[2], ' ');
  assert.equal(space.checked(), '--x--');
  space.key(space.s[4], 'Enter');
  assert.equal(space.text('readout'), '5 / 5 — Great');
  assert.equal(space.key(space.s[4], 'a').defaultPrevented, false);
});

test('hover and focus preview a value; leaving or blurring shows the chosen rating again', () => {
  const w = stars(five);
  w.s[3].click();
  w.fire(w.s[1], 'mouseenter');
  assert.deepEqual([w.lit(), w.text('readout'), w.checked()], [2, '2 / 5 — Meh', '---x-']);
  w.fire(w.s[1], 'mouseleave');
  assert.deepEqual([w.lit(), w.text('readout')], [4, '4 / 5 — Good']);
  w.s[0].focus();
  assert.equal(w.text('readout'), '1 / 5 — Bad');
  w.s[0].blur();
  assert.equal(w.text('readout'), '4 / 5 — Good');
  const none = stars({ max: 3 });
  none.fire(none.s[2], 'mouseenter');
  none.fire(none.s[2], 'mouseleave');
  assert.deepEqual([none.text('readout'), none.lit()], ['Tap to rate', 0]);
});

test('labels: stars beyond the labels show none; labels beyond max are ignored; text stays text', () => {
  const w = stars({ max: 7, labels: ['a', 'b', 'c', 'd', 'e'] });
  w.s[5].click();
  assert.equal(w.text('readout'), '6 / 7');
  w.s[4].click();
  assert.equal(w.text('readout'), '5 / 7 — e');
  const over = stars({ max: 3, labels: ['a', '', 'c', 'd'] });
  over.s[1].click();
  assert.equal(over.text('readout'), '2 / 3');
  assert.equal(over.s[1].getAttribute('aria-label'), 'Rate 2 of 3');
  const x = stars({ max: 3, labels: ['<b>x</b>'], title: '<i>t</i>' }, { reduced: true });
  x.s[0].click();
  assert.equal(x.text('readout'), '1 / 3 — <b>x</b>');
  assert.equal(x.root.querySelectorAll('i, .pg-sr-readout b b').length, 0);
  assert.ok(x.root.classList.contains('pg-sr-reduce'));
});
