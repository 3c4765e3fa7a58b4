// A write replaces only what the author saw: the post's files are compared by blob sha with what was
// opened, at the commit the write is built on; hand edits behind a sidecar and damaged sidecars on open.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { POST_CHANGED, baseOf, changesFrom } from '../../src/core/postBase.js';
import { makeRouter } from '../../src/router/index.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';

const MD = (slug) => 'src/content/blog/' + slug + '.md';
const SIDE = (slug) => 'src/content/blog/_blocks/' + slug + '.json';
const doc = (...paras) => ({ version: 1, blocks: paras.map((p, i) => ({ id: 'b' + i, type: 'text', html: p })) });
const META = { title: 'Harbour walk', tags: ['travel'], draft: false };

let host;
let posts;
before(async () => {
  host = await startGithubStandin({ files: { 'README.md': 'blog\n' } });
  posts = makePosts(makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url }));
});
after(() => host.close());
beforeEach(() => { host.faults.moveBranch = 0; host.faults.outside.length = 0; });

const studioCommits = async () => (await host.log()).filter((c) => c.subject.startsWith('studio: ')).length;
const changed = (fn) => (err) => err.status === 409 && err.code === POST_CHANGED && fn(err);

async function publishedPost(slug, d = doc('The tide was out.')) {
  const res = await posts.publishBlocks(slug, d, META);
  return { res, loaded: await posts.getPostBlocks(slug) };
}

test('open and publish carry the blob shas; publishing from them again raises no alarm', async () => {
  const { res, loaded } = await publishedPost('calm-day');
  assert.deepEqual(loaded.base, res.base, 'the load reads what the publish wrote');
  assert.match(res.base.post, /^[0-9a-f]{40}$/);
  assert.match(res.base.sidecar, /^[0-9a-f]{40}$/);
  const again = await posts.publishBlocks('calm-day', doc('The tide came in.'), META, { base: res.base });
  const third = await posts.publishBlocks('calm-day', doc('The tide came in again.'), META, { base: again.base });
  assert.notEqual(third.commit, again.commit);
  assert.match(await host.show(MD('calm-day')), /came in again/);
  // a post without a sidecar yet: the base says so and does not object
  await host.outsideCommit({ [MD('old-notes')]: '---\ntitle: "Old notes"\n---\n\nWritten long ago.\n' });
  const legacy = await posts.getPostBlocks('old-notes');
  assert.equal(legacy.base.sidecar, null);
  await posts.publishBlocks('old-notes', legacy.doc, META, { base: legacy.base });
  assert.ok(await host.show(SIDE('old-notes')));
});

