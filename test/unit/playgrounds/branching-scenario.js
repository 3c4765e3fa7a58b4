import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/branching-scenario.js';
import { mount, checkContract } from '../../support/widget-dom.js';

const choices = (w) => [...w.q('card').querySelectorAll('.pg-bs-choice')];
const pick = (w, label) => {
  const b = choices(w).find((c) => c.textContent === label);
  assert.ok(b, 'choice ' + label + ' among ' + choices(w).map((c) => c.textContent).join(' | '));
  w.click(b);
};
const view = (w) => ({
  progress: w.text('progress'), score: w.text('score'), card: w.text('card'), back: !w.q('back').hidden, restart: !w.q('restart').hidden,
  trail: [...w.q('trail').children].map((c) => c.textContent),
});

test('the family keeps the contract over its presets and Blank', () => {
  const [preset, blank] = checkContract(family, ['A difficult project conversation']);
  assert.equal(preset.root.querySelector('.pg-bs-intro').textContent.startsWith('You lead a small team.'), true);
  assert.equal(blank.text('card'), 'This path is incomplete. The author needs to connect “”.');
});

// Every path through the preset, from the start to an ending, with the score it ends on.
test('every branch of the preset is walked to its ending, and Back and Start over work from each', () => {
  const { params } = family.presets[0];
  const nodes = new Map(params.nodes.map((n) => [n.id, n]));
  const paths = [];
  const walk = (id, path) => {
    const n = nodes.get(id);
    if (n.outcome) { paths.push({ path, outcome: n.outcome }); return; }
    for (const o of n.options) walk(o.to, [...path, o]);
  };
  walk(params.start, []);
  assert.equal(paths.length, 7);
  assert.deepEqual(new Set(paths.map((p) => p.outcome)).size, 4);
  const w = mount('branching-scenario', params);
  for (const { path, outcome } of paths) {
    w.click(w.q('restart'));
    assert.deepEqual([w.text('progress'), w.text('score'), view(w).back, view(w).restart], ['Decision 1', 'Trust: 0', false, false]);
    let score = 0;
    path.forEach((o, i) => {
      assert.equal(w.text('progress'), 'Decision ' + (i + 1));
      pick(w, o.label);
      score += o.score;
    });
    assert.deepEqual(view(w), {
      progress: 'Outcome', score: 'Trust: ' + score, card: outcome, back: true, restart: true,
      trail: path.map((o) => o.label + ' · ' + o.feedback),
    });
    assert.equal(w.doc.activeElement, w.q('restart'));
    // Back from the ending restores the score from before the last choice.
    w.click(w.q('back'));
    assert.equal(w.text('score'), 'Trust: ' + (score - path.at(-1).score));
    assert.equal(view(w).restart, false);
    pick(w, path.at(-1).label);
    assert.equal(w.text('card'), outcome);
  }
});

test('broken graphs: a missing node, unlabelled choices, duplicate ids, loops; a hidden score line', () => {
  const w = mount('branching-scenario', {
    start: 'a', showScore: false, scoreLabel: '',
    nodes: [
      { id: 'a', text: 'First <a>', options: [{ label: 'Loop', to: 'b', score: '2' }, { label: 'Nowhere', to: 'zz' }, { label: '', to: 'b' }, { label: 'x' }] },
      { id: 'b', text: 'Old b' },
      { text: 'no id', options: [{ label: 'ignored', to: 'a' }] },
      { id: 'b', options: [{ label: 'Round again', to: 'a', score: 'lots' }, { to: 'a' }] },
      { id: 'c', options: [{ label: 'unlabelled', to: '' }] },
    ],
  });
  assert.deepEqual(choices(w).map((c) => c.textContent), ['Loop', 'Nowhere']);
  assert.equal(w.q('card').querySelector('h4').textContent, 'First <a>');
  pick(w, 'Nowhere');
  assert.deepEqual([view(w).card, view(w).restart, view(w).back, view(w).score], ['This path is incomplete. The author needs to connect “zz”.', true, true, '']);
  w.click(w.q('back'));
  pick(w, 'Loop');
  // The later "b" replaced the earlier one; its empty text reads as the default prompt.
  assert.equal(w.q('card').querySelector('h4').textContent, 'Choose what happens next.');
  assert.deepEqual(choices(w).map((c) => c.textContent), ['Round again']);
  for (let i = 1; i < 30; i++) pick(w, i % 2 ? 'Round again' : 'Loop');
  assert.deepEqual([view(w).card, view(w).restart, view(w).progress], ['This path has gone in a circle. Start again and choose another route.', true, 'Decision 31']);
  assert.equal(view(w).trail.length, 30);
  w.click(w.q('back'));
  assert.deepEqual([view(w).score, view(w).progress], ['', 'Decision 30']);
  const shown = mount('branching-scenario', { start: 'c', nodes: [{ id: 'c', text: 'Dead end', options: [{ label: 'x', to: '' }] }, { id: 'd' }] });
  assert.deepEqual([shown.text('card'), view(shown).restart, shown.text('score')], ['Dead endNo choices are connected from this scene.', true, 'Score: 0']);
});
