// The figure, widget, image and document operations through the real seam, against the four
// provider stand-ins in their own wire formats.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { startAiStandins, TINY_PNG } from '../support/ai-standins.js';
import { sentBy, withoutAdditional } from '../support/ai-wire.js';
import { mapStore } from '../support/router-env.js';
import { sampleDocx, zip } from '../support/doc-fixtures.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeAi } from '../../src/seams/ai.js';
import * as studio from '../../src/lib/studio.js';
import * as pg from '../../src/lib/playgrounds/index.js';
import * as fig from '../../src/lib/figures/registry.js';
import { sanitise } from '../../src/lib/figures/svg.js';
import { AI_NO_KEY, MESSAGES, classifyError } from '../../app/ui/classify.js';

const DOCX = readFileSync(new URL('./fixtures/sample.docx', import.meta.url)).toString('base64');
const PDF = readFileSync(new URL('./fixtures/sample.pdf', import.meta.url)).toString('base64');
const JPEG = '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDA==';
const PROFILE = { name: 'Ana', writesAbout: 'kilns', factGuard: 'firing temperatures' };
const PROVIDERS = ['anthropic', 'openai', 'google', 'groq'];

let hosts;
before(async () => { hosts = await startAiStandins(); });
after(() => hosts.close());
beforeEach(() => hosts.reset());

function seam(provider, { key = hosts[provider].key, timeoutMs = 5000 } = {}) {
  const config = makeConfig(mapStore());
  config.save({ aiProvider: provider, aiKey: key });
  return makeAi(config, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: null, timeoutMs });
}
const calls = (provider) => hosts[provider].requests.filter((r) => r.kind !== 'models');
const said = (provider) => calls(provider).map((r) => sentBy(provider, r));
const json = (v) => JSON.stringify(v);

const HOSTILE_SVG = '<svg viewBox="0 0 10 10"><script>alert(1)</script><path d="M0 0L10 10" stroke="var(--ink)" onclick="steal()"/></svg>';
const clean = (svg) => {
  assert.equal(sanitise(svg), svg, 'the figure passes the sanitiser unchanged');
  assert.ok(!/script|onclick/i.test(svg), svg);
};

