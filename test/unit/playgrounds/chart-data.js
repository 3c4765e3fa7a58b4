import test from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import * as espree from 'espree';
import { buildInstance, familyFaults, builtFaults, getFamilies, orderFaults, all } from '../../../src/lib/playgrounds/index.js';
import family from '../../../src/lib/playgrounds/chart-data.js';

const PROMPT = 'Hover or tap a point to read its value.';

// Mounts the built widget as the blog does and runs its script once as a function body.
function run(params, { reduce = false } = {}) {
  const inst = buildInstance('chart-data', params, 'w1');
  const dom = new JSDOM('<!doctype html><body><div class="playground" id="w1">' + inst.html + '</div></body>', { runScripts: 'outside-only' });
  const win = dom.window;
  win.matchMedia = (q) => ({ matches: reduce && q.includes('reduce') });
  new win.Function(inst.js)();
  const root = win.document.getElementById('w1');
  const q = (sel) => root.querySelector(sel);
  const qa = (sel) => [...root.querySelectorAll(sel)];
  const fire = (node, type) => node.dispatchEvent(new win.Event(type));
  const gridLabels = () => qa('[data-role="grid"] text').map((t) => t.textContent);
  const ticks = () => qa('[data-role="ticks"] text').map((t) => t.textContent);
  return { inst, root, q, qa, fire, gridLabels, ticks, readout: () => q('[data-role="readout"]') };
}

const pts = (...values) => values.map((value, i) => ({ label: 'p' + i, value }));
const num = (el, k) => Number(el.getAttribute(k));

test('the family keeps the contract, is registered in order, and every preset builds scoped ES5 and draws', () => {
  assert.deepEqual(familyFaults(family), []);
  assert.equal(getFamilies().get('chart-data'), family);
  assert.deepEqual(orderFaults(all()), []);
  assert.deepEqual(family.presets.map((p) => p.name), ['Bar chart', 'Line trend']);
  assert.deepEqual(family.presets.map((p) => [p.params.kind, p.params.data.length]), [['bar', 5], ['line', 6]]);
  for (const preset of family.presets) {
    assert.deepEqual(builtFaults('w-x', family.build(preset.params, 'w-x')), [], preset.name);
    const inst = buildInstance('chart-data', { ...preset.params, accent: 'violet' }, 'w-x');
    assert.doesNotThrow(() => espree.parse(inst.js, { ecmaVersion: 5 }), preset.name);
    const w = run(preset.params);
    assert.equal(w.qa('.pg-ch-pt').length, preset.params.data.length, preset.name);
    assert.equal(w.q('svg').getAttribute('aria-label'), preset.params.title + ' chart');
  }
  assert.equal(run({ data: pts(1, 2) }).q('svg').getAttribute('aria-label'), 'Data chart');
});

test('bars: all values 5 scale 0 to 5, bands of 320 with 18 % inset and 64 % width', () => {
  const w = run({ data: pts(5, 5, 5, 5), unit: ' kg' });
  assert.deepEqual(w.gridLabels(), ['5 kg', '2.5 kg', '0 kg']);
  const bars = w.qa('rect');
  assert.equal(bars.length, 4);
  assert.deepEqual(['x', 'y', 'width', 'height', 'rx'].map((k) => num(bars[1], k)), [44 + 80 + 14.4, 14, 51.2, 186, 2]);
  assert.deepEqual(w.ticks(), ['p0', 'p1', 'p2', 'p3']);
  assert.deepEqual(w.qa('[data-role="ticks"] text').map((t) => num(t, 'x')), [84, 164, 244, 324]);
  // Equal non-zero values in line mode take maximum = minimum + 1.
  assert.deepEqual(run({ kind: 'line', data: pts(5, 5) }).gridLabels(), ['6', '5.5', '5']);
});

test('bars run down from the zero line for negatives; all-negative data keeps zero at the top', () => {
  const w = run({ data: pts(-2, 2) });
  const [neg, pos] = w.qa('rect');
  assert.deepEqual([num(neg, 'y'), num(neg, 'height')], [107, 93]);
  assert.deepEqual([num(pos, 'y'), num(pos, 'height')], [14, 93]);
  const down = run({ data: pts(-4, -2) });
  assert.deepEqual(down.gridLabels(), ['0', '-2', '-4']);
  assert.deepEqual(down.qa('rect').map((r) => [num(r, 'y'), num(r, 'height')]), [[14, 186], [14, 93]]);
});

test('a non-numeric value is left out; only the first 12 numeric points are drawn; none draws nothing', () => {
  const w = run({ kind: 'line', data: [{ label: 'a', value: 1 }, { label: 'b', value: 'x' }, { label: 'c', value: 3 }, { label: 'd', value: null }] });
  assert.deepEqual(w.ticks(), ['a', 'c']);
  assert.deepEqual(w.qa('circle').map((c) => [num(c, 'cx'), num(c, 'cy')]), [[44, 200], [364, 14]]);
  assert.equal(w.q('polyline').getAttribute('points'), '44,200 364,14');
  assert.equal(run({ data: pts(...Array.from({ length: 14 }, (_, i) => i)) }).qa('rect').length, 12);
  const one = run({ kind: 'line', data: [{ label: 'solo', value: 7 }, { label: 'bad', value: NaN }] });
  assert.deepEqual(one.qa('circle').map((c) => num(c, 'cx')), [204]);
  const none = run({ data: [{ label: 'a', value: 'x' }] });
  assert.equal(none.qa('[data-role="plot"] *, [data-role="grid"] *').length, 0);
  assert.equal(none.readout().textContent, PROMPT);
});

test('points are focusable and read out escaped on hover, focus, click and touch; leave and blur restore', () => {
  const w = run({ title: 'T<', xLabel: 'when', yLabel: 'how <much>', unit: '%', data: [{ label: '<b>x</b>', value: 1.23456 }, { label: 'y', value: 0 }] });
  const [a, b] = w.qa('.pg-ch-pt');
  assert.deepEqual(['tabindex', 'role', 'aria-label'].map((k) => a.getAttribute(k)), ['0', 'img', '<b>x</b>: 1.23%']);
  assert.equal(w.readout().getAttribute('aria-live'), 'polite');
  assert.equal(w.readout().textContent, PROMPT);
  for (const [on, off] of [['mouseenter', 'mouseleave'], ['focus', 'blur'], ['click', 'blur'], ['touchstart', 'mouseleave']]) {
    w.fire(a, on);
    assert.equal(w.readout().innerHTML, '&lt;b&gt;x&lt;/b&gt;: <b>1.23%</b>', on);
    w.fire(a, off);
    assert.equal(w.readout().textContent, PROMPT, off);
  }
  w.fire(b, 'focus');
  assert.equal(w.readout().textContent, 'y: 0%');
  assert.equal(w.q('.pg-stage').firstElementChild.textContent, 'T<');
  assert.equal(w.q('.pg-ch-xlabel').textContent, 'when');
  assert.equal(w.q('svg > text').textContent, 'how <much>');
  assert.equal(w.q('svg > text').getAttribute('transform'), 'rotate(-90 14 20)');
  const bare = run({ data: pts(1, 2) });
  assert.equal(bare.q('.pg-ch-title, .pg-ch-xlabel, svg > text'), null);
});

test('reduced motion marks the root', () => {
  assert.equal(run({ data: pts(1, 2) }, { reduce: true }).root.classList.contains('pg-ch-reduce'), true);
  assert.equal(run({ data: pts(1, 2) }).root.classList.contains('pg-ch-reduce'), false);
});
