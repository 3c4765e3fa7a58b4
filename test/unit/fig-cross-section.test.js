import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build, hatchLines } from '../../src/lib/figures/cross-section.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const ROOT = '<svg viewBox="0 0 420 300" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';
const bands = (svg) => [...svg.matchAll(/<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"/g)].map((m) => m.slice(1).map(Number));
const ends = (lines) => lines.map((l) => /x1="([\d.]+)" y1="([\d.]+)" x2="([\d.]+)" y2="([\d.]+)"/.exec(l).slice(1).map(Number));

test('cross-section keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const svg = build(family.meta.presets[0].params).svg;
  assert.deepEqual(bands(svg).map((b) => b[3]), [50.4, 50.4, 50.4, 50.4, 50.4]);
  assert.equal(svg.match(/<g>/g).length, 1, 'only the upper mantle is hatched');
});

test('cross-section: exact output for one layer, vertical and horizontal', () => {
  const vertical = build({ layers: [{ label: 'crust' }] }, { animate: 'none' }).svg;
  assert.equal(vertical, ROOT
    + '<rect x="24" y="24" width="262" height="252" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<line x1="286" y1="150" x2="302" y2="150" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="306" y="154" ' + FONT + ' font-size="13" text-anchor="start" fill="var(--ink)">crust</text></svg>');
  const horizontal = build({ orientation: 'h', layers: [{ label: 'crust' }] }, { animate: 'none' }).svg;
  assert.equal(horizontal, ROOT
    + '<rect x="24" y="24" width="372" height="192" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<line x1="210" y1="216" x2="210" y2="232" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="210" y="246" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">crust</text></svg>');
});

test('cross-section: band shares from thickness, bad thickness counting as 1', () => {
  const cases = [
    ['v', [{ label: 'a' }, { label: 'b' }], [[24, 24, 262, 126], [24, 150, 262, 126]]],
    ['v', [{ label: 'a', thickness: 2 }, { label: 'b', thickness: 0 }], [[24, 24, 262, 168], [24, 192, 262, 84]]],
    ['v', [{ label: 'a', thickness: -3 }, null, { label: 'b', thickness: 'x' }, { label: 'c', thickness: 1 }], [[24, 24, 262, 84], [24, 108, 262, 84], [24, 192, 262, 84]]],
    ['h', [{ label: 'a', thickness: 1 }, { label: 'b', thickness: 2 }], [[24, 24, 124, 192], [148, 24, 248, 192]]],
  ];
  for (const [orientation, layers, want] of cases) assert.deepEqual(bands(build({ orientation, layers }).svg), want, JSON.stringify(layers));
  assert.doesNotMatch(build({ layers: 'x' }).svg, /<rect/);
});

test('cross-section: hatching clipped to the band, degenerate lines skipped', () => {
  assert.deepEqual(ends(hatchLines(0, 0, 24, 12)), [[0, 0, 12, 12], [12, 0, 24, 12]]);
  assert.deepEqual(ends(hatchLines(0, 0, 12, 30)), [[0, 18, 12, 30], [0, 6, 12, 18], [6, 0, 12, 6]]);
  assert.match(hatchLines(0, 0, 24, 12)[0], /stroke="var\(--ink-dim\)" stroke-width="1"\/>$/);
  assert.doesNotMatch(hatchLines(0, 0, 24, 12).join(''), /class=/, 'hatching does not draw in');
  const svg = build({ layers: [{ label: 'a', hatch: true }] }, { animate: 'none' }).svg;
  assert.match(svg, /class="fig-stroke"\/><g><line x1="24" y1="264" x2="36" y2="276"/);
  assert.doesNotMatch(build({ layers: [{ label: 'a', hatch: 'yes' }] }).svg, /<g>/);
});
