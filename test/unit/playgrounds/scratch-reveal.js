import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import family, { safeSnippet } from '../../../src/lib/playgrounds/scratch-reveal.js';
import { usePurify } from '../../../src/lib/sanitise.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const purify = createDOMPurify(new JSDOM('').window);

// A 2D context that records what is drawn; getImageData reports pixels left of `clearTo` (a share of
// the width) as fully transparent.
function fakeCanvas(win, state) {
  win.HTMLCanvasElement.prototype.getContext = function getContext() {
    const canvas = this;
    state.calls = [];
    const log = (name) => (...args) => state.calls.push([name, ...args]);
    return {
      setTransform: log('setTransform'), fillRect: log('fillRect'), beginPath() {}, moveTo: log('moveTo'), lineTo: log('lineTo'),
      closePath() {}, fill: log('fill'), stroke: log('stroke'), arc: log('arc'),
      set fillStyle(v) { state.calls.push(['fillStyle', v]); },
      set globalCompositeOperation(v) { state.calls.push(['op', v]); },
      set lineWidth(v) { state.calls.push(['lineWidth', v]); },
      set lineCap(v) {},
      getImageData() {
        const { width, height } = canvas;
        const data = new Uint8ClampedArray(width * height * 4).fill(255);
        for (let y = 0; y < height; y++) for (let x = 0; x < width * state.clearTo; x++) data[(y * width + x) * 4 + 3] = 0;
        return { width, height, data };
      },
    };
  };
  win.HTMLElement.prototype.getBoundingClientRect = function rect() {
    return this.dataset.role === 'frame' || this.dataset.role === 'canvas' ? { left: 0, top: 0, width: 400, height: 200 } : { left: 0, top: 0, width: 0, height: 0 };
  };
}

function scratch(params, { clearTo = 0, ...opts } = {}) {
  const state = { clearTo, calls: [] };
  const w = mountPage('scratch-reveal', params, { clock: true, ...opts, before: (win) => fakeCanvas(win, state) });
  const canvas = w.role('canvas');
  const stroke = (...pts) => {
    pts.forEach(([x, y], i) => w.fire(canvas, i ? 'pointermove' : 'pointerdown', { clientX: x, clientY: y, pointerId: 1 }));
    w.fire(canvas, 'pointerup', { pointerId: 1 });
  };
  const cleared = () => w.role('frame').classList.contains('is-clear');
  return { ...w, state, canvas, stroke, cleared };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  assert.equal(scratch(family.presets[0].params).role('content').innerHTML, '<strong>Jupiter</strong> — it spins once in just under ten hours.');
  assert.equal(scratch(family.presets[1].params).text('hint'), 'Spoiler: scratch to read');
});

test('painting the cover: the frame size, the colour, the stripes; the radius is a tenth of the smaller side', () => {
  const w = scratch({ color: '#abc' });
  assert.deepEqual([w.canvas.width, w.canvas.height], [400, 200]);
  assert.deepEqual(w.state.calls.find((c) => c[0] === 'fillRect'), ['fillRect', 0, 0, 400, 200]);
  assert.deepEqual(w.state.calls.filter((c) => c[0] === 'fillStyle').map((c) => c[1]), ['#abc', 'rgba(255,255,255,.12)']);
  // Stripes every 14 px from one height to the left: -200, -186, … up to the right edge.
  const starts = w.state.calls.filter((c) => c[0] === 'moveTo').map((c) => c[1]);
  assert.deepEqual([starts[0], starts[1], starts.length], [-200, -186, Math.ceil(600 / 14)]);
  w.state.calls.length = 0;
  w.stroke([10, 20], [30, 20]);
  assert.deepEqual(w.state.calls.filter((c) => c[0] === 'arc').map((c) => c.slice(1, 4)), [[10, 20, 20], [30, 20, 20]]);
  assert.deepEqual(w.state.calls.filter((c) => c[0] === 'lineWidth'), [['lineWidth', 40]]);
  assert.ok(w.state.calls.some((c) => c[0] === 'op' && c[1] === 'destination-out'));
  assert.ok(w.role('frame').classList.contains('is-scratching'));
  // Colours that are not 3 to 8 hex digits fall back to teal.
  for (const color of ['red', '#12', 'url(x)', 7]) assert.equal(scratch({ color }).state.calls.find((c) => c[0] === 'fillStyle')[1], '#2dd4bf', String(color));
});

test('a release clears the cover only above 60 %; Reveal all clears it at once', () => {
  const at60 = scratch({ revealText: 'x' }, { clearTo: 0.6 });
  at60.stroke([5, 5], [200, 5]);
  assert.equal(at60.cleared(), false);
  assert.equal(at60.text('readout'), 'Drag to scratch.');
  const over = scratch({ revealText: 'x' }, { clearTo: 0.62 });
  over.stroke([5, 5]);
  assert.equal(over.cleared(), true);
  assert.deepEqual([over.role('revealall').disabled, over.text('readout')], [true, 'Revealed.']);
  // Once cleared, presses draw nothing.
  over.state.calls.length = 0;
  over.stroke([5, 5]);
  assert.equal(over.state.calls.length, 0);
  const btn = scratch({ revealText: 'x' });
  btn.role('revealall').click();
  assert.deepEqual([btn.cleared(), btn.role('revealall').disabled, btn.text('readout')], [true, true, 'Revealed.']);
  // A move without a press draws nothing.
  const idle = scratch({ revealText: 'x' });
  idle.state.calls.length = 0;
  idle.fire(idle.canvas, 'pointermove', { clientX: 3, clientY: 3 });
  assert.equal(idle.state.calls.length, 0);
});

