// Take down, republish, edit, duplicate and delete against the stand-in, checked in git.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub, REPO_UNREACHABLE } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const NOW = new Date('2026-03-04T10:00:00Z');
const IMG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 1, 2, 3]);
const GAL = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 9, 9]);

const myPost = '---\ntitle: "My Post"\ndescription: "About"\nimage: "/images/posts/my-post/b1.jpg"\ndate: 2026-01-01\ntags: ["a"]\n'
  + 'accent: "#2dd4bf"\npublishAt: 2026-05-01T08:00:00Z\n---\n\n<figure><img src="/images/posts/my-post/b1.jpg" alt="" loading="lazy"></figure>\n\n'
  + '![g](./_images/my-post/gallery-1.jpg)\n';
const mySidecar = JSON.stringify({ version: 1, blocks: [{ id: 'b1', type: 'image', file: 'b1.jpg' }, { id: 'b2', type: 'raw', content: '<img src="/images/posts/my-post/b1.jpg">' }] }, null, 2);

let host;
let gh;
let posts;
before(async () => {
  host = await startGithubStandin({
    files: {
      'src/content/blog/my-post.md': myPost,
      'src/content/blog/_blocks/my-post.json': mySidecar,
      'src/content/blog/_images/my-post/gallery-1.jpg': GAL,
      'src/content/blog/_images/my-post/meta.json': '{"photos":[]}',
      'public/images/posts/my-post/b1.jpg': IMG,
      'src/content/blog/plain.md': '---\ntitle: "Plain"\ndate: 2026-01-02\n---\n\nJust text.\n',
    },
  });
  gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  posts = makePosts(gh, { now: () => NOW });
});
after(() => host.close());
beforeEach(() => host.clearLog());

const blobSha = async (path) => (await host.git('rev-parse', 'main:' + path)).trim();

async function oneCommit(fn, message) {
  const head = await host.head();
  const res = await fn();
  const [last, prev] = await host.log();
  assert.equal(prev.sha, head, 'exactly one new commit');
  assert.equal(last.sha, res.commit);
  assert.equal(last.subject, message);
  return res;
}

test('take down and republish rewrite only the draft line and end a schedule, with the file sha', async () => {
  const before = await host.show('src/content/blog/my-post.md');
  const unscheduled = before.replace('publishAt: 2026-05-01T08:00:00Z\n', '');
  const down = await oneCommit(() => posts.takedownPost('my-post'), 'studio: take down my-post');
  assert.deepEqual(down, { slug: 'my-post', draft: true, commit: down.commit, base: { post: await blobSha('src/content/blog/my-post.md') } });
  const hidden = await host.show('src/content/blog/my-post.md');
  // a kept publishAt would let the site's job make the taken-down post live again
  assert.equal(hidden, unscheduled.replace('---\n\n', 'draft: true\n---\n\n'));
  const put = host.requests.find((r) => r.method === 'PUT');
  assert.match(put.body.sha, /^[0-9a-f]{40}$/);
  assert.equal(put.body.branch, 'main');

  const up = await oneCommit(() => posts.republishPost('my-post'), 'studio: republish my-post');
  assert.equal(up.draft, false);
  assert.equal(await host.show('src/content/blog/my-post.md'), unscheduled, 'draft line gone, no schedule to hide it again');
  await host.writeFiles({ 'src/content/blog/my-post.md': before }, 'restore');
});

test('a concurrent change between reading and writing fails with the host conflict', async () => {
  const racing = { ...gh, putFile: async (...args) => {
    await host.writeFiles({ 'src/content/blog/plain.md': '---\ntitle: "Plain"\n---\n\nTheir edit.\n' }, 'their edit');
    return gh.putFile(...args);
  } };
  await assert.rejects(makePosts(racing).takedownPost('plain'), { status: 409 });
  assert.equal(await host.show('src/content/blog/plain.md'), '---\ntitle: "Plain"\n---\n\nTheir edit.\n');
});

