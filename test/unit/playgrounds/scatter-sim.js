import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamilies, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import family from '../../../src/lib/playgrounds/scatter-sim.js';

// Mounts the built widget as the blog does and runs its script once; draws come from the given list.
function run(params, { reduce = false, draws = [] } = {}) {
  const inst = buildInstance('scatter-sim', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce') });
  const queue = [...draws];
  win.Math.random = () => (queue.length ? queue.shift() : 0.5);
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const q = (sel) => root.querySelector(sel);
  const role = (r) => q('[data-role="' + r + '"]');
  const read = () => ({ total: role('total').textContent, hits: role('hits').textContent, min: role('min').textContent });
  const click = (r, times = 1) => {
    for (let i = 0; i < times; i++) role(r).dispatchEvent(new win.MouseEvent('click', { bubbles: true }));
    return read();
  };
  const dots = () => [...root.querySelectorAll('[data-role="dots"] circle')];
  return { inst, win, root, q, role, read, click, dots, queue };
}

test('the family keeps the contract, is registered in order, and every preset builds scoped ES5', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamilies().get('scatter-sim'), family);
  assert.deepEqual(orderFaults(all()), []);
  assert.deepEqual(family.presets.map((p) => [p.name, p.params.threshold, p.params.sampleKind]),
    [['p-hacking (p<0.05)', 0.05, 'uniform'], ['rare-event counter', 0.1, 'normal']]);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('scatter-sim', { ...preset.params, accent: 'violet' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    const w = run(preset.params);
    assert.deepEqual(w.read(), { total: '0', hits: '0', min: '–' });
    assert.equal(w.role('thresholdlabel').textContent, preset.params.thresholdLabel);
    assert.equal(w.q('.pg-sc-caption').textContent, preset.params.caption);
  }
});

test('uniform draws count hits at or under the threshold, keep the smallest, and colour the dots', () => {
  const w = run({ threshold: 0.25 }, { draws: [0.6, 0.25, 0.1234, 0.9] });
  assert.equal(Number(w.role('threshold').getAttribute('y1')), 190 - 0.25 * 170);
  assert.equal(w.role('thresholdlabel').textContent, 'threshold 0.25');
  assert.equal(Number(w.role('thresholdlabel').getAttribute('y')), 190 - 0.25 * 170 - 4);
  assert.deepEqual(w.click('run'), { total: '1', hits: '0', min: '0.600' });
  assert.deepEqual(w.click('run', 3), { total: '4', hits: '2', min: '0.123' });
  assert.deepEqual(w.dots().map((d) => [d.getAttribute('cx'), d.getAttribute('cy'), d.getAttribute('fill'), d.getAttribute('r')]), [
    ['50', '88', '#2dd4bf', '3.4'], ['61', '147.5', '#f472b6', '3.4'], ['72', '169', '#f472b6', '3.4'], ['83', '37', '#2dd4bf', '3.4'],
  ]);
  assert.deepEqual(w.click('reset'), { total: '0', hits: '0', min: '–' });
  assert.equal(w.dots().length, 0);
  assert.deepEqual(w.click('run'), { total: '1', hits: '0', min: '0.500' });
});

test('threshold 1.7 sits at the top and every draw is a hit; the 27th dot starts a shifted row', () => {
  const w = run({ threshold: 1.7, hitLabel: 'crossings' });
  assert.equal(w.role('threshold').getAttribute('y1'), '20');
  assert.equal(w.role('hitname').textContent, 'crossings');
  assert.deepEqual(w.click('run', 27), { total: '27', hits: '27', min: '0.500' });
  const d = w.dots();
  assert.deepEqual([d[25].getAttribute('cx'), d[26].getAttribute('cx')], ['325', '55']);
  assert.equal(run({ threshold: 'x' }).role('threshold').getAttribute('y1'), '105');
  assert.equal(run({ threshold: -3 }).role('threshold').getAttribute('y1'), '190');
});

test('normal draws map a Box-Muller value through 0.5 + z/6, clamped, with u1 of 0 kept finite', () => {
  // u1 = e^-0.5 and u2 = 0 give z = 1.
  const w = run({ threshold: 0.1, sampleKind: 'normal' }, { draws: [Math.exp(-0.5), 0, 0, 0, Math.exp(-2), 0.5] });
  assert.deepEqual(w.click('run'), { total: '1', hits: '0', min: '0.667' });
  assert.deepEqual(w.click('run'), { total: '2', hits: '0', min: '0.667' });
  assert.equal(w.dots()[1].getAttribute('cy'), '20');
  // z = -2 gives 0.167.
  assert.deepEqual(w.click('run'), { total: '3', hits: '0', min: '0.167' });
});

test('dots fade in unless reduced motion asks for none; labels and title are escaped', async () => {
  const w = run({ threshold: 0.5, title: '<i>t</i>', runLabel: 'Go & see', resetLabel: 'Clear' });
  assert.equal(w.root.classList.contains('pg-sc-reduce'), false);
  w.click('run');
  assert.equal(w.dots()[0].style.opacity, '0');
  await new Promise((r) => w.win.setTimeout(r, 60));
  assert.equal(w.dots()[0].style.opacity, '0.95');
  assert.equal(w.q('.pg-stage').firstElementChild.textContent, '<i>t</i>');
  assert.deepEqual([w.role('run').textContent, w.role('reset').textContent], ['Go & see', 'Clear']);
  assert.equal(w.q('[role="group"]').getAttribute('aria-label'), 'Run the simulation');
  assert.equal(w.q('.pg-sc-caption'), null);
  const r = run({ threshold: 0.5 }, { reduce: true });
  assert.equal(r.root.classList.contains('pg-sc-reduce'), true);
  r.click('run');
  assert.equal(r.dots()[0].style.opacity, '0.95');
  assert.equal(run({ threshold: 0.5 }).q('.pg-sc-title'), null);
});
