// The operations behind the router, with the real seam against the stand-ins.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { startAiStandins, TINY_PNG } from '../support/ai-standins.js';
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

test('the twelve figure, widget, image and document routes answer through the router', async (t) => {
  const fx = (name) => readFileSync(new URL('./fixtures/' + name, import.meta.url)).toString('base64');
  const svgAnswer = JSON.stringify({ svg: '<svg viewBox="0 0 4 4"><path d="M0 0L4 4" stroke="var(--ink)"/></svg>', title: 'T', notes: 'n' });
  const tipParams = JSON.stringify({ bill: 60, people: 3 });
  const cases = [
    ['/playgrounds/suggest', { description: 'split a bill' }, [JSON.stringify({ familyId: 'tip-split', reason: 'r' }), tipParams], (o) => o.block.type === 'playground'],
    ['/playgrounds/tweak', { familyId: 'tip-split', instruction: 'four people' }, [tipParams], (o) => o.familyId === 'tip-split' && o.block.js.includes('CONFIG')],
    ['/playgrounds/invent', { description: 'a tiny toggle' }, [JSON.stringify({ title: 'T', html: '<div></div>', js: 'var a=1;' })], (o) => o.jsError === null],
    ['/figures/suggest', { description: 'steps' }, [JSON.stringify({ familyId: 'step-flow' }), '{}'], (o) => o.block.animation === 'draw'],
    ['/figures/tweak', { familyId: 'timeline', instruction: 'more', animate: 'none' }, ['{}'], (o) => o.block.animation === 'none'],
    ['/figures/invent', { description: 'a kiln' }, [svgAnswer], (o) => o.block.kind === 'invent' && o.block.animation === 'draw'],
    ['/figures/sticker', { description: 'a stamp', genre: 'travel' }, [svgAnswer], (o) => o.block.kind === 'sticker'],
    ['/figures/vectorise', { image: 'data:image/png;base64,' + TINY_PNG }, [svgAnswer], (o) => o.block.kind === 'traced'],
    ['/figures/label-suggest', { description: 'a kiln' }, [JSON.stringify({ labels: [{ text: 'Flue' }] })], (o) => o.labels[0].text === 'Flue'],
    ['/ai/alt-text', { imageBase64: TINY_PNG, mimeType: 'image/png' }, ['A dot.'], (o) => o.alt === 'A dot.'],
    ['/ai/read-document', { fileBase64: fx('sample.pdf'), mimeType: 'application/pdf' }, [JSON.stringify({ blocks: [{ type: 'text', text: 'x' }] })], (o) => o.blocks.length === 1],
    ['/ai/read-document', { fileBase64: fx('sample.docx'), name: 'sample.docx' }, [], (o) => o.blocks[0].text === 'Kiln notes'],
  ];
  for (const [path, body, answers, ok] of cases) {
    await t.test(path, async () => {
      hosts.reset();
      const { api } = env();
      for (const text of answers) hosts.anthropic.script('text', { text });
      const out = await api(path, { method: 'POST', body: JSON.stringify({ ...body, profile: { writesAbout: 'ignored' } }) });
      assert.ok(ok(out), JSON.stringify(out).slice(0, 300));
      const sent = hosts.anthropic.requests.filter((r) => r.kind === 'text');
      assert.equal(sent.length, answers.length);
      // the prompts that name the author's subject take it from the stored profile, never the body
      const named = ['/playgrounds/', '/figures/suggest', '/figures/tweak', '/figures/invent', '/figures/vectorise'].some((p) => path.startsWith(p));
      if (sent.length) assert.equal(String(sent.at(-1).body.system ?? '').includes('a dark-themed blog about kilns'), named, path);
      for (const r of sent) assert.ok(!JSON.stringify(r.body).includes('ignored'), path);
    });
  }
  const config = makeConfig(mapStore());
  config.save({ aiProvider: 'openai', aiKey: hosts.openai.key });
  const ai = makeAi(config, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: null });
  const { api } = makeRouter({ config, storage: makeMemoryStorage(), ai, studio });
  assert.deepEqual(await api('/ai/generate-image', { method: 'POST', body: JSON.stringify({ prompt: 'a kiln' }) }), { base64: TINY_PNG, mimeType: 'image/png', ext: 'png' });
});
