import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/bpm-tap.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

// Taps with a pointer after each wait in ms (the first wait before the first tap).
function run(params, opts) {
  const w = mountWidget('bpm-tap', params, opts);
  const read = () => w.text(w.role('bpm')) + ' | ' + w.text(w.role('meta'));
  const taps = (...waits) => { for (const ms of waits) { w.advance(ms); w.fire(w.role('tap'), 'pointerdown'); } return read(); };
  return { ...w, read, taps, pulsing: () => w.$('.pg-bt-dot').classList.contains('is-pulse') };
}

test('contract, presets and the first preset: two taps 500 ms apart read 120 BPM', () => {
  assertContract(family, ['Find the tempo', 'Is it really 120 BPM?']);
  const w = run(family.presets[0].params);
  assert.equal(w.read(), '— | Keep tapping…');
  assert.equal(w.taps(0), '— | Keep tapping…');
  assert.equal(w.taps(500), '120 | Averaging 2 taps');
  assert.equal(w.taps(400, 600), '120 | Averaging 4 taps');
  assert.equal(w.pulsing(), true);
  w.advance(359);
  assert.equal(w.pulsing(), true);
  w.advance(1);
  assert.equal(w.pulsing(), false);
  w.click('[data-role="reset"]');
  assert.equal(w.read(), '— | Keep tapping…');
});

test('a pause over two seconds starts again; the ninth gap pushes the first out', () => {
  const w = run({});
  assert.equal(w.taps(0, 500, 2000), '48 | Averaging 3 taps');
  assert.equal(w.taps(2001), '— | Keep tapping…');
  assert.equal(w.taps(250), '240 | Averaging 2 taps');
  const nine = run({});
  // A first gap of 1000 ms, then eight of 500: once it is pushed out, all eight average 500.
  assert.equal(nine.taps(0, 1000, 500, 500, 500, 500, 500, 500, 500), '107 | Averaging 9 taps');
  assert.equal(nine.taps(500), '120 | Averaging 9 taps');
});

test('keys and clicks: Enter and Space tap once each; a click right after is the same tap, a lone click counts', () => {
  const w = run({});
  const key = (k, extra = {}) => w.role('tap').dispatchEvent(new w.win.KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...extra }));
  key('Enter');
  w.advance(500);
  key(' ');
  w.click('[data-role="tap"]');
  assert.equal(w.read(), '120 | Averaging 2 taps');
  w.advance(100);
  key(' ', { repeat: true });
  assert.equal(w.read(), '120 | Averaging 2 taps');
  w.advance(1400);
  w.click('[data-role="tap"]');
  assert.equal(w.read(), '60 | Averaging 3 taps');
  const r = run({ title: '<b>t</b>' }, { reduce: true });
  r.taps(0, 500);
  assert.equal(r.pulsing(), false);
  assert.deepEqual(r.pending(), []);
  assert.equal(r.root.classList.contains('pg-bt-reduce'), true);
  assert.equal(r.$('.pg-bt-title').textContent, '<b>t</b>');
});
