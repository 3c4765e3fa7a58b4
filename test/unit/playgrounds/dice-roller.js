import test from 'node:test';
import assert from 'node:assert/strict';
import family, { diceSetup } from '../../../src/lib/playgrounds/dice-roller.js';
import { buildInstance } from '../../../src/lib/playgrounds/index.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const rows = (w) => w.qa('chart')[0].querySelectorAll('.pg-dr-row');
const width = (r) => r.querySelector('.pg-dr-fill').style.width;
const row = (w, total) => [...rows(w)].find((r) => r.firstChild.textContent === String(total));

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Two dice — why 7 wins', 'One d20']);
});

test('dice and sides coerce: rounded, clamped, 0 or not a number to the defaults; colours by pattern', () => {
  const cases = [
    [{}, { dice: 2, sides: 6, colour: '#22d3ee' }],
    [{ dice: 0, sides: 0 }, { dice: 2, sides: 6, colour: '#22d3ee' }],
    [{ dice: 'many', sides: 'warm', colour: 'red' }, { dice: 2, sides: 6, colour: '#22d3ee' }],
    [{ dice: '3', sides: 12.6, colour: '#abc' }, { dice: 3, sides: 13, colour: '#abc' }],
    [{ dice: 9, sides: 100, colour: '#12345' }, { dice: 4, sides: 20, colour: '#22d3ee' }],
    [{ dice: -3, sides: 1, colour: '#ff000080' }, { dice: 1, sides: 2, colour: '#ff000080' }],
  ];
  for (const [params, want] of cases) assert.deepEqual(diceSetup(params), want, JSON.stringify(params));
  // Four d20 run 4..80, one die one row per face.
  assert.equal(rows(mount('dice-roller', { dice: 4, sides: 20 })).length, 77);
  assert.deepEqual([...rows(mount('dice-roller', { dice: 1, sides: 6 }))].map((r) => r.firstChild.textContent), ['1', '2', '3', '4', '5', '6']);
});

test('rolling counts totals, shares and bar widths; the batch adds 1000; Reset clears', () => {
  // Two d6: 0.99 → 6, 0 → 1 (total 7); then 0.5 → 4 twice (total 8).
  const w = mount('dice-roller', { dice: 2, sides: 6 }, { random: [0.99, 0, 0.5, 0.5, 0.99, 0, 0.99, 0] });
  assert.equal(w.text('last'), '—');
  assert.equal(row(w, 7).lastChild.textContent, '0');
  w.click(w.q('once'));
  assert.equal(w.text('last'), '7');
  assert.equal(w.text('total'), '1');
  assert.equal(row(w, 7).lastChild.textContent, '1 (100.0%)');
  assert.equal(width(row(w, 7)), '100%');
  w.click(w.q('once'));
  assert.equal(w.text('last'), '8');
  assert.equal(row(w, 8).lastChild.textContent, '1 (50.0%)');
  assert.equal(row(w, 2).lastChild.textContent, '0 (0.0%)');
  assert.equal(width(row(w, 2)), '0%');
  w.click(w.q('once'));
  w.click(w.q('once'));
  assert.equal(width(row(w, 8)), '33.33%');
  assert.equal(row(w, 7).lastChild.textContent, '3 (75.0%)');

  w.click(w.q('batch'));
  assert.equal(w.text('total'), '1004');
  const counts = [...rows(w)].map((r) => Number(r.lastChild.textContent.split(' ')[0]));
  assert.equal(counts.reduce((a, b) => a + b, 0), 1004);
  const top = Math.max(...counts);
  assert.equal(width(row(w, counts.indexOf(top) + 2)), '100%');
  assert.match(w.text('last'), /^([2-9]|1[0-2])$/);

  w.click(w.q('reset'));
  assert.equal(w.text('last'), '—');
  assert.equal(w.text('total'), '0');
  assert.ok([...rows(w)].every((r) => r.lastChild.textContent === '0' && width(r) === '0%'));
});

test('the default colour follows the accent; an own colour stays; reduced motion drops the fill transition', () => {
  const teal = buildInstance('dice-roller', { accent: 'amber' }, 'w1').css;
  assert.match(teal, /#fcd34d66/);
  assert.doesNotMatch(teal, /#22d3ee/i);
  const own = buildInstance('dice-roller', { accent: 'amber', colour: '#abc' }, 'w1').css;
  assert.match(own, /linear-gradient\(90deg,#aabbcc88,#abc\)/);
  assert.match(own, /#w1\.pg-dr-reduce \.pg-dr-fill\{transition:none\}/);
  assert.ok(mount('dice-roller', {}, { reduced: true }).root.classList.contains('pg-dr-reduce'));
  assert.ok(!mount('dice-roller', {}).root.classList.contains('pg-dr-reduce'));
  // A title is escaped and drawn first.
  const w = mount('dice-roller', { title: '<b>Odds</b>' });
  assert.equal(w.root.querySelector('.pg-stage').firstChild.textContent, '<b>Odds</b>');
});
