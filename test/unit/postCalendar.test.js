import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  classifyPost, isScheduled, statusColour, toISODate, postDateFor, bucketPostsByDay, postsForDay, buildMonthGrid,
  agendaForMonth, stepMonth, prevMonth, nextMonth, clampYear, setMonthYear, monthLabel, dayLabel, monthOf,
  pickerStep, pickerArrows, toggleDay, cellLabel, cellChips, chipTooltip, agendaNote, dayPanelHeading, noonPublishAt,
  daysInMonth, WEEKDAYS, MONTHS_SHORT,
} from '../../src/core/postCalendar.js';

// Runs fn with the process time zone set to tz.
function inZone(tz, fn) {
  const before = process.env.TZ;
  process.env.TZ = tz;
  try {
    return fn();
  } finally {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  }
}

const live = (slug, date, extra = {}) => ({ slug, title: slug, date, draft: false, publishAt: '', tags: [], ...extra });
const draft = (slug, date, extra = {}) => ({ ...live(slug, date), draft: true, ...extra });
const sched = (slug, date, publishAt, extra = {}) => ({ ...draft(slug, date), publishAt, ...extra });

test('status rule and colours', () => {
  const cases = [
    [{ draft: true, publishAt: '2026-07-01T12:00:00Z' }, 'scheduled', '#818cf8'],
    [{ draft: true, publishAt: '' }, 'draft', '#fbbf24'],
    [{ draft: true, publishAt: '   ' }, 'draft', '#fbbf24'],
    [{ draft: true }, 'draft', '#fbbf24'],
    [{ draft: false, publishAt: '2026-07-01T12:00:00Z' }, 'live', '#34d399'],
    [{}, 'live', '#34d399'],
    [{ draft: 'true', publishAt: 'x' }, 'live', '#34d399'],
  ];
  for (const [post, status, colour] of cases) {
    assert.equal(classifyPost(post), status, JSON.stringify(post));
    assert.equal(statusColour(post), colour, JSON.stringify(post));
    assert.equal(isScheduled(post), status === 'scheduled');
  }
});

test('toISODate: local, zero-padded, empty for invalid', () => {
  const d = new Date(2026, 0, 5, 0, 30);
  d.setFullYear(987);
  const cases = [
    [new Date(2026, 0, 5, 23, 59), '2026-01-05'],
    [new Date(2026, 11, 31), '2026-12-31'],
    [d, '0987-01-05'],
    [new Date('nope'), ''],
    ['2026-01-05', ''],
    [undefined, ''],
  ];
  for (const [input, want] of cases) assert.equal(toISODate(input), want, String(input));
  // Late evening UTC is the next day in Tokyo and the same day in New York.
  const t = Date.parse('2026-06-21T23:30:00Z');
  assert.equal(inZone('Asia/Tokyo', () => toISODate(t)), '2026-06-22');
  assert.equal(inZone('America/New_York', () => toISODate(t)), '2026-06-21');
});

test('postDateFor: scheduled posts on the local day of publishAt, others on their date', () => {
  const cases = [
    // [post, zone, want]
    [sched('s', '2026-05-01', '2026-06-21T23:30:00Z'), 'UTC', '2026-06-21'],
    [sched('s', '2026-05-01', '2026-06-21T23:30:00Z'), 'Asia/Tokyo', '2026-06-22'],
    [sched('s', '2026-05-01', '2026-06-22T02:00:00Z'), 'America/Los_Angeles', '2026-06-21'],
    [sched('s', '2026-05-01', '2026-06-21T12:00:00+14:00'), 'Pacific/Honolulu', '2026-06-20'],
    // A bare day is that day in every zone (not midnight UTC).
    [sched('s', '2026-05-01', '2026-06-21'), 'America/Los_Angeles', '2026-06-21'],
    [sched('s', '2026-05-01', '2026-02-30'), 'UTC', ''],
    [sched('s', '2026-05-01', 'next tuesday-ish'), 'UTC', ''],
    [live('l', '2026-06-21T22:00:00-05:00'), 'Asia/Tokyo', '2026-06-21'],
    [draft('d', '2026-06-03'), 'UTC', '2026-06-03'],
    [live('n', ''), 'UTC', ''],
    [{ slug: 'x' }, 'UTC', ''],
  ];
  for (const [post, zone, want] of cases) {
    assert.equal(inZone(zone, () => postDateFor(post)), want, post.publishAt + ' in ' + zone);
  }
  assert.equal(postDateFor(null), '');
});

