// Undo and redo of structural steps: the cap, the redo rule, and records shared between steps.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeHistory, HISTORY_CAP } from '../../app/ui/editor/commands/history.js';

function setup(blocks = []) {
  const doc = { blocks };
  const h = makeHistory({ getBlocks: () => doc.blocks, setBlocks: (b) => { doc.blocks = b; } });
  return { doc, h };
}

const ids = (doc) => doc.blocks.map((b) => b.id);

test('fifty-one steps and fifty-one undos end at the state after the first step', () => {
  const { doc, h } = setup();
  for (let i = 1; i <= HISTORY_CAP + 1; i += 1) {
    h.push();
    doc.blocks.push({ id: 'b' + i, type: 'text', html: '' });
  }
  let undone = 0;
  for (let i = 0; i < HISTORY_CAP + 1; i += 1) if (h.undo()) undone += 1;
  assert.equal(undone, HISTORY_CAP);
  assert.deepEqual(ids(doc), ['b1'], 'the oldest snapshot is gone');
  for (let i = 0; i < HISTORY_CAP; i += 1) h.redo();
  assert.equal(doc.blocks.length, HISTORY_CAP + 1);
});

test('undo and redo restore field edits made between steps; a new step empties redo', () => {
  const { doc, h } = setup([{ id: 'b1', type: 'text', html: 'one' }]);
  h.push();
  doc.blocks.push({ id: 'b2', type: 'heading', level: 2, text: '' });
  doc.blocks[1].text = 'typed after the insert';
  assert.equal(h.undo(), true);
  assert.deepEqual(ids(doc), ['b1']);
  assert.equal(h.redo(), true);
  assert.equal(doc.blocks[1].text, 'typed after the insert');
  h.undo();
  h.push();
  doc.blocks.length = 0;
  assert.equal(h.canRedo, false);
  assert.equal(h.redo(), false);
  assert.equal(h.undo(), true);
  assert.deepEqual(ids(doc), ['b1']);
});

test('restored records are working copies: editing them never changes a stored step', () => {
  const { doc, h } = setup([{ id: 'b1', type: 'table', header: ['a'], rows: [['x']] }]);
  h.push();
  doc.blocks[0].rows[0][0] = 'changed';
  h.undo();
  assert.equal(doc.blocks[0].rows[0][0], 'x');
  assert.equal(Object.isFrozen(doc.blocks[0]), false);
  doc.blocks[0].rows[0][0] = 'again';
  h.redo();
  assert.equal(doc.blocks[0].rows[0][0], 'changed', 'the stored redo step kept its own copy');
});

test('unchanged records are shared between steps, and image data is never copied', () => {
  const data = 'A'.repeat(1 << 20);
  const blocks = Array.from({ length: 20 }, (_, i) => ({ id: 'i' + i, type: 'image', base64: data + i, file: 'i' + i + '.jpg' }));
  blocks.push({ id: 't', type: 'text', html: '' });
  const { doc, h } = setup(blocks);
  for (let i = 0; i < HISTORY_CAP; i += 1) {
    h.push();
    doc.blocks[20].html = 'step ' + i;
  }
  // 21 records for the first step, then one new text record per step
  assert.equal(h.records(), 21 + HISTORY_CAP - 1);
  h.undo();
  assert.equal(doc.blocks[3].base64, data + 3);
  // the popped step's own text record left, the current text went onto redo
  assert.equal(h.records(), 21 + HISTORY_CAP - 1);
});

test('a document without a block list records nothing', () => {
  const doc = { blocks: null };
  const h = makeHistory({ getBlocks: () => doc.blocks, setBlocks: () => {} });
  assert.equal(h.push(), false);
  assert.equal(h.canUndo, false);
});

