import { test } from 'node:test';
import assert from 'node:assert/strict';
import { IDBFactory } from 'fake-indexeddb';
import { makeIdbStorage, makeMemoryStorage } from '../../src/seams/storage.js';
import { makeRouterEnv } from '../support/router-env.js';

const dbEnv = (opts = {}) => makeRouterEnv({ storage: makeIdbStorage(new IDBFactory()), ...opts });
const doc = (text) => ({ version: 1, blocks: [{ id: 'b1', type: 'text', text }] });

test('local: autosave, load, discard of a post draft', async () => {
  const env = dbEnv();
  assert.deepEqual(await env.api('/posts/hello/blocks', 'PUT', { doc: doc('x'), meta: { title: 'Hello' } }), { slug: 'hello', saved: true });
  const stored = await env.storage.get('blockdrafts', 'hello');
  assert.equal(stored.meta.title, 'Hello');
  assert.match(stored.savedAt, /^\d{4}-\d\d-\d\dT/);

  const loaded = await env.api('/posts/hello/blocks');
  assert.deepEqual(loaded, { source: 'draft', doc: doc('x'), data: { title: 'Hello' }, draftSavedAt: stored.savedAt, publishedAt: '2026-01-02' });

  await env.api('/posts/missing/blocks', 'PUT', { doc: doc('y') });
  const unpublished = await env.api('/posts/missing/blocks');
  assert.equal(unpublished.publishedAt, null);
  assert.deepEqual(unpublished.data, {});

  assert.deepEqual(await env.api('/posts/hello/blocks', 'DELETE'), { slug: 'hello', discarded: true });
  assert.equal(await env.storage.get('blockdrafts', 'hello'), null);
  assert.equal((await env.api('/posts/hello/blocks')).source, 'sidecar', 'without a draft the committed post loads');
});

test('local: a committed post that cannot be read leaves publishedAt null', async () => {
  const env = dbEnv({ overrides: { 'posts.getPost': () => { throw Object.assign(new Error('boom'), { status: 500 }); } } });
  await env.api('/posts/a/blocks', 'PUT', { doc: doc('x') });
  assert.equal((await env.api('/posts/a/blocks')).publishedAt, null);
});

test('local: a draft is weighed against the post by the blob shas it started from, not by clocks', async () => {
  const [A, B, S] = ['a', 'b', 'c'].map((c) => c.repeat(40));
  const started = { post: A, sidecar: S };
  // [label, the post's files now, what the draft is to them]
  const cases = [
    ['the post as the draft found it', { post: A, sidecar: S }, 'current'],
    ['the post file committed since', { post: B, sidecar: S }, 'changed'],
    ['the block file committed since', { post: A, sidecar: B }, 'changed'],
    ['the post deleted since', { post: null, sidecar: null }, 'uncommitted'],
  ];
  for (const [label, now, want] of cases) {
    const env = dbEnv({ overrides: { 'posts.currentBase': () => now } });
    await env.api('/posts/walk/blocks', 'PUT', { doc: doc('x'), meta: { title: 'Walk' }, base: started });
    const loaded = await env.api('/posts/walk/blocks');
    assert.equal(loaded.draftBase, want, label);
    assert.deepEqual(loaded.base, started, label + ': the base travels with the draft');
    assert.equal(loaded.publishedAt, null, label);
    assert.equal(env.calls.some((c) => c.fn === 'committedAt'), false, label + ': no clock asked');
  }
  // files that cannot be read now: the clocks decide, as for a draft kept without a base
  const env = dbEnv({ overrides: { 'posts.currentBase': () => { throw Object.assign(new Error('offline'), { status: 0 }); } } });
  await env.api('/posts/walk/blocks', 'PUT', { doc: doc('x'), base: started });
  const loaded = await env.api('/posts/walk/blocks');
  assert.equal('draftBase' in loaded, false);
  assert.equal(loaded.publishedAt, '2026-01-02');
});

test('local: loading with neither draft nor post fails 404 with the raw path', async () => {
  const env = dbEnv();
  await assert.rejects(env.api('/posts/missing/blocks?x=1'), (e) => e.status === 404 && e.message === 'not found: /posts/missing/blocks?x=1');
});

