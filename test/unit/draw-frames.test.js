import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeFigDraw } from '../../src/lib/draw/model.js';
import { buildFlipbookSvg, buildDrawSvg } from '../../src/lib/draw/svgOut.js';
import {
  figFrameAdd, figFrameDup, figFrameDel, figFrameMove, figFrameToggleInclude, figFrameCycleDur, figGoToFrame,
  frameUi, playOrder, slotMs, playMix, autosaveRecord, parseAutosave, restoreAutosave, loadFlipbookModel, sameFrames,
  exportSequence, exportSize, gifDelayMs, videoTypes, videoAttempts,
} from '../../src/lib/draw/frames.js';
import { renderFigFrameToCtx } from '../../src/lib/draw/exportPaint.js';

const pt = (x, y) => ({ x, y, pressure: 1 });
const line = (colour = '#1b2433') => ({ width: 3, colour, points: [pt(0, 0), pt(10, 10)] });

function withFrames(n) {
  const s = makeFigDraw();
  s.size = { w: 400, h: 300 };
  s.strokes = [line()];
  for (let i = 1; i < n; i += 1) { figFrameAdd(s); s.strokes = [line()]; }
  return s;
}

test('frame operations: add after the current, duplicate, delete, move, include and hold', () => {
  const s = withFrames(1);
  figFrameAdd(s);
  assert.equal(s.frame, 1);
  assert.equal(s.frames.length, 2);
  figGoToFrame(s, 0);
  s.frames[0].strokes = [{ width: 6, colour: '#2dd4bf', fill: true, points: [pt(1, 1), pt(9, 1), pt(5, 8)] }];
  s.frames[0].texts = [{ x: 3, y: 4, text: 'Sun', colour: '#f59e0b', size: 20 }];
  s.frames[0].included = false;
  s.frames[0].dur = 2;
  figFrameDup(s);
  assert.equal(s.frame, 1);
  const [a, b] = s.frames;
  assert.deepEqual(b.strokes, a.strokes);
  assert.notEqual(b.strokes[0].points[0], a.strokes[0].points[0], 'copies, not shared points');
  assert.deepEqual(b.texts, a.texts);
  assert.equal(b.included, true, 'a copy is included whatever the original');
  assert.deepEqual(b.pushLog, [1]);
  assert.equal(s.frames.length, 3);
  assert.equal(figFrameMove(s, 1), true);
  assert.equal(s.frame, 2);
  assert.equal(figFrameMove(s, 1), false, 'no later neighbour');
  assert.equal(s.frames[2], b);
  figFrameDel(s);
  assert.equal(s.frame, 1, 'deleting the last moves to the new last');
  assert.equal(s.frames.length, 2);
  figGoToFrame(s, 0); figFrameDel(s);
  assert.equal(figFrameDel(s), false, 'not the only frame');
  figFrameToggleInclude(s);
  assert.equal(s.frames[0].included, false);
  figFrameToggleInclude(s);
  assert.equal(s.frames[0].included, true);
  const holds = [];
  for (let i = 0; i < 4; i += 1) { figFrameCycleDur(s); holds.push(s.frames[0].dur); }
  assert.deepEqual(holds, [2, 0.5, 1, 2]);
  figGoToFrame(s, 99);
  assert.equal(s.frame, s.frames.length - 1);
});

test('frame controls: labels and what is disabled', () => {
  const s = withFrames(3);
  s.frames[1].included = false;
  figGoToFrame(s, 0);
  assert.equal(frameUi(s).label, 'Frame 1 / 3 (2 in animation)');
  assert.deepEqual([frameUi(s).prevDisabled, frameUi(s).nextDisabled, frameUi(s).flipbook], [true, false, true]);
  figGoToFrame(s, 1);
  assert.equal(frameUi(s).label, 'Frame 2 / 3 · excluded');
  assert.equal(frameUi(s).badge, true);
  figGoToFrame(s, 2);
  assert.equal(frameUi(s).label, 'Frame 3 / 3 (2 in animation)');
  assert.equal(frameUi(s).laterDisabled, true);
  const one = withFrames(1);
  const u = frameUi(one);
  assert.deepEqual([u.label, u.delDisabled, u.includeDisabled, u.holdDisabled, u.flipbook, u.hold], ['Frame 1 / 1', true, true, true, false, '×1']);
  one.frames[0].included = false;
  assert.equal(frameUi(one).badge, false, 'no badge with a single frame');
});

