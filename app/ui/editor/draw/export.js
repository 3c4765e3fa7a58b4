// GIF and video export of the flipbook, one at a time, and the delivery of the file (share sheet
// or download, and parked for the Share tab).
import { figIncludedIndices } from '../../../../src/lib/draw/model.js';
import { renderFigFrameToCtx } from '../../../../src/lib/draw/exportPaint.js';
import {
  exportSequence, exportSize, gifDelayMs, noVideoMessage, slotMs, smallerDeliveredNote, smallerRetryNote, videoAttempts, videoTypes,
} from '../../../../src/lib/draw/frames.js';

// Served beside the app, loaded on first export; kept out of the bundle.
const loadGifWriter = () => import('/vendor/gifenc.esm.js');

const BUSY_NOTE = 'An export is already running — wait for it to finish.';
// An encoder that fell behind (a busy machine) may not have delivered anything when the sequence ends,
// and stopping then drops every frame. The recording stays open, asked for its data every DRAIN_STEP_MS,
// until data has come and then QUIET_ASKS asks in a row bring nothing new, for at most DRAIN_MAX_MS.
const DRAIN_STEP_MS = 250;
const QUIET_ASKS = 4;
const DRAIN_MAX_MS = 20000;
const messageOf = (err) => String(err?.message || err || 'Something went wrong');
const snapshot = (f) => JSON.parse(JSON.stringify({ strokes: f.strokes || [], texts: f.texts || [], dur: f.dur }));