test('local: publish removes the draft only after the commit succeeded', async () => {
  const env = dbEnv();
  await env.api('/posts/p/blocks', 'PUT', { doc: doc('x') });
  assert.deepEqual(await env.api('/posts/p/publish', 'POST', { doc: doc('x'), meta: { title: 'P' } }), { slug: 'p', url: '/blog/p/', commit: 'c0ffee' });
  assert.equal(await env.storage.get('blockdrafts', 'p'), null);

  const failing = dbEnv({ overrides: { 'posts.publishBlocks': () => { throw Object.assign(new Error('Update is not a fast forward'), { status: 422 }); } } });
  await failing.api('/posts/p/blocks', 'PUT', { doc: doc('kept') });
  await assert.rejects(failing.api('/posts/p/publish', 'POST', { doc: doc('kept') }), (e) => e.status === 422);
  assert.deepEqual((await failing.storage.get('blockdrafts', 'p')).doc, doc('kept'));
});

test('local: snapshots keep twenty per slug in order, newest first', async () => {
  const env = dbEnv();
  await env.api('/posts/other/versions', 'POST', { label: 'Other', doc: doc('o') });
  const taken = [];
  for (let i = 1; i <= 21; i++) taken.push(await env.api('/posts/s/versions', 'POST', { label: 'L' + i, doc: doc(String(i)) }));
  assert.equal(taken[0].seq, 1);
  assert.equal(taken[20].seq, 21);
  assert.equal(taken[20].id, 'v-s-uuid-22');
  const { versions } = await env.api('/posts/s/versions');
  assert.equal(versions.length, 20);
  assert.deepEqual(versions.map((v) => v.seq), Array.from({ length: 20 }, (_, i) => 21 - i));
  assert.equal(versions.some((v) => v.label === 'L1'), false, 'the lowest seq went');
  assert.equal((await env.api('/posts/other/versions')).versions.length, 1, 'other slugs untouched');
  const fresh = await env.api('/posts/t/versions', 'POST', {});
  assert.deepEqual([fresh.label, fresh.meta], ['Snapshot', {}]);
});

test('local: snapshot order falls back to ts, a missing seq counting as 0', async () => {
  const env = dbEnv();
  await env.storage.put('versions', { id: 'a', slug: 'z', ts: '2026-01-01T00:00:00Z' });
  await env.storage.put('versions', { id: 'b', slug: 'z', ts: '2026-02-01T00:00:00Z' });
  await env.storage.put('versions', { id: 'c', slug: 'z', seq: 1, ts: '2025-01-01T00:00:00Z' });
  assert.deepEqual((await env.api('/posts/z/versions')).versions.map((v) => v.id), ['c', 'b', 'a']);
  const next = await env.api('/posts/z/versions', 'POST', {});
  assert.equal(next.seq, 2);
});

test('local: ideas', async () => {
  const env = dbEnv();
  const a = await env.api('/ideas', 'POST', { text: '  first  ', tags: 'nope', createdAt: '2026-01-01T00:00:00Z' });
  assert.deepEqual(a, { id: 'i-uuid-1', text: 'first', tags: [], createdAt: '2026-01-01T00:00:00Z' });
  const b = await env.api('/ideas', 'POST', { tags: ['x'] });
  assert.deepEqual([b.text, b.tags], ['', ['x']]);
  assert.deepEqual((await env.api('/ideas')).map((i) => i.id), [b.id, a.id], 'newest first');

  const upd = await env.api('/ideas/' + a.id, 'PUT', { id: 'spoofed', text: ' edited ', extra: 1 });
  assert.deepEqual(upd, { id: a.id, text: 'edited', tags: [], createdAt: a.createdAt, extra: 1 });
  const created = await env.api('/ideas/i-new', 'PUT', { text: 'made by update' });
  assert.deepEqual(created, { id: 'i-new', text: 'made by update', tags: [] });

  assert.deepEqual(await env.api('/ideas/' + a.id, 'DELETE'), { deleted: a.id });
  assert.equal(await env.storage.get('ideas', a.id), null, 'delete removes the record');
});

test('local: social planner items; the path id wins over a body id', async () => {
  const env = dbEnv();
  const made = await env.api('/drafts', 'POST', { id: 'spoofed', text: 'hello', status: 'idea' });
  assert.equal(made.id, 'd-uuid-1');
  assert.equal(await env.storage.get('drafts', 'spoofed'), null);
  const replaced = await env.api('/drafts/' + made.id, 'PUT', { id: 'other', text: 'new' });
  assert.deepEqual(replaced, { id: made.id, text: 'new' }, 'replace does not merge');
  await env.api('/drafts', 'POST', { text: 'second' });
  assert.deepEqual((await env.api('/drafts')).map((d) => d.id), ['d-uuid-2', 'd-uuid-1']);
  await env.api('/drafts/' + made.id, 'DELETE');
  assert.equal(await env.storage.get('drafts', made.id), null);
});

