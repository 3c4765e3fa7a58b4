// The posts calendar in Chromium against the repository stand-in, on a fixed clock in two time zones: the
// month grid and the agenda across a month end and a leap day, the day panel, the month picker, and a new
// post started on a day.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { fixtureFiles } from '../support/posts-fixture.js';
import { waitToast } from '../support/toasts.js';

const env = useStandIns({ owner: 'author', repo: 'blog', files: fixtureFiles() });
const SHOTS = '/tmp/posts-shots';
mkdirSync(SHOTS, { recursive: true });
const NOW = new Date('2028-02-28T10:00:00Z');

// note-60 goes live at 23:30 UTC on the leap day; note-57 at 09:00 UTC on 1 March
const ZONES = {
  'Asia/Tokyo': { leapPost: '2028-03-01', note57: '18:00', noon29: '2028-02-29T03:00:00.000Z' },
  'America/Los_Angeles': { leapPost: '2028-02-29', note57: '01:00', noon29: '2028-02-29T20:00:00.000Z' },
};

async function openCalendar(t, { zone, width, dark = false }) {
  const { open } = await makeProfile(env, t, {
    width, height: 900, dark, contextOptions: { timezoneId: zone, locale: 'en-GB' }, prepare: (context) => context.clock.setFixedTime(NOW),
  });
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  await page.waitForFunction(() => /of 60 posts$/.test(document.getElementById('postsCount')?.textContent || ''));
  await page.click('#postViewToggle button:text-is("Calendar")');
  await page.locator('#postsCalWrap:not([hidden])').waitFor();
  return page;
}

const cell = (page, iso) => page.locator('#calGrid [data-day="' + iso + '"]');
const chips = (page, iso) => cell(page, iso).locator('.cal-chip').evaluateAll((els) => els.map((e) => e.dataset.open));