test('updatePost replaces the given front-matter values and the body, leaving the sidecar', async () => {
  await host.writeFiles({ 'src/content/blog/edit-me.md': '---\ntitle: "Old"\ndescription: "d"\ntags: ["x"]\naccent: "#111111"\nimage: "/i.jpg"\nseries: "S"\n---\n\nOld body\n',
    'src/content/blog/_blocks/edit-me.json': '{"version":1,"blocks":[]}' }, 'prepare');
  await oneCommit(() => posts.updatePost('edit-me', { tags: ['y', 'z'], title: null, image: '' }), 'studio: edit edit-me');
  assert.equal(await host.show('src/content/blog/edit-me.md'),
    '---\ntitle: "Old"\ndescription: "d"\ntags: ["y", "z"]\nseries: "S"\naccent: "#111111"\n---\n\nOld body\n');
  await posts.updatePost('edit-me', { title: 'New', description: 'nd', accent: '#222222', image: '/images/posts/edit-me/a.jpg', body: 'New body\n' });
  assert.equal(await host.show('src/content/blog/edit-me.md'),
    '---\ntitle: "New"\ndescription: "nd"\nimage: "/images/posts/edit-me/a.jpg"\ntags: ["y", "z"]\nseries: "S"\naccent: "#222222"\n---\n\nNew body\n');
  assert.equal(await host.show('src/content/blog/_blocks/edit-me.json'), '{"version":1,"blocks":[]}');
});

test('operations on a missing post fail with "not found", status 404, and write nothing', async () => {
  const head = await host.head();
  for (const op of ['takedownPost', 'republishPost', 'updatePost', 'duplicatePost', 'deletePost']) {
    await assert.rejects(posts[op]('ghost', {}), { status: 404, message: 'not found' }, op);
  }
  assert.equal(await host.head(), head);
});

test('a wrong repository or branch is an error, never "already deleted"', async () => {
  for (const over of [{ repo: 'gone' }, { branch: 'gone' }]) {
    const p = makePosts(makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token, ...over }, { apiBase: host.url }));
    await assert.rejects(p.deletePost('my-post'), (e) => e.code === REPO_UNREACHABLE && e.status !== 404 && !/\bnot found\b/i.test(e.message));
    await assert.rejects(p.getPost('my-post'), { code: REPO_UNREACHABLE });
  }
});

test('a post above the inline limit is taken down with its whole body', async () => {
  const body = 'Line of a very long post body.\n'.repeat(40000);
  await host.writeFiles({ 'src/content/blog/big.md': '---\ntitle: "Big"\n---\n\n' + body }, 'big post');
  await posts.takedownPost('big');
  assert.equal(await host.show('src/content/blog/big.md'), '---\ntitle: "Big"\ndraft: true\n---\n\n' + body);
  await posts.updatePost('big', { tags: ['t'] });
  assert.ok((await host.show('src/content/blog/big.md')).endsWith(body));
});

test('a post whose content cannot be read is never rewritten', async () => {
  const blank = { ...gh, getFile: async (path) => ({ ...(await gh.getFile(path)), content: '' }) };
  const head = await host.head();
  await assert.rejects(makePosts(blank).takedownPost('plain'), { status: 422 });
  assert.equal(await host.head(), head);
});

test('duplicating makes a hidden dated copy with its images and rewritten paths', async () => {
  const res = await oneCommit(() => posts.duplicatePost('my-post'), 'studio: duplicate my-post → my-post-copy');
  assert.deepEqual(res, { slug: 'my-post-copy', from: 'my-post', url: '/blog/my-post-copy/', commit: res.commit });
  const copy = await host.show('src/content/blog/my-post-copy.md');
  assert.equal(copy, '---\ntitle: "My Post (copy)"\ndescription: "About"\nimage: "/images/posts/my-post-copy/b1.jpg"\ndate: 2026-03-04\n'
    + 'tags: ["a"]\naccent: "#2dd4bf"\ndraft: true\n---\n\n<figure><img src="/images/posts/my-post-copy/b1.jpg" alt="" loading="lazy"></figure>\n\n'
    + '![g](./_images/my-post-copy/gallery-1.jpg)\n');
  assert.equal(await host.show('src/content/blog/_blocks/my-post-copy.json'), mySidecar.split('images/posts/my-post/').join('images/posts/my-post-copy/'));
  assert.ok(IMG.equals(await host.showBytes('public/images/posts/my-post-copy/b1.jpg')));
  assert.ok(GAL.equals(await host.showBytes('src/content/blog/_images/my-post-copy/gallery-1.jpg')));
  assert.equal(await host.show('src/content/blog/_images/my-post-copy/meta.json'), '{"photos":[]}');
  assert.equal(await host.show('src/content/blog/my-post.md'), myPost, 'the original is untouched');
  const again = await posts.duplicatePost('my-post');
  assert.equal(again.slug, 'my-post-copy-2');
});

