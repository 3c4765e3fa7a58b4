import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanSwitches } from '../../../src/lib/playgrounds/toggle-switches.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const five = (onAt = []) => Array.from({ length: 5 }, (_, i) => ({ label: 'S' + i, on: onAt.includes(i) }));

function ts(params, opts) {
  const w = mountPage('toggle-switches', params, opts);
  const rows = w.roles('switch');
  const state = () => rows.map((r) => (r.getAttribute('aria-checked') === 'true' && r.classList.contains('on') ? 1 : 0)).join('');
  return { ...w, rows, state };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'ui' });
  assert.equal(ts(family.presets[0].params).text('count'), '2 of 6 ticked: that is your kind of holiday.');
  assert.equal(ts(family.presets[1].params).text('count'), '0 of 5 are dealbreakers for you.');
});

test('summary templates: {n} and {m}, and N and M as words of their own', () => {
  const cases = [
    ['', '3 of 5 on'],
    ['   ', '3 of 5 on'],
    ['{n}/{m} picked', '3/5 picked'],
    ['N of M matter', '3 of 5 matter'],
    ['NM, Name and MEN stay; N and {n} and M and {m}', 'NM, Name and MEN stay; 3 and 3 and 5 and 5'],
    ['N1 and _M stay; {m}{n}N', 'N1 and _M stay; 533'],
  ];
  for (const [summary, want] of cases) assert.equal(ts({ switches: five([0, 2, 4]), summary }).text('count'), want, summary);
});

test('clicks toggle a switch, its aria-checked and the count', () => {
  const w = ts({ switches: five([1]) });
  assert.deepEqual([w.state(), w.text('count')], ['01000', '1 of 5 on']);
  w.rows[1].click();
  w.rows[3].click();
  w.rows[4].click();
  assert.deepEqual([w.state(), w.text('count')], ['00011', '2 of 5 on']);
  assert.ok(w.rows.every((r) => r.getAttribute('role') === 'switch'));
});

test('switches: only true starts on, labels that are not text are dropped before the first ten are kept', () => {
  assert.deepEqual(cleanSwitches([{ label: 'a', on: 'true' }, { label: 5, on: true }, { on: true }, 'b', { label: 'c', on: true }]),
    [{ label: 'a', on: false }, { label: 'c', on: true }]);
  const many = [{ label: 7 }, ...Array.from({ length: 12 }, (_, i) => ({ label: 'x' + i }))];
  assert.equal(cleanSwitches(many).length, 10);
  assert.equal(cleanSwitches(many)[0].label, 'x0');
  const none = ts({ switches: [{ label: 1 }] });
  assert.deepEqual([none.rows.length, none.text('count')], [0, '0 of 0 on']);
  const x = ts({ switches: [{ label: '<b>a</b>' }, { label: 'b' }] }, { reduced: true });
  assert.equal(x.rows[0].querySelector('.pg-ts-label').textContent, '<b>a</b>');
  assert.ok(x.root.classList.contains('pg-ts-reduce'));
});
