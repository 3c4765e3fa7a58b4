import test from 'node:test';
import assert from 'node:assert/strict';
import family, { backAccentOf } from '../../../src/lib/playgrounds/flip-cards.js';
import { buildInstance, listFamilies, STD_PROPS } from '../../../src/lib/playgrounds/index.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const cards = [{ front: 'Bats are <b>blind</b>', back: 'They see', tag: 'Myth' }, { front: 'Term', back: 'Meaning' }];

test('the family keeps the contract over its presets and Blank; an empty deck is empty', () => {
  checkContract(family, ['Myth-buster', 'Term → meaning']);
  assert.equal(mount('flip-cards', {}).qa('card').length, 0);
});

test('the standard accent control is the catalogue\'s; the back-face colour keeps its own name', () => {
  const entry = listFamilies().find((f) => f.id === 'flip-cards');
  assert.deepEqual(entry.paramsSchema.properties.accent, STD_PROPS.accent);
  assert.equal(entry.paramsSchema.properties.backAccent.title, 'Back-face accent (hex)');
  const cases = [
    [{}, '#22d3ee'],
    [{ backAccent: '#f472b6' }, '#f472b6'],
    [{ backAccent: 'pink' }, '#22d3ee'],
    // A block stored with the colour under the old name reads it as before.
    [{ accent: '#fbbf24' }, '#fbbf24'],
    [{ accent: '#fbbf24', backAccent: '#abc' }, '#abc'],
    [{ accent: 'violet' }, '#22d3ee'],
  ];
  for (const [params, want] of cases) assert.equal(backAccentOf(params), want, JSON.stringify(params));
  // Both work together: the standard violet ramp recolours the default back face; an own colour stays.
  const both = buildInstance('flip-cards', { accent: 'violet', cards }, 'w1').css;
  assert.match(both, /^#w1\{--cyan:#a5b4fc;/);
  assert.match(both, /\.pg-fc-tag\{[^}]*color:#a5b4fc;[^}]*#a5b4fc66/);
  const own = buildInstance('flip-cards', { accent: 'violet', backAccent: '#f472b6', cards }, 'w1').css;
  assert.match(own, /\.pg-fc-back\{[^}]*border:1px solid #f472b655/);
  const old = buildInstance('flip-cards', { accent: '#f472b6', cards }, 'w1').css;
  assert.match(old, /\.pg-fc-back\{[^}]*border:1px solid #f472b655/);
  assert.doesNotMatch(old, /--cyan/);
});

test('columns: one on narrow screens, the given count from 560 px; rounded and clamped with a default of 2', () => {
  const cases = [[undefined, 2], [0, 2], ['three', 2], [3, 3], [3.6, 4], [9, 4], [-1, 1]];
  for (const [columns, want] of cases) {
    const css = family.build({ columns, cards }, 'w1').css;
    assert.ok(css.includes('@media (min-width:560px){#w1 .pg-fc-grid{grid-template-columns:repeat(' + want + ',minmax(0,1fr))}}'), String(columns));
    assert.ok(css.includes('#w1 .pg-fc-grid{display:grid;grid-template-columns:1fr;'), String(columns));
  }
});

test('a card flips and flips back with aria-pressed; cards flip independently; tags only when given', () => {
  const w = mount('flip-cards', { cards: [...cards, ...Array.from({ length: 12 }, () => ({ front: 'x', back: 'y' }))] });
  assert.equal(w.qa('card').length, 12);
  const [a, b] = w.qa('card');
  assert.equal(a.querySelector('.pg-fc-front span').textContent, 'Bats are <b>blind</b>');
  assert.equal(a.querySelector('.pg-fc-hint').textContent, 'tap to reveal');
  assert.equal(a.querySelector('.pg-fc-tag').textContent, 'Myth');
  assert.equal(b.querySelector('.pg-fc-tag'), null);
  w.click(a);
  w.click(b);
  assert.deepEqual([a, b].map((c) => [c.classList.contains('flipped'), c.getAttribute('aria-pressed')]), [[true, 'true'], [true, 'true']]);
  w.click(a);
  assert.deepEqual([a.classList.contains('flipped'), a.getAttribute('aria-pressed')], [false, 'false']);
  const r = mount('flip-cards', { cards }, { reduced: true });
  assert.ok(r.root.classList.contains('pg-fc-reduce'));
  assert.match(r.inst.css, /#w1\.pg-fc-reduce \.pg-fc-inner\{transition:none\}/);
});
