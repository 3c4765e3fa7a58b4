import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MSG_BAD_INPUT, MSG_CANCELLED, MSG_LOAD_FAILED, MSG_OUT_OF_MEMORY, MSG_TRANSCRIPTION_FAILED, MSG_WORKER_FAILED,
  createWhisperProvider,
} from '../../src/lib/dictation.js';

const tick = () => new Promise((r) => setImmediate(r));

// A worker stand-in that speaks the recogniser protocol; `script(msg, w)` answers each request.
function fakeWorkers(script) {
  const made = [];
  const createWorker = () => {
    const w = {
      sent: [], transfers: [], terminated: false, onmessage: null, onerror: null,
      postMessage(msg, transfer) { this.sent.push(msg); this.transfers.push(transfer); queueMicrotask(() => script(msg, w)); },
      terminate() { this.terminated = true; },
      reply(data) { this.onmessage?.({ data }); },
      crash() { this.onerror?.({ message: 'boom' }); },
    };
    made.push(w);
    return w;
  };
  return { made, createWorker };
}

// Loads once per worker (two files, with progress), then answers as the real worker would.
function modelScript({ text = 'hello there', failLoad = false } = {}) {
  return (msg, w) => {
    if (!w.loaded) {
      w.reply({ id: msg.id, type: 'progress', status: 'progress', file: 'onnx/encoder.onnx', loaded: 30, total: 100 });
      w.reply({ id: msg.id, type: 'progress', status: 'progress', file: 'tokenizer.json', loaded: 20, total: 100 });
      if (failLoad) {
        w.reply({ id: msg.id, type: 'error', message: MSG_LOAD_FAILED, detail: '404 not found' });
        return;
      }
      w.reply({ id: msg.id, type: 'progress', status: 'done', file: 'tokenizer.json' });
      w.loaded = true;
    }
    if (msg.type === 'preload') w.reply({ id: msg.id, type: 'ready' });
    else if (msg.type === 'transcribe') w.reply({ id: msg.id, type: 'result', text });
    else w.reply({ id: msg.id, type: 'error', message: 'Unknown dictation request.', detail: `unknown message type: ${msg.type}` });
  };
}

test('provider record and lazy worker with increasing ids', async () => {
  const fw = fakeWorkers(modelScript());
  const p = createWhisperProvider({ createWorker: fw.createWorker, isSupported: () => true });
  assert.equal(p.id, 'whisper');
  assert.equal(p.label, 'Private transcription');
  assert.equal(p.isAvailable(), true);
  assert.equal(createWhisperProvider({ isSupported: () => { throw new Error('x'); } }).isAvailable(), false);
  assert.equal(fw.made.length, 0, 'no worker before the first request');
  const progress = [];
  await p.preload({ onProgress: (e) => progress.push(e) });
  await p.preload();
  assert.equal(fw.made.length, 1, 'worker kept');
  assert.deepEqual(fw.made[0].sent.map((m) => [m.id, m.type]), [[1, 'preload'], [2, 'preload']]);
  assert.deepEqual(progress, [
    { pct: 30, file: 'onnx/encoder.onnx', status: 'progress' },
    { pct: 25, file: 'tokenizer.json', status: 'progress' },
    { pct: 65, file: 'tokenizer.json', status: 'done' },
  ]);
});

test('transcribe sends samples with the buffer transferred and answers the text', async () => {
  const fw = fakeWorkers(modelScript({ text: 'two words' }));
  const p = createWhisperProvider({ createWorker: fw.createWorker });
  const samples = new Float32Array([0.1, 0.2]);
  const progress = [];
  assert.equal(await p.transcribe(samples, { onProgress: (e) => progress.push(e.pct) }), 'two words');
  const [msg] = fw.made[0].sent;
  assert.equal(msg.type, 'transcribe');
  assert.equal(msg.audio, samples);
  assert.deepEqual(fw.made[0].transfers[0], [samples.buffer]);
  assert.deepEqual(progress, [30, 25, 65], 'progress under the transcription id');

  const silent = createWhisperProvider({ createWorker: fakeWorkers(modelScript({ text: '' })).createWorker });
  assert.equal(await silent.transcribe(new Float32Array(4)), '');
  const noText = createWhisperProvider({ createWorker: fakeWorkers((m, w) => w.reply({ id: m.id, type: 'result' })).createWorker });
  assert.equal(await noText.transcribe(new Float32Array(1)), '');
});

test('a recorded clip is decoded first; bad input is refused without a worker', async () => {
  const fw = fakeWorkers(modelScript());
  const decoded = [];
  const p = createWhisperProvider({
    createWorker: fw.createWorker,
    decode: async (bytes) => { decoded.push([...bytes]); return new Float32Array(3); },
  });
  const clip = new Blob([new Uint8Array([7, 8, 9])], { type: 'audio/webm' });
  assert.equal(await p.transcribe(clip), 'hello there');
  assert.deepEqual(decoded, [[7, 8, 9]]);
  assert.equal(fw.made[0].sent[0].audio.length, 3);
  for (const bad of ['text', 42, null, new Int16Array(2), {}]) {
    await assert.rejects(p.transcribe(bad), { message: MSG_BAD_INPUT });
  }
  assert.equal(fw.made[0].sent.length, 1);
});

