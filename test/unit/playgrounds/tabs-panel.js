import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanTabs } from '../../../src/lib/playgrounds/tabs-panel.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function tp(params, opts) {
  const w = mountPage('tabs-panel', params, opts);
  const tabs = w.roles('tab');
  const shown = () => w.roles('panel').filter((p) => !p.hidden).map((p) => p.textContent);
  const selected = () => tabs.map((t) => (t.getAttribute('aria-selected') === 'true' && t.classList.contains('active') ? 1 : 0)).join('');
  return { ...w, tabs, shown, selected };
}

const three = { tabs: [{ label: 'A', body: 'alpha' }, { label: 'B', body: 'beta <b>bold</b>' }, { label: 'C', body: 'gamma' }] };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'ui' });
  assert.deepEqual(tp(family.presets[1].params).shown(), ['A mug of black tea has roughly 40–50 mg of caffeine, and takes three to five minutes to brew.']);
});

test('one tab and one panel at a time, by click, Enter or Space; arrows do nothing special', () => {
  const w = tp(three);
  assert.deepEqual([w.selected(), w.shown()], ['100', ['alpha']]);
  w.tabs[1].click();
  assert.deepEqual([w.selected(), w.shown()], ['010', ['beta <b>bold</b>']]);
  assert.equal(w.key(w.tabs[2], 'Enter').defaultPrevented, true);
  assert.deepEqual([w.selected(), w.shown()], ['001', ['gamma']]);
  w.key(w.tabs[0], ' ');
  assert.equal(w.selected(), '100');
  assert.equal(w.key(w.tabs[0], 'ArrowRight').defaultPrevented, false);
  assert.equal(w.selected(), '100');
  // Tabs and panels name each other.
  assert.equal(w.tabs[1].getAttribute('aria-controls'), w.roles('panel')[1].id);
  assert.equal(w.roles('panel')[1].getAttribute('aria-labelledby'), w.tabs[1].id);
});

test('bodies and labels are text; entries that are not objects are dropped, then the first six kept', () => {
  const w = tp(three);
  assert.equal(w.root.querySelectorAll('.pg-tp-panel b').length, 0);
  assert.deepEqual(cleanTabs(['x', null, { label: 'a', body: 1 }, { body: 'b' }]), [{ label: 'a', body: '1' }, { label: '', body: 'b' }]);
  assert.equal(cleanTabs(Array.from({ length: 8 }, (_, i) => ({ label: 't' + i, body: '' }))).length, 6);
  const none = tp({ tabs: ['x'] });
  assert.deepEqual([none.tabs.length, none.roles('panel').length], [0, 0]);
});
