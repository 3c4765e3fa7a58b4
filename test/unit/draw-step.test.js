// The Draw step's page module on a JSDOM page: the seams to the figure panel, the guarded wipes,
// the autosave kept and offered with its age, and one export at a time.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { installFigDraw } from '../../app/ui/editor/draw/install.js';
import { FIG_AUTOSAVE_KEY } from '../../src/lib/draw/frames.js';
import { relTime } from '../../app/ui/editor/session/sessionModel.js';

const pt = (x, y) => ({ x, y, pressure: 1 });

// every page's window is closed once the file is done, or the timers the page leaves (a download's URL is
// revoked 30 s later) would keep the process alive that long
const windows = [];
after(() => { for (const w of windows) w.close(); });

function page({ confirm = true } = {}) {
  const dom = new JSDOM('<!doctype html><body><div class="sheet"><div id="figBrowse"></div><div id="figDrawBox" class="fig-draw" hidden></div></div></body>',
    { url: 'http://localhost/app/', pretendToBeVisual: true });
  const win = dom.window;
  windows.push(win);
  const doc = win.document;
  const calls = [];
  // a 2-D context that only records what it is asked to do
  win.HTMLCanvasElement.prototype.getContext = function getContext() {
    return new Proxy({ canvas: this }, {
      get: (o, k) => (k in o ? o[k] : k === 'measureText' ? (t) => ({ width: t.length * 8 }) : () => {}),
      set: (o, k, v) => { o[k] = v; return true; },
    });
  };
  win.HTMLCanvasElement.prototype.toDataURL = () => 'data:image/png;base64,AAAA';
  Object.defineProperty(win.HTMLElement.prototype, 'clientWidth', { configurable: true, get() { return 400; } });
  win.HTMLCanvasElement.prototype.getBoundingClientRect = () => ({ left: 0, top: 0, width: 400, height: 300, right: 400, bottom: 300 });
  const landed = [];
  const ed = {
    doc, win, state: { doc: { blocks: [] } }, relTime,
    toast: (m) => calls.push(['toast', m]),
    zundConfirm: async (o) => { calls.push(['confirm', o.title]); return confirm; },
    zundPrompt: async (o) => { calls.push(['prompt', o.title]); return 'Mine'; },
    api: async (path, o) => { calls.push(['api', path, o?.method]); return {}; },
    store: { get: (k) => win.localStorage.getItem(k), set: (k, v) => { win.localStorage.setItem(k, v); return true; }, remove: (k) => win.localStorage.removeItem(k) },
    fig: {
      land: (block, notes, opts) => landed.push({ block, notes, opts }),
      hideBrowse: () => { doc.getElementById('figBrowse').hidden = true; },
      showBrowse: () => { doc.getElementById('figBrowse').hidden = false; },
      collapseEntry: () => calls.push(['collapse']),
      setLastGen: (r) => calls.push(['lastGen', r]),
      openSheet: (o) => calls.push(['openSheet', o]),
      isStandalone: () => false,
      close: () => calls.push(['closeSheet']),
    },
  };
  win.openFigLib = (at) => calls.push(['openFigLib', at]);
  const exposed = installFigDraw(ed);
  const $ = (id) => doc.getElementById(id);
  const frame = () => new Promise((r) => win.requestAnimationFrame(() => r()));
  return { win, doc, ed, calls, landed, exposed, $, frame, dom };
}