// One row per operation: its call, the answers it is given (texts, or an image), what each request must
// carry whatever the provider, and what it must answer. `cannot` lists the providers that refuse it.
const OPS = [
  {
    name: 'suggestInteractive',
    run: (ai) => studio.suggestInteractive({ description: 'how compound interest grows', profile: PROFILE }, ai),
    answers: [json({ familyId: 'compound-growth', reason: 'growth over time' }), json(pg.getFamily('compound-growth').presets[0].params)],
    sent: ([pick, params]) => {
      assert.ok(pick.prompt.startsWith('Template families:\n- toggle-ab [comparison]: '));
      assert.ok(pick.prompt.endsWith('The author wants an interactive that: "how compound interest grows".\nPick the single best familyId.'));
      assert.equal(pick.maxTokens, 800);
      assert.deepEqual(pick.schema.properties.familyId.enum, pg.listFamilies().map((f) => f.id));
      assert.equal(params.maxTokens, 3000);
      assert.ok(params.system.includes('a dark-themed blog about kilns') && params.system.includes('Do not invent firing temperatures'));
      assert.ok(params.system.includes('V.<key>'));
      return { params };
    },
    schemaOf: ([, params]) => [params, pg.getFamily('compound-growth').paramsSchema],
    effort: [undefined, 'medium'],
    check: (out) => {
      assert.equal(out.familyId, 'compound-growth');
      assert.equal(out.reason, 'growth over time');
      assert.deepEqual(out.block, pg.buildInstance('compound-growth', out.params));
      const family = pg.getFamily('compound-growth');
      assert.deepEqual(pg.familyFaults(family), []);
      assert.deepEqual(pg.builtFaults(out.block.domId, family.build(out.params, out.block.domId)), []);
    },
  },
  {
    name: 'tweakInteractive',
    run: (ai) => studio.tweakInteractive({ familyId: 'tip-split', params: { ...pg.getFamily('tip-split').presets[0].params, title: 'Kept' }, instruction: 'make it 5 people', profile: PROFILE }, ai),
    answers: [json({ ...pg.getFamily('tip-split').presets[0].params, title: 'Dropped by the model' })],
    sent: ([s]) => {
      assert.ok(s.prompt.includes('Current params:\n{'));
      assert.ok(s.prompt.endsWith('Apply this change: "make it 5 people".\nReturn the full updated params object.'));
      assert.equal(s.maxTokens, 3000);
    },
    schemaOf: ([s]) => [s, pg.getFamily('tip-split').paramsSchema],
    effort: ['medium'],
    check: (out) => {
      const declares = Object.hasOwn(pg.getFamily('tip-split').paramsSchema.properties, 'title');
      assert.equal(out.params.title, declares ? 'Dropped by the model' : 'Kept');
      assert.deepEqual(out.block, pg.buildInstance('tip-split', out.params));
      assert.deepEqual(pg.builtFaults(out.block.domId, pg.getFamily('tip-split').build(out.params, out.block.domId)), []);
    },
  },
  {
    name: 'inventInteractive',
    run: (ai) => studio.inventInteractive({ description: 'a slider that doubles a number', profile: PROFILE }, ai),
    answers: [json({ title: 'Doubler', html: '<div class="pg-stage"><input type="range"><output class="pg-readout"></output></div>',
      css: '#pg-x .pg-stage{padding:1rem}', js: "(function(){var root=document.getElementById('x');if(!root)return;root.querySelector('output').textContent='2';})();", notes: 'Doubles.' })],
    sent: ([s]) => {
      assert.ok(s.system.startsWith('You invent a small, self-contained interactive teaching widget ("playground") for a dark-themed blog about kilns'));
      assert.ok(s.system.includes('HARD RULES — the widget must run first time with no console errors:'));
      assert.ok(s.prompt.startsWith('Invent an interactive that: "a slider that doubles a number".'));
      assert.equal(s.maxTokens, 14000);
    },
    schemaOf: ([s]) => [s, { type: 'object', properties: { title: { type: 'string' }, html: { type: 'string' }, css: { type: 'string' }, js: { type: 'string' }, notes: { type: 'string' } }, required: ['title', 'html', 'js'], additionalProperties: false }],
    effort: ['medium'],
    check: (out) => {
      assert.match(out.block.domId, /^pg-[0-9a-z]{7}$/);
      assert.equal(out.block.title, 'Doubler');
      assert.equal(out.notes, 'Doubles.');
      assert.equal(out.jsError, null);
    },
  },
  {
    name: 'suggestFigure',
    run: (ai) => studio.suggestFigure({ description: 'the stages of a firing', profile: PROFILE }, ai),
    answers: [json({ familyId: 'step-flow', reason: 'stages' }), json(fig.lookup('step-flow').meta.presets[0].params)],
    sent: ([pick, params]) => {
      assert.ok(pick.prompt.includes('- labelled-diagram [Structure]: '));
      assert.ok(pick.prompt.includes('\n    params: {'));
      for (const f of fig.listFamilies()) assert.ok(pick.prompt.includes('\n- ' + f.id + ' ['), f.id + ' is offered');
      assert.ok(pick.prompt.endsWith('\nThe author wants a figure that: "the stages of a firing".\nPick the single best familyId.'));
      assert.ok(pick.system.startsWith('You match a desired diagram to the single best figure family id'));
      assert.equal(params.maxTokens, 3000);
      assert.ok(params.system.includes('Keep it minimal and uncluttered.'));
    },
    schemaOf: ([, params]) => [params, fig.lookup('step-flow').meta.paramsSchema],
    effort: [undefined, 'medium'],
    check: (out) => {
      assert.equal(out.familyId, 'step-flow');
      assert.equal(out.block.animation, 'draw');
      clean(out.block.svg);
      assert.deepEqual(fig.builtFaults(fig.lookup('step-flow').meta, fig.build('step-flow', out.params, { animate: 'draw' })), []);
      assert.equal(out.block.svg, fig.build('step-flow', out.params, { animate: 'draw' }).svg);
    },
  },
  {
    name: 'tweakFigure',
    run: (ai) => studio.tweakFigure({ familyId: 'timeline', params: fig.lookup('timeline').meta.presets[0].params, instruction: 'add a step', animate: 'none', profile: PROFILE }, ai),
    answers: [json(fig.lookup('timeline').meta.presets[0].params)],
    sent: ([s]) => {
      assert.ok(s.prompt.startsWith('Figure family: ' + fig.lookup('timeline').meta.name + ' — '));
      assert.ok(s.prompt.endsWith('Apply this change: "add a step".\nReturn the full updated params object.'));
      assert.equal(s.maxTokens, 3000);
    },
    schemaOf: ([s]) => [s, fig.lookup('timeline').meta.paramsSchema],
    effort: ['medium'],
    check: (out) => {
      assert.equal(out.block.animation, 'none');
      clean(out.block.svg);
      assert.ok(!out.block.svg.includes('<style>'), 'a still figure');
    },
  },
  {
    name: 'inventFigure',
    run: (ai) => studio.inventFigure({ description: 'a kiln in section', profile: PROFILE }, ai),
    answers: [json({ svg: HOSTILE_SVG, title: 'Kiln', notes: 'A kiln.' })],
    sent: ([s]) => {
      assert.ok(s.system.includes('6. British spelling on labels. Schematic only — Do not invent firing temperatures or specific statistics'));
      assert.ok(s.system.includes('4. Animate only with inlined CSS'));
      assert.ok(s.prompt.startsWith('Draw a figure that: "a kiln in section".'));
      assert.equal(s.maxTokens, 8000);
    },
    schemaOf: ([s]) => [s, { type: 'object', properties: { svg: { type: 'string' }, title: { type: 'string' }, notes: { type: 'string' } }, required: ['svg', 'title'], additionalProperties: false }],
    effort: ['medium'],
    check: (out) => {
      assert.deepEqual({ ...out.block, svg: '' }, { type: 'figure', kind: 'invent', svg: '', title: 'Kiln', animation: 'draw' });
      clean(out.block.svg);
      assert.ok(out.block.svg.includes('<path'));
      assert.equal(out.notes, 'A kiln.');
    },
  },
  {
    name: 'generateSticker',
    run: (ai) => studio.generateSticker({ description: 'a stamp saying FIRED', genre: 'travel', profile: PROFILE }, ai),
    answers: [json({ svg: HOSTILE_SVG, title: '', notes: '' })],
    sent: ([s]) => {
      assert.ok(s.system.includes('- Genre to lean into: travel.'));
      assert.ok(s.system.includes('Do not invent firing temperatures and present them as true'));
      assert.equal(s.prompt, 'Design a retro die-cut sticker that: "a stamp saying FIRED". Genre: travel. Keep it one bold, legible motif — a tight sticker beats a busy one.');
      assert.equal(s.maxTokens, 6000);
    },
    schemaOf: ([s]) => [s, { type: 'object', properties: { svg: { type: 'string' }, title: { type: 'string' }, notes: { type: 'string' } }, required: ['svg', 'title'], additionalProperties: false }],
    effort: ['medium'],
    check: (out) => {
      assert.equal(out.block.kind, 'sticker');
      assert.equal(out.block.title, 'Sticker');
      assert.equal(out.block.animation, 'none');
      clean(out.block.svg);
    },
  },
  {
    name: 'vectoriseSketch',
    cannot: ['groq'],
    run: (ai) => studio.vectoriseSketch({ image: 'data:image/jpeg;base64,' + JPEG, mimeType: 'image/jpeg', profile: PROFILE }, ai),
    answers: [json({ svg: HOSTILE_SVG, title: 'Pot', notes: '' })],
    sent: ([s]) => {
      assert.deepEqual({ mimeType: s.file.mimeType, data: s.file.data }, { mimeType: 'image/jpeg', data: JPEG });
      assert.ok(s.system.includes('6. British spelling on labels. Schematic only — trace ONLY what is present in the image; do NOT invent structures, labels, or detail not visible in it'));
      assert.equal(s.prompt, 'Trace this image into a clean, minimal line-art inline SVG, following the rules exactly.');
      assert.equal(s.maxTokens, 4000);
    },
    schemaOf: ([s]) => [s, { type: 'object', properties: { svg: { type: 'string' }, title: { type: 'string' }, notes: { type: 'string' } }, required: ['svg', 'title'], additionalProperties: false }],
    effort: [undefined],
    check: (out) => {
      assert.equal(out.block.kind, 'traced');
      assert.equal(out.block.title, 'Pot');
      clean(out.block.svg);
    },
  },
  {
    name: 'suggestLabels',
    run: (ai) => studio.suggestLabels({ description: 'a kiln', svg: '<svg viewBox="0 0 1 1"/>', profile: PROFILE }, ai),
    answers: [json({ labels: [...Array.from({ length: 11 }, (_, i) => ({ text: ' Part ' + i + ' ' })), { text: '  ' }] })],
    sent: ([s]) => {
      assert.equal(s.prompt, 'Suggest up to 8 candidate labels for this figure.\nDescription: "a kiln"\nFigure SVG (context):\n<svg viewBox="0 0 1 1"/>');
      assert.ok(s.system.includes('never invent firing temperatures'));
      assert.equal(s.maxTokens, 500);
    },
    schemaOf: ([s]) => [s, { type: 'object', properties: { labels: { type: 'array', items: { type: 'object', properties: { text: { type: 'string' } }, required: ['text'], additionalProperties: false } } }, required: ['labels'], additionalProperties: false }],
    effort: [undefined],
    check: (out) => assert.deepEqual(out.labels, Array.from({ length: 8 }, (_, i) => ({ text: 'Part ' + i }))),
  },
  {
    name: 'altText',
    cannot: ['groq'],
    run: (ai) => studio.altText({ imageBase64: JPEG }, ai),
    answers: ['"' + 'A glowing kiln at night. '.repeat(10) + '"'],
    sent: ([s]) => {
      assert.deepEqual({ mimeType: s.file.mimeType, data: s.file.data }, { mimeType: 'image/jpeg', data: JPEG });
      assert.equal(s.prompt, studio.ALT_PROMPT);
      assert.equal(s.system, undefined);
      assert.equal(s.maxTokens, 120);
      assert.equal(s.schema, undefined);
    },
    effort: [undefined],
    check: (out) => assert.equal(out.alt, 'A glowing kiln at night. '.repeat(10).slice(0, 200)),
  },
  {
    name: 'genImage',
    cannot: ['anthropic', 'groq'],
    image: true,
    run: (ai) => studio.genImage({ prompt: 'a kiln at dusk', size: '1536x1024' }, ai),
    check: (out) => assert.deepEqual(out, { base64: TINY_PNG, mimeType: 'image/png', ext: 'png' }),
  },
  {
    name: 'importDocument',
    cannot: ['openai', 'groq'],
    run: (ai) => studio.importDocument({ fileBase64: PDF, mimeType: 'application/pdf' }, ai),
    answers: [json({ blocks: [{ type: 'heading', level: 3, text: 'Kiln notes' }, { type: 'text', text: 'Wood ash.' }, { type: 'table', rows: [['6', 'Amber'], 'x', ['a', '<img src=x>'], ['<b>cone ten</b>', 'glossy &amp; <script>x()</script>dark']] }, { type: 'quote', text: 'Q' }] })],
    sent: ([s]) => {
      assert.deepEqual({ mimeType: s.file.mimeType, data: s.file.data }, { mimeType: 'application/pdf', data: PDF });
      assert.equal(s.system, 'Extract this document into clean blocks. British spelling. Do not invent content — only what is in the document.');
      assert.ok(s.prompt.startsWith('Extract the document into a structured list of blocks'));
      assert.equal(s.maxTokens, 4000);
    },
    schemaOf: ([s]) => [s, null],
    effort: [undefined],
    check: (out) => assert.deepEqual(out, { version: 1, blocks: [
      { id: 'imp-0', type: 'heading', level: 3, text: 'Kiln notes' },
      { id: 'imp-1', type: 'text', html: 'Wood ash.' },
      { id: 'imp-2', type: 'table', header: [], rows: [['6', 'Amber'], [], ['a', ''], ['cone ten', 'glossy & dark']] },
      { id: 'imp-3', type: 'quote', html: 'Q' },
    ] }),
  },
];

