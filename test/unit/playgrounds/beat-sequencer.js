import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanTracks, stepsOf, bpmOf } from '../../../src/lib/playgrounds/beat-sequencer.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function seq(params, opts) {
  const w = mountPage('beat-sequencer', params, { clock: true, ...opts });
  const cells = () => w.roles('cell');
  const cell = (row, step) => w.root.querySelectorAll('.pg-bs-row')[row].querySelectorAll('[data-role="cell"]')[step];
  const cur = () => [...new Set(cells().filter((c) => c.classList.contains('cur')).map((c) => c.dataset.step))].join(',');
  return { ...w, cells, cell, cur };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'music' });
  const w = seq(family.presets[0].params);
  assert.equal(w.cells().length, 48);
  assert.equal(w.root.querySelector('.pg-bs-tempo').textContent, '124 BPM');
  assert.equal(w.role('grid').style.getPropertyValue('--steps'), '16');
});

test('coercion: tracks, steps and tempo', () => {
  const tracks = [[['a', null, 'b'], ['a', 'b']], [['solo'], ['Kick', 'Snare', 'Hi-hat']], [undefined, ['Kick', 'Snare', 'Hi-hat']],
    [[1, 2, 3, 4, 5, 6], ['1', '2', '3', '4', '5']]];
  for (const [given, want] of tracks) assert.deepEqual(cleanTracks(given), want, JSON.stringify(given));
  const steps = [[12.4, 12], [4, 8], [40, 16], [0, 16], ['x', 16], ['10', 10], [undefined, 16]];
  for (const [given, want] of steps) assert.equal(stepsOf(given), want, String(given));
  const bpm = [[120, 120], [10, 30], [500, 240], [0, 100], ['fast', 100], [99.5, 100]];
  for (const [given, want] of bpm) assert.equal(bpmOf(given), want, String(given));
});

test('cells toggle on and off with aria-pressed', () => {
  const w = seq({ tracks: ['K', 'S'], steps: 8 });
  assert.equal(w.cell(1, 3).getAttribute('aria-label'), 'S, step 4');
  w.cell(1, 3).click();
  assert.deepEqual([w.cell(1, 3).classList.contains('on'), w.cell(1, 3).getAttribute('aria-pressed')], [true, 'true']);
  w.cell(1, 3).click();
  assert.deepEqual([w.cell(1, 3).classList.contains('on'), w.cell(1, 3).getAttribute('aria-pressed')], [false, 'false']);
  // After a second run of the script a tap still toggles once.
  w.again();
  w.cell(0, 0).click();
  assert.equal(w.cell(0, 0).classList.contains('on'), true);
});

test('the playhead: every 125 ms at 120 BPM, wrapping after the last column; Stop clears it', () => {
  const w = seq({ tracks: ['K', 'S'], steps: 12, bpm: 120 });
  w.role('play').click();
  assert.deepEqual([w.cur(), w.text('play'), w.role('play').classList.contains('playing')], ['0', 'Stop', true]);
  w.clock.tick(124);
  assert.equal(w.cur(), '0');
  w.clock.tick(1);
  assert.equal(w.cur(), '1');
  w.clock.tick(125 * 10);
  assert.equal(w.cur(), '11');
  w.clock.tick(125);
  assert.equal(w.cur(), '0');
  // Toggling while playing shows on the next pass.
  w.cell(0, 2).click();
  w.clock.tick(250);
  assert.ok(w.cell(0, 2).classList.contains('on') && w.cell(0, 2).classList.contains('cur'));
  w.role('play').click();
  assert.deepEqual([w.cur(), w.text('play'), w.role('play').classList.contains('playing'), w.clock.pending()], ['', 'Play', false, 0]);
});

test('a second run clears the first run\'s interval; removing the widget stops the playhead', () => {
  const w = seq({ tracks: ['K', 'S'], bpm: 60 });
  w.role('play').click();
  assert.equal(w.clock.pending(), 1);
  w.again();
  assert.equal(w.clock.pending(), 0);
  assert.equal(w.text('play'), 'Play');
  w.role('play').click();
  w.root.remove();
  w.clock.tick(1000);
  assert.equal(w.clock.pending(), 0);
  const r = seq({ tracks: ['K', 'S'] }, { reduced: true });
  assert.ok(r.root.classList.contains('pg-bs-reduce'));
  r.role('play').click();
  r.clock.tick(150);
  assert.equal(r.cur(), '1');
});
