import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/labelled-diagram.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const ROOT = '<svg viewBox="0 0 400 300" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';
const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const BLOB = '<path d="M 200 72 C 270 72 296 126 278 168 C 260 210 224 230 182 224 C 128 216 104 168 116 126 C 126 90 160 72 200 72 Z" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>';

test('labelled diagram keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  assert.equal(family.meta.id, 'labelled-diagram');
  assert.deepEqual(family.meta.presets.map((p) => p.name), ['Apex & base', 'Quadrants']);
});

test('labelled diagram: exact output for a rectangle with a right and a left label', () => {
  const { svg, supportsDraw, motion } = build({ shape: 'rect', labels: [{ text: 'a', anchor: [380, 100] }, null, { text: 'b', anchor: [30, 50] }] }, { animate: 'none' });
  assert.equal(supportsDraw, true);
  assert.equal(motion, null);
  assert.equal(svg, ROOT
    + '<rect x="110" y="90" width="180" height="120" rx="10" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<g><line x1="386" y1="100" x2="380" y2="100" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="392" y="104" ' + FONT + ' font-size="13" text-anchor="start" fill="var(--ink)">a</text></g>'
    + '<g><line x1="14" y1="50" x2="30" y2="50" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="8" y="54" ' + FONT + ' font-size="13" text-anchor="end" fill="var(--ink)">b</text></g>'
    + '</svg>');
});

test('labelled diagram: bare blob, shape fallbacks and anchors that are not a pair', () => {
  assert.equal(build({}, { animate: 'none' }).svg, ROOT + BLOB + '</svg>');
  assert.equal(build({ shape: 'star', labels: 'x' }, { animate: 'none' }).svg, ROOT + BLOB + '</svg>');
  assert.match(build({ shape: 'circle' }, { animate: 'none' }).svg, /<circle cx="200" cy="150" r="75" fill="none" stroke="var\(--ink\)" stroke-width="2" class="fig-stroke"\/>/);
  for (const anchor of [undefined, 'top', [1], ['a', 'b']]) {
    const { svg } = build({ labels: [{ text: 'mid', anchor }] }, { animate: 'none' });
    assert.match(svg, /<line x1="254" y1="150" x2="200" y2="150"[^>]*\/><text x="260" y="154"[^>]*text-anchor="start"[^>]*>mid<\/text>/, String(anchor));
  }
  const drawn = build({ labels: [{ text: '<b> & c', anchor: [200, 90] }] }).svg;
  assert.match(drawn, /<style>@keyframes fig-draw/);
  assert.match(drawn, />&lt;b&gt; &amp; c<\/text>/);
  assert.equal(drawn.match(/class="fig-stroke"/g).length, 1, 'only the base shape draws in');
});