test('local: planner items list by creation time, not by their random ids', async () => {
  const env = dbEnv();
  await env.storage.put('drafts', { id: 'd-aaa', text: 'newest', createdAt: '2026-03-02T09:00:00.000Z' });
  await env.storage.put('drafts', { id: 'd-zzz', text: 'oldest', createdAt: '2026-01-01T09:00:00.000Z' });
  await env.storage.put('drafts', { id: 'd-mmm', text: 'legacy', _created: '2026-02-01T09:00:00.000Z' });
  assert.deepEqual((await env.api('/drafts')).map((d) => d.text), ['newest', 'legacy', 'oldest']);
});

test('local: conversation records are cleaned on write and read', async () => {
  const env = dbEnv();
  const good = { id: 't1', role: 'assistant', kind: 'insertable', text: 'ok', blockRef: null, ts: 1, state: 'open', reaction: 'up' };
  const bad = { id: 't2', role: 'aside', kind: 'insertable', text: 'no', blockRef: null, ts: 2, state: 'open' };
  await env.api('/thread/hello', 'PUT', { v: 1, mode: 'chat', turns: [good, bad], scratch: [{ id: 's1', text: 'jot', ts: 3 }, { id: 1 }], junk: true });
  assert.deepEqual(await env.api('/thread/hello'), { v: 1, mode: 'chat', turns: [good], scratch: [{ id: 's1', text: 'jot', ts: 3 }] });
  // a body of another version (or none) is refused and the stored conversation kept
  for (const body of [{ v: 2, mode: 'chat', turns: [] }, { mode: 'doc' }, [1], 'text']) {
    await assert.rejects(env.api('/thread/hello', 'PUT', body), (e) => e.status === 400, JSON.stringify(body));
  }
  assert.deepEqual((await env.api('/thread/hello')).turns, [good]);
  await env.storage.put('threads', { id: 'v2', v: 2, mode: 'chat', turns: [good] });
  assert.deepEqual(await env.api('/thread/v2'), { v: 1, mode: 'doc', turns: [], scratch: [] }, 'a stored record of another version reads as fresh');
  await env.storage.put('threads', { id: 'long', v: 1, turns: [{ ...good, text: 'x'.repeat(262145) }] });
  assert.deepEqual((await env.api('/thread/long')).turns, []);
  assert.deepEqual(await env.api('/thread/hello', 'DELETE'), { ok: true });
  assert.equal(await env.storage.get('threads', 'hello'), null);
  assert.equal(await env.api('/thread/hello'), null);
});

test('local: a conversation ask calls the AI once with the built prompt', async () => {
  const env = dbEnv();
  const r = await env.api('/thread/turn', 'POST', { ask: 'aside', text: 'what next?', title: 'T' });
  const call = env.last();
  assert.equal(call.fn, 'generateText');
  assert.equal(call.args[0].maxTokens, 900);
  assert.equal(call.args[0].prompt, 'Post title: T\n\nThe author says: what next?');
  assert.deepEqual(r, { text: 'a reply', insertable: false, promptChars: call.args[0].system.length + call.args[0].prompt.length });
});

test('local: saved shapes', async () => {
  const env = dbEnv();
  const s = await env.api('/figures/shapes', 'POST', { name: 'Star', viewBox: [10, 10], strokes: [[[0, 0], [1.234, 5]], [[3, 3]]], extra: 'dropped' });
  assert.deepEqual(s, { id: 's-uuid-1', name: 'Star', viewBox: [10, 10], strokes: [[[0, 0], [1.23, 5]]] });
  await env.api('/figures/shapes', 'POST', { viewBox: [1, 1], strokes: [[[0, 0], [1, 1]]] });
  for (const bad of [{}, { viewBox: [0, 1], strokes: [[[0, 0], [1, 1]]] }, { viewBox: [1, 1], strokes: [[['x', 0], [1, 1]]] }, { viewBox: [1, 1], strokes: [[[0, 0]]] }]) {
    await assert.rejects(env.api('/figures/shapes', 'POST', bad), (e) => e.status === 400 && e.code === 'SHAPE_INVALID');
  }
  assert.deepEqual((await env.api('/figures/shapes')).shapes.map((x) => x.id), ['s-uuid-2', 's-uuid-1']);
  await env.api('/figures/shapes/' + s.id, 'DELETE');
  assert.equal(await env.storage.get('shapes', s.id), null);
});

