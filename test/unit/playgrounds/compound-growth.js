import test from 'node:test';
import assert from 'node:assert/strict';
import family, { savingsOf } from '../../../src/lib/playgrounds/compound-growth.js';
import { assertContract, mountWidget } from '../../support/widget-dom.js';

function run(params) {
  const w = mountWidget('compound-growth', params);
  const stats = () => ['final', 'paid', 'interest'].map((r) => w.text(w.role(r))).join(' | ');
  const labels = () => ['monthly', 'rate', 'years'].map((k) => w.text('[data-val="' + k + '"]')).join(' | ');
  const points = () => w.role('line').getAttribute('points').split(' ');
  const slide = (key, v) => { w.input('[data-key="' + key + '"]', v); return stats(); };
  return { ...w, stats, labels, points, slide };
}

test('contract, presets and the first preset as the reader drags it', () => {
  assertContract(family, ['A coffee a week, invested', 'Tenner a month from age 20']);
  const w = run(family.presets[0].params);
  assert.equal(w.labels(), '£12 | 6.0% | 30 yrs');
  assert.equal(w.stats(), '£12,114 | £4,320 | £7,794');
  assert.equal(w.points().length, 30);
  assert.deepEqual([w.points()[0], w.points()[29]], ['2,77.1', '298,2']);
  assert.equal(w.slide('monthly', 20), '£20,191 | £7,200 | £12,991');
  assert.equal(w.slide('years', 1), '£248 | £240 | £8');
  assert.equal(w.labels(), '£20 | 6.0% | 1 yr');
  assert.deepEqual(w.points(), ['300,2']);
});

test('20 a month for 30 years at 5 % makes 16,715 (deposit, then interest); 0 % draws a straight line', () => {
  assert.equal(run({ monthly: 20, ratePct: 5, years: 30 }).stats(), '£16,715 | £7,200 | £9,515');
  const flat = run({ monthly: 20, ratePct: 0, years: 4, currency: ' $ ' });
  assert.equal(flat.stats(), '$960 | $960 | $0');
  assert.deepEqual(flat.points(), ['2,59', '100.7,40', '199.3,21', '298,2']);
});

test('a zero saving draws a flat line with no NaN; text values fall back to the defaults', () => {
  const zero = run({ monthly: 0, years: 3 });
  assert.equal(zero.stats(), '£0 | £0 | £0');
  assert.deepEqual(zero.points(), ['2,78', '150,78', '298,78']);
  const w = run({ monthly: 25 });
  assert.equal(w.slide('monthly', 0), '£0 | £0 | £0');
  assert.doesNotMatch(w.role('line').getAttribute('points'), /NaN/);
  const cases = [
    [{}, { monthly: 20, ratePct: 5, years: 30, currency: '£' }],
    [{ monthly: 'lots', ratePct: 'high', years: 'ages', currency: '   ' }, { monthly: 20, ratePct: 5, years: 30, currency: '£' }],
    [{ monthly: 900, ratePct: -3, years: 40.6, currency: 'EUR€' }, { monthly: 500, ratePct: 0, years: 40, currency: 'EUR' }],
    [{ monthly: '35', ratePct: '7.5', years: '12' }, { monthly: 35, ratePct: 7.5, years: 12, currency: '£' }],
  ];
  for (const [params, want] of cases) assert.deepEqual(savingsOf(params), want, JSON.stringify(params));
  assert.equal(run({ monthly: 'lots', ratePct: 'high' }).labels(), '£20 | 5.0% | 30 yrs');
  assert.equal(run({ monthly: 12 }).$('[data-key="monthly"]').getAttribute('step'), '1');
  assert.equal(run({ monthly: 15 }).$('[data-key="monthly"]').getAttribute('step'), '5');
  const odd = run({ monthly: 12.5, ratePct: 5.25 });
  assert.deepEqual(['monthly', 'rate'].map((k) => odd.$('[data-key="' + k + '"]').getAttribute('step')), ['0.5', '0.01']);
  assert.equal(odd.labels(), '£13 | 5.3% | 30 yrs');
});
