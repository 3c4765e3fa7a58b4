// The private engine's session: preload, record, transcribe, with cancel and a recording cap.
import { STT_MAX_RECORD_MS, sttNext } from './engines.js';
import { MSG_DEVICE_FAILED, MSG_LOAD_FAILED } from './protocol.js';

export const MSG_PREPARING = 'Preparing dictation — downloading the private on-device model (~68 MB) once…';
export const MSG_READY = 'Dictation ready — speak now.';
export const MSG_MIC_BLOCKED = 'Microphone access is blocked. Allow it in your browser settings to dictate.';
export const MSG_NO_MIC = 'No microphone was found for dictation.';
export const MSG_NO_RECORDER = 'Recording is not supported in this browser.';
export const MSG_RECORD_FAILED = 'Recording failed. Try again.';
export const MSG_LISTENING = 'Listening — tap Stop when you finish.';
export const MSG_LIMIT = 'Dictation reached the 5-minute limit — transcribing.';
export const MSG_TRANSCRIBING = 'Transcribing privately on this device…';
export const MSG_ADDED = 'Transcript added.';
export const MSG_NO_SPEECH = 'No speech was detected.';
export const MSG_NO_AUDIO = 'No audio was captured.';
export const MSG_CANCELLED_TOAST = 'Dictation cancelled.';

const REFUSALS = new Set(['NotAllowedError', 'SecurityError', 'PermissionDeniedError']);

function defaultClip(chunks) {
  return new Blob(chunks, { type: chunks[0]?.type || 'audio/webm' });
}