test('local: AI settings keep one key and never carry it to another provider', async () => {
  const env = dbEnv();
  env.config.save({ aiProvider: 'anthropic', aiKey: 'sk-ant' });
  const same = await env.api('/settings/ai', 'PUT', { default: 'anthropic', providers: { anthropic: { model: 'claude-x' } } });
  assert.deepEqual(same.providers.anthropic, { configured: true, model: 'claude-x', capabilities: { text: true } });
  assert.equal(env.config.getAi().key, 'sk-ant', 'same provider without a key keeps it');

  await env.api('/settings/ai', 'PUT', { default: 'openai', providers: {} });
  assert.deepEqual(env.config.getAi(), { provider: 'openai', key: '', model: 'claude-x' });

  const withKey = await env.api('/settings/ai', 'PUT', { default: 'groq', providers: { groq: { apiKey: 'gsk', model: 'llama' } } });
  assert.deepEqual(withKey, { default: 'groq', providers: { groq: { configured: true, model: 'llama', capabilities: { text: true } } } });
});

test('local: model lists and the newest model never fail', async () => {
  const env = dbEnv();
  assert.deepEqual(await env.api('/settings/ai/models?provider=bad'), { models: [] });
  assert.deepEqual(await env.api('/settings/ai/latest-model?provider=bad'), { model: '' });
});

test('local: the author profile is written only by PUT', async () => {
  const env = dbEnv();
  assert.deepEqual(await env.api('/settings/profile', 'POST', { profile: { name: 'X' } }), { profile: null, questions: [{ id: 'q1' }] });
  assert.equal(env.config.getProfile(), null);
  await env.api('/settings/profile', 'PUT', { profile: { name: 'Ana' } });
  assert.deepEqual(await env.api('/settings/profile', 'PUT', { role: 'Editor' }), { ok: true, profile: { name: 'Ana', role: 'Editor' } });
});

test('local: lint adds the external-links note', async () => {
  const notes = [[0, 'No external links to check.'], [1, '1 external link — reachability isn\'t checked in this hosted app.'],
    [3, '3 external links — reachability isn\'t checked in this hosted app.']];
  for (const [links, note] of notes) {
    const env = dbEnv();
    const r = await env.api('/posts/x/lint', 'POST', { meta: { links }, slug: 'ignored' });
    assert.equal(r.input.slug, 'x');
    assert.deepEqual(r.polish.at(-1), { group: 'External links', level: 'green', items: [note] });
    assert.equal(r.polish.length, 2);
    assert.equal(r.externalChecked, 0);
  }
  const env = dbEnv();
  assert.equal((await env.api('/posts/lint', 'POST', { slug: 'mine' })).input.slug, 'mine');
});

test('local: checks run with no known slugs when listing fails', async () => {
  const env = dbEnv({ overrides: { 'posts.listPosts': () => { throw new Error('offline'); } } });
  assert.equal((await env.api('/posts/x/check', 'POST', {})).input.knownSlugs, null);
});

test('local: voice examples are read once per router, a failure kept as none', async () => {
  const env = dbEnv();
  await env.api('/ai/draft', 'POST', {});
  await env.api('/draft', 'POST', {});
  assert.equal(env.calls.filter((c) => c.fn === 'listPosts').length, 1);
  assert.equal(env.calls.filter((c) => c.fn === 'getPost').length, 2, 'the first two rows only');

  let lists = 0;
  const failing = dbEnv({ overrides: { 'posts.listPosts': () => { lists++; throw new Error('offline'); } } });
  await failing.api('/ai/draft', 'POST', {});
  await failing.api('/ai/draft', 'POST', {});
  assert.equal(lists, 1);
  assert.deepEqual(failing.last().args[0].voicePosts, []);
});

test('local: long-form expansion commits a hidden draft', async () => {
  const env = dbEnv();
  const r = await env.api('/expand', 'POST', { idea: 'an idea' });
  const pub = env.calls.find((c) => c.fn === 'publishBlocks');
  assert.deepEqual(pub.args, ['long-form', { version: 1, blocks: [{ id: 'b1', type: 'raw', html: '# Long\n\ntext' }] },
    { title: 'Long Form', description: 'd', tags: ['t'], draft: true }]);
  assert.deepEqual(r, { slug: 'long-form', title: 'Long Form', draft: true, url: '/blog/long-form/', commit: 'c0ffee', note: 'Saved as a draft — review and publish from Posts' });
});

