import test from 'node:test';
import assert from 'node:assert/strict';
import family, { timelineEvents } from '../../../src/lib/playgrounds/timeline-scrubber.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const active = (w) => w.qa('dot').filter((d) => d.classList.contains('active')).map((d) => d.getAttribute('data-i'));
const readout = (w) => [...w.q('readout').children].map((c) => c.className + ':' + c.textContent);

test('the family keeps the contract over its presets and Blank; no event gives a 0..0 range and an empty readout', () => {
  checkContract(family, ['A short history of flight', 'The personal computer']);
  const w = mount('timeline-scrubber', { events: [{ year: 'soon', label: 'x' }] });
  assert.deepEqual([w.q('slider').min, w.q('slider').max, w.text('readout'), w.qa('dot').length], ['0', '0', '', 0]);
});

test('events: finite years rounded, sorted stably, the twelve earliest kept; labels and notes as text', () => {
  const fourteen = Array.from({ length: 14 }, (_, i) => ({ year: 2000 - i * 10, label: 'E' + i }));
  assert.deepEqual(timelineEvents(fourteen).map((e) => e.year), [1870, 1880, 1890, 1900, 1910, 1920, 1930, 1940, 1950, 1960, 1970, 1980]);
  assert.deepEqual(timelineEvents([{ year: 1903.6, label: 'Flyer' }, { year: '1900', label: 5 }, { year: NaN }, { year: 1904, label: 'Same', note: '' }, null]),
    [{ year: 1900, label: '5', note: '' }, { year: 1904, label: 'Flyer', note: '' }, { year: 1904, label: 'Same', note: '' }]);
});

test('scrubbing shows the nearest event, the earlier one on a tie; dots jump the slider; the marker follows', () => {
  const w = mount('timeline-scrubber', {
    events: [{ year: 1950, label: 'Mid', note: 'A <note>' }, { year: 1900, label: 'Start' }, { year: 2000, label: 'End' }, { year: 2000, label: 'End twin' }],
  });
  assert.deepEqual([w.q('slider').min, w.q('slider').max, w.q('slider').value, w.text('yearout')], ['1900', '2000', '1900', '1900']);
  assert.deepEqual(readout(w), ['pg-tl-year:1900', 'pg-tl-label:Start']);
  assert.deepEqual(active(w), ['0']);
  assert.deepEqual(w.qa('dot').map((d) => d.style.left), ['0%', '50%', '100%', '100%']);
  assert.equal(w.qa('dot')[1].getAttribute('aria-label'), '1950: Mid');
  const cases = [[1925, '1900', '0'], [1926, '1950', '1'], [1975, '1950', '1'], [1976, '2000', '2'], [2000, '2000', '2']];
  for (const [y, year, dot] of cases) {
    w.input(w.q('slider'), y);
    assert.deepEqual([w.text('yearout'), readout(w)[0], active(w)], [String(y), 'pg-tl-year:' + year, [dot]], String(y));
  }
  w.input(w.q('slider'), 1960);
  assert.deepEqual(readout(w), ['pg-tl-year:1950', 'pg-tl-label:Mid', 'pg-tl-note:A <note>']);
  assert.equal(w.q('marker').style.left, '60%');
  w.click(w.qa('dot')[3]);
  assert.deepEqual([w.q('slider').value, readout(w)[1], active(w)], ['2000', 'pg-tl-label:End', ['2']]);
  // One event, or all in one year: a span of 1 keeps the marker at the start.
  const one = mount('timeline-scrubber', { events: [{ year: 1969, label: 'Moon' }, { year: 1969, label: 'Also' }] }, { reduced: true });
  assert.deepEqual([one.q('marker').style.left, readout(one)[1]], ['0%', 'pg-tl-label:Moon']);
  assert.ok(one.root.classList.contains('pg-tl-reduce'));
});
