// The language widget families in Chromium under the blog's policy: real typing, pointer and keyboard
// input, reduced motion, timers that end with the widget, no requests. Screenshots go to /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useWidgets } from '../support/widget-shots.js';

const { mountPreset, clean, reducedCheck } = useWidgets('/tmp/pg-c-shots/');

test('morse-code: typed text is encoded at each keystroke; Flash it blinks the lamp and re-enables itself', async (t) => {
  // the page's clock stands still until the test moves it, so the lamp's spans are the widget's own
  const w = await mountPreset(t, 'morse-code', { time: '2026-03-01T09:00:00Z' });
  await w.page.click(w.sel('[data-role="input"]'));
  await w.page.keyboard.type('Hi, you');
  assert.equal(await w.text('[data-role="out"]'), '···· ··  /  −·−− −−− ··−');
  // Record the lamp's changes in the page, then flash SOS.
  await w.page.evaluate((s) => {
    const lamp = document.querySelector(s);
    window.__lamp = [];
    new MutationObserver(() => window.__lamp.push([performance.now(), lamp.classList.contains('on')])).observe(lamp, { attributes: true });
  }, w.sel('[data-role="lamp"]'));
  await w.page.fill(w.sel('[data-role="input"]'), 'SOS');
  await w.page.click(w.sel('[data-role="go"]'));
  assert.equal(await w.page.isDisabled(w.sel('[data-role="go"]')), true);
  await w.page.clock.runFor(100);
  await w.page.waitForFunction(() => window.__lamp.some(([, on]) => on));
  await w.shot();
  await w.page.clock.runFor(20000);
  await w.page.waitForFunction((s) => !document.querySelector(s).disabled, w.sel('[data-role="go"]'));
  assert.equal(await w.hasClass(w.sel('[data-role="lamp"]'), 'on'), false);
  // Lit spans, short (200 ms) or long (600 ms): three short, three long, three short.
  const spans = await w.page.evaluate(() => {
    const out = [];
    let from = null;
    for (const [at, on] of window.__lamp) {
      if (on && from === null) from = at;
      else if (!on && from !== null) { out.push(at - from < 400 ? 1 : 3); from = null; }
    }
    return out;
  });
  assert.deepEqual(spans, [1, 1, 1, 3, 3, 3, 1, 1, 1]);
  await w.page.fill(w.sel('[data-role="input"]'), 'SOS SOS');
  await w.page.click(w.sel('[data-role="go"]'));
  assert.ok((await w.timers()).timeouts > 10);
  await w.remove('w-morse-code');
  await w.page.waitForFunction(() => window.__pgTimers().timeouts === 0);
  await clean(w);
  const r = await reducedCheck(t, 'morse-code', 'pg-mc-reduce', null);
  assert.equal(await r.page.isVisible(r.sel('[data-role="go"]')), false);
  await r.page.fill(r.sel('[data-role="input"]'), 'sos');
  assert.equal(await r.text('[data-role="out"]'), '··· −−− ···');
});

test('caesar-cipher: the shift follows arrow keys and a pointer drag on the range', async (t) => {
  const w = await mountPreset(t, 'caesar-cipher');
  assert.equal(await w.text('[data-role="out"]'), 'Yhql, ylgl, ylfl');
  await w.page.focus(w.sel('[data-role="shift"]'));
  await w.page.keyboard.press('ArrowRight');
  assert.deepEqual([await w.text('[data-role="shiftval"]'), await w.text('[data-role="dec"]'), await w.text('[data-role="out"]')], ['4', '22', 'Zirm, zmhm, zmgm']);
  const box = await w.box('[data-role="shift"]');
  await w.page.mouse.move(box.x + 2, box.y + box.height / 2);
  await w.page.mouse.down();
  await w.page.mouse.move(box.x + 1, box.y + box.height / 2, { steps: 2 });
  await w.page.mouse.up();
  assert.equal(await w.text('[data-role="out"]'), 'Veni, vidi, vici');
  await w.page.fill(w.sel('[data-role="text"]'), 'Zoë');
  await w.page.keyboard.press('End');
  await w.page.focus(w.sel('[data-role="shift"]'));
  await w.page.keyboard.press('End');
  assert.equal(await w.text('[data-role="out"]'), 'Ynë');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'caesar-cipher', null, null);
});

test('nato-phonetic: typing builds chips and line breaks', async (t) => {
  const w = await mountPreset(t, 'nato-phonetic');
  await w.page.click(w.sel('[data-role="in"]'));
  await w.page.keyboard.type('Ada 7');
  const chips = await w.page.$$eval(w.sel('.pg-nato-word'), (els) => els.map((e) => e.textContent));
  assert.deepEqual(chips, ['Alpha', 'Delta', 'Alpha', 'Seven']);
  assert.equal(await w.page.locator(w.sel('.pg-nato-br')).count(), 1);
  // The break puts the digit on a line of its own.
  const [a, seven] = await Promise.all([w.box('.pg-nato-chip >> nth=0'), w.box('.pg-nato-chip >> nth=3')]);
  assert.ok(seven.y > a.y + a.height - 1);
  assert.equal(await w.style(w.sel('.pg-nato-ch'), 'textTransform'), 'uppercase');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'nato-phonetic', null, null);
});

test('keyboard-layout: typing and the layout buttons redraw the heatmap and the bars', async (t) => {
  const w = await mountPreset(t, 'keyboard-layout');
  assert.equal(await w.text('[data-role="reach"]'), '25');
  await w.page.click(w.sel('[data-role="lay"] >> text=Colemak'));
  assert.deepEqual([await w.text('[data-role="reach"]'), await w.text('[data-role="home"]')], ['17', '51%']);
  assert.match(await w.text('[data-role="cap"]'), /^Colemak keeps far more typing on the home row than QWERTY \(17 reaches against 25\)\.$/);
  await w.page.fill(w.sel('[data-role="text"]'), '');
  await w.page.click(w.sel('[data-role="text"]'));
  await w.page.keyboard.type('asdf');
  assert.equal(await w.text('[data-role="cap"]'), 'Type a longer sentence to see the layouts pull apart.');
  await w.page.fill(w.sel('[data-role="text"]'), 'the quick brown fox jumps over the lazy dog');
  await w.page.focus(w.sel('[data-role="lay"] >> text=Dvorak'));
  await w.page.keyboard.press('Enter');
  assert.equal(await w.page.getAttribute(w.sel('[data-role="lay"] >> text=Dvorak'), 'aria-pressed'), 'true');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'keyboard-layout', null, null);
});
