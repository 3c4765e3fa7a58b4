// The coach card in the page's DOM: stepping, navigation, closing, and the card without a model.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mapStore, pageDom } from '../support/ui-dom.js';
import * as model from '../../src/core/tour.js';
import { makeFirstPostTour } from '../../app/ui/tour.js';

// A model bound to one store, as the page's default would be bound to local storage.
const bound = (s) => ({ ...model, markDone: () => model.markDone(s), isDone: () => model.isDone(s) });

async function setup(t, { withModel = true, store = mapStore() } = {}) {
  const { doc, win, close } = await pageDom();
  t.after(close);
  const went = [];
  const ui = makeFirstPostTour({ doc, win, model: () => (withModel ? bound(store) : undefined), goSection: (id) => went.push(id) });
  const $ = (id) => doc.getElementById(id);
  const seen = () => [$('tourCount').textContent, $('tourTitle').textContent, $('tourNextBtn').textContent];
  return { doc, ui, went, store, $, seen };
}

test('opening shows step 1 on a card at the end of the page; Next walks the steps and their sections', async (t) => {
  const { ui, went, $, seen, doc } = await setup(t);
  assert.equal($('firstPostTour'), null, 'no card before the first opening');
  ui.openFirstPostTour();
  assert.equal($('firstPostTour').hidden, false);
  assert.equal($('firstPostTour').parentElement, doc.body);
  assert.ok(doc.body.classList.contains('tour-open'), 'room made below the content');
  assert.deepEqual(seen(), ['Step 1 of 5', 'Pick a template', 'Next']);
  assert.match($('tourBody').textContent, /^Open Write → New post/);
  assert.deepEqual(went, [], 'opening does not navigate');
  for (let i = 0; i < 3; i++) $('tourNextBtn').click();
  assert.deepEqual(seen(), ['Step 4 of 5', 'Make it interactive', 'Next']);
  assert.deepEqual(went, ['write', 'media', 'write']);
  $('tourNextBtn').click();
  assert.deepEqual(seen(), ['Step 5 of 5', 'Publish', 'Finish']);
  assert.equal(went.at(-1), 'posts');
  $('tourGoBtn').click();
  assert.deepEqual(went.slice(-2), ['posts', 'posts'], 'Take me there goes to the current step');
  $('tourNextBtn').click();
  assert.equal($('firstPostTour').hidden, true, 'Finish hides the card');
  assert.equal(doc.body.classList.contains('tour-open'), false);
  assert.equal(went.length, 5, 'Finish does not navigate');
});

test('Finish and Skip set done; closing without done leaves the flags; reopening starts at step 1', async (t) => {
  const { ui, store, $, seen, doc, went } = await setup(t);
  ui.openFirstPostTour();
  $('tourNextBtn').click();
  ui.closeFirstPostTour(false);
  assert.equal($('firstPostTour').hidden, true);
  assert.equal(model.isDone(store), false);
  ui.openFirstPostTour();
  assert.deepEqual(seen(), ['Step 1 of 5', 'Pick a template', 'Next']);
  assert.equal(doc.querySelectorAll('#firstPostTour').length, 1, 'one card however often it opens');
  store.map.set(model.TOUR_PENDING_KEY, '1');
  $('tourSkipBtn').click();
  assert.equal($('firstPostTour').hidden, true);
  assert.equal(model.isDone(store), true);
  assert.equal(model.isPending(store), false);
  for (let i = 0; i < 4; i++) ui.tourNext();
  ui.tourGoToStep();
  assert.equal(ui.currentStep(), 0, 'a closed card does not step');
  assert.deepEqual(went, ['write'], 'nor navigate');
});

test('a store that throws: the card still opens, steps and closes by hand', async (t) => {
  const store = mapStore();
  store.broken = true;
  const { ui, $, seen } = await setup(t, { store });
  ui.openFirstPostTour();
  $('tourNextBtn').click();
  assert.deepEqual(seen(), ['Step 2 of 5', 'Write your post', 'Next']);
  assert.doesNotThrow(() => $('tourSkipBtn').click());
  assert.equal($('firstPostTour').hidden, true);
});

test('without the tour model, opening goes Home and draws no card', async (t) => {
  const { ui, went, $ } = await setup(t, { withModel: false });
  ui.openFirstPostTour();
  assert.deepEqual(went, ['home']);
  assert.equal($('firstPostTour'), null);
});
