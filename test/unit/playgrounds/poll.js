import test from 'node:test';
import assert from 'node:assert/strict';
import family, { cleanOptions, shares } from '../../../src/lib/playgrounds/poll.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function poll(params, opts) {
  const w = mountPage('poll', params, opts);
  const opt = w.roles('opt');
  const widths = () => w.roles('bar').map((b) => b.style.width);
  const checked = () => opt.map((o) => o.getAttribute('aria-checked') === 'true' ? 'x' : '-').join('');
  const tabs = () => opt.map((o) => o.getAttribute('tabindex')).join('');
  return { ...w, opt, widths, checked, tabs };
}

const weighted = (...ws) => ws.map((weight, i) => ({ label: 'O' + i, weight }));

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'interactive' });
  const w = poll(family.presets[1].params);
  assert.equal(w.roles('pct').map((p) => p.textContent).join(' '), '46% 31% 18% 5%');
  assert.equal(w.role('list').getAttribute('aria-labelledby'), 'w1-q');
  assert.equal(w.doc.getElementById('w1-q').textContent, 'How do you mostly get to work?');
});

test('shares: weights over the positive total, rounded; all 0 with nothing positive', () => {
  const cases = [
    [[46, 31, 18, 5], [46, 31, 18, 5]],
    [[1, 1], [50, 50]],
    [[0, 0, 0], [0, 0, 0]],
    [[-5, 5], [0, 100]],
    [[1, 2], [33, 67]],
  ];
  for (const [ws, want] of cases) assert.deepEqual(shares(weighted(...ws)), want, ws.join(','));
  assert.deepEqual(cleanOptions(['Yes', { label: '' }, null, { label: 'No', weight: 'lots' }, { label: 7, weight: '3' }]),
    [{ label: 'Yes', weight: 0 }, { label: 'No', weight: 0 }, { label: '7', weight: 3 }]);
  assert.equal(cleanOptions(Array.from({ length: 10 }, (_, i) => 'o' + i)).length, 8);
});

test('bars mode: the first pick reveals every bar for good; changing the pick keeps them', () => {
  const w = poll({ question: 'Q', options: weighted(46, 31, 18, 5), showResults: 'bars' });
  assert.deepEqual(w.widths(), ['', '', '', '']);
  assert.equal(w.text('readout'), 'Tap an option to choose.');
  w.opt[1].click();
  assert.deepEqual(w.widths(), ['46%', '31%', '18%', '5%']);
  assert.ok(w.root.classList.contains('pg-poll-shown'));
  assert.equal(w.text('readout'), 'You chose O1 (31% of the illustrative split).');
  assert.equal(w.role('readout').querySelector('b').textContent, 'O1');
  assert.deepEqual([w.checked(), w.tabs()], ['-x--', '-10-1-1']);
  w.opt[3].click();
  assert.deepEqual(w.widths(), ['46%', '31%', '18%', '5%']);
  assert.equal(w.checked(), '---x');
  assert.ok(w.opt[3].classList.contains('is-picked') && !w.opt[1].classList.contains('is-picked'));
});

test('none mode never shows a bar or a percentage', () => {
  const w = poll({ question: 'Q', options: weighted(60, 40), showResults: 'pie' });
  assert.equal(w.roles('pct').length, 0);
  w.opt[0].click();
  w.opt[1].click();
  assert.deepEqual(w.widths(), ['', '']);
  assert.equal(w.root.classList.contains('pg-poll-shown'), false);
  assert.equal(w.text('readout'), 'You chose O1.');
});

test('keys: arrows move and choose with wrapping, Enter and Space choose; only the pick is tabbable', () => {
  const w = poll({ question: 'Q', options: weighted(1, 1, 1) });
  assert.equal(w.tabs(), '0-1-1');
  const steps = [['ArrowUp', 2], ['ArrowDown', 0], ['ArrowRight', 1], ['ArrowLeft', 0], ['ArrowLeft', 2]];
  let at = 0;
  for (const [k, want] of steps) {
    const ev = w.key(w.opt[at], k);
    assert.equal(ev.defaultPrevented, true, k);
    assert.equal(w.doc.activeElement, w.opt[want], k);
    assert.equal(w.checked(), ['x--', '-x-', '--x'][want], k);
    at = want;
  }
  assert.equal(w.tabs(), '-1-10');
  w.key(w.opt[0], 'Enter');
  assert.equal(w.checked(), 'x--');
  w.key(w.opt[1], ' ');
  assert.equal(w.checked(), '-x-');
  assert.equal(w.key(w.opt[1], 'Tab').defaultPrevented, false);
});

test('no usable option: the question and the prompt stay, nothing responds; no question names the group Poll', () => {
  const w = poll({ question: 'Q', options: [{ label: '' }, 5] });
  assert.equal(w.opt.length, 0);
  assert.equal(w.text('readout'), 'Tap an option to choose.');
  const bare = poll({ options: ['a', 'b'] });
  assert.equal(bare.role('list').getAttribute('aria-label'), 'Poll');
  assert.equal(bare.root.querySelector('.pg-poll-q'), null);
  const x = poll({ question: '<b>q</b>', note: '<i>n</i>', options: ['<img src=x>', 'b'] });
  assert.equal(x.root.querySelectorAll('img, i, .pg-poll-q b').length, 0);
  x.opt[0].click();
  assert.equal(x.text('readout'), 'You chose <img src=x>.');
  assert.ok(poll({ options: ['a', 'b'] }, { reduced: true }).root.classList.contains('pg-poll-reduce'));
});
