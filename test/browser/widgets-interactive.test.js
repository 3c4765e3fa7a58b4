// The interactive widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, timers that end with the widget, no requests. Screenshots go to /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildInstance, getFamily } from '../../src/lib/playgrounds/index.js';
import { useWidgets } from '../support/widget-shots.js';

const SHOTS = '/tmp/pg-c-shots/';
const { mountPreset: mountFirst, clean, reducedCheck, mount } = useWidgets(SHOTS);

test('tappable-meter: ticking items by pointer and keyboard moves the gauge and the verdict', async (t) => {
  const w = await mountFirst(t, 'tappable-meter');
  assert.equal(await w.text('[data-role="pct"]'), '0%');
  await w.page.click(w.sel('label[for="w-tappable-meter-it2"]'));
  assert.equal(await w.text('[data-role="pct"]'), '27%');
  await w.page.focus(w.sel('#w-tappable-meter-it0'));
  await w.page.keyboard.press('Space');
  assert.equal(await w.text('[data-role="pct"]'), '47%');
  assert.equal(await w.text('[data-role="verdict"]'), 'Worth it, with work');
  await w.page.click(w.sel('[data-role="skip"]'));
  assert.equal(await w.text('[data-role="pct"]'), '67%');
  await w.page.click(w.sel('[data-role="run"]'));
  assert.equal(await w.text('[data-role="verdict"]'), 'A meeting worth having');
  assert.equal(await w.page.getAttribute(w.sel('[data-role="arc"]'), 'stroke-dasharray'), '100 100');
  await w.settled();
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'tappable-meter', 'pg-tm-reduce', '[data-role="arc"]');
});

test('sortable-priority: a mouse drag reorders live, arrow keys and buttons move rows', async (t) => {
  const w = await mountFirst(t, 'sortable-priority');
  const labels = getFamily('sortable-priority').presets[0].params.items.map((it) => it.label);
  const order = async () => (await w.page.$$eval(w.sel('[data-role="row"]'), (rows) => rows.map((r) => r.dataset.label))).map((l) => labels.indexOf(l));
  assert.deepEqual(await order(), [0, 1, 2, 3, 4]);
  const from = await w.box('[data-role="row"]:nth-child(1) .pg-sp-label');
  const to = await w.box('[data-role="row"]:nth-child(3)');
  await w.page.mouse.move(from.x + 10, from.y + from.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(from.x + 20, from.y + from.height / 2 + 10, { steps: 3 });
  await w.page.mouse.move(to.x + 40, to.y + to.height / 2, { steps: 8 });
  await w.page.mouse.up();
  assert.deepEqual(await order(), [1, 2, 0, 3, 4]);
  assert.match(await w.text('[data-role="readout"]'), /^Your top pick: Ten minutes outside\./);
  assert.equal(await w.page.locator(w.sel('.is-drag, .is-over')).count(), 0);
  await w.page.focus(w.sel('[data-role="row"]:nth-child(2)'));
  await w.page.keyboard.press('ArrowUp');
  assert.deepEqual(await order(), [2, 1, 0, 3, 4]);
  assert.equal(await w.page.evaluate(() => document.activeElement.dataset.label), 'Talking it through with someone');
  await w.page.click(w.sel('[data-role="row"]:nth-child(5) [data-role="up"]'));
  assert.equal(await w.page.getAttribute(w.sel('[data-role="row"]:nth-child(1) [data-role="up"]'), 'disabled'), '');
  assert.equal(await w.text('[data-role="row"]:nth-child(4) [data-role="rank"]'), '4');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'sortable-priority', 'pg-sp-reduce', '[data-role="row"]');
});

test('hotspots: clicking and Enter reveal notes and count the explored spots', async (t) => {
  const w = await mountFirst(t, 'hotspots');
  assert.equal(await w.text('.pg-hs-tally'), '0 of 5 explored');
  await w.page.click(w.sel('.pg-hs-spot >> nth=2'));
  assert.equal(await w.text('[data-role="label"]'), 'Brew ratio');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('[data-role="label"]'), 'Contact time');
  assert.equal(await w.text('.pg-hs-tally'), '2 of 5 explored');
  const anim = await w.page.evaluate((s) => getComputedStyle(document.querySelector(s)).animationName, w.sel('.pg-hs-spot:not(.seen) .pg-hs-pulse'));
  assert.equal(anim, 'pg-hs-pulse-w-hotspots');
  await w.shot();
  await clean(w);
  const r = await reducedCheck(t, 'hotspots', null, null);
  assert.equal(await r.page.evaluate((s) => getComputedStyle(document.querySelector(s)).animationName, r.sel('.pg-hs-pulse')), 'none');
});

