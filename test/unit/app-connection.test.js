import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blogUrl, isDeadToken, isNetworkError } from '../../src/core/connection.js';

const err = (message, status, name) => Object.assign(new Error(message), status === undefined ? {} : { status }, name ? { name } : {});
const typeError = (m) => new TypeError(m);

test('isNetworkError: only failures that never reached a server', () => {
  const cases = [
    [null, false],
    [typeError('Failed to fetch'), true],
    [err('NetworkError when attempting to fetch resource.'), true],
    [err('Load failed'), true],
    [err('Network request failed', 0), true],
    [err('Failed to fetch', 502), false],
    [err('something else'), false],
    [Object.assign(typeError('x'), { status: 401 }), false],
  ];
  for (const [e, want] of cases) assert.equal(isNetworkError(e), want, String(e?.message));
});

test('isDeadToken: a 401 or a dead-token message, never a network failure or a rate limit', () => {
  const cases = [
    [null, false],
    [err('Bad credentials', 401), true],
    [err('Unauthorised', 401), true],
    [err('Bad credentials', 403), true],
    [err('Requires authentication', 404), true],
    [err('token expired'), true],
    [err('The token has expired', 400), true],
    [err('This token was revoked by its owner', 403), true],
    [err('revoked token', 403), false],
    [err('API rate limit exceeded for user', 401), false],
    [err('You have exceeded a secondary rate limit', 403), false],
    [err('abuse detection mechanism', 403), false],
    [err('Resource not accessible by integration', 403), false],
    [err('Not Found', 404), false],
    [err('Server Error', 500), false],
    [typeError('Failed to fetch'), false],
  ];
  for (const [e, want] of cases) assert.equal(isDeadToken(e), want, e?.message + ' ' + e?.status);
});

test('blogUrl: owner lower-cased and trimmed, repository percent-encoded', () => {
  assert.equal(blogUrl({ owner: '  Alice ', repo: 'my blog' }), 'https://alice.github.io/my%20blog/');
  assert.equal(blogUrl({ owner: '', repo: 'x' }), '');
  assert.equal(blogUrl({ owner: 'a', repo: '  ' }), '');
  assert.equal(blogUrl({}), '');
  assert.equal(blogUrl({ owner: 'Bo', repo: 'b' }, 'pages.example'), 'https://bo.pages.example/b/');
});
