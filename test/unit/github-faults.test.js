// The repository client when the network misbehaves: lost and held answers on the branch update, time
// limits, the caller's cancel, and rate limits with their reset, against the loopback stand-in.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { CANCELLED, RATE_LIMITED, TIMED_OUT, UNCONFIRMED, makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { makeRouter } from '../../src/router/index.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';

let host;
const client = (opts = {}) => makeGithub(
  { owner: host.owner, repo: host.repo, branch: host.branch, token: host.token },
  { apiBase: host.url, ...opts },
);
const PATCH = 'PATCH /git/refs/heads/';
const count = async () => (await host.log()).length;
const patched = () => host.requests.some((r) => r.method === 'PATCH');

before(async () => { host = await startGithubStandin({ files: { 'README.md': 'hello\n' } }); });
after(() => host.close());
beforeEach(() => { host.clearLog(); host.faults.queue.length = 0; host.faults.moveBranch = 0; });

test('a branch update whose answer is lost is read back: when it landed, the commit is the answer, made once', async () => {
  const cases = [
    ['connection reset after the host acted', { kind: 'lost' }],
    ['502 with an HTML page after the host acted', { kind: 'lost', status: 502, raw: '<html><h1>502 Bad Gateway</h1></html>' }],
    ['504 after the host acted', { kind: 'lost', status: 504 }],
  ];
  for (const [label, fault] of cases) {
    const before = await count();
    host.injectFault({ ...fault, match: PATCH });
    const { commit } = await client().commitMany([{ path: 'notes/' + fault.kind + (fault.status || '') + '.md', content: label }], 'lost: ' + label);
    assert.equal(await host.head(), commit, label + ': the branch names the answered commit');
    assert.equal(await count(), before + 1, label + ': exactly one commit');
    const after = host.requests.slice(host.requests.findIndex((r) => r.method === 'PATCH') + 1);
    assert.deepEqual(after.map((r) => r.method + ' ' + r.path.split('?')[0]), ['GET /repos/author/blog/git/ref/heads/main'], label + ': one read of the branch');
    host.clearLog();
  }
});

test('a failed update that did not land fails as it did; a lost answer with an unreadable branch is unconfirmed', async () => {
  const start = await host.head();
  host.injectFault({ kind: 'server-error', status: 502, raw: '<html>Bad gateway</html>', match: PATCH });
  await assert.rejects(client().commitMany([{ path: 'x.md', content: 'x' }], 'never'),
    (e) => e.status === 502 && e.service === 'github' && e.message === 'GitHub 502');
  assert.equal(await host.head(), start, 'the branch did not move');

  // the answer is lost and so is the read that follows it
  host.clearLog();
  host.injectFault({ kind: 'lost', match: PATCH });
  host.injectFault({ kind: 'drop', match: ({ method, path }) => method === 'GET' && path.includes('/git/ref/heads/') && patched() });
  const changes = [{ path: 'posts/unsure.md', content: 'Words that must land once.\n' }];
  await assert.rejects(client().commitMany(changes, 'studio: publish unsure'), (e) => e.code === UNCONFIRMED && e.service === 'github');
  const landed = await host.head();
  assert.notEqual(landed, start, 'it had landed');
  const total = await count();
  // the retry says it may have landed: the branch holds the content already, so nothing new is made
  assert.equal((await client().commitMany(changes, 'studio: publish unsure', { once: true })).commit, landed);
  assert.equal(await count(), total, 'no second commit');
  assert.equal(await host.show('posts/unsure.md'), 'Words that must land once.\n');
  // a deliberate re-publish of the same content still commits, as the normal road does
  await client().commitMany(changes, 'studio: publish unsure');
  assert.equal(await count(), total + 1);
});

test('a request that never answers fails at the time limit, with the way out named', async () => {
  const hold = host.injectFault({ kind: 'hold', match: '/contents/' });
  try {
    await assert.rejects(client({ timeoutMs: 40 }).getFile('README.md'),
      (e) => e.code === TIMED_OUT && e.service === 'github' && /did not answer within/.test(e.message));
  } finally {
    hold.release();
  }
});

