import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/self-assessment.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const answers = (w) => [...w.q('options').children];
const pick = (w, label) => w.click(answers(w).find((b) => b.textContent === label));
const outcomes = [{ name: 'Lark', text: 'Early <b>', next: 'Sleep <i>' }, { name: 'Owl', text: 'Late' }, { name: 'Even', text: 'Steady' }];
const opt = (label, outcome, weight) => ({ label, outcome, weight });
const questions = [
  { q: 'Q1', options: [opt('early', 0), opt('late', 1), opt('even', 2)] },
  { q: 'Q2', options: [opt('early', 0), opt('late', 1), opt('nowhere', 5, 9), opt('', 2)] },
  { q: 'Q3', options: [opt('early', 0, 0), opt('late', 1, '2'), opt('even', 2, -3)] },
  { q: '', options: [opt('x', 0), opt('y', 1)] },
  { q: 'One answer only', options: [opt('x', 0), opt('', 1)] },
];
const result = (w) => [w.text('progress'), w.q('result').hidden ? null : [...w.q('result').children].map((c) => c.tagName + ':' + c.textContent)];

test('the family keeps the contract over its presets and Blank; without two named outcomes only the intro shows', () => {
  checkContract(family, ['Your working rhythm']);
  const w = mount('self-assessment', { intro: 'Hi <there>', questions, outcomes: [{ name: 'Only' }, { name: '', text: 'nameless' }] });
  assert.deepEqual([w.root.querySelector('.pg-sa-intro').textContent, w.text('q'), answers(w).length], ['Hi <there>', '', 0]);
});

test('walking the quiz: usable questions only, Back forgets the answers from there on, the result and Try again', () => {
  const w = mount('self-assessment', { questions, outcomes });
  assert.deepEqual([w.text('progress'), w.text('q'), answers(w).map((b) => b.textContent), w.q('back').hidden, w.q('back').disabled],
    ['Question 1 of 3', 'Q1', ['early', 'late', 'even'], true, true]);
  pick(w, 'late');
  assert.deepEqual([w.text('progress'), answers(w).map((b) => b.textContent), w.q('back').hidden], ['Question 2 of 3', ['early', 'late', 'nowhere'], false]);
  pick(w, 'late');
  pick(w, 'late');
  // Owl: 1 + 1 + 2.
  assert.deepEqual(result(w), ['Your result', ['H4:Owl', 'P:Late']]);
  assert.deepEqual([w.q('q').hidden, w.q('options').hidden, w.q('back').hidden, w.q('restart').hidden, w.doc.activeElement === w.q('restart')],
    [true, true, true, false, true]);
  w.click(w.q('restart'));
  assert.deepEqual([w.text('progress'), w.q('result').hidden, w.q('restart').hidden], ['Question 1 of 3', true, true]);
  // Back from question 3 returns to question 2 and forgets its answer.
  pick(w, 'early');
  pick(w, 'late');
  w.click(w.q('back'));
  assert.equal(w.text('progress'), 'Question 2 of 3');
  pick(w, 'early');
  pick(w, 'even');
  assert.deepEqual(result(w)[1], ['H4:Lark', 'P:Early <b>', 'P:Try this: Sleep <i>']);
  assert.equal(w.q('result').querySelector('b').textContent, 'Try this:');
});

test('scoring: ties go to the first listed, weight 0 and missing outcomes add nothing, bad weights read sensibly', () => {
  const play = (picks) => {
    const w = mount('self-assessment', { questions, outcomes });
    picks.forEach((label) => pick(w, label));
    return result(w)[1][0];
  };
  const cases = [
    // Lark 1, Owl 1, Even 0 (a weight of -3 counts 0): the first listed wins the tie.
    [['early', 'late', 'even'], 'H4:Lark'],
    // Lark 1, Owl 1 again (the third answer weighs 0).
    [['late', 'early', 'early'], 'H4:Lark'],
    // Outcome 5 does not exist and adds nothing.
    [['even', 'nowhere', 'early'], 'H4:Even'],
    [['late', 'nowhere', 'early'], 'H4:Owl'],
    [['even', 'nowhere', 'even'], 'H4:Even'],
  ];
  for (const [picks, want] of cases) assert.equal(play(picks), want, picks.join(','));
  // Everything at 0: the first named outcome, past an unnamed one.
  const allZero = mount('self-assessment', { questions: [{ q: 'Z', options: [opt('a', 1, 0), opt('b', 0, 0)] }], outcomes: [{ name: '' }, ...outcomes] });
  pick(allZero, 'a');
  assert.deepEqual(result(allZero)[1][0], 'H4:Lark');
});
