import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/range-scale.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const tickTexts = (svg) => [...svg.matchAll(/<text x="[\d.-]+" y="134"[^>]*>([^<]*)</g)].map((m) => m[1]);
const markerXs = (svg) => [...svg.matchAll(/<path d="M [\d.-]+ 96 L [\d.-]+ 96 L ([\d.-]+) 110 Z"/g)].map((m) => Number(m[1]));

test('range-scale keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const preset = build(family.meta.presets[0].params).svg;
  assert.deepEqual(tickTexts(preset), ['0 psi', '30 psi', '60 psi', '90 psi', '120 psi']);
  assert.deepEqual(markerXs(preset), [256]);
  assert.match(preset, /<polyline points="304,92 304,84 368,84 368,92" fill="none" stroke="var\(--ink-dim\)" stroke-width="1.5"\/><text x="336" y="78"[^>]*>road</);
});

test('range-scale: exact output for a bare scale from 0 to 4 with one marker', () => {
  const tick = (x, v) => '<line x1="' + x + '" y1="110" x2="' + x + '" y2="118" stroke="var(--ink-dim)" stroke-width="1"/>'
    + '<text x="' + x + '" y="134" ' + FONT + ' font-size="11" text-anchor="middle" fill="var(--ink-dim)">' + v + '</text>';
  assert.equal(build({ max: 4, markers: [{ value: 1 }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 480 180" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<line x1="48" y1="110" x2="432" y2="110" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + tick(48, 0) + tick(144, 1) + tick(240, 2) + tick(336, 3) + tick(432, 4)
    + '<path d="M 138 96 L 150 96 L 144 110 Z" fill="none" stroke="var(--teal)" stroke-width="2" class="fig-stroke"/>'
    + '</svg>');
});

test('range-scale: spans, tick rounding, out-of-range values and skipped entries', () => {
  const spans = [
    [{ min: 5, max: 5 }, ['5', '5.3', '5.5', '5.8', '6']],
    [{ min: 10, max: 2 }, ['10', '10.3', '10.5', '10.8', '11']],
    [{ min: 'a', max: 'b' }, ['0', '0.3', '0.5', '0.8', '1']],
    [{}, ['0', '25', '50', '75', '100']],
    [{ min: -1, max: 1, unit: '°' }, ['-1°', '-0.5°', '0°', '0.5°', '1°']],
  ];
  for (const [params, ticks] of spans) assert.deepEqual(tickTexts(build(params).svg), ticks, JSON.stringify(params));

  assert.deepEqual(markerXs(build({ markers: [{ value: 150 }, { value: -50 }, { value: '3' }, null, { label: 'no value' }] }).svg), [624, -144]);
  const bands = build({ bands: [{ from: 0, to: 50 }, { from: 10 }, 'x', { from: 50, to: 100, label: '' }] }, { animate: 'none' }).svg;
  assert.equal((bands.match(/<polyline/g) ?? []).length, 2);
  assert.doesNotMatch(bands, /y="78"/, 'unlabelled bands write no label');
  assert.ok(bands.indexOf('<polyline') < bands.indexOf('x2="432" y2="110"'), 'bands come before the axis');
  assert.match(build({ markers: [{ value: 50, label: 'mid' }] }).svg, /<text x="240" y="90"[^>]*font-size="12"[^>]*>mid</);
});
