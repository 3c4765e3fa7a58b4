// The post store's reads against the repository stand-in: listing, reading, media, topics, slugs.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub, REPO_UNREACHABLE } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const post = (fm, body = 'Body text.\n') => '---\n' + fm + '\n---\n\n' + body;
let host;
let posts;
const gh = (over = {}) => makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token, ...over }, { apiBase: host.url });

before(async () => {
  host = await startGithubStandin({
    files: {
      'src/content/blog/alpha.md': post('title: "Alpha"\ndate: 2026-01-05\ntags: ["a", "b"]\nseries: "Trips"\nseriesPart: 2'),
      'src/content/blog/beta.md': post('title: "Beta"\ndate: 2026-02-01\ndraft: true\npublishAt: 2026-02-10T09:00:00Z'),
      'src/content/blog/gamma.md': post('date: 2026-01-05\ndraft: "true"'),
      'src/content/blog/delta.md': post('title: "Delta"', 'Intro\n\n<!-- gallery:start -->\n![a](./_images/delta/1.jpg)\n![b](./_images/delta/2.jpg)\n<!-- gallery:end -->\n'),
      'src/content/blog/notes.txt': 'not a post',
      'src/content/blog/_blocks/alpha.json': JSON.stringify({
        version: 1,
        blocks: [
          { id: 'b1', type: 'image', file: 'b1.jpg', alt: 'x' },
          { id: 'b2', type: 'figure', svg: '<svg/>', base: { file: 'figure-base-2.png', alt: '' } },
          { id: 'b3', type: 'image', url: '/images/posts/beta/b9.jpg' },
        ],
      }, null, 2),
      'src/content/blog/_blocks/beta.json': '{ not json',
      'src/content/blog/_images/alpha/gallery-1.jpg': Buffer.from([1, 2, 3]),
      'src/content/blog/_images/alpha/meta.json': '{}',
      'public/images/posts/alpha/b1.jpg': Buffer.alloc(10, 1),
      'public/images/posts/alpha/Zed.PNG': Buffer.alloc(4, 1),
      'public/images/posts/alpha/notes.txt': 'x',
      'public/images/posts/beta/a.webp': Buffer.alloc(3, 1),
      'public/images/posts/stray.jpg': Buffer.alloc(2, 1),
      'public/images/posts/beta/deep/x.jpg': Buffer.alloc(2, 1),
      'src/data/topics.json': '[{"tag":"a","name":"A"}]',
    },
  });
  posts = makePosts(gh(), { now: () => new Date('2026-03-04T10:00:00Z') });
});
after(() => host.close());
beforeEach(() => host.clearLog());

test('listPosts builds one row per post file, newest first: the folder, its tree and one batched read', async () => {
  const rows = await posts.listPosts();
  assert.deepEqual(rows.map((r) => r.slug), ['beta', 'alpha', 'gamma', 'delta']);
  assert.deepEqual(rows[1], {
    slug: 'alpha', title: 'Alpha', date: '2026-01-05', at: Date.UTC(2026, 0, 5), draft: false, publishAt: '', tags: ['a', 'b'],
    series: 'Trips', seriesPart: 2, photoCount: 0, sha: (await host.git('rev-parse', 'main:src/content/blog/alpha.md')).trim(),
  });
  assert.equal(rows[0].draft, true);
  assert.equal(rows[0].publishAt, '2026-02-10T09:00:00Z');
  assert.equal(rows[2].title, 'gamma', 'no title lists under the slug, as the editor names it');
  assert.equal(rows[2].draft, false, 'a quoted draft value is text, not the flag');
  assert.equal(rows[3].date, '');
  assert.equal(rows[3].photoCount, 2);
  assert.deepEqual(host.requests.map((r) => r.method + ' ' + r.path.split('?')[0]), [
    'GET /repos/author/blog/contents/src/content', 'GET /repos/author/blog/git/trees/' + (await host.git('rev-parse', 'main:src/content/blog')).trim(), 'POST /graphql',
  ]);
});