const CAP_MESSAGES = {
  groq: { vectoriseSketch: 'groq cannot read documents — use a provider that supports document import (e.g. Anthropic or Gemini).',
    altText: 'groq cannot read images', genImage: 'groq cannot generate images',
    importDocument: 'groq cannot read documents — use a provider that supports document import (e.g. Anthropic or Gemini).' },
  anthropic: { genImage: 'anthropic cannot generate images' },
  openai: { importDocument: 'OpenAI cannot read PDFs here' },
};

test('every operation, on every provider: the request in its wire format and the answer it gives', async (t) => {
  for (const op of OPS) {
    for (const provider of PROVIDERS) {
      await t.test(op.name + ' · ' + provider, async () => {
        hosts.reset();
        const ai = seam(provider);
        if (op.cannot?.includes(provider)) {
          await assert.rejects(op.run(ai), { code: 'AI_CAP', message: CAP_MESSAGES[provider][op.name] });
          assert.equal(calls(provider).length, 0, 'refused before any request');
          return;
        }
        if (op.image) hosts[provider].script('image', { image: TINY_PNG });
        else for (const text of op.answers) hosts[provider].script('text', { text });
        const out = await op.run(ai);
        op.check(out);
        if (op.image) {
          const [req] = calls(provider);
          if (provider === 'openai') assert.deepEqual(req.body, { model: 'gpt-image-1', prompt: 'a kiln at dusk', size: '1536x1024', n: 1 });
          else assert.deepEqual({ path: req.path, body: req.body }, { path: '/v1beta/models/imagen-3.0-generate-002:predict', body: { instances: [{ prompt: 'a kiln at dusk' }], parameters: { sampleCount: 1 } } });
          return;
        }
        const sent = said(provider);
        assert.equal(sent.length, op.answers.length, 'one request per model call');
        op.sent(sent);
        sent.forEach((s, i) => {
          if (provider === 'anthropic') assert.equal(s.effort, op.effort[i], 'effort of call ' + i);
        });
        if (op.schemaOf) {
          const [s, schema] = op.schemaOf(sent);
          assert.ok(s.schema, 'a schema was sent');
          if (schema) assert.deepEqual(s.schema, provider === 'google' ? withoutAdditional(schema) : schema);
        }
      });
    }
  }
});

