import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  STT_ENGINE_KEY, STT_MAX_RECORD_MS, STT_PROVIDERS, STT_TRANSITIONS, appendDictation, makeDecodeTo16kMono,
  mergeProgress, preloadPct, readWavPcm16, resolveSttProvider, sttErrorMessage, sttNext, webSpeechAvailable,
  whisperSupported, MSG_DEVICE_FAILED, MSG_LOAD_FAILED, MSG_OUT_OF_MEMORY,
} from '../../src/lib/dictation.js';

test('engine table and constants', () => {
  assert.deepEqual(Object.keys(STT_PROVIDERS), ['whisper', 'webspeech']);
  assert.equal(STT_PROVIDERS.whisper.label, 'Private transcription');
  assert.equal(STT_PROVIDERS.webspeech.label, 'Live dictation');
  assert.match(STT_PROVIDERS.webspeech.disclosure, /may send audio to the cloud\.$/);
  assert.equal(STT_ENGINE_KEY, 'vellumry.stt.engine');
  assert.equal(STT_MAX_RECORD_MS, 300000);
});

test('appendDictation', () => {
  const cases = [
    ['Hello', 'world', 'Hello world'],
    ['Hello ', 'world', 'Hello world'],
    ['Hello\n', 'world', 'Hello\nworld'],
    ['Hello\t', '  world  ', 'Hello\tworld'],
    ['Hello', '   ', 'Hello'],
    ['Hello', '', 'Hello'],
    ['Hello', null, 'Hello'],
    ['', '  world ', 'world'],
    [undefined, 'world', 'world'],
    ['', '', ''],
    ['a  ', 'b', 'a  b'],
  ];
  for (const [existing, add, want] of cases) {
    assert.equal(appendDictation(existing, add), want, JSON.stringify([existing, add]));
  }
});

test('resolveSttProvider never picks the browser engine silently', () => {
  const cases = [
    ['webspeech', { whisper: true, webspeech: true }, 'webspeech'],
    ['webspeech', { whisper: true, webspeech: false }, 'whisper'],
    ['webspeech', { whisper: false, webspeech: false }, null],
    ['whisper', { whisper: true, webspeech: true }, 'whisper'],
    [null, { whisper: true, webspeech: true }, 'whisper'],
    [null, { whisper: false, webspeech: true }, null],
    ['whisper', { whisper: false, webspeech: true }, null],
    ['nonsense', { whisper: true, webspeech: true }, 'whisper'],
    ['webspeech', undefined, null],
  ];
  for (const [stored, avail, want] of cases) {
    assert.equal(resolveSttProvider(stored, avail), want, JSON.stringify([stored, avail]));
  }
});

test('sttNext follows the table and refuses every other pair', () => {
  const listed = {
    'idle/prepare': 'preparing', 'idle/record': 'recording',
    'preparing/ready': 'recording', 'preparing/fail': 'error', 'preparing/cancel': 'idle',
    'recording/stop': 'transcribing', 'recording/cancel': 'idle', 'recording/fail': 'error',
    'transcribing/done': 'idle', 'transcribing/fail': 'error', 'transcribing/cancel': 'idle',
    'error/reset': 'idle',
  };
  const states = Object.keys(STT_TRANSITIONS);
  const events = ['prepare', 'record', 'ready', 'fail', 'cancel', 'stop', 'done', 'reset', 'toString', '__proto__'];
  for (const s of [...states, 'bogus', 'constructor']) {
    for (const e of events) assert.equal(sttNext(s, e), listed[`${s}/${e}`] ?? null, `${s}/${e}`);
  }
  assert.equal(sttNext('idle', 'stop'), null);
  assert.equal(sttNext('error', 'cancel'), null);
});

test('mergeProgress', () => {
  const cases = [
    [{ loaded: 50, total: 0 }, { status: 'done' }, { loaded: 50, total: 50 }],
    [{ loaded: 10, total: 100 }, { status: 'done', loaded: 3 }, { loaded: 100, total: 100 }],
    [undefined, { status: 'progress', loaded: 5, total: 80 }, { loaded: 5, total: 80 }],
    [{ loaded: 40, total: 80 }, { status: 'progress', loaded: 20 }, { loaded: 40, total: 80 }],
    [{ loaded: 40, total: 80 }, { status: 'progress', loaded: 60, total: 0 }, { loaded: 60, total: 80 }],
    [{ loaded: 40, total: 80 }, { status: 'progress', loaded: 'x', total: NaN }, { loaded: 40, total: 80 }],
    [undefined, { status: 'done' }, { loaded: 0, total: 0 }],
  ];
  for (const [prev, ev, want] of cases) assert.deepEqual(mergeProgress(prev, ev), want, JSON.stringify([prev, ev]));
});

test('preloadPct', () => {
  assert.equal(preloadPct({ a: { loaded: 30, total: 100 }, b: { loaded: 20, total: 100 } }), 25);
  assert.equal(preloadPct({ a: { loaded: 30, total: 0 }, b: { loaded: 5 } }), 0);
  assert.equal(preloadPct({}), 0);
  assert.equal(preloadPct(undefined), 0);
  assert.equal(preloadPct({ a: { loaded: 1, total: 3 } }), 33);
  assert.equal(preloadPct({ a: { loaded: 2, total: 3 } }), 67);
  assert.equal(preloadPct({ a: { loaded: 500, total: 100 } }), 100);
});