test('a refresh re-reads only the post files whose blob sha changed', async () => {
  const store = makePosts(gh());
  const first = await store.listPosts();
  host.clearLog();
  assert.deepEqual(await store.listPosts(), first, 'an unchanged blog lists the same rows');
  assert.equal(host.requests.length, 1, 'only the parent listing: the folder\'s tree is unchanged');
  await host.writeFiles({
    'src/content/blog/alpha.md': post('title: "Alpha two"\ndate: 2026-01-05\ntags: ["a"]'),
    'src/content/blog/epsilon.md': post('title: "Epsilon"\ndate: 2026-03-01'),
  }, 'edit alpha, add epsilon');
  host.clearLog();
  const rows = await store.listPosts();
  assert.equal(host.requests.length, 3, 'the listing, the tree and one read of the changed file and the new one');
  assert.equal((host.requests[2].body.query.match(/object\(/g) || []).length, 2);
  assert.deepEqual(rows.map((r) => r.slug), ['epsilon', 'beta', 'alpha', 'gamma', 'delta']);
  assert.equal(rows.find((r) => r.slug === 'alpha').title, 'Alpha two');
  rows[0].tags.push('mutated');
  host.clearLog();
  assert.deepEqual((await store.listPosts())[0].tags, [], 'answers are copies, never the cached rows');
  await host.writeFiles({ 'src/content/blog/alpha.md': post('title: "Alpha"\ndate: 2026-01-05\ntags: ["a", "b"]\nseries: "Trips"\nseriesPart: 2') }, 'restore alpha');
});

test('an unreadable post lists with its own error; the others list as usual and a retry reads it again', async () => {
  const store = makePosts(gh());
  const beta = (await host.git('rev-parse', 'main:src/content/blog/beta.md')).trim();
  host.injectFault({ status: 502, match: 'POST /graphql', times: 10 });
  host.injectFault({ status: 500, message: 'Server Error', match: 'GET /repos/author/blog/git/blobs/' + beta, times: 10 });
  const rows = await store.listPosts();
  host.faults.queue.length = 0;
  assert.deepEqual(rows.map((r) => r.slug), ['epsilon', 'alpha', 'gamma', 'beta', 'delta'], 'no date: among the undated rows');
  const bad = rows.find((r) => r.slug === 'beta');
  assert.equal(bad.title, 'beta');
  assert.equal(bad.error, 'Couldn’t read this post: Server Error');
  assert.ok(rows.filter((r) => r.slug !== 'beta').every((r) => !('error' in r)));
  host.clearLog();
  const again = await store.listPosts();
  assert.equal(again.find((r) => r.slug === 'beta').title, 'Beta');
  assert.ok(again.every((r) => !('error' in r)));
  assert.equal(host.requests.length, 3, 'the listing, the tree and the failed file alone');
  assert.match(host.requests[2].body.query, new RegExp('object\\(oid: "' + beta + '"\\)'));
  assert.equal((host.requests[2].body.query.match(/object\(/g) || []).length, 1);

  host.injectFault({ status: 401, message: 'Bad credentials', match: 'POST /graphql', times: 10 });
  await assert.rejects(makePosts(gh()).listPosts(), { status: 401 }, 'a dead token fails the list');
  host.faults.queue.length = 0;
});

test('a repository without a blog folder lists no posts; a wrong repository is an error', async () => {
  await host.createRepo('author', 'empty-blog', { files: { 'README.md': 'x' } });
  assert.deepEqual(await makePosts(gh({ repo: 'empty-blog' })).listPosts(), []);
  for (const over of [{ repo: 'no-such-repo' }, { branch: 'no-such-branch' }]) {
    await assert.rejects(makePosts(gh(over)).listPosts(), { code: REPO_UNREACHABLE });
  }
});

test('getPost reads front matter, body, sha and gallery files; a missing post is null', async () => {
  const p = await posts.getPost('alpha');
  assert.equal(p.slug, 'alpha');
  assert.equal(p.data.title, 'Alpha');
  assert.equal(p.body, '\nBody text.\n');
  assert.match(p.sha, /^[0-9a-f]{40}$/);
  assert.deepEqual(p.photos.map((f) => f.name), ['gallery-1.jpg', 'meta.json']);
  assert.deepEqual(Object.keys(p.photos[0]).sort(), ['name', 'path', 'sha', 'type']);
  assert.equal(await posts.getPost('nope'), null);
});

test('getPostBlocks reads the sidecar with display addresses, or the body as a legacy document', async () => {
  const loaded = await posts.getPostBlocks('alpha');
  assert.equal(loaded.source, 'sidecar');
  assert.equal(loaded.data.title, 'Alpha');
  const [img, fig, reused] = loaded.doc.blocks;
  assert.equal(img.src, '/images/posts/alpha/b1.jpg');
  assert.equal(fig.base.src, '/images/posts/alpha/figure-base-2.png');
  assert.equal(reused.src, undefined);
  const legacy = await posts.getPostBlocks('delta');
  assert.equal(legacy.source, 'legacy');
  assert.equal(legacy.doc.version, 1);
  assert.equal(legacy.doc.blocks.length, 1);
  assert.equal(legacy.doc.blocks[0].type, 'raw');
  assert.match(legacy.doc.blocks[0].content ?? legacy.doc.blocks[0].html ?? '', /Intro/);
  assert.equal(await posts.getPostBlocks('nope'), null);
  await assert.rejects(posts.getPostBlocks('beta'), (e) => e.status === 422 && /not valid JSON/.test(e.message));
});

test('a post above the inline limit lists and opens with its whole body', async () => {
  const body = 'A long paragraph — with some words.\n'.repeat(32000);
  await host.writeFiles({ 'src/content/blog/huge.md': post('title: "Huge"\ndate: 2025-01-01', body) }, 'huge');
  const rows = await posts.listPosts();
  assert.equal(rows.find((r) => r.slug === 'huge').title, 'Huge');
  const p = await posts.getPost('huge');
  assert.equal(p.body, '\n' + body);
  await host.writeFiles({ 'src/content/blog/huge.md': null }, 'remove huge');
});

test('listMediaImages groups committed images by post folder in two requests', async () => {
  const groups = await posts.listMediaImages();
  assert.equal(host.requests.length, 2);
  assert.deepEqual(groups, [
    { slug: 'alpha', images: [
      { slug: 'alpha', file: 'b1.jpg', url: '/images/posts/alpha/b1.jpg', size: 10 },
      { slug: 'alpha', file: 'Zed.PNG', url: '/images/posts/alpha/Zed.PNG', size: 4 },
    ] },
    { slug: 'beta', images: [{ slug: 'beta', file: 'a.webp', url: '/images/posts/beta/a.webp', size: 3 }] },
  ]);
});

test('getTopics reads the topics file, or [] without one', async () => {
  assert.deepEqual(await posts.getTopics(), [{ tag: 'a', name: 'A' }]);
  assert.deepEqual(await makePosts(gh({ repo: 'empty-blog' })).getTopics(), []);
});

test('suggestSlug finds the first slug no committed post uses', async () => {
  await host.writeFiles({ 'src/content/blog/my-post.md': post('title: "My Post"'), 'src/content/blog/my-post-2.md': post('title: "x"') }, 'slugs');
  const cases = [['My Post', 'my-post-3'], ['Hello, World!', 'hello-world'], ['', 'untitled'], [undefined, 'untitled'], ['!!!', 'post'], ['Alpha', 'alpha-2']];
  for (const [title, want] of cases) assert.equal(await posts.suggestSlug(title), want, String(title));
});

test('slugs that could leave the post folders are refused with 400 before any request', async () => {
  const bad = ['', ' ', '.', '..', '/', '\\', 'a/b', 'a\\b', '../x', 'x\n'];
  const ops = ['getPost', 'getPostBlocks', 'takedownPost', 'republishPost', 'updatePost', 'duplicatePost', 'deletePost'];
  for (const slug of bad) {
    for (const op of ops) await assert.rejects(posts[op](slug, {}), { status: 400 }, op + ' ' + JSON.stringify(slug));
    await assert.rejects(posts.publishBlocks(slug, { version: 1, blocks: [] }, { title: 'T' }), { status: 400 });
  }
  assert.equal(host.requests.length, 0);
});