function pointer(win, el, type, x, y, extra = {}) {
  const e = new win.MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0 });
  Object.assign(e, { pointerId: 1, pointerType: 'mouse', pressure: 0.5 }, extra);
  for (const [k, v] of Object.entries({ pointerId: 1, pointerType: extra.pointerType || 'mouse', pressure: extra.pressure ?? 0.5 })) {
    Object.defineProperty(e, k, { value: v });
  }
  el.dispatchEvent(e);
}
function stroke(p, points, extra) {
  const c = p.$('figDrawCanvas');
  pointer(p.win, c, 'pointerdown', ...points[0], extra);
  for (const q of points.slice(1)) pointer(p.win, c, 'pointermove', ...q, extra);
  pointer(p.win, c, 'pointerup', ...points[points.length - 1], extra);
}
// A media recorder whose `empty` types record nothing (or, for plain webm, a header without a picture),
// as does every type at a width above `maxWidth` (an encoder that falls behind), and a video element
// that shows a picture for anything longer than two bytes.
function fakeRecording(p, { supported = () => true, empty = [], maxWidth = Infinity } = {}) {
  const rec = { tried: [], sizes: [], stops: 0, downloads: [] };
  p.win.MediaRecorder = class {
    static isTypeSupported(t) { return supported(t); }
    constructor(stream, o) { this.mimeType = o.mimeType; this.w = stream.w; rec.tried.push(o.mimeType); rec.sizes.push(stream.w + '×' + stream.h); }
    start() {}
    stop() {
      rec.stops += 1;
      const nothing = empty.includes(this.mimeType) || this.w > maxWidth;
      const data = nothing ? (this.mimeType === 'video/webm' ? 'h' : '') : 'xyz';
      setTimeout(() => { if (data) this.ondataavailable?.({ data: new p.win.Blob([data]) }); this.onstop?.(); }, 0);
    }
  };
  p.win.HTMLCanvasElement.prototype.captureStream = function captureStream() { return { getTracks: () => [], w: this.width, h: this.height }; };
  let lastBlob = null;
  p.win.URL.createObjectURL = (b) => { lastBlob = b; return 'blob:x'; };
  p.win.URL.revokeObjectURL = () => {};
  Object.defineProperty(p.win.HTMLMediaElement.prototype, 'src', {
    configurable: true,
    set() {
      const ok = lastBlob.size > 2;
      setTimeout(() => { Object.defineProperty(this, 'videoWidth', { value: ok ? 1080 : 0 }); this.dispatchEvent(new p.win.Event(ok ? 'loadeddata' : 'error')); }, 0);
    },
  });
  p.win.HTMLAnchorElement.prototype.click = function click() { rec.downloads.push(this.download); };
  return rec;
}

// Two frames drawn at 12 fps, and the video export started.
async function startVideo(p) {
  await p.ed.figDraw.open();
  await p.frame();
  stroke(p, [[10, 10], [60, 40]]);
  p.$('figFrameAdd').click();
  stroke(p, [[100, 10], [160, 40]]);
  p.$('figDrawFps').value = '12';
  p.$('figDrawVideo').click();
}

const strokesOf = (p) => JSON.parse(p.win.localStorage.getItem(FIG_AUTOSAVE_KEY) || 'null');
const wait = (ms) => new Promise((r) => setTimeout(r, ms));

test('opening fills the sheet host, hides the browse step and sizes the canvas on the next frame', async () => {
  const p = page();
  await p.ed.figDraw.open();
  assert.equal(p.$('figDrawBox').hidden, false);
  assert.equal(p.$('figBrowse').hidden, true);
  assert.ok(p.calls.some((c) => c[0] === 'collapse'));
  assert.match(p.$('figDrawNote').textContent, /^Sketch with your finger/);
  await p.frame();
  assert.equal(p.$('figDrawCanvas').width, 400);
  assert.equal(p.$('figDrawCanvas').height, 300);
  assert.equal(p.$('figFrameLabel').textContent, 'Frame 1 / 1');
  p.ed.figDraw.close();
  await wait(0);
  assert.equal(p.$('figDrawBox').hidden, true);
  assert.equal(p.$('figBrowse').hidden, false);
});

test('a pen stroke with pressure is committed, autosaved after 700 ms, and lands as a sketch', async () => {
  const p = page();
  await p.ed.figDraw.open();
  await p.frame();
  stroke(p, [[10, 10], [60, 40], [120, 90]], { pointerType: 'pen', pressure: 1 });
  await wait(800);
  const rec = strokesOf(p);
  assert.equal(rec.frames[0].strokes.length, 1);
  assert.ok(Math.abs(rec.frames[0].strokes[0].width - 4.8) < 1e-9, 'a pen at full pressure draws 1.6 × the width');
  p.$('figDrawUse').click();
  assert.equal(p.landed.length, 1);
  assert.equal(p.landed[0].block.title, 'Sketch');
  assert.deepEqual(p.landed[0].opts, { regen: false });
});

