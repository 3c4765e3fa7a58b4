import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ROUTES } from '../../src/router/routes.js';
import { matchRoute } from '../../src/router/index.js';
import { normaliseRequest } from '../../src/router/request.js';
import { makeRouterEnv } from '../support/router-env.js';

const P = { name: 'Ana' };

// [row, method, path, body, the call it must reach ("collaborator.function") or a check of the answer]
const SAMPLES = [
  [1, 'GET', '/playgrounds', null, 'playgrounds.listFamilies'],
  [2, 'GET', '/playgrounds/poll/preset/classic', null, ['playgrounds.getPreset', ['poll', 'classic']]],
  [3, 'POST', '/playgrounds/build', { familyId: 'poll', domId: 'pg1' }, ['playgrounds.buildInstance', ['poll', {}, 'pg1']]],
  [4, 'POST', '/playgrounds/suggest', { description: 'd' }, ['studio.suggestInteractive', [{ description: 'd', profile: P }]]],
  [5, 'POST', '/playgrounds/tweak', { familyId: 'f', instruction: 'i', profile: { name: 'spoofed' } },
    ['studio.tweakInteractive', [{ familyId: 'f', params: {}, instruction: 'i', profile: P }]]],
  [6, 'POST', '/playgrounds/invent', { description: 'd', base: 'b' }, ['studio.inventInteractive', [{ description: 'd', base: 'b', profile: P }]]],
  [7, 'GET', '/figures', null, 'figures.listFamilies', (r) => assert.ok('families' in r)],
  [8, 'GET', '/figures/stencils', null, 'stencils.listStencils', (r) => assert.ok('stencils' in r)],
  [9, 'GET', '/figures/stickers', null, 'stickers.listStickers', (r) => assert.ok('stickers' in r)],
  [10, 'POST', '/figures/sticker', { description: 'cat', genre: 'g' }, ['studio.generateSticker', [{ description: 'cat', genre: 'g', profile: P }]]],
  [11, 'POST', '/figures/build', { familyId: 'flow' }, ['figures.build', ['flow', {}, { animate: 'draw' }]],
    (r) => assert.deepEqual(r, { block: { type: 'figure', svg: '<svg></svg>', animation: 'draw' } })],
  [12, 'POST', '/figures/suggest', { description: 'd' }, ['studio.suggestFigure', [{ description: 'd', animate: 'draw', profile: P }]]],
  [13, 'POST', '/figures/tweak', { familyId: 'f', animate: 'motion' }, ['studio.tweakFigure', [{ familyId: 'f', params: {}, instruction: undefined, animate: 'motion', profile: P }]]],
  [14, 'POST', '/figures/invent', { description: 'd' }, ['studio.inventFigure', [{ description: 'd', animate: 'draw', profile: P }]]],
  [15, 'POST', '/figures/vectorise', { image: 'AAA', mimeType: 'image/png' }, ['studio.vectoriseSketch', [{ image: 'AAA', mimeType: 'image/png', animate: 'draw', profile: P }]]],
  [16, 'POST', '/figures/label-suggest', { description: 'd', svg: '<svg/>' }, ['studio.suggestLabels', [{ description: 'd', svg: '<svg/>', profile: P }]]],
  [17, 'POST', '/citations/format', { raw: 'x' }, ['studio.formatCitation', [{ raw: 'x', style: 'vancouver' }]]],
  [18, 'POST', '/goblin', { topic: 't', seed: 3 }, ['studio.goblinMode', [{ topic: 't', seed: 3, profile: P }]]],
  [19, 'POST', '/editor/pass', { doc: { version: 1, blocks: [] } }, ['studio.editorPass', [{ doc: { version: 1, blocks: [] }, profile: P }]]],
  [20, 'POST', '/social/repurpose', { source: 's', format: 'thread' }, ['studio.repurposeThread', [{ source: 's', format: 'thread', profile: P }]]],
  [21, 'POST', '/ai/draft', { topic: 't' }, ['studio.draftPost', [{ topic: 't', profile: P, voicePosts: [{ title: 'T first', body: 'body of first' }, { title: 'T second', body: 'body of second' }] }]]],
  [22, 'POST', '/ai/social-pack', { url: 'u' }, ['studio.socialPack', [{ url: 'u', profile: P }]]],
  [23, 'POST', '/ai/structure', { notes: 'n' }, ['studio.structureNotes', [{ notes: 'n', profile: P }]]],
  [24, 'POST', '/ai/alt-text', { image: 'i', profile: { x: 1 } }, ['studio.altText', [{ image: 'i', profile: { x: 1 } }]]],
  [25, 'POST', '/ai/seo', { text: 't' }, ['studio.seoSuggest', [{ text: 't', profile: P }]]],
  [26, 'POST', '/ai/rewrite', { text: 't' }, ['studio.rewriteText', [{ text: 't', profile: P }]]],
  [27, 'POST', '/ai/generate-image', { prompt: 'p' }, ['studio.genImage', [{ prompt: 'p' }]]],
  [28, 'POST', '/ai/read-document', { data: 'd' }, ['studio.importDocument', [{ data: 'd' }]]],
  [29, 'POST', '/draft', { topic: 't' }, 'studio.draftPost'],
  [30, 'GET', '/posts/x/preview', { doc: { blocks: [{ id: 'b1' }] } }, ['blocks.renderPreviewHtml', [[{ id: 'b1' }], { slug: 'x' }]], (r) => assert.ok('html' in r)],
  [31, 'POST', '/posts/x/check', { doc: { version: 1, blocks: [] }, meta: { title: 'T' } }, 'prepublish.checkDoc',
    (r) => assert.deepEqual(r.input, { doc: { version: 1, blocks: [] }, meta: { title: 'T' }, slug: 'x', knownSlugs: ['first', 'second', 'third'] })],
  [32, 'GET', '/posts/lint', {}, 'prepublish.checkDoc', (r) => { assert.equal(r.input.slug, 'post'); assert.equal(r.externalSkipped, true); }],
  [33, 'POST', '/md-to-blocks', { markdown: '# hi' }, ['blocks.blocksFromMarkdown', ['# hi']]],
  [34, 'GET', '/media/images', null, 'posts.listMediaImages', (r) => assert.ok('groups' in r)],
  [35, 'GET', '/media/videos', null, null, null, (e) => e.status === 503 && e.code === 'VIDEO_LOCAL_ONLY'
    && e.message === 'Video upload and transcoding need a server-side backend, which this app does not have. Use the BYOK R2 route in Settings → Video storage.'],
  [36, 'GET', '/posts', null, 'posts.listPosts'],
  [37, 'GET', '/topics', null, 'posts.getTopics'],
  [38, 'GET', '/slug?title=My+Post', null, ['posts.suggestSlug', ['My Post']], (r) => assert.equal(r, 'my-post')],
  [39, 'GET', '/templates', null, 'templates.list'],
  [40, 'GET', '/posts/hello', null, ['posts.getPost', ['hello']]],
  [41, 'PUT', '/posts/hello', { tags: ['a'] }, ['posts.updatePost', ['hello', { tags: ['a'] }]]],
  [42, 'GET', '/posts/hello/blocks', null, ['posts.getPostBlocks', ['hello']]],
  [43, 'PUT', '/posts/hello/blocks', { doc: { version: 1, blocks: [] }, meta: { title: 'H' } }, null, (r) => assert.deepEqual(r, { slug: 'hello', saved: true })],
  [44, 'DELETE', '/posts/hello/blocks', null, null, (r) => assert.deepEqual(r, { slug: 'hello', discarded: true })],
  [45, 'POST', '/posts/hello/publish', { doc: { version: 1, blocks: [] } }, ['posts.publishBlocks', ['hello', { version: 1, blocks: [] }, {}]]],
  [46, 'GET', '/posts/hello/versions', null, null, (r) => assert.deepEqual(r, { versions: [] })],
  [47, 'POST', '/posts/hello/versions', { doc: {} }, null, (r) => assert.equal(r.label, 'Snapshot')],
  [48, 'POST', '/posts/hello/republish', null, ['posts.republishPost', ['hello']]],
  [49, 'POST', '/posts/hello/takedown', null, ['posts.takedownPost', ['hello']]],
  [50, 'POST', '/posts/hello/duplicate', null, ['posts.duplicatePost', ['hello']]],
  [51, 'DELETE', '/posts/hello', null, ['posts.deletePost', ['hello']]],
  [52, 'GET', '/posts/hello/photos', null, null, (r) => assert.deepEqual(r, [])],
  [53, 'POST', '/expand', { idea: 'i' }, 'posts.publishBlocks', (r) => assert.equal(r.note, 'Saved as a draft — review and publish from Posts')],
  [54, 'POST', '/partner/turn', { message: 'hi' }, 'partner.runTurn', (r) => assert.equal(r.sessionId, 'p-new')],
  [55, 'POST', '/partner/p-none/revert', { version: 1 }, null, null, (e) => e.status === 404],
  [56, 'POST', '/partner/p-none/publish', null, null, null, (e) => e.status === 404],
  [57, 'GET', '/partner/p-none', null, null, null, (e) => e.status === 404 && e.message === 'not found: /partner/p-none'],
  [58, 'GET', '/ideas', null, null, (r) => assert.deepEqual(r, [])],
  [59, 'POST', '/ideas', { text: ' idea ' }, null, (r) => assert.equal(r.text, 'idea')],
  [60, 'PUT', '/ideas/i-1', { text: 'x' }, null, (r) => assert.equal(r.id, 'i-1')],
  [61, 'DELETE', '/ideas/i-1', null, null, (r) => assert.deepEqual(r, { deleted: 'i-1' })],
  [62, 'GET', '/drafts', null, null, (r) => assert.deepEqual(r, [])],
  [63, 'POST', '/drafts', { text: 't' }, null, (r) => assert.match(r.id, /^d-/)],
  [64, 'PUT', '/drafts/d-1', { text: 't' }, null, (r) => assert.equal(r.id, 'd-1')],
  [65, 'DELETE', '/drafts/d-1', null, null, (r) => assert.deepEqual(r, { deleted: 'd-1' })],
  [66, 'POST', '/thread/turn', { ask: 'tighten', text: 'x' }, 'ai.generateText', (r) => assert.equal(r.insertable, true)],
  [67, 'GET', '/thread/hello', null, null, (r) => assert.equal(r, null)],
  [68, 'PUT', '/thread/hello', { v: 1, mode: 'chat', turns: [], scratch: [] }, null, (r) => assert.deepEqual(r, { ok: true })],
  [69, 'DELETE', '/thread/hello', null, null, (r) => assert.deepEqual(r, { ok: true })],
  [70, 'GET', '/figures/shapes', null, null, (r) => assert.deepEqual(r, { shapes: [] })],
  [71, 'POST', '/figures/shapes', { viewBox: [10, 10], strokes: [[[0, 0], [5, 5]]] }, null, (r) => assert.equal(r.name, 'Shape')],
  [72, 'DELETE', '/figures/shapes/s-1', null, null, (r) => assert.deepEqual(r, { deleted: 's-1' })],
  [73, 'GET', '/settings/ai/models?provider=openai', null, ['ai.listModels', ['openai']], (r) => assert.deepEqual(r, { models: ['m1', 'm2'] })],
  [74, 'GET', '/settings/ai/latest-model?provider=openai', null, ['ai.resolveLatestModel', ['openai']], (r) => assert.deepEqual(r, { model: 'm2' })],
  [75, 'GET', '/settings/ai', null, null, (r) => assert.equal(r.default, 'anthropic')],
  [76, 'PUT', '/settings/ai', { default: 'openai', providers: { openai: { apiKey: 'sk' } } }, null, (r) => assert.equal(r.providers.openai.configured, true)],
  [77, 'PUT', '/settings/profile', { profile: { role: 'Editor' } }, null, (r) => assert.deepEqual(r, { ok: true, profile: { name: 'Ana', role: 'Editor' } })],
  [78, 'POST', '/settings/profile', null, null, (r) => assert.deepEqual(r, { profile: P, questions: [{ id: 'q1' }] })],
  [79, 'PUT', '/settings/site', { data: { name: 'B' }, sha: 's1' }, 'site.putSiteConfig', (r) => assert.deepEqual(r, { ok: true, commit: 'c2' })],
  [80, 'GET', '/settings/site', null, 'site.getSiteConfig', (r) => assert.deepEqual(r, { data: { name: 'Blog' }, sha: 's1' })],
  [81, 'PUT', '/settings/topics', { data: [], sha: null }, 'site.putTopicsConfig', (r) => assert.deepEqual(r, { ok: true, commit: 'c3' })],
  [82, 'GET', '/settings/topics', null, 'site.getTopicsConfig'],
  [83, 'GET', '/nope?x=1', null, null, null, (e) => e.status === 404 && e.message === 'not found: /nope?x=1'],
];

