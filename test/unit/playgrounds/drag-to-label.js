import test from 'node:test';
import assert from 'node:assert/strict';
import family, { labelTargets } from '../../../src/lib/playgrounds/drag-to-label.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const targets = [
  { label: 'Flower', x: 50, y: 10, hint: 'Top' },
  { label: 'Stem', x: '40', y: 'mid' },
  { label: 'Roots', x: 150, y: -5, hint: 'Below <ground>' },
];
const label = (w, name) => w.qa('label').find((l) => l.textContent === name);
const spot = (w, n) => w.qa('target')[n - 1];
const boardView = (w) => w.qa('target').map((t) => t.getAttribute('aria-label') + (t.classList.contains('is-right') ? ' ✓' : t.classList.contains('is-wrong') ? ' ✗' : ''));

test('the family keeps the contract over its presets and Blank; no target still checks to 0 of 0', () => {
  checkContract(family, ['Parts of a plant']);
  const w = mount('drag-to-label', { targets: [{ hint: 'no label' }, 'x'], prompt: '' });
  assert.deepEqual([w.qa('label').length, w.qa('target').length, w.root.querySelector('.pg-dl-prompt').textContent], [0, 0, 'Place each label on its target.']);
  w.click(w.q('check'));
  assert.equal(w.text('status'), '0 of 0 correct. All labels are in place.');
  assert.equal(mount('drag-to-label', {}).root.querySelector('.pg-dl-prompt').textContent, 'Place each label on the matching target.');
});

test('targets: the first ten, labelled ones only, positions clamped with 50 for the unreadable; the palette is reversed', () => {
  assert.deepEqual(labelTargets(targets).map((t) => [t.x, t.y]), [[50, 10], [40, 50], [100, 0]]);
  const eleven = Array.from({ length: 11 }, (_, i) => ({ label: i === 0 ? '' : 'L' + i }));
  assert.deepEqual(labelTargets(eleven).map((t) => t.label), ['L1', 'L2', 'L3', 'L4', 'L5', 'L6', 'L7', 'L8', 'L9']);
  const w = mount('drag-to-label', { targets, image: 'plant.png?a="b"', alt: 'A <plant>' });
  assert.deepEqual(w.qa('label').map((l) => l.textContent), ['Roots', 'Stem', 'Flower']);
  assert.deepEqual([w.q('board').classList.contains('is-blank'), w.q('board').querySelector('img').getAttribute('src'),
    w.q('board').querySelector('img').getAttribute('alt'), w.q('board').querySelector('img').getAttribute('loading')], [false, 'plant.png?a="b"', 'A <plant>', 'lazy']);
  assert.deepEqual(w.qa('target').map((t) => [t.style.left, t.style.top, t.textContent]), [['50%', '10%', '1'], ['40%', '50%', '2'], ['100%', '0%', '3']]);
  assert.ok(mount('drag-to-label', { targets }).q('board').classList.contains('is-blank'));
});

test('tap to select and place; a label moves between targets and displaces what was there', () => {
  const w = mount('drag-to-label', { targets });
  w.click(spot(w, 1));
  assert.deepEqual(boardView(w), ['Target 1, empty', 'Target 2, empty', 'Target 3, empty']);
  w.click(label(w, 'Stem'));
  assert.deepEqual([label(w, 'Stem').getAttribute('aria-pressed'), label(w, 'Roots').getAttribute('aria-pressed'), w.text('status')],
    ['true', 'false', 'Selected Stem. Choose a target.']);
  w.click(label(w, 'Roots'));
  assert.equal(label(w, 'Stem').getAttribute('aria-pressed'), 'false');
  w.click(spot(w, 1));
  assert.deepEqual([boardView(w)[0], w.text('status'), label(w, 'Roots').classList.contains('is-placed'), label(w, 'Roots').getAttribute('aria-pressed')],
    ['Target 1, Roots', 'Roots placed. Choose another label.', true, 'false']);
  // With nothing selected a target tap does nothing.
  w.click(spot(w, 2));
  assert.equal(boardView(w)[1], 'Target 2, empty');
  w.click(label(w, 'Roots'));
  w.click(spot(w, 3));
  assert.deepEqual(boardView(w), ['Target 1, empty', 'Target 2, empty', 'Target 3, Roots']);
  w.click(label(w, 'Flower'));
  w.click(spot(w, 3));
  assert.deepEqual([boardView(w)[2], label(w, 'Roots').classList.contains('is-placed'), label(w, 'Flower').classList.contains('is-placed')],
    ['Target 3, Flower', false, true]);
  assert.equal(spot(w, 3).querySelector('.pg-dl-placed').textContent, 'Flower');
});

test('dragging places too; check marks right and wrong with the first wrong target\'s hint; solution and reset', () => {
  const w = mount('drag-to-label', { targets });
  assert.equal(w.drag(label(w, 'Roots'), spot(w, 1)), true);
  w.drag(label(w, 'Flower'), spot(w, 3));
  w.drag(label(w, 'Stem'), spot(w, 2));
  assert.deepEqual(boardView(w), ['Target 1, Roots', 'Target 2, Stem', 'Target 3, Flower']);
  // Dropping a placed label on a second target moves it.
  w.drag(label(w, 'Stem'), spot(w, 1));
  assert.deepEqual(boardView(w), ['Target 1, Stem', 'Target 2, empty', 'Target 3, Flower']);
  w.click(w.q('check'));
  assert.deepEqual(boardView(w), ['Target 1, Stem ✗', 'Target 2, empty ✗', 'Target 3, Flower ✗']);
  assert.equal(w.text('status'), '0 of 3 correct. Hint: Top');
  // Placing clears the marks.
  w.drag(label(w, 'Flower'), spot(w, 1));
  assert.deepEqual(boardView(w), ['Target 1, Flower', 'Target 2, empty', 'Target 3, empty']);
  w.click(w.q('check'));
  // Target 2 has no hint, so the hint is target 3's.
  assert.equal(w.text('status'), '1 of 3 correct. Hint: Below <ground>');
  w.drag(label(w, 'Stem'), spot(w, 2));
  w.drag(label(w, 'Roots'), spot(w, 3));
  w.click(w.q('check'));
  assert.equal(w.text('status'), '3 of 3 correct. All labels are in place.');
  w.click(w.q('reset'));
  assert.deepEqual([boardView(w), w.text('status')], [['Target 1, empty', 'Target 2, empty', 'Target 3, empty'], 'Labels reset.']);
  assert.ok(w.qa('label').every((l) => !l.classList.contains('is-placed')));
  w.click(label(w, 'Stem'));
  w.click(w.q('hint'));
  assert.deepEqual([boardView(w), w.text('status'), label(w, 'Stem').getAttribute('aria-pressed')],
    [['Target 1, Flower ✓', 'Target 2, Stem ✓', 'Target 3, Roots ✓'], 'Solution shown.', 'false']);
  // A drop that carries no label does nothing.
  w.click(w.q('reset'));
  w.drag(w.q('check'), spot(w, 1));
  assert.equal(boardView(w)[0], 'Target 1, empty');
});