test('deleting removes the post with its sidecar and image folders in one commit', async () => {
  await host.writeFiles({
    'src/content/blog/trash.md': '---\ntitle: "Trash"\n---\n\nx\n',
    'src/content/blog/_blocks/trash.json': '{}',
    'src/content/blog/_images/trash/gallery-1.jpg': GAL,
    'src/content/blog/_images/trash/meta.json': '{}',
    'public/images/posts/trash/b1.jpg': IMG,
    'public/images/posts/trash/sub/deep.png': IMG,
  }, 'prepare trash');
  const res = await oneCommit(() => posts.deletePost('trash'), 'studio: delete trash');
  assert.deepEqual(res, { deleted: 'trash', commit: res.commit, kept: [] });
  assert.deepEqual((await host.files()).filter((f) => f.includes('trash')), []);
});

test('deleting a post without sidecar or images deletes the post file alone, without a scan', async () => {
  const before = (await host.files()).filter((f) => f !== 'src/content/blog/plain.md');
  host.clearLog();
  await oneCommit(() => posts.deletePost('plain'), 'studio: delete plain');
  assert.deepEqual(await host.files(), before);
  assert.ok(!host.requests.some((r) => r.path.includes('/git/trees/')), 'no tree listing when there are no images');
  const tree = host.requests.find((r) => r.method === 'POST' && r.path.endsWith('/git/trees'));
  assert.deepEqual(tree.body.tree, [{ path: 'src/content/blog/plain.md', mode: '100644', type: 'blob', sha: null }]);
});

test('deleting keeps images that another post still uses by address', async () => {
  await host.writeFiles({
    'src/content/blog/source.md': '---\ntitle: "Source"\n---\n\n![a](./_images/source/gallery-1.jpg)\n',
    'src/content/blog/_blocks/source.json': '{}',
    'src/content/blog/_images/source/gallery-1.jpg': GAL,
    'src/content/blog/_images/source/gallery-2.jpg': GAL,
    'public/images/posts/source/a.jpg': IMG,
    'public/images/posts/source/b.jpg': IMG,
    'public/images/posts/source/a.jpg.bak': IMG,
    'public/images/posts/source/c.jpg': IMG,
    'src/content/blog/user-one.md': '---\ntitle: "One"\nimage: "/images/posts/source/c.jpg"\n---\n\n<img src="/images/posts/source/a.jpg">\n',
    'src/content/blog/_blocks/user-two.json': '{"version":1,"blocks":[{"id":"b1","type":"image","url":"/images/posts/source/b.jpg"},'
      + '{"id":"b2","type":"raw","content":"see ../_images/source/gallery-2.jpg"}]}',
    'src/content/blog/user-two.md': '---\ntitle: "Two"\n---\n\nNo images in the body.\n',
  }, 'prepare shared images');
  const res = await posts.deletePost('source');
  assert.deepEqual(res.kept, [
    'public/images/posts/source/a.jpg', 'public/images/posts/source/b.jpg', 'public/images/posts/source/c.jpg',
    'src/content/blog/_images/source/gallery-2.jpg',
  ]);
  const left = (await host.files()).filter((f) => f.includes('/source'));
  assert.deepEqual(left, res.kept);
  assert.equal((await host.log())[0].subject, 'studio: delete source');
});
