// The narrative and history widget families in Chromium under the blog's policy: each first preset
// driven with real pointer and keyboard input, once more with reduced motion. Screenshots go to
// /tmp/pg-b-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { buildInstance, getFamily } from '../../src/lib/playgrounds/index.js';
import { launchWidgets } from '../support/widget-page.js';
import { SHOTS, first as mountFirst, done, transition } from '../support/widget-play.js';

let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });
const first = (t, id, opts) => mountFirst(widgets, t, id, opts);

test('stepper-timeline: Next, the range by keyboard and by pointer move the marker together', async (t) => {
  const w = await first(t, 'stepper-timeline');
  const x = () => w.page.getAttribute(w.role('marker'), 'cx');
  assert.deepEqual([await w.text('idx'), await x(), await w.page.isDisabled(w.role('prev'))], ['1', '30', true]);
  await w.page.click(w.role('next'));
  assert.deepEqual([await w.text('idx'), await x(), await w.text('markerlabel')], ['2', '90', '1854']);
  await w.page.focus(w.role('scrub'));
  await w.page.keyboard.press('ArrowRight');
  assert.deepEqual([await w.text('idx'), await w.text('markerlabel')], ['3', '1862']);
  const box = await w.page.locator(w.role('scrub')).boundingBox();
  await w.page.mouse.click(box.x + box.width - 3, box.y + box.height / 2);
  assert.deepEqual([await w.text('idx'), await x(), await w.page.isDisabled(w.role('next'))], ['5', '330', true]);
  assert.match(await w.text('caption'), /Robert Koch/);
  await done(w);
  const r = await first(t, 'stepper-timeline', { reducedMotion: true, viewport: { width: 400, height: 800 } });
  await done(r);
});

test('stopwatch: runs animate to their targets with commentary, restart mid-way, reset; reduced motion jumps', async (t) => {
  const w = await first(t, 'stopwatch');
  const run = (i) => w.page.locator(w.role('run')).nth(i);
  await run(1).click();
  assert.equal(await w.text('status'), 'Running — Roast chicken');
  // restarted once the clock has moved
  await w.page.waitForFunction((s) => document.querySelector(s).textContent !== '0:00', w.role('time'));
  await run(0).click();
  assert.equal(await w.page.getAttribute(w.role('ring'), 'stroke'), '#2dd4bf');
  await w.page.waitForFunction((s) => document.querySelector(s).textContent.startsWith('Done'), w.role('status'));
  assert.deepEqual([await w.text('status'), await w.text('time')], ['Done — 15:00', '15:00']);
  assert.equal(await w.page.locator(w.sel('.pg-sw-line.is-shown')).count(), 4);
  assert.equal((await w.timers()).frames, 0);
  await done(w);
  await w.page.focus(w.role('reset'));
  await w.page.keyboard.press('Enter');
  assert.deepEqual([await w.text('status'), await w.page.getAttribute(w.role('ring'), 'stroke')], ['Ready', '#22d3ee']);
  const r = await first(t, 'stopwatch', { reducedMotion: true });
  await r.page.locator(r.role('run')).nth(1).click();
  assert.deepEqual([await r.text('status'), await r.text('time')], ['Done — 1:30:00', '1:30:00']);
  assert.equal(await transition(r, '.pg-sw-line'), '0s');
  await done(r);
});

test('quiz-reveal: reveal by pointer, step by keyboard, the seen tally', async (t) => {
  const w = await first(t, 'quiz-reveal');
  await w.page.click(w.role('reveal'));
  assert.equal(await w.page.isVisible(w.role('answer')), true);
  assert.equal(await w.text('seencount'), '1');
  await w.page.focus(w.role('next'));
  await w.page.keyboard.press('Enter');
  await w.page.keyboard.press('Enter');
  assert.deepEqual([await w.text('idx'), await w.page.isVisible(w.role('answer'))], ['3', false]);
  await w.page.click(w.role('reveal'));
  assert.equal(await w.text('seencount'), '2');
  await done(w);
  const r = await first(t, 'quiz-reveal', { reducedMotion: true });
  await done(r);
});

