// The diagram widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, timers that end with the widget, no requests. Screenshots go to /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useWidgets } from '../support/widget-shots.js';

const { mountPreset, clean, reducedCheck } = useWidgets('/tmp/pg-c-shots/');

test('layer-peel: chips toggled by pointer and keyboard peel the layers', async (t) => {
  const w = await mountPreset(t, 'layer-peel');
  const chip = (i) => w.sel('[data-role="legend"] button >> nth=' + i);
  assert.match(await w.text('[data-role="out"]'), /^Less than 2 %/);
  await w.page.click(chip(3));
  assert.match(await w.text('[data-role="out"]'), /^Dim and humid/);
  await w.page.keyboard.press('Shift+Tab');
  await w.page.keyboard.press('Enter');
  assert.match(await w.text('[data-role="out"]'), /^A dense roof/);
  assert.equal(await w.page.getAttribute(chip(2), 'aria-pressed'), 'false');
  await w.settled();
  assert.equal(await w.style(w.sel('rect.off'), 'opacity'), '0');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'layer-peel', 'pg-lp-reduce', 'rect');
});

test('map-route: Play runs the traveller to the last stop on frames; tapping a stop arrives there; removal ends the frames', async (t) => {
  const w = await mountPreset(t, 'map-route');
  await w.page.click(w.sel('.pg-mr-stop >> nth=2'));
  assert.match(await w.text('[data-role="readout"]'), /^Stop 3: Piazza Navona — /);
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.match(await w.text('[data-role="readout"]'), /^Stop 4: Pantheon/);
  await w.page.click(w.sel('[data-role="play"]'));
  assert.equal(await w.page.isDisabled(w.sel('[data-role="play"]')), true);
  await w.page.waitForFunction((s) => document.querySelector(s).textContent.startsWith('Stop 2: '), w.sel('[data-role="readout"]'));
  assert.match(await w.text('[data-role="readout"]'), /^Stop 2: Trevi Fountain/);
  await w.page.waitForFunction((s) => !document.querySelector(s).disabled, w.sel('[data-role="play"]'));
  assert.match(await w.text('[data-role="readout"]'), /^Stop 6: Trastevere/);
  const dot = await w.page.$eval(w.sel('.pg-mr-dot'), (d) => [d.getAttribute('cx'), d.getAttribute('cy')].join(','));
  assert.equal(dot, '30,53.76');
  await w.shot();
  await w.page.click(w.sel('[data-role="play"]'));
  await w.page.waitForFunction(() => window.__pgTimers().frames === 1);
  await w.remove('w-map-route');
  await w.page.waitForFunction(() => window.__pgTimers().frames === 0);
  await clean(w);
  const r = await reducedCheck(t, 'map-route', 'pg-mr-reduce', null);
  await r.page.click(r.sel('[data-role="play"]'));
  await r.page.waitForFunction((s) => document.querySelector(s).textContent.startsWith('Stop 2: '), r.sel('[data-role="readout"]'));
  assert.deepEqual(await r.timers(), { intervals: 0, timeouts: 1, frames: 0 });
});

test('decision-tree: answering by pointer and keyboard reaches an outcome; Start over returns', async (t) => {
  const w = await mountPreset(t, 'decision-tree');
  assert.equal(await w.page.isVisible(w.sel('[data-role="restart"]')), false);
  await w.page.click(w.sel('.pg-dt-opt >> text=No'));
  assert.equal(await w.page.evaluate(() => document.activeElement.textContent), 'Yes');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  await w.page.click(w.sel('.pg-dt-opt >> text=Yes'));
  assert.equal(await w.text('.pg-dt-outcome'), 'Send it.');
  assert.equal(await w.text('[data-role="crumbs"]'), 'Is it after 11 pm? No›Are you writing it while angry? No›Would you be happy for them to show it to a friend? Yes');
  await w.shot();
  await w.page.click(w.sel('[data-role="restart"]'));
  assert.equal(await w.text('.pg-dt-q'), 'Is it after 11 pm?');
  await clean(w);
  await reducedCheck(t, 'decision-tree', null, null);
});