test('an outside edit of the post file or the sidecar stops publish, schedule, take down, republish and delete', async () => {
  const cases = [
    ['post file edited', 'edit-md', (s) => ({ [MD(s)]: '---\ntitle: "Harbour walk"\n---\n\nThe tide was out, wrote the editor.\n' }), [{ file: 'post', kind: 'changed' }]],
    ['sidecar replaced', 'edit-side', (s) => ({ [SIDE(s)]: JSON.stringify(doc('From the other laptop.'), null, 2) }), [{ file: 'sidecar', kind: 'changed' }]],
    ['sidecar removed', 'gone-side', (s) => ({ [SIDE(s)]: null }), [{ file: 'sidecar', kind: 'vanished' }]],
  ];
  const actions = [
    ['publish', (s, base) => posts.publishBlocks(s, doc('Mine.'), META, { base })],
    ['schedule', (s, base) => posts.publishBlocks(s, doc('Mine.'), { ...META, publishAt: '2030-01-01T10:00:00.000Z' }, { base })],
    ['take down', (s, base) => posts.takedownPost(s, { base })],
    ['republish', (s, base) => posts.republishPost(s, { base })],
    ['delete', (s, base) => posts.deletePost(s, { base })],
  ];
  for (const [name, slug, edit, expected] of cases) {
    const { res } = await publishedPost(slug);
    await host.outsideCommit(edit(slug), { message: 'Edit ' + slug + ' on the website' });
    const head = await host.head();
    const theirs = await host.show(MD(slug));
    for (const [action, run] of actions) {
      await assert.rejects(run(slug, res.base), changed((err) => {
        assert.deepEqual(err.changes.map(({ file, kind }) => ({ file, kind })), expected, name + ': ' + action);
        assert.ok(Date.parse(err.changes[0].at) > Date.now() - 60000, 'when it changed');
        assert.match(err.message, /changed on GitHub since it was read here: (the post file|its block file) \(src\/content\/blog\//);
        return true;
      }), name + ': ' + action);
      assert.equal(await host.head(), head, name + ': ' + action + ' wrote nothing');
    }
    assert.equal(await host.show(MD(slug)), theirs);
  }
});

test('publishing over the newer version on purpose: the current shas are the base, one commit', async () => {
  const { res } = await publishedPost('over-it');
  await host.outsideCommit({ [MD('over-it')]: '---\ntitle: "Harbour walk"\n---\n\nTheirs.\n' });
  const err = await posts.publishBlocks('over-it', doc('Mine.'), META, { base: res.base }).catch((e) => e);
  assert.equal(err.code, POST_CHANGED);
  const before = await studioCommits();
  const over = await posts.publishBlocks('over-it', doc('Mine.'), META, { base: err.current });
  assert.equal(await studioCommits(), before + 1);
  assert.match(await host.show(MD('over-it')), /Mine\./);
  assert.equal((await host.log())[0].sha, over.commit);
});

test('the check runs again on the conflict rebuild: other files merge, the post’s own file stops it', async () => {
  const { res } = await publishedPost('rebuilt');
  // someone commits another file while the publish is under way: rebuilt on the new head, one studio commit
  host.faults.moveBranch = 1;
  const ok = await posts.publishBlocks('rebuilt', doc('Second.'), META, { base: res.base });
  const log = await host.log();
  assert.equal(log[0].sha, ok.commit);
  assert.match(log[1].subject, /^someone else/);
  // someone commits the post's own sidecar in that window: the rebuild refuses
  host.outsideCommit({ [SIDE('rebuilt')]: JSON.stringify(doc('Theirs, just now.'), null, 2) }, { beforeRefUpdate: true });
  await assert.rejects(posts.publishBlocks('rebuilt', doc('Third.'), META, { base: ok.base }),
    changed((e) => e.changes[0].file === 'sidecar'));
  assert.equal((await host.log())[0].subject, 'Edit on the website');
  assert.match(await host.show(SIDE('rebuilt')), /Theirs, just now/);
});

test('a slug another device published first: a new post’s base of no files stops it', async () => {
  await host.outsideCommit({ [MD('same-title')]: '---\ntitle: "Same title"\n---\n\nFrom the phone.\n', [SIDE('same-title')]: '{"version":1,"blocks":[]}' });
  await assert.rejects(posts.publishBlocks('same-title', doc('From the laptop.'), META, { base: { post: null, sidecar: null } }),
    changed((e) => e.changes.every((c) => c.kind === 'appeared') && e.changes.length === 2));
  assert.match(await host.show(MD('same-title')), /From the phone/);
});

test('take down answers the new post sha, so the next publish from the editor is no false alarm', async () => {
  const { res } = await publishedPost('down-up');
  const down = await posts.takedownPost('down-up', { base: res.base });
  assert.equal(down.base.sidecar, res.base.sidecar);
  assert.notEqual(down.base.post, res.base.post);
  const up = await posts.republishPost('down-up', { base: down.base });
  await posts.publishBlocks('down-up', doc('Back again.'), META, { base: up.base });
  const del = await posts.deletePost('down-up', { base: (await posts.getPostBlocks('down-up')).base });
  assert.equal((await host.log())[0].sha, del.commit);
});

test('bases from requests: shas or null per file, anything else is no base; changes name the file and the kind', () => {
  const a = 'a'.repeat(40);
  const b = 'b'.repeat(40);
  for (const [given, want] of [
    [{ post: a, sidecar: null }, { post: a, sidecar: null }],
    [{ post: a.toUpperCase() }, { post: a }],
    [{ post: 'abc' }, undefined],
    [{ sidecar: 7 }, undefined],
    [{}, undefined],
    [null, undefined],
    [[a], undefined],
  ]) assert.deepEqual(baseOf(given), want, JSON.stringify(given));
  assert.deepEqual(changesFrom({ post: a, sidecar: null }, { post: b, sidecar: a }),
    [{ file: 'post', kind: 'changed' }, { file: 'sidecar', kind: 'appeared' }]);
  assert.deepEqual(changesFrom({ post: a }, { post: a, sidecar: b }), [], 'a file left out of the base is not checked');
});

test('a body edited by hand behind its sidecar comes with its markdown import; studio publishes never do', async () => {
  const rich = {
    version: 1,
    blocks: [
      { id: 'h', type: 'heading', level: 2, text: 'At the harbour' },
      { id: 't', type: 'text', html: 'Boats <em>everywhere</em><sup class="fn-ref" data-fn="c1">1</sup>' },
      { id: 'q', type: 'quote', html: 'The sea is patient.', cite: 'A fisher' },
      { id: 'g', type: 'gallery', images: [{ base64: 'data:image/png;base64,iVBORw0KGgo=', alt: 'nets' }] },
      { id: 'd', type: 'divider' },
      { id: 'r', type: 'raw', html: '<div class="note">Low water at 14:02</div>' },
    ],
  };
  await posts.publishBlocks('rich-post', rich, { ...META, citations: [{ id: 'c1', text: 'Tide tables, 2025.' }] });
  assert.equal((await posts.getPostBlocks('rich-post')).handEdited, undefined);
  // the host's editor adds a final line feed and nothing else: not an edit
  const md = await host.show(MD('rich-post'));
  await host.outsideCommit({ [MD('rich-post')]: md + '\n\n' });
  assert.equal((await posts.getPostBlocks('rich-post')).handEdited, undefined);
  await host.outsideCommit({ [MD('rich-post')]: md.replace('Boats', 'Fishing boats') + '\nA line added on the website.\n' });
  const loaded = await posts.getPostBlocks('rich-post');
  assert.equal(loaded.source, 'sidecar');
  assert.match(JSON.stringify(loaded.doc), /Boats <em>/, 'the sidecar’s document is still there');
  const text = JSON.stringify(loaded.handEdited.doc);
  assert.match(text, /Fishing boats/);
  assert.match(text, /A line added on the website/);
});

test('an open that asks for the body check later gets the same answer from checkHandEdit, from the files as read', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ storage, posts, config: { getAi: () => ({}) } });
  await publishedPost('later-check', doc('The tide was out.', 'Gulls on the <strong>sea wall</strong>.'));
  const md = await host.show(MD('later-check'));
  for (const [body, edited] of [[md, false], [md.replace('The tide was out.', 'The tide was out, the boats sat on the mud.'), true]]) {
    await host.outsideCommit({ [MD('later-check')]: body });
    const eager = await api('/posts/later-check/blocks');
    const later = await api('/posts/later-check/blocks?check=later');
    assert.equal(later.handEdited, undefined, 'nothing is compared before it is asked for');
    // the editor owns the loaded blocks at once; its edits are not what the file holds
    later.doc.blocks[0].html = 'Typed since the open.';
    const answer = await later.checkHandEdit();
    assert.equal(!!answer, edited);
    assert.deepEqual(answer, eager.handEdited ?? null);
    assert.equal(later.checkHandEdit(), later.checkHandEdit(), 'compared once');
  }
});

