import test from 'node:test';
import assert from 'node:assert/strict';
import family, { chords } from '../../../src/lib/playgrounds/key-change.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

// An audio context that keeps every node it makes and what each connects to; oscillators end when
// the test says so.
function fakeAudio(win, log) {
  class Param {
    constructor(v) { this.value = v; this.events = []; }
    setValueAtTime(v, t) { this.events.push(['set', v, t]); }
    exponentialRampToValueAtTime(v, t) { this.events.push(['exp', v, t]); }
    linearRampToValueAtTime(v, t) { this.events.push(['lin', v, t]); }
    cancelScheduledValues(t) { this.events.push(['cancel', t]); }
  }
  class Node {
    constructor(ctx, kind) { this.kind = kind; this.out = new Set(); ctx.nodes.push(this); }
    connect(n) { this.out.add(n); return n; }
    disconnect() { this.out.clear(); }
  }
  win.AudioContext = class {
    constructor() { log.made += 1; this.nodes = []; this.currentTime = 10; this.state = 'suspended'; this.destination = { kind: 'destination' }; log.ctx = this; }
    resume() { log.resumed += 1; this.state = 'running'; return Promise.resolve(); }
    createGain() { const n = new Node(this, 'gain'); n.gain = new Param(1); return n; }
    createOscillator() {
      const n = new Node(this, 'osc');
      n.frequency = new Param(440);
      n.start = (t) => { n.started = t; };
      n.stop = (t) => { n.stops = [...(n.stops || []), t]; };
      return n;
    }
  };
}

function kc(params = {}, { audio = true, before, ...opts } = {}) {
  const log = { made: 0, resumed: 0, ctx: null };
  const setup = (win) => {
    if (audio) fakeAudio(win, log);
    if (before) before(win);
  };
  const w = mountPage('key-change', params, { clock: true, ...opts, before: setup });
  const [plain, lift] = w.roles('play');
  const pips = () => w.roles('pip').map((p) => (p.classList.contains('lift') ? 'L' : p.classList.contains('on') ? 'P' : '-')).join('');
  const nodes = (kind) => (log.ctx ? log.ctx.nodes.filter((n) => n.kind === kind) : []);
  const toOutput = () => nodes('gain').filter((g) => g.out.has(log.ctx.destination));
  const endAll = () => nodes('osc').forEach((o) => o.onended && o.onended());
  return { ...w, log, plain, lift, pips, nodes, toOutput, endAll };
}

test('the family keeps the contract over its preset and the Blank parameters', () => {
  checkPageContract(family, { categories: 'music' });
  const w = kc(family.presets[0].params);
  assert.equal(w.text('status'), 'Pick a version and press play.');
  assert.equal(w.roles('pip').length, 8);
});

test('nothing is made before a press; the first press makes and resumes the context', () => {
  const w = kc();
  w.clock.tick(5000);
  assert.equal(w.log.made, 0);
  w.plain.click();
  assert.deepEqual([w.log.made, w.log.resumed], [1, 1]);
  w.lift.click();
  assert.equal(w.log.made, 1);
});

test('the loop: eight triads of triangle waves a beat apart from 80 ms on, lifted a tone in the second half', () => {
  assert.deepEqual(chords('lift').map((c) => c.notes[0]), [60, 67, 69, 65, 62, 69, 71, 67]);
  assert.deepEqual(chords('plain').slice(4).map((c) => c.lifted), [false, false, false, false]);
  const w = kc();
  w.lift.click();
  const osc = w.nodes('osc');
  assert.equal(osc.length, 24);
  assert.ok(osc.every((o) => o.type === 'triangle'));
  const freq = (o) => Math.round(o.frequency.events[0][1] * 100) / 100;
  assert.deepEqual(osc.slice(0, 3).map(freq), [261.63, 329.63, 392]);
  assert.deepEqual(osc.slice(12, 15).map(freq), [293.66, 369.99, 440]);
  assert.deepEqual(osc.filter((_, i) => i % 3 === 0).map((o) => Math.round((o.started - 10) * 1000)), [80, 700, 1320, 1940, 2560, 3180, 3800, 4420]);
  assert.ok(Math.abs(osc[0].stops[0] - (10.08 + 0.62 * 0.96 + 0.05)) < 1e-9);
  // Each voice: its own gain, up to 0.09 within 20 ms and down to 0.0001 at 0.96 of the beat, into the master.
  const voice = [...osc[0].out][0];
  assert.deepEqual(voice.gain.events.map((e) => [e[0], e[1], Math.round((e[2] - 10.08) * 10000) / 10000]), [['set', 0.0001, 0], ['exp', 0.09, 0.02], ['exp', 0.0001, 0.5952]]);
  assert.deepEqual(w.toOutput().map((g) => g.gain.value), [0.9]);
  assert.ok(voice.out.has(w.toOutput()[0]));
  assert.equal(w.text('status'), 'Playing… listen for the lift halfway');
});