test('a resize repaints a full cover 150 ms after the last resize event, never after clearing', () => {
  const w = scratch({ revealText: 'x' });
  const paints = () => w.state.calls.filter((c) => c[0] === 'fillRect').length;
  w.fire(w.win, 'resize');
  w.clock.tick(100);
  w.fire(w.win, 'resize');
  w.clock.tick(149);
  assert.equal(paints(), 1);
  w.clock.tick(1);
  assert.equal(paints(), 2);
  w.role('revealall').click();
  w.fire(w.win, 'resize');
  w.clock.tick(200);
  assert.equal(paints(), 2);
  // Removed from the page: the next resize unhooks the listener and paints nothing.
  const gone = scratch({ revealText: 'x' });
  gone.root.remove();
  gone.fire(gone.win, 'resize');
  gone.clock.tick(200);
  assert.equal(gone.state.calls.filter((c) => c[0] === 'fillRect').length, 1);
  assert.equal(gone.clock.pending(), 0);
  // Removed while a repaint is pending: the repaint never comes.
  const mid = scratch({ revealText: 'x' });
  mid.fire(mid.win, 'resize');
  mid.root.remove();
  mid.clock.tick(200);
  assert.equal(mid.state.calls.filter((c) => c[0] === 'fillRect').length, 1);
  assert.equal(mid.clock.pending(), 0);
});

test('reduced motion, or a canvas without a 2D context, shows the answer at once', () => {
  for (const w of [scratch({ revealText: 'Paris' }, { reduced: true }), mountPage('scratch-reveal', { revealText: 'Paris' })]) {
    assert.ok(w.root.classList.contains('pg-scr-reveal'));
    assert.deepEqual([w.role('revealall').disabled, w.text('readout'), w.text('content')], [true, 'Revealed.', 'Paris']);
  }
});

test('content: text is escaped, a blank snippet falls back to the text, labels default', () => {
  const w = scratch({ revealText: '<b>bold</b>', revealHtml: '   ', coverLabel: '' });
  assert.equal(w.text('content'), '<b>bold</b>');
  assert.equal(w.text('hint'), 'Scratch here');
  assert.equal(scratch({}).text('content'), '');
  assert.equal(scratch({ title: '<i>t</i>' }).root.querySelector('.pg-scr-title').textContent, '<i>t</i>');
});

// Hostile snippets: what must not survive, with the page's DOMPurify and with the text-only fallback.
const HOSTILE = [
  ['<script>alert(1)</script>ok', 'script'],
  ['<img src="x.png" onerror="alert(1)">', '[onerror]'],
  ['<a href="javascript:alert(1)">go</a>', 'a[href]'],
  ['<a href="jav&#x61;script:alert(1)">go</a>', 'a[href]'],
  ['<a href="&#106;avascript&colon;alert(1)">go</a>', 'a[href]'],
  ['<a href="java&#x09;script:alert(1)">go</a>', 'a[href]'],
  ['<a href="data:text/html,<script>alert(1)</script>">go</a>', 'a[href]'],
  ['<style>body{display:none}</style>Answer', 'style'],
  ['<form action="https://example.com/steal"><input name="q"><button>Send</button></form>', 'form'],
  ['<button formaction="javascript:alert(1)">go</button>', '[formaction]'],
  ['<base href="https://example.com/">', 'base'],
  ['<meta http-equiv="refresh" content="0;url=https://example.com/">', 'meta'],
  ['<link rel="stylesheet" href="https://example.com/x.css">', 'link'],
  ['<svg><animate attributeName="href" to="javascript:alert(1)"/><set attributeName="onclick" to="alert(1)"/></svg>', 'svg, animate, set'],
  ['<iframe src="https://example.com"></iframe>', 'iframe'],
  ['<object data="x.swf"></object><embed src="x.swf">', 'object, embed'],
  ['<div onclick = "alert(1)" class="x">a</div>', '[onclick]'],
];

test('revealHtml passes the post body\'s HTML policy: hostile snippets lose what is unsafe', (t) => {
  t.after(() => usePurify(null));
  for (const [engine, name] of [[purify, 'DOMPurify'], [null, 'fallback']]) {
    usePurify(engine);
    for (const [html, gone] of HOSTILE) {
      const w = scratch({ revealHtml: html });
      const c = w.role('content');
      assert.equal(c.querySelector(gone), null, name + ': ' + html);
      assert.doesNotMatch(c.innerHTML, /javascript|alert\(|example\.com|display:none/i, name + ': ' + html);
    }
    // What is safe stays: emphasis, ordinary links, classes.
    assert.equal(safeSnippet('<strong>Paris</strong> <a href="https://en.wikipedia.org/wiki/Paris" class="k">more</a>'),
      '<strong>Paris</strong> <a href="https://en.wikipedia.org/wiki/Paris" class="k">more</a>', name);
  }
});
