// The game widget families in Chromium under the blog's policy: each first preset played with real
// pointer and keyboard input, once more with reduced motion. Screenshots go to /tmp/pg-b-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchWidgets } from '../support/widget-page.js';
import { SHOTS, first as mountFirst, done, transition, hasClass as reducedClass } from '../support/widget-play.js';

let widgets;
before(async () => { widgets = await launchWidgets(); });
after(async () => { await widgets?.close(); });
const first = (t, id, opts) => mountFirst(widgets, t, id, opts);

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
  await w.page.waitForFunction((s) => document.querySelector(s).textContent === 'TAP!', w.role('pad'));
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
    await w.page.waitForFunction((s) => document.querySelector(s).textContent.startsWith('→'), w.role('out'));
    const won = await w.page.textContent(w.role('out') + ' b');
    // the answer can come from the widget's fallback timer while a turn that started late is still easing out
    await w.settled();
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
  await w.settled();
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

test('bracket: picks by pointer, keyboard and drag crown a champion', async (t) => {
  const w = await first(t, 'bracket');
  const slot = (r, i) => w.sel('[data-r="' + r + '"][data-i="' + i + '"]');
  // An empty place's slot is disabled and lets the pointer through to its box, which takes the drop.
  const place = (r, i) => w.sel('.pg-bk-place:has([data-r="' + r + '"][data-i="' + i + '"])');
  await w.page.click(slot(0, 0));
  await w.page.focus(slot(0, 3));
  await w.page.keyboard.press('Enter');
  await w.page.dragAndDrop(slot(0, 5), place(1, 2));
  await w.page.dragAndDrop(slot(0, 6), place(1, 3));
  assert.deepEqual(await w.page.$$eval(w.sel('[data-r="1"]'), (els) => els.map((e) => e.textContent)), ['Mushroom', 'Olives', 'Peppers', 'Anchovies']);
  await w.page.click(slot(1, 0));
  await w.page.dragAndDrop(slot(1, 3), place(2, 1));
  // A drop on a place the name does not feed is refused.
  await w.page.dragAndDrop(slot(0, 1), place(2, 0));
  assert.equal(await w.page.textContent(slot(2, 0)), 'Mushroom');
  await w.page.click(slot(2, 1));
  assert.equal(await w.text('champ'), '🏆 Anchovies');
  assert.equal(await w.page.getAttribute(slot(1, 2), 'class'), 'pg-bk-slot lost');
  await done(w);
  const r = await first(t, 'bracket', { reducedMotion: true, viewport: { width: 400, height: 800 } });
  await r.page.click(r.sel('[data-r="0"][data-i="1"]'));
  await done(r);
});

test('higher-lower: guesses by pointer and keyboard until the game ends, then play again', async (t) => {
  const w = await first(t, 'higher-lower');
  let streak = 0;
  for (let turn = 0; turn < 30; turn++) {
    if (turn % 2) await w.page.click(w.role(turn % 4 === 1 ? 'higher' : 'lower'));
    else {
      await w.page.focus(w.role('higher'));
      await w.page.keyboard.press('Enter');
    }
    const msg = await w.text('msg');
    if (msg.startsWith('Game over')) break;
    streak++;
    assert.equal(msg, 'Correct — keep going.');
    await w.page.waitForFunction((s) => !document.querySelector(s).disabled, w.role('higher'));
    assert.equal(await w.text('right-value'), '?');
  }
  assert.equal(await w.text('msg'), 'Game over — streak: ' + streak);
  assert.equal(await w.text('best'), String(streak));
  assert.equal(await w.page.isVisible(w.role('again')), true);
  assert.equal(await w.page.isVisible(w.role('higher')), false);
  await done(w);
  await w.page.click(w.role('again'));
  assert.deepEqual([await w.text('streak'), await w.text('msg')], ['0', '']);
  const r = await first(t, 'higher-lower', { reducedMotion: true });
  const left = await r.text('left-label');
  await r.page.click(r.role('higher'));
  if ((await r.text('msg')).startsWith('Correct')) assert.notEqual(await r.text('left-label'), left);
  assert.equal(await transition(r, '.pg-hl-panel'), '0s');
  await done(r);
});

