import test from 'node:test';
import assert from 'node:assert/strict';
import family, { guessRange } from '../../../src/lib/playgrounds/guess-slider.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const verdict = (w) => {
  const v = w.q('result').querySelector('.pg-gs-verdict');
  return [v.textContent, v.className.replace('pg-gs-verdict', '').trim()];
};
const figures = (w) => [...w.q('result').querySelectorAll('.pg-gs-figures > span')].map((s) => s.textContent);

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['When was the first public film screening?', 'How far is the Moon?']);
  assert.equal(mount('guess-slider', {}).root.querySelector('.pg-gs-question').textContent, 'Take a guess.');
});

test('range coercion: defaults, reversed and empty ranges, the answer clamped, the step from the span', () => {
  const cases = [
    [{}, { min: 0, max: 100, answer: 50, step: 1, decimals: 0, start: 50 }],
    [{ min: 'low', max: 'high', answer: 'x' }, { min: 0, max: 100, answer: 50, step: 1, decimals: 0, start: 50 }],
    [{ min: 10, max: 10, answer: 3 }, { min: 10, max: 11, answer: 10, step: 0.01, decimals: 2, start: 10.5 }],
    [{ min: 10, max: 4, answer: 99 }, { min: 10, max: 11, answer: 11, step: 0.01, decimals: 2, start: 10.5 }],
    [{ min: 0, max: 5, answer: 2 }, { min: 0, max: 5, answer: 2, step: 0.01, decimals: 2, start: 2.5 }],
    [{ min: 0, max: 5.5, answer: '2' }, { min: 0, max: 5.5, answer: 2, step: 1, decimals: 0, start: 3 }],
    [{ min: 0, max: 2000, answer: 1 }, { min: 0, max: 2000, answer: 1, step: 1, decimals: 0, start: 1000 }],
    [{ min: 0, max: 2400, answer: 1 }, { min: 0, max: 2400, answer: 1, step: 2, decimals: 0, start: 1200 }],
    [{ min: 50000, max: 1000000, answer: 384400 }, { min: 50000, max: 1000000, answer: 384400, step: 950, decimals: 0, start: 525000 }],
    [{ min: -1e308, max: 1e308 }, { min: 0, max: 100, answer: 50, step: 1, decimals: 0, start: 50 }],
  ];
  for (const [params, want] of cases) assert.deepEqual(guessRange(params), want, JSON.stringify(params));
});

test('a small range shows two decimals; a large one whole numbers grouped with commas and the unit', () => {
  const small = mount('guess-slider', { min: 0, max: 5, answer: 1, unit: '%' });
  assert.equal(small.text('guess'), '2.50%');
  small.input(small.q('slider'), 1.07);
  assert.equal(small.text('guess'), '1.07%');
  const moon = mount('guess-slider', family.presets[1].params);
  assert.deepEqual(['min', 'max', 'step', 'value'].map((a) => moon.q('slider').getAttribute(a)), ['50000', '1000000', '950', '525000']);
  assert.equal(moon.text('guess'), '525,000 km');
  moon.input(moon.q('slider'), 1000000);
  assert.equal(moon.text('guess'), '1,000,000 km');
  // Years stay as written.
  const film = mount('guess-slider', family.presets[0].params);
  assert.equal(film.text('guess'), '1900');
});

test('locking in: spot on at exactly 5%, close up to 20%, way off beyond; Guess again keeps the slider where it was', () => {
  const w = mount('guess-slider', { min: 0, max: 200, answer: 100, unit: ' <u>', reveal: 'Because <b>maths</b>.' });
  const lockAt = (g) => {
    w.input(w.q('slider'), g);
    w.click(w.q('lock'));
    const out = [verdict(w), figures(w)];
    w.click(w.q('again'));
    return out;
  };
  assert.deepEqual(lockAt(110), [['Spot on!', 'is-spot'], ['Answer: 100 <u>', 'You guessed: 110 <u>', 'Off by: 10 <u>']]);
  assert.deepEqual(lockAt(60)[0], ['Close!', 'is-close']);
  assert.deepEqual(lockAt(141)[0], ['Way off', 'is-far']);
  assert.deepEqual(lockAt(89)[0], ['Close!', 'is-close']);

  w.input(w.q('slider'), 150);
  w.click(w.q('lock'));
  assert.deepEqual([w.q('result').hidden, w.q('slider').disabled, w.q('lock').hidden, w.q('again').hidden], [false, true, true, false]);
  assert.equal(w.q('result').querySelector('.pg-gs-reveal').textContent, 'Because <b>maths</b>.');
  assert.equal(w.q('result').querySelectorAll('u').length, 0);
  w.click(w.q('again'));
  assert.deepEqual([w.q('result').hidden, w.q('result').innerHTML, w.q('slider').disabled, w.q('lock').hidden, w.q('again').hidden],
    [true, '', false, false, true]);
  assert.equal(w.q('slider').value, '150');
  assert.equal(w.text('guess'), '150 <u>');
  // No reveal text, no paragraph; two-decimal figures on a small range.
  const s = mount('guess-slider', { min: 0, max: 1, answer: 0.5 });
  s.input(s.q('slider'), 0.75);
  s.click(s.q('lock'));
  assert.deepEqual(figures(s), ['Answer: 0.50', 'You guessed: 0.75', 'Off by: 0.25']);
  assert.equal(s.q('result').querySelector('.pg-gs-reveal'), null);
});
