import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/decision-tree.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

function flow(params, opts) {
  const w = mountPage('decision-tree', params, opts);
  const choices = () => [...w.role('card').querySelectorAll('button')].map((b) => b.textContent);
  const choose = (label) => [...w.role('card').querySelectorAll('button')].find((b) => b.textContent === label).click();
  const shown = () => !w.role('restart').hidden;
  return { ...w, choices, choose, shown };
}

const nodes = {
  a: { q: 'Hungry?', options: [{ label: 'Yes', to: 'b' }, { label: 'No', to: 'done' }, { label: 'Maybe', to: 'constructor' }, { label: '', to: 'loop' }] },
  b: { q: 'Sweet?', options: [{ label: 'Yes', to: 'cake' }, { label: 'Odd', to: 'missing' }, { label: 'Blank' }] },
  cake: { outcome: 'Cake.' },
  done: { outcome: '' },
  loop: { options: [{ label: 'Again', to: 'a' }] },
  empty: { q: 'Nothing to pick?' },
};

test('the family keeps the contract over its presets and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = flow(family.presets[0].params);
  assert.equal(w.root.querySelector('.pg-dt-q').textContent, 'Is it after 11 pm?');
  w.choose('Yes');
  w.choose('No');
  w.choose('Not really');
  assert.equal(w.root.querySelector('.pg-dt-outcome').textContent, 'Call them instead: tone is easier to hear than to read.');
  assert.equal(w.text('crumbs'), 'Is it after 11 pm? Yes›Are you writing it while angry? No›Would you be happy for them to show it to a friend? Not really');
});

test('questions, crumbs and outcomes; Start over is hidden on the first question and resets the path', () => {
  const w = flow({ start: 'a', nodes });
  assert.deepEqual([w.choices(), w.shown(), w.text('crumbs')], [['Yes', 'No', 'Maybe', '…'], false, '']);
  w.choose('Yes');
  assert.equal(w.shown(), true);
  assert.equal(w.doc.activeElement.textContent, 'Yes');
  w.choose('Yes');
  assert.equal(w.root.querySelector('.pg-dt-flag').textContent, 'Outcome');
  assert.equal(w.root.querySelector('.pg-dt-outcome').textContent, 'Cake.');
  assert.deepEqual([...w.role('crumbs').querySelectorAll('b')].map((b) => b.textContent), ['Yes', 'Yes']);
  assert.equal(w.role('crumbs').querySelectorAll('.pg-dt-sep').length, 1);
  w.role('restart').click();
  assert.deepEqual([w.choices(), w.shown(), w.text('crumbs')], [['Yes', 'No', 'Maybe', '…'], false, '']);
  // An empty outcome still ends the flow.
  w.choose('No');
  assert.deepEqual([w.root.querySelector('.pg-dt-flag').textContent, w.root.querySelector('.pg-dt-outcome').textContent, w.shown()], ['Outcome', '', true]);
});

test('dead ends: unknown ids, a built-in property name, a missing start, a missing to; a loop can be followed for ever', () => {
  const dead = 'Dead end — that branch points nowhere.';
  for (const [label, path] of [['Maybe', ['Maybe']], ['Odd', ['Yes', 'Odd']], ['Blank', ['Yes', 'Blank']]]) {
    const w = flow({ start: 'a', nodes });
    path.forEach((l) => w.choose(l));
    assert.equal(w.root.querySelector('.pg-dt-warn').textContent, dead, label);
    assert.equal(w.shown(), true, label);
  }
  for (const start of ['toString', '__proto__', 42, undefined]) {
    const w = flow({ start, nodes });
    assert.equal(w.text('card'), dead, String(start));
    assert.equal(w.shown(), true);
  }
  const w = flow({ start: 'a', nodes });
  for (let i = 0; i < 5; i++) {
    w.choose('…');
    assert.equal(w.root.querySelector('.pg-dt-q').textContent, '…');
    w.choose('Again');
  }
  assert.equal(w.role('crumbs').querySelectorAll('.pg-dt-crumb').length, 10);
  const none = flow({ start: 'empty', nodes });
  assert.equal(none.root.querySelector('.pg-dt-warn').textContent, 'No options here — check the flow.');
  assert.equal(none.shown(), false);
});

test('an id written as __proto__ is an ordinary node; text stays text; nodes that are not a map give a dead end', () => {
  const proto = JSON.parse('{"start":"__proto__","nodes":{"__proto__":{"q":"<b>Q</b>","options":[{"label":"<i>go</i>","to":"x"}]},"x":{"outcome":"<u>end</u>"}}}');
  const w = flow(proto);
  assert.equal(w.root.querySelector('.pg-dt-q').textContent, '<b>Q</b>');
  w.choose('<i>go</i>');
  assert.equal(w.root.querySelector('.pg-dt-outcome').textContent, '<u>end</u>');
  assert.equal(w.root.querySelectorAll('.pg-dt-card b, i, u').length, 0);
  assert.equal(flow({ start: 'a', nodes: ['a'] }).text('card'), 'Dead end — that branch points nowhere.');
});