test('step-explainer: Next fades to the new step; arrow keys on the dots move step and focus', async (t) => {
  const w = await first(t, 'step-explainer');
  assert.deepEqual([await w.text('next'), await w.text('count')], ['Next ›', 'Step 1 of 5']);
  await w.page.click(w.role('next'));
  await w.page.waitForFunction((s) => document.querySelector(s).textContent === 'Knead', w.role('h'));
  await w.page.focus(w.sel('[data-role="dot"]:nth-child(2)'));
  await w.page.keyboard.press('ArrowRight');
  await w.page.keyboard.press('ArrowRight');
  await w.page.keyboard.press('ArrowRight');
  assert.equal(await w.page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Step 5: Bake');
  await w.page.waitForFunction((s) => document.querySelector(s).textContent === 'Bake', w.role('h'));
  assert.deepEqual([await w.text('next'), await w.page.isDisabled(w.role('next'))], ['Done ✓', true]);
  await done(w);
  const r = await first(t, 'step-explainer', { reducedMotion: true });
  await r.page.click(r.role('next'));
  assert.equal(await r.text('h'), 'Knead');
  assert.equal(await transition(r, '.pg-sx-card'), '0s');
  await done(r);
});

test('branching-scenario: a path walked by pointer and keyboard to its outcome, Back and Start over', async (t) => {
  const w = await first(t, 'branching-scenario');
  const choose = (label) => w.page.click(w.sel('.pg-bs-choice') + ':text-is("' + label + '")');
  await choose('Tell her the deadline is not moving');
  assert.equal(await w.text('score'), 'Trust: -1');
  await w.page.locator(w.sel('.pg-bs-choice')).first().focus();
  await w.page.keyboard.press('Enter');
  await choose('Thank her and take her new estimate to the steering group');
  assert.deepEqual([await w.text('progress'), await w.text('score')], ['Outcome', 'Trust: 2']);
  assert.match(await w.text('card'), /^The steering group moves the date/);
  assert.equal(await w.page.evaluate((s) => document.activeElement === document.querySelector(s), w.role('restart')), true);
  await done(w);
  await w.page.click(w.role('back'));
  assert.deepEqual([await w.text('progress'), await w.text('score')], ['Decision 3', 'Trust: 0']);
  await w.page.click(w.role('back'));
  await w.page.click(w.role('back'));
  assert.equal(await w.page.isVisible(w.role('back')), false);
  const r = await first(t, 'branching-scenario', { reducedMotion: true });
  await r.page.click(r.sel('.pg-bs-choice') + ':text-is("Say nothing now and raise it at the meeting")');
  await r.page.click(r.sel('.pg-bs-choice') + ':text-is("Let her answer on her own")');
  await r.page.keyboard.press('Enter');
  assert.deepEqual([await r.text('progress'), await r.text('score')], ['Decision 1', 'Trust: 0']);
  await done(r);
});

test('timeline-scrubber: dragging the thumb, arrow keys and dot taps land on the nearest event', async (t) => {
  const w = await first(t, 'timeline-scrubber');
  const box = await w.page.locator(w.role('slider')).boundingBox();
  await w.page.mouse.move(box.x + 8, box.y + box.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(box.x + box.width * 0.66, box.y + box.height / 2, { steps: 8 });
  await w.page.mouse.up();
  const year = Number(await w.text('yearout'));
  assert.ok(year > 1880 && year < 1930, String(year));
  assert.match(await w.text('readout'), /^1903 The Wright Flyer/);
  await w.page.focus(w.role('slider'));
  await w.page.keyboard.press('End');
  assert.match(await w.text('readout'), /^1969 Concorde and the jumbo jet fly/);
  await w.page.click(w.sel('[data-role="dot"][data-year="1927"]'));
  assert.deepEqual([await w.text('yearout'), await w.page.getAttribute(w.sel('.pg-tl-dot.active'), 'data-year')], ['1927', '1927']);
  await done(w);
  const r = await first(t, 'timeline-scrubber', { reducedMotion: true });
  assert.equal(await transition(r, '.pg-tl-marker'), '0s');
  await done(r);
});

test('chronology-game: a wrong check, then rows moved by pointer and keyboard into order', async (t) => {
  const w = await first(t, 'chronology-game');
  const rows = () => w.page.$$eval(w.sel('.pg-cg-row'), (els) => els.map((e) => [e.querySelector('.pg-cg-label').textContent, Number(e.querySelector('.pg-cg-year').textContent)]));
  await w.page.click(w.role('check'));
  assert.match(await w.text('feedback'), /^\d of 6 in the right place$/);
  await w.shot(SHOTS + 'chronology-game-checked.png');
  await w.page.click(w.role('shuffle'));
  // Selection sort with the up buttons: the pointer for odd moves, Enter on the focused button for even ones.
  let moves = 0;
  for (let target = 0; target < 6; target++) {
    for (;;) {
      const now = await rows();
      const years = now.slice(target).map(([, y]) => y);
      const at = target + years.indexOf(Math.min(...years));
      if (at === target) break;
      const up = w.sel('[aria-label="Move ' + now[at][0] + ' up"]');
      if (moves++ % 2) await w.page.click(up);
      else {
        await w.page.focus(up);
        await w.page.keyboard.press('Enter');
      }
    }
  }
  await w.page.click(w.role('check'));
  assert.equal(await w.text('feedback'), '✓ spot on — all in order');
  assert.equal(await w.page.locator(w.sel('.pg-cg-move')).count(), 0);
  await done(w);
  const r = await first(t, 'chronology-game', { reducedMotion: true, viewport: { width: 400, height: 900 } });
  await done(r);
});

test('time-since: counts each second in the reader’s zone; a date alone is the reader’s own day; timers end with it', async (t) => {
  const w = await first(t, 'time-since', { timezoneId: 'America/Los_Angeles', time: Date.parse('2024-07-20T20:17:40Z') });
  assert.deepEqual([await w.text('date'), await w.text('years'), await w.text('clock')], ['20 July 1969', '55', '00:00:00']);
  await w.page.clock.runFor(2000);
  assert.equal(await w.text('clock'), '00:00:02');
  assert.equal((await w.timers()).intervals, 1);
  await w.rerun();
  assert.equal((await w.timers()).intervals, 1);
  await done(w);
  await w.remove('w-time-since');
  await w.page.waitForFunction(() => window.__pgTimers().intervals === 0);
  // The Web preset's date alone, seen from Los Angeles at local midnight a year on.
  const inst = buildInstance('time-since', getFamily('time-since').presets[1].params, 'w-web');
  const web = await widgets.mount([inst], { timezoneId: 'America/Los_Angeles', time: Date.parse('1994-04-30T07:00:00Z'), screenshot: SHOTS + 'time-since-web.png' });
  t.after(() => web.close());
  assert.deepEqual(await web.page.$$eval('#w-web [data-role]', (els) => els.filter((e) => /date|years|days|clock/.test(e.dataset.role)).map((e) => e.textContent)),
    ['30 April 1993', '0', '365', '00:00:00']);
  await web.shot();
  // Nothing in it moves, so reduced motion changes nothing but the ticking goes on.
  const r = await first(t, 'time-since', { reducedMotion: true, time: Date.parse('2024-07-20T20:17:40Z') });
  await r.page.clock.runFor(1000);
  assert.equal(await r.text('clock'), '00:00:01');
  await done(r);
});
