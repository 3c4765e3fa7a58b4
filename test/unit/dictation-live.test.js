import { test } from 'node:test';
import assert from 'node:assert/strict';
import { LIVE_MAX_ENDS, liveBackoffMs, makeLiveDictation } from '../../src/lib/dictation.js';

function fakeClock() {
  let now = 0;
  let seq = 0;
  const timers = new Map();
  return {
    delays: [],
    setTimeout(fn, ms) { const id = ++seq; this.delays.push(ms); timers.set(id, { fn, at: now + ms }); return id; },
    clearTimeout(id) { timers.delete(id); },
    pending: () => timers.size,
    advance(ms) {
      now += ms;
      for (const [id, t] of [...timers].sort((a, b) => a[1].at - b[1].at)) {
        if (t.at <= now && timers.has(id)) { timers.delete(id); t.fn(); }
      }
    },
  };
}

// A recogniser stand-in; results are [text, isFinal] pairs.
function makeRig({ text = '', failStart = () => false } = {}) {
  const made = [];
  const ends = [];
  const results = [];
  const input = { value: text };
  const clock = fakeClock();
  const createRecogniser = () => {
    const r = {
      started: false, stopped: false,
      start() { if (failStart(made.length)) throw new Error('InvalidStateError'); this.started = true; },
      stop() { this.stopped = true; },
      say(...pairs) {
        const list = pairs.map(([t, isFinal]) => Object.assign([{ transcript: t }], { isFinal }));
        this.onresult?.({ resultIndex: 0, results: list });
      },
      end() { this.onend?.(); },
      fail(error) { this.onerror?.({ error }); },
    };
    made.push(r);
    return r;
  };
  const s = makeLiveDictation({
    createRecogniser, timers: clock,
    getText: () => input.value, setText: (v) => { input.value = v; },
    onResult: (e) => results.push(e.interim), onEnd: (why) => ends.push(why),
  });
  return { s, made, ends, results, input, clock, last: () => made.at(-1) };
}

test('start configures the recogniser; results paint base, final and interim words', () => {
  const r = makeRig({ text: 'Notes:' });
  assert.equal(r.s.start(), true);
  const rec = r.last();
  assert.deepEqual([rec.lang, rec.interimResults, rec.continuous, rec.started], ['en-GB', true, true, true]);
  rec.say([' hello ', true], ['wor', false]);
  assert.equal(r.input.value, 'Notes: hello wor');
  rec.say(['hello', true], ['world again', false]);
  assert.equal(r.input.value, 'Notes: hello world again', 'a final result is committed once');
  rec.say(['hello', true], ['world again', true]);
  assert.equal(r.input.value, 'Notes: hello world again');
  assert.deepEqual(r.results, [true, true, false]);
  assert.equal(r.s.painted(), r.input.value);
});

test('base joining: trailing whitespace and empty base', () => {
  for (const [base, want] of [['Hi ', 'Hi there'], ['', 'there'], ['Hi\n', 'Hi\nthere'], ['Hi', 'Hi there']]) {
    const r = makeRig({ text: base });
    r.s.start();
    r.last().say(['there', true]);
    assert.equal(r.input.value, want, JSON.stringify(base));
  }
  const r = makeRig({ text: 'Hi' });
  r.s.start();
  r.last().say(['', false]);
  assert.equal(r.input.value, 'Hi', 'no space added without new text');
});

test('stopping keeps final words, drops provisional ones, and ignores late events', () => {
  const r = makeRig({ text: 'A' });
  r.s.start();
  const rec = r.last();
  rec.say(['kept', true], ['maybe', false]);
  r.s.stop();
  assert.equal(r.input.value, 'A kept');
  assert.equal(rec.stopped, true);
  assert.deepEqual(r.ends, ['stopped']);
  assert.equal(r.s.isActive(), false);
  rec.say(['late', true]);
  rec.end();
  assert.equal(r.input.value, 'A kept');
  assert.equal(r.clock.pending(), 0, 'no restart after stop');
  assert.equal(r.made.length, 1);
});

test('stopping after the author typed leaves the typing alone', () => {
  const r = makeRig();
  r.s.start();
  r.last().say(['spoken', true], ['half', false]);
  r.input.value = 'spoken half and typed';
  assert.notEqual(r.input.value, r.s.painted());
  r.s.stop();
  assert.equal(r.input.value, 'spoken half and typed');
});

