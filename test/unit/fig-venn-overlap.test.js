import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/venn-overlap.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const circles = (svg) => [...svg.matchAll(/<circle cx="([\d.]+)" cy="([\d.]+)" r="95" fill="none" stroke="var\(--([a-z]+)\)"/g)].map((m) => [Number(m[1]), Number(m[2]), m[3]]);
const texts = (svg) => [...svg.matchAll(/<text x="([\d.-]+)" y="([\d.-]+)"[^>]*>([^<]*)</g)].map((m) => [Number(m[1]), Number(m[2]), m[3]]);

test('venn-overlap keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.deepEqual(circles(preset), [[151.1, 130.1, 'teal'], [268.9, 130.1, 'cyan'], [210, 238.4, 'violet']]);
  assert.deepEqual(texts(preset), [
    [51.35, 72.96, 'Sun'], [368.65, 72.96, 'Sea'], [210, 359.4, 'Sand'], [210, 134.1, 'a swim'], [210, 170.2, 'the beach'],
  ]);
  // every label's baseline sits inside the view box, with room for its descenders
  const height = Number(/viewBox="0 0 420 (\d+)"/.exec(preset)[1]);
  for (const [, y, t] of texts(preset)) assert.ok(y + 6 <= height, t + ' is inside the figure');
});

test('venn-overlap: exact output for one set padded to two', () => {
  assert.equal(build({ sets: [{ label: 'A' }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 420 340" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<circle cx="151.1" cy="170" r="95" fill="none" stroke="var(--teal)" stroke-width="2" class="fig-stroke"/>'
    + '<circle cx="268.9" cy="170" r="95" fill="none" stroke="var(--cyan)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="34.1" y="174" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">A</text>'
    + '</svg>');
});

test('venn-overlap: set counts and overlap placement', () => {
  const four = build({ sets: [{ label: 'a' }, null, { label: 'b' }, { label: 'c' }, { label: 'd' }] }).svg;
  assert.equal(circles(four).length, 3);
  assert.deepEqual(texts(four).map((t) => t[2]), ['a', 'b', 'c']);
  assert.equal(circles(build({}).svg).length, 2);
  assert.deepEqual(texts(build({ sets: [{ label: 'x' }, { label: 'y' }] }).svg), [[34.1, 174, 'x'], [385.9, 174, 'y']]);

  const two = [{ label: 'a' }, { label: 'b' }];
  const overlaps = [
    [two, { between: [0, 1], label: 'both' }, [[210, 174, 'both']]],
    [two, { between: [0, 1, 2], label: 'dropped index' }, [[210, 174, 'dropped index']]],
    [two, { between: [0, 1, 1], label: 'repeat' }, [[210, 174, 'repeat']]],
    [two, { between: [0, 9], label: 'one left' }, []],
    [two, { between: [0, 1], label: '' }, []],
    [two, { between: 'all', label: 'no list' }, []],
    [[...two, { label: 'c' }], { between: [1, 2], label: 'bc' }, [[239.45, 188.25, 'bc']]],
    [[...two, { label: 'c' }], { between: [2, 1, 0], label: 'all' }, [[210, 170.2, 'all']]],
  ];
  for (const [sets, overlap, expected] of overlaps) {
    const drawn = texts(build({ sets, overlaps: [overlap, 'x'] }).svg).slice(sets.length);
    assert.deepEqual(drawn, expected, JSON.stringify(overlap));
  }
  assert.match(build({ sets: two, overlaps: [{ between: [0, 1], label: 'both' }] }).svg, /font-size="12" text-anchor="middle" fill="var\(--ink-dim\)">both</);
});
