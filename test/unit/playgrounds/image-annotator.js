import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanPins } from '../../../src/lib/playgrounds/image-annotator.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function anno(params, opts) {
  const w = mountPage('image-annotator', params, opts);
  const pins = w.roles('pin');
  const tap = (i) => pins[i].click();
  const states = () => pins.map((p) => (p.classList.contains('is-on') ? 'O' : p.classList.contains('is-seen') ? 's' : '-')).join('');
  return { ...w, pins, tap, states };
}

const three = { pins: [{ x: 0, y: 10, label: 'Left', note: 'on the edge' }, { x: 60, y: 'top', label: 'Mid' }, { label: 'Centre' }] };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = anno(family.presets[0].params);
  assert.match(w.root.querySelector('img').getAttribute('src'), /^data:image\/svg\+xml,%3Csvg/);
  assert.equal(w.text('panel'), 'Tap a pin to learn that part of the guitar.');
  assert.equal(w.text('tally'), '0 of 6 explored');
  assert.equal(anno(family.presets[1].params).root.querySelector('img').getAttribute('loading'), 'lazy');
});

test('pins: numbered, placed by percentage with 50 for missing or bad values, clamped; unlabelled ones dropped after the first 12', () => {
  const w = anno(three);
  assert.deepEqual(w.pins.map((p) => [p.textContent, p.style.left, p.style.top, p.getAttribute('aria-label')]),
    [['1', '0%', '10%', 'Left'], ['2', '60%', '50%', 'Mid'], ['3', '50%', '50%', 'Centre']]);
  assert.deepEqual(cleanPins([{ label: 'a', x: -10, y: 250 }, { label: '' }, { x: 5 }, 'p', { label: 'b', x: '30' }]).map((p) => [p.label, p.x, p.y]),
    [['a', 0, 100], ['b', 30, 50]]);
  const many = Array.from({ length: 14 }, (_, i) => ({ label: i === 3 ? '' : 'p' + i }));
  assert.equal(anno({ pins: many }).pins.length, 11);
  // No image: the blank grid stage; an image keeps its escaped source and alt text.
  assert.ok(w.role('stage').classList.contains('is-blank'));
  const img = anno({ ...three, image: '/images/posts/x/a "b".jpg', alt: 'A <b>' }).root.querySelector('img');
  assert.deepEqual([img.getAttribute('src'), img.getAttribute('alt')], ['/images/posts/x/a "b".jpg', 'A <b>']);
});

test('tapping: one pin on, seen pins keep their mark, the tally ends with all found', () => {
  const w = anno(three);
  assert.equal(w.text('tally'), '0 of 3 explored');
  w.tap(0);
  assert.deepEqual([w.states(), w.text('panel'), w.text('tally')], ['O--', 'Left — on the edge', '1 of 3 explored']);
  assert.equal(w.role('panel').querySelector('b').textContent, 'Left');
  w.tap(1);
  assert.deepEqual([w.states(), w.text('panel')], ['sO-', 'Mid']);
  w.tap(1);
  assert.equal(w.text('tally'), '2 of 3 explored');
  w.tap(2);
  assert.deepEqual([w.states(), w.text('tally')], ['ssO', '3 of 3 explored — all found.']);
  assert.deepEqual(w.pins.map((p) => p.getAttribute('aria-pressed')), ['false', 'false', 'true']);
});

test('the ring plays when a pin turns on, not when the pin already on is tapped, never with reduced motion', () => {
  const w = anno(three);
  w.tap(0);
  assert.ok(w.pins[0].classList.contains('ring'));
  w.fire(w.pins[0], 'animationend');
  assert.equal(w.pins[0].classList.contains('ring'), false);
  w.tap(0);
  assert.equal(w.pins[0].classList.contains('ring'), false);
  w.tap(1);
  w.tap(0);
  assert.ok(w.pins[0].classList.contains('ring'));
  const css = family.build(three, 'photo-1').css;
  assert.match(css, /@keyframes pg-anno-ring-photo-1\{/);
  assert.match(css, /#photo-1 \.pg-anno-pin\.ring\{animation:pg-anno-ring-photo-1 1\.6s/);
  const r = anno(three, { reduced: true });
  r.tap(0);
  assert.ok(r.root.classList.contains('pg-anno-reduce'));
  assert.equal(r.pins[0].classList.contains('ring'), false);
});

test('no labelled pin: the stage and the prompt stay and nothing responds; author text stays text', () => {
  const w = anno({ pins: [{ x: 5 }], prompt: '' });
  assert.deepEqual([w.pins.length, w.text('panel'), w.text('tally')], [0, 'Tap a pin to explore.', '']);
  const x = anno({ prompt: '<i>p</i>', pins: [{ label: '<img src=x>', note: '<u>n</u>' }] });
  x.tap(0);
  assert.equal(x.text('panel'), '<img src=x> — <u>n</u>');
  assert.equal(x.root.querySelectorAll('i, u, img').length, 0);
});
