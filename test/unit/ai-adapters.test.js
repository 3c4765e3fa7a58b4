// The four provider adapters against their loopback stand-ins, with real fetch.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startAiStandins } from '../support/ai-standins.js';
import { makeRequest } from '../../src/lib/ai/request.js';
import * as anthropic from '../../src/lib/ai/anthropic.js';
import * as openai from '../../src/lib/ai/openai.js';
import * as google from '../../src/lib/ai/google.js';
import * as groq from '../../src/lib/ai/groq.js';

let hosts;
const request = makeRequest({ fetch: (...a) => fetch(...a), timeoutMs: 5000 });
const ctx = (id, over = {}) => ({ model: hosts[id].state.models[0].id, key: hosts[id].key, request, base: hosts[id].base, ...over });
const last = (id) => hosts[id].requests.at(-1);
const sent = (id) => hosts[id].requests.filter((r) => r.kind !== 'models');

const SCHEMA = {
  type: 'object', additionalProperties: false,
  properties: {
    title: { type: 'string' },
    items: { type: 'array', items: { type: 'object', additionalProperties: false, properties: { k: { type: 'string' } } } },
    nested: { anyOf: [{ type: 'object', additionalProperties: true }, { type: 'null' }] },
  },
};

const rejects = (promise, fields) => assert.rejects(promise, (err) => {
  for (const [k, v] of Object.entries(fields)) assert.deepEqual(err[k], v, k);
  return true;
});

before(async () => { hosts = await startAiStandins(); });
after(() => hosts.close());
beforeEach(() => hosts.reset());

// --- Anthropic ----------------------------------------------------------------------

test('Anthropic text: headers, field order, effort with adaptive thinking, text blocks joined', async () => {
  hosts.anthropic.script('text', { content: [{ type: 'text', text: ' Hello' }, { type: 'tool_use', id: 't' }, { type: 'text', text: ' there ' }] });
  const out = await anthropic.generateText(ctx('anthropic'), { system: 'Be brief.', prompt: 'Hi', effort: 'medium' });
  assert.deepEqual(out, { text: 'Hello there' });
  const r = last('anthropic');
  assert.equal(r.path, '/v1/messages');
  assert.equal(r.headers['content-type'], 'application/json');
  assert.equal(r.headers['x-api-key'], hosts.anthropic.key);
  assert.equal(r.headers['anthropic-version'], '2023-06-01');
  assert.deepEqual(Object.keys(r.body), ['model', 'max_tokens', 'system', 'messages', 'output_config', 'thinking']);
  assert.deepEqual(r.body, {
    model: 'claude-opus-4-8', max_tokens: 4000, system: 'Be brief.', messages: [{ role: 'user', content: 'Hi' }],
    output_config: { effort: 'medium' }, thinking: { type: 'adaptive' },
  });
});

test('Anthropic text without system or effort carries neither; fable and mythos models get no thinking', async () => {
  await anthropic.generateText(ctx('anthropic'), { prompt: 'Hi', maxTokens: 900 });
  assert.deepEqual(last('anthropic').body, { model: 'claude-opus-4-8', max_tokens: 900, messages: [{ role: 'user', content: 'Hi' }] });
  for (const model of ['claude-fable-5', 'claude-mythos-1-0']) {
    hosts.anthropic.state.models.push({ id: model });
    await anthropic.generateText(ctx('anthropic', { model }), { prompt: 'Hi', effort: 'medium' });
    assert.deepEqual(last('anthropic').body.output_config, { effort: 'medium' }, model);
    assert.equal('thinking' in last('anthropic').body, false, model);
  }
  hosts.anthropic.state.models.push({ id: 'claude-fabled' });
  await anthropic.generateText(ctx('anthropic', { model: 'claude-fabled' }), { prompt: 'Hi', effort: 'low' });
  assert.deepEqual(last('anthropic').body.thinking, { type: 'adaptive' });
});

