import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeOnboardQueue } from '../../app/ui/onboardQueue.js';

// A layer that records its opening and hands back its close.
const layer = (log, name, shows = true) => (done) => { log.push(name); layer.close[name] = done; return shows; };
layer.close = {};

test('one layer at a time, in the order offered; one that shows nothing or throws passes its turn on', () => {
  const q = makeOnboardQueue();
  const log = [];
  q.offer('questions', layer(log, 'questions'));
  q.offer('tour', layer(log, 'tour'));
  q.offer('empty', layer(log, 'empty', false));
  q.offer('broken', () => { throw new Error('no card'); });
  q.offer('tip', layer(log, 'tip'));
  q.offer('tour', layer(log, 'tour again'));
  assert.deepEqual([log, q.showing, q.pending], [['questions'], 'questions', ['tour', 'empty', 'broken', 'tip']], 'a name offered twice waits once');
  layer.close.questions();
  layer.close.questions();
  assert.deepEqual([log, q.showing], [['questions', 'tour'], 'tour'], 'a second close of the same layer moves nothing');
  q.withdraw('tip');
  layer.close.tour();
  assert.deepEqual([log, q.showing, q.pending], [['questions', 'tour', 'empty'], null, []]);
});

test('an opening that answers later holds its turn; resolving false or failing lets the next one open', async () => {
  const q = makeOnboardQueue();
  const log = [];
  let answer;
  q.offer('questions', () => new Promise((r) => { answer = r; }));
  q.offer('tour', layer(log, 'tour'));
  await null;
  assert.deepEqual([log, q.showing], [[], 'questions']);
  answer(false);
  await new Promise((r) => setImmediate(r));
  assert.deepEqual([log, q.showing], [['tour'], 'tour']);
  layer.close.tour();
  q.offer('late', () => Promise.reject(new Error('offline')));
  q.offer('tip', layer(log, 'tip'));
  await new Promise((r) => setImmediate(r));
  assert.deepEqual([log, q.showing], [['tour', 'tip'], 'tip']);
});
