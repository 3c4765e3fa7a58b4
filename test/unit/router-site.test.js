// The check, lint and settings routes through a router built with the real modules over the stand-in.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { mapStore } from '../support/router-env.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import * as prepublish from '../../src/lib/prepublish.js';
import { site } from '../../src/core/siteConfig.js';

const post = (title) => '---\ntitle: "' + title + '"\ndate: 2026-01-01\n---\n\nText.\n';
const SITE = '{\n  "name": "Notes",\n  "nav": [],\n  "kept": true\n}\n';

let host;
let api;
before(async () => {
  host = await startGithubStandin({
    files: { 'src/content/blog/first.md': post('First'), 'src/content/blog/second.md': post('Second'), 'src/data/site.json': SITE },
  });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), posts: makePosts(gh), gh, prepublish, site });
  api = (path, method = 'GET', body) => router.api(path, { method, body: body === undefined ? undefined : JSON.stringify(body) });
});
after(() => host.close());
beforeEach(() => host.clearLog());

const DOC = {
  version: 1,
  blocks: [{ type: 'text', html: '<p>See <a href="/blog/first/">one</a>, <a href="/blog/gone/">two</a>, <a href="/blog/mine/">me</a>'
    + ' and <a href="https://example.com/">out</a>.</p>' }],
};
const META = { title: 'Mine', description: 'About mine', tags: ['notes'] };
const internal = (report) => report.polish.find((g) => g.group === 'Internal links');

test('row 31: the check lists the committed posts to resolve internal links', async () => {
  const r = await api('/posts/mine/check', 'POST', { doc: DOC, meta: META });
  assert.equal(r.ok, true);
  assert.deepEqual(internal(r), { group: 'Internal links', level: 'amber', items: ['/blog/gone/ — no post with that slug.'] });
  assert.deepEqual(r.externalLinks, ['https://example.com/']);
  assert.equal(r.score, 92);
  assert.ok(host.requests.some((q) => q.path.startsWith('/repos/author/blog/contents/src/content?')), 'the posts were listed');

  const untitled = await api('/posts/mine/check', 'POST', { doc: { blocks: [] } });
  assert.deepEqual(untitled.errors.map((e) => e.message), ['Title is required.', 'The post has no content blocks.']);
});

test('row 31: when listing fails the internal links are only "found"', async () => {
  host.injectFault({ kind: 'server-error', status: 500, match: 'GET /contents/src/content?' });
  const r = await api('/posts/mine/check', 'POST', { doc: DOC, meta: META });
  assert.deepEqual(internal(r), { group: 'Internal links', level: 'green', items: ['3 internal links found (run the link check to validate).'] });
  assert.equal(r.score, 100);
});

test('row 32: the lint route appends the external-links note', async () => {
  for (const [path, slug] of [['/posts/lint', 'mine'], ['/posts/mine/lint', undefined]]) {
    const r = await api(path, 'POST', { doc: DOC, meta: META, slug });
    assert.deepEqual(r.polish.at(-1), { group: 'External links', level: 'green', items: ['1 external link — reachability isn\'t checked in this hosted app.'] });
    assert.equal(r.polish.length, 6);
    assert.equal(r.score, 92, 'the score is not recomputed');
    assert.equal(r.externalChecked, 0);
    assert.equal(r.externalSkipped, true);
    assert.deepEqual(internal(r).items, ['/blog/gone/ — no post with that slug.'], 'the body slug (or the path slug) is the checked slug');
  }
  const none = await api('/posts/lint', 'POST', { doc: { blocks: [{ type: 'text', html: '<p>x</p>' }] }, meta: META });
  assert.deepEqual(none.polish.at(-1).items, ['No external links to check.']);
});

test('rows 79 and 80: site settings read and saved as one commit', async () => {
  const read = await api('/settings/site');
  assert.deepEqual(read.data, { name: 'Notes', nav: [], kept: true, core: '' });
  const data = { ...read.data, tagline: 'New line' };
  const res = await api('/settings/site', 'PUT', { data, sha: read.sha });
  const [last] = await host.log();
  assert.deepEqual(res, { ok: true, commit: last.sha });
  assert.equal(last.subject, 'studio: update site settings');
  assert.equal(await host.show('src/data/site.json'), JSON.stringify(data, null, 2) + '\n');
  await assert.rejects(() => api('/settings/site', 'PUT', { data: { name: 'stale' }, sha: read.sha }), (err) => err.status === 409);
  await assert.rejects(() => api('/settings/site', 'PUT', { sha: read.sha }), (err) => err.status === 400);
  assert.equal((await host.log())[0].sha, last.sha, 'refused saves commit nothing');
});

test('rows 81 and 82: topics read and saved as one commit', async () => {
  assert.deepEqual(await api('/settings/topics'), { data: [], sha: null });
  const topics = [{ tag: 'notes', name: 'Notes', subtitle: 'Misc', color: '#2dd4bf', blurb: 'Bits.', sub: [] }];
  const res = await api('/settings/topics', 'PUT', { data: topics, sha: null });
  const [last] = await host.log();
  assert.deepEqual(res, { ok: true, commit: last.sha });
  assert.equal(last.subject, 'studio: update topics');
  assert.equal(await host.show('src/data/topics.json'), JSON.stringify(topics, null, 2) + '\n');
  const read = await api('/settings/topics');
  assert.deepEqual(read.data, topics);
  assert.match(read.sha, /^[0-9a-f]{40}$/);
});
