import test from 'node:test';
import assert from 'node:assert/strict';
import * as espree from 'espree';
import { wrapScript } from '../../../src/lib/playgrounds/build.js';
import { LIFECYCLE_SCRIPT } from '../../../src/lib/playgrounds/lifecycle.js';
import { mountBuilt } from '../../support/widget-dom.js';

// A widget that ticks through each kind of timer and counts the calls on its root.
const BODY = LIFECYCLE_SCRIPT + '\n' + [
  'root.calls={every:0,later:0,frame:0};',
  'life.every(function(){root.calls.every++;},1000);',
  'function loop(){root.calls.frame++;life.frame(loop);}',
  'life.frame(loop);',
  'life.later(function(){root.calls.later++;},5000);',
  'root.life=life;',
].join('\n');

// The widget on the hand-driven clock; kinds() lists what is pending, one letter a kind.
function mount(opts = {}) {
  const w = mountBuilt({ domId: 'w1', html: '<div class="pg-stage"></div>', js: wrapScript('w1', {}, '', BODY) }, opts);
  const kinds = () => w.pending().map((k) => k[0]).join('');
  return { ...w, kinds, settle: () => new Promise((r) => setImmediate(r)) };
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
  w.rerun();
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
