import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanSwatches } from '../../../src/lib/playgrounds/colour-palette.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function cp(params, opts) {
  const w = mountPage('colour-palette', params, opts);
  const sws = w.roles('swatch');
  const pressed = () => sws.map((s) => (s.getAttribute('aria-pressed') === 'true' ? 1 : 0)).join('');
  return { ...w, sws, pressed };
}

const sw = (hex, name = hex) => ({ hex, name });

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'art' });
  assert.equal(cp(family.presets[0].params).text('readout'), 'Night blue — #0B1E3F');
});

test('hexes: three or six digits kept, alpha and names dropped, then the first eight', () => {
  const kept = cleanSwatches([sw('#abc'), sw('#AABBCC'), sw('#aabbccdd'), sw('red'), sw('#abcd'), sw(' #abc'), { name: 'x' }, 'nope']);
  assert.deepEqual(kept.map((s) => s.hex), ['#abc', '#AABBCC']);
  assert.equal(cleanSwatches(Array.from({ length: 9 }, (_, i) => sw('#00000' + i))).length, 8);
});

test('selecting by click, Enter or Space presses one swatch and reads out the name and the hex in upper case', () => {
  const w = cp({ swatches: [sw('#aabbcc', 'Mist'), sw('#123', 'Ink'), sw('#ffcc00', '<b>Gold</b>')] });
  assert.deepEqual([w.pressed(), w.text('readout')], ['100', 'Mist — #AABBCC']);
  assert.equal(w.role('readout').querySelector('.pg-cp-hex').textContent, '#AABBCC');
  w.sws[1].click();
  assert.deepEqual([w.pressed(), w.text('readout')], ['010', 'Ink — #123']);
  assert.equal(w.key(w.sws[2], 'Enter').defaultPrevented, true);
  assert.deepEqual([w.pressed(), w.text('readout')], ['001', '<b>Gold</b> — #FFCC00']);
  w.key(w.sws[0], ' ');
  assert.equal(w.pressed(), '100');
  // The colour is the swatch's own fill, in the markup (so the accent never changes it); the name is there for screen readers.
  assert.equal(w.sws[2].style.background, 'rgb(255, 204, 0)');
  assert.equal(w.sws[2].querySelector('.pg-cp-sr').textContent, '<b>Gold</b>');
  assert.doesNotMatch(w.inst.css, /ffcc00/i);
});

test('a missing name shows nothing before the dash; a tampered hex is ignored; no valid swatch leaves the readout empty', () => {
  const w = cp({ swatches: [{ hex: '#111' }, sw('#222', 'b'), sw('#333', 'c')] });
  assert.equal(w.text('readout'), ' — #111');
  w.sws[1].setAttribute('data-hex', 'url(x)');
  w.sws[1].click();
  assert.deepEqual([w.pressed(), w.text('readout')], ['100', ' — #111']);
  const none = cp({ swatches: [sw('blue'), sw('#12345')] });
  assert.deepEqual([none.sws.length, none.text('readout')], [0, '']);
  assert.ok(cp({ swatches: [sw('#111'), sw('#222'), sw('#333')] }, { reduced: true }).root.classList.contains('pg-cp-reduce'));
});
