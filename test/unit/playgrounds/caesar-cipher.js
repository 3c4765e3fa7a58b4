import test from 'node:test';
import assert from 'node:assert/strict';
import family, { shiftOf } from '../../../src/lib/playgrounds/caesar-cipher.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function cc(params, opts) {
  const w = mountPage('caesar-cipher', params, opts);
  const set = (text, shift) => {
    if (text !== undefined) w.type(w.role('text'), text);
    if (shift !== undefined) w.type(w.role('shift'), String(shift));
    return [w.text('out'), w.text('shiftval'), w.text('dec')];
  };
  return { ...w, set };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'language' });
  assert.equal(cc(family.presets[0].params).text('out'), 'Yhql, ylgl, ylfl');
  const crack = cc(family.presets[1].params);
  assert.equal(crack.set(undefined, 13)[0], 'The quick brown fox jumps over the lazy dog');
});

test('shifting: letters wrap within their case, everything else stays; the hint names the decode shift', () => {
  const w = cc({ text: '' });
  const cases = [
    ['Veni', 3, ['Yhql', '3', '23']],
    ['Veni', 0, ['Veni', '0', '0']],
    ['xyz XYZ', 3, ['abc ABC', '3', '23']],
    ['café 2024!', 1, ['dbgé 2024!', '1', '25']],
    ['Zebra', 25, ['Ydaqz', '25', '1']],
    ['', 7, ['', '7', '19']],
  ];
  for (const [text, shift, want] of cases) assert.deepEqual(w.set(text, shift), want, text + ' ' + shift);
  // Shift 13 twice gives the message back.
  const once = w.set('Hello, World', 13)[0];
  assert.equal(w.set(once, 13)[0], 'Hello, World');
});

test('parameters: the shift is rounded and clamped, missing or not a number is 0; the message is the input value', () => {
  for (const [given, want] of [[3, 3], [2.6, 3], [-4, 0], [40, 25], ['7', 7], ['x', 0], [undefined, 0], [null, 0]]) assert.equal(shiftOf(given), want, String(given));
  const w = cc({ text: 'Abc "q" <b>', shift: 99 });
  assert.equal(w.role('text').value, 'Abc "q" <b>');
  assert.deepEqual([w.role('shift').value, w.text('shiftval'), w.text('dec'), w.text('out')], ['25', '25', '1', 'Zab "p" <a>']);
  assert.equal(cc({ text: 42, shift: 1 }).role('text').value, '');
  assert.equal(w.role('text').getAttribute('placeholder'), 'Type a message…');
});
