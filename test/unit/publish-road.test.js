// The publish road's engine side against the stand-in: what a re-publish keeps, which local draft a
// publish removes, the errors that never go live, and the time a local draft is compared with.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { makeRouter } from '../../src/router/index.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { checkDoc } from '../../src/lib/prepublish.js';

const HAND = '---\ntitle: "Hand kept"\ndescription: "Kept by hand"\ndate: 2025-11-20\ntags: ["walks"]\n'
  + 'accent: "#2dd4bf"\nhero: true\nlayout: "wide" # chosen by hand\n---\n\nOld body.\n';
const TEXT = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Hello there.' }] };

let host;
let posts;
const body = (doc, meta) => ({ method: 'POST', body: JSON.stringify({ doc, meta }) });
before(async () => {
  host = await startGithubStandin({ files: { 'src/content/blog/hand-kept.md': HAND } });
  posts = makePosts(makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url }));
});
after(() => host.close());

test('a re-publish keeps the keys added by hand and the post’s date; publishing the same again changes no byte', async () => {
  const meta = { title: 'Hand kept', description: 'Kept by hand', tags: ['walks'], accent: '#2dd4bf', draft: false };
  await posts.publishBlocks('hand-kept', TEXT, meta);
  const file = await host.show('src/content/blog/hand-kept.md');
  assert.match(file, /^hero: true$/m);
  assert.match(file, /^layout: "wide" # chosen by hand$/m);
  assert.match(file, /^date: 2025-11-20$/m, 'the original date stays');
  assert.match(file, /\n\nHello there\.\n?$/);
  const side = await host.show('src/content/blog/_blocks/hand-kept.json');
  await posts.publishBlocks('hand-kept', TEXT, meta);
  const [last] = await host.log();
  assert.equal(last.subject, 'studio: publish hand-kept');
  assert.equal(await host.git('diff', '--stat', 'HEAD~1', 'HEAD'), '', 'the second commit changes nothing');
  assert.equal(await host.show('src/content/blog/hand-kept.md'), file);
  assert.equal(await host.show('src/content/blog/_blocks/hand-kept.json'), side);
  // a key the editor manages and no longer sets goes
  await posts.publishBlocks('hand-kept', TEXT, { ...meta, draft: true });
  await posts.publishBlocks('hand-kept', TEXT, meta);
  assert.doesNotMatch(await host.show('src/content/blog/hand-kept.md'), /^draft:/m);
});

test('a publish removes only the local draft it carried: one autosaved during the commit stays', async () => {
  const storage = makeMemoryStorage();
  let during = null;
  const slow = { ...posts, publishBlocks: async (...args) => {
    const r = await posts.publishBlocks(...args);
    await new Promise((res) => setTimeout(res, 5));
    await during?.();
    return r;
  } };
  const { api } = makeRouter({ posts: slow, storage });
  const meta = { title: 'Race', draft: false };
  await api('/posts/race/blocks', { method: 'PUT', body: JSON.stringify({ doc: TEXT, meta }) });
  await api('/posts/race/publish', body(TEXT, meta));
  assert.equal(await storage.get('blockdrafts', 'race'), null, 'the carried draft is gone');

  const later = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Typed while publishing.' }] };
  during = () => api('/posts/race/blocks', { method: 'PUT', body: JSON.stringify({ doc: later, meta }) });
  await api('/posts/race/publish', body(TEXT, meta));
  assert.deepEqual((await storage.get('blockdrafts', 'race'))?.doc, later, 'the newer edit is kept');
});

test('errors never go live: publish and republish refuse them, a hidden draft commit is let through', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ posts, storage });
  const unsafe = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'x' }, { id: 'b2', type: 'raw', content: '<script>alert(1)</script>' }] };
  const headBefore = await host.head();
  await assert.rejects(api('/posts/unsafe/publish', body(unsafe, { title: 'Unsafe' })), (e) => e.status === 422 && /<script> tag/.test(e.message) && /\(block 2\)/.test(e.message));
  await assert.rejects(api('/posts/unsafe/publish', body(unsafe, { title: 'Unsafe', draft: true, publishAt: '2030-01-01T00:00:00.000Z' })), { status: 422 });
  assert.equal(await host.head(), headBefore, 'nothing was committed');
  await api('/posts/unsafe/publish', body(unsafe, { title: 'Unsafe', draft: true }));
  assert.equal((await host.log())[0].subject, 'studio: publish unsafe');
  const hidden = await host.head();
  await assert.rejects(api('/posts/unsafe/republish', { method: 'POST' }), { status: 422 });
  assert.equal(await host.head(), hidden);
  await api('/posts/unsafe/takedown', { method: 'POST' });
  assert.equal((await host.log())[0].subject, 'studio: take down unsafe');
});

test('a local draft is compared with the commit’s own time, not the midnight of its date', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ posts, storage });
  await api('/posts/timed/publish', body(TEXT, { title: 'Timed', draft: false }));
  await api('/posts/timed/blocks', { method: 'PUT', body: JSON.stringify({ doc: TEXT, meta: { title: 'Timed' } }) });
  const loaded = await api('/posts/timed/blocks');
  assert.equal(loaded.source, 'draft');
  const committed = Date.parse(loaded.publishedAt);
  assert.match(loaded.publishedAt, /T\d\d:\d\d:\d\d/, 'an instant, not a day');
  assert.ok(Math.abs(committed - Date.now()) < 60_000, 'the time of the commit');
});

test('media blocks the publish step would refuse are errors of the check', () => {
  const run = (b) => checkDoc({ doc: { version: 1, blocks: [{ id: 't', type: 'text', html: 'Body.' }, b] }, meta: { title: 'T' } }).errors;
  assert.deepEqual(run({ id: 'v', type: 'video' }), [{ message: 'Video block has no video — add a clip from your video storage, or remove the block.', blockIndex: 1 }]);
  assert.deepEqual(run({ id: 'v', type: 'video', url: 'https://media.example/clip.mp4', poster: '' }).map((e) => e.message),
    ['Video block has no poster image — add the clip again from your video storage.']);
  assert.deepEqual(run({ id: 'f', type: 'figure', svg: ' ' }).map((e) => e.message), ['Figure block has no SVG.']);
  assert.deepEqual(run({ id: 'g', type: 'gallery', images: [{ file: '../x.jpg', alt: 'a' }] }).map((e) => e.message),
    ['This block can’t be published: unsafe image filename.']);
  assert.deepEqual(run({ id: 'v', type: 'video', url: 'https://media.example/clip.mp4', poster: 'https://media.example/clip.jpg' }), []);
});
