import { test } from 'node:test';
import assert from 'node:assert/strict';
import { FIG_DRAW_INK, FIG_ONION_INK, makeFigDraw, figCanvasSize } from '../../src/lib/draw/model.js';
import { drawStrokeSmooth, drawFrameTexts, drawFigBg, paintFigCanvas, sizeFigCanvas } from '../../src/lib/draw/paint.js';

// A 2-D context that records calls, and what the painting state was at each fill, stroke and text.
function recorder() {
  const calls = [];
  const stack = [];
  const props = { globalAlpha: 1, strokeStyle: '#000000', fillStyle: '#000000', lineWidth: 1, font: '', lineCap: 'butt', lineJoin: 'miter', textBaseline: 'alphabetic', textAlign: 'start' };
  const snap = () => ({ alpha: props.globalAlpha, strokeStyle: props.strokeStyle, fillStyle: props.fillStyle, lineWidth: props.lineWidth, font: props.font });
  const ctx = {
    ...Object.fromEntries(Object.keys(props).map((k) => [k, undefined])),
    calls,
    save() { stack.push({ ...props }); calls.push(['save']); },
    restore() { Object.assign(props, stack.pop()); calls.push(['restore']); },
    fill() { calls.push(['fill', snap()]); },
    stroke() { calls.push(['stroke', snap()]); },
    fillText(text, x, y) { calls.push(['fillText', text, x, y, snap(), props.textBaseline]); },
    drawImage(img, x, y, w, h) { calls.push(['drawImage', x, y, w, h, props.globalAlpha]); },
  };
  for (const k of Object.keys(props)) {
    Object.defineProperty(ctx, k, { get: () => props[k], set: (v) => { props[k] = v; } });
  }
  for (const name of ['beginPath', 'moveTo', 'lineTo', 'bezierCurveTo', 'arc', 'closePath', 'clearRect', 'setLineDash', 'setTransform']) {
    ctx[name] = (...args) => calls.push([name, ...args]);
  }
  ctx.named = (n) => calls.filter((c) => c[0] === n);
  return ctx;
}

const pt = (x, y) => ({ x, y, pressure: 1 });
const stroke = (pts, extra = {}) => ({ width: 4, points: pts.map(([x, y]) => pt(x, y)), ...extra });

test('a single point paints a dot', async (t) => {
  for (const [width, radius] of [[4, 2], [1, 0.6], [undefined, 1.5]]) {
    await t.test(`width ${width}`, () => {
      const ctx = recorder();
      drawStrokeSmooth(ctx, { points: [pt(5, 6)], ...(width ? { width } : {}) }, null, 3);
      assert.deepEqual(ctx.named('arc'), [['arc', 5, 6, radius, 0, Math.PI * 2]]);
      assert.equal(ctx.named('fill')[0][1].fillStyle, FIG_DRAW_INK);
      assert.equal(ctx.named('stroke').length, 0);
    });
  }
});

test('a line follows one cubic per pair of points in its colour', () => {
  const ctx = recorder();
  drawStrokeSmooth(ctx, stroke([[0, 0], [6, 12], [6, 18]], { colour: '#ff0000' }));
  assert.deepEqual(ctx.named('moveTo'), [['moveTo', 0, 0]]);
  assert.equal(ctx.named('bezierCurveTo').length, 2);
  assert.deepEqual(ctx.named('bezierCurveTo')[0], ['bezierCurveTo', 1, 2, 5, 9, 6, 12]);
  assert.deepEqual(ctx.named('stroke').map((c) => c[1]), [{ alpha: 1, strokeStyle: '#ff0000', fillStyle: '#ff0000', lineWidth: 4, font: '' }]);
  assert.equal(ctx.named('fill').length, 0);
});

test('fills: closed at 35% of the current opacity under a full outline', async (t) => {
  const cases = [
    ['filled, three points', stroke([[0, 0], [9, 0], [9, 9]], { fill: true }), null, 1, [0.35]],
    ['filled under frame opacity 0.5', stroke([[0, 0], [9, 0], [9, 9]], { fill: true }), null, 0.5, [0.175]],
    ['filled with two points stays a line', stroke([[0, 0], [9, 0]], { fill: true }), null, 1, []],
    ['onion skin never fills', stroke([[0, 0], [9, 0], [9, 9]], { fill: true }), FIG_ONION_INK, 1, []],
  ];
  for (const [name, s, ink, alpha, fills] of cases) {
    await t.test(name, () => {
      const ctx = recorder();
      ctx.globalAlpha = alpha;
      drawStrokeSmooth(ctx, s, ink);
      assert.deepEqual(ctx.named('fill').map((c) => Math.round(c[1].alpha * 1000) / 1000), fills);
      assert.equal(ctx.named('closePath').length, fills.length);
      assert.deepEqual(ctx.named('stroke').map((c) => c[1].alpha), [alpha]);
      assert.equal(ctx.named('stroke')[0][1].strokeStyle, ink || FIG_DRAW_INK);
      assert.equal(ctx.globalAlpha, alpha, 'opacity is restored');
    });
  }
});

