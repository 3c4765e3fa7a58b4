import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/part-to-whole.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const arcs = (svg) => [...svg.matchAll(/<path d="([^"]+)" fill="none" stroke="([^"]+)"/g)].map((m) => [m[1], m[2]]);
const legendTexts = (svg) => [...svg.matchAll(/<text[^>]*>([^<]*)</g)].map((m) => m[1]);
const cellColours = (svg) => {
  const out = {};
  for (const m of svg.matchAll(/<rect x="[\d.]+" y="[\d.]+" width="18" height="18" rx="2" fill="none" stroke="var\(--([a-z-]+)\)"/g)) out[m[1]] = (out[m[1]] ?? 0) + 1;
  return out;
};
const seg = (...values) => values.map((value, i) => ({ label: 's' + i, value }));

test('part-to-whole keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const [waffle, donut] = family.meta.presets.map((p) => build(p.params).svg);
  assert.deepEqual(cellColours(waffle), { teal: 88, cyan: 12 });
  assert.deepEqual(legendTexts(waffle), ['Sunny 88%', 'Grey 13%']);
  assert.deepEqual(arcs(donut).map((a) => a[0]), ['M 150 72 A 78 78 0 1 1 94.85 94.85', 'M 94.85 94.85 A 78 78 0 0 1 150 72']);
});

test('part-to-whole: exact output for a two-segment stacked bar', () => {
  assert.equal(build({ style: 'stacked', segments: [{ label: 'a', value: 1 }, { label: 'b', value: 3 }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 420 300" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<rect x="40" y="70" width="340" height="44" rx="4" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<line x1="40" y1="76" x2="125" y2="76" stroke="var(--teal)" stroke-width="4" class="fig-stroke"/>'
    + '<line x1="125" y1="70" x2="125" y2="114" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="125" y1="76" x2="380" y2="76" stroke="var(--cyan)" stroke-width="4" class="fig-stroke"/>'
    + '<line x1="40" y1="150" x2="58" y2="150" stroke="var(--teal)" stroke-width="3" class="fig-stroke"/>'
    + '<text x="66" y="154" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink)">a 25%</text>'
    + '<line x1="40" y1="172" x2="58" y2="172" stroke="var(--cyan)" stroke-width="3" class="fig-stroke"/>'
    + '<text x="66" y="176" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink)">b 75%</text>'
    + '</svg>');
});

test('part-to-whole: donut arcs, single and zero segments, colours and legend', () => {
  const single = build({ segments: seg(5) }).svg;
  assert.deepEqual(arcs(single), [], 'a whole-turn arc is not drawn');
  assert.match(single, /<circle cx="150" cy="150" r="78" fill="none" stroke="var\(--ink-dim\)" stroke-width="12"\/>/);
  assert.deepEqual(legendTexts(single), ['s0 100%']);
  assert.match(single, /<line x1="280" y1="139" x2="298" y2="139"/, 'the legend is centred on the ring');

  const zeros = build({ style: 'anything', segments: seg(0, -2, 'x') }).svg;
  assert.deepEqual(arcs(zeros), []);
  assert.deepEqual(legendTexts(zeros), ['s0 0%', 's1 0%', 's2 0%']);

  const quarters = arcs(build({ segments: [null, ...seg(1, 1, 1, 1, 0, 4)] }).svg);
  assert.deepEqual(quarters.map((a) => a[1]), ['var(--teal)', 'var(--cyan)', 'var(--violet)', 'var(--ink)', 'var(--cyan)']);
  assert.equal(quarters[0][0], 'M 150 72 A 78 78 0 0 1 205.15 94.85');
  assert.equal(quarters[4][0], 'M 150 228 A 78 78 0 0 1 150 72', 'exactly half a turn keeps the small-arc flag');
});

test('part-to-whole: waffle cells by the largest remainder', () => {
  const cases = [
    [seg(1, 1, 1), { teal: 34, cyan: 33, violet: 33 }],
    [seg(0, 0), { teal: 50, cyan: 50 }],
    [seg(0, 0, 0), { teal: 34, cyan: 33, violet: 33 }],
    [seg(29, 71), { teal: 29, cyan: 71 }],
    [seg(1, 2, 3, 4, 5), { teal: 7 + 33, cyan: 13, violet: 20, ink: 27 }],
    [[], { 'ink-dim': 100 }],
  ];
  for (const [segments, colours] of cases) assert.deepEqual(cellColours(build({ style: 'waffle', segments }).svg), colours, JSON.stringify(segments));

  const order = [...build({ style: 'waffle', segments: seg(0, 0) }).svg.matchAll(/width="18" height="18" rx="2" fill="none" stroke="var\(--([a-z]+)\)"/g)].map((m) => m[1]);
  assert.deepEqual([order[0], order[49], order[50], order[99]], ['teal', 'teal', 'cyan', 'cyan'], 'cells are filled in reading order');
  assert.match(build({ style: 'waffle', segments: seg(1) }).svg, /<rect x="238" y="228" width="18" height="18"/);
  assert.match(build({ style: 'waffle', segments: seg(1) }).svg, /<text x="302" y="42"[^>]*>s0 100%</);
});
