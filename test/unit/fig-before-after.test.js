import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/before-after.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const HEAD = '<svg viewBox="0 0 404 194" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';
const viewBoxOf = (svg) => /viewBox="([^"]+)"/.exec(svg)[1];
const panelXs = (svg) => [...svg.matchAll(/<rect x="([\d.]+)" y="50" width="150" height="120"/g)].map((m) => Number(m[1]));

test('before-after keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.deepEqual(panelXs(preset), [24, 230]);
  assert.match(preset, />before</);
  assert.match(preset, />after</);
});

test('before-after: exact output for two panels split by a line', () => {
  assert.equal(build({ divider: 'line', panels: [{ label: 'a', note: 'n' }, { label: 'b' }] }, { animate: 'none' }).svg,
    HEAD
    + '<rect x="24" y="50" width="150" height="120" rx="8" fill="none" stroke="var(--ink-dim)"/>'
    + '<text x="99" y="42" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">a</text>'
    + '<text x="99" y="114" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink-dim)">n</text>'
    + '<line x1="202" y1="58" x2="202" y2="162" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<rect x="230" y="50" width="150" height="120" rx="8" fill="none" stroke="var(--ink-dim)"/>'
    + '<text x="305" y="42" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">b</text>'
    + '</svg>');
});

test('before-after: view box, skipped entries and dividers', () => {
  const cases = [
    [{ panels: [] }, '0 0 198 194', []],
    [{ panels: [{ label: 'only' }] }, '0 0 198 194', [24]],
    [{ panels: [null, { label: 'a' }, 'x', { label: 'b' }, { label: 'c' }] }, '0 0 610 194', [24, 230, 436]],
  ];
  for (const [params, vb, xs] of cases) {
    const svg = build(params).svg;
    assert.equal(viewBoxOf(svg), vb, JSON.stringify(params));
    assert.deepEqual(panelXs(svg), xs, JSON.stringify(params));
  }
  assert.doesNotMatch(build({ panels: [{ label: 'only' }] }, { animate: 'none' }).svg, /<line|<polyline/, 'one panel has no divider');

  const arrows = build({ panels: [{ label: 'a' }, { label: 'b' }, { label: 'c' }] }, { animate: 'none' }).svg;
  assert.equal([...arrows.matchAll(/<line x1="(\d+)" y1="110" x2="(\d+)" y2="110" stroke="var\(--ink\)" stroke-width="2" class="fig-stroke"\/>/g)]
    .map((m) => [Number(m[1]), Number(m[2])]).join(';'), '182,222;388,428');
  assert.doesNotMatch(arrows, /<rect[^>]*class=/, 'the panels do not draw in');
  assert.match(build({ divider: 'dotted', panels: [{ label: 'a' }, { label: 'b' }] }).svg, /<polyline/, 'an unknown divider draws the arrow');
  assert.doesNotMatch(build({ panels: [{ label: 'a', note: '' }] }).svg, /font-size="12"/, 'an empty note writes nothing');
});
