import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/hierarchy.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const viewBoxOf = (svg) => /viewBox="([^"]+)"/.exec(svg)[1];
const boxes = (svg) => [...svg.matchAll(/<rect x="([\d.]+)" y="([\d.]+)" width="110"/g)].map((m) => [Number(m[1]) + 55, Number(m[2]) + 20]);

test('hierarchy keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.equal(viewBoxOf(preset), '0 0 434 280');
  assert.deepEqual(boxes(preset), [[182.5, 44], [79, 140], [286, 140], [217, 236], [355, 236]]);
});

test('hierarchy: exact output for a root with two children', () => {
  const box = (x, y, text) => '<g><rect x="' + (x - 55) + '" y="' + (y - 20) + '" width="110" height="40" rx="8" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="' + x + '" y="' + (y + 4) + '" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">' + text + '</text></g>';
  assert.equal(build({ root: { label: 'r', children: [{ label: 'a' }, { label: 'b' }] } }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 296 184" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<line x1="148" y1="64" x2="79" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="148" y1="64" x2="217" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + box(148, 44, 'r') + box(79, 140, 'a') + box(217, 140, 'b')
    + '</svg>');
});

test('hierarchy: missing and odd roots, empty children, connectors before boxes', () => {
  const roots = [
    [{}, '0 0 158 88', [[79, 44]]],
    [{ root: null }, '0 0 158 88', [[79, 44]]],
    [{ root: 'Top' }, '0 0 158 88', []],
    [{ root: [{ label: 'a' }] }, '0 0 158 88', []],
    [{ root: { label: 'r', children: [null, 'x', 3] } }, '0 0 158 88', [[79, 44]]],
    [{ root: { label: 'r', children: 'many' } }, '0 0 158 88', [[79, 44]]],
    [{ root: { label: 'r', children: [{ label: 'a', children: [{ label: 'b', children: [{ label: 'c' }] }] }] } }, '0 0 158 376', [[79, 44], [79, 140], [79, 236], [79, 332]]],
    [{ root: { label: 'r', children: [{ label: 'a' }, { label: 'b' }, { label: 'c' }] } }, '0 0 434 184', [[217, 44], [79, 140], [217, 140], [355, 140]]],
  ];
  for (const [params, vb, centres] of roots) {
    const svg = build(params).svg;
    assert.equal(viewBoxOf(svg), vb, JSON.stringify(params));
    assert.deepEqual(boxes(svg), centres, JSON.stringify(params));
  }
  assert.doesNotMatch(build({}).svg, /<text/, 'the default root is unlabelled');

  const deep = build({ root: { label: 'r', children: [{ label: 'a', children: [{ label: 'a1' }, { label: 'a2' }] }, { label: 'b' }] } }, { animate: 'none' }).svg;
  assert.ok(deep.lastIndexOf('<line') < deep.indexOf('<g>'), 'every connector comes before the first box');
  assert.equal((deep.match(/<line/g) ?? []).length, 4);
  assert.deepEqual(boxes(deep), [[251.5, 44], [148, 140], [79, 236], [217, 236], [355, 140]]);

  const loop = { label: 'loop' };
  loop.children = [loop, { label: 'leaf' }];
  assert.deepEqual(boxes(build({ root: loop }).svg), [[79, 44], [79, 140]], 'a looping record is laid out once');
});
