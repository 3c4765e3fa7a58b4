import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/timeline.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const ticks = (svg) => [...svg.matchAll(/<line x1="([\d.]+)" y1="104" x2="[\d.]+" y2="116"/g)].map((m) => Number(m[1]));

test('timeline keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  assert.deepEqual(ticks(build(family.meta.presets[0].params).svg), [40, 173.33, 306.67, 440]);
});

test('timeline: exact output for one event without the axis', () => {
  assert.equal(build({ showAxis: false, events: [{ label: 'a' }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 480 220" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<g><line x1="240" y1="104" x2="240" y2="116" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<circle cx="240" cy="110" r="4" fill="none" stroke="var(--cyan)" stroke-width="2" class="fig-stroke"/>'
    + '<line x1="240" y1="104" x2="240" y2="88" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="240" y="82" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">a</text></g>'
    + '</svg>');
});

test('timeline: event positions, alternating labels and the axis', () => {
  const cases = [
    [[{ label: 'a', at: 1.5 }, { label: 'b' }], [40, 440]],
    [[{ label: 'a', at: 0.25 }, null, { label: 'b', at: 0 }, { label: 'c', at: '1' }], [140, 40, 440]],
    [[{ label: 'a', at: -0.1 }], [240]],
    [[{ label: 'a', at: 1 }], [440]],
  ];
  for (const [events, xs] of cases) assert.deepEqual(ticks(build({ events }).svg), xs, JSON.stringify(events));

  const two = build({ events: [{ label: 'up' }, { label: 'down' }] }, { animate: 'none' }).svg;
  assert.match(two, /<line x1="40" y1="110" x2="440" y2="110" stroke="var\(--ink\)" stroke-width="2" class="fig-stroke"\/>/);
  assert.match(two, /<line x1="440" y1="116" x2="440" y2="132" stroke="var\(--ink-dim\)" stroke-width="1"\/><text x="440" y="146"[^>]*>down</);
  assert.match(two, /<text x="40" y="82"[^>]*>up</);
  assert.doesNotMatch(build({ showAxis: false }).svg, /<line/);
  assert.match(build({ showAxis: 'no' }).svg, /x2="440" y2="110"/, 'a wrong type keeps the default axis');
});
