import test from 'node:test';
import assert from 'node:assert/strict';
import family, { abState } from '../../../src/lib/playgrounds/toggle-ab.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const view = (w) => ({
  pressed: [w.q('a'), w.q('b')].map((b) => (b.classList.contains('is-active') ? 'on' : '-') + '/' + b.getAttribute('aria-pressed')),
  accent: w.root.style.getPropertyValue('--pg-ab-accent'),
  rows: [...w.q('readouts').children].map((r) => r.querySelector('dt').textContent + '=' + r.querySelector('dd').textContent),
  caption: w.text('caption'),
});

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Cloud vs on-device', 'Film vs digital']);
});

test('switching back and forth swaps readouts, caption and accent together', () => {
  const w = mount('toggle-ab', {
    stateA: { label: 'A <1>', accent: '#fbbf24', readouts: [{ label: 'Speed', value: '<fast>' }, { label: 'Cost', value: 'high' }], caption: 'First' },
    stateB: { label: 'B', readouts: [], caption: 'Only a caption' },
  });
  assert.equal(w.text('a'), 'A <1>');
  assert.deepEqual(view(w), { pressed: ['on/true', '-/false'], accent: '#fbbf24', rows: ['Speed=<fast>', 'Cost=high'], caption: 'First' });
  w.click(w.q('b'));
  assert.deepEqual(view(w), { pressed: ['-/false', 'on/true'], accent: '#22d3ee', rows: [], caption: 'Only a caption' });
  w.click(w.q('a'));
  assert.deepEqual(view(w).rows, ['Speed=<fast>', 'Cost=high']);
});

test('a missing state is an empty one with the cyan accent; readouts cut at six', () => {
  assert.deepEqual(abState(undefined), { label: '', accent: '#22d3ee', readouts: [], caption: '' });
  assert.equal(abState({ readouts: Array.from({ length: 8 }, () => ({ label: 'l', value: 'v' })) }).readouts.length, 6);
  const w = mount('toggle-ab', { stateA: { label: 'Only A', caption: 'c' } });
  w.click(w.q('b'));
  assert.deepEqual([w.text('b'), view(w).rows, view(w).caption, view(w).accent], ['', [], '', '#22d3ee']);
});
