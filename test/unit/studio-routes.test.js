// The operations behind the router, with the real seam against the stand-ins.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startAiStandins } from '../support/ai-standins.js';
import { mapStore } from '../support/router-env.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeAi } from '../../src/seams/ai.js';
import * as blocks from '../../src/lib/blocks.js';
import * as studio from '../../src/lib/studio.js';

let hosts;
before(async () => { hosts = await startAiStandins(); });
after(() => hosts.close());
beforeEach(() => hosts.reset());

function env() {
  const config = makeConfig(mapStore());
  config.save({ aiProvider: 'anthropic', aiKey: hosts.anthropic.key });
  config.saveProfile({ name: 'Ana', writesAbout: 'kilns' });
  const ai = makeAi(config, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: null });
  const commits = [];
  const posts = {
    listPosts: async () => [{ slug: 'one', title: 'One' }],
    getPost: async (slug) => ({ slug, data: { title: 'Kiln diary' }, body: 'Wood ash and patience.' }),
    suggestSlug: async (title) => String(title).toLowerCase().replace(/\s+/g, '-'),
    publishBlocks: async (slug, doc, meta) => { commits.push({ slug, doc, meta }); return { url: '/blog/' + slug + '/', commit: 'c0ffee' }; },
  };
  const { api } = makeRouter({ config, storage: makeMemoryStorage(), ai, studio, posts, blocks });
  return { api, commits };
}
const lastPrompt = () => hosts.anthropic.requests.filter((r) => r.kind === 'text').at(-1).body;

test('/ai/draft passes the body, the stored profile and the voice posts', async () => {
  const { api } = env();
  hosts.anthropic.script('text', { text: 'Post.\n---HOOKS---\nHook' });
  const out = await api('/ai/draft', { method: 'POST', body: JSON.stringify({ idea: 'ash glaze', platform: 'x', profile: { name: 'Ignored' } }) });
  assert.deepEqual(out, { post: 'Post.', hooks: ['Hook'] });
  const body = lastPrompt();
  assert.ok(body.system.includes('for Ana, a writer. They write about kilns.'));
  assert.ok(body.messages[0].content.includes('--- VOICE EXAMPLE 1: "Kiln diary" ---\nWood ash and patience.'));
  assert.ok(body.messages[0].content.startsWith('Platform: x.'));
});

test('/expand commits the article as a hidden draft', async () => {
  const { api, commits } = env();
  hosts.anthropic.script('text', { text: JSON.stringify({ title: 'Ash Glazes', description: 'D.', tags: ['glaze'], body: '## Why\n\nBecause.' }) });
  const out = await api('/expand', { method: 'POST', body: JSON.stringify({ idea: 'ash', post: 'short' }) });
  assert.deepEqual(out, { slug: 'ash-glazes', title: 'Ash Glazes', draft: true, url: '/blog/ash-glazes/', commit: 'c0ffee',
    note: 'Saved as a draft — review and publish from Posts' });
  assert.equal(commits.length, 1);
  assert.deepEqual(commits[0].meta, { title: 'Ash Glazes', description: 'D.', tags: ['glaze'], draft: true });
  assert.equal(commits[0].doc.blocks.length, 1);
  assert.equal(commits[0].doc.blocks[0].type, 'raw');
});

test('/expand commits nothing when no article came back', async () => {
  const { api, commits } = env();
  hosts.anthropic.script('text', { text: JSON.stringify({ title: 'T', description: '', tags: [], body: '' }) });
  await assert.rejects(api('/expand', { method: 'POST', body: JSON.stringify({ idea: 'ash' }) }), { code: 'AI_REFUSAL', status: 422 });
  assert.equal(commits.length, 0);
});

test('/citations/format defaults the style and passes no profile', async () => {
  const { api } = env();
  hosts.anthropic.script('text', { text: '{"text":"Smith AB. T. 2020."}' });
  assert.deepEqual(await api('/citations/format', { method: 'POST', body: JSON.stringify({ raw: 'smith 2020' }) }), { text: 'Smith AB. T. 2020.' });
  const body = lastPrompt();
  assert.equal(body.system, studio.CITATION_SYSTEM);
  assert.ok(body.messages[0].content.startsWith('Reformat the reference below into VANCOUVER style.'));
});
