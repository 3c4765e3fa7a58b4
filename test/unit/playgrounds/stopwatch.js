import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/stopwatch.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const dial = (w) => ({
  offset: w.q('ring').getAttribute('stroke-dashoffset'), ring: w.q('ring').getAttribute('stroke'), hand: w.q('hand').getAttribute('stroke'),
  time: w.text('time'), status: w.text('status'), accent: w.root.style.getPropertyValue('--pg-sw-accent'),
});
const shown = (w) => [...w.q('log').children].map((li) => li.classList.contains('is-shown'));
const run = (label, seconds, extra) => ({ label, seconds, ...extra });

test('the family keeps the contract over its presets and Blank; no run leaves the dial at rest', () => {
  checkContract(family, ['Dinner, two ways', 'Sprint vs marathon pace']);
  const w = mount('stopwatch', { runs: [] });
  assert.deepEqual([w.text('time'), w.text('status'), w.qa('run').length, w.text('reset')], ['0:00', 'Ready', 0, 'Reset']);
  w.click(w.q('reset'));
  assert.equal(w.text('status'), 'Ready');
  assert.equal(mount('stopwatch', { runs: [], resetLabel: '' }).text('reset'), 'Reset');
});

test('twelve marks; at rest the dial is empty and cyan', () => {
  const w = mount('stopwatch', { runs: [run('Go', 60)] });
  assert.equal(w.q('marks').children.length, 12);
  assert.deepEqual([...w.q('marks').children].slice(0, 2).map((m) => [m.getAttribute('x1'), m.getAttribute('y1'), m.getAttribute('y2')]),
    [['100.00', '16.00', '24.00'], ['142.00', '27.25', '34.18']]);
  assert.deepEqual(dial(w), { offset: '439.82', ring: '#22d3ee', hand: '#22d3ee', time: '0:00', status: 'Ready', accent: '#22d3ee' });
});

test('animation length is √target × 120 ms within 2–5 s; the dial, time and commentary follow', () => {
  const cases = [[120, 2000], [5400, 5008], [900, 3600]];
  for (const [seconds, ends] of cases) {
    const w = mount('stopwatch', { runs: [run('R', seconds)] });
    w.click(w.q('run'));
    w.clock.tick(ends - 16);
    assert.match(w.text('status'), /^Running — R$/, String(seconds));
    w.clock.tick(16);
    assert.equal(w.text('status').startsWith('Done — '), true, String(seconds));
    assert.equal(w.q('ring').getAttribute('stroke-dashoffset'), '0.00');
  }
  const stages = [{ at: 0, text: 'Start <now>' }, { at: 450, text: 'Half' }, { at: '900', text: 'End' }, { at: 1000, text: 'Never' }];
  const w = mount('stopwatch', { runs: [run('Quarter hour', 900, { stages })] });
  w.click(w.q('run'));
  assert.deepEqual(shown(w), [false, false, false, false]);
  w.clock.tick(16);
  assert.deepEqual(shown(w), [true, false, false, false]);
  assert.equal(w.q('log').firstChild.textContent, 'Start <now>');
  // Frames come every 16 ms: at 1792 ms the clock reads 448 s, just short of the 450 s line.
  w.clock.tick(1792 - 16);
  assert.deepEqual(dial(w), { offset: '220.89', ring: '#22d3ee', hand: '#fff', time: '7:28', status: 'Running — Quarter hour', accent: '#22d3ee' });
  assert.deepEqual(shown(w), [true, false, false, false]);
  w.clock.tick(16);
  assert.deepEqual(shown(w), [true, true, false, false]);
  assert.deepEqual([w.q('hand').getAttribute('x2'), Number(w.q('hand').getAttribute('y2')) > 169.9], ['99.02', true]);
  w.clock.tick(1800);
  assert.deepEqual(shown(w), [true, true, true, false]);
  assert.deepEqual([w.text('time'), w.text('status')], ['15:00', 'Done — 15:00']);
  assert.equal(w.clock.pending(), 0);
});

test('times show as m:ss or h:mm:ss; a new run mid-way restarts with its accent; Reset returns to cyan', () => {
  const w = mount('stopwatch', { runs: [run('Long', 5400, { accent: '#fbbf24' }), run('Short', -5, { accent: 'teal' }), run('Odd', 'x')] });
  w.click(w.qa('run')[0]);
  w.clock.tick(2000);
  assert.equal(w.text('time'), '36:00');
  w.click(w.qa('run')[1]);
  assert.deepEqual(w.qa('run').map((b) => b.classList.contains('is-active')), [false, true, false]);
  assert.deepEqual([dial(w).ring, dial(w).hand, dial(w).accent], ['teal', 'teal', 'teal']);
  w.clock.tick(2000);
  assert.deepEqual([w.text('time'), w.text('status')], ['0:00', 'Done — 0:00']);
  assert.equal(w.clock.pending(), 0);
  w.click(w.qa('run')[0]);
  w.clock.tick(6000);
  assert.equal(w.text('status'), 'Done — 1:30:00');
  w.click(w.q('reset'));
  assert.deepEqual(dial(w), { offset: '439.82', ring: '#22d3ee', hand: '#22d3ee', time: '0:00', status: 'Ready', accent: '#22d3ee' });
  assert.ok(w.qa('run').every((b) => !b.classList.contains('is-active') && !b.disabled));
  assert.equal(w.q('log').children.length, 0);
  // Removing the widget mid-run ends its frames.
  w.click(w.qa('run')[0]);
  w.clock.tick(100);
  w.root.remove();
  w.clock.tick(100);
  assert.equal(w.clock.pending(), 0);
});

test('reduced motion draws the finished dial at once with every line due by the target', () => {
  const stages = [{ at: 10, text: 'a' }, { at: 95, text: 'b' }, { at: 96, text: 'c' }];
  const w = mount('stopwatch', { runs: [run('Km', 95.8, { stages })] }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-sw-reduce'));
  w.click(w.q('run'));
  assert.deepEqual([w.q('ring').getAttribute('stroke-dashoffset'), w.text('time'), w.text('status')], ['0.00', '1:36', 'Done — 1:36']);
  assert.deepEqual(shown(w), [true, true, false]);
  assert.equal(w.clock.pending(), 0);
});
