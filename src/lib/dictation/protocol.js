// Messages between the page and the on-device recogniser worker.

export const STT_WORKER_URL = '/stt-worker.js';
export const STT_RUNTIME_BASE = '/app/vendor/stt/';
export const STT_MODEL_BASE = '/app/models/';
export const STT_MODEL_ID = 'onnx-community/whisper-tiny.en';

export const MSG_LOAD_FAILED = 'The dictation model could not be loaded. Check your connection and try again.';
export const MSG_OUT_OF_MEMORY = 'The device ran out of memory while transcribing. Try a shorter recording.';
export const MSG_DEVICE_FAILED = 'Transcription failed on this device. Try again.';
export const MSG_UNKNOWN_REQUEST = 'Unknown dictation request.';
export const MSG_TRANSCRIPTION_FAILED = 'Transcription failed.';
export const MSG_WORKER_FAILED = 'The dictation engine failed to start. Reload the app and try again.';
export const MSG_CANCELLED = 'Dictation was cancelled.';
export const MSG_BAD_INPUT = 'transcribe: expected a Blob or Float32Array';
export const DETAIL_BAD_AUDIO = 'transcribe: expected Float32Array audio';

export const preloadRequest = (id) => ({ id, type: 'preload' });
export const transcribeRequest = (id, audio) => ({ id, type: 'transcribe', audio });

export const progressReply = (id, r = {}) => ({
  id,
  type: 'progress',
  status: typeof r.status === 'string' ? r.status : '',
  file: String(r.file),
  loaded: Number(r.loaded) || 0,
  total: Number(r.total) || 0,
});
export const readyReply = (id) => ({ id, type: 'ready' });
export const resultReply = (id, text) => ({ id, type: 'result', text: String(text ?? '').trim() });
export const errorReply = (id, message, detail) => ({ id, type: 'error', message, detail: String(detail ?? '') });

// The author-facing message for a raw error text, tested in order.
export function sttErrorMessage(raw) {
  const t = String(raw ?? '').toLowerCase();
  if (['fetch', 'network', '404', 'failed to load', 'not found'].some((w) => t.includes(w))) return MSG_LOAD_FAILED;
  if (t.includes('memory') || t.includes('allocat')) return MSG_OUT_OF_MEMORY;
  return MSG_DEVICE_FAILED;
}
