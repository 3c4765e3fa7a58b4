// The music widget families in Chromium under the blog's policy: real pointer and keyboard input,
// reduced motion, timers that end with the widget, no requests; the key change's sound rendered offline.
// Screenshots go to /tmp/pg-c-shots/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useWidgets } from '../support/widget-shots.js';
import { pastPageTimers } from '../support/page-waits.js';

const { mountPreset, clean, reducedCheck } = useWidgets('/tmp/pg-c-shots/');

test('chord-diagram: chord buttons by pointer and keyboard redraw the fretboard', async (t) => {
  const w = await mountPreset(t, 'chord-diagram');
  const dots = () => w.page.locator(w.sel('svg circle[r="8"]')).count();
  assert.equal(await dots(), 2);
  await w.page.click(w.sel('[data-role="chord"] >> text=C major'));
  assert.equal(await dots(), 3);
  assert.equal(await w.text('[data-role="readout"]'), 'C major');
  await w.page.keyboard.press('Tab');
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('[data-role="readout"]'), 'G major');
  assert.equal(await w.page.getAttribute(w.sel('[data-role="chord"] >> nth=3'), 'aria-pressed'), 'true');
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'chord-diagram', 'pg-cd-reduce', '[data-role="chord"]');
});

test('beat-sequencer: tapped steps light under the running playhead; Stop and removal end the interval', async (t) => {
  const w = await mountPreset(t, 'beat-sequencer');
  const cell = (row, step) => w.sel('.pg-bs-row:nth-child(' + (row + 1) + ') [data-role="cell"]:nth-child(' + (step + 1) + ')');
  for (const s of [0, 4, 8, 12]) await w.page.click(cell(0, s));
  await w.page.focus(cell(2, 2));
  await w.page.keyboard.press('Space');
  assert.equal(await w.page.locator(w.sel('.pg-bs-cell.on')).count(), 5);
  // the playhead's first step is read in the same task as the click, before any tick can move it
  const first = await w.page.$eval(w.sel('[data-role="play"]'), (b, cur) => {
    b.click();
    return Number(document.querySelector(cur)?.dataset.step);
  }, w.sel('.pg-bs-cell.cur'));
  assert.equal(first, 0);
  assert.equal(await w.text('[data-role="play"]'), 'Stop');
  assert.equal((await w.timers()).intervals, 1);
  // 124 BPM: a sixteenth every 121 ms, so the playhead moves on
  await w.page.waitForFunction((s) => Number(document.querySelector(s).dataset.step) >= 4, w.sel('.pg-bs-cell.cur'));
  await w.page.waitForFunction((s) => document.querySelector(s) !== null, w.sel('.pg-bs-cell.on.cur'));
  await w.shot();
  await w.page.click(w.sel('[data-role="play"]'));
  assert.deepEqual([await w.text('[data-role="play"]'), await w.page.locator(w.sel('.cur')).count(), (await w.timers()).intervals], ['Play', 0, 0]);
  await w.page.click(w.sel('[data-role="play"]'));
  await w.remove('w-beat-sequencer');
  await w.page.waitForFunction(() => window.__pgTimers().intervals === 0);
  await clean(w);
  const r = await reducedCheck(t, 'beat-sequencer', 'pg-bs-reduce', '[data-role="cell"]');
  await r.page.click(r.sel('[data-role="play"]'));
  await r.page.waitForFunction((s) => Number(document.querySelector(s)?.dataset.step) >= 2, r.sel('.pg-bs-cell.cur'));
});

test('keyboard-notes: keys toggle by pointer and keyboard; the list keeps key order', async (t) => {
  const w = await mountPreset(t, 'keyboard-notes');
  assert.equal(await w.text('[data-role="list"]'), 'C  ·  E  ·  G');
  await w.page.click(w.sel('[data-note="A#"]'));
  await w.page.click(w.sel('[data-note="E"]'));
  await w.page.focus(w.sel('[data-note="D"]'));
  await w.page.keyboard.press('Enter');
  assert.equal(await w.text('[data-role="list"]'), 'C  ·  D  ·  G  ·  A#');
  assert.equal(await w.style(w.sel('[data-note="A#"]'), 'backgroundColor'), 'rgb(129, 140, 248)');
  assert.equal(await w.style(w.sel('[data-note="C"]'), 'backgroundColor'), 'rgb(34, 211, 238)');
  // The black key sits on the boundary between A and B.
  const [a, black] = [await w.box('[data-note="A"]'), await w.box('[data-note="A#"]')];
  assert.ok(Math.abs(black.x + black.width / 2 - (a.x + a.width)) < 2);
  await w.shot();
  await clean(w);
  await reducedCheck(t, 'keyboard-notes', 'pg-kb-reduce', '[data-role="key"]');
});

