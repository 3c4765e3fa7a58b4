import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults } from '../../../src/lib/playgrounds/index.js';
import family, { cleanDays } from '../../../src/lib/playgrounds/forecast-strip.js';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduced = false } = {}) {
  const inst = buildInstance('forecast-strip', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduced && q === '(prefers-reduced-motion: reduce)' });
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const cards = [...root.querySelectorAll('[data-role="day"]')];
  const detail = root.querySelector('[data-role="detail"]');
  const state = () => cards.map((c) => [c.classList.contains('selected'), c.getAttribute('aria-pressed')]);
  return { inst, root, cards, detail, state };
}

const days = [
  { day: 'Mon', condition: 'rain', high: 12, low: 7, note: 'Wet <b>commute</b>' },
  { day: 'Tue', condition: 'hail', high: 9.5, low: -1 },
  { day: '<i>Wed</i>', condition: 'sun', high: 15, low: 6 },
];

test('the family keeps the contract and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['A British week', 'Four seasons in a day']);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('forecast-strip', { ...preset.params, accent: 'teal', maxHeight: 'short' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    assert.equal(run(preset.params).cards.length, preset.params.days.length, preset.name);
  }
});

test('cards show day, glyph, high and low with the unit; nothing is selected at first', () => {
  const w = run({ unit: '°F', days, title: 'Week', caption: 'Cap' });
  assert.equal(w.root.querySelector('.pg-fs-title').textContent, 'Week');
  assert.equal(w.root.querySelector('.pg-fs-cap').textContent, 'Cap');
  assert.deepEqual(w.cards.map((c) => [...c.children].map((s) => s.textContent)), [
    ['Mon', '🌧️', '12°F', '7°F'], ['Tue', '☁️', '9.5°F', '-1°F'], ['<i>Wed</i>', '☀️', '15°F', '6°F'],
  ]);
  assert.equal(w.detail.textContent, 'Tap a day for the detail.');
  assert.equal(w.detail.getAttribute('aria-live'), 'polite');
  assert.ok(w.detail.classList.contains('pg-readout'));
  assert.deepEqual(w.state(), [[false, 'false'], [false, 'false'], [false, 'false']]);
});

test('a tap selects only that card and writes its detail, with the note on its own line in teal', () => {
  const w = run({ unit: '°C', days });
  w.cards[0].click();
  assert.deepEqual(w.state(), [[true, 'true'], [false, 'false'], [false, 'false']]);
  assert.equal(w.detail.textContent, 'Mon · 🌧️ Rain · high 12°C, low 7°CWet <b>commute</b>');
  assert.deepEqual([...w.detail.querySelectorAll('b')].map((b) => b.textContent), ['Mon', '12°C', '7°C']);
  assert.equal(w.detail.querySelector('.pg-fs-note').textContent, 'Wet <b>commute</b>');
  // An unknown condition reads as cloud; a day without a note has no note line.
  w.cards[1].click();
  assert.deepEqual(w.state(), [[false, 'false'], [true, 'true'], [false, 'false']]);
  assert.equal(w.detail.textContent, 'Tue · ☁️ Cloudy · high 9.5°C, low -1°C');
  assert.equal(w.detail.querySelector('.pg-fs-note'), null);
  w.cards[2].click();
  assert.equal(w.detail.querySelector('b').textContent, '<i>Wed</i>');
  assert.equal(w.root.querySelector('i'), null);
});

test('days: the first seven kept, unknown condition to cloud, empty or missing unit to °C', () => {
  const ten = Array.from({ length: 10 }, (_, i) => ({ day: 'D' + i, condition: 'snow', high: i, low: -i }));
  assert.equal(cleanDays(ten).length, 7);
  assert.equal(cleanDays([{ day: 'X', condition: 'hail', high: '4', low: 2 }])[0].condition, 'cloud');
  assert.equal(cleanDays([{ day: 'X', condition: 'fog', high: '4', low: 2 }])[0].high, 4);
  for (const unit of ['', undefined, 5]) {
    assert.equal(run({ unit, days }).cards[0].children[2].textContent, '12°C', String(unit));
  }
  assert.equal(run({ unit: '°C', days }).root.querySelector('.pg-fs-title, .pg-fs-cap'), null);
});

test('reduced motion adds pg-fs-reduce, which drops the lift and its transition', () => {
  assert.equal(run({ unit: '°C', days }).root.classList.contains('pg-fs-reduce'), false);
  const w = run({ unit: '°C', days }, { reduced: true });
  assert.ok(w.root.classList.contains('pg-fs-reduce'));
  assert.match(w.inst.css, /^#w1\.pg-fs-reduce \.pg-fs-card\{transition:none\}$/m);
  assert.match(w.inst.css, /^#w1\.pg-fs-reduce \.pg-fs-card\.selected\{transform:none\}$/m);
  w.cards[2].click();
  assert.ok(w.cards[2].classList.contains('selected'));
});