test('Anthropic structured output: native first; a 400 or unreadable JSON retries once with the schema in the prompt', async () => {
  hosts.anthropic.script('text', { text: '{"title":"Native"}' });
  const ok = await anthropic.generateText(ctx('anthropic'), { prompt: 'P', json: SCHEMA, effort: 'medium' });
  assert.deepEqual(ok.json, { title: 'Native' });
  assert.deepEqual(last('anthropic').body.output_config, { effort: 'medium', format: { type: 'json_schema', schema: SCHEMA } });
  assert.equal(sent('anthropic').length, 1);

  for (const first of [{ error: { status: 400, message: 'output_config.format: unsupported' } }, { text: 'Sorry, prose only.' }]) {
    hosts.reset();
    hosts.anthropic.script('text', first, { text: 'Here: {"title":"Hinted"}' });
    const out = await anthropic.generateText(ctx('anthropic'), { prompt: 'P', json: SCHEMA, effort: 'medium' });
    assert.deepEqual(out, { text: 'Here: {"title":"Hinted"}', json: { title: 'Hinted' } });
    const [, second] = sent('anthropic');
    assert.deepEqual(second.body.output_config, { effort: 'medium' });
    assert.equal(second.body.messages[0].content,
      'P\n\nReturn ONLY a JSON object conforming to this JSON Schema — no prose, no markdown fences:\n' + JSON.stringify(SCHEMA));
  }
});

test('Anthropic structured output: a 401 is not retried; a second unreadable answer is AI_PARSE', async () => {
  await rejects(anthropic.generateText(ctx('anthropic', { key: 'wrong' }), { prompt: 'P', json: SCHEMA }),
    { code: 'AI_HTTP', status: 401, message: 'invalid x-api-key', providerType: 'authentication_error', provider: 'anthropic' });
  assert.equal(sent('anthropic').length, 1);
  hosts.anthropic.script('text', { text: 'no' }, { text: 'still no' });
  await rejects(anthropic.generateText(ctx('anthropic'), { prompt: 'P', json: SCHEMA }), { code: 'AI_PARSE', text: 'still no' });
  assert.equal(sent('anthropic').length, 3);
});

test('Anthropic refusal, and a max_tokens stop returns what came', async () => {
  hosts.anthropic.script('text', { text: '', finish: 'refusal' }, { text: 'half a sent', finish: 'max_tokens' });
  await rejects(anthropic.generateText(ctx('anthropic'), { prompt: 'P' }),
    { code: 'AI_REFUSAL', message: 'Anthropic declined this request (refusal).' });
  assert.deepEqual(await anthropic.generateText(ctx('anthropic'), { prompt: 'P' }), { text: 'half a sent' });
});

test('Anthropic vision and document bodies', async () => {
  await anthropic.describeImage(ctx('anthropic'), { prompt: 'Alt text', imageBase64: 'AAAA' });
  assert.deepEqual(last('anthropic').body, {
    model: 'claude-opus-4-8', max_tokens: 300,
    messages: [{ role: 'user', content: [
      { type: 'image', source: { type: 'base64', media_type: 'image/jpeg', data: 'AAAA' } }, { type: 'text', text: 'Alt text' },
    ] }],
  });
  hosts.anthropic.script('text', { text: '{"blocks":[]}' });
  const doc = await anthropic.readDocument(ctx('anthropic'), { system: 'S', instruction: 'Import', fileBase64: 'JVBE', mimeType: 'application/pdf', json: SCHEMA });
  assert.deepEqual(doc.json, { blocks: [] });
  const body = last('anthropic').body;
  assert.equal(body.max_tokens, 4000);
  assert.equal(body.system, 'S');
  assert.deepEqual(body.messages[0].content[0], { type: 'document', source: { type: 'base64', media_type: 'application/pdf', data: 'JVBE' } });
  assert.deepEqual(body.output_config, { format: { type: 'json_schema', schema: SCHEMA } });
  await anthropic.readDocument(ctx('anthropic'), { instruction: 'Import', fileBase64: 'iVBO', mimeType: 'image/png' });
  assert.deepEqual(last('anthropic').body.messages[0].content[0], { type: 'image', source: { type: 'base64', media_type: 'image/png', data: 'iVBO' } });
  hosts.anthropic.script('text', { text: 'not json' });
  await rejects(anthropic.readDocument(ctx('anthropic'), { instruction: 'I', fileBase64: 'x', mimeType: 'application/pdf', json: SCHEMA }), { code: 'AI_PARSE' });
  assert.equal(sent('anthropic').length, 4, 'a document read never falls back');
  await rejects(anthropic.generateImage(ctx('anthropic'), { prompt: 'cat' }),
    { code: 'AI_CAP', status: 400, message: 'Anthropic does not generate images' });
});

// --- OpenAI -------------------------------------------------------------------------