test('scored-quiz: answered right and wrong by pointer and keyboard, ending on its verdict', async (t) => {
  const w = await first(t, 'scored-quiz');
  const opt = (i) => w.page.locator(w.sel('.pg-sq-opt')).nth(i);
  const answers = [1, 0, 0, 1, 1];
  for (let q = 0; q < answers.length; q++) {
    if (q === 2) {
      await opt(answers[q]).focus();
      await w.page.keyboard.press('Enter');
    } else await opt(answers[q]).click();
    assert.match(await w.text('explain'), q === 1 ? /^Not quite\. / : /^Right\. /);
    // The next button takes the focus, so the keyboard carries on.
    await w.page.keyboard.press('Enter');
  }
  assert.equal(await w.text('q'), 'You scored 4 out of 5.');
  assert.equal(await w.text('explain'), 'Solid: you know your everyday science.');
  await done(w);
  await w.page.click(w.role('next'));
  assert.equal(await w.text('progress'), 'Question 1 of 5');
  const r = await first(t, 'scored-quiz', { reducedMotion: true });
  await r.page.locator(r.sel('.pg-sq-opt')).nth(0).click();
  await done(r);
});

test('self-assessment: answers, Back, the result and Try again', async (t) => {
  const w = await first(t, 'self-assessment');
  const pick = (label) => w.page.click(w.sel('.pg-sa-option') + ':text-is("' + label + '")');
  await pick('After dark');
  await pick('A slow coffee, then work');
  await w.page.click(w.role('back'));
  assert.equal(await w.text('progress'), 'Question 2 of 4');
  await pick('As late as I can get away with');
  await w.page.locator(w.sel('.pg-sa-option')).nth(2).focus();
  await w.page.keyboard.press('Enter');
  await pick('A quiet late evening');
  assert.equal(await w.text('progress'), 'Your result');
  assert.equal(await w.page.textContent(w.role('result') + ' h4'), 'Night owl');
  await done(w);
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('progress'), 'Question 1 of 4');
  const r = await first(t, 'self-assessment', { reducedMotion: true });
  await done(r);
});

test('drag-to-label: labels dragged, tapped and keyed onto targets, then checked', async (t) => {
  const w = await first(t, 'drag-to-label');
  const label = (name) => w.sel('[data-role="label"]:text-is("' + name + '")');
  const target = (n) => w.page.locator(w.role('target')).nth(n - 1);
  await w.page.dragAndDrop(label('Roots'), w.sel('[data-role="target"]:nth-of-type(4)'));
  await w.page.dragAndDrop(label('Flower'), w.sel('[data-role="target"]:nth-of-type(2)'));
  await w.page.click(label('Stem'));
  await target(1).click();
  await w.page.focus(label('Leaf'));
  await w.page.keyboard.press('Enter');
  await target(3).focus();
  await w.page.keyboard.press('Space');
  assert.deepEqual(await w.page.$$eval(w.role('target'), (els) => els.map((e) => e.getAttribute('aria-label'))),
    ['Target 1, Stem', 'Target 2, Flower', 'Target 3, Leaf', 'Target 4, Roots']);
  await w.page.click(w.role('check'));
  assert.equal(await w.text('status'), '1 of 4 correct. Hint: The flower sits at the top, where insects can find it.');
  await w.shot(SHOTS + 'drag-to-label-checked.png');
  await w.page.click(w.role('hint'));
  assert.equal(await w.text('status'), 'Solution shown.');
  await done(w);
  const r = await first(t, 'drag-to-label', { reducedMotion: true, viewport: { width: 400, height: 900 } });
  await done(r);
});
