import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/time-since.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const view = (w) => ({
  date: w.q('date').hidden ? null : w.text('date'), years: w.q('elapsed').hidden ? null : w.text('years'), days: w.text('days'),
  clock: w.text('clock'), msg: w.q('msg').hidden ? null : w.text('msg'),
});
// Runs a test body in a time zone, restoring the process's own afterwards.
function inZone(tz, fn) {
  const before = process.env.TZ;
  process.env.TZ = tz;
  try { fn(); } finally {
    if (before === undefined) delete process.env.TZ; else process.env.TZ = before;
  }
}

test('the family keeps the contract over its presets and Blank', () => {
  const [moon, web, blank] = checkContract(family, ['Since the Moon landing', 'Since the Web went public']);
  assert.equal(moon.root.querySelector('.pg-ts-event').textContent, 'Apollo 11 touched down on the Moon');
  assert.match(view(web).years, /^\d+$/);
  assert.equal(view(blank).msg, 'That date doesn’t look right.');
});

test('a date alone is the reader’s own midnight, west and east of UTC alike', () => {
  for (const tz of ['America/Los_Angeles', 'Asia/Tokyo', 'UTC']) {
    inZone(tz, () => {
      const now = new Date(1994, 3, 30, 0, 0, 5).getTime();
      const w = mount('time-since', { event: 'Web', date: '1993-04-30' }, { now });
      assert.deepEqual(view(w), { date: '30 April 1993', years: '0', days: '365', clock: '00:00:05', msg: null }, tz);
      const month = mount('time-since', { event: 'x', date: '1993-05' }, { now });
      assert.deepEqual([view(month).date, view(month).days, view(month).clock], ['1 May 1993', '364', '00:00:05'], tz);
      // A date and time without a zone is local too; with a zone it is that instant.
      const local = mount('time-since', { event: 'x', date: '1994-04-29T23:00:00' }, { now });
      assert.equal(view(local).clock, '01:00:05', tz);
      const utc = mount('time-since', { event: 'x', date: '1969-07-20T20:17:40Z' }, { now: Date.UTC(1969, 6, 21, 20, 17, 41) });
      assert.deepEqual([view(utc).days, view(utc).clock], ['1', '00:00:01'], tz);
    });
  }
  inZone('America/New_York', () => {
    const w = mount('time-since', { event: 'x', date: '0079-08-24' }, { now: new Date(2079, 7, 24).getTime() });
    assert.equal(view(w).date, '24 August 79');
  });
});

test('years of 365.25 days, the day remainder and a clock that wraps at 24 hours; ticking each second', () => {
  const base = Date.UTC(2020, 0, 1);
  const at = (secs) => mount('time-since', { event: 'e', date: '2020-01-01T00:00:00Z' }, { now: base + secs * 1000 });
  const day = 86400;
  const cases = [
    [0, ['0', '0', '00:00:00']],
    [day + 3723, ['0', '1', '01:02:03']],
    [365 * day, ['0', '365', '00:00:00']],
    [366 * day, ['1', '1', '00:00:00']],
    [(4 * 365 + 1) * day, ['4', '0', '00:00:00']],
  ];
  for (const [secs, want] of cases) {
    const v = view(at(secs));
    assert.deepEqual([v.years, v.days, v.clock], want, String(secs));
  }
  const w = at(day - 2);
  assert.equal(view(w).clock, '23:59:58');
  w.clock.tick(1000);
  assert.equal(view(w).clock, '23:59:59');
  w.clock.tick(1000);
  assert.deepEqual([view(w).days, view(w).clock], ['1', '00:00:00']);
  // One interval, also after the script runs again; none once the widget has gone.
  assert.equal(w.clock.pending(), 1);
  w.run();
  assert.equal(w.clock.pending(), 1);
  w.root.remove();
  w.clock.tick(1000);
  assert.equal(w.clock.pending(), 0);
});

test('unreadable dates say so; a future date says so and never starts ticking', () => {
  for (const date of ['', 'soonish', '2023-02-30', '2023-13-01', '1993-4-3x']) {
    const w = mount('time-since', { event: 'e', date });
    assert.deepEqual(view(w), { date: null, years: null, days: '–', clock: '–', msg: 'That date doesn’t look right.' }, date);
    assert.equal(w.clock.pending(), 0);
  }
  const now = Date.UTC(2024, 5, 1, 12);
  const w = mount('time-since', { event: 'e', date: new Date(now + 3600e3).toISOString() }, { now });
  assert.equal(view(w).msg, 'That’s still in the future — check back later.');
  assert.equal(view(w).years, null);
  assert.equal(w.clock.pending(), 0);
  w.clock.tick(7200e3);
  assert.equal(view(w).msg, 'That’s still in the future — check back later.');
  // Shown again after the moment has passed, it counts.
  w.run();
  assert.deepEqual([view(w).msg, view(w).clock], [null, '01:00:00']);
});
