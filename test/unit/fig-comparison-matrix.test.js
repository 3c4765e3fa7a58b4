import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/comparison-matrix.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const viewBoxOf = (svg) => /viewBox="([^"]+)"/.exec(svg)[1];
const ticks = (svg) => (svg.match(/<path d="M /g) ?? []).length;
const crosses = (svg) => (svg.match(/<g><line/g) ?? []).length;
const texts = (svg) => [...svg.matchAll(/<text[^>]*>([^<]*)</g)].map((m) => m[1]);

test('comparison-matrix keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.equal(viewBoxOf(preset), '0 0 488 192');
  assert.equal(ticks(preset), 3);
  assert.equal(crosses(preset), 3);
});

test('comparison-matrix: exact output for one column and one row', () => {
  assert.equal(build({ cols: ['A'], rows: [{ label: 'r', cells: ['yes', 'no'] }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 268 144" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<line x1="24" y1="24" x2="244" y2="24" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="24" y1="72" x2="244" y2="72" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="24" y1="120" x2="244" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="24" y1="24" x2="24" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="134" y1="24" x2="134" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<line x1="244" y1="24" x2="244" y2="120" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="189" y="52" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">A</text>'
    + '<text x="79" y="100" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">r</text>'
    + '<path d="M 181 96 L 187 103 L 198 88" fill="none" stroke="var(--teal)" stroke-width="2" class="fig-stroke"/>'
    + '</svg>');
});

test('comparison-matrix: cells, crosses, skipped rows and the grid', () => {
  const cells = [
    ['yes', 1, 0, []],
    ['no', 0, 1, []],
    ['yes ', 0, 0, ['yes ']],
    ['Yes', 0, 0, ['Yes']],
    ['', 0, 0, []],
    [{ x: 1 }, 0, 0, []],
  ];
  for (const [value, t, x, written] of cells) {
    const svg = build({ cols: ['C'], rows: [{ label: 'r', cells: [value] }] }, { animate: 'none' }).svg;
    assert.equal(ticks(svg), t, JSON.stringify(value));
    assert.equal(crosses(svg), x, JSON.stringify(value));
    assert.deepEqual(texts(svg).slice(2), written, JSON.stringify(value));
  }

  const cross = build({ cols: ['C'], rows: [{ label: 'r', cells: ['no'] }] }).svg;
  assert.match(cross, /<g><line x1="182" y1="89" x2="196" y2="103" stroke="var\(--ink-dim\)" stroke-width="2" class="fig-stroke"\/><line x1="182" y1="103" x2="196" y2="89"/);

  const skipped = build({ cols: ['A', 'B'], rows: [null, { label: 'one', cells: ['p', 'q', 'beyond'] }, 7, { label: 'two' }] }).svg;
  assert.equal(viewBoxOf(skipped), '0 0 378 192');
  assert.deepEqual(texts(skipped), ['A', 'B', 'one', 'p', 'q', 'two']);
  assert.match(skipped, /<text x="79" y="148"[^>]*>two</);
  assert.equal((skipped.match(/<line[^>]*stroke-width="1"\/>/g) ?? []).length, 4 + 4);
  assert.equal(viewBoxOf(build({}).svg), '0 0 158 96');
});
