// The tool widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, no requests; and the formula families under a policy without 'unsafe-eval'.
// Screenshots go to /tmp/pg-a-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets, mountFirstPreset, assertQuiet, pressOn, clickSliderAt } from '../support/widget-page.js';

const SHOTS = '/tmp/pg-a-shots/';
let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });

const mountFirst = (t, id, opts) => mountFirstPreset(widgets, t, id, { dir: SHOTS, ...opts });
const texts = (w, sel) => w.page.$$eval(w.sel(sel), (els) => els.map((e) => e.textContent));

test('tip-split: sliders by keyboard and pointer', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'tip-split', { reducedMotion });
    const read = () => texts(w, '[data-role="tip"], [data-role="total"], [data-role="per"]');
    assert.deepEqual(await read(), ['£10.50', '£94.50', '£23.63']);
    await pressOn(w, '[data-key="people"]', 'ArrowLeft', 2);
    assert.deepEqual(await read(), ['£10.50', '£94.50', '£47.25']);
    await pressOn(w, '[data-key="tip"]', 'ArrowRight', 5);
    assert.equal(await w.page.textContent(w.sel('[data-val="tip"]')), '15%');
    await clickSliderAt(w, '[data-key="bill"]', 0);
    assert.deepEqual(await read(), ['£0.00', '£0.00', '£0.00']);
    await clickSliderAt(w, '[data-key="bill"]', 0.4);
    await w.shot();
    await assertQuiet(w);
  }
});

test('bpm-tap: pointer taps and Enter or Space half a second apart read 120 BPM', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'bpm-tap', { reducedMotion, time: Date.parse('2030-01-01T12:00:00Z') });
    const read = () => texts(w, '[data-role="bpm"], [data-role="meta"]');
    await w.page.click(w.sel('[data-role="tap"]'));
    await w.page.clock.runFor(500);
    await w.page.click(w.sel('[data-role="tap"]'));
    assert.deepEqual(await read(), ['120', 'Averaging 2 taps']);
    assert.equal(await w.page.evaluate((s) => document.querySelector(s).classList.contains('is-pulse'), w.sel('.pg-bt-dot')), !reducedMotion);
    await w.page.clock.runFor(500);
    await w.page.keyboard.press('Enter');
    await w.page.clock.runFor(500);
    await w.page.keyboard.press('Space');
    assert.deepEqual(await read(), ['120', 'Averaging 4 taps']);
    await w.page.clock.runFor(400);
    await w.shot();
    await w.page.click(w.sel('[data-role="reset"]'));
    assert.deepEqual(await read(), ['—', 'Keep tapping…']);
    await assertQuiet(w);
  }
});

test('word-stats: counts as the reader types and pastes', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'word-stats', { reducedMotion });
    const read = () => texts(w, '.pg-ws-cell b');
    await w.page.click(w.sel('[data-role="text"]'));
    await w.page.keyboard.type('Hi! How are you?');
    assert.deepEqual(await read(), ['4', '16', '2', '1 min', '1 min']);
    await w.page.keyboard.press('Control+A');
    await w.page.keyboard.insertText(Array(300).fill('Friends, Romans, countrymen.').join(' '));
    assert.deepEqual(await read(), ['900', '8699', '300', '7 min', '7 min']);
    await w.shot();
    await assertQuiet(w);
  }
});

test('recipe-scaler: the servings slider by keyboard and pointer scales every quantity', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'recipe-scaler', { reducedMotion });
    await pressOn(w, '[data-key="servings"]', 'ArrowRight', 2);
    assert.equal(await w.page.textContent(w.sel('[data-val="servings"]')), 'for 6 servings');
    assert.deepEqual((await texts(w, '.pg-rs-qty')).slice(0, 5), ['300', '3', '1.5', '0.8', '3']);
    await clickSliderAt(w, '[data-key="servings"]', 0);
    assert.equal(await w.page.textContent(w.sel('[data-val="servings"]')), 'for 1 serving');
    await pressOn(w, '[data-key="servings"]', 'ArrowRight', 7);
    await w.shot();
    await assertQuiet(w);
  }
});

test('budget-donut: sliders by keyboard and pointer redraw the donut and the note', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'budget-donut', { reducedMotion });
    const note = () => w.page.textContent(w.sel('[data-role="note"]'));
    assert.equal(await note(), 'fully allocated');
    await pressOn(w, '[data-key="c2"]', 'ArrowRight', 10);
    assert.equal(await note(), 'over by 10%');
    assert.equal(await w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).color, w.sel('[data-role="note"]')), 'rgb(251, 191, 36)');
    await clickSliderAt(w, '[data-key="c0"]', 0.25);
    assert.match(await note(), /^\d+% unallocated$/);
    assert.equal(await w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).transitionDuration, w.sel('.pg-bd-seg')),
      reducedMotion ? '0s' : '0.35s, 0.35s');
    await w.settled();
    await w.shot();
    await assertQuiet(w);
  }
});

