import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanWords } from '../../../src/lib/playgrounds/word-scramble.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const fb = (w) => [w.text('feedback'), w.q('feedback').className.replace('pg-ws-feedback', '').trim()];
const letters = (s) => s.split(' ').sort().join('');

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Unscramble the capitals', 'Fruit bowl']);
  // No usable word: the static markup stays and the buttons do nothing.
  const w = mount('word-scramble', { words: [{ word: '  ' }, { hint: 'x' }] });
  w.click(w.q('check'));
  w.click(w.q('next'));
  assert.deepEqual([w.text('scramble'), w.text('hint'), w.text('progress'), w.text('score'), w.text('feedback')], ['', '', '', '0', '']);
});

test('words: non-blank text only, trimmed, hints default to "", at most twelve', () => {
  assert.deepEqual(cleanWords([{ word: ' Lima ', hint: 'Peru' }, { word: 5 }, 'x', null, { word: '' }, { word: 'Kiwi' }]),
    [{ word: 'Lima', hint: 'Peru' }, { word: 'Kiwi', hint: '' }]);
  assert.equal(cleanWords(Array.from({ length: 15 }, (_, i) => ({ word: 'w' + i }))).length, 12);
});

test('the scramble: upper case, spaced letters, reshuffled while it spells the word; short words may stay', () => {
  // 0.99 draws swap each letter with itself: the first shuffle of LISBON spells it again, the next does not.
  const six = mount('word-scramble', { words: [{ word: 'Lisbon', hint: 'Portugal <capital>' }] }, { random: [0.99, 0.99, 0.99, 0.99, 0.99, 0, 0, 0, 0, 0] });
  assert.notEqual(six.text('scramble'), 'L I S B O N');
  assert.equal(letters(six.text('scramble')), 'BILNOS');
  assert.equal(six.text('hint'), 'Portugal <capital>');
  assert.equal(six.text('progress'), 'Word 1 of 1');
  assert.equal(mount('word-scramble', { words: [{ word: 'fig' }] }, { random: [0.99, 0.99] }).text('scramble'), 'F I G');
  const one = mount('word-scramble', { words: [{ word: 'a' }, { word: 'ox' }] }, { random: [0.99] });
  assert.equal(one.text('scramble'), 'A');
  assert.equal(one.randoms.length, 1);
});

test('checking: empty, wrong, right in any case with spaces, scored once even after wrapping; reveal and next', () => {
  const w = mount('word-scramble', { words: [{ word: 'Ottawa', hint: 'Canada' }, { word: 'Hanoi', hint: 'Vietnam' }] });
  w.click(w.q('check'));
  assert.deepEqual(fb(w), ['Type a guess first.', '']);
  w.input(w.q('input'), 'toronto');
  w.click(w.q('check'));
  assert.deepEqual(fb(w), ['✗ try again', 'no']);
  w.input(w.q('input'), '  oTTAWA ');
  assert.equal(w.key(w.q('input'), 'Enter').defaultPrevented, true);
  assert.deepEqual(fb(w), ['✓ correct', 'ok']);
  assert.equal(w.text('score'), '1');
  w.click(w.q('check'));
  assert.equal(w.text('score'), '1');

  w.click(w.q('next'));
  assert.equal(w.doc.activeElement, w.q('input'));
  assert.deepEqual([w.text('progress'), w.text('hint'), w.q('input').value, w.text('feedback')], ['Word 2 of 2', 'Vietnam', '', '']);
  w.click(w.q('reveal'));
  assert.deepEqual(fb(w), ['→ HANOI', '']);
  assert.equal(w.text('score'), '1');
  // Wrapping back to the first word and solving it again does not raise the score.
  w.click(w.q('next'));
  assert.equal(w.text('progress'), 'Word 1 of 2');
  w.input(w.q('input'), 'ottawa');
  w.click(w.q('check'));
  assert.equal(w.text('score'), '1');
  w.click(w.q('next'));
  w.input(w.q('input'), 'hanoi');
  w.click(w.q('check'));
  assert.equal(w.text('score'), '2');
});
