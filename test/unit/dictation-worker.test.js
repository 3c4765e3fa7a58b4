import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MSG_LOAD_FAILED, MSG_OUT_OF_MEMORY, STT_RUNTIME_URL, STT_RUN_OPTIONS, createSttPipeline, createWhisperProvider, dropNonSpeech,
  makeLoadFetch, makeSttWorkerHandler,
} from '../../src/lib/dictation.js';

const tick = () => new Promise((r) => setImmediate(r));

// A recognition stand-in: loads after the test releases it, reporting two files.
function rig({ failFirstLoads = 0, transcript = ' hi there ' } = {}) {
  const posts = [];
  let send = (m) => posts.push(m);
  const runs = [];
  let loads = 0;
  let ends = 0;
  const gates = [];
  const loadPipeline = async (onReport) => {
    loads++;
    onReport({ status: 'initiate', name: 'whisper' }); // names no file: not forwarded
    onReport({ status: 'progress', file: 'config.json', loaded: 10, total: 20 });
    await new Promise((r) => gates.push(r));
    if (loads <= failFirstLoads) throw new Error('Could not locate file: 404 Not Found');
    onReport({ status: 'done', file: 'config.json', loaded: 20, total: 20 });
    return async (audio, opts) => { runs.push({ n: audio.length, opts }); return { text: audio.length ? transcript : '' }; };
  };
  const handle = makeSttWorkerHandler({ loadPipeline, post: (m) => send(m), onLoadEnd: () => { ends++; } });
  return { handle, posts, runs, sendTo: (fn) => { send = fn; }, release: () => gates.splice(0).forEach((g) => g()), loads: () => loads, ends: () => ends };
}

test('two preloads sent together share one load and both get ready', async () => {
  const r = rig();
  const a = r.handle({ id: 1, type: 'preload' });
  const b = r.handle({ id: 2, type: 'preload' });
  await tick();
  r.release();
  await Promise.all([a, b]);
  assert.equal(r.loads(), 1);
  assert.equal(r.ends(), 1);
  assert.deepEqual(r.posts.filter((m) => m.type === 'ready').map((m) => m.id).sort(), [1, 2]);
  assert.ok(r.posts.every((m) => m.type !== 'progress' || m.file === 'config.json'));
  assert.deepEqual(r.posts[0], { id: 1, type: 'progress', status: 'progress', file: 'config.json', loaded: 10, total: 20 });
});

test('a transcription before any preload loads, reports progress under its id, then answers', async () => {
  const r = rig();
  const audio = new Float32Array(1600);
  const t = r.handle({ id: 7, type: 'transcribe', audio });
  await tick();
  r.release();
  await t;
  assert.deepEqual(r.posts.map((m) => [m.id, m.type, m.status ?? '']), [
    [7, 'progress', 'progress'], [7, 'progress', 'done'], [7, 'result', ''],
  ]);
  assert.equal(r.posts.at(-1).text, 'hi there');
  assert.deepEqual(r.runs, [{ n: 1600, opts: STT_RUN_OPTIONS }]);
  assert.deepEqual(STT_RUN_OPTIONS, { chunk_length_s: 30, stride_length_s: 5, return_timestamps: true });
  await r.handle({ id: 8, type: 'transcribe', audio: new Float32Array(0) });
  assert.deepEqual(r.posts.at(-1), { id: 8, type: 'result', text: '' }, 'silence answers empty text');
  assert.equal(r.loads(), 1);
});

test('a failed load answers the could-not-be-loaded error and the next request loads again', async () => {
  const r = rig({ failFirstLoads: 1 });
  const a = r.handle({ id: 1, type: 'preload' });
  await tick();
  r.release();
  await a;
  assert.deepEqual(r.posts.at(-1), {
    id: 1, type: 'error', message: MSG_LOAD_FAILED, detail: 'Could not locate file: 404 Not Found',
  });
  assert.equal(r.ends(), 1, 'load end signalled after a failure too');
  const b = r.handle({ id: 2, type: 'preload' });
  await tick();
  r.release();
  await b;
  assert.equal(r.loads(), 2);
  assert.deepEqual(r.posts.at(-1), { id: 2, type: 'ready' });
});

test('bad audio, unknown types and run failures answer error replies', async () => {
  const r = rig();
  for (const audio of [undefined, [0.1], new Float64Array(2)]) {
    await r.handle({ id: 3, type: 'transcribe', audio });
    assert.deepEqual(r.posts.at(-1), {
      id: 3, type: 'error', message: 'Transcription failed on this device. Try again.',
      detail: 'transcribe: expected Float32Array audio',
    });
  }
  assert.equal(r.loads(), 0, 'bad audio does not load the model');
  await r.handle({ id: 4, type: 'shout' });
  assert.deepEqual(r.posts.at(-1), {
    id: 4, type: 'error', message: 'Unknown dictation request.', detail: 'unknown message type: shout',
  });
  const oom = makeSttWorkerHandler({
    loadPipeline: async () => async () => { throw new RangeError('Array buffer allocation failed'); },
    post: (m) => r.posts.push(m),
  });
  await oom({ id: 5, type: 'transcribe', audio: new Float32Array(1) });
  assert.deepEqual(r.posts.at(-1), { id: 5, type: 'error', message: MSG_OUT_OF_MEMORY, detail: 'Array buffer allocation failed' });
});

