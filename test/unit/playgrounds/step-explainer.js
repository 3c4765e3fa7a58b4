import test from 'node:test';
import assert from 'node:assert/strict';
import family, { usableSteps } from '../../../src/lib/playgrounds/step-explainer.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const steps = [{ heading: 'One', body: 'First <b>' }, { heading: '  ' }, { heading: 'Two' }, { heading: 'Three', body: 'Last' }];
const view = (w) => ({
  h: w.text('h'), b: w.text('b'), out: w.q('card').classList.contains('is-out'), prev: w.q('prev').disabled, next: [w.text('next'), w.q('next').disabled],
  count: w.text('count'), dots: w.qa('dot').map((d) => (d.classList.contains('is-on') ? 'on' : d.classList.contains('is-done') ? 'done' : '-')).join(' '),
});

test('the family keeps the contract over its presets and Blank; no step shows the empty card and the start label', () => {
  checkContract(family, ['How bread rises', 'Make a case in four steps']);
  const w = mount('step-explainer', { steps: [{ heading: '' }], startLabel: 'Go' });
  assert.deepEqual([w.text('h'), w.text('b'), w.text('next'), w.text('count')], ['', '', 'Go', '']);
  assert.equal(mount('step-explainer', { steps: [], startLabel: '' }).text('next'), 'Start');
});

test('usable steps: the first twelve, blank headings dropped; dots labelled by number and heading', () => {
  assert.deepEqual(usableSteps(steps).map((s) => s.heading), ['One', 'Two', 'Three']);
  assert.equal(usableSteps(Array.from({ length: 14 }, (_, i) => ({ heading: 'H' + i }))).length, 12);
  assert.deepEqual(usableSteps([{ heading: 7 }, { heading: {} }, 'x']), [{ heading: '7', body: '' }]);
  const w = mount('step-explainer', { steps });
  assert.deepEqual(w.qa('dot').map((d) => d.getAttribute('aria-label')), ['Step 1: One', 'Step 2: Two', 'Step 3: Three']);
});

test('opening on step 1 at once; Next fades out, swaps after 180 ms; the last step reads Done ✓ and is disabled', () => {
  const w = mount('step-explainer', { steps, startLabel: 'Begin' });
  assert.deepEqual(view(w), { h: 'One', b: 'First <b>', out: false, prev: true, next: ['Next ›', false], count: 'Step 1 of 3', dots: 'on - -' });
  w.click(w.q('next'));
  assert.deepEqual([view(w).h, view(w).out, view(w).count, view(w).dots], ['One', true, 'Step 2 of 3', 'done on -']);
  w.clock.tick(179);
  assert.equal(w.text('h'), 'One');
  w.clock.tick(1);
  assert.deepEqual([view(w).h, view(w).b, view(w).out], ['Two', '', false]);
  // A click during the fade lands on the latest step only.
  w.click(w.q('next'));
  w.clock.tick(100);
  w.click(w.q('prev'));
  w.clock.tick(180);
  assert.deepEqual([view(w).h, view(w).count], ['Two', 'Step 2 of 3']);
  w.click(w.qa('dot')[2]);
  w.clock.tick(180);
  assert.deepEqual(view(w), { h: 'Three', b: 'Last', out: false, prev: false, next: ['Done ✓', true], count: 'Step 3 of 3', dots: 'done done on' });
});

test('arrow keys on a dot move one step and the focus; they stop at the ends', () => {
  const w = mount('step-explainer', { steps }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-sx-reduce'));
  const dots = w.qa('dot');
  dots[0].focus();
  assert.equal(w.key(dots[0], 'ArrowRight').defaultPrevented, true);
  assert.deepEqual([view(w).h, view(w).out, w.doc.activeElement === dots[1]], ['Two', false, true]);
  w.key(dots[1], 'ArrowRight');
  w.key(dots[2], 'ArrowRight');
  assert.deepEqual([view(w).count, w.doc.activeElement === dots[2]], ['Step 3 of 3', true]);
  w.key(dots[2], 'ArrowLeft');
  assert.deepEqual([view(w).h, w.doc.activeElement === dots[1]], ['Two', true]);
  assert.equal(w.key(dots[1], 'Enter').defaultPrevented, false);
  assert.equal(w.clock.pending(), 0);
  // A single usable step opens finished.
  const one = mount('step-explainer', { steps: [{ heading: 'Only' }, { heading: '' }] });
  assert.deepEqual([view(one).next, view(one).prev, view(one).count], [['Done ✓', true], true, 'Step 1 of 1']);
});