test('typing opens a step at a new word, a pause, a change of kind or field, and for every paste', async () => {
  const { makeTypingSteps, PAUSE_MS } = await import('../../app/ui/editor/commands/typingSteps.js');
  // each edit: [field, inputType, data, ms since the last]; the steps it makes, as the text each began with
  const cases = [
    ['words', [['a', 'insertText', 'Th'], ['a', 'insertText', 'e'], ['a', 'insertText', ' '], ['a', 'insertText', 'fox'], ['a', 'insertText', '.']], [0, 3]],
    ['a pause mid-word', [['a', 'insertText', 'rid'], ['a', 'insertText', 'ge', PAUSE_MS + 1], ['a', 'insertText', 's', PAUSE_MS]], [0, 1]],
    ['deleting after typing, and typing again', [['a', 'insertText', 'x'], ['a', 'deleteContentBackward'], ['a', 'deleteContentBackward'], ['a', 'insertText', 'y']], [0, 1, 3]],
    ['another field', [['a', 'insertText', 'x'], ['b', 'insertText', 'y'], ['a', 'insertText', 'z']], [0, 1, 2]],
    ['a paste between words', [['a', 'insertText', 'x'], ['a', 'insertFromPaste', null], ['a', 'insertText', 'y'], ['a', 'insertText', 'z']], [0, 1, 2]],
    ['several words at once (dictation)', [['a', 'insertText', 'x'], ['a', 'insertText', 'two words'], ['a', 'insertText', 'y']], [0, 1, 2]],
  ];
  for (const [name, edits, want] of cases) {
    let clock = 0;
    const steps = makeTypingSteps({ now: () => clock });
    const got = [];
    edits.forEach(([field, type, data, gap = 10], i) => {
      clock += gap;
      if (steps.next(field, type, data)) got.push(i);
    });
    assert.deepEqual(got, want, name);
  }
  let clock = 0;
  const steps = makeTypingSteps({ now: () => clock });
  steps.next('a', 'insertText', 'x');
  steps.end();
  assert.equal(steps.next('a', 'insertText', 'y'), true, 'a block change between two letters ends the run');
});

test('a step keeps what its caller gave it through undo and redo', () => {
  const doc = { blocks: [{ id: 'b1', type: 'text', html: '' }] };
  const seen = [];
  const h = makeHistory({ getBlocks: () => doc.blocks, setBlocks: (b, where) => { doc.blocks = b; seen.push(where); } });
  h.push({ id: 'b1', before: 0 });
  doc.blocks[0].html = 'Dawn';
  h.push();
  doc.blocks.push({ id: 'b2', type: 'divider' });
  h.undo();
  h.undo();
  h.redo();
  assert.deepEqual(seen, [null, { id: 'b1', before: 0 }, { id: 'b1', before: 0 }]);
  assert.equal(doc.blocks[0].html, 'Dawn');
});

test('typing has a budget of its own: a block change stays undoable after many typed words', () => {
  const { doc, h } = setup([{ id: 'b1', type: 'text', html: 'Kiln log' }, { id: 'b2', type: 'text', html: 'Cone ten' }]);
  h.push();
  doc.blocks.splice(1, 1); // the author deletes a block
  const words = 'the glaze ran thin on the north shelf again '.repeat(20).trim().split(' ');
  for (const w of words) {
    h.push({ id: 'b1', field: 0 }, 'typing');
    doc.blocks[0] = { ...doc.blocks[0], html: doc.blocks[0].html + ' ' + w };
  }
  assert.ok(words.length > HISTORY_CAP + 60);
  while (h.undo());
  assert.deepEqual(ids(doc), ['b1', 'b2'], 'the deleted block is back');
  assert.equal(doc.blocks[0].html, 'Kiln log');
});

test('each kind keeps its own cap, on undo and redo alike', () => {
  const { doc, h } = setup([{ id: 'b1', type: 'text', html: '' }]);
  for (let i = 0; i < HISTORY_CAP + 5; i += 1) {
    h.push();
    doc.blocks.push({ id: 'x' + i, type: 'divider' });
    h.push({ id: 'b1', field: 0 }, 'typing');
    doc.blocks[0] = { ...doc.blocks[0], html: doc.blocks[0].html + 'w' };
  }
  const pushed = 2 * (HISTORY_CAP + 5);
  assert.equal(h.depth.undo, HISTORY_CAP + Math.min(HISTORY_CAP + 5, 100));
  let undone = 0;
  while (h.undo()) undone += 1;
  assert.ok(undone < pushed);
  assert.equal(h.depth.redo, undone);
  let redone = 0;
  while (h.redo()) redone += 1;
  assert.equal(redone, undone);
  assert.equal(doc.blocks.length, 1 + HISTORY_CAP + 5);
});
