import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MSG_ADDED, MSG_CANCELLED_TOAST, MSG_DEVICE_FAILED, MSG_LIMIT, MSG_LISTENING, MSG_LOAD_FAILED, MSG_MIC_BLOCKED,
  MSG_NO_AUDIO, MSG_NO_MIC, MSG_NO_RECORDER, MSG_NO_SPEECH, MSG_PREPARING, MSG_READY, MSG_RECORD_FAILED,
  MSG_TRANSCRIBING, STT_MAX_RECORD_MS, appendDictation, makePrivateDictation,
} from '../../src/lib/dictation.js';

const flush = async () => { for (let i = 0; i < 10; i++) await new Promise((r) => setImmediate(r)); };

function fakeClock() {
  let now = 0;
  let seq = 0;
  const timers = new Map();
  return {
    setTimeout(fn, ms) { const id = ++seq; timers.set(id, { fn, at: now + ms }); return id; },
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

// A promise the test settles by hand.
function deferred() {
  let resolve, reject;
  const promise = new Promise((a, b) => { resolve = a; reject = b; });
  return { promise, resolve, reject };
}

function rig({ mic = 'ok', recorder = 'ok', chunks = [new Blob(['abc'], { type: 'audio/ogg' })], text = 'dictated words', ...opts } = {}) {
  const log = { toasts: [], states: [], transcripts: [], tracksStopped: 0, recorders: [], cancels: 0, preloads: 0, clips: [] };
  const clock = fakeClock();
  const transcriber = {
    preload: opts.preload || (async ({ onProgress }) => { log.preloads++; onProgress({ pct: 0 }); onProgress({ pct: 40 }); }),
    transcribe: opts.transcribe || (async (clip) => { log.clips.push(clip); return text; }),
    cancel: () => { log.cancels++; },
  };
  const stream = { getTracks: () => [{ stop: () => { log.tracksStopped++; } }] };
  const media = {
    getUserMedia: opts.getUserMedia || (async () => {
      if (mic === 'ok') return stream;
      throw Object.assign(new Error(mic), { name: mic });
    }),
    makeRecorder: () => {
      if (recorder === 'none') throw new TypeError('no MediaRecorder');
      const r = {
        state: 'inactive', ondataavailable: null, onstop: null,
        start() { if (recorder === 'nostart') throw new Error('NotSupportedError'); this.state = 'recording'; },
        stop() {
          this.state = 'inactive';
          queueMicrotask(() => {
            for (const c of chunks) this.ondataavailable?.({ data: c });
            this.onstop?.();
          });
        },
      };
      log.recorders.push(r);
      return r;
    },
  };
  const d = makePrivateDictation({
    transcriber, media, timers: clock, toast: (t) => log.toasts.push(t),
    onChange: (s) => log.states.push(s.state), onTranscript: (t) => log.transcripts.push(t),
    ...opts.options,
  });
  return { d, log, clock };
}

test('first use prepares, records, transcribes and returns to idle', async () => {
  const { d, log, clock } = rig();
  await d.tap();
  assert.equal(d.state, 'recording');
  assert.equal(d.snapshot().prepared, true);
  assert.deepEqual(log.toasts, [MSG_PREPARING, MSG_READY, MSG_LISTENING]);
  assert.equal(clock.pending(), 1, 'cap timer armed');
  await d.tap();
  assert.equal(d.state, 'idle');
  assert.deepEqual(log.states, ['preparing', 'preparing', 'recording', 'recording', 'transcribing', 'idle']);
  assert.deepEqual(log.toasts.slice(3), [MSG_TRANSCRIBING, MSG_ADDED]);
  assert.deepEqual(log.transcripts, ['dictated words']);
  assert.equal(log.clips[0].type, 'audio/ogg');
  assert.equal(log.tracksStopped, 1, 'microphone released');
  assert.equal(clock.pending(), 0, 'cap timer cleared');

  // Later uses skip preparing.
  log.states.length = 0;
  await d.tap();
  assert.deepEqual(log.states, ['recording', 'recording']);
  assert.equal(log.preloads, 1);
});

test('progress above zero is reported only while this session prepares', async () => {
  const seen = [];
  const { d } = rig({ options: { onChange: (s) => seen.push([s.state, s.pct]) } });
  await d.tap();
  assert.deepEqual(seen.slice(0, 3), [['preparing', 0], ['preparing', 40], ['recording', 0]]);
});

test('the transcript joins the text with appendDictation; empty results and empty clips', async () => {
  let field = 'Dear team';
  const a = rig({ text: '  see you soon ', options: { onTranscript: (t) => { field = appendDictation(field, t); } } });
  await a.d.tap();
  await a.d.tap();
  assert.equal(field, 'Dear team see you soon');

  const silent = rig({ text: '   ' });
  await silent.d.tap();
  await silent.d.tap();
  assert.deepEqual(silent.log.toasts.slice(-1), [MSG_NO_SPEECH]);
  assert.deepEqual(silent.log.transcripts, []);

  const empty = rig({ chunks: [new Blob([])] });
  await empty.d.tap();
  await empty.d.tap();
  assert.equal(empty.d.state, 'idle');
  assert.deepEqual(empty.log.clips, [], 'empty clip is not transcribed');
  assert.equal(empty.log.toasts.at(-1), MSG_TRANSCRIBING, 'silent in the compose bar');

  const field2 = rig({ chunks: [], options: { emptyClipMessage: MSG_NO_AUDIO } });
  await field2.d.tap();
  await field2.d.tap();
  assert.equal(field2.log.toasts.at(-1), MSG_NO_AUDIO);
});

test('failures pass through error to idle, release the microphone and toast', async () => {
  const cases = [
    ['mic refused', { mic: 'NotAllowedError' }, MSG_MIC_BLOCKED, 0],
    ['mic security', { mic: 'SecurityError' }, MSG_MIC_BLOCKED, 0],
    ['no mic', { mic: 'NotFoundError' }, MSG_NO_MIC, 0],
    ['no recorder', { recorder: 'none' }, MSG_NO_RECORDER, 1],
    ['recorder will not start', { recorder: 'nostart' }, MSG_RECORD_FAILED, 1],
    ['preload fails', { preload: async () => { throw new Error('The model is gone.'); } }, 'The model is gone.', 0],
    ['preload fails bare', { preload: async () => { throw new Error(''); } }, MSG_LOAD_FAILED, 0],
  ];
  for (const [name, opts, message, released] of cases) {
    const { d, log, clock } = rig(opts);
    await d.tap();
    assert.equal(d.state, 'idle', name);
    assert.deepEqual(log.states.slice(-2), ['error', 'idle'], name);
    assert.equal(log.toasts.at(-1), message, name);
    assert.equal(log.tracksStopped, released, name);
    assert.equal(clock.pending(), 0, name);
  }
});

test('transcription failures', async () => {
  for (const [err, want] of [[new Error('Out of memory.'), 'Out of memory.'], [new Error(''), MSG_DEVICE_FAILED]]) {
    const { d, log } = rig({ transcribe: async () => { throw err; } });
    await d.tap();
    await d.tap();
    assert.deepEqual(log.states.slice(-3), ['transcribing', 'error', 'idle']);
    assert.equal(log.toasts.at(-1), want);
  }
});

test('tapping while preparing cancels; the next tap prepares again', async () => {
  const gate = deferred();
  let calls = 0;
  const { d, log } = rig({ preload: () => { calls++; return calls === 1 ? gate.promise : Promise.resolve(); } });
  const first = d.tap();
  await flush();
  assert.equal(d.state, 'preparing');
  d.tap();
  assert.equal(d.state, 'idle');
  assert.equal(log.cancels, 1, 'transcriber cancelled (worker ends)');
  gate.reject(new Error('Dictation was cancelled.'));
  await first;
  assert.equal(d.state, 'idle', 'late preload failure ignored');
  assert.ok(!log.toasts.includes('Dictation was cancelled.'));
  await d.tap();
  assert.equal(calls, 2);
  assert.equal(d.state, 'recording');
});

test('a late preload success after cancel does not move on', async () => {
  const gate = deferred();
  const { d, log } = rig({ preload: () => gate.promise });
  const first = d.tap();
  await flush();
  d.cancel();
  gate.resolve();
  await first;
  assert.equal(d.state, 'idle');
  assert.equal(d.snapshot().prepared, false);
  assert.ok(!log.toasts.includes(MSG_READY));
});

test('stop while the permission prompt is up cancels; a late grant releases the microphone', async () => {
  const gum = deferred();
  const { d, log } = rig({ getUserMedia: () => gum.promise });
  const start = d.tap(); // prepares, then waits for permission
  await flush();
  assert.equal(d.state, 'recording');
  assert.equal(d.snapshot().recorderReady, false);
  await d.tap();
  assert.equal(d.state, 'idle');
  let stopped = 0;
  gum.resolve({ getTracks: () => [{ stop: () => { stopped++; } }] });
  await start;
  assert.equal(stopped, 1);
  assert.equal(log.recorders.length, 0);
  assert.equal(log.cancels, 0, 'no worker to end when recording');
});

test('a late permission refusal after cancel is silent', async () => {
  const gum = deferred();
  const { d, log } = rig({ getUserMedia: () => gum.promise });
  const start = d.tap();
  await flush();
  d.cancel();
  gum.reject(Object.assign(new Error('x'), { name: 'NotAllowedError' }));
  await start;
  assert.ok(!log.toasts.includes(MSG_MIC_BLOCKED));
});

test('cancel while transcribing drops the transcript and ends the worker', async () => {
  const gate = deferred();
  const { d, log } = rig({ transcribe: () => gate.promise });
  await d.tap();
  const stopping = d.tap();
  await flush();
  assert.equal(d.state, 'transcribing');
  d.tap();
  assert.equal(d.state, 'transcribing', 'compose bar ignores taps while transcribing');
  d.cancel();
  assert.equal(d.state, 'idle');
  assert.equal(log.cancels, 1);
  assert.equal(d.snapshot().prepared, false);
  gate.resolve('too late');
  await stopping;
  assert.deepEqual(log.transcripts, []);
});

test('a field cancels on a tap while transcribing or preparing, with a toast', async () => {
  const gate = deferred();
  const opts = { cancelWhileTranscribing: true, cancelToast: MSG_CANCELLED_TOAST };
  const { d, log } = rig({ transcribe: () => gate.promise, options: opts });
  await d.tap();
  d.tap();
  await flush();
  d.tap();
  assert.equal(d.state, 'idle');
  assert.equal(log.toasts.at(-1), MSG_CANCELLED_TOAST);

  const slow = rig({ preload: () => new Promise(() => {}), options: opts });
  slow.d.tap();
  await flush();
  slow.d.tap();
  assert.equal(slow.d.state, 'idle');
  assert.equal(slow.log.toasts.at(-1), MSG_CANCELLED_TOAST);
});

test('a late recorder stop after cancel does nothing', async () => {
  const { d, log } = rig();
  await d.tap();
  const stopping = d.tap();
  d.cancel();
  await stopping;
  await flush();
  assert.equal(d.state, 'idle');
  assert.deepEqual(log.clips, []);
});

test('the recording cap stops and transcribes after five minutes', async () => {
  const { d, log, clock } = rig();
  await d.tap();
  clock.advance(STT_MAX_RECORD_MS - 1);
  assert.equal(d.state, 'recording');
  clock.advance(1);
  assert.equal(d.state, 'transcribing');
  await flush();
  assert.equal(d.state, 'idle');
  assert.deepEqual(log.toasts.slice(-3), [MSG_LIMIT, MSG_TRANSCRIBING, MSG_ADDED]);
  assert.deepEqual(log.transcripts, ['dictated words']);
});

test('a cap timer from a cancelled session does not stop a new one', async () => {
  const { d, clock } = rig();
  await d.tap();
  clock.advance(STT_MAX_RECORD_MS / 2);
  d.cancel();
  await d.tap();
  clock.advance(STT_MAX_RECORD_MS / 2);
  assert.equal(d.state, 'recording');
  clock.advance(STT_MAX_RECORD_MS / 2);
  assert.equal(d.state, 'transcribing');
});
