// The interface-pattern widget families in Chromium under the blog's policy: real pointer and keyboard
// input, reduced motion, animation frames that end with the widget, no requests. Screenshots go to
// /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useWidgets } from '../support/widget-shots.js';

const { mountPreset, clean, reducedCheck } = useWidgets('/tmp/pg-c-shots/');

test('star-rating: a radio group to assistive technology; hover previews, clicks and arrow keys choose', async (t) => {
  const w = await mountPreset(t, 'star-rating');
  const group = w.page.getByRole('radiogroup', { name: 'Star rating' });
  assert.equal(await group.getByRole('radio').count(), 5);
  await w.page.hover(w.sel('[data-role="star"] >> nth=1'));
  assert.equal(await w.text('[data-role="readout"]'), '2 / 5 — Not for me');
  await w.page.click(w.sel('[data-role="star"] >> nth=3'));
  await w.page.mouse.move(0, 0);
  assert.equal(await w.text('[data-role="readout"]'), '4 / 5 — Really good');
  assert.equal(await group.getByRole('radio', { checked: true }).getAttribute('aria-label'), 'Rate 4 of 5: Really good');
  await w.page.keyboard.press('ArrowRight');
  assert.equal(await w.text('[data-role="readout"]'), '5 / 5 — An all-time favourite');
  await w.page.keyboard.press('ArrowRight');
  assert.equal(await w.page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Rate 1 of 5: Walked out');
  await w.page.keyboard.press('End');
  // Tab leaves the group from the checked star in one step.
  await w.page.keyboard.press('Shift+Tab');
  await w.page.keyboard.press('Tab');
  assert.equal(await w.page.evaluate(() => document.activeElement.getAttribute('aria-checked')), 'true');
  assert.equal(await w.style(w.sel('.pg-sr-star.on'), 'color'), 'rgb(251, 191, 36)');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'star-rating', 'pg-sr-reduce', '[data-role="star"]');
});

test('toggle-switches: switches by pointer and keyboard move the knob and the count', async (t) => {
  const w = await mountPreset(t, 'toggle-switches');
  assert.equal(await w.text('[data-role="count"]'), '2 of 6 ticked: that is your kind of holiday.');
  await w.page.click(w.sel('[data-role="switch"] >> nth=1'));
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Space');
  assert.equal(await w.text('[data-role="count"]'), '4 of 6 ticked: that is your kind of holiday.');
  assert.equal(await w.page.getByRole('switch', { name: 'No phone signal' }).getAttribute('aria-checked'), 'true');
  await w.settled();
  assert.match(await w.style(w.sel('.pg-ts-row.on .pg-ts-knob'), 'transform'), /matrix\(1, 0, 0, 1, 20, 0\)/);
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'toggle-switches', 'pg-ts-reduce', '.pg-ts-knob');
});

test('tabs-panel: tabs by pointer and keyboard show one panel at a time', async (t) => {
  const w = await mountPreset(t, 'tabs-panel');
  await w.page.click(w.sel('[role="tab"] >> text=For the city'));
  assert.equal(await w.page.locator(w.sel('[role="tabpanel"]:visible')).count(), 1);
  assert.match(await w.page.textContent(w.sel('[role="tabpanel"]:visible')), /^Quieter trains/);
  await w.page.keyboard.press('Shift+Tab');
  await w.page.keyboard.press('Enter');
  assert.match(await w.page.textContent(w.sel('[role="tabpanel"]:visible')), /^Fewer interruptions/);
  assert.equal(await w.page.getByRole('tab', { selected: true }).textContent(), 'For the team');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'tabs-panel', null, null);
});

test('easing-curves: choosing an easing runs it on frames to 100 %; removal ends the frames', async (t) => {
  const w = await mountPreset(t, 'easing-curves');
  await w.page.click(w.sel('[data-ease="in"]'));
  // Part way through, the eased value trails the clock: Ease-in stays under half until past 79 % of the time.
  await w.page.waitForFunction((s) => document.querySelector(s + ' .ec-dot') !== null, w.root);
  const mid = await w.page.evaluate((s) => {
    const dot = document.querySelector(s + ' .ec-dot');
    return [Number(dot.getAttribute('cx')), Number(document.querySelector(s + ' [data-role="pct"]').textContent.replace('%', ''))];
  }, w.root);
  const raw = (mid[0] - 24) / 272;
  assert.ok(Math.abs(mid[1] - Math.round(raw ** 3 * 100)) <= 1, JSON.stringify(mid));
  // The run ends by itself: no frame is left once the time is up, and the readout stands at 100 %.
  await w.page.waitForFunction(() => window.__pgTimers().frames === 0);
  assert.equal(await w.text('[data-role="pct"]'), '100%');
  await w.shot();
  await w.page.focus(w.sel('[data-role="run"]'));
  await w.page.keyboard.press('Enter');
  await w.page.waitForFunction(() => window.__pgTimers().frames === 1);
  await w.remove('w-easing-curves');
  await w.page.waitForFunction(() => window.__pgTimers().frames === 0);
  await clean(w);
  const r = await reducedCheck(t, 'easing-curves', null, null);
  await r.page.click(r.sel('[data-role="run"]'));
  assert.equal(await r.text('[data-role="pct"]'), '100%');
  assert.equal((await r.timers()).frames, 0);
});