test('OpenAI text, vision and document bodies; the schema goes unchanged', async () => {
  hosts.openai.script('text', { text: ' {"title":"T"} ' });
  const out = await openai.generateText(ctx('openai'), { system: 'S', prompt: 'P', json: SCHEMA, effort: 'medium' });
  assert.deepEqual(out, { text: '{"title":"T"}', json: { title: 'T' } });
  const r = last('openai');
  assert.equal(r.path, '/v1/chat/completions');
  assert.equal(r.headers.authorization, 'Bearer ' + hosts.openai.key);
  assert.equal(r.headers['content-type'], 'application/json');
  assert.deepEqual(r.body, {
    model: 'gpt-4o', messages: [{ role: 'system', content: 'S' }, { role: 'user', content: 'P' }], max_tokens: 4000,
    response_format: { type: 'json_schema', json_schema: { name: 'zund_output', schema: SCHEMA, strict: true } },
  });
  await openai.describeImage(ctx('openai'), { prompt: 'Alt', imageBase64: 'QQ', mimeType: 'image/webp', maxTokens: 120 });
  assert.deepEqual(last('openai').body, {
    model: 'gpt-4o', max_tokens: 120,
    messages: [{ role: 'user', content: [{ type: 'text', text: 'Alt' }, { type: 'image_url', image_url: { url: 'data:image/webp;base64,QQ' } }] }],
  });
  await openai.readDocument(ctx('openai'), { instruction: 'Read', fileBase64: 'QQ', mimeType: 'image/png' });
  assert.equal(last('openai').body.max_tokens, 4000);
  assert.equal(last('openai').body.messages[0].content[1].image_url.url, 'data:image/png;base64,QQ');
  const before = hosts.openai.requests.length;
  await rejects(openai.readDocument(ctx('openai'), { instruction: 'Read', fileBase64: 'JVBE', mimeType: 'application/pdf' }),
    { code: 'AI_CAP', status: 400, message: 'OpenAI cannot read PDFs here' });
  assert.equal(hosts.openai.requests.length, before, 'no request for a PDF');
});

test('OpenAI content filter is a refusal; a null content reads as empty text', async () => {
  hosts.openai.script('text', { text: '', finish: 'content_filter' }, { json: { choices: [{ message: { content: null }, finish_reason: 'stop' }] } });
  await rejects(openai.generateText(ctx('openai'), { prompt: 'P' }), { code: 'AI_REFUSAL', message: 'OpenAI declined this request (content_filter).' });
  assert.deepEqual(await openai.generateText(ctx('openai'), { prompt: 'P' }), { text: '' });
});

test('OpenAI images: size rule, default image model, b64_json, url, or neither', async () => {
  const cases = [
    [{ size: '1536x1024' }, '1536x1024', { image: 'QUJD' }, { base64: 'QUJD', mimeType: 'image/png' }],
    [{ size: 'auto' }, 'auto', { imageUrl: 'https://img.example/x.png' }, { url: 'https://img.example/x.png' }],
    [{ size: '512x512' }, '1024x1024', { image: 'QUJD' }, { base64: 'QUJD', mimeType: 'image/png' }],
    [{}, '1024x1024', { image: 'QUJD' }, { base64: 'QUJD', mimeType: 'image/png' }],
  ];
  for (const [req, size, answer, want] of cases) {
    hosts.openai.script('image', answer);
    assert.deepEqual(await openai.generateImage(ctx('openai', { model: undefined }), { prompt: 'a lighthouse', ...req }), want);
    assert.deepEqual(last('openai').body, { model: 'gpt-image-1', prompt: 'a lighthouse', size, n: 1 });
    assert.equal(last('openai').path, '/v1/images/generations');
  }
  hosts.openai.script('image', { json: { data: [{}] } });
  await rejects(openai.generateImage(ctx('openai', { model: undefined }), { prompt: 'x' }),
    { code: 'AI_PARSE', message: 'OpenAI image response had no b64_json or url' });
});

// --- Google -------------------------------------------------------------------------

