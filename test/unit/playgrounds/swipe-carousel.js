import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/swipe-carousel.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const slides = (n) => Array.from({ length: n }, (_, i) => ({ title: 'S' + (i + 1), text: 't', emoji: '⭐' }));

function car(params, opts) {
  const w = mountPage('swipe-carousel', params, {
    ...opts,
    before: (win) => { win.HTMLElement.prototype.getBoundingClientRect = () => ({ left: 0, top: 0, width: 300, height: 150 }); },
  });
  const vp = w.role('viewport');
  const at = () => Number(w.text('idx'));
  const shift = () => w.role('track').style.transform;
  const drag = (dx, dy = 0) => {
    w.fire(vp, 'pointerdown', { clientX: 100, clientY: 50, pointerId: 1, button: 0 });
    const moves = [];
    for (const f of [0.25, 0.5, 1]) moves.push(w.fire(vp, 'pointermove', { clientX: 100 + dx * f, clientY: 50 + dy * f, pointerId: 1 }));
    const during = shift();
    w.fire(vp, 'pointerup', { pointerId: 1 });
    return { during, prevented: moves.map((m) => m.defaultPrevented) };
  };
  return { ...w, vp, at, shift, drag };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  const w = car(family.presets[0].params);
  assert.deepEqual([w.at(), w.role('prev').disabled, w.role('next').disabled], [1, true, false]);
  assert.equal(w.roles('card')[1].getAttribute('aria-label'), 'Slide 2 of 3');
});

test('prev, next, dots and keys; without looping the ends clamp and disable, with looping they wrap', () => {
  const w = car({ slides: slides(3) });
  w.role('next').click();
  assert.deepEqual([w.at(), w.shift()], [2, 'translateX(calc(-100% + 0px))']);
  w.role('next').click();
  assert.deepEqual([w.at(), w.role('next').disabled, w.role('prev').disabled], [3, true, false]);
  assert.equal(w.key(w.vp, 'ArrowRight').defaultPrevented, true);
  assert.equal(w.at(), 3);
  w.key(w.vp, 'Home');
  assert.equal(w.at(), 1);
  w.key(w.vp, 'End');
  assert.equal(w.at(), 3);
  w.key(w.vp, 'ArrowLeft');
  assert.equal(w.at(), 2);
  w.roles('dot')[0].click();
  assert.equal(w.at(), 1);
  assert.deepEqual(w.roles('dot').map((d) => d.getAttribute('aria-selected')), ['true', 'false', 'false']);
  assert.ok(w.roles('dot')[0].classList.contains('is-active'));
  assert.equal(w.key(w.vp, 'a').defaultPrevented, false);
  const loop = car({ slides: slides(3), loop: true });
  assert.equal(loop.role('prev').disabled, false);
  loop.role('prev').click();
  assert.equal(loop.at(), 3);
  loop.role('next').click();
  assert.deepEqual([loop.at(), loop.shift()], [1, 'translateX(calc(0% + 0px))']);
});

test('swipes: past 18 % of the width changes slide, less snaps back, outward at the ends resists and springs back', () => {
  const w = car({ slides: slides(3) });
  const left = w.drag(-60);
  assert.deepEqual(left.prevented, [true, true, true]);
  assert.equal(left.during, 'translateX(calc(0% + -60px))');
  assert.equal(w.at(), 2);
  w.drag(-50);
  assert.equal(w.at(), 2);
  assert.equal(w.shift(), 'translateX(calc(-100% + 0px))');
  w.drag(80);
  assert.equal(w.at(), 1);
  // At the first slide a rightward swipe moves the track at 0.35 of the finger and springs back.
  const out = w.drag(100);
  assert.equal(out.during, 'translateX(calc(0% + 35px))');
  assert.equal(w.at(), 1);
  assert.equal(w.vp.classList.contains('is-grabbing'), false);
  const loop = car({ slides: slides(3), loop: true });
  assert.equal(loop.drag(100).during, 'translateX(calc(0% + 100px))');
  assert.equal(loop.at(), 3);
});

test('a mostly vertical drag is left to the page; movements under 6 px decide nothing', () => {
  const w = car({ slides: slides(3) });
  const v = w.drag(-40, 90);
  assert.deepEqual(v.prevented, [false, false, false]);
  assert.equal(w.at(), 1);
  w.fire(w.vp, 'pointerdown', { clientX: 100, clientY: 50, pointerId: 1 });
  w.fire(w.vp, 'pointermove', { clientX: 95, clientY: 50, pointerId: 1 });
  assert.ok(w.vp.classList.contains('is-grabbing'));
  w.fire(w.vp, 'pointercancel', { pointerId: 1 });
  assert.equal(w.at(), 1);
  assert.equal(w.vp.classList.contains('is-grabbing'), false);
});

test('markup: empty parts are left out, text is escaped; no slide leaves the readout at 1 of 0', () => {
  const w = car({ slides: [{ title: '<b>h</b>' }, { text: '<i>t</i>' }, { emoji: '🍋' }, 'nope'] });
  const cards = w.roles('card');
  assert.deepEqual(cards.map((c) => c.children.length), [1, 1, 1, 0]);
  assert.equal(cards[0].textContent, '<b>h</b>');
  assert.equal(w.root.querySelectorAll('.pg-car-card b, .pg-car-card i').length, 0);
  assert.equal(car({ slides: slides(14) }).roles('card').length, 12);
  const none = car({ slides: [] });
  assert.equal(none.root.querySelector('.pg-car-readout').textContent, 'Slide 1 of 0');
  none.role('next').click();
  assert.equal(none.text('idx'), '1');
  assert.ok(car({ slides: slides(2) }, { reduced: true }).root.classList.contains('pg-car-reduce'));
});
