// The reveal and comparison widget families in Chromium under the blog's policy: each first preset
// driven with real pointer and keyboard input, once more with reduced motion. Screenshots go to
// /tmp/pg-b-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import createDOMPurify from 'dompurify';
import { JSDOM } from 'jsdom';
import { buildInstance } from '../../src/lib/playgrounds/index.js';
import { usePurify } from '../../src/lib/sanitise.js';
import { launchWidgets } from '../support/widget-page.js';
import { SHOTS, first as mountFirst, done, transition } from '../support/widget-play.js';
import { pastImageLoad } from '../support/page-waits.js';

let widgets;
// Widgets are built here as the studio page builds them, with DOMPurify over a DOM.
before(async () => { usePurify(createDOMPurify(new JSDOM('').window)); widgets = await launchWidgets(); });
after(async () => { usePurify(null); await widgets?.close(); });
const first = (t, id, opts) => mountFirst(widgets, t, id, opts);

test('flip-cards: cards flip by pointer and keyboard, independently, and flip back', async (t) => {
  const w = await first(t, 'flip-cards');
  const card = (i) => w.page.locator(w.role('card')).nth(i);
  const state = () => w.page.$$eval(w.role('card'), (els) => els.map((e) => e.getAttribute('aria-pressed')));
  await card(0).click();
  await card(2).focus();
  await w.page.keyboard.press('Enter');
  await card(3).focus();
  await w.page.keyboard.press('Space');
  assert.deepEqual(await state(), ['true', 'false', 'true', 'true']);
  await card(3).click();
  assert.deepEqual(await state(), ['true', 'false', 'true', 'false']);
  await w.settled();
  // Two columns from 560 px.
  assert.equal(await w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).gridTemplateColumns.split(' ').length, w.role('grid')), 2);
  await done(w);
  const r = await first(t, 'flip-cards', { reducedMotion: true, viewport: { width: 420, height: 900 } });
  assert.equal(await r.page.evaluate((s) => getComputedStyle(document.querySelector(s)).gridTemplateColumns.split(' ').length, r.role('grid')), 1);
  await r.page.locator(r.role('card')).first().click();
  assert.equal(await transition(r, '.pg-fc-inner'), '0s');
  await done(r);
});

test('book-shelf: a spine taken down by pointer, another by keyboard, then put back', async (t) => {
  const w = await first(t, 'book-shelf');
  const spine = (i) => w.page.locator(w.role('spine')).nth(i);
  await spine(0).click();
  assert.equal(await w.text('detail'), 'Thinking, Fast and SlowDaniel KahnemanTwo systems of thought, and the predictable mistakes the fast one makes.');
  await spine(1).focus();
  await w.page.keyboard.press('Enter');
  assert.deepEqual(await w.page.$$eval(w.role('spine'), (els) => els.map((e) => e.getAttribute('aria-pressed'))), ['false', 'true', 'false']);
  await w.settled();
  await done(w);
  await spine(1).click();
  assert.equal(await w.text('detail'), 'Pick a book.');
  const r = await first(t, 'book-shelf', { reducedMotion: true });
  await r.page.locator(r.role('spine')).nth(2).click();
  assert.equal(await r.page.evaluate((s) => getComputedStyle(document.querySelector(s)).transform, r.sel('.pg-bs-spine.is-on')), 'none');
  await done(r);
});

test('accordion: rows open by pointer and keyboard, independently, to their full height', async (t) => {
  const w = await first(t, 'accordion');
  const head = (i) => w.page.locator(w.role('head')).nth(i);
  const height = (i) => w.page.locator(w.role('panel')).nth(i).evaluate((e) => e.getBoundingClientRect().height);
  assert.equal(await height(0), 0);
  await head(0).click();
  await head(2).focus();
  await w.page.keyboard.press('Space');
  await w.settled();
  assert.ok(await height(0) > 20 && await height(2) > 20);
  assert.deepEqual(await w.page.$$eval(w.role('head'), (els) => els.map((e) => e.getAttribute('aria-expanded'))), ['true', 'false', 'true', 'false']);
  await done(w);
  const r = await first(t, 'accordion', { reducedMotion: true });
  await r.page.locator(r.role('head')).first().click();
  assert.equal(await transition(r, '.pg-ac-panel'), '0s');
  assert.ok(await r.page.locator(r.role('panel')).first().evaluate((e) => e.getBoundingClientRect().height) > 20);
  await done(r);
});