test('Gemini text body: thinking budget, system instruction, schema without additionalProperties at any depth', async () => {
  hosts.google.script('text', { parts: [{ text: '{"title":' }, { text: '"G"}' }] });
  const out = await google.generateText(ctx('google'), { system: 'S', prompt: 'P', json: SCHEMA, effort: 'medium' });
  assert.deepEqual(out.json, { title: 'G' });
  const r = last('google');
  assert.equal(r.path, '/v1beta/models/gemini-flash-latest:generateContent');
  assert.equal(r.headers['x-goog-api-key'], hosts.google.key);
  assert.equal(r.body.systemInstruction.parts[0].text, 'S');
  assert.deepEqual(r.body.contents, [{ role: 'user', parts: [{ text: 'P' }] }]);
  assert.equal(r.body.generationConfig.maxOutputTokens, 4000);
  assert.deepEqual(r.body.generationConfig.thinkingConfig, { thinkingBudget: 256 });
  assert.equal(r.body.generationConfig.responseMimeType, 'application/json');
  assert.equal(r.raw.includes('additionalProperties'), false);
  assert.deepEqual(r.body.generationConfig.responseSchema.properties.items.items.properties, { k: { type: 'string' } });
  assert.deepEqual(r.body.generationConfig.responseSchema.properties.nested, { anyOf: [{ type: 'object' }, { type: 'null' }] });
  assert.equal(SCHEMA.properties.items.items.additionalProperties, false, 'the caller\'s schema is left as it was');
  await google.generateText(ctx('google'), { prompt: 'P' });
  assert.deepEqual(Object.keys(last('google').body), ['contents', 'generationConfig']);
  assert.deepEqual(last('google').body.generationConfig, { maxOutputTokens: 4000, thinkingConfig: { thinkingBudget: 256 } });
});

test('Gemini vision and document bodies', async () => {
  await google.describeImage(ctx('google'), { prompt: 'Alt', imageBase64: 'QQ' });
  assert.deepEqual(last('google').body, {
    contents: [{ role: 'user', parts: [{ inlineData: { mimeType: 'image/jpeg', data: 'QQ' } }, { text: 'Alt' }] }],
    generationConfig: { maxOutputTokens: 300, thinkingConfig: { thinkingBudget: 256 } },
  });
  hosts.google.script('text', { text: '[1]' });
  await google.readDocument(ctx('google'), { system: 'S', instruction: 'Import', fileBase64: 'JVBE', mimeType: 'application/pdf', json: SCHEMA });
  const body = last('google').body;
  assert.deepEqual(body.contents[0].parts[0], { inlineData: { mimeType: 'application/pdf', data: 'JVBE' } });
  assert.equal(body.generationConfig.maxOutputTokens, 4000);
  assert.equal(body.generationConfig.responseMimeType, 'application/json');
  assert.deepEqual(body.systemInstruction, { parts: [{ text: 'S' }] });
});

test('Gemini finish reasons: SAFETY refuses, MAX_TOKENS returns the partial text', async () => {
  hosts.google.script('text', { text: '', finish: 'SAFETY' }, { text: 'partial', finish: 'MAX_TOKENS' }, { text: 'x', finish: 'RECITATION' });
  await rejects(google.generateText(ctx('google'), { prompt: 'P' }), { code: 'AI_REFUSAL', message: 'Gemini declined this request (SAFETY).' });
  assert.deepEqual(await google.generateText(ctx('google'), { prompt: 'P' }), { text: 'partial' });
  await rejects(google.generateText(ctx('google'), { prompt: 'P' }), { code: 'AI_REFUSAL', message: 'Gemini declined this request (RECITATION).' });
});

test('an empty Google key sends no key header at all', async () => {
  await rejects(google.generateText(ctx('google', { key: '' }), { prompt: 'P' }),
    { code: 'AI_HTTP', status: 403, providerStatus: 'PERMISSION_DENIED', providerCode: 403, provider: 'google' });
  await google.listModels(ctx('google', { key: '' })).catch(() => {});
  for (const r of hosts.google.requests) assert.equal('x-goog-api-key' in r.headers, false);
});

test('Imagen: the image model unless an imagen id is given; no bytes is AI_PARSE', async () => {
  hosts.google.state.imageModels.push('Imagen-4.0-fast');
  const cases = [[undefined, 'imagen-3.0-generate-002'], ['gemini-flash-latest', 'imagen-3.0-generate-002'], ['Imagen-4.0-fast', 'Imagen-4.0-fast']];
  for (const [model, used] of cases) {
    hosts.google.script('image', { image: 'UE5H' });
    assert.deepEqual(await google.generateImage(ctx('google', { model }), { prompt: 'a fox', size: '1536x1024' }), { base64: 'UE5H', mimeType: 'image/png' });
    assert.equal(last('google').path, '/v1beta/models/' + used + ':predict');
    assert.deepEqual(last('google').body, { instances: [{ prompt: 'a fox' }], parameters: { sampleCount: 1 } });
  }
  hosts.google.script('image', { json: { predictions: [] } });
  await rejects(google.generateImage(ctx('google'), { prompt: 'x' }), { code: 'AI_PARSE', message: 'Google Imagen response had no bytesBase64Encoded' });
});

// --- Groq ---------------------------------------------------------------------------