test('local: partner sessions are stored with their update time', async () => {
  const env = dbEnv();
  const turn = await env.api('/partner/turn', 'POST', { message: 'hello' });
  const stored = await env.storage.get('partner', turn.sessionId);
  assert.equal(stored.last, 'hello');
  assert.match(stored.updatedAt, /^2026-12-15T/);
  const again = await env.api('/partner/turn', 'POST', { sessionId: turn.sessionId, message: 'again' });
  assert.equal(env.calls.filter((c) => c.fn === 'gatherContext').length, 1, 'the context is built once');
  assert.equal(again.sessionId, turn.sessionId);
  assert.equal((await env.api('/partner/' + turn.sessionId, 'GET')).last, 'again');
  assert.equal((await env.api('/partner/' + turn.sessionId + '/revert', 'POST', { version: 1 })).reverted, 1);
  await assert.rejects(env.api('/partner/' + turn.sessionId + '/revert', 'POST', { version: 99 }), (e) => e.status === 404 && e.message === 'version not found');
  assert.equal((await env.api('/partner/' + turn.sessionId + '/publish', 'POST')).ok, true);
});

test('bad input: refused with a status and no stored record changes', async () => {
  const env = dbEnv();
  await env.api('/posts/keep/blocks', 'PUT', { doc: doc('original') });
  await env.api('/ideas/i-1', 'PUT', { text: 'original' });
  const snapshot = async () => JSON.stringify([await env.storage.all('blockdrafts'), await env.storage.all('ideas'), await env.storage.all('versions')]);
  const before = await snapshot();

  const refusals = [
    ['PUT', '/posts/keep/blocks', '{"doc": {', 400, /malformed JSON body/],
    ['PUT', '/ideas/i-1', 'not json', 400, /malformed JSON body/],
    ['PUT', '/posts/a%2Fb/blocks', '{}', 400, /invalid slug/],
    ['PUT', '/posts/a%5Cb/blocks', '{}', 400, /invalid slug/],
    ['PUT', '/posts/../blocks', '{}', 400, /invalid slug/],
    ['PUT', '/posts/%2E%2E/blocks', '{}', 400, /invalid slug/],
    ['PUT', '/posts/./blocks', '{}', 400, /invalid slug/],
    ['PUT', '/posts//blocks', '{}', 400, /invalid slug/],
    ['POST', '/posts/a%2F..%2Fb/publish', '{}', 400, /invalid slug/],
    ['POST', '/posts//publish', '{}', 400, /invalid slug/],
    ['POST', '/posts/..%5C/versions', '{}', 400, /invalid slug/],
    ['PUT', '/posts/a%2Fb', '{}', 400, /invalid slug/],
    ['DELETE', '/posts/..', null, 400, /invalid slug/],
    ['POST', '/posts/a%2Fb/duplicate', null, 400, /invalid slug/],
    ['POST', '/posts/a%2Fb/takedown', null, 400, /invalid slug/],
    ['POST', '/posts/a%2Fb/republish', null, 400, /invalid slug/],
    ['PUT', '/posts/lint/blocks', '{}', 400, /reserved/],
    ['POST', '/posts/lint/publish', '{}', 400, /reserved/],
    ['POST', '/posts/lint/versions', '{}', 400, /reserved/],
    ['PUT', '/posts/lint', '{}', 400, /reserved/],
    ['DELETE', '/posts/lint', null, 400, /reserved/],
    ['FROB', '/ideas', null, 404, /not found: \/ideas/],
    ['PATCH', '/posts/keep/blocks', '{}', 404, /not found/],
  ];
  for (const [method, path, body, status, message] of refusals) {
    await assert.rejects(rawCall(env, path, method, body), (e) => e.status === status && message.test(e.message), `${method} ${path}`);
  }
  assert.equal(await snapshot(), before);
  assert.equal(env.calls.filter((c) => c.name === 'posts' && c.fn !== 'getPost' && c.fn !== 'getPostBlocks').length, 0, 'no repository write was attempted');
});

function rawCall(env, path, method, body) {
  return env.router.api(path, { method, body: body === null ? undefined : body });
}

