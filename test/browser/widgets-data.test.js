// The data widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, timers that end with the widget, no requests. Screenshots go to /tmp/pg-a-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets, mountFirstPreset, assertQuiet as clean } from '../support/widget-page.js';

const SHOTS = '/tmp/pg-a-shots/';
let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });

const mountFirst = (t, id, opts) => mountFirstPreset(widgets, t, id, { dir: SHOTS, ...opts });

test('risk-grid: slider by keyboard and pointer repaints the dots', async (t) => {
  const w = await mountFirst(t, 'risk-grid');
  const on = () => w.page.locator(w.sel('.pg-rg-cell.on')).count();
  assert.equal(await on(), 10);
  await w.page.focus(w.sel('[data-role="slider"]'));
  for (let i = 0; i < 3; i++) await w.page.keyboard.press('ArrowRight');
  assert.equal(await on(), 13);
  assert.equal(await w.page.textContent(w.sel('[data-role="out"]')), '13 in 100 people · 13%');
  const box = await w.page.locator(w.sel('[data-role="slider"]')).boundingBox();
  await w.page.mouse.click(box.x + box.width - 2, box.y + box.height / 2);
  assert.equal(await on(), 100);
  await w.shot();
  await clean(w);
  const r = await mountFirst(t, 'risk-grid', { reducedMotion: true });
  assert.equal(await r.page.evaluate((s) => document.querySelector(s).classList.contains('pg-rg-reduce'), r.root), true);
  assert.equal(await r.page.evaluate((s) => getComputedStyle(document.querySelector(s)).transitionDuration, r.sel('.pg-rg-cell')), '0s');
  await r.shot();
  await clean(r);
});

const digits = (w) => w.page.$$eval(w.sel('.pg-cd-num'), (els) => els.map((e) => e.textContent).join(' '));

test('countdown: ticks each second, a date-only target ends at the reader’s midnight, timers end with the widget', async (t) => {
  const w = await mountFirst(t, 'countdown');
  assert.match(await digits(w), /^\d+ \d\d \d\d \d\d$/);
  assert.deepEqual((await w.timers()).intervals, 1);
  await w.rerun();
  assert.deepEqual((await w.timers()).intervals, 1);
  await w.shot();
  await w.remove('w-countdown');
  await w.page.waitForFunction(() => window.__pgTimers().intervals === 0, null, { polling: 50 });
  await clean(w);
  // One second before midnight in Tokyo, which is 15:00 the day before in UTC.
  const tokyo = await mountFirst(t, 'countdown', { reducedMotion: true, timezoneId: 'Asia/Tokyo', time: Date.parse('2029-12-31T14:59:58Z') });
  assert.equal(await digits(tokyo), '0 00 00 02');
  await tokyo.page.clock.runFor(2000);
  assert.equal(await tokyo.page.isVisible(tokyo.sel('[data-role="grid"]')), false);
  assert.equal(await tokyo.page.textContent(tokyo.sel('[data-role="done"]')), 'Welcome to the 2030s.');
  assert.deepEqual((await tokyo.timers()).intervals, 0);
  await tokyo.shot();
  await clean(tokyo);
});

test('odometer: counts up per frame, restarts on click and Enter, stops when removed; reduced motion lands at once', async (t) => {
  const w = await mountFirst(t, 'odometer');
  const val = () => w.page.textContent(w.sel('.pg-od-val'));
  // The rounded value reaches the target a frame or two before the loop ends.
  const landed = () => w.page.waitForFunction((s) => document.querySelector(s).textContent === '86,400' && window.__pgTimers().frames === 0,
    w.sel('.pg-od-val'), { polling: 50 });
  await landed();
  await w.page.click(w.sel('[data-role="again"]'));
  await w.page.waitForFunction((s) => document.querySelector(s).textContent !== '86,400', w.sel('.pg-od-val'), { polling: 10 });
  assert.ok(Number((await val()).replace(/,/g, '')) < 86400);
  await landed();
  await w.shot();
  await w.page.focus(w.sel('[data-role="again"]'));
  await w.page.keyboard.press('Enter');
  assert.equal((await w.timers()).frames, 1);
  await w.remove('w-odometer');
  await w.page.waitForFunction(() => window.__pgTimers().frames === 0);
  await clean(w);
  const r = await mountFirst(t, 'odometer', { reducedMotion: true });
  assert.equal(await r.page.textContent(r.sel('[data-role="num"]')), '86,400 s');
  assert.equal((await r.timers()).frames, 0);
  await r.shot();
  await clean(r);
});