// Counts the audio contexts made, and which gain nodes are connected to an output right now.
const AUDIO_PROBE = `(() => {
  const Real = window.AudioContext;
  window.__audio = { made: 0, onOutput: new Set() };
  window.AudioContext = class extends Real { constructor(...a) { super(...a); window.__audio.made += 1; } };
  const connect = AudioNode.prototype.connect, disconnect = AudioNode.prototype.disconnect;
  AudioNode.prototype.connect = function (dest, ...rest) {
    if (dest instanceof AudioDestinationNode) window.__audio.onOutput.add(this);
    return connect.call(this, dest, ...rest);
  };
  AudioNode.prototype.disconnect = function (...a) { window.__audio.onOutput.delete(this); return disconnect.apply(this, a); };
})();`;

// Every context the page makes is an offline one, six seconds long, kept for rendering.
const OFFLINE = `(() => {
  window.AudioContext = function OfflineStandIn() { window.__offline = new OfflineAudioContext(1, 44100 * 6, 44100); return window.__offline; };
})();`;

test('key-change: nothing sounds before a press; repeated plays keep one master gain on the output', async (t) => {
  const w = await mountPreset(t, 'key-change', { init: AUDIO_PROBE });
  await pastPageTimers(w.page, 300);
  assert.equal(await w.page.evaluate(() => window.__audio.made), 0);
  const lift = w.sel('[data-mode="lift"]');
  const plain = w.sel('[data-mode="plain"]');
  await w.page.click(lift);
  assert.equal(await w.text('[data-role="status"]'), 'Playing… listen for the lift halfway');
  await w.page.locator(w.sel('.kc-pip.on.lift')).waitFor();
  assert.equal(await w.page.locator(w.sel('.kc-pip.on.lift')).count(), 1);
  await w.shot();
  for (let i = 0; i < 4; i++) await w.page.click(i % 2 ? lift : plain);
  // the replaced plays let go of the output as their last notes end
  await w.page.waitForFunction(() => window.__audio.onOutput.size <= 1);
  assert.deepEqual(await w.page.evaluate(() => [window.__audio.made, window.__audio.onOutput.size]), [1, 1]);
  await w.page.click(w.sel('[data-role="stop"]'));
  assert.equal(await w.text('[data-role="status"]'), 'Stopped.');
  await w.page.waitForFunction(() => window.__audio.onOutput.size === 0);
  assert.deepEqual(await w.timers(), { intervals: 0, timeouts: 0, frames: 0 });
  await clean(w);
  const r = await mountPreset(t, 'key-change', { reducedMotion: true });
  await r.shot();
  await clean(r);
});

test('key-change: rendered offline, the lift version plays C major first and D major (a tone up) from the fifth chord', async (t) => {
  const analyse = async (mode) => {
    const w = await mountPreset(t, 'key-change', { init: OFFLINE, name: 'key-change-' + mode });
    await w.page.click(w.sel('[data-mode="' + mode + '"]'));
    const out = await w.page.evaluate(async () => {
      const buf = await window.__offline.startRendering();
      const d = buf.getChannelData(0);
      const sr = buf.sampleRate;
      const power = (f, t0, t1) => {
        let s = 0;
        let c = 0;
        for (let i = Math.floor(t0 * sr); i < Math.floor(t1 * sr); i++) {
          s += d[i] * Math.sin((2 * Math.PI * f * i) / sr);
          c += d[i] * Math.cos((2 * Math.PI * f * i) / sr);
        }
        return Math.hypot(s, c);
      };
      let tail = 0;
      for (let i = Math.floor(5.2 * sr); i < d.length; i++) tail = Math.max(tail, Math.abs(d[i]));
      let before = 0;
      for (let i = 0; i < Math.floor(0.07 * sr); i++) before = Math.max(before, Math.abs(d[i]));
      const C4 = 261.63;
      const D4 = 293.66;
      return { first: [power(C4, 0.12, 0.6), power(D4, 0.12, 0.6)], fifth: [power(C4, 2.6, 3.08), power(D4, 2.6, 3.08)], tail, before };
    });
    await clean(w);
    return out;
  };
  const lift = await analyse('lift');
  assert.ok(lift.first[0] > 10 * lift.first[1], JSON.stringify(lift));
  assert.ok(lift.fifth[1] > 10 * lift.fifth[0], JSON.stringify(lift));
  assert.ok(lift.tail < 1e-3 && lift.before < 1e-3, JSON.stringify(lift));
  const plain = await analyse('plain');
  assert.ok(plain.fifth[0] > 10 * plain.fifth[1], JSON.stringify(plain));
});
