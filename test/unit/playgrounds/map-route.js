import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/map-route.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const stops = [
  { name: 'A', x: 10, y: 50, note: 'first' },
  { name: 'B', x: 90, y: 50 },
  { name: '', x: 'far', y: 5 },
];

function route(params, opts) {
  const w = mountPage('map-route', params, { clock: true, ...opts });
  const groups = () => [...w.role('svg').querySelectorAll('g')];
  const active = () => groups().findIndex((g) => g.classList.contains('is-active'));
  const dot = () => [w.role('svg').querySelector('.pg-mr-dot').getAttribute('cx'), w.role('svg').querySelector('.pg-mr-dot').getAttribute('cy')].map(Number);
  return { ...w, groups, active, dot };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = route(family.presets[0].params);
  assert.equal(w.groups().length, 6);
  assert.equal(w.text('readout'), 'Stop 1: Termini station — Drop the bags and pick up a travel card.');
});

test('drawing: points at (x, y × 0.64), numbered rings, names above or below near the top edge', () => {
  const w = route({ stops });
  assert.equal(w.role('svg').querySelector('polyline').getAttribute('points'), '10,32 90,32 0,3.2');
  const g = w.groups();
  assert.deepEqual(g.map((x) => x.querySelector('circle').getAttribute('cx') + ',' + x.querySelector('circle').getAttribute('cy')), ['10,32', '90,32', '0,3.2']);
  assert.deepEqual(g.map((x) => x.querySelector('.pg-mr-num').textContent), ['1', '2', '3']);
  assert.deepEqual(g.map((x) => x.querySelector('.pg-mr-name').getAttribute('y')), ['28.4', '28.4', '9.6']);
  assert.deepEqual(g.map((x) => [x.getAttribute('role'), x.getAttribute('tabindex')]), [['button', '0'], ['button', '0'], ['button', '0']]);
  // y 12.5 draws at 8: still above; just under draws below.
  const edge = route({ stops: [{ name: 'a', x: 1, y: 12.5 }, { name: 'b', x: 2, y: 12.4 }] });
  assert.deepEqual(edge.groups().map((x) => x.querySelector('.pg-mr-name').getAttribute('y')), ['4.4', '14.34']);
  // Out-of-range positions clamp to 0..100.
  const clamp = route({ stops: [{ name: 'a', x: -5, y: 140 }, { name: 'b', x: 120, y: '50' }] });
  assert.equal(clamp.role('svg').querySelector('polyline').getAttribute('points'), '0,64 100,32');
});

test('tapping or Enter on a stop arrives there: marks, traveller and readout', () => {
  const w = route({ stops });
  assert.deepEqual([w.active(), w.dot()], [0, [10, 32]]);
  w.groups()[1].dispatchEvent(new w.win.MouseEvent('click', { bubbles: true }));
  assert.deepEqual([w.active(), w.dot(), w.text('readout')], [1, [90, 32], 'Stop 2: B']);
  assert.equal(w.key(w.groups()[2], 'Enter').defaultPrevented, true);
  assert.deepEqual([w.active(), w.text('readout')], [2, 'Stop 3: Unnamed']);
  assert.equal(w.role('readout').querySelector('b').textContent, 'Unnamed');
});

test('Play moves the traveller along each leg over 700 ms on frames; a second press is ignored; a tap mid-journey does not stop it', () => {
  const w = route({ stops });
  w.role('play').click();
  assert.equal(w.role('play').disabled, true);
  w.role('play').click();
  w.clock.tick(16 + 350);
  const [x] = w.dot();
  assert.ok(x > 45 && x < 55, String(x));
  assert.equal(w.active(), 0);
  w.clock.tick(360);
  assert.deepEqual([w.active(), w.dot()], [1, [90, 32]]);
  w.groups()[0].dispatchEvent(new w.win.MouseEvent('click', { bubbles: true }));
  assert.equal(w.active(), 0);
  w.clock.tick(800);
  assert.deepEqual([w.active(), w.text('readout'), w.role('play').disabled], [2, 'Stop 3: Unnamed', false]);
  assert.equal(w.clock.pending(), 0);
});

test('reduced motion steps stop to stop every 500 ms; removing the widget ends the journey', () => {
  const w = route({ stops }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-mr-reduce'));
  w.groups()[2].dispatchEvent(new w.win.MouseEvent('click', { bubbles: true }));
  w.role('play').click();
  assert.equal(w.active(), 0);
  w.clock.tick(499);
  assert.equal(w.active(), 0);
  w.clock.tick(1);
  assert.equal(w.active(), 1);
  w.clock.tick(500);
  assert.deepEqual([w.active(), w.role('play').disabled, w.clock.pending()], [2, false, 0]);
  const gone = route({ stops });
  gone.role('play').click();
  gone.root.remove();
  gone.clock.tick(2000);
  assert.equal(gone.clock.pending(), 0);
  assert.deepEqual(gone.dot(), [10, 32]);
});

test('fewer than two stops: an empty map and readout, Play does nothing', () => {
  const w = route({ stops: [{ name: 'only', x: 5, y: 5 }] });
  assert.equal(w.role('svg').children.length, 0);
  assert.equal(w.text('readout'), '');
  w.role('play').click();
  assert.equal(w.role('play').disabled, false);
  const x = route({ title: '<b>t</b>', caption: '<i>c</i>', stops: [{ name: '<img src=x>', x: 1, y: 1, note: '<u>n</u>' }, { name: 'b', x: 2, y: 2 }] });
  assert.equal(x.root.querySelectorAll('.pg-mr-title b, i, img, u').length, 0);
  assert.equal(x.text('readout'), 'Stop 1: <img src=x> — <u>n</u>');
  assert.equal(route({ stops: Array.from({ length: 10 }, (_, i) => ({ name: 's' + i, x: i, y: i })) }).groups().length, 8);
});
