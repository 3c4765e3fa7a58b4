import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/countdown.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

// Mounts in the reader's time zone `tz` at the instant `now`.
function run(params, now, tz = 'UTC') {
  const saved = process.env.TZ;
  process.env.TZ = tz;
  const w = mountWidget('countdown', params, { now });
  const read = () => (w.role('done').hidden
    ? ['days', 'hours', 'mins', 'secs'].map((r) => w.text(w.role(r))).join(' ')
    : 'done: ' + w.role('done').textContent);
  const restore = () => { process.env.TZ = saved; };
  return { ...w, read, restore };
}

test('contract, presets and the first preset ticking down', (t) => {
  assertContract(family, ['Countdown to 2030', 'New Year']);
  const w = run(family.presets[0].params, '2029-12-30T22:58:57Z');
  t.after(w.restore);
  assert.equal(w.read(), '1 01 01 03');
  w.advance(3000);
  assert.equal(w.read(), '1 01 01 00');
  w.advance(1000);
  assert.equal(w.read(), '1 01 00 59');
  w.advance(60000);
  assert.equal(w.read(), '1 00 59 59');
  // the last seconds, from a mount near the end (each second is a tick of the clock)
  const end = run(family.presets[0].params, '2029-12-31T23:59:58Z');
  t.after(end.restore);
  assert.equal(end.read(), '0 00 00 02');
  end.advance(1000);
  assert.equal(end.read(), '0 00 00 01');
  end.advance(1000);
  assert.equal(end.read(), 'done: Welcome to the 2030s.');
  assert.equal(end.role('grid').hidden, true);
  assert.deepEqual(end.pending(), []);
});

test('a date-only target ends at the reader’s midnight; other texts go to the date parser', (t) => {
  const cases = [
    ['UTC', '2030-01-01', '2029-12-31T23:00:00Z', '0 01 00 00'],
    // 22:00 on New Year’s Eve in New York: two hours left, though UTC midnight has passed.
    ['America/New_York', '2030-01-01', '2030-01-01T03:00:00Z', '0 02 00 00'],
    // 00:30 on New Year’s Day in Tokyo: here, though UTC midnight is still hours away.
    ['Asia/Tokyo', '2030-01-01', '2029-12-31T15:30:00Z', 'done: It’s here.'],
    ['Asia/Kolkata', '2030-7-4', '2030-07-03T18:00:00Z', '0 00 30 00'],
    ['America/New_York', '2030-01-01T09:00', '2030-01-01T13:59:30Z', '0 00 00 30'],
    ['America/New_York', '2030-01-01T00:00:00Z', '2029-12-31T23:00:00Z', '0 01 00 00'],
    ['UTC', '2020-01-01', '2029-12-31T23:00:00Z', 'done: It’s here.'],
    ['UTC', 'next Tuesday-ish', '2029-12-31T23:00:00Z', 'done: Set a target date'],
    ['UTC', '2030-02-30', '2029-12-31T23:00:00Z', 'done: Set a target date'],
    ['UTC', '', '2029-12-31T23:00:00Z', 'done: Set a target date'],
  ];
  for (const [tz, target, now, want] of cases) {
    const w = run({ target }, now, tz);
    t.after(w.restore);
    assert.equal(w.read(), want, tz + ' ' + target);
    if (want.startsWith('done')) assert.deepEqual(w.pending(), [], target);
    w.restore();
  }
});

test('one ticking timer per widget: a second run replaces it, removal stops it', async (t) => {
  const w = run({ target: '2031-06-01', doneText: '', title: '<b>x</b>' }, '2030-06-01T00:00:00Z');
  t.after(w.restore);
  assert.equal(w.read(), '365 00 00 00');
  assert.equal(w.$('.pg-cd-title').textContent, '<b>x</b>');
  assert.equal(w.role('done').textContent, '');
  w.rerun();
  assert.deepEqual(w.pending(), ['interval']);
  w.advance(1000);
  assert.equal(w.read(), '364 23 59 59');
  w.root.remove();
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(w.pending(), []);
});
