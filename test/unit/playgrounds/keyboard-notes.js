import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanNotes } from '../../../src/lib/playgrounds/keyboard-notes.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function keys(params, opts) {
  const w = mountPage('keyboard-notes', params, opts);
  const key = (note) => w.roles('key').find((k) => k.dataset.note === note);
  const lit = () => w.roles('key').filter((k) => k.classList.contains('on')).map((k) => k.dataset.note);
  return { ...w, key, lit };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'music' });
  const w = keys(family.presets[0].params);
  assert.equal(w.text('list'), 'C  ·  E  ·  G');
  assert.equal(w.root.querySelector('.pg-kb-pill').textContent, 'C major triad');
});

test('note names: case, spaces and ♯ are forgiven; flats and unknown names are not recognised', () => {
  const cases = [
    [['c#'], ['C#']], [[' C♯ '], ['C#']], [['C#'], ['C#']], [['Db'], []], [['H', 'e#', 7, null, 'b'], ['B']],
    [Array(14).fill('a'), Array(12).fill('A')],
  ];
  for (const [given, want] of cases) assert.deepEqual(cleanNotes(given), want, JSON.stringify(given));
  const w = keys({ highlight: ['c#', ' C♯ ', 'Db'] });
  assert.deepEqual(w.lit(), ['C#']);
  assert.equal(w.text('list'), 'C#');
});

test('the board: seven white keys then five black keys at the boundaries after C, D, F, G and A', () => {
  const w = keys({ highlight: [] });
  assert.deepEqual(w.roles('key').map((k) => k.dataset.note), ['C', 'D', 'E', 'F', 'G', 'A', 'B', 'C#', 'D#', 'F#', 'G#', 'A#']);
  assert.deepEqual(w.root.querySelectorAll('.pg-kb-black').length, 5);
  assert.deepEqual([...w.root.querySelectorAll('.pg-kb-black')].map((k) => k.style.left), ['14.29%', '28.57%', '57.14%', '71.43%', '85.71%']);
  assert.equal(w.key('F#').getAttribute('aria-label'), 'F sharp');
  assert.equal(w.text('list'), 'none — tap a key');
});

test('tapping toggles keys; the list puts white keys first, then the black keys in order', () => {
  const w = keys({ highlight: ['A#', 'G', 'C#'] });
  assert.equal(w.text('list'), 'G  ·  C#  ·  A#');
  w.key('D').click();
  w.key('F#').click();
  assert.equal(w.text('list'), 'D  ·  G  ·  C#  ·  F#  ·  A#');
  assert.equal(w.key('D').getAttribute('aria-pressed'), 'true');
  w.key('G').click();
  assert.deepEqual([w.key('G').classList.contains('on'), w.key('G').getAttribute('aria-pressed')], [false, 'false']);
  ['D', 'C#', 'F#', 'A#'].forEach((n) => w.key(n).click());
  assert.equal(w.text('list'), 'none — tap a key');
  const x = keys({ label: '<b>l</b>', title: '<i>t</i>', highlight: ['C'] }, { reduced: true });
  assert.equal(x.root.querySelectorAll('.pg-kb-pill b, i').length, 0);
  assert.ok(x.root.classList.contains('pg-kb-reduce'));
});
