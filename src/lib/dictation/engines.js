// Engine table, engine choice, the private engine's state table and the small text/progress helpers.

export const STT_PROVIDERS = Object.freeze({
  whisper: Object.freeze({
    id: 'whisper',
    label: 'Private transcription',
    disclosure: 'Speech is transcribed on this device by a local Whisper model. Audio never leaves your browser.',
  }),
  webspeech: Object.freeze({
    id: 'webspeech',
    label: 'Live dictation',
    disclosure: 'Words appear while you speak. This uses your browser or operating system speech service, which may send audio to the cloud.',
  }),
});

export const STT_ENGINE_KEY = 'vellumry.stt.engine';
export const STT_MAX_RECORD_MS = 300000;

export const STT_TRANSITIONS = Object.freeze({
  idle: Object.freeze({ prepare: 'preparing', record: 'recording' }),
  preparing: Object.freeze({ ready: 'recording', fail: 'error', cancel: 'idle' }),
  recording: Object.freeze({ stop: 'transcribing', cancel: 'idle', fail: 'error' }),
  transcribing: Object.freeze({ done: 'idle', fail: 'error', cancel: 'idle' }),
  error: Object.freeze({ reset: 'idle' }),
});

// The browser engine only when explicitly chosen; never picked silently.
export function resolveSttProvider(stored, avail = {}) {
  if (stored === 'webspeech' && avail.webspeech) return 'webspeech';
  if (avail.whisper) return 'whisper';
  return null;
}

export function sttNext(state, event) {
  const row = Object.hasOwn(STT_TRANSITIONS, state) ? STT_TRANSITIONS[state] : null;
  return row && Object.hasOwn(row, event) ? row[event] : null;
}

export function appendDictation(existing, text) {
  const add = String(text ?? '').trim();
  const base = String(existing ?? '');
  if (!add) return base;
  if (!base) return add;
  return /\s$/.test(base) ? base + add : base + ' ' + add;
}

const num = (v) => (Number.isFinite(v) && v > 0 ? v : 0);

export function mergeProgress(prev = {}, ev = {}) {
  const loaded = num(prev.loaded);
  const total = num(prev.total);
  if (ev.status === 'done') {
    const t = total || loaded;
    return { loaded: t, total: t };
  }
  return { loaded: Math.max(loaded, num(ev.loaded)), total: num(ev.total) || total };
}

export function preloadPct(files) {
  let loaded = 0;
  let total = 0;
  for (const f of Object.values(files || {})) {
    loaded += num(f?.loaded);
    total += num(f?.total);
  }
  if (!total) return 0;
  return Math.min(100, Math.max(0, Math.round((loaded / total) * 100)));
}

// Feature check over a global-like object; any throw while probing counts as unsupported.
export function whisperSupported(g = globalThis) {
  try {
    const md = g.navigator?.mediaDevices;
    const AC = g.AudioContext || g.webkitAudioContext;
    return Boolean(
      typeof g.Worker === 'function'
      && typeof g.WebAssembly === 'object' && g.WebAssembly
      && typeof g.MediaRecorder === 'function'
      && md && typeof md.getUserMedia === 'function'
      && typeof AC === 'function' && typeof AC.prototype?.decodeAudioData === 'function'
      && typeof g.OfflineAudioContext === 'function',
    );
  } catch {
    return false;
  }
}

// True when the browser offers a speech recogniser.
export function webSpeechAvailable(g = globalThis) {
  try {
    return typeof (g.SpeechRecognition || g.webkitSpeechRecognition) === 'function';
  } catch {
    return false;
  }
}
