import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/reaction-timer.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const state = (w) => [w.q('pad').className.replace('pg-rt-pad', '').trim(), w.text('pad'), w.q('out').innerHTML];

test('the family keeps the contract over its presets and Blank', () => {
  checkContract(family, ['Test your reflexes', 'Faster than average?']);
  const w = mount('reaction-timer', { title: 'Go <fast>' });
  assert.equal(w.root.querySelector('.pg-rt-title').textContent, 'Go <fast>');
  assert.deepEqual([w.q('pad').getAttribute('role'), w.q('pad').getAttribute('tabindex'), w.q('pad').getAttribute('aria-live')], ['button', '0', 'polite']);
  assert.deepEqual(state(w), ['', 'Tap to start', 'Tap the pad and wait for green.']);
});

test('a round: amber wait of 1000 + random·2000 ms, then green, then the time in ms and the best', () => {
  // 0.5 → a wait of 2000 ms; 0 → 1000 ms; 0.9999 → 2999 ms.
  const w = mount('reaction-timer', {}, { random: [0.5, 0, 0.9999] });
  w.click(w.q('pad'));
  assert.deepEqual(state(w), ['is-wait', 'Wait for green…', 'Hold on… don’t jump the gun.']);
  w.clock.tick(1999);
  assert.equal(w.text('pad'), 'Wait for green…');
  w.clock.tick(1);
  assert.deepEqual(state(w).slice(0, 2), ['is-go', 'TAP!']);
  w.clock.tick(231);
  w.click(w.q('pad'));
  assert.deepEqual(state(w), ['', 'Tap to go again', 'Reaction: <b>231 ms</b>. Best: <b>231 ms</b>.']);

  // Slower: the best stays; the wait is 1000 ms at the lower end.
  w.click(w.q('pad'));
  assert.equal(w.q('out').innerHTML, 'Hold on… don’t jump the gun. Best: <b>231 ms</b>.');
  w.clock.tick(1000);
  assert.equal(w.text('pad'), 'TAP!');
  w.clock.tick(305);
  w.click(w.q('pad'));
  assert.equal(w.q('out').innerHTML, 'Reaction: <b>305 ms</b>. Best: <b>231 ms</b>.');

  // Keyboard: Space and Enter act and their default is prevented; the wait tops out at 2999 ms.
  assert.equal(w.key(w.q('pad'), ' ').defaultPrevented, true);
  w.clock.tick(2998);
  assert.equal(w.text('pad'), 'Wait for green…');
  w.clock.tick(1);
  w.clock.tick(198);
  assert.equal(w.key(w.q('pad'), 'Enter').defaultPrevented, true);
  assert.equal(w.q('out').innerHTML, 'Reaction: <b>198 ms</b>. Best: <b>198 ms</b>.');
  assert.equal(w.key(w.q('pad'), 'a').defaultPrevented, false);
  assert.equal(w.text('pad'), 'Tap to go again');
});

test('a tap during amber records nothing, cancels the switch to green and keeps the best', () => {
  const w = mount('reaction-timer', {}, { random: [0, 0, 0] });
  w.click(w.q('pad'));
  w.clock.tick(1000);
  w.clock.tick(250);
  w.click(w.q('pad'));
  w.click(w.q('pad'));
  w.clock.tick(400);
  w.click(w.q('pad'));
  assert.deepEqual(state(w), ['is-early', 'Too soon — tap to retry', 'You tapped before green. Best: <b>250 ms</b>.']);
  assert.equal(w.clock.pending(), 0);
  w.clock.tick(5000);
  assert.equal(w.text('pad'), 'Too soon — tap to retry');
  // The next tap starts a fresh round, and an early tap before any time shows no best line.
  const fresh = mount('reaction-timer', {});
  fresh.click(fresh.q('pad'));
  fresh.click(fresh.q('pad'));
  assert.equal(fresh.q('out').innerHTML, 'You tapped before green.');
  fresh.click(fresh.q('pad'));
  assert.equal(state(fresh)[0], 'is-wait');
});

test('the pending switch ends when the widget leaves the page or its script runs again; reduced motion drops the fade', () => {
  const gone = mount('reaction-timer', {}, { random: [0] });
  gone.click(gone.q('pad'));
  gone.root.remove();
  gone.clock.tick(1000);
  assert.equal(gone.text('pad'), 'Wait for green…');
  assert.equal(gone.clock.pending(), 0);

  const w = mount('reaction-timer', {}, { random: [0, 0] , reduced: true });
  assert.ok(w.root.classList.contains('pg-rt-reduce'));
  assert.match(w.inst.css, /#w1\.pg-rt-reduce \.pg-rt-pad\{transition:none\}/);
  w.click(w.q('pad'));
  w.run();
  w.clock.tick(3000);
  assert.equal(w.text('pad'), 'Wait for green…');
  assert.equal(w.clock.pending(), 0);
});