test('quadrant-plot: dragging the marker, pressing in the plot and arrow keys name the quadrant', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'quadrant-plot', { reducedMotion });
    const out = () => w.page.textContent(w.sel('[data-role="quadrant"]'));
    assert.equal(await out(), 'Drop it');
    const plot = await w.page.locator(w.sel('[data-role="plot"]')).boundingBox();
    await w.page.mouse.move(plot.x + plot.width / 2, plot.y + plot.height / 2);
    await w.page.mouse.down();
    await w.page.mouse.move(plot.x + plot.width * 0.2, plot.y + plot.height * 0.3, { steps: 5 });
    assert.equal(await out(), 'Do it now');
    await w.page.mouse.move(plot.x + plot.width * 0.8, plot.y - 40, { steps: 5 });
    assert.equal(await out(), 'Schedule it');
    await w.page.mouse.up();
    await w.page.mouse.click(plot.x + plot.width * 0.25, plot.y + plot.height * 0.75);
    assert.equal(await out(), 'Delegate it');
    await w.page.focus(w.sel('[data-role="marker"]'));
    for (let i = 0; i < 4; i++) await w.page.keyboard.press('Shift+ArrowRight');
    assert.equal(await out(), 'Drop it');
    await w.shot();
    await assertQuiet(w);
  }
});

test('checklist: items ticked by pointer and Space fill the bar and show the done box', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'checklist', { reducedMotion });
    const items = w.page.locator(w.sel('[data-role="item"]'));
    await items.nth(0).click();
    await items.nth(1).focus();
    await w.page.keyboard.press('Space');
    await w.page.keyboard.press('Tab');
    await w.page.keyboard.press('Enter');
    assert.equal(await w.page.textContent(w.sel('[data-role="count"]')), '3 of 5 done');
    assert.equal(await w.page.isVisible(w.sel('[data-role="done"]')), false);
    await items.nth(3).click();
    await items.nth(4).click();
    assert.equal(await w.page.isVisible(w.sel('[data-role="done"]')), true);
    assert.equal(await w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).transitionDuration, w.sel('[data-role="fill"]')),
      reducedMotion ? '0s' : '0.35s');
    await items.nth(4).click();
    assert.equal(await w.page.isVisible(w.sel('[data-role="done"]')), false);
    await items.nth(4).click();
    await w.settled();
    await w.shot();
    await assertQuiet(w);
  }
});

test('formula-calculator: typing and dragging recompute under the blog’s policy', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'formula-calculator', { reducedMotion });
    const read = () => texts(w, '[data-out], [data-role="status"]');
    assert.deepEqual(await read(), ['£3500', '£4025', '']);
    await w.page.fill(w.sel('[data-num="days"]'), '');
    await w.page.keyboard.type('500');
    assert.deepEqual(await read(), ['£21000', '£24150', '']);
    assert.equal(await w.page.inputValue(w.sel('[data-num="days"]')), '60');
    await pressOn(w, '[data-key="rate"]', 'ArrowLeft', 2);
    assert.equal(await w.page.inputValue(w.sel('[data-num="rate"]')), '300');
    await clickSliderAt(w, '[data-key="buffer"]', 0);
    assert.deepEqual(await read(), ['£18000', '£18000', '']);
    await w.shot();
    assert.deepEqual(await w.violations(), []);
    await assertQuiet(w);
  }
});

test('without unsafe-eval, as in the native window, the formula families work: their formulas are read, never compiled', async (t) => {
  const w = await mountFirst(t, 'formula-calculator', { noEval: true, screenshot: SHOTS + 'formula-calculator-no-eval.png' });
  const read = () => texts(w, '[data-out], [data-role="status"]');
  assert.deepEqual(await read(), ['£3500', '£4025', '']);
  await pressOn(w, '[data-key="days"]', 'ArrowRight', 3);
  assert.equal(await w.page.inputValue(w.sel('[data-num="days"]')), '13');
  assert.deepEqual(await read(), ['£4550', '£5233', '']);
  assert.deepEqual(await w.violations(), [], 'nothing asked to evaluate text');
  await w.shot();
  await assertQuiet(w);
  // the mixer's colour and the explorer's curve, as with evaluation allowed
  const mixer = await mountFirst(t, 'mixer', { noEval: true });
  assert.equal(await mixer.page.textContent(mixer.sel('[data-role="out"]')), '#80c840');
  const fx = await mountFirst(t, 'function-explorer', { noEval: true });
  assert.notEqual(await fx.page.textContent(fx.sel('[data-role="out"]')), '0.0×');
  assert.doesNotMatch(await fx.page.getAttribute(fx.sel('[data-role="curve"]'), 'd'), /^M40.0,190.0( L[\d.]+,190.0)+$/);
  await assertQuiet(mixer);
  await assertQuiet(fx);
});