test('toggle-ab: the switch swaps readouts, caption and accent by pointer and keyboard', async (t) => {
  const w = await first(t, 'toggle-ab');
  const accent = () => w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).color, w.sel('.pg-ab-row dd'));
  assert.equal(await accent(), 'rgb(34, 211, 238)');
  await w.page.click(w.role('b'));
  assert.equal(await w.text('caption'), 'Private and offline, but the model has to fit in your pocket.');
  assert.equal(await accent(), 'rgb(45, 212, 191)');
  await done(w);
  await w.page.focus(w.role('a'));
  await w.page.keyboard.press('Enter');
  assert.deepEqual([await w.page.getAttribute(w.role('a'), 'aria-pressed'), await w.page.getAttribute(w.role('b'), 'aria-pressed')], ['true', 'false']);
  const r = await first(t, 'toggle-ab', { reducedMotion: true });
  await done(r);
});

test('before-after: the wipe follows a pointer drag, pins at the edges, takes the keyboard and keeps the pictures aligned', async (t) => {
  const w = await first(t, 'before-after');
  const frame = await w.page.locator(w.role('frame')).boundingBox();
  await w.page.mouse.move(frame.x + frame.width * 0.5, frame.y + frame.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(frame.x + frame.width * 0.25, frame.y + 10, { steps: 5 });
  assert.equal(await w.text('pctval'), '25%');
  await w.page.mouse.move(frame.x - 80, frame.y + 10, { steps: 3 });
  assert.equal(await w.text('pctval'), '0%');
  await w.page.mouse.move(frame.x + frame.width * 0.7, frame.y + 10, { steps: 3 });
  await w.page.mouse.up();
  await w.page.mouse.move(frame.x + frame.width * 0.1, frame.y + 10);
  assert.equal(await w.text('pctval'), '70%');
  await w.page.focus(w.role('wipe'));
  await w.page.keyboard.press('ArrowLeft');
  assert.equal(await w.text('pctval'), '69%');
  await done(w);
  // The before picture stays exactly over the after picture, also after a resize.
  const aligned = () => w.page.evaluate((s) => {
    const a = document.querySelector(s + ' .pg-bw-after').getBoundingClientRect();
    const i = document.querySelector(s + ' [data-role="beforeinner"]').getBoundingClientRect();
    return [i.left - a.left, i.width - a.width];
  }, '#' + w.id);
  assert.deepEqual(await aligned(), [0, 0]);
  // the widget measures again on the window's resize event, which comes at a later rendering update than the new
  // layout; a listener added after the widget's own runs after it
  await w.page.evaluate(() => { window.__resized = false; window.addEventListener('resize', () => { window.__resized = true; }, { once: true }); });
  await w.page.setViewportSize({ width: 500, height: 900 });
  await w.page.waitForFunction((s) => document.querySelector(s).getBoundingClientRect().width < 480, w.role('frame'));
  await w.page.waitForFunction(() => window.__resized);
  assert.deepEqual(await aligned(), [0, 0]);
  assert.equal(await w.text('pctval'), '69%');
  await w.shot(SHOTS + 'before-after-narrow.png');
  const r = await first(t, 'before-after', { reducedMotion: true });
  await done(r);
});

test('before-after: markup with a handler is published without it', async (t) => {
  const inst = buildInstance('before-after', { beforeHtml: '<img src="data:," onerror="window.__hit=1"><b>kept</b>', afterHtml: '<svg onload="window.__hit=2"><rect width="9" height="9"/></svg>' }, 'w-bad');
  const w = await widgets.mount([inst]);
  t.after(() => w.close());
  // the before picture's image has loaded or failed: a handler left on it would have run
  await pastImageLoad(w.page, 'data:,');
  assert.equal(await w.page.evaluate(() => window.__hit), undefined);
  assert.equal(await w.page.textContent('#w-bad b'), 'kept');
  assert.equal(await w.page.locator('#w-bad .pg-bw-after rect').count(), 1);
  assert.deepEqual(await w.errors(), []);
});

test('pros-cons: ticks by pointer and keyboard tip the balance and the verdict', async (t) => {
  const w = await first(t, 'pros-cons');
  const point = (side, i) => w.sel('[data-side="' + side + '"][data-i="' + i + '"]');
  await w.page.click(point('pro', 0));
  await w.page.click(point('pro', 1));
  await w.page.focus(point('con', 0));
  await w.page.keyboard.press('Space');
  assert.deepEqual([await w.text('tally'), await w.text('verdict')], ['2 pros · 1 con', 'Leaning yes']);
  await w.settled();
  const widths = await w.page.evaluate((s) => [...document.querySelectorAll(s)].map((e) => Math.round(e.getBoundingClientRect().width)), w.sel('.pg-pc-bar span'));
  assert.ok(Math.abs(widths[0] / (widths[0] + widths[1]) - 0.67) < 0.01, String(widths));
  await done(w);
  const r = await first(t, 'pros-cons', { reducedMotion: true });
  await r.page.click(r.sel('[data-side="con"][data-i="0"]'));
  assert.deepEqual([await r.text('verdict'), await transition(r, '.pg-pc-bar span')], ['Leaning no', '0s']);
  await done(r);
});