// Each failure a provider can give, as the author reads it once the screens classify it.
const FAILURES = [
  ['no key', { key: '' }, null, (e, c) => { assert.equal(e.noKey, true); assert.equal(c.code, AI_NO_KEY); assert.equal(c.message, MESSAGES.aiNoKey); }],
  ['401', {}, { error: { status: 401, message: 'invalid x-api-key', type: 'authentication_error' } }, (e, c) => { assert.equal(e.status, 401); assert.equal(c.message, MESSAGES.authFailed); }],
  ['429', {}, { error: { status: 429, message: 'Rate limited', type: 'rate_limit_error' } }, (e, c) => { assert.equal(e.status, 429); assert.equal(c.message, MESSAGES.aiRate); assert.equal(c.retry, true); }],
  ['503', {}, { error: { status: 503, message: 'Overloaded', type: 'overloaded_error' } }, (e, c) => { assert.equal(e.status, 503); assert.equal(c.message, MESSAGES.aiUnavailable); }],
  ['500', {}, { error: { status: 500, message: 'Internal error', type: 'api_error' } }, (e, c) => { assert.equal(e.status, 500); assert.equal(c.message, MESSAGES.server); }],
  ['slow', { timeoutMs: 120 }, { text: '{}', delayMs: 700 }, (e, c) => { assert.equal(e.code, 'AI_TIMEOUT'); assert.equal(c.message, 'The AI provider took too long to respond — try again.'); }],
  ['stalled mid-body', { timeoutMs: 120 }, { text: '{"svg":"<svg/>","title":"t","labels":[]}', stallMs: 700 }, (e, c) => { assert.equal(e.code, 'AI_TIMEOUT'); assert.equal(c.kind, 'ai'); assert.equal(c.message, 'The AI provider took too long to respond — try again.'); }],
  ['not the JSON asked for', {}, { text: 'Sorry, I can only describe it in words.' }, (e, c) => { assert.equal(e.code, 'AI_PARSE'); assert.equal(c.message, MESSAGES.aiParse); }],
];