test('labels: font, colour, middle baseline and clamped opacity', () => {
  const ctx = recorder();
  const frame = { texts: [{ x: 1, y: 2, text: 'Hi', colour: '#00ff00', size: 24 }, { x: 3, y: 4, text: 'Yo' }] };
  drawFrameTexts(ctx, frame, 1.7);
  const [a, b] = ctx.named('fillText');
  assert.deepEqual(a.slice(1, 4), ['Hi', 1, 2]);
  assert.equal(a[4].font, '600 24px Inter, system-ui, sans-serif');
  assert.equal(a[4].fillStyle, '#00ff00');
  assert.equal(a[4].alpha, 1);
  assert.equal(a[5], 'middle');
  assert.equal(b[4].font, '600 18px Inter, system-ui, sans-serif');
  assert.equal(b[4].fillStyle, FIG_DRAW_INK);
  const c2 = recorder();
  drawFrameTexts(c2, frame, -2);
  assert.equal(c2.named('fillText')[0][4].alpha, 0);
});

test('reference image: contained and centred, faint to trace', async (t) => {
  for (const [mode, alpha] of [['keep', 1], ['trace', 0.3]]) {
    await t.test(mode, () => {
      const ctx = recorder();
      drawFigBg(ctx, { size: { w: 400, h: 300 }, bgMode: mode, bgImg: { naturalWidth: 200, naturalHeight: 200 } });
      assert.deepEqual(ctx.named('drawImage'), [['drawImage', 50, 0, 300, 300, alpha]]);
    });
  }
  const ctx = recorder();
  drawFigBg(ctx, { size: { w: 400, h: 300 }, bgMode: 'keep', bgImg: null });
  assert.equal(ctx.named('drawImage').length, 0);
});

function drawing(frames, extra = {}) {
  const s = makeFigDraw();
  s.size = { w: 100, h: 80 };
  s.frames = frames;
  Object.assign(s, extra);
  return s;
}
const colours = (ctx) => ctx.named('stroke').map((c) => c[1].strokeStyle);

test('onion skin shows the previous frame, excluded or not; not on the first frame', async (t) => {
  const f1 = { strokes: [stroke([[0, 0], [5, 5]], { colour: '#ff0000' })], texts: [{ x: 1, y: 1, text: 'a' }], included: false };
  const f2 = { strokes: [stroke([[1, 1], [6, 6]], { colour: '#0000ff' })], texts: [] };
  const cases = [
    ['frame 2', 1, true, [FIG_ONION_INK, '#0000ff'], 0],
    ['frame 1', 0, true, ['#ff0000'], 1],
    ['onion off', 1, false, ['#0000ff'], 0],
  ];
  for (const [name, frame, onion, want, labels] of cases) {
    await t.test(name, () => {
      const ctx = recorder();
      paintFigCanvas(ctx, drawing([f1, f2], { frame, onion }));
      assert.deepEqual(colours(ctx), want);
      assert.equal(ctx.named('fillText').length, labels, 'onion skin has no labels');
    });
  }
});

test('mirror guide and the stroke in progress paint above the frame', () => {
  const ctx = recorder();
  paintFigCanvas(ctx, drawing([{ strokes: [stroke([[0, 0], [5, 5]])], texts: [] }], { mirror: true, cur: stroke([[2, 2], [3, 3]], { colour: '#00ff00' }) }));
  assert.deepEqual(ctx.calls[0], ['clearRect', 0, 0, 100, 80]);
  assert.deepEqual(ctx.named('setLineDash'), [['setLineDash', [6, 6]]]);
  assert.deepEqual(ctx.named('moveTo')[0], ['moveTo', 50, 0]);
  assert.deepEqual(colours(ctx), ['rgba(45,212,191,0.45)', FIG_DRAW_INK, '#00ff00']);
});

test('playback paints only the played frames, cross-fading when dissolving', async (t) => {
  const frames = [
    { strokes: [stroke([[0, 0], [5, 5]], { colour: '#ff0000' })], texts: [{ x: 1, y: 1, text: 'a' }] },
    { strokes: [stroke([[0, 0], [5, 5]], { colour: '#00ff00' })], texts: [] },
  ];
  const cases = [
    ['dissolve mid-way', { blend: 'dissolve', playMix: 0.25, playNext: 1 }, [['#ff0000', 0.75], ['#00ff00', 0.25]], 0.75],
    ['dissolve without a next frame', { blend: 'dissolve', playMix: 0.25, playNext: null }, [['#ff0000', 1]], 1],
    ['cut', { blend: 'cut', playMix: 0.25, playNext: 1 }, [['#ff0000', 1]], 1],
  ];
  for (const [name, extra, want, labelAlpha] of cases) {
    await t.test(name, () => {
      const ctx = recorder();
      paintFigCanvas(ctx, drawing(frames, { playTimer: 1, playFrame: 0, frame: 1, mirror: true, cur: stroke([[1, 1]]), ...extra }));
      assert.deepEqual(ctx.named('stroke').map((c) => [c[1].strokeStyle, c[1].alpha]), want);
      assert.equal(ctx.named('arc').length, 0, 'no stroke in progress');
      assert.equal(ctx.named('fillText')[0][4].alpha, labelAlpha);
    });
  }
});

test('sizing the canvas scales the context to CSS pixels', () => {
  const ctx = recorder();
  const canvas = { style: {} };
  sizeFigCanvas(canvas, ctx, figCanvasSize(1000, 2));
  assert.deepEqual([canvas.width, canvas.height, canvas.style.width, canvas.style.height], [2000, 1500, '1000px', '750px']);
  assert.deepEqual(ctx.named('setTransform'), [['setTransform', 2, 0, 0, 2, 0, 0]]);
  assert.deepEqual([ctx.lineCap, ctx.lineJoin], ['round', 'round']);
});
