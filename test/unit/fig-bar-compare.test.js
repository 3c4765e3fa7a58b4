import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build } from '../../src/lib/figures/bar-compare.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const viewBoxOf = (svg) => /viewBox="([^"]+)"/.exec(svg)[1];
const widths = (svg) => [...svg.matchAll(/<rect x="108" y="[\d.]+" width="([\d.]+)" height="26"/g)].map((m) => Number(m[1]));
const heights = (svg) => [...svg.matchAll(/<rect x="[\d.]+" y="([\d.-]+)" width="56" height="([\d.]+)"/g)].map((m) => [Number(m[1]), Number(m[2])]);

test('bar-compare keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const [rainy, books] = family.meta.presets.map((p) => build(p.params).svg);
  assert.deepEqual(widths(rainy), [240, 159.16]);
  assert.equal(viewBoxOf(rainy), '0 0 416 146');
  assert.match(rainy, /<text x="24" y="126"[^>]*fill="var\(--ink-dim\)">rainy days per year</);
  assert.deepEqual(heights(books), [[122, 100], [42, 180], [142, 80]]);
  assert.equal(viewBoxOf(books), '0 0 272 268');
});

test('bar-compare: exact output for one horizontal bar and a note', () => {
  assert.equal(build({ max: 4, note: 'n', bars: [{ label: 'a', value: 2 }] }, { animate: 'none' }).svg,
    '<svg viewBox="0 0 416 98" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<rect x="108" y="24" width="120" height="26" rx="3" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="24" y="41" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink-dim)">a</text>'
    + '<text x="236" y="41" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink)">2</text>'
    + '<text x="24" y="78" ' + FONT + ' font-size="12" text-anchor="start" fill="var(--ink-dim)">n</text>'
    + '</svg>');
});

test('bar-compare: scale maximum, over-long, negative and missing values', () => {
  const across = [
    [{ max: 50, bars: [{ label: 'a', value: 100 }] }, [480], ['100']],
    [{ bars: [{ label: 'a', value: -3 }, { label: 'b', value: 0.5 }] }, [1, 120], ['-3', '0.5']],
    [{ max: 0, bars: [{ label: 'a', value: 5 }, { label: 'b', value: 'x' }] }, [240, 1], ['5', '0']],
    [{ max: -2, bars: [{ label: 'a', value: 0.5 }] }, [120], ['0.5']],
    [{ bars: [null, { label: 'a', value: 1 }, 3] }, [240], ['1']],
  ];
  for (const [params, ws, written] of across) {
    const svg = build(params).svg;
    assert.deepEqual(widths(svg), ws, JSON.stringify(params));
    const values = [...svg.matchAll(/fill="var\(--ink\)">([^<]*)</g)].map((m) => m[1]);
    assert.deepEqual(values, written, JSON.stringify(params));
  }
  assert.match(build({ max: 50, bars: [{ label: 'a', value: 100 }] }).svg, /<text x="596" y="41"[^>]*>100</, 'the value follows the bar past the track');

  const v = build({ orientation: 'v', bars: [{ label: 'a', value: -4 }, { label: 'b', value: 2 }] }, { animate: 'none' }).svg;
  assert.deepEqual(heights(v), [[221, 1], [42, 180]]);
  assert.match(v, /<text x="52" y="215"[^>]*>-4</);
  assert.match(v, /^<svg viewBox="0 0 188 268"[^>]*><line x1="24" y1="222" x2="164" y2="222" stroke="var\(--ink-dim\)" stroke-width="1"\/>/);
  assert.equal(viewBoxOf(build({ orientation: 'v', note: 'n' }).svg), '0 0 104 292');
  assert.equal(viewBoxOf(build({}).svg), '0 0 416 74');
  assert.doesNotMatch(build({ bars: [{ value: 1 }] }).svg, /ink-dim/, 'a nameless bar writes no name');
});
