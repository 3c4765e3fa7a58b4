import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { buildPlacementGrid, buildHeightRow } from '../../app/ui/lib/placementGrid.js';

const { window: win } = new JSDOM('<!doctype html><body></body>');
const doc = win.document;
const pressed = (row) => [...row.querySelectorAll('button')].filter((b) => b.getAttribute('aria-pressed') === 'true').map((b) => b.dataset.value);

test('placement tiles: a missing placement becomes standard; a click writes, reports and moves the mark', () => {
  const state = {};
  const seen = [];
  const grid = buildPlacementGrid(state, (v) => seen.push(v), doc);
  assert.equal(state.placement, 'standard');
  assert.deepEqual([...grid.querySelectorAll('.be-pl')].map((b) => b.textContent), ['Standard', 'Wide', 'Left', 'Right']);
  assert.deepEqual(pressed(grid), ['standard']);
  grid.querySelector('[data-value="left"]').click();
  assert.equal(state.placement, 'left');
  assert.deepEqual(seen, ['left']);
  assert.deepEqual(pressed(grid), ['left']);
  assert.equal(grid.querySelector('.on').dataset.value, 'left');
  // without a callback the value is still written
  const block = { placement: 'wide' };
  const g2 = buildPlacementGrid(block, undefined, doc);
  assert.deepEqual(pressed(g2), ['wide']);
  g2.querySelector('[data-value="right"]').click();
  assert.equal(block.placement, 'right');
});

test('height row: auto deletes the cap, others set it; an unknown cap shows as auto', () => {
  const b = { heightCap: 'huge' };
  let n = 0;
  const row = buildHeightRow(b, 'Height', () => { n += 1; }, doc);
  assert.deepEqual(pressed(row), ['auto']);
  row.querySelector('[data-value="medium"]').click();
  assert.equal(b.heightCap, 'medium');
  row.querySelector('[data-value="auto"]').click();
  assert.equal(Object.hasOwn(b, 'heightCap'), false);
  assert.equal(n, 2);
});