test('playback order: exclusions, loops and ping-pong', async (t) => {
  const cases = [
    ['three frames, the second excluded', 3, [1], 'loop', [0, 2, 0, 2, 0]],
    ['ping-pong of four', 4, [], 'pingpong', [0, 1, 2, 3, 2, 1, 0, 1]],
    ['ping-pong of two is a plain loop', 2, [], 'pingpong', [0, 1, 0, 1]],
    ['loop of three', 3, [], 'loop', [0, 1, 2, 0]],
    ['one included frame', 3, [0, 2], 'loop', [1, 1, 1]],
  ];
  for (const [name, n, excluded, loop, want] of cases) {
    await t.test(name, () => {
      const s = withFrames(n);
      for (const i of excluded) s.frames[i].included = false;
      s.loop = loop;
      assert.deepEqual(playOrder(s, want.length), want);
    });
  }
});

test('slot times and the dissolve mix', () => {
  assert.equal(Math.round(slotMs(6, 2)), 333);
  assert.equal(Math.round(slotMs(6, 0.5)), 83);
  assert.equal(Math.round(slotMs(6, undefined)), 167);
  assert.deepEqual([0, 0.7, 0.85, 1].map((t) => playMix('dissolve', t)).map((v) => Math.round(v * 100) / 100), [0, 0, 0.5, 1]);
  assert.equal(playMix('cut', 0.9), 0);
});

test('autosave: the record, and one older than a day is stale', () => {
  const s = withFrames(2);
  s.frames[1].included = false;
  s.frames[1].dur = 0.5;
  const rec = autosaveRecord(s, 1000);
  assert.deepEqual(Object.keys(rec), ['v', 'at', 'size', 'blend', 'loop', 'frames']);
  assert.deepEqual(rec.frames[1], { strokes: [line()], texts: [], included: false, dur: 0.5 });
  assert.ok(!('pushLog' in rec.frames[0]));
  assert.equal(autosaveRecord(makeFigDraw()), null, 'nothing to keep: the key goes');

  const now = 200 * 86_400_000;
  const hour = 3_600_000;
  const ages = [[0, true], [23 * hour, true], [24 * hour, true], [24 * hour + 1, false], [25 * hour, false], [-hour, true]];
  for (const [age, usable] of ages) {
    const back = parseAutosave(JSON.stringify({ ...rec, at: now - age }), now);
    assert.equal(back === 'stale', !usable, 'age ' + age);
    if (usable) assert.equal(back.at, now - age);
  }
  const back = parseAutosave(JSON.stringify({ ...rec, at: now - 23 * hour }), now);
  const t = makeFigDraw();
  assert.equal(restoreAutosave(t, back), true);
  assert.equal(t.frames.length, 2);
  assert.deepEqual(t.frames[1].pushLog, [1], 'logs are rebuilt');
  for (const bad of ['', 'not json', '{"v":2,"at":1,"frames":[{}]}', '{"v":1,"at":1,"frames":[]}', '{"v":1,"frames":[{}]}', 'null']) {
    assert.equal(parseAutosave(bad, 1), null, bad);
  }
});

test('colours from an autosave or a saved model: only "#rrggbb" reaches the drawing and its SVG', async (t) => {
  const evil = ['red" onload="alert(1)', 'url(javascript:x)', '#12345', '#1234567', 'rgb(0,0,0)'];
  for (const colour of evil) {
    await t.test(colour, () => {
      const frames = [
        { strokes: [{ width: 3, colour, points: [pt(1, 1), pt(5, 5)] }], texts: [{ x: 1, y: 2, text: 'a', colour }] },
        { strokes: [{ width: 3, colour: '#F59E0B', points: [pt(1, 1), pt(5, 5)] }], texts: [{ x: 1, y: 2, text: 'b', colour: '#fb7185' }] },
      ];
      for (const load of [(s) => restoreAutosave(s, { v: 1, at: 1, frames }), (s) => loadFlipbookModel(s, { v: 1, fps: 6, frames })]) {
        const s = makeFigDraw();
        s.size = { w: 100, h: 100 };
        load(s);
        assert.equal(s.frames[0].strokes[0].colour, undefined);
        assert.equal(s.frames[0].texts[0].colour, undefined);
        assert.equal(s.frames[1].strokes[0].colour, '#F59E0B');
        const svg = buildFlipbookSvg({ size: s.size, blend: s.blend, loop: s.loop, fps: 6, frames: s.frames }) + buildDrawSvg(s);
        assert.ok(!svg.includes(colour), 'the bad value is nowhere in the output');
        assert.ok(svg.includes('stroke="#F59E0B"') && svg.includes('fill="#fb7185"'));
      }
    });
  }
});

