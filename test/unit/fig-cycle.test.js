import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/cycle.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const node = (cx, cy, n, lx, ly, anchor, title) => '<g><circle cx="' + cx + '" cy="' + cy + '" r="18" fill="none" stroke="var(--cyan)" stroke-width="2" class="fig-stroke"/>'
  + '<text x="' + cx + '" y="' + (cy + 4) + '" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink-dim)">' + n + '</text>'
  + '<text x="' + lx + '" y="' + ly + '" ' + FONT + ' font-size="13" text-anchor="' + anchor + '" fill="var(--ink)">' + title + '</text></g>';

test('cycle keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const svg = build(family.meta.presets[0].params).svg;
  assert.equal(svg.match(/<path /g).length, 4, 'four curves close the loop');
  const anchors = [...svg.matchAll(/font-size="13" text-anchor="(\w+)"[^>]*>(\w+)</g)].map((m) => [m[2], m[1]]);
  assert.deepEqual(anchors, [['Evaporation', 'middle'], ['Condensation', 'start'], ['Precipitation', 'middle'], ['Collection', 'end']]);
});

test('cycle: exact output for two steps', () => {
  assert.equal(build({ steps: [{ title: 'A' }, { title: 'B' }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 360 360" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<g><path d="M 203.81 72.61 Q 316 180 208.09 286.35" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<g><line x1="208.09" y1="286.35" x2="203.81" y2="287.39" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<polyline points="210.47,281.33 203.81,287.39 212.5,289.72" fill="none" stroke="var(--ink)" stroke-width="2"/></g></g>'
    + '<g><path d="M 156.19 287.39 Q 44 180 151.91 73.65" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<g><line x1="151.91" y1="73.65" x2="156.19" y2="72.61" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<polyline points="149.53,78.67 156.19,72.61 147.5,70.28" fill="none" stroke="var(--ink)" stroke-width="2"/></g></g>'
    + node(180, 70, 1, 180, 38, 'middle', 'A') + node(180, 290, 2, 180, 330, 'middle', 'B')
    + '</svg>');
});

test('cycle: one step has its node and label and no arrows; empty entries are skipped', () => {
  const one = build({ steps: [null, { title: 'Only' }, 'x'] }, { animate: 'none' }).svg;
  assert.doesNotMatch(one, /<path|<line/);
  assert.match(one, new RegExp(node(180, 70, 1, 180, 38, 'middle', 'Only').replace(/[()$.*+?[\]{}|\\]/g, '\\$&')));
  const none = build({ steps: 'x' }, { animate: 'none' }).svg;
  assert.doesNotMatch(none, /<circle/);
});
