import test from 'node:test';
import assert from 'node:assert/strict';
import family, { citiesOf } from '../../../src/lib/playgrounds/world-clocks.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

// Each card as "name hh:mm:ss glyph day|night".
function run(params, now, opts = {}) {
  const w = mountWidget('world-clocks', params, { now, ...opts });
  const read = () => w.$$('.pg-wc-card').map((c) => [
    c.querySelector('.pg-wc-name').textContent,
    c.querySelector('[data-role="hm"]').textContent + ':' + c.querySelector('[data-role="sec"]').textContent,
    c.querySelector('[data-role="glyph"]').textContent,
    c.classList.contains('is-day') ? 'day' : c.classList.contains('is-night') ? 'night' : '',
  ].join(' '));
  return { ...w, read };
}

const at = (name, offset, zone) => ({ name, offset, ...(zone ? { zone } : {}) });

test('contract, presets and the first preset in summer, with each zone’s daylight saving', () => {
  assertContract(family, ['Around the world right now', 'When can I call home?']);
  const w = run(family.presets[0].params, '2030-07-01T12:00:05Z');
  assert.deepEqual(w.read(), [
    'London 13:00:05 ☀ day', 'New York 08:00:05 ☀ day', 'Mumbai 17:30:05 ☀ day', 'Tokyo 21:00:05 🌙 night', 'Sydney 22:00:05 🌙 night',
  ]);
  w.advance(1000);
  assert.equal(w.read()[0], 'London 13:00:06 ☀ day');
  const winter = run(family.presets[1].params, '2030-01-15T12:00:00Z');
  assert.deepEqual(winter.read(), ['Home (Manchester) 12:00:00 ☀ day', 'Toronto 07:00:00 ☀ day', 'Adelaide 22:30:00 🌙 night']);
});

test('fixed offsets, day and night bounds, and unknown zones or no Intl falling back to the offset', () => {
  const cases = [
    ['00:10 UTC, +5.5', [at('A', 5.5)], '2030-03-01T00:10:00Z', 'A 05:40:00 🌙 night'],
    ['06:00 is day', [at('A', 6)], '2030-03-01T00:00:00Z', 'A 06:00:00 ☀ day'],
    ['17:59 is day', [at('A', -6)], '2030-03-01T23:59:00Z', 'A 17:59:00 ☀ day'],
    ['18:00 is night', [at('A', -6)], '2030-03-02T00:00:00Z', 'A 18:00:00 🌙 night'],
    ['05:59 is night', [at('A', 14)], '2030-03-01T15:59:00Z', 'A 05:59:00 🌙 night'],
    ['west of UTC the day before', [at('A', -12)], '2030-03-01T03:00:00Z', 'A 15:00:00 ☀ day'],
    ['an unknown zone', [at('A', 3, 'Mars/Olympus_Mons')], '2030-03-01T12:00:00Z', 'A 15:00:00 ☀ day'],
    ['a zone at midnight', [at('A', 0, 'Europe/Paris')], '2030-03-01T23:00:00Z', 'A 00:00:00 🌙 night'],
    ['a text offset', [at('A', 'warm')], '2030-03-01T12:00:00Z', 'A 12:00:00 ☀ day'],
    ['an offset past the bound', [at('A', 20)], '2030-03-01T00:00:00Z', 'A 14:00:00 ☀ day'],
  ];
  for (const [label, cities, now, want] of cases) assert.equal(run({ cities }, now).read()[0], want, label);
  const noIntl = mountWidget('world-clocks', { cities: [at('A', -5, 'America/New_York')] }, { now: '2030-07-01T12:00:00Z' });
  noIntl.win.Intl = undefined;
  noIntl.rerun();
  assert.equal(noIntl.$('[data-role="hm"]').textContent, '07:00');
});

test('the builder keeps the first eight named cities; the timer is single and ends with the widget', async () => {
  const nine = Array.from({ length: 9 }, (_, i) => at('C' + i, i));
  assert.deepEqual(citiesOf([null, { offset: 1 }, at('<b>', 1, 'Bad zone!'), ...nine]).map((c) => c.name + c.zone),
    ['<b>', 'C0', 'C1', 'C2', 'C3', 'C4', 'C5', 'C6']);
  const w = run({ cities: [at('<b>', 1)], title: 'T', caption: 'c & d' }, '2030-03-01T12:00:00Z');
  assert.equal(w.$('.pg-wc-name').textContent, '<b>');
  assert.equal(w.$('.pg-wc-caption').textContent, 'c & d');
  w.rerun();
  assert.deepEqual(w.pending(), ['interval']);
  w.root.remove();
  await new Promise((r) => setImmediate(r));
  assert.deepEqual(w.pending(), []);
  assert.deepEqual(run({}, '2030-03-01T12:00:00Z').read(), []);
});