test('an autosave from hours ago is restored and its age said; one older than a day is removed; “Clear all frames” asks first', async () => {
  const saved = (at) => JSON.stringify({ v: 1, at, blend: 'cut', loop: 'loop', frames: [{ strokes: [{ width: 3, points: [pt(1, 1), pt(9, 9)] }] }] });
  const old = page();
  old.win.localStorage.setItem(FIG_AUTOSAVE_KEY, saved(Date.now() - 25 * 3600 * 1000));
  await old.ed.figDraw.open();
  assert.equal(old.win.localStorage.getItem(FIG_AUTOSAVE_KEY), null, 'a drawing older than a day is removed');
  assert.doesNotMatch(old.$('figDrawNote').textContent, /^Restored/);
  for (const confirm of [false, true]) {
    const p = page({ confirm });
    p.win.localStorage.setItem(FIG_AUTOSAVE_KEY, saved(Date.now() - 5 * 3600 * 1000));
    await p.ed.figDraw.open();
    assert.match(p.$('figDrawNote').textContent, /^Restored your last drawing \(saved 5 hours? ago\) — carry on, or “Clear all frames” to start fresh\.$/);
    p.$('figDrawAll').click();
    await wait(0);
    assert.deepEqual(p.calls.filter((c) => c[0] === 'confirm').map((c) => c[1]), ['Clear every frame?']);
    if (confirm) {
      assert.equal(p.win.localStorage.getItem(FIG_AUTOSAVE_KEY), null);
      assert.equal(p.$('figDrawNote').textContent, 'Cleared — fresh page.');
    } else {
      assert.ok(p.win.localStorage.getItem(FIG_AUTOSAVE_KEY), 'declining keeps the drawing');
      assert.match(p.$('figDrawNote').textContent, /^Restored/);
    }
  }
});

test('“Clear frame” is undone by one Undo', async () => {
  const p = page();
  await p.ed.figDraw.open();
  await p.frame();
  stroke(p, [[10, 10], [60, 40]]);
  stroke(p, [[100, 10], [160, 40]]);
  p.$('figDrawClear').click();
  assert.equal(p.$('figDrawNote').textContent, 'Frame cleared — Undo brings it back.');
  p.$('figDrawUse').click();
  assert.equal(p.landed.length, 0, 'nothing left to use');
  p.$('figDrawUndo').click();
  p.$('figDrawUse').click();
  assert.equal((p.landed[0].block.svg.match(/<path/g) || []).length, 2);
});

test('Edit in Draw asks before replacing a drawing in progress, not when it is the same flipbook', async () => {
  const model = { v: 1, fps: 10, blend: 'dissolve', loop: 'loop', frames: [{ strokes: [{ width: 3, points: [pt(1, 1), pt(9, 9)] }] }, { strokes: [] }] };
  for (const confirm of [false, true]) {
    const p = page({ confirm });
    await p.ed.figDraw.open();
    await p.frame();
    stroke(p, [[10, 10], [60, 40]]);
    p.ed.figDraw.close();
    await wait(0);
    const ok = await p.exposed.editFlipbookFromSaved({ name: 'Bird', data: { model } });
    assert.equal(ok, confirm);
    assert.deepEqual(p.calls.filter((c) => c[0] === 'confirm').map((c) => c[1]), ['Replace your drawing?']);
    assert.ok(p.calls.some((c) => c[0] === 'openFigLib'));
    if (confirm) {
      assert.equal(p.$('figDrawNote').textContent, 'Flipbook “Bird” loaded — keep drawing.');
      assert.equal(p.$('figDrawFps').value, '10');
      assert.equal(p.$('figFrameLabel').textContent, 'Frame 1 / 2');
      p.calls.length = 0;
      assert.equal(await p.exposed.editFlipbookFromSaved({ name: 'Bird', data: { model } }), true);
      assert.equal(p.calls.filter((c) => c[0] === 'confirm').length, 0, 'reloading the same frames loses nothing');
    } else {
      assert.match(p.$('figDrawNote').textContent, /^Kept your drawing/);
      assert.equal(p.$('figFrameLabel').textContent, 'Frame 1 / 1');
    }
  }
});