test('pips light one at a time every 620 ms, teal when lifted; the end resets the buttons and the status', () => {
  const w = kc();
  w.lift.click();
  w.clock.tick(0);
  assert.deepEqual([w.pips(), w.lift.getAttribute('aria-pressed'), w.plain.getAttribute('aria-pressed')], ['P-------', 'true', 'false']);
  w.clock.tick(620);
  assert.equal(w.pips(), '-P------');
  w.clock.tick(620 * 3);
  assert.equal(w.pips(), '----L---');
  w.clock.tick(620 * 3);
  assert.equal(w.pips(), '-------L');
  w.clock.tick(819);
  assert.equal(w.text('status'), 'Playing… listen for the lift halfway');
  w.clock.tick(1);
  assert.deepEqual([w.pips(), w.lift.getAttribute('aria-pressed'), w.text('status')], ['--------', 'false', 'Done — play it again, or try the other one.']);
  assert.equal(w.clock.pending(), 0);
  const plain = kc();
  plain.plain.click();
  plain.clock.tick(620 * 5);
  assert.deepEqual([plain.pips(), plain.text('status')], ['-----P--', 'Playing… same key throughout']);
});

test('one master gain on the output at a time: a new play and Stop let go of the old one once its voices end', () => {
  const w = kc();
  w.plain.click();
  w.clock.tick(1000);
  w.lift.click();
  w.clock.tick(0);
  // The first run's master fades out over 50 ms and its voices stop then; a fresh one leads the new run.
  const [first, second] = w.nodes('gain').filter((g) => g.gain.value === 0.9 || g.gain.events.some((e) => e[0] === 'lin'));
  assert.deepEqual(first.gain.events.slice(-1), [['lin', 0.0001, 10.05]]);
  assert.ok(w.nodes('osc').slice(0, 24).every((o) => o.stops.at(-1) === 10.05));
  assert.deepEqual([w.pips(), w.text('status')], ['P-------', 'Playing… listen for the lift halfway']);
  w.nodes('osc').slice(0, 24).forEach((o) => o.onended());
  assert.deepEqual(w.toOutput(), [second]);
  assert.ok(w.nodes('osc').slice(0, 24).every((o) => o.out.size === 0));
  w.clock.tick(700);
  w.role('stop').click();
  assert.deepEqual([w.pips(), w.text('status'), w.lift.getAttribute('aria-pressed')], ['--------', 'Stopped.', 'false']);
  w.clock.tick(6000);
  assert.equal(w.text('status'), 'Stopped.');
  w.endAll();
  assert.deepEqual(w.toOutput(), []);
  // Ten plays in a row leave one master on the output while the last plays, none once it has ended.
  for (let i = 0; i < 10; i++) (i % 2 ? w.plain : w.lift).click();
  w.nodes('osc').slice(0, -24).forEach((o) => o.onended());
  assert.equal(w.toOutput().length, 1);
  w.clock.tick(6000);
  w.endAll();
  assert.deepEqual(w.toOutput(), []);
});

test('without audio the status says so and no pip lights; removal stops the sound and the timers', async () => {
  const w = kc({}, { audio: false });
  w.lift.click();
  w.clock.tick(1000);
  assert.deepEqual([w.text('status'), w.pips(), w.lift.getAttribute('aria-pressed')], ['Audio not available in this browser', '--------', 'false']);
  const broken = kc({}, { audio: false, before: (win) => { win.AudioContext = function Refused() { throw new Error('no device'); }; } });
  broken.plain.click();
  assert.equal(broken.text('status'), 'Audio not available in this browser');
  const gone = kc();
  gone.lift.click();
  gone.root.remove();
  await new Promise((r) => setImmediate(r));
  assert.ok(gone.nodes('osc').every((o) => o.stops.length === 2));
  gone.clock.tick(6000);
  assert.equal(gone.clock.pending(), 0);
});
