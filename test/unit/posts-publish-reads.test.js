// What a publish reads of the repository: the head, the post's own files and, when it writes images, the
// post's image folders; never the rest of the blog. Checked against the stand-in, request by request.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub, RATE_LIMITED } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { POST_CHANGED } from '../../src/core/postBase.js';

const MD = (slug) => 'src/content/blog/' + slug + '.md';
const SIDE = (slug) => 'src/content/blog/_blocks/' + slug + '.json';
const GALLERY = (slug) => 'src/content/blog/_images/' + slug;
const PUBLIC = (slug) => 'public/images/posts/' + slug;
const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46]);
const photo = (i) => Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x20 + i]).toString('base64');
const META = { title: 'Walking the coast path', tags: ['walks'] };

const SIZES = [12, 240];
const otherSlug = (i) => 'weekend-notes-' + String(i).padStart(3, '0');

// A blog of `count` posts, each with its sidecar and an image folder of its own.
function blogFiles(count) {
  const files = { 'README.md': 'blog\n', [GALLERY('coast-path') + '/gallery-1.jpg']: JPEG };
  for (let i = 0; i < count; i += 1) {
    const slug = otherSlug(i);
    files[MD(slug)] = '---\ntitle: "Weekend notes ' + i + '"\ndate: 2025-04-' + String(1 + (i % 28)).padStart(2, '0') + '\n---\n\nRain on the moor again.\n';
    files[SIDE(slug)] = JSON.stringify({ version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Rain on the moor again.' }] }, null, 2);
    files[PUBLIC(slug) + '/view.jpg'] = JPEG;
  }
  return files;
}

const text = (html) => ({ version: 1, blocks: [{ id: 'b0', type: 'text', html }] });
const withImages = (html, n) => ({ version: 1, blocks: [
  { id: 'b0', type: 'text', html },
  ...Array.from({ length: n }, (_, i) => ({ id: 'p' + i, type: 'image', base64: photo(i), file: 'cliff-' + i + '.jpg', alt: 'Cliff ' + i })),
  { id: 'g', type: 'gallery', images: [{ base64: photo(9), alt: 'Cove' }] },
] });

let host;
const blogs = new Map(); // size -> {posts, seen}
before(async () => {
  host = await startGithubStandin({ files: { 'README.md': 'blog\n' } });
  for (const size of SIZES) {
    const name = 'blog-' + size;
    await host.createRepo(host.owner, name, { files: blogFiles(size) });
    const seen = [];
    const counting = async (url, init) => {
      const res = await fetch(url, init);
      seen.push({ method: init.method, url: String(url), sent: init.body || '', answer: await res.clone().text() });
      return res;
    };
    const gh = makeGithub({ owner: host.owner, repo: name, branch: 'main', token: host.token }, { apiBase: host.url, fetch: counting });
    blogs.set(size, { posts: makePosts(gh), seen });
  }
});
after(() => host.close());
beforeEach(() => {
  host.clearLog();
  host.faults.moveBranch = 0;
  host.faults.queue.length = 0;
  for (const b of blogs.values()) b.seen.length = 0;
});

const kind = (r) => r.method + ' ' + r.path.replace(/^\/repos\/[^/]+\/[^/]+/, '').replace(/[0-9a-f]{40}/g, ':sha').replace(/\?.*$/, '');
const queries = () => host.requests.filter((r) => r.path === '/graphql').map((r) => r.body.query);
const HEAD = ['GET /git/ref/heads/main', 'POST /graphql'];
const WRITE = ['POST /git/trees', 'POST /git/commits', 'PATCH /git/refs/heads/main'];

test('a publish reads the post’s own files, and its image folders only when it writes images, whatever the blog’s size', async () => {
  for (const size of SIZES) {
    const { posts, seen } = blogs.get(size);
    const cases = [
      ['a new text-only post', () => posts.publishBlocks('coast-path', text('Gulls over Zennor.'), META), HEAD, false],
      ['a re-publish as opened', async () => {
        const opened = await posts.getPostBlocks('coast-path');
        host.clearLog();
        seen.length = 0;
        return posts.publishBlocks('coast-path', text('Gulls over Zennor, then fog.'), META, { base: opened.base });
      }, HEAD, false],
      ['two new images and a gallery photo', () => posts.publishBlocks('coast-path', withImages('Gulls, fog, then sun.', 2), META),
        [...HEAD, 'POST /git/blobs', 'POST /git/blobs', 'POST /git/blobs'], true],
    ];
    for (const [label, run, reads, images] of cases) {
      host.clearLog();
      seen.length = 0;
      await run();
      const at = size + ' posts, ' + label;
      assert.deepEqual(host.requests.map(kind), [...reads, ...WRITE], at);
      const [query] = queries();
      assert.ok(query.includes(MD('coast-path')) && query.includes(SIDE('coast-path')), at + ': the post’s own files are asked about');
      assert.equal(query.includes(PUBLIC('coast-path')) && query.includes(GALLERY('coast-path')), images, at + ': image folders only with images');
      // nothing downloaded names another post: no listing of the blog or of the whole tree
      const other = seen.find((r) => r.answer.includes('weekend-notes-'));
      assert.equal(other, undefined, at + ': ' + (other ? other.method + ' ' + other.url : ''));
    }
    // the gallery photo took the next free name in the folder it was read from
    const files = await host.repoRecord(host.owner, 'blog-' + size).store.files('main');
    assert.ok(files.includes(GALLERY('coast-path') + '/gallery-2.jpg'), size + ' posts: ' + files.filter((f) => f.includes('coast-path')));
  }
});

test('a rebuild after the branch moved reads the new head’s post files again, and still stops at an outside edit', async () => {
  const { posts } = blogs.get(SIZES[0]);
  const first = await posts.publishBlocks('harbour-wall', text('The wall held.'), META);
  host.clearLog();
  host.faults.moveBranch = 1;
  const second = await posts.publishBlocks('harbour-wall', withImages('The wall held, just.', 1), META, { base: first.base });
  assert.deepEqual(host.requests.map(kind), [
    ...HEAD, 'POST /git/blobs', 'POST /git/blobs', ...WRITE, ...HEAD, ...WRITE,
  ]);
  const [, rebuild] = queries();
  assert.ok(rebuild.includes(MD('harbour-wall')) && rebuild.includes(SIDE('harbour-wall')));
  assert.ok(!rebuild.includes(PUBLIC('harbour-wall')), 'the rebuild keeps the names it chose');

  const store = host.repoRecord(host.owner, 'blog-' + SIZES[0]).store;
  await store.writeFiles('main', { [MD('harbour-wall')]: '---\ntitle: "Harbour wall"\n---\n\nFixed a typo on the website.\n' }, 'Edit on the website');
  const before = await store.resolveRef('main');
  await assert.rejects(posts.publishBlocks('harbour-wall', text('Mine.'), META, { base: second.base }),
    (err) => err.code === POST_CHANGED && err.changes.map((c) => c.file + ' ' + c.kind).join() === 'post changed');
  assert.equal(await store.resolveRef('main'), before, 'nothing was written');
});

test('a host that will not answer the query: the whole listing stands in; a dead token or a rate limit stops the publish', async () => {
  const { posts } = blogs.get(SIZES[0]);
  const refused = [
    ['no query interface', { status: 404, message: 'Not Found' }],
    ['a server error', { status: 502, message: 'Server Error' }],
    ['an answer with errors', { status: 200, body: { data: null, errors: [{ message: 'Something went wrong while executing your query.' }] } }],
  ];
  for (const [label, fault] of refused) {
    const opened = await posts.publishBlocks('tide-tables', text('Low water at six.'), META);
    host.clearLog();
    host.injectFault({ kind: 'server-error', match: 'POST /graphql', ...fault });
    const again = await posts.publishBlocks('tide-tables', text('Low water at six, high at noon.'), META, { base: opened.base });
    assert.deepEqual(host.requests.map(kind), [...HEAD, 'GET /git/trees/:sha', ...WRITE], label);
    assert.ok(host.requests.some((r) => r.path.includes('recursive=1')), label);
    // the guard holds on that road too
    await host.repoRecord(host.owner, 'blog-' + SIZES[0]).store.writeFiles('main', { [SIDE('tide-tables')]: '{"version":1,"blocks":[]}' }, 'Edit on the website');
    host.injectFault({ kind: 'server-error', match: 'POST /graphql', ...fault });
    await assert.rejects(posts.publishBlocks('tide-tables', text('Mine.'), META, { base: again.base }),
      (err) => err.code === POST_CHANGED && err.changes[0].file === 'sidecar', label);
  }

  const stops = [
    ['bad credentials', { kind: 'server-error', status: 401, message: 'Bad credentials' }, (err) => err.status === 401],
    ['the rate limit', { kind: 'rate-limit' }, (err) => err.code === RATE_LIMITED],
    ['the rate limit inside the answer', { kind: 'server-error', status: 200,
      body: { errors: [{ type: 'RATE_LIMITED', message: 'API rate limit exceeded for user ID 1.' }] } }, (err) => err.code === RATE_LIMITED],
  ];
  for (const [label, fault, check] of stops) {
    host.clearLog();
    host.injectFault({ ...fault, match: 'POST /graphql' });
    await assert.rejects(posts.publishBlocks('tide-tables', text('Mine.'), META), check, label);
    assert.deepEqual(host.requests.map(kind), HEAD, label + ': nothing more is sent');
  }
});
