import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/odometer.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

// The eased value a frame shows `elapsed` ms after the first frame, grouped as en-GB writes it.
const eased = (target, elapsed, duration) => Math.round(target * (1 - Math.pow(1 - elapsed / duration, 3))).toLocaleString('en-GB');

const run = (params, opts) => {
  const w = mountWidget('odometer', params, opts);
  return { ...w, val: () => w.$('.pg-od-val').textContent, frames: () => w.pending().filter((k) => k === 'frame').length };
};

test('contract, presets and the first preset counting up', () => {
  assertContract(family, ['Seconds in a day', 'Heartbeats in a year']);
  const w = run(family.presets[0].params);
  assert.equal(w.val(), '0');
  assert.equal(w.text('[data-role="num"]'), '0 s');
  w.advance(16);
  assert.equal(w.val(), '0');
  // Frames fall every 16 ms from the first one: 47 frames on, 752 ms have passed.
  w.advance(752);
  assert.equal(w.val(), eased(86400, 752, 1500));
  assert.equal(w.val(), '75,686');
  w.advance(800);
  assert.equal(w.val(), '86,400');
  assert.equal(w.frames(), 0);
});

test('values: the exact target rounded and grouped; text and bounds fall back to defaults', () => {
  const cases = [
    [{ target: 1234567.6 }, '1,234,568'],
    [{ target: -2500.4 }, '-2,500'],
    [{ target: 'warm' }, '0'],
    [{ target: '12' }, '12'],
    [{}, '0'],
    [{ target: -0.3 }, '0'],
  ];
  for (const [params, want] of cases) {
    const w = run({ ...params, duration: 'slow' });
    w.advance(1600);
    assert.equal(w.val(), want, JSON.stringify(params));
  }
  assert.match(family.build({ duration: 50 }, 'w').jsBody, /DURATION=200;/);
  assert.match(family.build({ duration: 1e6 }, 'w').jsBody, /DURATION=10000;/);
  assert.match(family.build({ duration: 'slow' }, 'w').jsBody, /DURATION=1500;/);
});

test('reduced motion shows the final number at once; Reveal again restarts one loop; removal ends it', async () => {
  const r = run({ target: 1234567.6, prefix: '<£>', caption: 'c & d' }, { reduce: true });
  assert.equal(r.val(), '1,234,568');
  assert.equal(r.frames(), 0);
  assert.equal(r.root.classList.contains('pg-od-reduce'), true);
  assert.equal(r.$('.pg-od-fix').textContent, '<£>');
  assert.equal(r.$('.pg-od-caption').textContent, 'c & d');
  const w = run({ target: 1000, duration: 1000 });
  w.advance(2000);
  w.click('[data-role="again"]');
  w.click('[data-role="again"]');
  assert.equal(w.frames(), 1);
  w.advance(16);
  assert.equal(w.val(), '0');
  w.advance(496);
  assert.equal(w.val(), eased(1000, 496, 1000));
  w.root.remove();
  await new Promise((res) => setImmediate(res));
  assert.equal(w.frames(), 0);
  w.advance(1000);
  assert.equal(w.val(), eased(1000, 496, 1000));
});
