// A blog past the host's 1,000-entry folder listing: every post listed, in a few requests, and the
// batched reads' fallbacks to single blob reads.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub, RATE_LIMITED } from '../../src/seams/github.js';
import { blobAnswers } from '../../src/seams/githubBlobs.js';
import { makePosts } from '../../src/core/posts.js';

const COUNT = 1050;
const day = (i) => '2025-' + String(1 + (i % 12)).padStart(2, '0') + '-' + String(1 + (i % 28)).padStart(2, '0');
const post = (i) => '---\ntitle: "Field notes ' + i + '"\ndate: ' + day(i) + '\ntags: ["walks"]\n---\n\nThe hedgerow was loud with wrens this morning.\n';
const slugOf = (i) => 'field-notes-' + String(i).padStart(4, '0');

let host;
const gh = () => makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
const paths = () => host.requests.map((r) => r.method + ' ' + r.path.split('?')[0]);

before(async () => {
  const files = {};
  for (let i = 0; i < COUNT; i += 1) files['src/content/blog/' + slugOf(i) + '.md'] = post(i);
  files['src/content/blog/_blocks/field-notes-0000.json'] = '{"version":1,"blocks":[]}';
  host = await startGithubStandin({ files });
});
after(() => host.close());
beforeEach(() => {
  host.clearLog();
  host.faults.queue.length = 0;
});

test('more posts than the folder listing holds: all listed, cold in at most 15 requests, unchanged in one', async () => {
  assert.equal((await gh().listDir('src/content/blog')).length, 1000, 'the host stops the folder listing at 1,000');
  host.clearLog();
  const store = makePosts(gh());
  const rows = await store.listPosts();
  assert.equal(rows.length, COUNT);
  assert.deepEqual(new Set(rows.map((r) => r.slug)), new Set(Array.from({ length: COUNT }, (_, i) => slugOf(i))));
  assert.ok(rows.every((r, i) => i === 0 || rows[i - 1].date >= r.date), 'newest first');
  const last = rows.find((r) => r.slug === slugOf(COUNT - 1));
  assert.equal(last.title, 'Field notes ' + (COUNT - 1));
  assert.equal(last.sha, (await host.git('rev-parse', 'main:src/content/blog/' + slugOf(COUNT - 1) + '.md')).trim());
  assert.ok(host.requests.length <= 15, host.requests.length + ' requests');
  assert.equal(paths().filter((p) => p === 'POST /graphql').length, Math.ceil(COUNT / 100));
  assert.equal(paths().filter((p) => p.includes('/git/blobs/') || p.includes('/contents/src/content/blog/')).length, 0);

  host.clearLog();
  assert.deepEqual(await store.listPosts(), rows);
  assert.deepEqual(paths(), ['GET /repos/author/blog/contents/src/content']);

  await host.writeFiles({ 'src/content/blog/a-new-one.md': post(COUNT) }, 'one more');
  host.clearLog();
  assert.equal((await store.listPosts()).length, COUNT + 1);
  assert.equal(host.requests.length, 3, 'the listing, the tree, one read');
  await host.writeFiles({ 'src/content/blog/a-new-one.md': null }, 'gone again');
});

test('batched reads fall back to the blob interface for what they cannot give in full', async (t) => {
  const small = await startGithubStandin({ files: Object.fromEntries([1, 2, 3].map((i) => ['src/content/blog/' + slugOf(i) + '.md', post(i)])) });
  t.after(() => small.close());
  const client = () => makeGithub({ owner: small.owner, repo: small.repo, branch: small.branch, token: small.token }, { apiBase: small.url });
  const seen = () => small.requests.map((r) => r.method + ' ' + r.path.split('?')[0]);
  const store = makePosts(client());
  await store.listPosts();
  const big = 'src/content/blog/' + slugOf(2) + '.md';
  await small.writeFiles({ [big]: '---\ntitle: "The long walk"\ndate: 2026-02-02\n---\n\n' + 'Mile after mile of wet bracken. '.repeat(40) }, 'a long post');
  const bigSha = (await small.git('rev-parse', 'main:' + big)).trim();

  await t.test('a blob the query reports truncated', async () => {
    small.settings.graphqlTextLimit = 600;
    small.clearLog();
    const rows = await store.listPosts();
    assert.equal(rows[0].title, 'The long walk');
    assert.deepEqual(seen().slice(2), ['POST /graphql', 'GET /repos/author/blog/git/blobs/' + bigSha]);
  });

  await t.test('a host that refuses the query: every file through its blob', async () => {
    small.injectFault({ status: 404, message: 'Not Found', match: 'POST /graphql' });
    small.clearLog();
    const rows = await makePosts(client()).listPosts();
    assert.deepEqual(rows.map((r) => r.title), ['The long walk', 'Field notes 3', 'Field notes 1']);
    assert.equal(seen().filter((p) => p.includes('/git/blobs/')).length, 3);
  });
});

test('a rate limit or a dead token on the batched read fails the list with its kind', async () => {
  const reset = Math.floor(Date.now() / 1000) + 900;
  const cases = [
    [{ kind: 'rate-limit', reset }, (e) => e.code === RATE_LIMITED && e.rateLimit.resetAt === reset * 1000],
    [{ status: 200, body: { errors: [{ type: 'RATE_LIMITED', message: 'API rate limit exceeded for user ID 1.' }] },
      headers: { 'x-ratelimit-remaining': '0', 'x-ratelimit-reset': String(reset) } },
    (e) => e.code === RATE_LIMITED && e.rateLimit.resetAt === reset * 1000],
    [{ status: 401, message: 'Bad credentials' }, (e) => e.status === 401 && e.message === 'Bad credentials'],
  ];
  for (const [fault, check] of cases) {
    host.injectFault({ ...fault, match: 'POST /graphql' });
    await assert.rejects(makePosts(gh()).listPosts(), check);
    host.faults.queue.length = 0;
  }
});

test('reading a query answer: only texts held in full count', () => {
  const shas = ['a'.repeat(40), 'b'.repeat(40), 'c'.repeat(40), 'd'.repeat(40), 'e'.repeat(40)];
  const blob = (sha, over = {}) => ({ text: 'words', oid: sha, byteSize: 5, isTruncated: false, isBinary: false, ...over });
  const { texts } = blobAnswers({
    data: { repository: { b0: blob(shas[0]), b1: blob(shas[1], { isTruncated: true }), b2: null, b3: blob(shas[3], { isBinary: true, text: null }), b4: blob(shas[0]) } },
    errors: [{ path: ['repository', 'b2'], message: 'Something went wrong while executing your query.' }],
  }, shas);
  assert.deepEqual([...texts.keys()], [shas[0]], 'truncated, missing, binary and a wrong object are left to the blob read');
  const unknown = { errors: [{ path: ['query', 'repository', 'b0', '... on Blob', 'txt'], extensions: { code: 'undefinedField' }, message: 'Field \'txt\' doesn\'t exist on type \'Blob\'' }] };
  assert.deepEqual(blobAnswers(unknown, shas), { failed: { message: 'Field \'txt\' doesn\'t exist on type \'Blob\'', type: null } });
  assert.equal(blobAnswers({ data: { repository: null }, errors: [{ type: 'NOT_FOUND', path: ['repository'], message: 'Could not resolve' }] }, shas).failed.type, 'NOT_FOUND');
});
