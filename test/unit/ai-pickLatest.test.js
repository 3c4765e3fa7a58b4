// The newest sensible chat model of a raw list, and the offline defaults.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EXCLUDE, latestModelOffline, pickLatestFromList, SAFE_DEFAULT } from '../../src/lib/ai/pickLatest.js';
import { ADAPTERS } from '../../src/lib/ai/dispatch.js';

const ids = (...names) => names.map((id) => ({ id }));
const google = (...names) => names.map((n) => ({ name: 'models/' + n }));

test('pickLatestFromList over provider lists', () => {
  const cases = [
    ['OpenAI: newest plain chat model; image, embedding and realtime ids never qualify', 'openai', [
      { id: 'gpt-4o', created: 1715367049 },
      { id: 'gpt-4.1', created: 1744316542 },
      { id: 'gpt-image-1', created: 1745000000 },
      { id: 'text-embedding-3-large', created: 1746000000 },
      { id: 'gpt-4o-realtime-preview', created: 1747000000 },
      { id: 'dall-e-3', created: 1748000000 },
    ], 'gpt-4.1'],
    ['Google: the latest alias wins over higher numbers', 'google', google('gemini-2.5-pro', 'gemini-3.0-flash', 'gemini-flash-latest'), 'gemini-flash-latest'],
    ['Google without the alias: digit runs 2,5 beat 2,0', 'google', google('gemini-2.0-flash', 'gemini-2.5-flash', 'gemma-3-27b-it', 'gemini-2.5-flash-preview-05-20'), 'gemini-2.5-flash'],
    ['Groq: a distilled reasoning model that also says llama is never picked', 'groq', [
      { id: 'llama-3.3-70b-versatile', created: 1733447754 },
      { id: 'deepseek-r1-distill-llama-70b', created: 1737000000 },
      { id: 'meta-llama/llama-guard-4-12b', created: 1745000000 },
      { id: 'whisper-large-v3', created: 1746000000 },
    ], 'llama-3.3-70b-versatile'],
    ['same creation time: the shorter id wins', 'openai', [{ id: 'gpt-5-chat', created: 10 }, { id: 'gpt-5', created: 10 }], 'gpt-5'],
    ['Anthropic: created_at as a date-time, newest first', 'anthropic', [
      { id: 'claude-sonnet-4-6', created_at: '2025-11-01T00:00:00Z' },
      { id: 'claude-opus-4-8', created_at: '2026-02-01T00:00:00Z' },
      { id: 'claude-haiku-4-5', created_at: '2025-10-01T00:00:00Z' },
    ], 'claude-opus-4-8'],
    ['entries without recency count as older than any with one', 'openai', [{ id: 'gpt-9' }, { id: 'gpt-4o', created: 1 }], 'gpt-4o'],
    ['an unparseable created_at counts as none', 'anthropic', [
      { id: 'claude-opus-9', created_at: 'soon' }, { id: 'claude-sonnet-4-6', created_at: '2025-11-01T00:00:00Z' },
    ], 'claude-sonnet-4-6'],
    ['version key: a missing element counts as 0', 'openai', ids('gpt-4', 'gpt-4-1'), 'gpt-4-1'],
    ['version tie keeps the shorter id, then list order', 'openai', ids('gpt-4o-mini', 'gpt-4o', 'gpt-4x'), 'gpt-4o'],
    ['ids must carry a hint of their provider', 'anthropic', ids('mystery-model-9'), ''],
    ['a provider without hints accepts any surviving id', 'other', ids('alpha-1', 'alpha-2'), 'alpha-2'],
    ['an empty list', 'openai', [], ''],
    ['not a list', 'openai', { data: [] }, ''],
    ['only excluded models', 'openai', ids('gpt-image-1', 'whisper-1', 'tts-1', 'omni-moderation-latest'), ''],
    ['junk entries are skipped', 'groq', [null, 7, { id: 3 }, { id: 'llama-3.1-8b-instant', created: 5 }], 'llama-3.1-8b-instant'],
  ];
  for (const [name, provider, list, want] of cases) assert.equal(pickLatestFromList(provider, list), want, name);
});

test('every exclusion really excludes, upper case included', () => {
  assert.equal(EXCLUDE.length, 32);
  for (const word of EXCLUDE) {
    assert.equal(pickLatestFromList('other', ids(('model-' + word + '-9').toUpperCase())), '', word);
  }
});

test('latestModelOffline', () => {
  assert.equal(latestModelOffline('  google  '), 'gemini-flash-latest');
  assert.equal(latestModelOffline('groq'), 'llama-3.3-70b-versatile');
  assert.equal(latestModelOffline('mistral'), '');
  assert.equal(latestModelOffline(undefined), '');
  assert.equal(latestModelOffline('constructor'), '');
});

test('the offline defaults are the adapters\' default models', () => {
  for (const [id, adapter] of Object.entries(ADAPTERS)) assert.equal(adapter.DEFAULT_MODEL, SAFE_DEFAULT[id], id);
});