// Collaborators: transcriber {preload, transcribe, cancel}; media {getUserMedia(), makeRecorder(stream)};
// timers {setTimeout, clearTimeout}; toast(text); onChange(snapshot); onTranscript(text), which may answer the
// toast to show in place of "Transcript added.".
// The compose bar uses the defaults; a field passes emptyClipMessage MSG_NO_AUDIO, cancelWhileTranscribing
// true and cancelToast MSG_CANCELLED_TOAST.
export function makePrivateDictation({
  transcriber, media, timers = globalThis, toast = () => {}, onChange = () => {}, onTranscript = () => {},
  makeClip = defaultClip, emptyClipMessage = null, maxRecordMs = STT_MAX_RECORD_MS,
  cancelWhileTranscribing = false, cancelToast = null,
} = {}) {
  let state = 'idle';
  let session = 0;
  let prepared = false;
  let pct = 0;
  let stream = null;
  let recorder = null;
  let chunks = [];
  let capTimer = null;
  let stopWaiter = null; // settles a pending recorder stop when the session is torn down

  const snapshot = () => ({ state, session, prepared, pct, recorderReady: recorder !== null });
  const emit = () => { try { onChange(snapshot()); } catch {} };
  const say = (t) => { try { toast(t); } catch {} };
  const current = (s, st) => s === session && (st === undefined || state === st);

  function go(event) {
    const next = sttNext(state, event);
    if (!next) return false;
    state = next;
    if (state !== 'preparing') pct = 0;
    emit();
    return true;
  }

  function releaseStream() {
    const s = stream;
    stream = null;
    try { s?.getTracks?.().forEach((t) => t.stop()); } catch {}
  }

  function dropRecorder() {
    const r = recorder;
    recorder = null;
    if (!r) return;
    r.ondataavailable = null;
    r.onstop = null;
    try { if (r.state !== 'inactive') r.stop(); } catch {}
    const w = stopWaiter;
    stopWaiter = null;
    w?.();
  }

  function clearCap() {
    if (capTimer !== null) timers.clearTimeout(capTimer);
    capTimer = null;
  }

  function release() {
    clearCap();
    dropRecorder();
    chunks = [];
    releaseStream();
  }

  function fail(message) {
    release();
    if (!go('fail')) return;
    say(message);
    go('reset');
  }

  async function start() {
    if (state !== 'idle') return;
    const s = ++session;
    if (!prepared) {
      go('prepare');
      say(MSG_PREPARING);
      try {
        await transcriber.preload({
          onProgress: (p) => {
            if (!current(s, 'preparing') || !(p?.pct > 0)) return;
            pct = p.pct;
            emit();
          },
        });
      } catch (e) {
        if (current(s, 'preparing')) fail(e?.message || MSG_LOAD_FAILED);
        return;
      }
      if (!current(s, 'preparing')) return;
      prepared = true;
      go('ready');
      say(MSG_READY);
    } else {
      go('record');
    }
    await openMic(s);
  }

  async function openMic(s) {
    let got;
    try {
      got = await media.getUserMedia();
    } catch (e) {
      if (current(s, 'recording')) fail(REFUSALS.has(e?.name) ? MSG_MIC_BLOCKED : MSG_NO_MIC);
      return;
    }
    if (!current(s, 'recording')) {
      try { got?.getTracks?.().forEach((t) => t.stop()); } catch {}
      return;
    }
    stream = got;
    let rec;
    try {
      rec = media.makeRecorder(got);
    } catch {
      fail(MSG_NO_RECORDER);
      return;
    }
    recorder = rec;
    chunks = [];
    rec.ondataavailable = (ev) => {
      if (rec === recorder && ev?.data && ev.data.size > 0) chunks.push(ev.data);
    };
    try {
      rec.start();
    } catch {
      fail(MSG_RECORD_FAILED);
      return;
    }
    emit();
    say(MSG_LISTENING);
    capTimer = timers.setTimeout(() => {
      capTimer = null;
      if (!current(s, 'recording')) return;
      say(MSG_LIMIT);
      stop();
    }, maxRecordMs);
  }

  async function stop() {
    if (state !== 'recording') return;
    if (!recorder) {
      cancel();
      return;
    }
    const s = session;
    const rec = recorder;
    clearCap();
    go('stop');
    say(MSG_TRANSCRIBING);
    let mine = null;
    await new Promise((resolve) => {
      mine = resolve;
      stopWaiter = resolve;
      rec.onstop = () => resolve();
      try {
        if (rec.state === 'inactive') resolve();
        else rec.stop();
      } catch {
        resolve();
      }
    });
    if (stopWaiter === mine) stopWaiter = null;
    if (!current(s, 'transcribing')) return;
    rec.ondataavailable = null;
    rec.onstop = null;
    recorder = null;
    releaseStream();
    const parts = chunks;
    chunks = [];
    let clip;
    try {
      clip = makeClip(parts);
    } catch {
      fail(MSG_DEVICE_FAILED);
      return;
    }
    if (!clip || !clip.size) {
      if (emptyClipMessage) say(emptyClipMessage);
      go('done');
      return;
    }
    let text;
    try {
      text = await transcriber.transcribe(clip);
    } catch (e) {
      if (current(s, 'transcribing')) fail(e?.message || MSG_DEVICE_FAILED);
      return;
    }
    if (!current(s, 'transcribing')) return;
    const t = String(text ?? '').trim();
    if (t) {
      let said;
      try { said = onTranscript(t); } catch {}
      say(typeof said === 'string' ? said : MSG_ADDED);
    } else {
      say(MSG_NO_SPEECH);
    }
    go('done');
  }

  function cancel() {
    const busy = state === 'preparing' || state === 'transcribing';
    session++;
    release();
    if (busy) {
      try { transcriber.cancel(); } catch {}
      prepared = false;
    }
    if (state !== 'idle' && !go('cancel')) {
      state = 'idle';
      emit();
    }
  }

  // One press of the microphone.
  function tap() {
    if (state === 'recording') return stop();
    if (state === 'preparing' || (state === 'transcribing' && cancelWhileTranscribing)) {
      cancel();
      if (cancelToast) say(cancelToast);
      return undefined;
    }
    if (state === 'idle') return start();
    return undefined;
  }

  return { tap, start, stop, cancel, snapshot, get state() { return state; } };
}
