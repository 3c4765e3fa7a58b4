import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/small-multiples.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const viewBoxOf = (svg) => /viewBox="([^"]+)"/.exec(svg)[1];
const panels = (svg) => [...svg.matchAll(/<rect x="([\d.]+)" y="([\d.]+)" width="130"/g)].map((m) => [Number(m[1]), Number(m[2])]);
const dots = (svg) => [...svg.matchAll(/<circle cx="([\d.]+)"/g)].map((m) => Number(m[1]));
const items = (n, variant) => Array.from({ length: n }, (_, i) => ({ label: 'i' + i, variant }));

test('small-multiples keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.equal(viewBoxOf(preset), '0 0 474 148');
  assert.equal(dots(preset).length, 6);
});

test('small-multiples: exact output for one item with two circles', () => {
  assert.equal(build({ items: [{ label: 'a', variant: 2 }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 178 148" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<rect x="24" y="24" width="130" height="100" rx="8" fill="none" stroke="var(--ink-dim)"/>'
    + '<circle cx="81" cy="66" r="5" fill="none" stroke="var(--teal)" stroke-width="2" class="fig-stroke"/>'
    + '<circle cx="97" cy="66" r="5" fill="none" stroke="var(--teal)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="89" y="106" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">a</text>'
    + '</svg>');
});

test('small-multiples: grid shape, columns and glyph counts', () => {
  const five = build({ cols: 3, items: items(5) }).svg;
  assert.deepEqual(panels(five), [[24, 24], [172, 24], [320, 24], [24, 142], [172, 142]]);
  assert.equal(viewBoxOf(five), '0 0 474 266');

  const grids = [
    [{ cols: 0, items: items(4) }, '0 0 474 266'],
    [{ cols: 'two', items: items(2) }, '0 0 326 148'],
    [{ cols: 1.6, items: items(3) }, '0 0 326 266'],
    [{ cols: -4, items: items(2) }, '0 0 178 266'],
    [{ cols: 5, items: [null, { label: 'a' }, 'x'] }, '0 0 178 148'],
    [{}, '0 0 178 148'],
  ];
  for (const [params, vb] of grids) assert.equal(viewBoxOf(build(params).svg), vb, JSON.stringify(params));

  const glyphs = [[undefined, [89]], ['3', [89]], [0, [89]], [2.5, [73, 89, 105]], [9, [57, 73, 89, 105, 121]]];
  for (const [variant, xs] of glyphs) assert.deepEqual(dots(build({ items: [{ label: 'a', variant }] }).svg), xs, String(variant));
});
