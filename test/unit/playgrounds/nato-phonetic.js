import test from 'node:test';
import assert from 'node:assert/strict';
import family, { WORDS } from '../../../src/lib/playgrounds/nato-phonetic.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function nato(params, opts) {
  const w = mountPage('nato-phonetic', params, opts);
  // The output as text: a chip as "char–Word", a break as "|".
  const read = (s) => {
    w.type(w.role('in'), s);
    return [...w.role('out').children].map((c) => (c.classList.contains('pg-nato-br') ? '|'
      : c.classList.contains('pg-nato-empty') ? c.textContent
        : c.querySelector('.pg-nato-ch').textContent + '–' + c.querySelector('.pg-nato-word').textContent)).join(' ');
  };
  return { ...w, read };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'language' });
  const w = nato(family.presets[1].params);
  assert.equal(w.role('in').getAttribute('placeholder'), 'SW1A 1AA');
  assert.equal(w.read('SW1A 1AA'), 'S–Sierra W–Whiskey 1–One A–Alpha | 1–One A–Alpha A–Alpha');
});

test('the code words: the 26 letters of the NATO alphabet and plain English digits', () => {
  assert.equal([...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].map((c) => WORDS[c]).join(' '), 'Alpha Bravo Charlie Delta Echo Foxtrot Golf Hotel India Juliett Kilo Lima Mike '
    + 'November Oscar Papa Quebec Romeo Sierra Tango Uniform Victor Whiskey X-ray Yankee Zulu');
  assert.equal(Object.keys(WORDS).length, 36);
  assert.equal([...'0123456789'].map((d) => WORDS[d]).join(' '), 'Zero One Two Three Four Five Six Seven Eight Nine');
});

test('chips follow each keystroke; spaces and tabs break lines, never first and never twice; other characters are skipped', () => {
  const w = nato({ placeholder: '' });
  assert.equal(w.role('in').getAttribute('placeholder'), 'Type your name…');
  const cases = [
    ['Ab 1', 'A–Alpha b–Bravo | 1–One'],
    ['   Jo', 'J–Juliett o–Oscar'],
    ['a  b', 'a–Alpha | b–Bravo'],
    ['a\tb', 'a–Alpha | b–Bravo'],
    ['é-è!', '…'],
    ['x-ray!', 'x–X-ray r–Romeo a–Alpha y–Yankee'],
    ['a ! b', 'a–Alpha | b–Bravo'],
    ['', '…'],
  ];
  for (const [typed, want] of cases) assert.equal(w.read(typed), want, JSON.stringify(typed));
  assert.ok(w.role('out').querySelector('.pg-nato-empty'));
});