test('every operation\'s failures: no key, 401, 429, 5xx, slow, stalled mid-body, not JSON', async (t) => {
  // every operation on one provider, and one operation on each of the others
  const runs = [...OPS.map((op) => [op, op.image ? 'openai' : 'anthropic']),
    ...['openai', 'google', 'groq'].map((p) => [OPS.find((op) => op.name === 'inventFigure'), p])];
  for (const [op, provider] of runs) {
    for (const [what, opts, answer, expect] of FAILURES) {
      if (what === 'not the JSON asked for' && (op.name === 'altText' || op.image)) continue;
      await t.test(op.name + ' · ' + provider + ' · ' + what, async () => {
        hosts.reset();
        const ai = seam(provider, opts);
        if (answer) {
          const a = op.image && answer.text !== undefined ? { image: TINY_PNG, delayMs: answer.delayMs, stallMs: answer.stallMs } : answer;
          for (let i = 0; i < 2; i += 1) hosts[provider].script(op.image ? 'image' : 'text', a);
        }
        const err = await op.run(ai).then(() => null, (e) => e);
        assert.ok(err, 'the operation fails');
        expect(err, classifyError({ raw: err, status: err.status }));
      });
    }
  }
});

test('an image answer that is not JSON, or not a picture, fails clearly', async () => {
  hosts.openai.script('image', { status: 200, body: '<html>gateway</html>' });
  await assert.rejects(studio.genImage({ prompt: 'x' }, seam('openai')), { code: 'AI_HTTP', message: 'OpenAI returned a non-JSON response (HTTP 200).' });
  hosts.openai.script('image', { image: 'QUJD' });
  await assert.rejects(studio.genImage({ prompt: 'x' }, seam('openai')), { code: 'AI_REFUSAL', status: 422 });
});