test('one export at a time: a GIF asked for while the video records waits its turn', async () => {
  const p = page();
  const rec = fakeRecording(p, { supported: (t) => t === 'video/webm' });
  await startVideo(p);
  await wait(20);
  assert.equal(p.$('figDrawNote').textContent, 'Recording video…');
  assert.equal(p.$('figDrawGif').disabled, true);
  p.$('figDrawGif').disabled = false;
  p.$('figDrawGif').click();
  assert.equal(p.$('figDrawNote').textContent, 'An export is already running — wait for it to finish.');
  while (!rec.downloads.length) await wait(10);
  assert.equal(rec.stops, 1);
  assert.deepEqual(rec.downloads, ['flipbook.webm']);
  assert.match(p.$('figDrawNote').textContent, /^Downloaded flipbook\.webm \(0 KB\) — also waiting in the Share tab\.$/);
  assert.equal(p.win._shareAsset.name, 'flipbook.webm');
  assert.equal(p.$('figDrawGif').disabled, false);
});

test('video: a type that records nothing is followed by the next, then once more at a smaller size; nothing at all is a failure, not a 0 KB file', async (t) => {
  const ALL = ['video/mp4', 'video/webm;codecs=vp9', 'video/webm'];
  const full = '1080×1080';
  const small = '720×720';
  // [label, recorder, types tried, sizes tried, download, final note, notes on the way]
  const cases = [
    ['the next type', { empty: ['video/mp4'] }, ['video/mp4', 'video/webm;codecs=vp9'], [full, full], ['flipbook.webm'], /^Downloaded flipbook\.webm \(0 KB\) — also waiting in the Share tab\.$/, []],
    ['a header without a picture is nothing', { empty: ['video/mp4', 'video/webm'] }, ['video/mp4', 'video/webm;codecs=vp9'], [full, full], ['flipbook.webm'], /^Downloaded flipbook\.webm/, []],
    ['an encoder too slow at full size', { maxWidth: 720 }, [...ALL, 'video/mp4'], [full, full, full, small], ['flipbook.mp4'],
      /^Downloaded flipbook\.mp4 \(0 KB\) — also waiting in the Share tab\. Recorded at 720 × 720, as nothing came through at full size\.$/,
      ['Nothing was recorded at 1080 × 1080 — trying once more at 720 × 720…']],
    ['nothing at any size', { empty: ALL }, [...ALL, 'video/mp4'], [full, full, full, small], [],
      /^Export failed: the browser recorded no video, even at 720 × 720 — try the GIF export instead$/,
      ['Nothing was recorded at 1080 × 1080 — trying once more at 720 × 720…']],
  ];
  for (const [label, options, tried, sizes, downloads, final, along] of cases) {
    await t.test(label, async () => {
      const p = page();
      const rec = fakeRecording(p, options);
      const notes = [];
      new p.win.MutationObserver(() => {
        const text = p.$('figDrawNote')?.textContent;
        if (text && notes.at(-1) !== text) notes.push(text);
      }).observe(p.doc.body, { childList: true, characterData: true, subtree: true });
      await startVideo(p);
      for (let i = 0; i < 400 && p.$('figDrawGif').disabled; i += 1) await wait(50);
      assert.match(p.$('figDrawNote').textContent, final);
      assert.deepEqual(rec.tried, tried);
      assert.deepEqual(rec.sizes, sizes);
      assert.deepEqual(rec.downloads, downloads);
      for (const n of along) assert.ok(notes.includes(n), n);
    });
  }
});
