import { test } from 'node:test';
import assert from 'node:assert/strict';
import family, { build, layout } from '../../src/lib/figures/flow-decision.js';
import { contractFaults } from '../../src/lib/figures/registry.js';

const FONT = 'font-family="var(--font-display), system-ui, sans-serif"';
const centres = (nodes, edges = []) => Object.fromEntries([...layout(nodes, edges).place].map(([id, p]) => [id, [p.x, p.y]]));

test('flowchart keeps the figure contract for every preset and animation', () => {
  assert.deepEqual(contractFaults(family), []);
  const { nodes, edges } = family.meta.presets[0].params;
  assert.deepEqual(centres(nodes, edges), { a: [164, 49], b: [164, 159], c: [84, 269], d: [244, 269], e: [164, 379] });
  const svg = build(family.meta.presets[0].params).svg;
  assert.match(svg, /^<svg viewBox="0 0 328 428"/);
  assert.match(svg, /<polyline points="164,134 224,159 164,184 104,159 164,134"/);
  assert.match(svg, />yes<\/text>/);
});

test('flowchart: exact output for a loop back to the start, an unreached node and an unknown target', () => {
  const params = {
    nodes: [{ id: 'a', text: 'S', kind: 'start' }, { id: 'b', text: 'Q?', kind: 'decision' }, { id: 'z', text: 'lone' }],
    edges: [{ from: 'a', to: 'b', label: 'go' }, { from: 'b', to: 'a' }, { from: 'a', to: 'ghost' }],
  };
  assert.equal(build(params, { animate: 'none' }).svg,
    '<svg viewBox="0 0 168 318" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">'
    + '<g><line x1="84" y1="74" x2="84" y2="134" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<polyline points="80.16,126.98 84,134 87.84,126.98" fill="none" stroke="var(--ink)" stroke-width="2"/>'
    + '<text x="84" y="98" ' + FONT + ' font-size="13" text-anchor="middle" fill="var(--ink)">go</text></g>'
    + '<g><line x1="84" y1="134" x2="84" y2="74" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<polyline points="87.84,81.02 84,74 80.16,81.02" fill="none" stroke="var(--ink)" stroke-width="2"/></g>'
    + '<g><rect x="24" y="24" width="120" height="50" rx="25" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="84" y="53" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">S</text></g>'
    + '<g><polyline points="84,134 144,159 84,184 24,159 84,134" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="84" y="163" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">Q?</text></g>'
    + '<g><rect x="24" y="244" width="120" height="50" rx="8" fill="none" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
    + '<text x="84" y="273" ' + FONT + ' font-size="12" text-anchor="middle" fill="var(--ink)">lone</text></g>'
    + '</svg>');
});

test('flowchart: rows by first-reached depth, start choice and dropped entries', () => {
  const n = (id, kind) => ({ id, text: id, kind });
  // no start node: the first node leads; a later edge to a reached node keeps the first depth
  assert.deepEqual(centres([n('x'), n('y'), n('w')], [{ from: 'x', to: 'y' }, { from: 'y', to: 'w' }, { from: 'x', to: 'w' }]),
    { x: [164, 49], y: [84, 159], w: [244, 159] });
  // the start kind wins over list order; edges from unknown nodes are ignored; two unreached nodes get a row each
  assert.deepEqual(centres([n('p'), n('s', 'start'), n('q')], [{ from: 'ghost', to: 'p' }, { from: 's', to: 'nowhere' }]),
    { s: [84, 49], p: [84, 159], q: [84, 269] });
  const svg = build({ nodes: [{ text: 'no id' }, null, n('a'), { id: 'a', text: 'again' }], edges: [null, 'x', { from: 'a', to: 'b' }] }, { animate: 'none' }).svg;
  assert.equal(svg.match(/<rect/g).length, 1);
  assert.doesNotMatch(svg, /no id|again|<line/);
  assert.match(svg, /^<svg viewBox="0 0 168 98"/);
});

test('flowchart: no nodes gives an empty chart with a valid view box', () => {
  for (const params of [{}, { nodes: 'x', edges: 'y' }, null]) {
    const svg = build(params, { animate: 'none' }).svg;
    assert.match(svg, /^<svg viewBox="0 0 168 48"/);
    assert.doesNotMatch(svg, /<(rect|line|polyline)/);
  }
});