test('routes: 82 routes before not-found, numbered in order', () => {
  assert.deepEqual(ROUTES.map((r) => r.n), Array.from({ length: 82 }, (_, i) => i + 1));
});

test('routes: a sample of every row reaches its handler', async () => {
  for (const [n, method, path, body, reach, check, failure] of SAMPLES) {
    const req = normaliseRequest(path, { method });
    assert.equal(matchRoute(req.method, req.seg)?.n ?? 83, n, `${method} ${path} matches row ${n}`);
    const env = makeRouterEnv({ profile: P });
    const before = env.calls.length;
    if (failure) {
      await assert.rejects(env.api(path, method, body ?? undefined), failure, `row ${n}`);
      continue;
    }
    const result = await env.api(path, method, body ?? undefined);
    if (reach) {
      const [target, args] = Array.isArray(reach) ? reach : [reach];
      const hit = env.calls.slice(before).filter((c) => c.name + '.' + c.fn === target);
      assert.ok(hit.length, `row ${n} reached ${target}`);
      if (args) assert.deepEqual(hit[hit.length - 1].args.slice(0, args.length), args, `row ${n} arguments`);
    }
    if (check) check(result, env);
  }
});

const OVERLAPS = [
  ['GET', '/posts/lint', 32],
  ['GET', '/posts/x/lint', 32],
  ['POST', '/posts/x/preview', 30],
  ['GET', '/posts//preview', 30],
  ['GET', '/posts//check', 31],
  ['GET', '/media/images', 34],
  ['GET', '/media/images/deeper', 34],
  ['GET', '/video', 35],
  ['GET', '/media', 35],
  ['POST', '/figures/shapes', 71],
  ['GET', '/figures/shapes', 70],
  ['GET', '/settings/ai/other', 75],
  ['POST', '/settings/profile', 78],
  ['GET', '/posts//blocks', 36],
  ['GET', '/posts/x/blocks/extra', 42],
  ['GET', '/posts/', 36],
  ['get', '/posts/', 36],
  ['GET', '/ai/draft/extra', 21],
  ['POST', '/posts', 83],
  ['DELETE', '/posts', 83],
  ['GET', '/ai/unknown', 83],
  ['GET', '/Posts', 83],
  ['GET', '/playgrounds/x', 83],
  ['PATCH', '/ideas', 83],
  ['FROB', '/drafts/d-1', 83],
  ['GET', '/posts/x/versions', 46],
  ['PUT', '/posts/x/versions', 83],
];

