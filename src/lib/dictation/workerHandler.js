// The recogniser worker's request handling, apart from the speech runtime itself.
import {
  DETAIL_BAD_AUDIO, MSG_UNKNOWN_REQUEST, STT_MODEL_BASE, STT_MODEL_ID, STT_RUNTIME_BASE, errorReply, progressReply,
  readyReply, resultReply, sttErrorMessage,
} from './protocol.js';

export const STT_RUN_OPTIONS = Object.freeze({ chunk_length_s: 30, stride_length_s: 5, return_timestamps: true });
export const STT_RUNTIME_URL = STT_RUNTIME_BASE + 'transformers.min.js';
export const STT_PIPELINE_OPTIONS = Object.freeze({
  dtype: 'q8', device: 'wasm', session_options: Object.freeze({ graphOptimizationLevel: 'basic' }),
});

// The runtime reads only the app's own files: no remote models, no cache of its own (the service worker
// keeps the speech files), the ONNX runtime from the vendor folder on one thread.
export function configureSttRuntime(env, fetchFile) {
  env.allowRemoteModels = false;
  env.allowLocalModels = true;
  env.localModelPath = STT_MODEL_BASE;
  env.useBrowserCache = false;
  env.useWasmCache = false;
  if (fetchFile) env.fetch = fetchFile;
  const wasm = env.backends?.onnx?.wasm;
  if (wasm) {
    wasm.wasmPaths = STT_RUNTIME_BASE;
    wasm.numThreads = 1;
    wasm.proxy = false;
  }
  return env;
}

// The recognition function over the runtime module ({pipeline, env}).
export async function createSttPipeline(runtime, fetchFile, onReport) {
  configureSttRuntime(runtime.env, fetchFile);
  const asr = await runtime.pipeline('automatic-speech-recognition', STT_MODEL_ID, {
    ...STT_PIPELINE_OPTIONS, progress_callback: onReport,
  });
  return (audio, opts) => asr(audio, opts);
}

// Whisper writes markers such as "[BLANK_AUDIO]" or "(silence)" for audio without speech.
const NON_SPEECH = /\[[^\]]*\]|\([^)]*\)|\*[^*]*\*|♪+/g;
export function dropNonSpeech(text) {
  const t = String(text ?? '').trim();
  return /[\p{L}\p{N}]/u.test(t.replace(NON_SPEECH, '')) ? t : '';
}

const rawText = (e) => String(e?.message ?? e ?? '');

// loadPipeline(onReport) answers the recognition function; onReport receives the loader's {status, file,
// loaded, total} reports. post(reply) sends a reply to the page. onLoadEnd() runs after every load attempt.
export function makeSttWorkerHandler({ loadPipeline, post, onLoadEnd = () => {} }) {
  let loading = null;
  const waiting = new Set();

  function report(r) {
    if (!r || r.file == null || r.file === '') return;
    for (const id of waiting) post(progressReply(id, r));
  }

  function pipeline() {
    if (!loading) {
      loading = Promise.resolve()
        .then(() => loadPipeline(report))
        .finally(() => { try { onLoadEnd(); } catch {} });
      loading.catch(() => { loading = null; });
    }
    return loading;
  }

  async function withPipeline(id) {
    waiting.add(id);
    try {
      return await pipeline();
    } finally {
      waiting.delete(id);
    }
  }

  return async function handle(msg) {
    const id = msg?.id;
    const type = msg?.type;
    try {
      if (type === 'preload') {
        await withPipeline(id);
        post(readyReply(id));
      } else if (type === 'transcribe') {
        if (!(msg.audio instanceof Float32Array)) throw new TypeError(DETAIL_BAD_AUDIO);
        const run = await withPipeline(id);
        const out = await run(msg.audio, { ...STT_RUN_OPTIONS });
        post(resultReply(id, dropNonSpeech(out?.text)));
      } else {
        post(errorReply(id, MSG_UNKNOWN_REQUEST, 'unknown message type: ' + type));
      }
    } catch (e) {
      const detail = rawText(e);
      post(errorReply(id, sttErrorMessage(detail), detail));
    }
  };
}

const isAppFile = (url) => url.includes(STT_MODEL_BASE) || url.includes(STT_RUNTIME_BASE);

// One network read per model or runtime address while loading; every caller gets its own response.
export function makeLoadFetch(baseFetch) {
  const memo = new Map();
  function read(url, init) {
    let p = memo.get(url);
    if (!p) {
      p = (async () => {
        const res = await baseFetch(url, init);
        const bytes = new Uint8Array(await res.arrayBuffer());
        return { bytes, status: res.status, statusText: res.statusText, headers: [...res.headers] };
      })();
      memo.set(url, p);
      p.catch(() => { if (memo.get(url) === p) memo.delete(url); });
    }
    return p;
  }
  async function fetchFile(input, init) {
    const url = typeof input === 'string' ? input : String(input?.url ?? input);
    if (!isAppFile(url)) return baseFetch(input, init);
    const r = await read(url, init);
    const body = r.status === 204 || r.status === 304 ? null : r.bytes.slice();
    return new Response(body, { status: r.status, statusText: r.statusText, headers: r.headers });
  }
  return { fetch: fetchFile, clear: () => memo.clear(), size: () => memo.size };
}