for (const [zone, want] of Object.entries(ZONES)) {
  test('the month grid at 1280 px in ' + zone + ': the leap day, the month end, the day panel and the picker', async (t) => {
    const page = await openCalendar(t, { zone, width: 1280 });
    assert.equal(await page.locator('#calMonthBtn').textContent(), 'February 2028');
    const days = await page.locator('#calGrid [data-day]').evaluateAll((els) => els.map((e) => e.dataset.day));
    assert.equal(days.length, 42);
    assert.equal(days[0], '2028-01-31', '1 February 2028 is a Tuesday: one leading day');
    assert.ok(days.includes('2028-02-29'));
    assert.equal(await cell(page, '2028-02-28').getAttribute('aria-current'), 'date');
    assert.equal(await cell(page, '2028-03-01').evaluate((el) => el.classList.contains('out')), true);
    // a scheduled post sits on the local day of its publishAt, a live post on its date
    assert.ok((await chips(page, want.leapPost)).includes('note-60'), 'note-60 on ' + want.leapPost);
    const other = want.leapPost === '2028-02-29' ? '2028-03-01' : '2028-02-29';
    assert.ok(!(await chips(page, other)).includes('note-60'));
    assert.deepEqual(await chips(page, '2028-02-27'), ['note-58']);
    assert.equal(await cell(page, '2028-02-27').locator('.cal-dot').evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(52, 211, 153)');
    assert.deepEqual(await axeFindings(page, { include: '#postsCalWrap' }), []);

    // the day panel: a click beside the chips selects the day, a second click clears it
    await cell(page, '2028-02-29').click({ position: { x: 60, y: 8 } });
    const panel = page.locator('#calDayPanel');
    await panel.waitFor();
    assert.match(await panel.locator('h3').textContent(), /^Posts on Tue 29 Feb 2028$/);
    assert.equal(await cell(page, '2028-02-29').getAttribute('aria-selected'), 'true');
    assert.deepEqual(await axeFindings(page, { include: '#postsCalWrap' }), []);
    await page.screenshot({ path: SHOTS + '/calendar-1280-' + zone.replace('/', '-') + '.png' });
    await cell(page, '2028-02-29').press('Enter');
    await panel.waitFor({ state: 'hidden' });

    // across the month end and the year end
    await page.click('#calNext');
    assert.equal(await page.locator('#calMonthBtn').textContent(), 'March 2028');
    assert.ok((await chips(page, '2028-03-01')).includes('note-57'));
    await page.click('#calMonthBtn');
    await page.locator('#calPicker:not([hidden])').waitFor();
    assert.equal(await page.locator('#calMonthBtn').getAttribute('aria-expanded'), 'true');
    assert.equal(await page.locator('#calPicker [data-pm="2"]').getAttribute('aria-pressed'), 'true');
    assert.deepEqual(await axeFindings(page, { include: '#postsCalWrap' }), []);
    await page.click('#calPicker [data-pm="11"]');
    assert.equal(await page.locator('#calMonthBtn').textContent(), 'December 2028');
    await page.click('#calNext');
    assert.equal(await page.locator('#calMonthBtn').textContent(), 'January 2029');
    await page.click('#calMonthBtn');
    await page.keyboard.press('Escape');
    await page.locator('#calPicker').waitFor({ state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'calMonthBtn');
    await page.click('#calToday');
    assert.equal(await page.locator('#calMonthBtn').textContent(), 'February 2028');
  });

  test('the agenda at 390 px in ' + zone + ' and a new post on a day', async (t) => {
    const page = await openCalendar(t, { zone, width: 390 });
    assert.equal(await page.locator('#calGrid').isHidden(), true, 'narrow screens show the agenda');
    await page.click('#calNext');
    const first = page.locator('#calAgenda .cal-aday').first();
    assert.equal(await first.getAttribute('data-day'), '2028-03-01');
    assert.match(await first.innerText(), new RegExp('Note 57\\s*' + want.note57));
    if (want.leapPost === '2028-03-01') assert.match(await first.innerText(), /Note 60\s*08:30/);
    assert.deepEqual(await axeFindings(page, { include: '#postsCalWrap' }), []);
    await page.screenshot({ path: SHOTS + '/agenda-390-' + zone.replace('/', '-') + '.png' });

    // a month with nothing in it
    for (let i = 0; i < 3; i += 1) await page.click('#calNext');
    assert.match(await page.locator('#calAgenda').innerText(), /No posts this month/);

    // tomorrow: the new post is preset to noon of that day, in this zone
    await page.click('#calToday');
    await page.locator('#calAgenda .cal-aday[data-day="2028-02-27"] h3').click();
    await page.locator('#calDayPanel').waitFor();
    await page.evaluate(() => window.newPostOnDay('2028-02-29'));
    await page.locator('#v-editor.on').waitFor();
    assert.equal(await page.evaluate(() => window.meta.publishAt), want.noon29);
    await waitToast(page, 'New post — pick a title, then confirm the schedule for this day.');
    // the past day from the panel's button: a plain draft
    await page.click('#editorBack');
    await page.click('#nav [data-section="posts"]');
    await page.locator('#postsCalWrap:not([hidden])').waitFor();
    await page.locator('#calDayPanel', { hasText: 'Posts on Sun 27 Feb 2028' }).waitFor(); // the selection lasts the page's life
    await page.click('#calNewOnDay');
    await page.locator('#v-editor.on').waitFor();
    assert.equal(await page.evaluate(() => window.meta.publishAt), '');
  });
}

for (const [width, dark] of [[390, false], [1280, false], [390, true], [1280, true]]) {
  test('calendar screenshots at ' + width + ' px, ' + (dark ? 'dark' : 'light'), async (t) => {
    const page = await openCalendar(t, { zone: 'Europe/London', width, dark });
    await page.reload();
    await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
    await page.click('#nav [data-section="posts"]');
    await page.locator('#postsCalWrap:not([hidden])').waitFor(); // the view choice is kept
    await page.locator(width < 560 ? '#calAgenda .cal-aday' : '#calGrid .cal-chip').first().waitFor();
    assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
    await page.screenshot({ path: SHOTS + '/calendar-' + width + (dark ? '-dark' : '-light') + '.png' });
  });
}