test('error replies reject with their message or the default; unknown ids and junk are ignored', async () => {
  const fw = fakeWorkers((m, w) => {
    w.reply({ id: 999, type: 'result', text: 'stray' });
    w.reply(null);
    w.reply('junk');
    if (m.type === 'preload') w.reply({ id: m.id, type: 'error', message: MSG_OUT_OF_MEMORY, detail: 'allocation' });
    else w.reply({ id: m.id, type: 'error' });
  });
  const p = createWhisperProvider({ createWorker: fw.createWorker });
  await assert.rejects(p.preload(), { message: MSG_OUT_OF_MEMORY });
  await assert.rejects(p.transcribe(new Float32Array(1)), { message: MSG_TRANSCRIPTION_FAILED });
  assert.equal(fw.made.length, 1, 'a failed request other than a model load keeps the worker');
});

test('a worker crash rejects every pending request and the next request makes a new worker', async () => {
  const fw = fakeWorkers(() => {});
  const p = createWhisperProvider({ createWorker: fw.createWorker });
  const a = p.preload();
  const b = p.transcribe(new Float32Array(1));
  await tick();
  const first = fw.made[0];
  first.crash();
  await assert.rejects(a, { message: MSG_WORKER_FAILED });
  await assert.rejects(b, { message: MSG_WORKER_FAILED });
  assert.equal(first.terminated, true);
  assert.equal(p.hasWorker(), false);
  first.reply({ id: 1, type: 'ready' }); // late reply from the discarded worker changes nothing

  const good = fakeWorkers(modelScript());
  fw.made.length = 0;
  const p2 = createWhisperProvider({
    createWorker: () => (fw.made.length ? good.createWorker() : fw.createWorker()),
  });
  const c = p2.preload();
  await tick();
  fw.made[0].crash();
  await assert.rejects(c, { message: MSG_WORKER_FAILED });
  await p2.preload();
  assert.equal(good.made.length, 1);
});

test('a worker that cannot be created rejects with the start message', async () => {
  let tries = 0;
  const fw = fakeWorkers(modelScript());
  const p = createWhisperProvider({
    createWorker: () => { if (tries++ === 0) throw new Error('SecurityError'); return fw.createWorker(); },
  });
  await assert.rejects(p.preload(), { message: MSG_WORKER_FAILED });
  await p.preload();
  assert.equal(fw.made.length, 1);
});

test('a message that cannot be posted rejects and leaves nothing pending', async () => {
  const fw = fakeWorkers(modelScript());
  const p = createWhisperProvider({ createWorker: () => {
    const w = fw.createWorker();
    w.postMessage = () => { throw new DOMException('detached', 'DataCloneError'); };
    return w;
  } });
  await assert.rejects(p.transcribe(new Float32Array(1)), /detached/);
  p.cancel(); // nothing pending to reject: must not throw
});

test('cancel rejects pending requests, terminates the worker, and the next request starts fresh', async () => {
  const fw = fakeWorkers(() => {});
  const p = createWhisperProvider({ createWorker: fw.createWorker });
  const a = p.preload();
  const b = p.transcribe(new Float32Array(2));
  await tick();
  p.cancel();
  await assert.rejects(a, { message: MSG_CANCELLED });
  await assert.rejects(b, { message: MSG_CANCELLED });
  assert.equal(fw.made[0].terminated, true);
  fw.made[0].reply({ id: 1, type: 'ready' });
  p.preload().catch(() => {});
  assert.equal(fw.made.length, 2);
});

test('cancelling during the decode of a clip rejects and starts no worker', async () => {
  const fw = fakeWorkers(modelScript());
  let release;
  const p = createWhisperProvider({
    createWorker: fw.createWorker,
    decode: () => new Promise((r) => { release = () => r(new Float32Array(16000 * 240)); }),
  });
  const t = p.transcribe(new Blob([new Uint8Array(10)]));
  await tick();
  p.cancel();
  release();
  await assert.rejects(t, { message: MSG_CANCELLED });
  assert.equal(fw.made.length, 0);
});

test('browser wiring makes a module worker at /stt-worker.js on first use', async () => {
  const { makeBrowserWhisperProvider } = await import('../../src/lib/dictation.js');
  const made = [];
  const g = {
    Worker: class {
      constructor(url, opts) { made.push([url, opts]); }
      postMessage(m) { queueMicrotask(() => this.onmessage?.({ data: { id: m.id, type: 'ready' } })); }
      terminate() {}
    },
  };
  const p = makeBrowserWhisperProvider(g);
  assert.equal(p.isAvailable(), false, 'the rest of the platform is missing');
  assert.equal(made.length, 0);
  await p.preload();
  assert.deepEqual(made, [['/stt-worker.js', { type: 'module' }]]);
});

test('a failed model load ends that worker, so the next request loads in a fresh one', async () => {
  let workers = 0;
  const fw = fakeWorkers((msg, w) => {
    if (w.n === undefined) w.n = ++workers;
    // the first worker fails the shared load for the first request only; the second stays silent
    if (w.n === 1 && msg.id === 1) modelScript({ failLoad: true })(msg, w);
    else if (w.n > 1) modelScript()(msg, w);
  });
  const p = createWhisperProvider({ createWorker: fw.createWorker });
  const both = [p.preload(), p.transcribe(new Float32Array(4))];
  const settled = await Promise.allSettled(both);
  assert.deepEqual(settled.map((s) => s.reason?.message), [MSG_LOAD_FAILED, MSG_LOAD_FAILED]);
  assert.equal(fw.made[0].terminated, true);
  assert.equal(p.hasWorker(), false);
  await p.preload();
  assert.equal(fw.made.length, 2);
  assert.equal(await p.transcribe(new Float32Array(4)), 'hello there');
});
