// The game widget families in Chromium under the blog's policy: each first preset played with real
// pointer and keyboard input, once more with reduced motion. Screenshots go to /tmp/pg-b-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { buildInstance, getFamily } from '../../src/lib/playgrounds/index.js';
import { launchWidgets } from '../support/widget-page.js';

const SHOTS = '/tmp/pg-b-shots/';
let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });

async function first(t, id, opts = {}) {
  const inst = buildInstance(id, getFamily(id).presets[0].params, 'w-' + id);
  const w = await widgets.mount([inst], { screenshot: SHOTS + id + (opts.reducedMotion ? '-reduced' : '') + '.png', ...opts });
  t.after(() => w.close());
  const sel = (s) => '#w-' + id + ' ' + s;
  const role = (r) => sel('[data-role="' + r + '"]');
  return { ...w, sel, role, text: (r) => w.page.textContent(role(r)), id: 'w-' + id };
}

async function done(w) {
  await w.shot();
  assert.deepEqual(await w.errors(), []);
  assert.deepEqual(w.requests, []);
  assert.deepEqual(await w.violations(), []);
}

const transition = (w, s) => w.page.evaluate((q) => getComputedStyle(document.querySelector(q)).transitionDuration, w.sel(s));
const reducedClass = (w, cls) => w.page.evaluate(([id, c]) => document.getElementById(id).classList.contains(c), [w.id, cls]);

test('dice-roller: pointer and keyboard rolls fill the two-dice distribution', async (t) => {
  const w = await first(t, 'dice-roller');
  assert.equal(await w.page.locator(w.sel('.pg-dr-row')).count(), 11);
  await w.page.click(w.role('batch'));
  await w.page.focus(w.role('once'));
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('total'), '1001');
  // Seven is the commonest total of two dice by far after a thousand rolls.
  const counts = await w.page.$$eval(w.sel('.pg-dr-count'), (els) => els.map((e) => parseInt(e.textContent, 10)));
  assert.equal(counts.indexOf(Math.max(...counts)) + 2 >= 6 && counts.indexOf(Math.max(...counts)) + 2 <= 8, true);
  await done(w);
  const r = await first(t, 'dice-roller', { reducedMotion: true });
  assert.equal(await reducedClass(r, 'pg-dr-reduce'), true);
  await r.page.click(r.role('batch'));
  assert.equal(await transition(r, '.pg-dr-fill'), '0s');
  await done(r);
});

test('reaction-timer: wait for green, then the Space bar records a time', async (t) => {
  const w = await first(t, 'reaction-timer');
  await w.page.click(w.role('pad'));
  assert.equal(await w.text('pad'), 'Wait for green…');
  await w.page.waitForFunction((s) => document.querySelector(s).textContent === 'TAP!', w.role('pad'), { timeout: 4000 });
  await w.page.focus(w.role('pad'));
  await w.page.keyboard.press('Space');
  assert.match(await w.text('out'), /^Reaction: \d+ ms\. Best: \d+ ms\.$/);
  // Too early: tap twice quickly.
  await w.page.click(w.role('pad'));
  await w.page.click(w.role('pad'));
  assert.equal(await w.text('pad'), 'Too soon — tap to retry');
  assert.equal((await w.timers()).timeouts, 0);
  await done(w);
  const r = await first(t, 'reaction-timer', { reducedMotion: true });
  assert.equal(await transition(r, '.pg-rt-pad'), '0s');
  await r.page.click(r.role('pad'));
  await r.remove(r.id);
  await r.page.waitForFunction(() => window.__pgTimers().timeouts === 0);
  assert.deepEqual(await r.errors(), []);
});

// The option named by the wedge under the pointer's tip, found by hit-testing the page.
const underPointer = (w) => w.page.evaluate((sel) => {
  const svg = document.querySelector(sel);
  const box = svg.getBoundingClientRect();
  const k = box.width / 200;
  const hit = document.elementFromPoint(box.left + 100 * k, box.top + 30 * k);
  const paths = [...svg.querySelectorAll('[data-role="wheel"] path')];
  const i = paths.indexOf(hit);
  return i < 0 ? null : svg.querySelectorAll('[data-role="wheel"] text')[i].textContent;
}, w.sel('svg'));

