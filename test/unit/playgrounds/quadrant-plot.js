import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/quadrant-plot.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

// jsdom lays nothing out: the plot is given a 200 px square at (10, 20).
function run(params) {
  const w = mountWidget('quadrant-plot', params);
  w.role('plot').getBoundingClientRect = () => ({ left: 10, top: 20, width: 200, height: 200, right: 210, bottom: 220 });
  const pointer = (type, x, y, target = w.role('plot')) => {
    const e = new w.win.MouseEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0 });
    target.dispatchEvent(e);
  };
  const key = (k, shiftKey = false) => w.role('marker').dispatchEvent(new w.win.KeyboardEvent('keydown', { key: k, shiftKey, bubbles: true, cancelable: true }));
  const read = () => w.text(w.role('quadrant')) + ' @ ' + w.role('marker').style.left + ',' + w.role('marker').style.top;
  return { ...w, pointer, key, read };
}

test('contract, presets and the first preset: bottom right before any move, top left after a press there', () => {
  assertContract(family, ['The Eisenhower matrix', 'Effort vs reward']);
  const w = run(family.presets[0].params);
  assert.equal(w.read(), 'Drop it @ 50%,50%');
  w.pointer('pointerdown', 40, 60);
  assert.equal(w.read(), 'Do it now @ 15%,20%');
  w.pointer('pointermove', 190, 60, w.win);
  assert.equal(w.read(), 'Schedule it @ 90%,20%');
  w.pointer('pointermove', 500, 500, w.win);
  assert.equal(w.read(), 'Drop it @ 100%,100%');
  w.pointer('pointerup', 500, 500, w.win);
  w.pointer('pointermove', 20, 210, w.win);
  assert.equal(w.read(), 'Drop it @ 100%,100%');
  assert.equal(w.$('.pg-qp-tag').textContent, 'This task');
  assert.deepEqual(w.$$('.pg-qp-cell').map((c) => c.textContent), ['Do it now', 'Schedule it', 'Delegate it', 'Drop it']);
});

test('arrow keys move the marker in steps; the centre lines belong to the bottom and the right', () => {
  const w = run(family.presets[1].params);
  w.key('ArrowLeft');
  assert.equal(w.read(), 'Fill-ins @ 48%,50%');
  w.key('ArrowUp', true);
  assert.equal(w.read(), 'Quick wins @ 48%,40%');
  w.key('ArrowRight');
  assert.equal(w.read(), 'Big projects @ 50%,40%');
  w.key('ArrowDown', true);
  assert.equal(w.read(), 'Thankless tasks @ 50%,50%');
  w.key('a');
  assert.equal(w.read(), 'Thankless tasks @ 50%,50%');
});

test('missing names show a dash; the default marker label; text escaped', () => {
  const w = run({ quadrants: { tl: '<i>tl</i>' }, yTop: 'a & b', title: 'T' });
  assert.equal(w.read(), '— @ 50%,50%');
  w.pointer('pointerdown', 11, 21);
  assert.equal(w.read(), '<i>tl</i> @ 0.5%,0.5%');
  assert.equal(w.$('.pg-qp-tag').textContent, 'You');
  assert.equal(w.$('.pg-qp-top').textContent, 'a & b');
  assert.equal(w.$('.pg-qp-tl').innerHTML, '&lt;i&gt;tl&lt;/i&gt;');
  const blank = run({ markerLabel: '  ' });
  assert.equal(blank.$('.pg-qp-tag').textContent, 'You');
});