test('poll: a tap picks an option, arrow keys move the pick', async (t) => {
  const w = await mountFirst(t, 'poll');
  await w.page.click(w.sel('[data-role="opt"] >> nth=1'));
  assert.equal(await w.text('[data-role="readout"]'), 'You chose In short bursts over a day or two.');
  await w.page.keyboard.press('ArrowDown');
  assert.equal(await w.page.getAttribute(w.sel('[data-role="opt"] >> nth=2'), 'aria-checked'), 'true');
  assert.equal(await w.page.evaluate(() => document.activeElement.getAttribute('aria-checked')), 'true');
  assert.equal(await w.page.locator(w.sel('[data-role="pct"]')).count(), 0);
  await w.shot();
  await clean(w);
  // The bars preset reveals the split on the first pick.
  const inst = buildInstance('poll', getFamily('poll').presets[1].params, 'w-bars');
  const b = await mount([inst], { screenshot: SHOTS + 'poll-bars.png' });
  t.after(() => b.close());
  await b.page.click('#w-bars [data-role="opt"] >> nth=0');
  await b.settled();
  const width = await b.page.$eval('#w-bars [data-role="bar"]', (el) => el.getBoundingClientRect().width / el.parentNode.getBoundingClientRect().width);
  assert.ok(Math.abs(width - 0.46) < 0.01, String(width));
  await b.shot();
  await clean(b);
  await reducedCheck(t, 'poll', 'pg-poll-reduce', '[data-role="bar"]');
});

test('scratch-reveal: scratching most of the canvas clears it; a short scratch does not', async (t) => {
  const w = await mountFirst(t, 'scratch-reveal');
  const c = await w.box('[data-role="canvas"]');
  const cleared = () => w.page.evaluate((s) => document.querySelector(s).classList.contains('is-clear'), w.sel('[data-role="frame"]'));
  await w.page.mouse.move(c.x + 20, c.y + 20);
  await w.page.mouse.down();
  await w.page.mouse.move(c.x + 120, c.y + 30, { steps: 5 });
  await w.page.mouse.up();
  assert.equal(await cleared(), false);
  assert.equal(await w.page.isVisible(w.sel('[data-role="hint"]')), false);
  await w.shot(SHOTS + 'scratch-reveal-partial.png');
  // A serpentine over the whole cover, one row per scratch diameter.
  await w.page.mouse.move(c.x + 2, c.y + 4);
  await w.page.mouse.down();
  for (let y = 4, dir = 1; y < c.height + 16; y += 28, dir = -dir) {
    await w.page.mouse.move(dir > 0 ? c.x + c.width - 2 : c.x + 2, c.y + y, { steps: 12 });
    await w.page.mouse.move(dir > 0 ? c.x + c.width - 2 : c.x + 2, c.y + y + 28, { steps: 2 });
  }
  await w.page.mouse.up();
  assert.equal(await cleared(), true);
  assert.equal(await w.text('[data-role="readout"]'), 'Revealed.');
  assert.equal(await w.page.isDisabled(w.sel('[data-role="revealall"]')), true);
  await w.shot();
  await clean(w);
  // A resize repaints the cover later; removing the widget ends that timer.
  const again = await mountFirst(t, 'scratch-reveal');
  const pending = await again.page.evaluate(() => {
    window.dispatchEvent(new Event('resize'));
    const n = window.__pgTimers().timeouts;
    document.getElementById('w-scratch-reveal').remove();
    return n;
  });
  assert.equal(pending, 1);
  await again.page.waitForFunction(() => window.__pgTimers().timeouts === 0);
  await clean(again);
  const r = await reducedCheck(t, 'scratch-reveal', 'pg-scr-reveal', null);
  assert.equal(await r.page.isVisible(r.sel('[data-role="canvas"]')), false);
  assert.equal(await r.text('[data-role="readout"]'), 'Revealed.');
});

test('swipe-carousel: mouse swipes change or spring back, a vertical drag does not, keys and dots', async (t) => {
  const w = await mountFirst(t, 'swipe-carousel');
  const idx = () => w.text('[data-role="idx"]');
  const v = await w.box('[data-role="viewport"]');
  const swipe = async (dx, dy = 0) => {
    await w.page.mouse.move(v.x + v.width / 2, v.y + v.height / 2);
    await w.page.mouse.down();
    await w.page.mouse.move(v.x + v.width / 2 + dx, v.y + v.height / 2 + dy, { steps: 8 });
    await w.page.mouse.up();
    await w.settled();
  };
  await swipe(-v.width * 0.3);
  assert.equal(await idx(), '2');
  await swipe(-v.width * 0.1);
  assert.equal(await idx(), '2');
  await swipe(v.width * 0.3);
  assert.equal(await idx(), '1');
  await swipe(v.width * 0.4);
  assert.equal(await idx(), '1');
  await swipe(-10, 80);
  assert.equal(await idx(), '1');
  await w.page.focus(w.sel('[data-role="viewport"]'));
  await w.page.keyboard.press('End');
  assert.equal(await idx(), '3');
  assert.equal(await w.page.isDisabled(w.sel('[data-role="next"]')), true);
  await w.page.click(w.sel('[data-role="dot"] >> nth=1'));
  assert.equal(await idx(), '2');
  await w.settled();
  const [shift, width] = await w.page.evaluate((s) => {
    const track = document.querySelector(s);
    const vp = track.parentNode;
    return [track.getBoundingClientRect().left - vp.getBoundingClientRect().left - vp.clientLeft, vp.clientWidth];
  }, w.sel('[data-role="track"]'));
  assert.ok(Math.abs(shift + width) < 1, shift + ' / ' + width);
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'swipe-carousel', 'pg-car-reduce', '[data-role="track"]');
});