test('loading a flipbook model', () => {
  const s = makeFigDraw();
  assert.equal(loadFlipbookModel(s, { v: 1 }), false);
  assert.equal(loadFlipbookModel(s, null), false);
  const model = { v: 1, blend: 'cut', loop: 'pingpong', fps: 10, frames: [{ strokes: [line()] }, { included: false, dur: 2 }, 'junk'] };
  assert.deepEqual(loadFlipbookModel(s, model), { fps: 10 });
  assert.deepEqual(s.frames.map((f) => [f.strokes.length, f.included, f.dur]), [[1, true, 1], [0, false, 2], [0, true, 1]]);
  assert.deepEqual([s.blend, s.loop, s.frame], ['cut', 'pingpong', 0]);
  assert.deepEqual(loadFlipbookModel(s, { frames: [{}], fps: 40, blend: 'wipe' }), { fps: null });
  assert.equal(s.blend, 'cut', 'an unknown blend is not taken');
  const t = makeFigDraw();
  loadFlipbookModel(t, model);
  assert.equal(sameFrames(t, model), true);
  t.frames[0].strokes.push(line());
  assert.equal(sameFrames(t, model), false);
});

test('export: sequence, sizes, delays and the video type', () => {
  const s = withFrames(4);
  s.loop = 'pingpong';
  assert.deepEqual(exportSequence(s), [0, 1, 2, 3, 2, 1]);
  s.frames[1].included = false;
  assert.deepEqual(exportSequence(s), [0, 2, 3, 2]);
  s.loop = 'loop';
  assert.deepEqual(exportSequence(s), [0, 2, 3]);
  const two = withFrames(2);
  two.loop = 'pingpong';
  assert.deepEqual(exportSequence(two), [0, 1]);
  const sizes = [['gif', '1:1', 720, 720], ['gif', '4:5', 720, 900], ['gif', '9:16', 720, 1280], ['video', '1:1', 1080, 1080],
    ['video', '4:5', 1080, 1350], ['video', '9:16', 1080, 1920], ['gif', '3:2', 720, 720]];
  for (const [kind, aspect, w, h] of sizes) assert.deepEqual(exportSize(kind, aspect), { w, h }, kind + ' ' + aspect);
  assert.equal(Math.round(gifDelayMs(6, 2)), 333);
  assert.equal(Math.round(gifDelayMs(6, undefined)), 167);
  assert.deepEqual(videoTypes((t) => t.startsWith('video/webm')), ['video/webm;codecs=vp9', 'video/webm']);
  assert.deepEqual(videoTypes(() => true), ['video/mp4', 'video/webm;codecs=vp9', 'video/webm']);
  assert.deepEqual(videoTypes(() => { throw new Error('x'); }), []);
});

test('video attempts: every offered type at full size, then the first once more at 720 px wide, the shape kept', () => {
  const cases = [
    ['1:1', ['video/mp4', 'video/webm'], ['video/mp4 1080×1080', 'video/webm 1080×1080', 'video/mp4 720×720 smaller']],
    ['4:5', ['video/webm'], ['video/webm 1080×1350', 'video/webm 720×900 smaller']],
    ['9:16', [], [' 1080×1920', ' 720×1280 smaller']],
  ];
  for (const [aspect, types, want] of cases) {
    const got = videoAttempts(aspect, types).map((a) => a.type + ' ' + a.w + '×' + a.h + (a.smaller ? ' smaller' : ''));
    assert.deepEqual(got, want, aspect);
  }
});

test('export rendering: paper, padding, centring and the cross-fade', () => {
  const calls = [];
  const props = {};
  const ctx = new Proxy({}, {
    get: (o, k) => (k in props ? props[k] : (...a) => calls.push([k, ...a, props.globalAlpha])),
    set: (o, k, v) => { props[k] = v; return true; },
  });
  const s = makeFigDraw();
  s.size = { w: 400, h: 300 };
  const f0 = { strokes: [line()], texts: [] };
  const f1 = { strokes: [line('#fb7185')], texts: [] };
  renderFigFrameToCtx(ctx, s, f1, { w: 720, h: 900, mixFrom: f0, mix: 0.25 });
  assert.deepEqual(calls[1], ['fillRect', 0, 0, 720, 900, 1]);
  const k = (720 - 2 * 50) / 400;
  const tr = calls.find((c) => c[0] === 'translate');
  assert.deepEqual(tr.slice(1, 3), [(720 - 400 * k) / 2, (900 - 300 * k) / 2]);
  assert.deepEqual(calls.find((c) => c[0] === 'scale').slice(1, 3), [k, k]);
  const strokes = calls.filter((c) => c[0] === 'stroke').map((c) => c.at(-1));
  assert.deepEqual(strokes, [0.75, 0.25]);
  calls.length = 0;
  renderFigFrameToCtx(ctx, s, null, { w: 10, h: 10, bg: '#000000' });
  assert.deepEqual(calls.map((c) => c[0]), ['setTransform', 'fillRect']);
  assert.equal(props.fillStyle, '#000000');
});