test('routes: overlapping patterns answer by position', () => {
  for (const [method, path, n] of OVERLAPS) {
    const req = normaliseRequest(path, { method });
    assert.equal(matchRoute(req.method, req.seg)?.n ?? 83, n, `${method} ${path}`);
  }
});

test('routes: GET and POST of an action path do the same thing', async () => {
  for (const method of ['GET', 'POST']) {
    const env = makeRouterEnv();
    await env.api('/posts/x/preview', method, { doc: { blocks: [] } });
    assert.equal(env.last().fn, 'renderPreviewHtml');
  }
});

test('routes: a missing collaborator answers 501 naming the route, never silently', async () => {
  const env = makeRouterEnv({ omit: ['posts', 'studio', 'playgrounds'] });
  await assert.rejects(env.api('/posts'), (e) => e.status === 501 && e.message === 'GET /posts: posts.listPosts is not available in this build');
  await assert.rejects(env.api('/ai/draft', 'POST', {}), (e) => e.status === 501 && /\/ai\/draft: studio\.draftPost/.test(e.message));
  await assert.rejects(env.api('/playgrounds'), (e) => e.status === 501 && /playgrounds\.listFamilies/.test(e.message));
  // local answers keep working without them
  assert.deepEqual(await env.api('/ideas'), []);
});

test('routes: unknown paths report the raw path with status 404', async () => {
  const env = makeRouterEnv();
  for (const path of ['/nope?x=1', '/ai/unknown', '/posts', '/Posts']) {
    const method = path === '/posts' ? 'DELETE' : 'GET';
    await assert.rejects(env.api(path, method), (e) => e.status === 404 && e.message === 'not found: ' + path);
  }
});