test('fatal recogniser errors end the session; others wait for the end event', () => {
  for (const code of ['not-allowed', 'service-not-allowed', 'audio-capture']) {
    const r = makeRig();
    r.s.start();
    r.last().fail(code);
    assert.deepEqual(r.ends, [code]);
    r.last().end();
    assert.equal(r.clock.pending(), 0, code);
  }
  const r = makeRig();
  r.s.start();
  for (const code of ['no-speech', 'network', 'aborted']) r.last().fail(code);
  assert.equal(r.s.isActive(), true);
  r.last().end();
  assert.equal(r.clock.pending(), 1, 'restart scheduled');
});

test('back-off delays and the sixth end without a result', () => {
  assert.deepEqual([1, 2, 3, 4, 5, 6, 9].map(liveBackoffMs), [250, 500, 1000, 2000, 4000, 4000, 4000]);
  const r = makeRig();
  r.s.start();
  for (let i = 1; i < LIVE_MAX_ENDS; i++) {
    r.last().end();
    const n = r.made.length;
    r.clock.advance(liveBackoffMs(i) - 1);
    assert.equal(r.made.length, n, `not yet restarted after end ${i}`);
    r.clock.advance(1);
    assert.equal(r.made.length, n + 1, `restarted after end ${i}`);
  }
  assert.deepEqual(r.clock.delays, [250, 500, 1000, 2000, 4000]);
  r.last().end();
  assert.deepEqual(r.ends, ['repeated-failures']);
  assert.equal(r.clock.pending(), 0);
});

test('a result between ends resets the failure count', () => {
  const r = makeRig();
  r.s.start();
  for (let i = 0; i < 5; i++) { r.last().end(); r.clock.advance(4000); }
  r.last().say(['heard', true]);
  r.last().end();
  assert.equal(r.clock.delays.at(-1), 250);
  r.clock.advance(250);
  for (let i = 0; i < 4; i++) { r.last().end(); r.clock.advance(4000); }
  assert.equal(r.s.isActive(), true, 'five ends since the result');
  r.last().end();
  assert.deepEqual(r.ends, ['repeated-failures']);
  assert.equal(r.input.value, 'heard', 'words from an earlier recogniser stay');
});

test('a stop during the back-off cancels the restart; only the current recogniser acts', () => {
  const r = makeRig();
  r.s.start();
  const old = r.last();
  old.end();
  r.s.stop();
  r.clock.advance(10000);
  assert.equal(r.made.length, 1);

  const q = makeRig();
  q.s.start();
  const first = q.last();
  first.end();
  q.clock.advance(250);
  first.say(['ghost', true]);
  first.end();
  first.fail('not-allowed');
  assert.equal(q.input.value, '');
  assert.equal(q.s.isActive(), true);
  assert.equal(q.clock.pending(), 0);
});

test('a recogniser that will not start ends the session, at start or on restart', () => {
  const r = makeRig({ failStart: () => true });
  assert.equal(r.s.start(), false);
  assert.deepEqual(r.ends, ['start-failed']);
  assert.equal(r.s.isActive(), false);

  const q = makeRig({ failStart: (n) => n === 1 });
  q.s.start();
  q.last().end();
  q.clock.advance(250);
  assert.deepEqual(q.ends, ['start-failed']);
  assert.equal(q.clock.pending(), 0);

  const again = makeRig();
  again.s.start();
  assert.equal(again.s.start(), false, 'a running session is not restarted');
  assert.equal(again.made.length, 1);
});

test('an input given other text without an input event is never overwritten with the old text', async () => {
  // Rebound silently: the next result continues from the new text.
  const r = makeRig({ text: 'First block.' });
  r.s.start();
  r.last().say(['one', true], ['two', false]);
  assert.equal(r.input.value, 'First block. one two');
  r.input.value = 'Second block.';
  r.last().say(['one', true], ['two three', true], ['four', false]);
  assert.equal(r.input.value, 'Second block. two three four');
  assert.equal(r.s.isActive(), true);

  // Told first: provisional words leave the old text, and the next result starts from the new one
  // even when it reads the same as what was painted.
  const t = makeRig({ text: 'Same' });
  t.s.start();
  t.last().say(['alpha', true], ['beta', false]);
  t.s.rebase();
  assert.equal(t.input.value, 'Same alpha', 'provisional words gone before the rebind');
  t.input.value = 'Same alpha';
  t.last().say(['alpha', true], ['beta gamma', true]);
  assert.equal(t.input.value, 'Same alpha beta gamma');
  t.s.stop();
  assert.equal(t.input.value, 'Same alpha beta gamma');
});
