import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cardSymbols } from '../../../src/lib/playgrounds/memory-match.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const cards = (w) => [...w.q('grid').children];
const isUp = (c) => c.classList.contains('up');
// Two card indices holding the same symbol, and one holding another.
function pairOf(w, sym) {
  return cards(w).map((c, i) => [c.pgSym, i]).filter(([s]) => s === sym).map(([, i]) => i);
}

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Match the emoji', 'Planets']);
});

test('symbols pad to three numerals and cut at eight; the grid has 3 columns only for 3 symbols', () => {
  const cases = [
    [undefined, ['1', '2', '3']],
    [['A', ' '], ['A', '2', '3']],
    [[' x ', 7, '', null, 'y'], ['x', '7', 'y']],
    [['1', '2', '3', '4', '5', '6', '7', '8', '9'], ['1', '2', '3', '4', '5', '6', '7', '8']],
  ];
  for (const [given, want] of cases) assert.deepEqual(cardSymbols(given), want, JSON.stringify(given));
  const three = mount('memory-match', { symbols: ['a', 'b', 'c'] });
  assert.ok(three.q('grid').classList.contains('pg-mm-c3'));
  assert.equal(cards(three).length, 6);
  assert.ok(mount('memory-match', { symbols: ['a', 'b', 'c', 'd'] }).q('grid').classList.contains('pg-mm-c4'));
  // Every symbol is dealt twice, face down, labelled as such.
  const w = mount('memory-match', { symbols: ['🦊', '<b>', 'c', 'd', 'e'] });
  assert.deepEqual(cards(w).map((c) => c.pgSym).sort(), ['<b>', '<b>', 'c', 'c', 'd', 'd', 'e', 'e', '🦊', '🦊']);
  assert.ok(cards(w).every((c) => c.getAttribute('aria-label') === 'face-down card' && c.getAttribute('role') === 'gridcell' && !isUp(c)));
  assert.equal(w.root.querySelectorAll('b').length, 1);
});

test('a game played to the end: mismatches turn back after 700 ms, moves count pairs, the win note shows the total', () => {
  const w = mount('memory-match', { symbols: ['A', 'B', 'C'] });
  const [a1, a2] = pairOf(w, 'A');
  const [b1, b2] = pairOf(w, 'B');
  const [c1, c2] = pairOf(w, 'C');
  const el = (i) => cards(w)[i];
  // A mismatch: both up, the board locked against a third card.
  w.click(el(a1));
  assert.equal(w.text('moves'), '0');
  assert.equal(el(a1).getAttribute('aria-label'), 'A');
  w.click(el(b1));
  assert.equal(w.text('moves'), '1');
  w.click(el(c1));
  assert.equal(isUp(el(c1)), false);
  w.clock.tick(699);
  assert.ok(isUp(el(a1)) && isUp(el(b1)));
  w.clock.tick(1);
  assert.ok(!isUp(el(a1)) && !isUp(el(b1)));
  assert.equal(el(a1).getAttribute('aria-label'), 'face-down card');
  // A face-up card clicked again does nothing.
  w.click(el(a1));
  w.click(el(a1));
  assert.equal(w.text('moves'), '1');
  w.click(el(a2));
  assert.equal(w.text('moves'), '2');
  assert.ok(el(a1).classList.contains('matched') && el(a1).disabled && el(a2).disabled);
  assert.equal(w.q('win').hidden, true);
  w.click(el(b1));
  w.click(el(b2));
  w.click(el(c1));
  w.click(el(c2));
  assert.equal(w.text('moves'), '4');
  assert.equal(w.q('win').hidden, false);
  assert.equal(w.text('win'), 'You found them all in 4 moves 🎉');

  // Restart deals again: face down, no moves, the note hidden and emptied.
  w.click(w.q('restart'));
  assert.equal(w.text('moves'), '0');
  assert.deepEqual([w.q('win').hidden, w.text('win')], [true, '']);
  assert.ok(cards(w).every((c) => !isUp(c) && !c.disabled));
});

test('reduced motion turns a mismatch back after 260 ms; Restart mid-mismatch cancels the pending turn', () => {
  const w = mount('memory-match', { symbols: ['A', 'B', 'C'] }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-mm-reduce'));
  assert.match(w.inst.css, /#w1\.pg-mm-reduce \.pg-mm-inner\{transition:none\}/);
  w.click(cards(w)[pairOf(w, 'A')[0]]);
  w.click(cards(w)[pairOf(w, 'B')[0]]);
  w.clock.tick(260);
  assert.ok(cards(w).every((c) => !isUp(c)));
  w.click(cards(w)[pairOf(w, 'A')[0]]);
  w.click(cards(w)[pairOf(w, 'C')[0]]);
  w.click(w.q('restart'));
  assert.equal(w.clock.pending(), 0);
  w.click(cards(w)[0]);
  assert.equal(isUp(cards(w)[0]), true);
  // A mismatch pending when the widget leaves the page is dropped.
  const c = cards(w);
  const other = c.findIndex((x) => x.pgSym !== c[0].pgSym);
  w.click(c[other]);
  w.root.remove();
  w.clock.tick(260);
  assert.ok(isUp(c[0]) && isUp(c[other]));
  assert.equal(w.clock.pending(), 0);
});