test('genImage names the bytes by what they are, and passes an address on', async () => {
  hosts.openai.script('image', { image: JPEG }, { imageUrl: 'https://img.example/a.png' });
  assert.deepEqual(await studio.genImage({ prompt: 'x' }, seam('openai')), { base64: JPEG, mimeType: 'image/jpeg', ext: 'jpg' });
  assert.deepEqual(await studio.genImage({ prompt: 'x' }, seam('openai')), { url: 'https://img.example/a.png' });
  hosts.google.script('image', { image: TINY_PNG });
  assert.deepEqual(await studio.genImage({ prompt: 'x' }, seam('google')), { base64: TINY_PNG, mimeType: 'image/png', ext: 'png' });
});

test('too-short input and unknown families fail with 400 before any request', async () => {
  const ai = seam('anthropic');
  const cases = [
    [studio.tweakInteractive({ familyId: 'tip-split', instruction: ' x ' }, ai), 'Tell me what to change.'],
    [studio.tweakInteractive({ familyId: 'no-such', instruction: 'more' }, ai), 'Unknown playground family: no-such'],
    [studio.inventInteractive({ description: ' abc ' }, ai), 'Describe the interactive you want'],
    [studio.tweakFigure({ familyId: 'no-such', instruction: 'more' }, ai), 'Unknown figure family: no-such'],
    [studio.tweakFigure({ familyId: 'timeline', instruction: 'x' }, ai), 'Tell me what to change.'],
    [studio.inventFigure({ description: 'abc' }, ai), 'Describe the figure you want'],
    [studio.generateSticker({ description: ' ab ' }, ai), 'Describe the sticker you want'],
    [studio.vectoriseSketch({ image: '' }, ai), 'Provide an image to trace'],
    [studio.importDocument({ fileBase64: TINY_PNG, mimeType: 'image/png' }, ai), 'Only .docx or .pdf files can be imported.'],
    [studio.importDocument({ fileBase64: '' }, ai), 'Choose a .docx or .pdf file to import.'],
  ];
  for (const [promise, message] of cases) await assert.rejects(promise, { status: 400, message });
  assert.equal(calls('anthropic').length, 0);
});

