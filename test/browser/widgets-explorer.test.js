// The explorer widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, no requests. Screenshots go to /tmp/pg-a-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets, mountFirstPreset, assertQuiet, pressOn, clickSliderAt } from '../support/widget-page.js';

const SHOTS = '/tmp/pg-a-shots/';
let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });

const mountFirst = (t, id, opts) => mountFirstPreset(widgets, t, id, { dir: SHOTS, ...opts });
const transition = (w, sel) => w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).transitionDuration, w.sel(sel));
const hasClass = (w, cls) => w.page.evaluate(([s, c]) => document.querySelector(s).classList.contains(c), [w.root, cls]);

test('gauge-dial: the needle and reading follow keyboard and pointer', async (t) => {
  const w = await mountFirst(t, 'gauge-dial');
  const out = () => w.page.textContent(w.sel('[data-role="out"]'));
  assert.equal(await out(), '4% · gentle');
  // With step "any" an arrow key moves a hundredth of the scale.
  await pressOn(w, '[data-role="slider"]', 'ArrowRight', 12);
  assert.equal(await out(), '5.2% · a steady climb');
  await clickSliderAt(w, '[data-role="slider"]', 1);
  assert.equal(await out(), '10% · steep');
  assert.equal(await transition(w, '[data-role="needle"]'), '0.25s');
  await clickSliderAt(w, '[data-role="slider"]', 0.45);
  await w.settled();
  await w.shot();
  await assertQuiet(w);
  const r = await mountFirst(t, 'gauge-dial', { reducedMotion: true });
  assert.equal(await hasClass(r, 'pg-gd-reduce'), true);
  assert.equal(await transition(r, '[data-role="needle"]'), '0s');
  await r.shot();
  await assertQuiet(r);
});

test('compound-growth: sliders by keyboard and pointer; a zero saving draws a flat line', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'compound-growth', { reducedMotion });
    const text = (s) => w.page.textContent(w.sel(s));
    assert.equal(await text('[data-role="final"]'), '£12,114');
    await pressOn(w, '[data-key="rate"]', 'ArrowLeft', 2);
    assert.equal(await text('[data-val="rate"]'), '5.0%');
    await pressOn(w, '[data-key="years"]', 'End', 1);
    assert.equal(await text('[data-val="years"]'), '40 yrs');
    await w.shot();
    await pressOn(w, '[data-key="monthly"]', 'Home', 1);
    assert.equal(await text('[data-role="final"]'), '£0');
    const ys = await w.page.$$eval(w.sel('[data-role="line"]'), ([l]) => [...l.points].map((p) => p.y));
    assert.deepEqual([...new Set(ys)], [78]);
    await clickSliderAt(w, '[data-key="monthly"]', 0.5);
    assert.match(await text('[data-val="monthly"]'), /^£2\d\d$/);
    await assertQuiet(w);
  }
});

test('emoji-slider: the nearest stop by keyboard and pointer, popping unless motion is reduced', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'emoji-slider', { reducedMotion });
    const label = () => w.page.textContent(w.sel('[data-role="label"]'));
    assert.equal(await label(), 'A gentle kick');
    // the pop lasts a fifth of a second: each time it starts is recorded, however slow the keys come
    await w.page.evaluate((s) => {
      const el = document.querySelector(s);
      window.__pops = 0;
      new MutationObserver(() => { if (el.classList.contains('is-pop')) window.__pops += 1; }).observe(el, { attributes: true, attributeFilter: ['class'] });
    }, w.sel('[data-role="emoji"]'));
    await pressOn(w, '[data-role="slider"]', 'ArrowRight', 18);
    assert.equal(await label(), 'Properly hot');
    assert.equal(await w.page.evaluate(() => window.__pops > 0), !reducedMotion);
    await clickSliderAt(w, '[data-role="slider"]', 0);
    assert.equal(await label(), 'Mild as milk');
    await clickSliderAt(w, '[data-role="slider"]', 0.9);
    await w.page.waitForFunction(() => window.__pgTimers().timeouts === 0);
    assert.equal(await hasClass(w, 'pg-es-reduce'), reducedMotion);
    assert.equal((await w.timers()).timeouts, 0);
    await w.shot();
    await assertQuiet(w);
  }
});

test('spectrum-scale: the marker and band follow keyboard and pointer', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'spectrum-scale', { reducedMotion });
    const read = () => w.page.evaluate((s) => [...document.querySelectorAll(s)].map((e) => e.textContent).join(' '),
      w.sel('[data-role="value"], [data-role="band"]'));
    assert.equal(await read(), '7.00 Neutral');
    await pressOn(w, '[data-role="slider"]', 'ArrowRight', 60);
    assert.equal(await read(), '7.60 Alkaline');
    await clickSliderAt(w, '[data-role="slider"]', 0.1);
    assert.match(await read(), /^1\.\d\d Acidic$/);
    assert.equal(await transition(w, '[data-role="marker"]'), reducedMotion ? '0s' : '0.18s');
    await w.settled();
    const marker = await w.page.locator(w.sel('[data-role="marker"]')).boundingBox();
    const bar = await w.page.locator(w.sel('.pg-ss-bar')).boundingBox();
    assert.ok(Math.abs(marker.x + marker.width / 2 - (bar.x + bar.width * 0.1)) < bar.width * 0.03, JSON.stringify([marker, bar]));
    await w.shot();
    await assertQuiet(w);
  }
});

test('moon-phase: the lit shape and phase name follow keyboard and pointer', async (t) => {
  for (const reducedMotion of [false, true]) {
    const w = await mountFirst(t, 'moon-phase', { reducedMotion });
    const phase = () => w.page.textContent(w.sel('[data-role="phase"]'));
    // The lit area's width, measured by the browser from the path it draws.
    const litWidth = () => w.page.evaluate((s) => Math.round(document.querySelector(s).getBBox().width), w.sel('[data-role="lit"]'));
    assert.equal(await phase(), 'Full moon');
    assert.equal(await litWidth(), 180);
    await clickSliderAt(w, '[data-role="slider"]', 0.25);
    assert.equal(await phase(), 'First quarter');
    await w.settled();
    assert.ok(Math.abs(await litWidth() - 90) <= 6, String(await litWidth()));
    await pressOn(w, '[data-role="slider"]', 'Home', 1);
    assert.equal(await phase(), 'New moon');
    await pressOn(w, '[data-role="slider"]', 'ArrowRight', 10);
    assert.equal(await phase(), 'Waxing crescent');
    assert.equal(await transition(w, '[data-role="lit"]'), reducedMotion ? '0s' : '0.2s');
    await w.settled();
    await w.shot();
    await assertQuiet(w);
  }
});
