// Page-side client of the on-device recogniser worker.
import { STT_PROVIDERS, mergeProgress, preloadPct } from './engines.js';
import {
  MSG_BAD_INPUT, MSG_CANCELLED, MSG_LOAD_FAILED, MSG_TRANSCRIPTION_FAILED, MSG_WORKER_FAILED, preloadRequest, transcribeRequest,
} from './protocol.js';

const isClip = (v) => v != null && typeof v === 'object' && typeof v.arrayBuffer === 'function';

// createWorker() answers a Worker-like object (postMessage, terminate, onmessage, onerror);
// decode(bytes) answers 16 kHz mono Float32Array samples; isSupported() the feature check.
export function createWhisperProvider({ createWorker, decode, isSupported = () => true } = {}) {
  let worker = null;
  let nextId = 1;
  let cancels = 0;
  const pending = new Map();

  function rejectAll(message) {
    const all = [...pending.values()];
    pending.clear();
    for (const p of all) p.reject(new Error(message));
  }

  function discard() {
    const w = worker;
    worker = null;
    if (!w) return;
    w.onmessage = null;
    w.onerror = null;
    w.onmessageerror = null;
    try { w.terminate(); } catch {}
  }

  function onReply(w, data) {
    if (w !== worker || !data || typeof data !== 'object') return;
    const p = pending.get(data.id);
    if (!p) return;
    if (data.type === 'progress') {
      const file = String(data.file ?? '');
      p.files[file] = mergeProgress(p.files[file], data);
      try { p.onProgress?.({ pct: preloadPct(p.files), file, status: data.status || '' }); } catch {}
      return;
    }
    pending.delete(data.id);
    if (data.type === 'error' && data.message === MSG_LOAD_FAILED) {
      // The runtime keeps what it read of a failed model; only a fresh worker loads it again.
      discard();
      p.reject(new Error(data.message));
      rejectAll(data.message);
    } else if (data.type === 'error') p.reject(new Error(data.message || MSG_TRANSCRIPTION_FAILED));
    else p.resolve(data);
  }

  function ensureWorker() {
    if (worker) return worker;
    const w = createWorker();
    worker = w;
    w.onmessage = (ev) => onReply(w, ev?.data);
    w.onerror = () => {
      if (w !== worker) return;
      discard();
      rejectAll(MSG_WORKER_FAILED);
    };
    return w;
  }

  function request(make, onProgress, transfer) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      let w;
      try {
        w = ensureWorker();
      } catch {
        discard();
        reject(new Error(MSG_WORKER_FAILED));
        return;
      }
      pending.set(id, { resolve, reject, onProgress, files: {} });
      try {
        w.postMessage(make(id), transfer || []);
      } catch (e) {
        pending.delete(id);
        reject(e instanceof Error ? e : new Error(MSG_TRANSCRIPTION_FAILED));
      }
    });
  }

  async function preload({ onProgress } = {}) {
    await request(preloadRequest, onProgress);
  }

  async function transcribe(input, { onProgress } = {}) {
    const mark = cancels;
    let samples;
    if (input instanceof Float32Array) samples = input;
    else if (isClip(input)) samples = await decode(new Uint8Array(await input.arrayBuffer()));
    else throw new TypeError(MSG_BAD_INPUT);
    if (cancels !== mark) throw new Error(MSG_CANCELLED);
    if (!(samples instanceof Float32Array)) throw new TypeError(MSG_BAD_INPUT);
    const reply = await request((id) => transcribeRequest(id, samples), onProgress, [samples.buffer]);
    return typeof reply.text === 'string' ? reply.text : '';
  }

  function cancel() {
    cancels++;
    discard();
    rejectAll(MSG_CANCELLED);
  }

  return {
    ...STT_PROVIDERS.whisper,
    isAvailable: () => { try { return Boolean(isSupported()); } catch { return false; } },
    preload,
    transcribe,
    cancel,
    hasWorker: () => worker !== null,
  };
}
