import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/scored-quiz.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const opts = (w) => [...w.q('opts').children];
const marks = (w) => opts(w).map((b) => (b.classList.contains('is-right') ? 'R' : b.classList.contains('is-wrong') ? 'W' : '-') + (b.disabled ? '!' : ''));
const questions = [
  { q: 'One <b>', options: ['a', 'b', 'c'], answer: 1, explain: 'Because <i>b</i>.' },
  { q: 'Two', options: ['x', 'y'], answer: 9 },
  { q: 'Three', options: ['p', 'q'], answer: 'second' },
];

test('the family keeps the contract over its presets and Blank; no usable question leaves the stage empty', () => {
  checkContract(family, ['Everyday science quiz']);
  const w = mount('scored-quiz', { questions: [{ q: '', options: ['a', 'b'] }, { q: 'x', options: ['only', '', null] }] });
  assert.deepEqual([w.text('progress'), w.text('q'), opts(w).length, w.q('next').hidden], ['', '', 0, true]);
});

test('a quiz answered right and wrong: marks, explanations, progress, the last button and the score', () => {
  const w = mount('scored-quiz', { questions, verdicts: [{ min: 0, text: 'Keep at it' }, { min: 2, text: 'Good' }] });
  assert.deepEqual([w.text('progress'), w.text('q'), opts(w).map((b) => b.textContent), w.q('next').hidden], ['Question 1 of 3', 'One <b>', ['a', 'b', 'c'], true]);
  w.click(opts(w)[1]);
  assert.deepEqual(marks(w), ['-!', 'R!', '-!']);
  assert.deepEqual([w.q('explain').querySelector('b').textContent, w.text('explain')], ['Right.', 'Right. Because <i>b</i>.']);
  assert.deepEqual([w.text('next'), w.q('next').hidden, w.doc.activeElement === w.q('next')], ['Next question ›', false, true]);
  w.click(w.q('next'));
  // The answer index beyond the options marks the last option right.
  assert.equal(w.text('progress'), 'Question 2 of 3 · 1 right so far');
  w.click(opts(w)[0]);
  assert.deepEqual([marks(w), w.text('explain')], [['W!', 'R!'], 'Not quite. ']);
  w.click(w.q('next'));
  // An unreadable answer is option 0.
  w.click(opts(w)[0]);
  assert.deepEqual([marks(w), w.text('next')], [['R!', '-!'], 'See your score ›']);
  w.click(w.q('next'));
  assert.deepEqual([w.text('progress'), w.text('q'), opts(w).length, w.text('explain'), w.text('next')], ['Done', 'You scored 2 out of 3.', 0, 'Good', 'Try again ↺']);
  w.click(w.q('next'));
  assert.deepEqual([w.text('progress'), w.text('q'), opts(w).length], ['Question 1 of 3', 'One <b>', 3]);
  w.click(opts(w)[0]);
  w.click(w.q('next'));
  assert.equal(w.text('progress'), 'Question 2 of 3 · 0 right so far');
});

// Plays the quiz, answering right the first `right` questions, and returns the verdict line.
function verdictFor(verdicts, right) {
  const w = mount('scored-quiz', { questions: [0, 1, 2].map((i) => ({ q: 'Q' + i, options: ['yes', 'no'], answer: 0 })), verdicts });
  for (let i = 0; i < 3; i++) {
    w.click(opts(w)[i < right ? 0 : 1]);
    w.click(w.q('next'));
  }
  assert.equal(w.text('q'), 'You scored ' + right + ' out of 3.');
  return w.text('explain');
}

test('the verdict is the band with the highest minimum that fits, in whatever order the bands are listed', () => {
  const outOfOrder = [{ min: 3, text: 'Perfect' }, { min: 1, text: 'Some' }, { min: 0, text: 'None yet' }, { min: 2, text: 'Most' }];
  const cases = [
    [outOfOrder, 0, 'None yet'], [outOfOrder, 1, 'Some'], [outOfOrder, 2, 'Most'], [outOfOrder, 3, 'Perfect'],
    [[{ min: 2, text: 'Most' }], 1, ''],
    [[{ min: -4, text: 'Floor' }, { min: 'x', text: 'Also floor' }, { min: 1, text: '' }], 1, 'Also floor'],
    [[], 3, ''],
    [undefined, 2, ''],
  ];
  for (const [verdicts, right, want] of cases) assert.equal(verdictFor(verdicts, right), want, JSON.stringify(verdicts) + ' ' + right);
});
