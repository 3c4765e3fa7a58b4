import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/stepper-timeline.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const view = (w) => ({
  idx: w.text('idx'), x: w.q('marker').getAttribute('cx'), cursor: w.q('cursor').getAttribute('x1'), label: w.text('markerlabel'),
  caption: w.text('caption'), detail: w.text('detail'), scrub: w.q('scrub').value, prev: w.q('prev').disabled, next: w.q('next').disabled,
});

test('the family keeps the contract over its presets and Blank; no stage leaves the empty track', () => {
  checkContract(family, ['Eras of an idea', 'Case walkthrough']);
  const w = mount('stepper-timeline', {});
  assert.deepEqual([w.text('idx'), w.text('count'), w.q('ticks').children.length, w.q('scrub').max], ['1', '0', 0, '0']);
  w.click(w.q('next'));
  assert.equal(w.text('idx'), '1');
});

test('positions: even spacing from 30 to 330 without values, values clamped to 0..1, one tick a stage', () => {
  const even = mount('stepper-timeline', { stages: [{ label: 'a' }, { label: 'b' }, { label: 'c' }, { label: 'd' }] });
  assert.deepEqual([...even.q('ticks').children].map((c) => c.getAttribute('cx')), ['30', '130', '230', '330']);
  const valued = mount('stepper-timeline', { stages: [{ label: 'a', value: 1.5 }, { label: 'b', value: -2 }, { label: 'c', value: '0.25' }, { label: 'd', value: 'soon' }] });
  assert.deepEqual([...valued.q('ticks').children].map((c) => c.getAttribute('cx')), ['330', '30', '105', '330']);
  assert.equal(valued.q('marker').getAttribute('cx'), '330');
  // One decimal: a third of the way is 130.
  const third = mount('stepper-timeline', { stages: [{ label: 'a', value: 1 / 3 }, { label: 'b' }] });
  assert.equal(third.q('marker').getAttribute('cx'), '130');
  const one = mount('stepper-timeline', { stages: [{ label: 'only' }] });
  assert.deepEqual([view(one).x, view(one).prev, view(one).next], ['30', true, true]);
  // Thirteen stages: the first twelve.
  const many = mount('stepper-timeline', { stages: Array.from({ length: 13 }, (_, i) => ({ label: 'S' + i })) });
  assert.deepEqual([many.text('count'), many.q('ticks').children.length, many.q('scrub').max], ['12', 12, '11']);
});

test('Prev, Next and the range keep marker, readout, caption and range in step', () => {
  const stages = [
    { label: 'One', caption: 'First <b>', detail: 'd1' },
    { label: 'Two', caption: 'Second' },
    { label: 'Three', caption: 'Third', detail: 'd3' },
  ];
  const w = mount('stepper-timeline', { stages });
  assert.deepEqual(view(w), { idx: '1', x: '30', cursor: '30', label: 'One', caption: 'First <b>', detail: 'd1', scrub: '0', prev: true, next: false });
  w.click(w.q('next'));
  assert.deepEqual(view(w), { idx: '2', x: '180', cursor: '180', label: 'Two', caption: 'Second', detail: '', scrub: '1', prev: false, next: false });
  w.input(w.q('scrub'), 2);
  assert.deepEqual(view(w), { idx: '3', x: '330', cursor: '330', label: 'Three', caption: 'Third', detail: 'd3', scrub: '2', prev: false, next: true });
  w.click(w.q('next'));
  assert.equal(w.text('idx'), '3');
  w.click(w.q('prev'));
  w.click(w.q('prev'));
  assert.deepEqual([w.text('idx'), w.q('scrub').value, w.q('prev').disabled], ['1', '0', true]);
  assert.equal(w.q('scrub').id, 'w1-scrub');
});
