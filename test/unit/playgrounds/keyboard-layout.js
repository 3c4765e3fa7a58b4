import test from 'node:test';
import assert from 'node:assert/strict';
import family, { LAYOUTS, DEFAULT_TEXT } from '../../../src/lib/playgrounds/keyboard-layout.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function kl(params, opts) {
  const w = mountPage('keyboard-layout', params, opts);
  const pick = (label) => w.roles('lay').find((b) => b.textContent === label).click();
  const say = (s) => w.type(w.role('text'), s);
  const keys = () => [...w.role('keys').querySelectorAll('rect')];
  const rowsDrawn = () => {
    const by = {};
    keys().forEach((k) => { by[k.getAttribute('y')] = (by[k.getAttribute('y')] || '') + k.dataset.key; });
    return Object.keys(by).sort((a, b) => a - b).map((y) => by[y]);
  };
  const bars = () => [...w.role('cmpg').querySelectorAll('rect')].map((r) => [r.dataset.layout, Number(r.getAttribute('width')), r.getAttribute('fill')]);
  const counts = () => [...w.role('cmpg').querySelectorAll('text')].filter((_, i) => i % 2).map((t) => Number(t.textContent));
  const read = () => [w.text('reach'), w.text('home')];
  return { ...w, pick, say, keys, rowsDrawn, bars, counts, read };
}

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'language' });
  const w = kl(family.presets[1].params);
  assert.equal(w.role('text').value, 'she sells sea shells by the sea shore');
  assert.deepEqual(w.read(), ['12', '60%']);
});

test('the three layouts hold every letter once, in rows of the stated lengths', () => {
  for (const l of LAYOUTS) {
    assert.equal([...l.rows.join('')].sort().join(''), 'abcdefghijklmnopqrstuvwxyz', l.key);
  }
  assert.deepEqual(LAYOUTS.map((l) => l.rows.map((r) => r.length).join('/')), ['10/9/7', '7/10/9', '9/10/7']);
});

// Letters off the home row (reaches) and the home share, per layout, counted outside this code.
const COUNTS = [
  [DEFAULT_TEXT, { QWERTY: [25, '29%'], Dvorak: [17, '51%'], Colemak: [17, '51%'] }],
  ['she sells sea shells by the sea shore', { QWERTY: [12, '60%'], Dvorak: [7, '77%'], Colemak: [6, '80%'] }],
  ['ASDF jkl;', { QWERTY: [0, '100%'], Dvorak: [4, '43%'], Colemak: [4, '43%'] }],
  ['', { QWERTY: [0, '0%'], Dvorak: [0, '0%'], Colemak: [0, '0%'] }],
];

test('counts: reaches and home share per layout, for several texts', () => {
  const w = kl({});
  assert.equal(w.role('text').value, DEFAULT_TEXT);
  for (const [text, byLayout] of COUNTS) {
    w.say(text);
    for (const [label, [reaches, share]] of Object.entries(byLayout)) {
      w.pick(label);
      assert.deepEqual(w.read(), [String(reaches), share], text + ' / ' + label);
    }
    w.pick('QWERTY');
    assert.deepEqual(w.counts(), Object.values(byLayout).map(([r]) => r), text);
  }
});

test('the keyboard: the current layout\'s rows centred at 46-unit steps, shaded by use, home keys outlined teal', () => {
  const w = kl({ text: 'aaaa s' });
  assert.deepEqual(w.rowsDrawn(), ['qwertyuiop', 'asdfghjkl', 'zxcvbnm']);
  const key = (k) => w.keys().find((r) => r.dataset.key === k);
  assert.deepEqual(['x', 'y'].map((a) => key('q').getAttribute(a)), ['3', '10']);
  assert.deepEqual(['x', 'y'].map((a) => key('a').getAttribute(a)), ['26', '56']);
  assert.deepEqual(['x', 'y'].map((a) => key('z').getAttribute(a)), ['72', '102']);
  assert.deepEqual([key('a').getAttribute('fill'), key('s').getAttribute('fill'), key('d').getAttribute('fill')], ['rgba(45,212,191,0.8)', 'rgba(45,212,191,0.32)', '#0c1424']);
  assert.deepEqual([key('a').getAttribute('stroke'), key('a').getAttribute('stroke-width'), key('q').getAttribute('stroke')], ['#2dd4bf', '1.6', '#2a3a5e']);
  w.pick('Dvorak');
  assert.deepEqual(w.rowsDrawn(), ['pyfgcrl', 'aoeuidhtns', 'qjkxbmwvz']);
  assert.deepEqual(w.roles('lay').map((b) => [b.classList.contains('on'), b.getAttribute('aria-pressed')]), [[false, 'false'], [true, 'true'], [false, 'false']]);
});

test('the comparison bars: widths against the most reaches, the current one cyan', () => {
  const w = kl({});
  assert.deepEqual(w.bars(), [['qwerty', 300, '#22d3ee'], ['dvorak', 204, '#39496e'], ['colemak', 204, '#39496e']]);
  w.pick('Colemak');
  assert.deepEqual(w.bars().map((b) => b[2]), ['#39496e', '#39496e', '#22d3ee']);
  const none = kl({ text: '123' });
  assert.deepEqual(none.bars().map((b) => b[1]), [0, 0, 0]);
  assert.deepEqual(none.counts(), [0, 0, 0]);
  assert.ok(none.keys().every((k) => k.getAttribute('fill') === '#0c1424'));
});

test('commentary: eight letters or fewer ask for more; nine compare; it replaces the caption at once', () => {
  const w = kl({ caption: 'Seeded line' });
  assert.equal(w.inst.html.includes('Seeded line</div><label'), true);
  assert.equal(w.text('cap'), 'QWERTY sends your fingers off the home row 25 times for this text. Flip to Dvorak or Colemak and watch that fall.');
  w.say('abcdefgh');
  assert.equal(w.text('cap'), 'Type a longer sentence to see the layouts pull apart.');
  w.say('abcdefghi');
  assert.match(w.text('cap'), /^QWERTY sends your fingers off the home row 4 times/);
  w.say('she sells sea shells by the sea shore');
  w.pick('Dvorak');
  assert.equal(w.text('cap'), 'Dvorak keeps far more typing on the home row than QWERTY (7 reaches against 12).');
});
