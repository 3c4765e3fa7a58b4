import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { wrapScript } from '../../src/lib/playgrounds/build.js';
import { LIFECYCLE_SCRIPT } from '../../src/lib/playgrounds/lifecycle.js';

// A widget that ticks through each kind of timer and counts the calls on its root.
const BODY = LIFECYCLE_SCRIPT + '\n' + [
  'root.calls={every:0,later:0,frame:0};',
  'life.every(function(){root.calls.every++;},1000);',
  'function loop(){root.calls.frame++;life.frame(loop);}',
  'life.frame(loop);',
  'life.later(function(){root.calls.later++;},5000);',
  'root.life=life;',
].join('\n');

// jsdom with a hand-driven clock: timers and frames run only when advance() says so.
function mount({ observer = true, raf = true } = {}) {
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1"><div class="pg-stage"></div></div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  const pending = new Map();
  let now = 0;
  let seq = 0;
  const add = (kind, fn, ms) => { seq += 1; pending.set(seq, { kind, fn, at: now + (ms || 0), every: kind === 'i' ? ms : 0 }); return seq; };
  const del = (h) => { pending.delete(h); };
  Object.assign(win, {
    setInterval: (fn, ms) => add('i', fn, ms), clearInterval: del,
    setTimeout: (fn, ms) => add('t', fn, ms), clearTimeout: del,
    requestAnimationFrame: raf ? (fn) => add('f', fn, 16) : undefined, cancelAnimationFrame: raf ? del : undefined,
  });
  if (!observer) win.MutationObserver = undefined;
  const advance = (ms) => {
    const end = now + ms;
    for (;;) {
      const due = [...pending].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      const [h, t] = due;
      now = t.at;
      if (t.every) t.at += t.every; else pending.delete(h);
      t.fn(now);
    }
    now = end;
  };
  const run = () => new win.Function(wrapScript('w1', {}, '', BODY))();
  run();
  const root = win.document.getElementById('w1');
  const kinds = () => [...pending.values()].map((t) => t.kind).sort().join('');
  return { win, root, run, advance, kinds, settle: () => new Promise((r) => setImmediate(r)) };
}

test('the snippet is ES5 and its timers tick while the wrapper is in the document', () => {
  assert.doesNotThrow(() => espree.parse(wrapScript('w1', {}, '', BODY), { ecmaVersion: 5 }));
  const w = mount();
  assert.equal(w.kinds(), 'fit');
  w.advance(5000);
  assert.deepEqual({ ...w.root.calls }, { every: 5, later: 1, frame: 312 });
  assert.equal(w.kinds(), 'fi');
  assert.equal(w.root.life.alive(), true);
});

test('removing the wrapper stops intervals, timeouts and frames', async () => {
  const cases = [
    ['with MutationObserver', {}, true],
    ['without MutationObserver', { observer: false }, false],
    ['without animation frames', { raf: false }, true],
  ];
  for (const [label, opts, atOnce] of cases) {
    const w = mount(opts);
    w.advance(1000);
    const before = { ...w.root.calls };
    w.root.remove();
    await w.settle();
    // With an observer nothing is left pending; without one, each timer ends itself when it next fires.
    assert.equal(w.kinds() === '', atOnce, label);
    w.advance(10000);
    assert.deepEqual({ ...w.root.calls }, before, label);
    assert.equal(w.kinds(), '', label);
    assert.equal(w.root.life.alive(), false, label);
    assert.equal(w.root.life.every(() => {}, 10), null, label);
  }
});

test('running the script again on the same root keeps one set of timers; stop and cancel end them', () => {
  const w = mount();
  w.run();
  assert.equal(w.kinds(), 'fit');
  w.advance(2000);
  assert.equal(w.root.calls.every, 2);
  const t = w.root.life.every(() => {}, 100);
  w.root.life.cancel(t);
  assert.equal(w.kinds(), 'fit');
  w.root.life.stop();
  assert.equal(w.kinds(), '');
  assert.equal(w.root.life.frame(() => {}), null);
});