export function makeExport(ed, { S, $, note, fps, stopPlay }) {
  const { doc, win } = ed;
  let running = null;

  function syncButtons() {
    for (const id of ['figDrawGif', 'figDrawVideo']) {
      const b = $(id);
      if (!b) continue;
      b.disabled = !!running;
      if (running === (id === 'figDrawGif' ? 'gif' : 'video')) b.setAttribute('aria-busy', 'true');
      else b.removeAttribute('aria-busy');
    }
  }

  function exportCanvas(kind, size = exportSize(kind, S.exportAspect)) {
    const { w, h } = size;
    const canvas = doc.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    return { canvas, w, h };
  }

  // after: a sentence added to the note (how the file came to be what it is)
  async function figDeliverExport(blob, name, after = '') {
    const file = new win.File([blob], name, { type: blob.type });
    win._shareAsset = { file, name, at: Date.now() };
    const kb = Math.round(file.size / 1024);
    const nav = win.navigator;
    let canShare = false;
    try { canShare = typeof nav.share === 'function' && !!nav.canShare?.({ files: [file] }); } catch {}
    if (canShare) {
      try { await nav.share({ files: [file] }); } catch {}
      note('Exported ' + name + ' (' + kb + ' KB) — also waiting in the Share tab.' + after);
      return;
    }
    const url = win.URL.createObjectURL(file);
    const a = doc.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    doc.body.append(a);
    a.click();
    a.remove();
    win.setTimeout(() => win.URL.revokeObjectURL(url), 30000);
    note('Downloaded ' + name + ' (' + kb + ' KB) — also waiting in the Share tab.' + after);
  }

  async function gif(frames) {
    note('Encoding GIF…');
    const { encodeGif } = await loadGifWriter();
    const { canvas, w, h } = exportCanvas('gif');
    const ctx = canvas.getContext('2d', { willReadFrequently: true });
    const out = frames.map((f) => {
      renderFigFrameToCtx(ctx, S, f, { w, h });
      return { data: ctx.getImageData(0, 0, w, h).data, delayMs: gifDelayMs(fps(), f.dur) };
    });
    const bytes = encodeGif({ width: w, height: h, frames: out, loop: true });
    await figDeliverExport(new win.Blob([bytes], { type: 'image/gif' }), 'flipbook.gif');
  }

  // Whether the recording holds a picture the browser can show (an encoder that fell behind leaves none).
  function playable(blob) {
    return new Promise((resolve) => {
      const v = doc.createElement('video');
      const url = win.URL.createObjectURL(blob);
      const done = (ok) => { win.clearTimeout(timer); v.removeAttribute('src'); win.URL.revokeObjectURL(url); resolve(ok); };
      const timer = win.setTimeout(() => done(false), 5000);
      v.muted = true;
      v.preload = 'auto';
      v.addEventListener('loadeddata', () => done(v.videoWidth > 0), { once: true });
      v.addEventListener('error', () => done(false), { once: true });
      v.src = url;
    });
  }

  async function drain(rec, wait) {
    const end = win.performance.now() + DRAIN_MAX_MS;
    let quiet = 0;
    let got = 0;
    while ((!got || quiet < QUIET_ASKS) && rec.state === 'recording' && win.performance.now() < end) {
      await wait(DRAIN_STEP_MS);
      const size = new Promise((resolve) => rec.addEventListener('dataavailable', (e) => resolve(e.data?.size || 0), { once: true }));
      try { rec.requestData(); } catch { return; }
      const n = await Promise.race([size, wait(DRAIN_STEP_MS * 8).then(() => 0)]);
      got += n;
      quiet = n > 0 ? 0 : quiet + 1;
    }
  }

  // One real-time recording of the sequence, played twice, in the given type ("" for the default) and size.
  async function record(Recorder, frames, type, size) {
    const { canvas, w, h } = exportCanvas('video', size);
    const ctx = canvas.getContext('2d');
    const stream = canvas.captureStream(30);
    // each render is handed to the stream as a frame, whatever the page's frame timing
    const track = stream.getVideoTracks?.()[0];
    const paint = (...args) => { renderFigFrameToCtx(ctx, ...args); track?.requestFrame?.(); };
    const rec = new Recorder(stream, type ? { mimeType: type, videoBitsPerSecond: 6000000 } : { videoBitsPerSecond: 6000000 });
    const chunks = [];
    rec.ondataavailable = (e) => { if (e.data && e.data.size) chunks.push(e.data); };
    const stopped = new Promise((resolve) => { rec.onstop = resolve; });
    const wait = (ms) => new Promise((resolve) => win.setTimeout(resolve, ms));
    const rate = fps();
    rec.start();
    try {
      for (let cycle = 0; cycle < 2; cycle += 1) {
        for (let k = 0; k < frames.length; k += 1) {
          const entry = frames[k];
          const next = frames[(k + 1) % frames.length];
          const slot = slotMs(rate, entry.dur);
          const start = win.performance.now();
          for (;;) {
            const t = (win.performance.now() - start) / slot;
            if (t >= 1) break;
            if (S.blend === 'dissolve' && t > 0.7) paint(S, next, { w, h, mixFrom: entry, mix: (t - 0.7) / 0.3 });
            else paint(S, entry, { w, h });
            await wait(1000 / 30);
          }
        }
      }
    } finally {
      await drain(rec, wait);
      if (rec.state !== 'inactive') rec.stop();
      await stopped;
      for (const track of stream.getTracks()) track.stop();
    }
    return { chunks, type: rec.mimeType || type || 'video/webm' };
  }

  async function video(frames) {
    const Recorder = win.MediaRecorder;
    if (typeof Recorder !== 'function') { note('This browser cannot record video — use ⬇ GIF instead.'); return; }
    note('Recording video…');
    // A type the browser offers but cannot encode at this size in real time records nothing: the next one
    // is tried, and at last the first once more at a smaller size.
    const attempts = videoAttempts(S.exportAspect, videoTypes((t) => Recorder.isTypeSupported(t)));
    for (const a of attempts) {
      if (a.smaller) note(smallerRetryNote(attempts[0], a));
      const { chunks, type: recType } = await record(Recorder, frames, a.type, a);
      const blob = new win.Blob(chunks, { type: recType });
      if (!chunks.length || !(await playable(blob))) continue;
      await figDeliverExport(blob, recType.startsWith('video/mp4') ? 'flipbook.mp4' : 'flipbook.webm', a.smaller ? smallerDeliveredNote(a) : '');
      return;
    }
    throw new Error(noVideoMessage(attempts[attempts.length - 1]));
  }

  async function run(kind) {
    if (running) { note(BUSY_NOTE); return; }
    stopPlay();
    if (figIncludedIndices(S).length < 2) { note('Include at least two frames first.'); return; }
    const frames = exportSequence(S).map((i) => snapshot(S.frames[i]));
    running = kind;
    syncButtons();
    try {
      await (kind === 'video' ? video(frames) : gif(frames));
    } catch (err) {
      note('Export failed: ' + messageOf(err));
    } finally {
      running = null;
      syncButtons();
    }
  }

  return { run, syncButtons, figDeliverExport, running: () => running };
}
