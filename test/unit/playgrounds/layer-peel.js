import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/layer-peel.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function peel(params, opts) {
  const w = mountPage('layer-peel', params, opts);
  const chips = () => w.roles('legend')[0].querySelectorAll('button');
  const toggle = (...idx) => idx.forEach((i) => chips()[i].click());
  const rects = () => [...w.role('svg').querySelectorAll('rect')];
  return { ...w, chips, toggle, rects };
}

const four = { layers: [{ name: 'Outer', colour: '#f00', note: 'outer note' }, { name: 'Two', colour: '#0f0' }, { name: 'Three', colour: '#00f', note: 'three note' }, { name: 'Core', colour: '#fbbf24' }] };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = peel(family.presets[0].params);
  assert.equal(w.text('out'), 'Less than 2 % of the sunlight arrives here; fungi and insects break the leaf litter down fast.');
  assert.equal(w.role('legend').getAttribute('aria-label'), 'Toggle layers');
});

test('geometry: steps of 110 / N and 66 / N, one decimal, names 10 right and 15 down', () => {
  const w = peel({ layers: [{ name: 'a' }, { name: 'b' }, { name: 'c' }] });
  const boxes = w.rects().map((r) => ['x', 'y', 'width', 'height', 'rx', 'fill-opacity'].map((k) => r.getAttribute(k)).join(' '));
  assert.deepEqual(boxes, ['15 15 230 140 14 0.8', '51.7 37 156.7 96 14 0.8', '88.3 59 83.3 52 14 0.92']);
  assert.deepEqual([...w.role('svg').querySelectorAll('text')].map((t) => [t.getAttribute('x'), t.getAttribute('y'), t.textContent]),
    [['25', '30', 'a'], ['61.7', '52', 'b'], ['98.3', '74', 'c']]);
  // Colours as given; a missing colour leaves the stylesheet's cyan; a missing name is numbered.
  const c = peel({ layers: [{ colour: 'rebeccapurple' }, { name: 'b', colour: 'not a colour' }] });
  assert.deepEqual(c.rects().map((r) => r.style.fill), ['rebeccapurple', '']);
  assert.deepEqual([...c.chips()].map((b) => b.textContent), ['Layer 1', 'b']);
  assert.equal(c.chips()[0].querySelector('span').style.background, 'rebeccapurple');
});

test('the readout names the deepest shown layer, by note or name, in any combination', () => {
  const cases = [
    [[], 'Down to: Core'],
    [[3], 'three note'],
    [[1, 2, 3], 'outer note'],
    [[0, 3], 'three note'],
    [[2, 3], 'Down to: Two'],
    [[0, 1, 2, 3], 'All layers peeled away.'],
  ];
  for (const [hidden, want] of cases) {
    const w = peel(four);
    w.toggle(...hidden);
    assert.equal(w.text('out'), want, hidden.join(','));
    assert.deepEqual([...w.chips()].map((b) => b.getAttribute('aria-pressed')), [0, 1, 2, 3].map((i) => String(!hidden.includes(i))));
    assert.deepEqual(w.rects().map((r) => r.classList.contains('off')), [0, 1, 2, 3].map((i) => hidden.includes(i)));
  }
  const w = peel(four);
  w.toggle(3, 3);
  assert.equal(w.text('out'), 'Down to: Core');
  // A second run draws the figure once.
  w.again();
  assert.equal(w.rects().length, 4);
  assert.equal(w.chips().length, 4);
});

test('no layers: an empty figure and the peeled-away readout; text stays text; reduced motion marks the root', () => {
  const none = peel({ layers: [] });
  assert.equal(none.rects().length, 0);
  assert.equal(none.text('out'), 'All layers peeled away.');
  const x = peel({ title: '<b>t</b>', caption: '<i>c</i>', layers: [{ name: '<img src=x>', note: '<u>n</u>' }, { name: 'b' }] });
  assert.equal(x.root.querySelectorAll('b, i, img, u').length, 0);
  x.toggle(1);
  assert.equal(x.text('out'), '<u>n</u>');
  assert.ok(peel(four, { reduced: true }).root.classList.contains('pg-lp-reduce'));
});
