// Frame operations, playback steps, the autosave record and the flipbook model, on the drawing's
// state record; and the frame sequence and sizes of the GIF and video exports.
import {
  FIG_BLENDS, FIG_LOOPS, figFps, figIncludedIndices, figPingActive, makeFigFrame, migrateFigFrames,
} from './model.js';

export const FIG_AUTOSAVE_KEY = 'zund.studio.figDraw.autosave.v1';

const clampIndex = (i, n) => Math.min(Math.max(0, i), n - 1);
const copyStroke = (s) => ({ ...s, points: (s.points || []).map((p) => ({ ...p })) });

export function figGoToFrame(state, index) {
  state.frame = clampIndex(Number.isInteger(index) ? index : 0, state.frames.length);
  state.cur = null;
}

export function figFrameAdd(state) {
  state.frames.splice(state.frame + 1, 0, makeFigFrame());
  state.frame += 1;
  state.cur = null;
}

export function figFrameDup(state) {
  const src = state.frames[state.frame];
  const strokes = (src.strokes || []).map(copyStroke);
  const frame = {
    strokes,
    included: true,
    texts: (src.texts || []).map((t) => ({ ...t })),
    dur: src.dur,
    pushLog: strokes.map(() => 1),
  };
  state.frames.splice(state.frame + 1, 0, frame);
  state.frame += 1;
  state.cur = null;
}

export function figFrameDel(state) {
  if (state.frames.length < 2) return false;
  state.frames.splice(state.frame, 1);
  state.frame = clampIndex(state.frame, state.frames.length);
  state.cur = null;
  return true;
}

export function figFrameMove(state, delta) {
  const to = state.frame + delta;
  if (to < 0 || to >= state.frames.length) return false;
  const f = state.frames;
  [f[state.frame], f[to]] = [f[to], f[state.frame]];
  state.frame = to;
  return true;
}

export function figFrameToggleInclude(state) {
  const f = state.frames[state.frame];
  f.included = f.included === false;
}

const NEXT_HOLD = { 1: 2, 2: 0.5, 0.5: 1 };
export function figFrameCycleDur(state) {
  const f = state.frames[state.frame];
  f.dur = NEXT_HOLD[f.dur] ?? 2;
}

export const holdLabel = (dur) => ({ 0.5: '×½', 2: '×2' }[dur] || '×1');

// What the frame controls show for the state.
export function frameUi(state) {
  const n = state.frames.length;
  const i = state.frame;
  const included = figIncludedIndices(state).length;
  const excluded = state.frames[i]?.included === false;
  let label = 'Frame ' + (i + 1) + ' / ' + n;
  if (excluded) label += ' · excluded';
  else if (included !== n) label += ' (' + included + ' in animation)';
  return {
    label,
    prevDisabled: i === 0,
    nextDisabled: i === n - 1,
    delDisabled: n < 2,
    earlierDisabled: i === 0,
    laterDisabled: i === n - 1,
    excluded,
    includeDisabled: n < 2,
    badge: excluded && n >= 2,
    flipbook: included >= 2,
    holdDisabled: n < 2,
    hold: holdLabel(state.frames[i]?.dur),
  };
}

// One playback step over m included frames: ping-pong reverses at the ends, a loop wraps.
export function figStepFrame(pos, dir, m, ping) {
  if (m < 2) return { pos: 0, dir };
  if (ping) {
    let d = dir;
    if (pos + d > m - 1 || pos + d < 0) d = -d;
    return { pos: pos + d, dir: d };
  }
  return { pos: (pos + 1) % m, dir };
}

// The frame indices the playback shows, `count` slots from the start.
export function playOrder(state, count) {
  const inc = figIncludedIndices(state);
  const ping = figPingActive(state.loop, inc.length);
  const out = [];
  let pos = 0;
  let dir = 1;
  for (let k = 0; k < count && inc.length; k += 1) {
    out.push(inc[pos]);
    ({ pos, dir } = figStepFrame(pos, dir, inc.length, ping));
  }
  return out;
}

export const slotMs = (fps, dur) => (1000 / figFps(fps)) * (dur === 0.5 || dur === 2 ? dur : 1);

// The dissolve mix: 0 for the first 70% of the slot, then rising to 1.
export function playMix(blend, t) {
  if (blend !== 'dissolve' || t <= 0.7) return 0;
  return Math.min(1, (t - 0.7) / 0.3);
}

const hasContent = (f) => !!(f?.strokes?.length || f?.texts?.length);
export const figHasContent = (state) => (state.frames || []).some(hasContent);

const frameRecord = (f) => ({
  strokes: f.strokes || [],
  texts: f.texts || [],
  included: f.included !== false,
  dur: f.dur ?? 1,
});