function fullEnv() {
  class AC { decodeAudioData() {} }
  return {
    Worker: function Worker() {}, WebAssembly: {}, MediaRecorder: function MediaRecorder() {},
    navigator: { mediaDevices: { getUserMedia() {} } }, AudioContext: AC, OfflineAudioContext: function O() {},
  };
}

test('whisperSupported needs every piece and survives throwing probes', () => {
  assert.equal(whisperSupported(fullEnv()), true);
  const env = fullEnv();
  delete env.AudioContext;
  env.webkitAudioContext = fullEnv().AudioContext;
  assert.equal(whisperSupported(env), true);
  for (const gone of ['Worker', 'WebAssembly', 'MediaRecorder', 'navigator', 'AudioContext', 'OfflineAudioContext']) {
    const e = fullEnv();
    delete e[gone];
    assert.equal(whisperSupported(e), false, gone);
  }
  const noGum = fullEnv();
  noGum.navigator = { mediaDevices: {} };
  assert.equal(whisperSupported(noGum), false);
  const throwing = fullEnv();
  Object.defineProperty(throwing, 'navigator', { get() { throw new Error('denied'); } });
  assert.equal(whisperSupported(throwing), false);
  assert.equal(webSpeechAvailable({ webkitSpeechRecognition: function R() {} }), true);
  assert.equal(webSpeechAvailable({}), false);
});

test('recogniser error texts map to the author-facing messages in order', () => {
  const cases = [
    ['TypeError: Failed to fetch', MSG_LOAD_FAILED],
    ['NetworkError when attempting', MSG_LOAD_FAILED],
    ['HTTP 404 for tokenizer.json', MSG_LOAD_FAILED],
    ['failed to load model', MSG_LOAD_FAILED],
    ['File NOT FOUND', MSG_LOAD_FAILED],
    ['could not fetch: out of memory', MSG_LOAD_FAILED],
    ['Out of Memory', MSG_OUT_OF_MEMORY],
    ['failed to allocate a buffer', MSG_OUT_OF_MEMORY],
    ['something odd', MSG_DEVICE_FAILED],
    ['', MSG_DEVICE_FAILED],
    [undefined, MSG_DEVICE_FAILED],
  ];
  for (const [raw, want] of cases) assert.equal(sttErrorMessage(raw), want, String(raw));
});

// A WAV file from chunk descriptions: [id, bytes].
function wav(chunks) {
  const parts = [new TextEncoder().encode('RIFF'), new Uint8Array(4), new TextEncoder().encode('WAVE')];
  for (const [id, body, size = body.length] of chunks) {
    const head = new Uint8Array(8);
    head.set(new TextEncoder().encode(id));
    new DataView(head.buffer).setUint32(4, size, true);
    parts.push(head, body);
    if (body.length % 2) parts.push(new Uint8Array(1));
  }
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}
const pcm = (...vals) => new Uint8Array(Int16Array.from(vals).buffer);

test('readWavPcm16 walks chunks with odd-size padding and clips to the file', () => {
  const samples = readWavPcm16(wav([['fmt ', new Uint8Array(16)], ['LIST', new Uint8Array(3)], ['data', pcm(0, 16384, -32768, 32767)]]));
  assert.deepEqual([...samples], [0, 0.5, -1, 32767 / 32768]);
  // A data chunk claiming more than the file holds reads only what is there.
  assert.deepEqual([...readWavPcm16(wav([['data', pcm(16384, -16384), 1000]]))], [0.5, -0.5]);
  assert.throws(() => readWavPcm16(wav([['fmt ', new Uint8Array(16)]])), /no data chunk/);
  assert.throws(() => readWavPcm16(new Uint8Array(4)), /no data chunk/);
});

test('decodeTo16kMono renders through a 16 kHz mono offline context, else reads WAV', async () => {
  const seen = {};
  const audio = {
    makeContext: () => ({
      decodeAudioData: async (buf) => { seen.copied = buf; return { duration: 0.00001 }; },
      close: async () => { seen.closed = true; },
    }),
    makeOffline: (ch, len, rate) => {
      Object.assign(seen, { ch, len, rate });
      return {
        destination: {},
        createBufferSource: () => ({ connect() {}, start() { seen.started = true; } }),
        startRendering: async () => ({ getChannelData: () => new Float32Array(len).fill(0.25) }),
      };
    },
  };
  const input = new Uint8Array([1, 2, 3, 4]);
  const out = await makeDecodeTo16kMono(audio)(input);
  assert.deepEqual({ ch: seen.ch, len: seen.len, rate: seen.rate, closed: seen.closed, started: seen.started },
    { ch: 1, len: 1, rate: 16000, closed: true, started: true });
  assert.notEqual(seen.copied, input.buffer, 'decodes a copy');
  assert.deepEqual([...out], [0.25]);

  audio.makeContext = () => ({ decodeAudioData: async () => ({ duration: 2.00001 }), close() {} });
  await makeDecodeTo16kMono(audio)(input);
  assert.equal(seen.len, 32001);

  const failing = { makeContext: () => ({ decodeAudioData: async () => { throw new Error('EncodingError'); }, close() {} }) };
  assert.deepEqual([...await makeDecodeTo16kMono(failing)(wav([['data', pcm(16384)]]))], [0.5]);
  await assert.rejects(makeDecodeTo16kMono(failing)(new Uint8Array(20)), /no data chunk/);
});