test('world-clocks: each zone’s real offset through the browser’s Intl, ticking, ended with the widget', async (t) => {
  const w = await mountFirst(t, 'world-clocks', { time: Date.parse('2030-07-01T12:00:05Z') });
  const times = () => w.page.$$eval(w.sel('.pg-wc-card'), (cs) => cs.map((c) => c.querySelector('[data-role="hm"]').textContent
    + ':' + c.querySelector('[data-role="sec"]').textContent + ' ' + (c.classList.contains('is-day') ? 'day' : 'night')));
  assert.deepEqual(await times(), ['13:00:05 day', '08:00:05 day', '17:30:05 day', '21:00:05 night', '22:00:05 night']);
  await w.page.clock.runFor(1000);
  assert.equal((await times())[0], '13:00:06 day');
  await w.shot();
  await w.remove('w-world-clocks');
  assert.equal((await w.timers()).intervals, 0);
  await clean(w);
  const r = await mountFirst(t, 'world-clocks', { reducedMotion: true, time: Date.parse('2030-01-15T23:30:00Z') });
  assert.deepEqual((await r.page.$$eval(r.sel('[data-role="hm"]'), (els) => els.map((e) => e.textContent))), ['23:30', '18:30', '05:00', '08:30', '10:30']);
  await r.shot();
  await clean(r);
});

const column = (w, i) => w.page.$$eval(w.sel('tbody tr'), (trs, n) => trs.map((tr) => tr.children[n].textContent), i);

test('sortable-table: headers sort by pointer and keyboard, the filter narrows as the reader types', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'sortable-table', { reducedMotion });
    await w.page.click(w.sel('[data-idx="2"] button'));
    assert.deepEqual(await column(w, 2), ['0.5', '3', '4', '720']);
    await w.page.focus(w.sel('[data-idx="2"] button'));
    await w.page.keyboard.press('Enter');
    assert.deepEqual(await column(w, 2), ['720', '4', '3', '0.5']);
    assert.equal(await w.page.getAttribute(w.sel('[data-idx="2"]'), 'aria-sort'), 'descending');
    await w.page.click(w.sel('[data-role="filter"]'));
    await w.page.keyboard.type('coarse');
    assert.deepEqual(await column(w, 0), ['Cold brew', 'French press']);
    assert.equal(await w.page.textContent(w.sel('[data-role="count"]')), '2 of 4 rows');
    await w.page.fill(w.sel('[data-role="filter"]'), '');
    await w.shot();
    await clean(w);
  }
});

test('dataset-explorer: search, category, sorting and the bar view', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'dataset-explorer', { reducedMotion });
    await w.page.selectOption(w.sel('[data-role="category"]'), 'Northern Europe');
    assert.deepEqual(await column(w, 0), ['Copenhagen', 'Stockholm']);
    await w.page.selectOption(w.sel('[data-role="category"]'), '');
    await w.page.click(w.sel('[data-role="search"]'));
    await w.page.keyboard.type('euro');
    assert.equal(await w.page.textContent(w.sel('[data-role="count"]')), '6 of 6 rows');
    await w.page.fill(w.sel('[data-role="search"]'), '');
    await w.page.click(w.sel('[data-idx="2"] button'));
    await w.page.click(w.sel('[data-view="bars"]'));
    assert.equal(await w.page.isVisible(w.sel('[data-role="tableview"]')), false);
    const widths = await w.page.$$eval(w.sel('.pg-de-fill'), (els) => els.map((e) => Math.round(e.getBoundingClientRect().width)));
    assert.equal(widths.length, 6);
    assert.ok(widths[0] < widths[5] && widths[5] > 100, String(widths));
    await w.shot();
    await w.page.keyboard.press('Shift+Tab');
    await w.page.keyboard.press('Space');
    assert.equal(await w.page.isVisible(w.sel('[data-role="tableview"]')), true);
    await clean(w);
  }
});
