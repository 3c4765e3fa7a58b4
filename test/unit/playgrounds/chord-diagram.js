import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanChords } from '../../../src/lib/playgrounds/chord-diagram.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function board(params, opts) {
  const w = mountPage('chord-diagram', params, opts);
  const svg = w.role('svg');
  const lines = () => [...svg.querySelectorAll('line')];
  const frets = () => lines().filter((l) => l.getAttribute('x1') === '30' && l.getAttribute('x2') === '170');
  const dots = () => [...svg.querySelectorAll('circle')].filter((c) => c.getAttribute('r') === '8').map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]);
  const rings = () => [...svg.querySelectorAll('circle')].filter((c) => c.getAttribute('r') === '6').map((c) => Number(c.getAttribute('cx')));
  const muted = () => [...svg.querySelectorAll('text')].map((t) => Number(t.getAttribute('x')));
  return { ...w, frets, dots, rings, muted, lines };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'music' });
  const w = board(family.presets[0].params);
  assert.equal(w.text('readout'), 'E minor');
  assert.deepEqual(w.dots(), [[58, 113.75], [86, 113.75]]);
});

test('G as 3 2 0 0 0 3: four rows, three open rings and three dots on their strings', () => {
  const w = board({ chords: [{ name: 'G', frets: [3, 2, 0, 0, 0, 3] }, { name: 'X', frets: [] }] });
  assert.equal(w.frets().length, 5);
  assert.deepEqual(w.frets().map((l) => l.getAttribute('stroke-width')), ['4', '1.5', '1.5', '1.5', '1.5']);
  assert.deepEqual(w.frets().map((l) => Number(l.getAttribute('y1'))), [50, 92.5, 135, 177.5, 220]);
  // Rows of 170 / 4: fret f sits at 50 + (f − 0.5) × 42.5.
  assert.deepEqual(w.dots(), [[30, 156.25], [58, 113.75], [170, 156.25]]);
  assert.deepEqual(w.rings(), [86, 114, 142]);
  assert.deepEqual(w.muted(), []);
  const strings = w.lines().filter((l) => l.getAttribute('y1') === '50' && l.getAttribute('x1') === l.getAttribute('x2'));
  assert.deepEqual(strings.map((l) => Number(l.getAttribute('x1'))), [30, 58, 86, 114, 142, 170]);
  assert.ok(strings.every((l) => l.getAttribute('y2') === '220'));
});

test('frets: a seventh fret draws seven rows; text numbers count; bad, missing and extra values are muted or dropped', () => {
  const w = board({ chords: [{ name: 'High', frets: [-1, 7, 'x', 0, '2', 5.6] }, { name: 'b', frets: [0, 0, 0, 0, 0, 0] }] });
  assert.equal(w.frets().length, 8);
  assert.deepEqual(w.muted(), [30, 86]);
  assert.deepEqual(w.rings(), [114]);
  const h = 170 / 7;
  assert.deepEqual(w.dots().map(([x, y]) => [x, Math.round(y * 100) / 100]), [[58, Math.round((50 + 6.5 * h) * 100) / 100], [142, Math.round((50 + 1.5 * h) * 100) / 100], [170, Math.round((50 + 5.5 * h) * 100) / 100]]);
  assert.deepEqual(cleanChords(['Am', { frets: [1, 2, 3, 4, 5, 6, 7] }, { name: 'n', frets: 'no' }, { name: 'o', frets: [-3, 0] }]), [
    { name: '?', frets: [-1, -1, -1, -1, -1, -1] },
    { name: '?', frets: [1, 2, 3, 4, 5, 6] },
    { name: 'n', frets: [-1, -1, -1, -1, -1, -1] },
    { name: 'o', frets: [-3, 0, -1, -1, -1, -1] },
  ]);
  // A value below −1 draws nothing on its string.
  const odd = board({ chords: [{ name: 'o', frets: [-3, 0] }, { name: 'p', frets: [1] }] });
  assert.deepEqual([odd.rings(), odd.muted(), odd.dots()], [[58], [86, 114, 142, 170], []]);
  assert.equal(cleanChords(Array.from({ length: 12 }, () => ({ name: 'c', frets: [] }))).length, 10);
});

test('buttons draw their chord and press only themselves; no chords leaves the row and board empty', () => {
  const w = board(family.presets[0].params);
  const buttons = w.roles('chord');
  buttons[3].click();
  assert.equal(w.text('readout'), 'G major');
  assert.deepEqual(buttons.map((b) => b.getAttribute('aria-pressed')), ['false', 'false', 'false', 'true', 'false']);
  buttons[4].click();
  assert.deepEqual(w.muted(), [30, 58]);
  const none = board({ chords: [] });
  assert.equal(none.role('svg').children.length, 0);
  assert.equal(none.roles('chord').length, 0);
  const x = board({ title: '<b>t</b>', chords: [{ name: '<i>C</i>', frets: [] }, { name: 'D', frets: [] }] });
  assert.equal(x.text('readout'), '<i>C</i>');
  assert.equal(x.root.querySelectorAll('i, .pg-cd-title b').length, 0);
  assert.ok(board(family.presets[1].params, { reduced: true }).root.classList.contains('pg-cd-reduce'));
});
