// The drawing's state record, frames and strokes, and the rules that keep a loaded drawing sound.

export const FIG_DRAW_INK = '#1b2433';
export const FIG_ONION_INK = 'rgba(130,140,170,0.34)';
export const FIG_HOLDS = Object.freeze([0.5, 1, 2]);
export const FIG_BLENDS = Object.freeze(['cut', 'dissolve']);
export const FIG_LOOPS = Object.freeze(['loop', 'pingpong']);
export const FIG_FPS_DEFAULT = 6;

const HEX_COLOUR = /^#[0-9a-f]{6}$/i;
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const finite = (v) => typeof v === 'number' && Number.isFinite(v);

// A pen colour as written: "#" and six hex digits, else null.
export function figColour(value) {
  return typeof value === 'string' && HEX_COLOUR.test(value) ? value : null;
}

export function isDefaultInk(colour) {
  const c = figColour(colour);
  return c === null || c.toLowerCase() === FIG_DRAW_INK;
}

// The frame rate in use: held within 2 to 12, 6 when not a number or 0.
export function figFps(value) {
  const n = Number(value);
  if (!Number.isFinite(n) || n === 0) return FIG_FPS_DEFAULT;
  return Math.min(12, Math.max(2, n));
}

export function figPingActive(loop, includedCount) {
  return loop === 'pingpong' && includedCount >= 3;
}

export function makeFigFrame() {
  return { strokes: [], included: true, texts: [], dur: 1, pushLog: [] };
}

// One raw point: finite x and y; pressure in (0, 1], 1 when missing or out of range.
function cleanPoint(p) {
  if (!isObj(p) || !finite(p.x) || !finite(p.y)) return null;
  const pressure = finite(p.pressure) && p.pressure > 0 && p.pressure <= 1 ? p.pressure : 1;
  return { ...p, pressure };
}

// A stroke with its unreadable points dropped; null when no point is left.
export function cleanStroke(s) {
  if (!isObj(s) || !Array.isArray(s.points)) return null;
  const points = s.points.map(cleanPoint).filter(Boolean);
  if (!points.length) return null;
  const out = { ...s, points };
  if (!(finite(s.width) && s.width > 0)) delete out.width;
  if (s.colour !== undefined && figColour(s.colour) === null) delete out.colour;
  if (s.fill !== undefined) out.fill = s.fill === true;
  return out;
}

export function cleanText(t) {
  if (!isObj(t) || !finite(t.x) || !finite(t.y)) return null;
  if (typeof t.text !== 'string' && !finite(t.text)) return null;
  const out = { ...t, text: String(t.text) };
  if (t.colour !== undefined && figColour(t.colour) === null) delete out.colour;
  if (!(finite(t.size) && t.size > 0)) delete out.size;
  return out;
}

function logCount(log) {
  let n = 0;
  for (const e of log) {
    if (typeof e === 'number') n += e;
  }
  return n;
}

// Whether an undo log accounts for exactly `count` strokes: its numbers add up to it.
export function logMatches(log, count) {
  if (!Array.isArray(log)) return false;
  for (const e of log) {
    if (typeof e === 'number' ? !(Number.isInteger(e) && e > 0) : !isObj(e)) return false;
  }
  return logCount(log) === count;
}

export function normaliseFrame(f) {
  const src = isObj(f) ? f : {};
  const strokes = Array.isArray(src.strokes) ? src.strokes.map(cleanStroke).filter(Boolean) : [];
  const texts = Array.isArray(src.texts) ? src.texts.map(cleanText).filter(Boolean) : [];
  const frame = {
    ...src,
    strokes,
    included: typeof src.included === 'boolean' ? src.included : true,
    texts,
    dur: FIG_HOLDS.includes(src.dur) ? src.dur : 1,
  };
  if (!logMatches(src.pushLog, strokes.length)) frame.pushLog = strokes.map(() => 1);
  return frame;
}

// Restores the invariants after a load or reset: at least one frame, each one sound.
export function migrateFigFrames(state) {
  const frames = Array.isArray(state.frames) ? state.frames.map(normaliseFrame) : [];
  if (!frames.length) frames.push(makeFigFrame());
  state.frames = frames;
  const i = Number.isInteger(state.frame) ? state.frame : 0;
  state.frame = Math.min(Math.max(0, i), frames.length - 1);
  return state;
}

function currentFrame(state) {
  if (!Array.isArray(state.frames)) state.frames = [];
  if (!Number.isInteger(state.frame) || state.frame < 0) state.frame = 0;
  while (state.frames.length <= state.frame) state.frames.push(makeFigFrame());
  const f = state.frames[state.frame];
  if (!Array.isArray(f.strokes)) f.strokes = [];
  return f;
}

// The current frame's undo log, creating the frame or the log when missing.
export function figPushLog(state) {
  const f = currentFrame(state);
  if (!Array.isArray(f.pushLog)) f.pushLog = [];
  return f.pushLog;
}

// The Draw step's one state record; `strokes` aliases the current frame's list.
export function makeFigDraw() {
  const state = {
    open: false,
    frames: [makeFigFrame()],
    frame: 0,
    cur: null,
    width: 3,
    size: { w: 0, h: 0 },
    dpr: 1,
    ctx: null,
    onion: true,
    playTimer: null, playPos: 0, playFrame: 0, playDir: 1, playNext: null, playMix: 0,
    blend: 'dissolve',
    loop: 'loop',
    bg: null,
    bgImg: null,
    bgMode: 'trace',
    snap: false,
    mirror: false,
    colour: FIG_DRAW_INK,
    fillMode: false,
    tool: 'pen',
    textDrag: null,
    eraseAction: null,
    exportAspect: '1:1',
  };
  Object.defineProperty(state, 'strokes', {
    enumerable: false,
    get() { return currentFrame(state).strokes; },
    set(list) { currentFrame(state).strokes = Array.isArray(list) ? list : []; },
  });
  return state;
}

export function figFrameIncluded(state) {
  const f = state.frames?.[state.frame];
  return !f || f.included !== false;
}

export function figIncludedIndices(state) {
  return (state.frames || []).flatMap((f, i) => (f && f.included !== false ? [i] : []));
}

export function figIncludedCount(state) {
  return figIncludedIndices(state).length;
}

// Canvas size for a surface: width from the client width (320 unknown, at least 160), 4:3, and the
// backing store at the device pixel ratio held within 1 to 3.
export function figCanvasSize(clientWidth, devicePixelRatio) {
  const cw = Number(clientWidth);
  const w = Math.round(Math.max(160, Number.isFinite(cw) && cw > 0 ? cw : 320));
  const h = Math.round(w * 0.75);
  const r = Number(devicePixelRatio);
  const dpr = Math.min(3, Math.max(1, Number.isFinite(r) ? r : 1));
  return { w, h, dpr, backingW: Math.round(w * dpr), backingH: Math.round(h * dpr) };
}

// The flipbook model: what the Library keeps and the flipbook SVG is written from (no undo logs).
export function figFlipbookModel(state, fps) {
  return {
    v: 1,
    size: { w: state.size?.w || 0, h: state.size?.h || 0 },
    blend: state.blend,
    loop: state.loop,
    fps: figFps(fps),
    frames: (state.frames || []).map((f) => ({
      strokes: f.strokes || [],
      texts: f.texts || [],
      included: f.included !== false,
      dur: FIG_HOLDS.includes(f.dur) ? f.dur : 1,
    })),
  };
}