test('bucketPostsByDay: live, scheduled, draft, then by title or slug', () => {
  const posts = [
    draft('zed', '2026-06-10'),
    sched('beta', '2026-06-01', '2026-06-10T09:00:00Z'),
    live('b', '2026-06-10', { title: 'Banana' }),
    live('a', '2026-06-10', { title: 'apple' }),
    live('no-title', '2026-06-10', { title: '' }),
    draft('other', '2026-06-11'),
    sched('lost', '2026-06-10', 'whenever'),
    null,
    'junk',
  ];
  const byDay = inZone('UTC', () => bucketPostsByDay(posts));
  assert.deepEqual(postsForDay(byDay, '2026-06-10').map((p) => p.slug), ['a', 'b', 'no-title', 'beta', 'zed']);
  assert.deepEqual(postsForDay(byDay, '2026-06-11').map((p) => p.slug), ['other']);
  assert.deepEqual(postsForDay(byDay, '2026-06-01'), [], 'the scheduled post left its date');
  assert.deepEqual(postsForDay(byDay, '2026-06-12'), []);
  assert.deepEqual(postsForDay({ '2026-06-10': [1] }, '2026-06-10'), [1]);
  assert.deepEqual(postsForDay({}, 'constructor'), []);
  assert.equal([...byDay.values()].flat().some((p) => p.slug === 'lost'), false, 'unparseable publishAt stays off');
  assert.equal(bucketPostsByDay('nope').size, 0);

  const { shown, more } = cellChips(postsForDay(byDay, '2026-06-10'));
  assert.deepEqual(shown.map((p) => p.slug), ['a', 'b', 'no-title']);
  assert.equal(more, '+2 more');
  assert.equal(cellChips([1, 2, 3]).more, '');
  assert.equal(chipTooltip(shown[2]), 'no-title · live');
});