test('local: an empty document is never stored over a post that has content', async () => {
  const empty = { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p> </p>' }] };
  const words = (html) => ({ version: 1, blocks: [{ id: 'b1', type: 'text', html }] });
  const committed = {
    'with-words': { source: 'sidecar', doc: words('<p>Ridgeway at dawn.</p>'), data: {} },
    'empty-post': { source: 'sidecar', doc: { version: 1, blocks: [] }, data: {} },
  };
  const env = dbEnv({
    overrides: {
      'posts.getPostBlocks': ([slug]) => {
        if (slug === 'unreadable') throw Object.assign(new Error('Server Error'), { status: 502 });
        return committed[slug] || null;
      },
    },
  });
  await env.api('/posts/drafted/blocks', 'PUT', { doc: words('<p>Local words.</p>') });
  await env.api('/posts/cleared/blocks', 'PUT', { doc: empty, meta: { title: 'Cleared' } });
  const cases = [
    ['drafted', false, 'a local draft with words'],
    ['with-words', false, 'a committed post with words'],
    ['unreadable', false, 'a post that cannot be read'],
    ['empty-post', true, 'a committed post with nothing in it'],
    ['brand-new', true, 'a post that does not exist yet'],
    ['cleared', true, 'a draft that was already empty'],
    ['__untitled__', true, 'the untitled slot'],
  ];
  for (const [slug, stored, what] of cases) {
    const before = await env.storage.get('blockdrafts', slug);
    const put = env.api('/posts/' + slug + '/blocks', 'PUT', { doc: empty, meta: { title: 'T' } });
    if (stored) {
      await put;
      assert.deepEqual((await env.storage.get('blockdrafts', slug)).doc, empty, what);
    } else {
      await assert.rejects(put, (e) => e.status === 400 && /never saved over a post that has or may have content/.test(e.message), what);
      assert.deepEqual(await env.storage.get('blockdrafts', slug), before, what + ': nothing changed');
    }
  }
  await env.api('/posts/with-words/blocks', 'PUT', { doc: words('<p>New words.</p>') });
  assert.match((await env.storage.get('blockdrafts', 'with-words')).doc.blocks[0].html, /New words/, 'words are stored over anything');
});

test('local: drafts that cannot be read open the post from the repository, naming the cause and with the words never stored', async () => {
  const newer = Object.assign(new Error('VersionError: The requested version (5) is less than the existing version (6).'), { code: 'STORAGE_NEWER', storage: true });
  const kept = { id: 'walk', doc: doc('typed after the upgrade'), meta: { title: 'Walk' }, savedAt: '2026-03-01T10:05:00.000Z' };
  const unreadable = (journal) => ({
    ...makeMemoryStorage(), get: async () => { throw newer; }, journalled: (store, id) => (store === 'blockdrafts' && journal[id]) || null,
  });
  const env = makeRouterEnv({ storage: unreadable({ walk: kept, fresh: { ...kept, id: 'fresh' } }), overrides: { 'posts.getPostBlocks': ([slug]) => (slug === 'walk' ? { source: 'sidecar', doc: doc('committed'), data: {} } : null) } });
  const cause = { code: 'STORAGE_NEWER', message: newer.message };
  const walk = await env.api('/posts/walk/blocks');
  assert.deepEqual(walk.doc, doc('committed'));
  assert.deepEqual(walk.storeError, cause);
  assert.deepEqual(walk.unsaved, { doc: kept.doc, data: kept.meta, savedAt: kept.savedAt, base: undefined });
  // never committed: the journal's words are the post
  const fresh = await env.api('/posts/fresh/blocks');
  assert.deepEqual([fresh.source, fresh.doc], ['journal', kept.doc]);
  // neither: the store's own failure, not a 404
  await assert.rejects(env.api('/posts/gone/blocks'), (e) => e.code === 'STORAGE_NEWER');
});

test('local: opening reads the committed post once, and a draft opens while the repository cannot be reached', async () => {
  const reads = (env) => env.calls.filter((c) => c.name === 'posts' && c.fn === 'getPostBlocks').length;
  const env = dbEnv();
  assert.equal((await env.api('/posts/harbour/blocks')).source, 'sidecar');
  assert.equal(reads(env), 1, 'one read of the committed post');

  // a draft this page never wrote (another tab's), with the repository down
  const offline = dbEnv({ overrides: { 'posts.getPostBlocks': () => { throw Object.assign(new Error('offline'), { status: 503 }); } } });
  await offline.storage.put('blockdrafts', { id: 'harbour', doc: doc('Gulls at dawn'), meta: { title: 'Harbour' }, savedAt: '2026-03-01T08:00:00.000Z' });
  const loaded = await offline.api('/posts/harbour/blocks');
  assert.equal(loaded.source, 'draft');
  assert.deepEqual(loaded.doc, doc('Gulls at dawn'));
  await assert.rejects(offline.api('/posts/quay/blocks'), /offline/, 'without a draft the failed read is the answer');
});