// The autosave record, or null when no frame holds a stroke or a label (the key is then removed).
export function autosaveRecord(state, now = Date.now()) {
  if (!figHasContent(state)) return null;
  return {
    v: 1,
    at: now,
    size: { w: state.size?.w || 0, h: state.size?.h || 0 },
    blend: state.blend,
    loop: state.loop,
    frames: state.frames.map(frameRecord),
  };
}

// An autosave older than this is removed and the canvas starts empty.
export const AUTOSAVE_MAX_AGE_MS = 86_400_000;

// A stored autosave read back: the record when usable, 'stale' when it is older than a day (the
// caller removes it), else null.
export function parseAutosave(text, now = Date.now()) {
  if (typeof text !== 'string' || !text) return null;
  let rec;
  try { rec = JSON.parse(text); } catch { return null; }
  if (!rec || rec.v !== 1 || !Array.isArray(rec.frames) || !rec.frames.length) return null;
  if (!Number.isFinite(rec.at)) return null;
  if (now - rec.at > AUTOSAVE_MAX_AGE_MS) return 'stale';
  return rec;
}

function takeFrames(state, frames, { blend, loop }) {
  state.frames = frames.map((f) => {
    const src = f && typeof f === 'object' ? f : {};
    return {
      strokes: Array.isArray(src.strokes) ? src.strokes : [],
      texts: Array.isArray(src.texts) ? src.texts : [],
      included: src.included !== false,
      dur: src.dur ?? 1,
    };
  });
  state.frame = 0;
  state.cur = null;
  if (FIG_BLENDS.includes(blend)) state.blend = blend;
  if (FIG_LOOPS.includes(loop)) state.loop = loop;
  // Normalising drops unreadable points and any colour not in the "#rrggbb" form the drawing writes.
  migrateFigFrames(state);
}

// Restores a parsed autosave record; answers whether the restored drawing has content.
export function restoreAutosave(state, rec) {
  takeFrames(state, rec.frames, rec);
  return figHasContent(state);
}

// Loads a saved flipbook model; false when it has no frame list. Answers the frame rate to show.
export function loadFlipbookModel(state, model) {
  if (!model || !Array.isArray(model.frames)) return false;
  takeFrames(state, model.frames, model);
  const fps = Number(model.fps);
  return { fps: Number.isFinite(fps) && fps >= 2 && fps <= 12 ? fps : null };
}

// Whether the drawing on the canvas already is this model's frames (loading it would lose nothing).
export function sameFrames(state, model) {
  const a = JSON.stringify((state.frames || []).map(frameRecord));
  const b = JSON.stringify((model?.frames || []).map((f) => frameRecord(f || {})));
  return a === b;
}

// The export's frame sequence: included frames, then back down for ping-pong (second-to-last to second).
export function exportSequence(state) {
  const inc = figIncludedIndices(state);
  const seq = inc.slice();
  if (state.loop === 'pingpong') for (let i = inc.length - 2; i >= 1; i -= 1) seq.push(inc[i]);
  return seq;
}

const ASPECT = { '1:1': 1, '4:5': 1.25, '9:16': 16 / 9 };
export function exportSize(kind, aspect) {
  const w = kind === 'video' ? 1080 : 720;
  return { w, h: Math.round(w * (ASPECT[aspect] || 1)) };
}

// A slow machine's encoder can fall behind at the social size and deliver nothing: one more try at this width.
export const VIDEO_RETRY_WIDTH = 720;
export function smallerVideoSize({ w, h }) {
  return { w: VIDEO_RETRY_WIDTH, h: Math.round((h * VIDEO_RETRY_WIDTH) / w / 2) * 2 };
}

// The recordings a video export tries in turn: each offered type ("" for the browser's default) at the
// social size, then the first of them once more at the smaller size.
export function videoAttempts(aspect, types) {
  const full = exportSize('video', aspect);
  const list = types && types.length ? types : [''];
  return [...list.map((type) => ({ type, ...full, smaller: false })), { type: list[0], ...smallerVideoSize(full), smaller: true }];
}

const sizeText = ({ w, h }) => w + ' × ' + h;
export const smallerRetryNote = (from, to) => 'Nothing was recorded at ' + sizeText(from) + ' — trying once more at ' + sizeText(to) + '…';
export const smallerDeliveredNote = (to) => ' Recorded at ' + sizeText(to) + ', as nothing came through at full size.';
export const noVideoMessage = (last) => 'the browser recorded no video, even at ' + sizeText(last) + ' — try the GIF export instead';

export const gifDelayMs = (fps, dur) => (1000 / figFps(fps)) * (dur > 0 ? dur : 1);

const VIDEO_TYPES = ['video/mp4', 'video/webm;codecs=vp9', 'video/webm'];

// The recording types the browser says it supports, in order of preference.
export function videoTypes(isSupported) {
  return VIDEO_TYPES.filter((t) => {
    try { return isSupported(t); } catch { return false; }
  });
}