test('a sidecar of the wrong shape fails the open with a clear error, like one that is not JSON', async () => {
  for (const [content, reason] of [
    ['{"blocks": "not a list"}', /“blocks” is not a list/],
    ['{"version": 1}', /“blocks” is missing/],
    ['[1, 2]', /holds a list, not a document/],
    ['null', /holds null/],
    ['{"blocks": [{"type": "text", "html": "ok"}, 3]}', /block 2 is not an object/],
    ['{"blocks": [{"html": "no type"}]}', /block 1 has no type/],
    ['{"blocks": [{"type": "gallery", "images": "x"}]}', /“images” that is not a list/],
    ['{"blocks": [{"type": "text", "html": {"b": 1}}]}', /“html” that is not text/],
  ]) {
    await host.outsideCommit({ [MD('odd-shape')]: '---\ntitle: "Odd"\n---\n\nBody.\n', [SIDE('odd-shape')]: content });
    await assert.rejects(posts.getPostBlocks('odd-shape'), (err) => {
      assert.equal(err.status, 422, content);
      assert.equal(err.code, 'BAD_SIDECAR');
      assert.match(err.message, /The block file of odd-shape \(src\/content\/blog\/_blocks\/odd-shape\.json\) is damaged: /);
      assert.match(err.message, reason, content);
      return true;
    });
  }
});

test('the router keeps the base with the local draft and hands it to the publish', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ storage, posts, config: { getAi: () => ({}) } });
  const { res } = await publishedPost('with-draft');
  await api('/posts/with-draft/blocks', { method: 'PUT', body: JSON.stringify({ doc: doc('Draft words.'), meta: META, base: res.base }) });
  assert.deepEqual((await storage.get('blockdrafts', 'with-draft')).base, res.base);
  const loaded = await api('/posts/with-draft/blocks');
  assert.equal(loaded.source, 'draft');
  assert.deepEqual(loaded.base, res.base, 'a reload starts from the same base');
  await host.outsideCommit({ [MD('with-draft')]: '---\ntitle: "Harbour walk"\n---\n\nTheirs.\n' });
  await assert.rejects(api('/posts/with-draft/publish', { method: 'POST', body: JSON.stringify({ doc: doc('Draft words.'), meta: { ...META, draft: true }, base: loaded.base }) }),
    changed(() => true));
  assert.ok(await storage.get('blockdrafts', 'with-draft'), 'the local draft is kept');
  await assert.rejects(api('/posts/with-draft/takedown', { method: 'POST', body: JSON.stringify({ base: loaded.base }) }), changed(() => true));
  await assert.rejects(api('/posts/with-draft', { method: 'DELETE', body: JSON.stringify({ base: loaded.base }) }), changed(() => true));
  assert.match(await host.show(MD('with-draft')), /Theirs/);
});

test('a take down from the list moves the base of the post’s local draft along: its next publish is quiet', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ storage, posts, config: { getAi: () => ({}) } });
  const { res } = await publishedPost('list-down');
  await api('/posts/list-down/blocks', { method: 'PUT', body: JSON.stringify({ doc: doc('Kept words.'), meta: META, base: res.base }) });
  // the list knows only the post file's sha
  const down = await api('/posts/list-down/takedown', { method: 'POST', body: JSON.stringify({ base: { post: res.base.post } }) });
  const draft = await storage.get('blockdrafts', 'list-down');
  assert.deepEqual(draft.base, { post: down.base.post, sidecar: res.base.sidecar });
  assert.match(JSON.stringify(draft.doc), /Kept words/);
  await api('/posts/list-down/publish', { method: 'POST', body: JSON.stringify({ doc: draft.doc, meta: { ...META, draft: true }, base: draft.base }) });
  assert.match(await host.show(MD('list-down')), /Kept words/);
});
