import test from 'node:test';
import assert from 'node:assert/strict';
import family, { bracketField } from '../../../src/lib/playgrounds/bracket.js';
import { mount, checkContract } from '../../support/widget-dom.js';

// The board as rows of columns: the head, then each slot's text with its state.
const slot = (w, r, i) => w.q('board').querySelector('[data-r="' + r + '"][data-i="' + i + '"]');
const column = (w, r) => [...w.q('board').querySelectorAll('[data-r="' + r + '"]')].map((b) => b.textContent
  + (b.classList.contains('won') ? '+' : b.classList.contains('lost') ? '-' : '') + (b.disabled ? '!' : ''));
const heads = (w) => [...w.q('board').querySelectorAll('.pg-bk-head')].map((h) => h.textContent);
const click = (w, r, i) => w.click(slot(w, r, i));

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Best pizza topping', 'Greatest sci-fi film']);
  const w = mount('bracket', {});
  assert.deepEqual(column(w, 0), ['TBD 1', 'TBD 2', 'TBD 3', 'TBD 4']);
});

test('the field is four places up to six names and eight from seven, padded with TBD n', () => {
  const cases = [
    [[], ['TBD 1', 'TBD 2', 'TBD 3', 'TBD 4']],
    [['a', 'b'], ['a', 'b', 'TBD 3', 'TBD 4']],
    [['a', 'b', 'c', 'd', 'e'], ['a', 'b', 'c', 'd']],
    [['a', 'b', 'c', 'd', 'e', 'f', 'g'], ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'TBD 8']],
    [[' x ', 2, null, 'd', 'e', 'f', 'g', 'h', 'i'], [' x ', '2', '', 'd', 'e', 'f', 'g', 'h']],
  ];
  for (const [given, want] of cases) assert.deepEqual(bracketField(given), want, JSON.stringify(given));
  assert.deepEqual(heads(mount('bracket', { competitors: ['a', 'b', 'c'] })), ['Semis', 'Final', 'Champion']);
  assert.deepEqual(heads(mount('bracket', { competitors: 'abcdefgh'.split('') })), ['Quarters', 'Semis', 'Final', 'Champion']);
});

test('picking through to a champion; a changed quarter-final clears only the picks that depended on it', () => {
  const names = ['O\'Brien', 'Say "hi"', '<b>c</b>', 'd', 'e', 'f', 'g', 'h'];
  const w = mount('bracket', { competitors: names });
  assert.deepEqual(column(w, 0), names);
  assert.deepEqual(column(w, 1), ['—!', '—!', '—!', '—!']);
  click(w, 0, 0);
  click(w, 0, 3);
  click(w, 0, 4);
  click(w, 0, 7);
  assert.deepEqual(column(w, 0), ['O\'Brien+', 'Say "hi"-', '<b>c</b>-', 'd+', 'e+', 'f-', 'g-', 'h+']);
  assert.deepEqual(column(w, 1), ['O\'Brien', 'd', 'e', 'h']);
  click(w, 1, 0);
  click(w, 1, 3);
  click(w, 2, 1);
  assert.deepEqual(column(w, 3), ['h+!']);
  assert.deepEqual([w.q('champ').hidden, w.text('champ')], [false, '🏆 h']);
  // The same winner again changes nothing.
  click(w, 0, 7);
  assert.deepEqual([column(w, 2), column(w, 3)], [['O\'Brien-', 'h+'], ['h+!']]);
  // A new winner in the last quarter-final: its semi-final place changes, the final place it fed and
  // the champion empty, the other half stays.
  click(w, 0, 6);
  assert.deepEqual(column(w, 1), ['O\'Brien+', 'd-', 'e', 'g']);
  assert.deepEqual(column(w, 2), ['O\'Brien', '—!']);
  assert.deepEqual(column(w, 3), ['—!']);
  assert.deepEqual([w.q('champ').hidden, w.text('champ')], [true, '']);
  // A slot can be picked while its partner place is still empty; the focus stays on the slot picked.
  click(w, 1, 2);
  assert.deepEqual(column(w, 2), ['O\'Brien', 'e']);
  assert.equal(w.doc.activeElement, slot(w, 1, 2));
  w.click(w.q('reset'));
  assert.deepEqual([column(w, 0), column(w, 1), w.q('champ').hidden], [names, ['—!', '—!', '—!', '—!'], true]);
});

test('dragging a name onto the place its match feeds picks it; other drops do nothing', () => {
  const w = mount('bracket', { competitors: ['a', 'b', 'c', 'd'] });
  const drag = (from, to) => assert.equal(w.drag(slot(w, ...from), slot(w, ...to).parentNode), true);
  drag([0, 1], [1, 0]);
  assert.deepEqual(column(w, 1), ['b', '—!']);
  drag([0, 2], [1, 0]);
  assert.deepEqual(column(w, 1), ['b', '—!']);
  drag([0, 2], [1, 1]);
  drag([1, 1], [2, 0]);
  assert.equal(w.text('champ'), '🏆 c');
});
