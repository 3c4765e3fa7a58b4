// The stand-in cards of a long post's runs that wait to be built: each block's words as text only,
// whatever its stored HTML holds, under its own id and type; and the runs built near the screen,
// on demand and in idle time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { laterMarkup, makeLaterRuns } from '../../app/ui/editor/blocks/laterRuns.js';

const { window } = new JSDOM('<!doctype html><body></body>');
const parse = (blocks) => {
  const run = window.document.createElement('div');
  run.innerHTML = laterMarkup(blocks);
  return run;
};

test('stand-ins show each block’s words and never make an element of what the block holds', () => {
  const cases = [
    [{ type: 'text', html: 'We crossed the <b>col</b> at <a href="https://example.org/map">dawn</a>.' }, 'We crossed the col at dawn.'],
    [{ type: 'text', html: 'Fish &amp; chips &lt;3 &nbsp;then home' }, 'Fish & chips <3 \u00a0then home'],
    [{ type: 'text', html: '<img src=x onerror="alert(1)">Look <scr<script>ipt>alert(2)</script>' }, 'Look ipt>alert(2)'],
    [{ type: 'text', html: 'a < b and an unclosed <b' }, 'a < b and an unclosed <b'],
    [{ type: 'text', html: 'Gulls <style>.x{color:red}</style>over the <b>harbour</b><script>track("gulls")</script>.' }, 'Gulls over the harbour.'],
    [{ type: 'quote', html: 'Not all who wander are lost.', cite: 'J. R. R. Tolkien & friends' }, 'Not all who wander are lost. J. R. R. Tolkien & friends'],
    [{ type: 'heading', text: 'Day 2: <script>alert(3)</script>' }, 'Day 2: <script>alert(3)</script>'],
    [{ type: 'raw', content: '<iframe src="https://example.org"></iframe>' }, '<iframe src="https://example.org"></iframe>'],
    [{ type: 'table', header: ['Hut', 'Height'], rows: [['Gouter', '3,835 m']] }, 'Hut Height Gouter 3,835 m'],
    [{ type: 'image', caption: 'The ridge at <b>noon</b>' }, 'The ridge at <b>noon</b>'],
    [{ type: 'divider' }, ''],
  ];
  const blocks = cases.map(([b], i) => ({ id: 'b' + i, ...b }));
  const run = parse(blocks);
  assert.equal(run.querySelectorAll('*').length, cases.length, 'one element per block and nothing inside them');
  [...run.children].forEach((card, i) => {
    assert.equal(card.className, 'block later');
    assert.equal(card.dataset.type, blocks[i].type);
    assert.equal(card.textContent, cases[i][1], blocks[i].type + ' ' + i);
  });
});

test('a stand-in keeps an id of any characters exactly', () => {
  const ids = ['plain', 'with "quotes"', "it's", 'a&b', '<b>', 'x" onclick="alert(1)'];
  const run = parse(ids.map((id) => ({ id, type: 'text', html: 'Words.' })));
  assert.deepEqual([...run.children].map((c) => c.dataset.id), ids);
  assert.equal(run.querySelectorAll('[onclick]').length, 0);
});

// A page of two runs: one near the screen, one far; idle time given by hand.
function pageOf() {
  const observed = [];
  let idle = null;
  let seen = null;
  const win = {
    IntersectionObserver: class { constructor(cb) { seen = cb; } observe(el) { observed.push(el); } disconnect() { observed.length = 0; } },
    requestIdleCallback: (fn) => { idle = fn; },
  };
  const built = [];
  const runs = makeLaterRuns({ win, build: (blocks) => { built.push(blocks.map((b) => b.id)); return blocks.map(() => window.document.createElement('p')); } });
  return { runs, observed, built, near: (el, on) => seen([{ target: el, isIntersecting: on }]), idle: (ms) => { const fn = idle; idle = null; fn?.({ timeRemaining: () => ms }); }, pendingIdle: () => !!idle };
}

test('waiting runs are built once each: near the screen, when asked for, or in idle time in order', () => {
  const p = pageOf();
  const drawnNow = p.runs.start();
  assert.equal(drawnNow(0), true, 'the first run is drawn at once');
  const els = [0, 1, 2, 3].map(() => window.document.createElement('div'));
  p.runs.add(els[0], 0);
  for (const i of [1, 2, 3]) p.runs.add(els[i], i, [{ id: 'r' + i }]);
  p.runs.watch();
  assert.equal(p.observed.length, 4, 'every run is watched');
  assert.equal(p.runs.waiting, 3);

  p.near(els[2], true);
  assert.deepEqual(p.built, [['r2']], 'the run near the screen');
  assert.equal(els[2].hasAttribute('data-later'), false);
  assert.equal(p.runs.fill(els[2]), false, 'never built twice');
  assert.equal(p.runs.fill(els[3]), true, 'asked for');
  p.idle(0);
  assert.deepEqual(p.built, [['r2'], ['r3'], ['r1']], 'the rest in idle time');
  assert.equal(p.runs.waiting, 0);
  assert.equal(p.pendingIdle(), false, 'nothing left to do');
  assert.equal(p.observed.length, 0, 'a canvas built whole is watched no more');
});

test('the next canvas draws at once the runs that were near the screen', () => {
  const p = pageOf();
  p.runs.start();
  const els = [0, 1, 2, 3].map(() => window.document.createElement('div'));
  p.runs.add(els[0], 0);
  for (const i of [1, 2, 3]) p.runs.add(els[i], i, [{ id: 'r' + i }]);
  p.runs.watch();
  p.near(els[2], true);
  p.near(els[3], true);
  p.near(els[3], false);
  assert.deepEqual([0, 1, 2, 3].map(p.runs.start(true)), [true, false, true, false]);
  assert.deepEqual([0, 1, 2, 3].map(p.runs.start(false)), [true, false, false, false], 'a canvas drawn whole asks nothing');
});

test('a new canvas stops the idle building of the old one', () => {
  const p = pageOf();
  p.runs.start();
  const old = window.document.createElement('div');
  p.runs.add(old, 1, [{ id: 'old' }]);
  p.runs.watch();
  p.runs.start();
  p.idle(50);
  assert.deepEqual(p.built, []);
});