test('suggest answers naming a family that does not exist build the first family', async () => {
  hosts.anthropic.script('text', { text: json({ familyId: 'nonesuch' }) }, { text: '{}' });
  const out = await studio.suggestInteractive({ description: 'anything' }, seam('anthropic'));
  assert.equal(out.familyId, pg.listFamilies()[0].id);
  assert.deepEqual(out.params, {});
  hosts.anthropic.script('text', { text: json({ familyId: 'nonesuch' }) }, { text: '{}' });
  const figure = await studio.suggestFigure({ description: 'anything' }, seam('anthropic'));
  assert.equal(figure.familyId, fig.listFamilies()[0].id);
  clean(figure.block.svg);
});

test('inventInteractive: a base with code keeps its id; a base without starts afresh; syntax errors are reported', async () => {
  const ai = seam('anthropic');
  const widget = (js) => json({ title: '', html: '<div class="pg-stage"></div>', css: '', js });
  hosts.anthropic.script('text', { text: widget('var a = 1;') }, { text: widget('var a = 1;') }, { text: widget('var = 1;') });
  const kept = await studio.inventInteractive({ description: 'add a reset', base: { domId: 'pg-keep', html: '<p>x</p>', css: 'c', js: 'j' } }, ai);
  assert.equal(kept.block.domId, 'pg-keep');
  assert.equal(kept.block.title, 'Interactive');
  const prompt = said('anthropic')[0];
  assert.ok(prompt.system.startsWith('You modify an existing interactive teaching widget'));
  assert.equal(prompt.prompt, '--- HTML ---\n<p>x</p>\n--- CSS ---\nc\n--- JS ---\nj\n\nApply this change: "add a reset". Return the complete updated widget.');
  const fresh = await studio.inventInteractive({ description: 'a new one', base: { domId: 'pg-old', html: ' ', js: '' } }, ai);
  assert.notEqual(fresh.block.domId, 'pg-old');
  assert.match(fresh.block.domId, /^pg-[0-9a-z]{7}$/);
  const broken = await studio.inventInteractive({ description: 'a broken one' }, ai);
  assert.match(broken.jsError, /^Unexpected token/);
  assert.equal(broken.block.js, 'var = 1;');
});

test('inventInteractive refuses a widget that reaches the network, storage, cookies or other frames', async () => {
  const ai = seam('anthropic');
  const cases = [
    ["fetch('/log?'+document.title);", /reaches the network \(fetch\)/],
    ['var w = window; w.localStorage.setItem("k", 1);', /window held as a value/],
    ['root.textContent = document.cookie;', /reads or writes cookies/],
    ["window.parent.postMessage('x', '*');", /reaches other frames/],
  ];
  for (const [js, message] of cases) {
    hosts.anthropic.script('text', { text: json({ title: 'T', html: '<div></div>', js }) });
    const err = await studio.inventInteractive({ description: 'a widget' }, ai).then(() => null, (e) => e);
    assert.equal(err?.code, 'PG_UNSAFE', js);
    assert.equal(err.status, 422);
    assert.match(err.message, message);
    assert.equal(err.block.js, js, 'the refused code is kept on the error for review');
    assert.equal(classifyError({ raw: err, status: err.status }).message, err.message.slice(0, 400), 'the author reads the reason');
  }
});

