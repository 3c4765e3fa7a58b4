import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/quiz-reveal.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const cards = [
  { prompt: 'Q1 <i>', answer: 'A1', detail: 'D1' },
  { prompt: 'Q2', answer: 'A2' },
  { prompt: 'Q3', answer: 'A3', detail: 'D3' },
];
const state = (w) => ({
  idx: w.text('idx'), prompt: w.text('prompt'), open: !w.q('answer').hidden, reveal: w.q('reveal').disabled,
  prev: w.q('prev').disabled, next: w.q('next').disabled, seen: w.text('seencount'), got: w.q('gotcount')?.textContent,
  score: w.q('score') ? [w.q('score').disabled, w.q('score').classList.contains('is-got')] : null,
});

test('the family keeps the contract over its presets and Blank; no card shows card 1 of 0 and does nothing', () => {
  checkContract(family, ['Spot the error', 'Test yourself']);
  const w = mount('quiz-reveal', { cards: [] });
  assert.equal(w.root.querySelector('.pg-qz-status').textContent, 'card 1 of 0seen 0 of 0');
  w.click(w.q('reveal'));
  assert.equal(w.q('answer').hidden, true);
  assert.equal(mount('quiz-reveal', { cards, revealLabel: '' }).text('reveal'), 'Reveal');
});

test('without a score label: reveal, step, revisit; the tally counts seen cards once', () => {
  const w = mount('quiz-reveal', { cards, revealLabel: 'Show <me>' });
  assert.equal(w.text('reveal'), 'Show <me>');
  assert.equal(w.q('score'), null);
  assert.deepEqual(state(w), { idx: '1', prompt: 'Q1 <i>', open: false, reveal: false, prev: true, next: false, seen: '0', got: undefined, score: null });
  w.click(w.q('reveal'));
  assert.deepEqual([state(w).open, state(w).reveal, state(w).seen, w.text('anstext'), w.text('detail')], [true, true, '1', 'A1', 'D1']);
  w.click(w.q('next'));
  assert.deepEqual([state(w).idx, state(w).open, w.text('detail')], ['2', false, '']);
  w.click(w.q('prev'));
  assert.deepEqual([state(w).open, state(w).reveal, state(w).seen], [false, false, '1']);
  w.click(w.q('reveal'));
  assert.equal(state(w).seen, '1');
  w.click(w.q('next'));
  w.click(w.q('next'));
  assert.deepEqual([state(w).idx, state(w).next, state(w).prev], ['3', true, false]);
  assert.equal(w.text('total'), '3');
});

test('with a score label: the got button works only on revealed cards and never outruns the seen count', () => {
  const w = mount('quiz-reveal', { cards, scoreLabel: 'I got it' });
  assert.equal(w.text('score'), 'I got it');
  assert.deepEqual(state(w).score, [true, false]);
  w.click(w.q('score'));
  assert.deepEqual([state(w).got, state(w).seen], ['0', '0']);
  w.click(w.q('reveal'));
  assert.deepEqual(state(w).score, [false, false]);
  w.click(w.q('score'));
  assert.deepEqual([state(w).got, state(w).seen, state(w).score], ['1', '1', [false, true]]);
  w.click(w.q('score'));
  assert.deepEqual([state(w).got, state(w).score], ['0', [false, false]]);
  w.click(w.q('score'));
  // Leaving and coming back: answer hidden, score disabled until revealed again, still marked got.
  w.click(w.q('next'));
  w.click(w.q('prev'));
  assert.deepEqual([state(w).open, state(w).score, state(w).got], [false, [true, true], '1']);
  w.click(w.q('reveal'));
  assert.deepEqual(state(w).score, [false, true]);
  w.click(w.q('next'));
  w.click(w.q('reveal'));
  w.click(w.q('score'));
  assert.deepEqual([state(w).got, state(w).seen], ['2', '2']);
  // Twenty-one cards: the first twenty.
  const many = mount('quiz-reveal', { cards: Array.from({ length: 21 }, (_, i) => ({ prompt: 'P' + i, answer: 'A' })) });
  for (let i = 0; i < 25; i++) many.click(many.q('next'));
  assert.deepEqual([many.text('idx'), many.text('total'), many.text('prompt')], ['20', '20', 'P19']);
});