test('buildMonthGrid: 42 consecutive days from the Monday on or before the 1st', () => {
  const cases = [
    // [year, month, first cell, lead days]
    [2026, 5, '2026-06-01', 0], // 1st is a Monday
    [2026, 2, '2026-02-23', 6], // 1st is a Sunday
    [2028, 1, '2028-01-31', 1], // leap February, 1st a Tuesday
    [1970, 0, '1969-12-29', 3],
    [2999, 11, '2999-11-25', 6],
  ];
  for (const zone of ['UTC', 'Europe/London', 'America/Sao_Paulo', 'Australia/Lord_Howe']) {
    for (const [year, month, first, lead] of cases) {
      const cells = inZone(zone, () => buildMonthGrid(year, month, '2028-02-29'));
      assert.equal(cells.length, 42);
      assert.equal(cells[0].iso, first, year + '-' + month + ' in ' + zone);
      assert.equal(cells.findIndex((c) => c.inMonth), lead);
      assert.equal(cells.filter((c) => c.inMonth).length, daysInMonth(year, month));
      for (let i = 1; i < 42; i += 1) {
        const gap = Date.parse(cells[i].iso + 'T00:00:00Z') - Date.parse(cells[i - 1].iso + 'T00:00:00Z');
        assert.equal(gap, 86400000, 'consecutive at ' + cells[i].iso + ' in ' + zone);
        assert.equal(cells[i].day, Number(cells[i].iso.slice(8)));
      }
    }
  }
  const feb = buildMonthGrid(2028, 1, '2028-02-29');
  assert.deepEqual(feb.filter((c) => c.isToday).map((c) => c.iso), ['2028-02-29']);
  assert.equal(daysInMonth(2028, 1), 29);
  assert.equal(daysInMonth(2026, 1), 28);
  assert.equal(daysInMonth(2100, 1), 28);
  const now = monthOf();
  assert.deepEqual(buildMonthGrid(now.year, now.month).filter((c) => c.isToday).map((c) => c.iso), [toISODate(new Date())]);
  assert.deepEqual(WEEKDAYS, ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
});

test('agendaForMonth: only days with posts, ascending', () => {
  const byDay = bucketPostsByDay([live('c', '2026-07-01'), live('b', '2026-06-30'), live('a', '2026-06-02'), live('z', 'June')]);
  const agenda = agendaForMonth(byDay, 2026, 5);
  assert.deepEqual(agenda.map((d) => [d.iso, d.day, d.posts.length]), [['2026-06-02', 2, 1], ['2026-06-30', 30, 1]]);
  assert.deepEqual(agendaForMonth(byDay, 2026, 4), []);
});

test('month arithmetic across years', () => {
  const cases = [
    [{ year: 2026, month: 0 }, -1, { year: 2025, month: 11 }],
    [{ year: 2026, month: 11 }, 1, { year: 2027, month: 0 }],
    [{ year: 2026, month: 5 }, 25, { year: 2028, month: 6 }],
    [{ year: 2026, month: 5 }, -30, { year: 2023, month: 11 }],
    [{ year: 2026, month: 5 }, Number.NaN, { year: 2026, month: 5 }],
  ];
  for (const [ym, step, want] of cases) assert.deepEqual(stepMonth(ym, step), want, JSON.stringify([ym, step]));
  assert.deepEqual(prevMonth({ year: 1970, month: 0 }), { year: 1969, month: 11 });
  assert.deepEqual(nextMonth({ year: 2028, month: 1 }), { year: 2028, month: 2 });
});

test('year clamp and month-year setting', () => {
  const years = [[2026, 2026], [2026.9, 2026], [1969, 1970], [3000, 2999], [-5, 1970], [Number.NaN, 1970],
    [Infinity, 1970], ['2026', 1970], [null, 1970], [undefined, 1970]];
  for (const [y, want] of years) assert.equal(clampYear(y), want, String(y));
  assert.deepEqual(setMonthYear(2026, 12.5), { year: 2026, month: 11 });
  assert.deepEqual(setMonthYear(2026, -1), { year: 2026, month: 0 });
  assert.deepEqual(setMonthYear(4000, 3.7), { year: 2999, month: 3 });
  assert.deepEqual(setMonthYear(2026, Number.NaN), { year: 2026, month: 0 });
  assert.deepEqual(setMonthYear(2026, '5'), { year: 2026, month: 0 });
  // The picker's arrows stop at both ends.
  assert.deepEqual(pickerArrows(1970), { prevDisabled: true, nextDisabled: false });
  assert.deepEqual(pickerArrows(2999), { prevDisabled: false, nextDisabled: true });
  assert.deepEqual(pickerArrows(2026), { prevDisabled: false, nextDisabled: false });
  assert.equal(pickerStep(1970, -1), 1970);
  assert.equal(pickerStep(2999, 1), 2999);
  assert.equal(pickerStep(2026, 1), 2027);
});

test('labels', () => {
  assert.equal(monthLabel({ year: 2026, month: 0 }), 'January 2026');
  assert.equal(monthLabel({ year: 2026, month: 12 }), 'January 2027');
  const days = [['2026-06-21', 'Sun 21 Jun 2026'], ['2026-06-20', 'Sat 20 Jun 2026'], ['2028-02-29', 'Tue 29 Feb 2028'],
    ['1970-01-01', 'Thu 1 Jan 1970'], ['2026-02-29', ''], ['2026-6-1', ''], ['', ''], [null, '']];
  for (const [iso, want] of days) {
    for (const zone of ['UTC', 'Pacific/Kiritimati', 'America/Adak']) assert.equal(inZone(zone, () => dayLabel(iso)), want, iso + ' ' + zone);
  }
  assert.equal(MONTHS_SHORT.length, 12);
  assert.equal(cellLabel('2026-06-21', 0), '2026-06-21, no posts');
  assert.equal(cellLabel('2026-06-21', 1), '2026-06-21, 1 post');
  assert.equal(cellLabel('2026-06-21', 4), '2026-06-21, 4 posts');
  assert.deepEqual(dayPanelHeading('2026-06-21', 2), { heading: 'Posts on Sun 21 Jun 2026', count: '2 posts' });
  assert.deepEqual(dayPanelHeading('bad', 0), { heading: 'Posts on bad', count: '' });
  assert.deepEqual(monthOf(new Date(2026, 3, 30)), { year: 2026, month: 3 });
  assert.deepEqual(monthOf(new Date('x')), monthOf());
  assert.equal(toggleDay('2026-06-21', '2026-06-21'), null);
  assert.equal(toggleDay('2026-06-21', '2026-06-22'), '2026-06-22');
  assert.equal(toggleDay(null, '2026-06-22'), '2026-06-22');
});

test('agenda note: local time of a scheduled post, else the status', () => {
  const p = sched('s', '', '2026-06-21T23:05:00Z');
  assert.equal(inZone('UTC', () => agendaNote(p)), '23:05');
  assert.equal(inZone('Asia/Kolkata', () => agendaNote(p)), '04:35');
  assert.equal(agendaNote(sched('s', '', '2026-06-21')), 'Scheduled');
  assert.equal(agendaNote(live('l', '2026-06-21')), 'Live');
  assert.equal(agendaNote(draft('d', '2026-06-21')), 'Draft');
});

test('a new post on a day is pre-set to local noon only while that is ahead', () => {
  const cases = [
    // [zone, now, day, want]
    ['UTC', '2026-06-21T10:00:00Z', '2026-06-22', '2026-06-22T12:00:00.000Z'],
    ['UTC', '2026-06-21T10:00:00Z', '2026-06-21', '2026-06-21T12:00:00.000Z'],
    ['UTC', '2026-06-21T12:00:00Z', '2026-06-21', null],
    ['UTC', '2026-06-21T10:00:00Z', '2026-06-20', null],
    ['Europe/Paris', '2026-06-21T08:00:00Z', '2026-06-22', '2026-06-22T10:00:00.000Z'],
    ['America/New_York', '2026-06-21T15:00:00Z', '2026-06-21', '2026-06-21T16:00:00.000Z'],
    ['America/New_York', '2026-06-21T17:00:00Z', '2026-06-21', null],
    ['Europe/London', '2026-03-28T20:00:00Z', '2026-03-29', '2026-03-29T11:00:00.000Z'], // clocks go forward that night
    ['UTC', '2026-06-21T10:00:00Z', '2026-13-01', null],
    ['UTC', '2026-06-21T10:00:00Z', 'tomorrow', null],
  ];
  for (const [zone, now, iso, want] of cases) {
    assert.equal(inZone(zone, () => noonPublishAt(iso, new Date(now))), want, iso + ' in ' + zone);
  }
});
