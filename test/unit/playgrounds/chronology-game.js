import test from 'node:test';
import assert from 'node:assert/strict';
import family, { chronologyEvents } from '../../../src/lib/playgrounds/chronology-game.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const rows = (w) => [...w.q('list').children];
const labels = (w) => rows(w).map((r) => r.querySelector('.pg-cg-label').textContent);
const moveBtn = (w, label, dir) => w.q('list').querySelector('[aria-label="Move ' + label + ' ' + dir + '"]');
const events = [{ label: 'B', year: 1900 }, { label: 'A', year: 1800 }, { label: 'C', year: 2000 }];
// Sort the list into the wanted order with the up buttons, as a reader would.
function arrange(w, wanted) {
  wanted.forEach((label, target) => {
    while (labels(w).indexOf(label) > target) w.click(moveBtn(w, label, 'up'));
  });
}

test('the family keeps the contract over its presets and Blank; under two events nothing is dealt', () => {
  checkContract(family, ['Order these inventions', 'When did they happen?']);
  const w = mount('chronology-game', { events: [{ label: 'Only', year: 1 }, { label: ' ', year: 2 }, { label: 'No year', year: 'soon' }] });
  w.click(w.q('check'));
  w.click(w.q('shuffle'));
  assert.deepEqual([rows(w).length, w.text('feedback')], [0, '']);
});

test('events: labelled, with years read as numbers, at most eight', () => {
  assert.deepEqual(chronologyEvents([{ label: 'a', year: '1969' }, { label: 5, year: 1 }, { label: 'b', year: null }, { label: 'c', year: 7 }]),
    [{ label: 'a', year: 1969 }, { label: 'c', year: 7 }]);
  assert.equal(chronologyEvents(Array.from({ length: 9 }, (_, i) => ({ label: 'e' + i, year: i }))).length, 8);
});

test('the opening order is never already right; the reshuffle gives up after thirty more tries', () => {
  for (let n = 0; n < 20; n++) assert.notDeepEqual(labels(mount('chronology-game', { events })), ['A', 'B', 'C']);
  // Draws of 0.99 leave every shuffle as it was; the true order is dealt after 31 shuffles of 2 draws each.
  const stuck = mount('chronology-game', { events: [{ label: 'A', year: 1 }, { label: 'B', year: 2 }, { label: 'C', year: 3 }] }, { random: Array(70).fill(0.99) });
  assert.deepEqual(labels(stuck), ['A', 'B', 'C']);
  assert.equal(stuck.randoms.length, 70 - 62);
});

test('rows: numbers, labels, hidden years, move buttons disabled at the ends; a move swaps and keeps focus', () => {
  const w = mount('chronology-game', { events });
  const first = rows(w)[0];
  assert.equal(first.querySelector('.pg-cg-pos').textContent, '1');
  assert.equal(first.querySelector('button').disabled, true);
  assert.equal(rows(w).at(-1).querySelectorAll('button')[1].disabled, true);
  const top = labels(w)[0];
  w.click(moveBtn(w, top, 'down'));
  assert.equal(labels(w)[1], top);
  assert.equal(w.doc.activeElement, moveBtn(w, top, 'down').disabled ? moveBtn(w, top, 'up') : moveBtn(w, top, 'down'));
});

test('checking: a wrong order scores each place, a right one says spot on; moves wait for Shuffle again', () => {
  const w = mount('chronology-game', { events });
  arrange(w, ['C', 'A', 'B']);
  w.click(w.q('check'));
  assert.deepEqual([w.text('feedback'), w.q('feedback').className], ['0 of 3 in the right place', 'pg-cg-feedback no']);
  assert.deepEqual(rows(w).map((r) => [r.className.replace('pg-cg-row ', ''), r.querySelector('.pg-cg-mark').textContent]), [['no', '✗'], ['no', '✗'], ['no', '✗']]);
  assert.ok(w.q('list').classList.contains('checked'));
  assert.equal(w.q('list').querySelectorAll('button').length, 0);
  assert.deepEqual(rows(w).map((r) => r.querySelector('.pg-cg-year').textContent), ['2000', '1800', '1900']);
  w.click(w.q('shuffle'));
  assert.deepEqual([w.text('feedback'), w.q('list').classList.contains('checked')], ['', false]);
  arrange(w, ['A', 'C', 'B']);
  w.click(w.q('check'));
  assert.equal(w.text('feedback'), '1 of 3 in the right place');
  w.click(w.q('shuffle'));
  arrange(w, ['A', 'B', 'C']);
  w.click(w.q('check'));
  assert.deepEqual([w.text('feedback'), w.q('feedback').className], ['✓ spot on — all in order', 'pg-cg-feedback ok']);
  assert.ok(rows(w).every((r) => r.classList.contains('ok')));
});

test('events of the same year must keep the order they were listed in', () => {
  const w = mount('chronology-game', { events: [{ label: 'First', year: 1969 }, { label: 'Second', year: 1969 }, { label: 'Before', year: 1900 }] });
  arrange(w, ['Before', 'Second', 'First']);
  w.click(w.q('check'));
  assert.equal(w.text('feedback'), '1 of 3 in the right place');
  w.click(w.q('shuffle'));
  arrange(w, ['Before', 'First', 'Second']);
  w.click(w.q('check'));
  assert.equal(w.text('feedback'), '✓ spot on — all in order');
});
