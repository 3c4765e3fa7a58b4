import test from 'node:test';
import assert from 'node:assert/strict';
import family, { wheelOptions } from '../../../src/lib/playgrounds/wheel-spinner.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const angleOf = (w) => Number(/rotate\((-?[\d.]+)deg\)/.exec(w.q('wheel').style.transform)[1]);
// The wedge whose span holds the pointer (twelve o'clock) at the wheel's angle.
const underPointer = (w, n) => Math.floor((((-angleOf(w)) % 360 + 360) % 360 + 1e-9) / (360 / n)) % n;
const winnerText = (w) => w.q('out').querySelector('b')?.textContent;

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['What\'s for dinner?', 'Yes / No / Ask again']);
});

test('options: text, trimmed, blanks dropped, at most eight, padded to two', () => {
  const cases = [
    [undefined, ['Option 1', 'Option 2']],
    [['Pizza'], ['Pizza', 'Option 2']],
    [[' a ', '', '  ', 3, null, 'b', '', 'c'], ['a', '3', 'b', 'c']],
    [['1', '2', '3', '4', '5', '6', '7', '8', '9'], ['1', '2', '3', '4', '5', '6', '7', '8']],
  ];
  for (const [given, want] of cases) assert.deepEqual(wheelOptions(given), want, JSON.stringify(given));
  const w = mount('wheel-spinner', { options: ['a', '', 'b', ' ', 'c', 'd', '', 'e'] });
  assert.equal(w.q('wheel').querySelectorAll('path').length, 5);
});

test('wedges start at twelve o\'clock, labels sit at 0.62 r, turn the right way up and cut at 14 characters', () => {
  const w = mount('wheel-spinner', { options: ['North', 'A very long option name', 'South', 'West'] });
  const paths = w.q('wheel').querySelectorAll('path');
  assert.equal(paths[0].getAttribute('d'), 'M100,100 L100.00,10.00 A90,90 0 0,1 190.00,100.00 Z');
  assert.equal(paths[0].getAttribute('fill'), '#2dd4bf');
  const texts = [...w.q('wheel').querySelectorAll('text')];
  assert.deepEqual(texts.map((t) => t.textContent), ['North', 'A very long o…', 'South', 'West']);
  // Wedge 0's middle is 45°, wedge 1's 135° (turned by 180° more), wedge 3's 315°.
  assert.deepEqual(texts.map((t) => t.getAttribute('transform').split(' ')[0]), ['rotate(45', 'rotate(315', 'rotate(405', 'rotate(315']);
  assert.equal(texts[0].getAttribute('x'), (100 + 55.8 * Math.SQRT1_2).toFixed(2));
  // Two options: half wheels, no large arc; one option over 180° cannot occur because of the padding.
  const two = mount('wheel-spinner', { options: ['Yes'] });
  assert.deepEqual([...two.q('wheel').querySelectorAll('text')].map((t) => t.textContent), ['Yes', 'Option 2']);
});

test('every spin turns forwards and announces the wedge under the pointer, from the second spin on too', () => {
  const n = 5;
  // Winners 3, 1, 1, 1, 4, 0 with 5, 7, 6, 5, 5, 7 turns: the same winner twice in a row needs whole turns only.
  const w = mount('wheel-spinner', { options: ['A', 'B', 'C', 'D', 'E'] }, { random: [0.7, 0, 0.3, 0.9, 0.2, 0.5, 0.3, 0.1, 0.9, 0.1, 0.1, 0.8] });
  let last = angleOf(w);
  assert.equal(last, 0);
  const seen = [];
  for (let spin = 0; spin < 6; spin++) {
    w.click(w.q('spin'));
    assert.equal(w.text('out'), 'Spinning…');
    assert.equal(w.q('spin').disabled, true);
    const now = angleOf(w);
    assert.ok(now - last >= 5 * 360 && now - last < 8 * 360, 'forwards by 5 to 8 turns: ' + (now - last));
    last = now;
    w.clock.tick(4300);
    assert.equal(w.q('spin').disabled, false);
    assert.equal(winnerText(w), ['A', 'B', 'C', 'D', 'E'][underPointer(w, n)], 'spin ' + spin);
    seen.push(winnerText(w));
  }
  assert.deepEqual(seen, ['D', 'B', 'B', 'B', 'E', 'A']);
});

test('a second click while spinning is ignored; the transition end finishes once, before the fallback', () => {
  const w = mount('wheel-spinner', { options: ['<x>', 'y'] }, { random: [0, 0, 0.9, 0.9] });
  w.click(w.q('spin'));
  const first = angleOf(w);
  w.click(w.q('spin'));
  assert.equal(angleOf(w), first);
  const end = new w.win.Event('transitionend', { bubbles: true });
  w.q('wheel').dispatchEvent(end);
  assert.equal(w.q('out').innerHTML, '→ <b>&lt;x&gt;</b>');
  assert.equal(w.clock.pending(), 0);
  w.clock.tick(5000);
  assert.equal(w.q('out').innerHTML, '→ <b>&lt;x&gt;</b>');
  // The next spin starts from where the wheel stopped; removing the widget mid-spin ends the fallback.
  w.click(w.q('spin'));
  assert.ok(angleOf(w) > first);
  w.root.remove();
  w.clock.tick(4300);
  assert.equal(w.text('out'), 'Spinning…');
  assert.equal(w.clock.pending(), 0);
});

test('with reduced motion the winner is shown at once, under the pointer, with no transition', () => {
  const w = mount('wheel-spinner', { options: ['A', 'B', 'C'] }, { reduced: true, random: [0.5, 0.9] });
  assert.ok(w.root.classList.contains('pg-ws-reduce'));
  assert.match(w.inst.css, /#w1\.pg-ws-reduce \.pg-ws-wheel\{transition:none\}/);
  w.click(w.q('spin'));
  assert.equal(winnerText(w), 'B');
  assert.equal(underPointer(w, 3), 1);
  assert.equal(w.q('spin').disabled, false);
  w.click(w.q('spin'));
  assert.equal(winnerText(w), 'C');
  assert.equal(underPointer(w, 3), 2);
  assert.equal(w.clock.pending(), 0);
});
