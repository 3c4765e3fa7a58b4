import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/annotation-arrows.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';

test('annotation arrows keep the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const svg = build(family.meta.presets[0].params).svg;
  assert.match(svg, /<line x1="60" y1="250" x2="200" y2="120"[^>]*stroke-width="3"/);
  assert.match(svg, /<path d="M 340 250 Q [\d. ]+ 210 140"/);
});

test('annotation arrows: exact output for a framed force arrow', () => {
  assert.equal(build({ viewBox: [100, 80], frame: true, arrows: [{ from: [10, 10], to: [50, 10], label: 'f' }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 100 80" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<rect x="1" y="1" width="98" height="78" rx="4" fill="none" stroke="var(--ink-dim)"/>'
    + '<g><line x1="10" y1="10" x2="50" y2="10" stroke="var(--ink)" stroke-width="3" class="fig-stroke"/>'
    + '<polyline points="42.98,13.84 50,10 42.98,6.16" fill="none" stroke="var(--ink)" stroke-width="3"/>'
    + '<text x="58" y="2" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink)">f</text></g>'
    + '</svg>');
});

test('annotation arrows: motion curve bows right of travel and is dashed unless drawn in', () => {
  const still = build({ arrows: [{ from: [0, 0], to: [100, 0], kind: 'motion' }] }, { animate: 'none' }).svg;
  assert.match(still, /<path d="M 0 0 Q 50 30 100 0" fill="none" stroke="var\(--ink\)" stroke-width="2" class="fig-stroke" stroke-dasharray="6 5"\/>/);
  assert.doesNotMatch(still, /<style/);
  const drawn = build({ arrows: [{ from: [0, 0], to: [100, 0], kind: 'motion' }] }, { animate: 'draw' }).svg;
  assert.match(drawn, /\.fig-stroke \{ stroke-dasharray:1000;/, 'the draw-in dash overrides the dash pattern');
  // the head follows the curve's last leg, from the control point (50, 30) to the end
  assert.match(still, /<polyline points="[\d.]+,[\d.]+ 100,0 [\d.]+,[\d.]+" fill="none" stroke="var\(--ink\)" stroke-width="2"\/>/);
  const long = build({ arrows: [{ from: [0, 0], to: [0, 400], kind: 'motion' }] }).svg;
  assert.match(long, /d="M 0 0 Q -60 200 0 400"/, 'the bow stops at 60');
  const still0 = build({ arrows: [{ from: [5, 5], to: [5, 5], kind: 'motion' }] }).svg;
  assert.match(still0, /d="M 5 5 Q 5 5 5 5"/, 'a zero-length arrow does not divide by zero');
});

test('annotation arrows: kinds, defaults and labels on the side of travel', () => {
  const hl = build({ arrows: [{ to: [30, 40], kind: 'highlight', label: 'here' }] }, { animate: 'none' }).svg;
  assert.match(hl, /<g><line x1="0" y1="0" x2="30" y2="40" stroke="var\(--ink\)" stroke-width="1" class="fig-stroke"\/><circle cx="30" cy="40" r="5" fill="none" stroke="var\(--cyan\)" stroke-width="2" class="fig-stroke"\/><text x="38" y="32"/);
  assert.doesNotMatch(hl, /<polyline/);
  const odd = build({ arrows: [{ from: [90, 50], to: [20, 60], kind: 'laser', label: 'left' }, null] }).svg;
  assert.match(odd, /stroke-width="3" class="fig-stroke"/, 'an unknown kind is a force arrow');
  assert.match(odd, /<text x="12" y="52"[^>]*text-anchor="end"[^>]*>left</);
  for (const viewBox of [undefined, 'x', [1, 2, 3], ['a', 'b']]) assert.match(build({ viewBox }).svg, /^<svg viewBox="0 0 400 300"/);
  assert.doesNotMatch(build({ frame: 'yes' }).svg, /<rect/);
});