test('image-annotator: the drawn image loads from its data address; pins by pointer and keyboard', async (t) => {
  const w = await mountPreset(t, 'image-annotator');
  assert.ok(await w.page.$eval(w.sel('img'), (img) => img.complete && img.naturalWidth > 0));
  await w.page.click(w.sel('[data-role="pin"] >> nth=3'));
  assert.equal(await w.text('[data-role="panel"]'), 'Sound hole — Lets the sound from the hollow body out towards the listener.');
  assert.equal(await w.style(w.sel('.pg-anno-pin.is-on'), 'animationName'), 'pg-anno-ring-w-image-annotator');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('[data-role="tally"]'), '2 of 6 explored');
  await w.settled();
  await w.shot();
  await clean(w);
  const r = await reducedCheck(t, 'image-annotator', 'pg-anno-reduce', null);
  await r.page.click(r.sel('[data-role="pin"] >> nth=0'));
  assert.equal(await r.style(r.sel('.pg-anno-pin.is-on'), 'animationName'), 'none');
});

test('algorithm-builder: a mouse drag, arrow keys, Check flow and Show solution', async (t) => {
  const w = await mountPreset(t, 'algorithm-builder');
  const order = () => w.page.$$eval(w.sel('[data-role="node"]'), (ns) => ns.map((n) => n.dataset.id).join(' '));
  assert.equal(await order(), 'first more compare show end start read');
  const from = await w.box('[data-role="node"]:nth-child(6) .pg-ab-label');
  const to = await w.box('[data-role="node"]:nth-child(1)');
  await w.page.mouse.move(from.x + 10, from.y + from.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(from.x + 20, from.y - 10, { steps: 3 });
  await w.page.mouse.move(to.x + 60, to.y + to.height / 2, { steps: 14 });
  await w.page.mouse.up();
  assert.equal(await order(), 'start first more compare show end read');
  await w.page.focus(w.sel('[data-id="read"]'));
  for (let i = 0; i < 5; i++) await w.page.keyboard.press('ArrowUp');
  assert.equal(await order(), 'start read first more compare show end');
  await w.page.click(w.sel('[data-role="check"]'));
  assert.equal(await w.text('[data-role="status"]'), 'Flow complete — every step is connected in the expected order.');
  assert.equal(await w.page.locator(w.sel('.is-right')).count(), 7);
  await w.shot();
  await w.page.click(w.sel('[data-role="reset"]'));
  await w.page.click(w.sel('[data-role="solution"]'));
  assert.equal(await order(), 'start read first more compare show end');
  assert.equal(await w.page.isVisible(w.sel('.pg-ab-note >> nth=0')), true);
  await w.shot('/tmp/pg-c-shots/algorithm-builder-solution.png');
  await clean(w);
  await reducedCheck(t, 'algorithm-builder', 'pg-ab-reduce', '[data-role="node"]');
});

test('relationship-network: selecting by pointer and keyboard highlights neighbours and lines', async (t) => {
  const w = await mountPreset(t, 'relationship-network');
  await w.page.click(w.sel('[data-id="dop"]'));
  assert.equal(await w.page.locator(w.sel('.pg-rn-line.is-on')).count(), 2);
  assert.deepEqual(await w.page.$$eval(w.sel('.is-near'), (ns) => ns.map((n) => n.dataset.id)), ['dir', 'snd']);
  // The stroke eases in over 0.2 s; wait for where it settles.
  await w.page.locator(w.sel('.pg-rn-line.is-on')).first().evaluate((el) => Promise.all(el.getAnimations().map((a) => a.finished)));
  assert.equal(await w.style(w.sel('.pg-rn-line.is-on'), 'stroke'), 'rgb(34, 211, 238)');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.match(await w.text('[data-role="panel"]'), /^Dev — Records dialogue/);
  await w.page.click(w.sel('summary'));
  assert.equal(await w.page.isVisible(w.sel('details li >> nth=6')), true);
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'relationship-network', 'pg-rn-reduce', '.pg-rn-line');
});
