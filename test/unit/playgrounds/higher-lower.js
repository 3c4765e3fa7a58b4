import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/higher-lower.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const board = (w) => [w.text('left-label'), w.text('left-value'), w.text('right-label'), w.text('right-value')];
const score = (w) => [w.text('streak'), w.text('best')];
const items = [{ label: 'A', value: 1 }, { label: 'B', value: 2 }, { label: 'C', value: 2 }];

test('the family keeps the contract over its presets and Blank; under two usable items the board keeps its dashes', () => {
  checkContract(family, ['Which country has more people?', 'Higher box office? ($m)']);
  const w = mount('higher-lower', { items: [{ label: 'Only', value: 3 }, { label: 'Bad', value: 'lots' }, { label: 'Null', value: null }] });
  w.click(w.q('higher'));
  assert.deepEqual(board(w), ['—', '—', '—', '—']);
  assert.equal(w.text('msg'), '');
});

test('values: at most two decimals, grouped, with the unit; labels as text', () => {
  const w = mount('higher-lower', { unit: ' <m>', items: [{ label: '<i>x</i>', value: 1234567.891 }, { label: 'y', value: '2.50' }] }, { random: [0.99] });
  assert.deepEqual(board(w), ['<i>x</i>', '1,234,567.89 <m>', 'y', '?']);
  w.click(w.q('lower'));
  assert.equal(w.text('right-value'), '2.5 <m>');
  assert.equal(mount('higher-lower', { unit: 5, items }, { random: [0.99, 0.99] }).text('left-value'), '1');
});

test('a game: ties count either way, the board advances after 650 ms, the seam never pits an item against itself', () => {
  // Identity shuffles deal A, B, C; the reshuffle after C deals C first, so its first two swap.
  const w = mount('higher-lower', { items }, { random: [0.99, 0.99, 0, 0.99] });
  assert.deepEqual(board(w), ['A', '1', 'B', '?']);
  w.click(w.q('higher'));
  assert.deepEqual([board(w)[3], w.text('msg'), w.q('msg').className, ...score(w)], ['2', 'Correct — keep going.', 'pg-hl-msg ok', '1', '1']);
  assert.deepEqual([w.q('higher').disabled, w.root.querySelector('.pg-hl-right').classList.contains('advance')], [true, true]);
  w.click(w.q('lower'));
  assert.equal(w.text('streak'), '1');
  w.clock.tick(649);
  assert.equal(board(w)[0], 'A');
  w.clock.tick(1);
  assert.deepEqual([...board(w), w.q('higher').disabled], ['B', '2', 'C', '?', false]);
  w.click(w.q('lower'));
  w.clock.tick(650);
  assert.deepEqual(board(w), ['C', '2', 'B', '?']);
  w.click(w.q('higher'));
  w.clock.tick(650);
  assert.equal(w.text('streak'), '3');
  assert.deepEqual(board(w).slice(0, 3), ['B', '2', 'C']);
  w.click(w.q('lower'));
  w.clock.tick(650);
  // C (2) against A (1): Higher is wrong.
  assert.deepEqual(board(w).slice(0, 3), ['C', '2', 'A']);
  w.click(w.q('higher'));
  assert.deepEqual([w.text('msg'), w.q('msg').className, w.q('higher').hidden, w.q('lower').hidden, w.q('over').hidden],
    ['Game over — streak: 4', 'pg-hl-msg bad', true, true, false]);
  w.clock.tick(1000);
  assert.equal(w.text('msg'), 'Game over — streak: 4');
  // Play again: streak back to 0, best kept.
  w.click(w.q('again'));
  assert.deepEqual([...score(w), w.q('over').hidden, w.q('higher').hidden, w.q('higher').disabled, w.text('msg')], ['0', '4', true, false, false, '']);
});

test('reduced motion advances at once without the shift; the best survives a worse round', () => {
  const w = mount('higher-lower', { items: [{ label: 'A', value: 1 }, { label: 'B', value: 5 }] }, { reduced: true, random: [0.99, 0.99, 0.99] });
  assert.ok(w.root.classList.contains('pg-hl-reduce'));
  w.click(w.q('higher'));
  assert.deepEqual([...board(w), w.root.querySelector('.pg-hl-right').classList.contains('advance')], ['B', '5', 'A', '?', false]);
  w.click(w.q('lower'));
  w.click(w.q('lower'));
  assert.deepEqual([...score(w), w.q('over').hidden], ['2', '2', false]);
  w.click(w.q('again'));
  w.click(w.q('lower'));
  assert.deepEqual(score(w), ['0', '2']);
  assert.equal(w.clock.pending(), 0);
});
