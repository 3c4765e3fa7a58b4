import test from 'node:test';
import assert from 'node:assert/strict';
import family from '../../../src/lib/playgrounds/relationship-network.js';
import { mountPage, checkPageContract } from '../../support/widget-dom.js';

const nodes = ['a', 'b', 'c', 'd'].map((id) => ({ id, label: id.toUpperCase(), group: 'g' + id }));
const links = [{ from: 'a', to: 'b', label: 'knows' }, { from: 'c', to: 'a' }, { from: 'a', to: 'ghost', label: 'haunts' }, { from: 'b', to: 'c' }];

function net(params, opts) {
  const w = mountPage('relationship-network', params, opts);
  const btn = (id) => w.roles('node').find((b) => b.dataset.id === id);
  const state = () => w.roles('node').map((b) => (b.classList.contains('is-on') ? 'O' : b.classList.contains('is-near') ? 'n' : '-')).join('');
  const lit = () => w.roles('link').map((l) => (l.classList.contains('is-on') ? 1 : 0)).join('');
  return { ...w, btn, state, lit };
}

test('the family keeps the contract over its preset and the Blank parameters', () => {
  checkPageContract(family, { categories: 'diagram' });
  const w = net(family.presets[0].params);
  assert.equal(w.roles('link').length, 7);
  assert.equal(w.btn('dir').getAttribute('aria-label'), 'Ama, 4 connections');
});

test('layout: four nodes sit at the top, right, bottom and left; lines join known ends only', () => {
  const w = net({ nodes, links });
  assert.deepEqual(w.roles('node').map((b) => [b.style.left, b.style.top]), [['50%', '16%'], ['84%', '50%'], ['50%', '84%'], ['16%', '50%']]);
  assert.deepEqual(w.roles('link').map((l) => ['x1', 'y1', 'x2', 'y2'].map((k) => l.getAttribute(k)).join(' ')), ['50 16 84 50', '50 84 50 16', '84 50 50 84']);
  // The ghost link counts for its known end and is listed with its raw id.
  assert.deepEqual(w.roles('node').map((b) => b.getAttribute('aria-label')), ['A, 3 connections', 'B, 2 connections', 'C, 2 connections', 'D, 0 connections']);
  assert.deepEqual([...w.root.querySelectorAll('details li')].map((li) => li.textContent), ['A → B: knows', 'C → A', 'A → ghost: haunts', 'B → C']);
  assert.equal(net({ nodes: nodes.slice(0, 3), links: [{ from: 'a', to: 'b' }] }).btn('a').getAttribute('aria-label'), 'A, 1 connection');
});

test('selecting a node marks it and its neighbours, lights its lines and lists its relationships in link order', () => {
  const w = net({ nodes: [...nodes.slice(0, 3), { ...nodes[3], note: 'alone' }], links });
  assert.equal(w.text('panel'), 'Select a node to highlight its direct connections.');
  w.btn('a').click();
  assert.deepEqual([w.state(), w.lit()], ['Onn-', '110']);
  assert.equal(w.role('panel').firstChild.textContent, 'A');
  assert.deepEqual([...w.role('panel').querySelectorAll('li')].map((li) => li.textContent), ['B · knows', 'C', 'Unknown · haunts']);
  w.btn('c').click();
  assert.deepEqual([w.state(), w.lit()], ['nnO-', '011']);
  w.btn('d').click();
  assert.deepEqual([w.state(), w.lit(), w.text('panel')], ['---O', '000', 'D — aloneNo direct relationships are configured.']);
  assert.deepEqual(w.roles('node').map((b) => b.getAttribute('aria-pressed')), ['false', 'false', 'false', 'true']);
});

test('cleaning: nodes without id or label and links without both ends are dropped; text stays text', () => {
  const w = net({
    prompt: '',
    nodes: [{ id: 'x', label: '<b>X</b>', note: '<i>n</i>' }, { id: 'y' }, { label: 'z' }, { id: 'w', label: 'W' }],
    links: [{ from: 'x' }, { from: 'x', to: 'w', label: '<u>l</u>' }, 'nope'],
  });
  assert.equal(w.roles('node').length, 2);
  assert.equal(w.roles('link').length, 1);
  assert.equal(w.root.querySelector('.pg-rn-prompt').textContent, 'Select a node to explore its relationships.');
  w.btn('x').click();
  assert.equal(w.role('panel').querySelector('b').textContent, '<b>X</b>');
  assert.equal(w.root.querySelectorAll('.pg-rn-node b b, i, u').length, 0);
  assert.equal(w.root.querySelector('details li').textContent, '<b>X</b> → W: <u>l</u>');
  const none = net({ nodes, links: [] });
  none.btn('b').click();
  assert.match(none.text('panel'), /No direct relationships are configured\.$/);
  assert.ok(net({ nodes, links }, { reduced: true }).root.classList.contains('pg-rn-reduce'));
});
