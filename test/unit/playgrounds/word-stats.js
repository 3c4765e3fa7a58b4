import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/word-stats.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('word-stats', params);
  const read = () => ['words', 'chars', 'sentences', 'read', 'speak'].map((r) => w.text(w.role(r))).join(' | ');
  return { ...w, read, type: (t) => { w.input(w.role('text'), t); return read(); } };
}

test('contract, presets and the first preset counting what the reader types', () => {
  assertContract(family, ['How long is your speech?', 'Tweet length check']);
  const w = run(family.presets[0].params);
  assert.equal(w.role('text').getAttribute('placeholder'), 'Paste your speech here…');
  assert.equal(w.read(), '0 | 0 | 0 | <1 min | <1 min');
  assert.equal(w.type('Hi! How are you?'), '4 | 16 | 2 | 1 min | 1 min');
  const speech = Array(131).fill('word').join(' ');
  assert.equal(w.type(speech), '131 | 654 | 0 | 2 min | 2 min');
});

test('counting rules: white-space runs, ellipses, empty text and the reading speed', () => {
  const cases = [
    [{}, '  \n\t ', '0 | 5 | 0 | <1 min | <1 min'],
    [{}, 'Wait... what?!', '2 | 14 | 2 | 1 min | 1 min'],
    [{}, '  one\n\ntwo   three  ', '3 | 20 | 0 | 1 min | 1 min'],
    [{ wpm: 50 }, Array(51).fill('a').join(' '), '51 | 101 | 0 | 2 min | 1 min'],
    [{ wpm: 'fast' }, Array(201).fill('a').join(' '), '201 | 401 | 0 | 2 min | 2 min'],
    [{ wpm: 5000 }, Array(1001).fill('a').join(' '), '1001 | 2001 | 0 | 2 min | 8 min'],
  ];
  for (const [params, text, want] of cases) assert.equal(run(params).type(text), want, JSON.stringify([params, text]));
  assert.match(family.build({ wpm: 0 }, 'w').jsBody, /^var WPM=50;/);
  const long = run({ placeholder: 'x'.repeat(200) + '"<' });
  assert.equal(long.role('text').getAttribute('placeholder'), 'x'.repeat(120));
  assert.equal(run({ placeholder: '   ' }).role('text').getAttribute('placeholder'), 'Type or paste anything…');
});