test('importDocument reads a Word file on the device and sends nothing to any provider, even with no key', async () => {
  const ai = seam('anthropic', { key: '' });
  const out = await studio.importDocument({ fileBase64: DOCX, mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' }, ai);
  assert.deepEqual(out, { version: 1, blocks: [
    { id: 'imp-0', type: 'heading', level: 2, text: 'Kiln notes' },
    { id: 'imp-1', type: 'heading', level: 2, text: 'Firing' },
    { id: 'imp-2', type: 'text', html: 'Wood ash gives a <strong>runny</strong> glaze at <em>cone 10</em> &amp; above.' },
    { id: 'imp-3', type: 'table', header: ['Cone', 'Colour'], rows: [['6', 'Amber'], ['10', 'Green | grey']] },
    { id: 'imp-4', type: 'image', base64: TINY_PNG, alt: 'A single dot', file: 'imp-4.png' },
  ] });
  // the bytes decide: a Word file labelled as a PDF, or with no type, is still read here
  assert.deepEqual(await studio.importDocument({ fileBase64: 'data:application/pdf;base64,' + DOCX, mimeType: 'application/pdf' }, ai), out);
  assert.deepEqual(await studio.importDocument({ fileBase64: DOCX, name: 'notes.docx' }, ai), out);
  for (const p of PROVIDERS) assert.equal(hosts[p].requests.length, 0, p);
});

test('importDocument names the pictures of a Word file it could not keep', async () => {
  const docx = readFileSync(new URL('./fixtures/sample.docx', import.meta.url));
  const emf = sampleDocx({ 'word/media/dot.png': Buffer.from('\x01\x00\x00\x00 not a picture the studio keeps', 'latin1') });
  assert.notDeepEqual(emf, docx);
  const out = await studio.importDocument({ fileBase64: emf.toString('base64'), name: 'x.docx' }, seam('anthropic'));
  assert.deepEqual(out.blocks.map((b) => b.type), ['heading', 'heading', 'text', 'table']);
  assert.equal(out.notes, '1 picture could not be imported (image/png) — add it as an image by hand.');
});

test('importDocument: a zip that is not a Word file, or damaged bytes, fail with a clear 400', async () => {
  const ai = seam('anthropic');
  const notWord = zip({ 'readme.txt': 'hello' }).toString('base64');
  await assert.rejects(studio.importDocument({ fileBase64: notWord, name: 'x.docx' }, ai),
    { status: 400, message: /^That Word document could not be read — save it again as \.docx and retry\./ });
  await assert.rejects(studio.importDocument({ fileBase64: DOCX.slice(0, 200), name: 'x.docx' }, ai), { status: 400 });
  assert.equal(calls('anthropic').length, 0);
});

test('the PDF fixture is well formed: its cross-reference table points at each of its objects', () => {
  const pdf = Buffer.from(PDF, 'base64').toString('latin1');
  assert.ok(pdf.startsWith('%PDF-1.4\n') && pdf.endsWith('%%EOF\n'));
  const xref = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(pdf)[1]);
  assert.ok(pdf.startsWith('xref\n0 6\n', xref));
  const entries = pdf.slice(xref).split('\n').slice(3, 8);
  entries.forEach((line, i) => assert.ok(pdf.startsWith((i + 1) + ' 0 obj\n', Number(line.slice(0, 10))), 'object ' + (i + 1)));
  const length = Number(/\/Length (\d+)/.exec(pdf)[1]);
  assert.equal(/stream\n([\s\S]*?)\nendstream/.exec(pdf)[1].length, length);
});