test('wheel-spinner: two spins turn forwards and stop with the announced option under the pointer', async (t) => {
  const w = await first(t, 'wheel-spinner');
  for (let spin = 0; spin < 2; spin++) {
    await w.page.click(w.role('spin'));
    assert.equal(await w.text('out'), 'Spinning…');
    assert.equal(await w.page.isDisabled(w.role('spin')), true);
    await w.page.click(w.role('spin'), { force: true });
    await w.page.waitForFunction((s) => document.querySelector(s).textContent.startsWith('→'), w.role('out'), { timeout: 6000 });
    const won = await w.page.textContent(w.role('out') + ' b');
    assert.equal(await underPointer(w), won, 'spin ' + spin);
  }
  const turned = await w.page.evaluate((s) => document.querySelector(s).style.transform, w.role('wheel'));
  assert.ok(Number(/rotate\(([\d.]+)deg\)/.exec(turned)[1]) >= 3600, turned);
  await done(w);
  const r = await first(t, 'wheel-spinner', { reducedMotion: true });
  await r.page.focus(r.role('spin'));
  await r.page.keyboard.press('Enter');
  const won = await r.page.textContent(r.role('out') + ' b');
  assert.equal(await underPointer(r), won);
  assert.equal(await transition(r, '.pg-ws-wheel'), '0s');
  await done(r);
});

test('memory-match: a game played to the end by pointer, with a mismatch that turns back', async (t) => {
  const w = await first(t, 'memory-match');
  const syms = await w.page.$$eval(w.sel('.pg-mm-card'), (els) => els.map((e) => e.pgSym));
  const card = (i) => w.page.locator(w.sel('.pg-mm-card')).nth(i);
  const wrong = syms.findIndex((s) => s !== syms[0]);
  await card(0).click();
  await card(wrong).click();
  assert.equal(await w.text('moves'), '1');
  await w.page.waitForFunction((s) => !document.querySelector(s).classList.contains('up'), w.sel('.pg-mm-card'));
  const seen = new Set();
  for (let i = 0; i < syms.length; i++) {
    if (seen.has(syms[i])) continue;
    seen.add(syms[i]);
    await card(i).click();
    await card(syms.indexOf(syms[i], i + 1)).click();
  }
  assert.equal(await w.text('win'), 'You found them all in ' + (1 + syms.length / 2) + ' moves 🎉');
  await w.page.waitForTimeout(400);
  await done(w);
  const r = await first(t, 'memory-match', { reducedMotion: true });
  assert.equal(await transition(r, '.pg-mm-inner'), '0s');
  await r.page.focus(r.sel('.pg-mm-card'));
  await r.page.keyboard.press('Enter');
  assert.equal(await r.page.getAttribute(r.sel('.pg-mm-card'), 'aria-label') !== 'face-down card', true);
  await done(r);
});

test('word-scramble: typed guesses, Enter to check, reveal and next', async (t) => {
  const w = await first(t, 'word-scramble');
  await w.page.fill(w.role('input'), 'porto');
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('feedback'), '✗ try again');
  await w.page.fill(w.role('input'), ' LISBON ');
  await w.page.click(w.role('check'));
  assert.equal(await w.text('feedback'), '✓ correct');
  assert.equal(await w.text('score'), '1');
  await w.page.click(w.role('next'));
  assert.equal(await w.page.evaluate((s) => document.activeElement === document.querySelector(s), w.role('input')), true);
  assert.equal(await w.text('progress'), 'Word 2 of 6');
  await w.page.click(w.role('reveal'));
  assert.equal(await w.text('feedback'), '→ NAIROBI');
  await done(w);
  const r = await first(t, 'word-scramble', { reducedMotion: true, viewport: { width: 380, height: 800 } });
  await done(r);
});

test('guess-slider: keyboard and pointer move the guess; locking in reveals the answer', async (t) => {
  const w = await first(t, 'guess-slider');
  assert.equal(await w.text('guess'), '1900');
  await w.page.focus(w.role('slider'));
  for (let i = 0; i < 5; i++) await w.page.keyboard.press('ArrowLeft');
  assert.equal(await w.text('guess'), '1895');
  await w.page.click(w.role('lock'));
  assert.equal(await w.page.textContent(w.sel('.pg-gs-verdict')), 'Spot on!');
  assert.equal(await w.page.isDisabled(w.role('slider')), true);
  await w.shot(SHOTS + 'guess-slider-locked.png');
  await w.page.click(w.role('again'));
  const box = await w.page.locator(w.role('slider')).boundingBox();
  await w.page.mouse.click(box.x + 3, box.y + box.height / 2);
  assert.equal(await w.text('guess'), '1850');
  await w.page.click(w.role('lock'));
  assert.equal(await w.page.textContent(w.sel('.pg-gs-verdict')), 'Way off');
  await done(w);
  const r = await first(t, 'guess-slider', { reducedMotion: true });
  await done(r);
});
