import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/step-flow.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const vb = (svg) => /viewBox="([^"]*)"/.exec(svg)[1];

test('step flow keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  assert.deepEqual(family.meta.presets.map((p) => [p.name, p.params.orientation, p.params.steps.length]), [['A proper cuppa', 'h', 4], ['Plan a trip', 'v', 3]]);
});

test('step flow: exact output for two horizontal steps, one with a note', () => {
  const { svg } = build({ steps: [{ title: 'A', note: 'n' }, { title: 'B' }] }, { animate: 'none' });
  assert.equal(svg, '<svg viewBox="0 0 288 132" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<g><rect x="24" y="24" width="96" height="56" rx="8" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="36" y="44" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink-dim)">1</text>'
    + '<text x="72" y="57" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">A</text>'
    + '<text x="72" y="96" ' + FONT + ' font-size="11" text-anchor="middle" fill="var(--ink-dim)">n</text></g>'
    + '<g><line x1="120" y1="52" x2="168" y2="52" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<polyline points="160.98,55.84 168,52 160.98,48.16" fill="none" stroke="var(--ink)" stroke-width="2"/></g>'
    + '<g><rect x="168" y="24" width="96" height="56" rx="8" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="180" y="44" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink-dim)">2</text>'
    + '<text x="216" y="57" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">B</text></g>'
    + '</svg>');
});

test('step flow: view box sizes, empty entries and the vertical layout', () => {
  const cases = [
    [{}, '0 0 144 112'],
    [{ steps: 'x' }, '0 0 144 112'],
    [{ orientation: 'v' }, '0 0 214 104'],
    [{ orientation: 'diagonal', steps: [{ title: 'a' }, null, { title: 'b' }, { title: 'c' }] }, '0 0 432 112'],
    [{ orientation: 'v', steps: [{ title: 'a' }, { title: 'b', note: 'x' }] }, '0 0 214 228'],
    [{ steps: [{ title: 'a', note: '' }] }, '0 0 144 112'],
  ];
  for (const [params, box] of cases) assert.equal(vb(build(params).svg), box, JSON.stringify(params));
  assert.doesNotMatch(build({}).svg, /<rect/);

  const v = build({ orientation: 'v', steps: [{ title: 'a' }, { title: 'b' }] }, { animate: 'none' }).svg;
  assert.match(v, /<rect x="24" y="128" width="96" height="56"/);
  assert.match(v, /<line x1="72" y1="80" x2="72" y2="128" stroke="var\(--ink\)" stroke-width="2" class="fig-stroke"\/>/);
  assert.equal(v.match(/<line/g).length, 1, 'one arrow between two steps');
});