test('the page client and the worker handler agree on the protocol', async () => {
  const r = rig();
  // A worker stand-in that passes messages through structured cloning to the handler and back.
  const createWorker = () => {
    const w = {
      onmessage: null, onerror: null, terminate() {},
      postMessage(msg) {
        const copy = structuredClone(msg);
        queueMicrotask(() => r.handle(copy));
      },
    };
    r.sendTo((m) => queueMicrotask(() => w.onmessage?.({ data: structuredClone(m) })));
    return w;
  };
  const client = createWhisperProvider({ createWorker });
  const pcts = [];
  const pre = client.preload({ onProgress: (e) => pcts.push(e.pct) });
  const tr = client.transcribe(new Float32Array(320));
  await tick();
  r.release();
  await pre;
  assert.equal(await tr, 'hi there');
  assert.deepEqual(pcts, [50, 100]);
  assert.equal(r.loads(), 1);
});

function fakeNet() {
  const calls = [];
  let failNext = false;
  const base = async (url) => {
    calls.push(url);
    await tick();
    if (failNext) { failNext = false; throw new TypeError('Failed to fetch'); }
    return new Response(`body of ${url}`, { status: 200, statusText: 'OK', headers: { 'content-type': 'application/octet-stream' } });
  };
  return { calls, base, failOnce: () => { failNext = true; } };
}

test('model and runtime files are fetched once while loading; each caller gets a fresh response', async () => {
  const net = fakeNet();
  const memo = makeLoadFetch(net.base);
  const url = '/app/models/onnx-community/whisper-tiny.en/onnx/encoder_model_quantized.onnx';
  const [a, b] = await Promise.all([memo.fetch(url), memo.fetch(new Request('http://localhost' + url))]);
  assert.equal(net.calls.filter((u) => u.endsWith('encoder_model_quantized.onnx')).length, 2, 'string and Request addresses differ');
  const c = await memo.fetch(url);
  assert.equal(await a.text(), `body of ${url}`);
  assert.equal(await c.text(), `body of ${url}`, 'a body read by one caller stays readable for another');
  assert.equal(b.status, 200);
  assert.equal(a.headers.get('content-type'), 'application/octet-stream');
  assert.equal(net.calls.filter((u) => u === url).length, 1);

  await memo.fetch('/app/vendor/stt/ort-wasm-simd-threaded.asyncify.wasm');
  await memo.fetch('/app/vendor/stt/ort-wasm-simd-threaded.asyncify.wasm');
  assert.equal(net.calls.filter((u) => u.endsWith('.wasm')).length, 1);
  await memo.fetch('/other.json');
  await memo.fetch('/other.json');
  assert.equal(net.calls.filter((u) => u === '/other.json').length, 2, 'other addresses are not memoised');

  memo.clear();
  await memo.fetch(url);
  assert.equal(net.calls.filter((u) => u === url).length, 2, 'cleared when loading ends');
});

test('a failed file fetch is forgotten so it can be tried again', async () => {
  const net = fakeNet();
  const memo = makeLoadFetch(net.base);
  const url = '/app/models/x/tokenizer.json';
  net.failOnce();
  await assert.rejects(memo.fetch(url), /Failed to fetch/);
  await tick();
  assert.equal(memo.size(), 0);
  assert.equal(await (await memo.fetch(url)).text(), `body of ${url}`);
});

test('the runtime is set to the app files: no remote models, no own caches, the vendor folder, one thread', async () => {
  const env = { allowRemoteModels: true, allowLocalModels: false, useBrowserCache: true, useWasmCache: true, backends: { onnx: { wasm: { wasmPaths: 'https://cdn.example/' } } } };
  const calls = [];
  const ownFetch = () => {};
  const run = await createSttPipeline({
    env,
    pipeline: async (task, model, opts) => { calls.push({ task, model, opts }); return async (audio, o) => ({ text: audio.length + ' ' + o.chunk_length_s }); },
  }, ownFetch, () => {});
  assert.deepEqual(env, {
    allowRemoteModels: false, allowLocalModels: true, localModelPath: '/app/models/', useBrowserCache: false, useWasmCache: false,
    fetch: ownFetch, backends: { onnx: { wasm: { wasmPaths: '/app/vendor/stt/', numThreads: 1, proxy: false } } },
  });
  assert.equal(calls.length, 1);
  assert.equal(calls[0].task, 'automatic-speech-recognition');
  assert.equal(calls[0].model, 'onnx-community/whisper-tiny.en');
  assert.equal(calls[0].opts.dtype, 'q8');
  assert.equal(calls[0].opts.device, 'wasm');
  assert.deepEqual(calls[0].opts.session_options, { graphOptimizationLevel: 'basic' });
  assert.equal(typeof calls[0].opts.progress_callback, 'function');
  assert.deepEqual(await run(new Float32Array(3), STT_RUN_OPTIONS), { text: '3 30' });
  assert.equal(STT_RUNTIME_URL, '/app/vendor/stt/transformers.min.js');
});

test('transcripts holding only non-speech markers come back empty', async () => {
  for (const [raw, want] of [
    [' [BLANK_AUDIO] ', ''], ['[ Silence ]', ''], ['(wind blowing)', ''], ['*music*  [Music]', ''], ['♪♪', ''], [' .', ''],
    [' Hello world.', 'Hello world.'], ['[laughs] Right then.', '[laughs] Right then.'], ['42', '42'],
  ]) assert.equal(dropNonSpeech(raw), want, raw);
  const posts = [];
  const handle = makeSttWorkerHandler({ loadPipeline: async () => async () => ({ text: ' [BLANK_AUDIO]' }), post: (m) => posts.push(m) });
  await handle({ id: 1, type: 'transcribe', audio: new Float32Array(16) });
  assert.deepEqual(posts, [{ id: 1, type: 'result', text: '' }]);
});