test('a cancel stops the chain; a cancel after the update was sent reads the branch for the truth', async () => {
  // stopped while a blob upload waits: nothing further is sent and nothing lands
  let start = await host.head();
  const blob = host.injectFault({ kind: 'hold', match: 'POST /git/blobs' });
  const ctl = new AbortController();
  blob.arrived.then(() => ctl.abort());
  await assert.rejects(client().withSignal(ctl.signal).commitMany([{ path: 'c1.png', base64: 'iVBORw0K' }], 'cancelled early'),
    (e) => e.code === CANCELLED && e.name === 'AbortError');
  blob.release();
  assert.equal(await host.head(), start);
  // (a read the test before let go may still arrive: only this commit's own steps count)
  assert.equal(host.requests.filter((r) => r.path.includes('/git/') && !r.path.endsWith('/git/blobs')).length, 0, 'nothing after the held upload');

  // stopped while the update waits, already applied: the branch moved, so the commit is the answer
  const applied = host.injectFault({ kind: 'hold', apply: 'after', match: PATCH });
  const ctl2 = new AbortController();
  applied.arrived.then(() => ctl2.abort());
  const { commit } = await client().withSignal(ctl2.signal).commitMany([{ path: 'c2.md', content: 'c2' }], 'cancelled late');
  applied.release();
  assert.equal(await host.head(), commit);

  // stopped while the update waits, not applied: it did not land
  start = await host.head();
  const pending = host.injectFault({ kind: 'hold', apply: 'before', match: PATCH });
  const ctl3 = new AbortController();
  pending.arrived.then(() => ctl3.abort());
  await assert.rejects(client().withSignal(ctl3.signal).commitMany([{ path: 'c3.md', content: 'c3' }], 'cancelled unapplied'), { code: CANCELLED });
  pending.release({ apply: false });
  assert.equal(await host.head(), start);
});

test('a publish cancelled through the router keeps the local draft and commits nothing', async () => {
  const storage = makeMemoryStorage();
  const posts = makePosts(client());
  const { api } = makeRouter({ posts, storage });
  const doc = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Evening light on the harbour.' }] };
  const meta = { title: 'Harbour', draft: true };
  await api('/posts/harbour/blocks', { method: 'PUT', body: JSON.stringify({ doc, meta }) });
  const start = await host.head();
  const held = host.injectFault({ kind: 'hold', match: 'POST /git/trees' });
  const ctl = new AbortController();
  held.arrived.then(() => ctl.abort());
  await assert.rejects(api('/posts/harbour/publish', { method: 'POST', body: JSON.stringify({ doc, meta }), signal: ctl.signal }), { code: CANCELLED });
  held.release();
  assert.equal(await host.head(), start);
  assert.deepEqual((await storage.get('blockdrafts', 'harbour')).doc, doc, 'the local draft stays');
});

test('rate limits carry their reset; a 403 that is not one stays a plain refusal', async () => {
  const reset = Math.floor(Date.now() / 1000) + 1800;
  host.injectFault({ kind: 'rate-limit', reset, match: '/contents/' });
  await assert.rejects(client().getFile('README.md'), (e) => e.status === 403 && e.code === RATE_LIMITED && e.rateLimit.resetAt === reset * 1000);
  const t0 = Date.now();
  host.injectFault({ kind: 'rate-limit', status: 429, retryAfter: 120, match: '/contents/' });
  await assert.rejects(client().getFile('README.md'), (e) => {
    assert.equal(e.code, RATE_LIMITED);
    assert.ok(e.rateLimit.resetAt >= t0 + 120000 && e.rateLimit.resetAt <= Date.now() + 120000);
    return true;
  });
  host.injectFault({ kind: 'server-error', status: 403, message: 'Resource not accessible by integration', match: '/contents/' });
  await assert.rejects(client().getFile('README.md'), (e) => e.status === 403 && e.code === undefined && e.rateLimit === undefined);
});
