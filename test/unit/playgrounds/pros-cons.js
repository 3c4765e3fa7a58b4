import test from 'node:test';
import assert from 'node:assert/strict';
import family, { points } from '../../../src/lib/playgrounds/pros-cons.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const view = (w) => [w.q('bar-pro').style.width || '50%', w.q('bar-con').style.width || '50%', w.text('tally'), w.text('verdict'), w.q('verdict').className];
const side = (w, s) => w.qa('point').filter((p) => p.getAttribute('data-side') === s);

test('the family keeps the contract over its presets and Blank; no point leaves an even, untouched balance', () => {
  checkContract(family, ['Should I get a dog?', 'Remote vs office']);
  const w = mount('pros-cons', { pros: [' ', 3], cons: [] });
  assert.deepEqual([w.qa('point').length, ...view(w)], [0, '50%', '50%', '0 pros · 0 cons', 'Too close to call', 'pg-pc-verdict']);
});

test('points: non-blank text only, at most eight a side', () => {
  assert.deepEqual(points(['a', '', '  ', null, 7, 'b']), ['a', 'b']);
  assert.equal(points(Array.from({ length: 10 }, (_, i) => 'p' + i)).length, 8);
});

test('ticking tips the bar, the tally (singular and plural) and the verdict; unticking brings it back', () => {
  const w = mount('pros-cons', { pros: ['Cheap <b>', 'Fast'], cons: ['Ugly', 'Loud', 'Big'] });
  const [p1, p2] = side(w, 'pro');
  const [c1, c2, c3] = side(w, 'con');
  assert.equal(p1.textContent, 'Cheap <b>');
  w.click(p1);
  assert.deepEqual([p1.getAttribute('aria-pressed'), ...view(w)], ['true', '100%', '0%', '1 pro · 0 cons', 'Leaning yes', 'pg-pc-verdict lean-pro']);
  w.click(c1);
  w.click(c2);
  assert.deepEqual(view(w), ['33%', '67%', '1 pro · 2 cons', 'Leaning no', 'pg-pc-verdict lean-con']);
  w.click(p2);
  assert.deepEqual(view(w), ['50%', '50%', '2 pros · 2 cons', 'Too close to call', 'pg-pc-verdict']);
  w.click(c3);
  assert.deepEqual(view(w).slice(0, 3), ['40%', '60%', '2 pros · 3 cons']);
  for (const b of [p1, p2, c1, c2, c3]) w.click(b);
  assert.deepEqual([p1.getAttribute('aria-pressed'), ...view(w)], ['false', '50%', '50%', '0 pros · 0 cons', 'Too close to call', 'pg-pc-verdict']);
  const r = mount('pros-cons', family.presets[1].params, { reduced: true });
  assert.ok(r.root.classList.contains('pg-pc-reduce'));
});
