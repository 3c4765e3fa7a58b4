import test from 'node:test';
import assert from 'node:assert/strict';
import family, { hueOf } from '../../../src/lib/playgrounds/colour-harmony.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function ch(params, opts) {
  const w = mountPage('colour-harmony', params, opts);
  const slide = (h) => w.type(w.role('hue'), String(h));
  const row = (name) => [...w.root.querySelectorAll('[data-row="' + name + '"] .pg-ch-hex')].map((e) => e.textContent);
  const read = () => ({ base: w.text('base-hex'), comp: row('Complementary'), ana: row('Analogous'), tri: row('Triadic') });
  return { ...w, slide, row, read };
}

// HSL(h, 70 %, 55 %) as hex, worked out apart from this code.
const HSL = { 0: '#dd3c3c', 10: '#dd573c', 45: '#ddb43c', 60: '#dddd3c', 120: '#3cdd3c', 180: '#3cdddd', 190: '#3cc2dd', 200: '#3ca7dd',
  240: '#3c3cdd', 300: '#dd3cdd', 330: '#dd3c8c', 340: '#dd3c71', 359: '#dd3c3f' };

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'art' });
  assert.equal(ch(family.presets[0].params).text('base-hex'), '#3cc2dd');
  assert.equal(ch(family.presets[0].params).inst.html.includes('data-role="base-hex">#000000<'), true);
});

test('colour maths: base hexes over the wheel, and every row derived from the hue', () => {
  const w = ch({ hue: 0 });
  for (const [h, want] of Object.entries(HSL)) {
    w.slide(h);
    assert.equal(w.text('base-hex'), want, 'hue ' + h);
    assert.equal(w.text('hue-out'), h + '°');
  }
});

test('the rows: complementary, analogous either side and triadic, the hue taken round the wheel', () => {
  const w = ch({ hue: 0 });
  const at0 = { base: '#dd3c3c', comp: ['#3cdddd'], ana: ['#dd3c8c', '#dd8c3c'], tri: ['#3c3cdd', '#3cdd3c'] };
  assert.deepEqual(w.read(), at0);
  w.slide(10);
  assert.deepEqual(w.read(), { base: '#dd573c', comp: ['#3cc2dd'], ana: ['#dd3c71', '#dda73c'], tri: ['#573cdd', '#3cdd57'] });
  w.slide(360);
  assert.deepEqual(w.read(), at0);
  assert.deepEqual([...w.role('rows').querySelectorAll('.pg-ch-rowlabel')].map((e) => e.textContent), ['Complementary', 'Analogous', 'Triadic']);
  assert.equal(w.role('rows').querySelector('.pg-ch-sw').style.background, 'rgb(60, 221, 221)');
  assert.equal(w.role('base-swatch').style.background, 'rgb(221, 60, 60)');
});

test('the hue parameter: not a finite number gives 190, otherwise rounded and clamped', () => {
  for (const [given, want] of [[24, 24], [24.5, 25], [-10, 0], [400, 360], ['120', 190], [NaN, 190], [undefined, 190]]) assert.equal(hueOf(given), want, String(given));
  const w = ch({ hue: 'teal' });
  assert.deepEqual([w.role('hue').value, w.text('hue-out'), w.text('base-hex')], ['190', '190°', '#3cc2dd']);
});