test('stripThink', () => {
  const cases = [
    ['<think>plan\nsteps</think>\nhello', '\nhello'],
    ['<think>never closed\nhello', ''],
    ['a<think>x</think>b<think>y</think>c', 'abc'],
    ['keep <think>one</think> then <think>open', 'keep  then '],
    ['no tags', 'no tags'],
  ];
  for (const [input, want] of cases) assert.equal(groq.stripThink(input), want, input);
});

test('Groq text: think blocks dropped, schema as prompt hint with json_object', async () => {
  hosts.groq.script('text', { text: '<think>Let me think.\nOK.</think>\n\nHello!' }, { text: '<think>forever' }, { text: '{"a":1}' });
  assert.deepEqual(await groq.generateText(ctx('groq'), { prompt: 'Hi', system: 'S' }), { text: 'Hello!' });
  const r = last('groq');
  assert.equal(r.path, '/openai/v1/chat/completions');
  assert.equal(r.headers.authorization, 'Bearer ' + hosts.groq.key);
  assert.deepEqual(r.body, { model: 'llama-3.3-70b-versatile', messages: [{ role: 'system', content: 'S' }, { role: 'user', content: 'Hi' }], max_tokens: 4000 });
  assert.deepEqual(await groq.generateText(ctx('groq'), { prompt: 'Hi' }), { text: '' });
  const out = await groq.generateText(ctx('groq'), { prompt: 'Hi', json: SCHEMA });
  assert.deepEqual(out.json, { a: 1 });
  assert.deepEqual(last('groq').body.response_format, { type: 'json_object' });
  assert.match(last('groq').body.messages[0].content, /^Hi\n\nReturn ONLY a JSON object conforming to this JSON Schema/);
});

test('Groq token cap: retried once with the cap only when more was asked', async () => {
  hosts.groq.state.maxTokensCap = 8192;
  assert.deepEqual(await groq.generateText(ctx('groq'), { prompt: 'P', maxTokens: 16000 }), { text: 'Hello from llama-3.3-70b-versatile' });
  assert.deepEqual(sent('groq').map((r) => r.body.max_tokens), [16000, 8192]);
  hosts.reset();
  const capMessage = '`max_tokens` must be less than or equal to `8192`, the maximum value for `max_tokens` is less than the `context_window` for this model';
  hosts.groq.script('text', { error: { status: 400, message: capMessage } });
  await rejects(groq.generateText(ctx('groq'), { prompt: 'P' }), { code: 'AI_HTTP', status: 400, message: capMessage });
  assert.deepEqual(sent('groq').map((r) => r.body.max_tokens), [4000]);
  assert.equal(groq.maxTokensCapFromError({ code: 'AI_HTTP', status: 400, message: 'MAX_TOKENS: must be less than or equal to 512' }), 512);
  assert.equal(groq.maxTokensCapFromError({ code: 'AI_HTTP', status: 413, message: capMessage }), null);
});

test('Groq has no vision, document reader or images', () => {
  assert.deepEqual(groq.capabilities, { text: true, vision: false, document: false, image: false });
  for (const op of ['describeImage', 'readDocument', 'generateImage']) assert.equal(op in groq, false, op);
});

// --- shared call step ---------------------------------------------------------------

test('provider error bodies become AiErrors with the provider\'s own fields', async () => {
  const err = { status: 429, message: 'Slow down', type: 'rate_limit_error', code: 'rate_limit_exceeded', statusWord: 'RESOURCE_EXHAUSTED' };
  const cases = [
    [anthropic, 'anthropic', { providerType: 'rate_limit_error' }],
    [openai, 'openai', { providerCode: 'rate_limit_exceeded', providerType: 'rate_limit_error' }],
    [google, 'google', { providerCode: 429, providerStatus: 'RESOURCE_EXHAUSTED' }],
    [groq, 'groq', { providerCode: 'rate_limit_exceeded', providerType: 'rate_limit_error' }],
  ];
  for (const [adapter, id, fields] of cases) {
    hosts[id].script('text', { error: err });
    await assert.rejects(adapter.generateText(ctx(id), { prompt: 'P' }), (e) => {
      assert.deepEqual({ code: e.code, status: e.status, message: e.message, provider: e.provider }, { code: 'AI_HTTP', status: 429, message: 'Slow down', provider: id }, id);
      for (const k of ['providerCode', 'providerType', 'providerStatus']) assert.deepEqual(e[k], fields[k], id + ' ' + k);
      return true;
    });
  }
});

