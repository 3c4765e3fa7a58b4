import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildAskPrompt, parseThread, parseTitleOptions, summarizeReactions } from '../../src/core/thread.js';

const turn = (over) => ({ id: 't', role: 'assistant', kind: 'guidance', text: 'x', blockRef: null, ts: 1, state: 'open', ...over });

test('thread: the reader keeps only valid turns and jots', () => {
  const cases = [
    ['not json', { v: 1, mode: 'doc', turns: [], scratch: [] }],
    ['[]', { v: 1, mode: 'doc', turns: [], scratch: [] }],
    [JSON.stringify({ v: 2, mode: 'chat', turns: [turn()] }), { v: 1, mode: 'doc', turns: [], scratch: [] }],
    [JSON.stringify({ v: 1, mode: 'CHAT', turns: 'x', scratch: null }), { v: 1, mode: 'doc', turns: [], scratch: [] }],
    [JSON.stringify({ v: 1, mode: 'chat', turns: [turn({ tk: 4 }), turn({ role: 'aside', kind: 'insertable' }), turn({ ts: '1' }),
      turn({ state: 'gone' }), turn({ blockRef: 3 }), turn({ text: 'y'.repeat(262145) })] }),
    { v: 1, mode: 'chat', turns: [turn({ tk: 4 })], scratch: [] }],
  ];
  for (const [text, want] of cases) assert.deepEqual(parseThread(text), want, text.slice(0, 60));
});

test('thread: ask prompts', () => {
  const aside = buildAskPrompt({ ask: 'whatever', text: 'hm', field: 'heading', block: { type: 'heading', text: 'H' }, prevBlock: { type: 'text', caption: 'cap' } });
  assert.equal(aside.wantsInsertable, false);
  assert.match(aside.system, /^You are a writing guide.*The author is working on a heading.*guide, do not ghostwrite\.$/s);
  assert.equal(aside.user, 'Previous block: cap\n\nFocus block (heading): H\n\nThe author says: hm');

  const title = buildAskPrompt({ ask: 'title', recentReactions: 'The author liked: "a"' });
  assert.equal(title.wantsInsertable, true);
  assert.ok(title.system.endsWith('\nThe author reacted to some of your earlier guidance - lean toward what the author liked and away from what they disliked:\nThe author liked: "a"'));
  assert.equal(title.user, 'Suggest three strong titles for this post - offers the author can take or leave. Reply with exactly three options, one per line - no numbering, no bullets, no quotes, nothing else.');

  const reply = buildAskPrompt({ ask: 'reply', block: { type: 'text', text: 'z'.repeat(3000) } });
  assert.equal(reply.user, 'Focus block (text): ' + 'z'.repeat(2000) + '\n\nThe author asks about the focus block: (no message - give your reaction to the block)');
});

test('thread: title options and the reaction digest', () => {
  assert.deepEqual(parseTitleOptions('1. "First one"\n- Second\n\n* first one\n• “Third”\n4) Fourth'), ['First one', 'Second', 'Third']);
  assert.equal(summarizeReactions([turn({ reaction: 'up', text: '  spaced\n out ' }), turn({ reaction: 'down', error: true }), turn({ reaction: 'down', text: 'w'.repeat(90) }), turn({ kind: 'insertable', reaction: 'up' })]),
    'The author liked: "spaced out"\nThe author disliked: "' + 'w'.repeat(80) + '…"');
  assert.equal(summarizeReactions([turn()]), '');
});
