import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_BODY_CHARS, normaliseRequest } from '../../src/router/request.js';

const cases = [
  // [raw path, options, expected fields]
  ['/posts/', { method: 'get' }, { method: 'GET', seg: ['posts', '', '', ''] }],
  ['/posts', {}, { method: 'GET', body: {} }],
  ['//posts//', {}, { seg: ['posts', '', '', ''] }],
  ['/posts//blocks', {}, { seg: ['posts', '', 'blocks', ''] }],
  ['/posts/a%2Fb/blocks', {}, { seg: ['posts', 'a/b', 'blocks', ''] }],
  ['/posts/100%/blocks', {}, { seg: ['posts', '100%', 'blocks', ''] }, 'a malformed escape is kept undecoded'],
  ['/posts/%E0%A4%A/x', {}, { seg: ['posts', '%E0%A4%A', 'x', ''] }],
  ['/posts/caf%C3%A9', {}, { seg: ['posts', 'café', '', ''] }],
  ['/a/b/c/d/e/f', {}, { seg: ['a', 'b', 'c', 'd'] }, 'pieces after the fourth are never looked at'],
  ['/Posts', {}, { seg: ['Posts', '', '', ''] }, 'case is kept'],
  ['/slug?title=My+Post&x=%C3%A9', {}, { query: { title: 'My Post', x: 'é' }, seg: ['slug', '', '', ''] }],
  ['/slug?a=1&a=2', {}, { query: { a: '2' } }, 'a key given twice keeps its last value'],
  ['/slug?a=1?b=2', {}, { query: { a: '1?b=2' } }, 'only the first "?" splits'],
  ['/x', { body: '{"a":1}' }, { body: { a: 1 } }],
  ['/x', { body: '' }, { body: {} }],
  ['/x', { body: 'null' }, { body: {} }],
  ['/x', { body: { already: 'object' } }, { body: { already: 'object' } }],
  ['/x', { method: 'Delete' }, { method: 'DELETE' }],
  ['', {}, { seg: ['', '', '', ''], rawPath: '' }],
];

test('router: request normalisation', () => {
  for (const [raw, opts, want, why] of cases) {
    const got = normaliseRequest(raw, opts);
    for (const [k, v] of Object.entries(want)) {
      assert.deepEqual(got[k], v, `${raw} ${JSON.stringify(opts)}: ${k}${why ? ' (' + why + ')' : ''}`);
    }
    assert.equal(got.rawPath, raw);
  }
});

test('router: malformed and oversized bodies are refused with a status', () => {
  assert.throws(() => normaliseRequest('/x', { body: '{"a":' }), (e) => e.status === 400 && /malformed JSON body/.test(e.message));
  assert.throws(() => normaliseRequest('/x', { body: "{'a':1}" }), (e) => e.status === 400);
  const huge = '"' + 'x'.repeat(MAX_BODY_CHARS) + '"';
  assert.throws(() => normaliseRequest('/x', { body: huge }), (e) => e.status === 413 && /too large/.test(e.message));
});