test('bodies that are not JSON', async () => {
  const cases = [
    [anthropic, 'anthropic', 'Anthropic'], [openai, 'openai', 'OpenAI'], [google, 'google', 'Gemini'], [groq, 'groq', 'Groq'],
  ];
  for (const [adapter, id, word] of cases) {
    hosts[id].script('text', { status: 502, body: '<html>Bad gateway</html>' }, { status: 200, body: '<html>captive portal</html>' }, { status: 200, body: '' });
    await rejects(adapter.generateText(ctx(id), { prompt: 'P' }), { code: 'AI_HTTP', status: 502, message: word + ' API 502' });
    await rejects(adapter.generateText(ctx(id), { prompt: 'P' }), { code: 'AI_HTTP', status: 200, message: word + ' returned a non-JSON response (HTTP 200).' });
    assert.deepEqual(await adapter.generateText(ctx(id), { prompt: 'P' }), { text: '' }, id + ': an empty body reads as {}');
  }
});

// --- model lists --------------------------------------------------------------------

test('model lists: sorted unique ids in each provider\'s list format', async () => {
  hosts.anthropic.state.models = [{ id: 'claude-b', created_at: '2025-01-01T00:00:00Z' }, { id: 'claude-a', created_at: null }];
  hosts.openai.state.models = [{ id: 'gpt-b', created: 2 }, { id: 'gpt-a', created: 1 }, { id: 'gpt-b', created: 2 }];
  hosts.google.state.models = [{ id: 'gemini-b' }, { id: 'embedding-001', methods: ['embedContent'] }, { id: 'gemini-a' }];
  hosts.groq.state.models = [{ id: 'llama-b', created: 3 }, { id: 'llama-a', created: 4 }];
  const cases = [[anthropic, 'anthropic', ['claude-a', 'claude-b']], [openai, 'openai', ['gpt-a', 'gpt-b']],
    [google, 'google', ['gemini-a', 'gemini-b']], [groq, 'groq', ['llama-a', 'llama-b']]];
  for (const [adapter, id, want] of cases) assert.deepEqual(await adapter.listModels(ctx(id)), want, id);
  assert.equal(hosts.anthropic.requests[0].query, '?limit=1000');
  assert.equal(hosts.google.requests[0].query, '?pageSize=200');
  assert.deepEqual(await google.listModelsRaw(ctx('google')), [{ name: 'models/gemini-b' }, { name: 'models/gemini-a' }]);
  assert.deepEqual(await anthropic.listModelsRaw(ctx('anthropic')), [{ id: 'claude-b', created_at: '2025-01-01T00:00:00Z' }, { id: 'claude-a', created_at: null }]);
  const listHeaders = {
    anthropic: ['anthropic-version', 'x-api-key'], openai: ['authorization'], groq: ['authorization'], google: ['content-type', 'x-goog-api-key'],
  };
  for (const [id, want] of Object.entries(listHeaders)) {
    const own = Object.keys(hosts[id].requests[0].headers).filter((h) => /^(x-|anthropic-|authorization|content-type)/.test(h)).sort();
    assert.deepEqual(own, want, id);
  }
});

test('Groq\'s list reads an unparseable body as empty; other lists fail', async () => {
  hosts.groq.script('models', { body: 'upstream hiccup' });
  assert.deepEqual(await groq.listModels(ctx('groq')), []);
  hosts.openai.script('models', { body: 'upstream hiccup' });
  await rejects(openai.listModels(ctx('openai')), { code: 'AI_HTTP', message: 'OpenAI returned a non-JSON response (HTTP 200).' });
});

test('resolveLatestModel: the live pick, else the offline default, never a failure', async () => {
  hosts.openai.state.models = [{ id: 'gpt-4o', created: 1 }, { id: 'gpt-5', created: 2 }, { id: 'gpt-image-2', created: 3 }];
  assert.equal(await openai.resolveLatestModel(ctx('openai')), 'gpt-5');
  hosts.openai.state.models = [{ id: 'whisper-1', created: 3 }];
  assert.equal(await openai.resolveLatestModel(ctx('openai')), 'gpt-4o');
  assert.equal(await anthropic.resolveLatestModel(ctx('anthropic', { key: 'wrong' })), 'claude-opus-4-8');
  assert.equal(await google.resolveLatestModel(ctx('google', { base: 'http://127.0.0.1:9' })), 'gemini-flash-latest');
  hosts.groq.script('models', { body: 'nope' });
  assert.equal(await groq.resolveLatestModel(ctx('groq')), 'llama-3.3-70b-versatile');
});
