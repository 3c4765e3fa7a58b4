// The AI seam over the four stand-ins: configuration per call, capability gates, time limit, retired models.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startAiStandins, TINY_PNG } from '../support/ai-standins.js';
import { CONFIG_KEY, makeConfig } from '../../src/seams/config.js';
import { isDeadModelError, makeAi, MODEL_SWITCHED } from '../../src/seams/ai.js';

let hosts;
before(async () => { hosts = await startAiStandins(); });
after(() => hosts.close());
beforeEach(() => hosts.reset());

function memoryStore(rec) {
  const m = new Map(rec ? [[CONFIG_KEY, JSON.stringify(rec)]] : []);
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
}

// A seam over a fresh configuration; `events` collects studio:model-switched details.
function setup(rec = {}, options = {}) {
  const config = makeConfig(memoryStore(rec));
  const target = new EventTarget();
  const events = [];
  target.addEventListener(MODEL_SWITCHED, (e) => events.push(e.detail));
  const ai = makeAi(config, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: target, timeoutMs: 5000, ...options });
  return { ai, config, events };
}
const active = (provider, extra = {}) => ({ aiProvider: provider, aiKey: hosts[provider]?.key ?? 'k', ...extra });
const generated = (id) => hosts[id].requests.filter((r) => r.kind !== 'models');
const listed = (id) => hosts[id].requests.filter((r) => r.kind === 'models');

const rejects = (promise, fields) => assert.rejects(promise, (err) => {
  for (const [k, v] of Object.entries(fields)) assert.deepEqual(err[k], v, k);
  return true;
});

test('provider, key and model are read afresh on every call', async () => {
  const { ai, config } = setup(active('openai'));
  assert.deepEqual(await ai.generateText({ prompt: 'Hi' }), { text: 'Hello from gpt-4o' });
  config.save(active('groq'));
  assert.deepEqual(await ai.generateText({ prompt: 'Hi' }), { text: 'Hello from llama-3.3-70b-versatile' });
  config.save({ aiModel: 'llama-3.1-8b-instant' });
  hosts.groq.state.models.push({ id: 'llama-3.1-8b-instant' });
  assert.deepEqual(await ai.generateText({ prompt: 'Hi' }), { text: 'Hello from llama-3.1-8b-instant' });
  assert.deepEqual(ai.capabilities(), { text: true, vision: false, document: false, image: false });
});

test('the caller\'s provider, chain and temperature are ignored', async () => {
  const { ai } = setup(active('openai'));
  await ai.generateText({ prompt: 'Hi', provider: 'groq', chain: ['groq', 'google'], temperature: 1.7, maxTokens: 50 });
  assert.equal(generated('groq').length, 0);
  assert.deepEqual(Object.keys(generated('openai')[0].body).sort(), ['max_tokens', 'messages', 'model']);
});

test('capabilities of each provider', () => {
  const want = {
    anthropic: { text: true, vision: true, document: true, image: false },
    openai: { text: true, vision: true, document: false, image: true },
    google: { text: true, vision: true, document: true, image: true },
    groq: { text: true, vision: false, document: false, image: false },
    mistral: { text: true, vision: true, document: true, image: false },
  };
  for (const [provider, caps] of Object.entries(want)) assert.deepEqual(setup({ aiProvider: provider }).ai.capabilities(), caps, provider);
});

test('with no key the request still goes out and fails at the provider; listing makes no request', async () => {
  const { ai } = setup({ aiProvider: 'openai' });
  await rejects(ai.generateText({ prompt: 'Hi' }), { code: 'AI_HTTP', status: 401, provider: 'openai', model: 'gpt-4o', providerCode: 'invalid_api_key', noKey: true });
  assert.equal(generated('openai')[0].headers.authorization, 'Bearer', 'an empty key (fetch trims the value)');
  await rejects(setup({ aiProvider: 'google' }).ai.generateImage({ prompt: 'a cat' }), { status: 403, noKey: true });
  await rejects(setup({ aiProvider: 'openai', aiKey: 'sk-wrong' }).ai.generateText({ prompt: 'Hi' }), { status: 401, noKey: undefined });
  assert.deepEqual(await ai.listModels(), []);
  assert.equal(listed('openai').length, 0);
});

test('an empty or unknown provider id answers with Anthropic', async () => {
  for (const provider of ['', 'mistral']) {
    hosts.reset();
    const { ai } = setup({ aiProvider: provider, aiKey: hosts.anthropic.key });
    assert.deepEqual(await ai.generateText({ prompt: 'Hi' }), { text: 'Hello from claude-opus-4-8' }, provider);
    assert.equal(generated('anthropic').length, 1);
  }
});

test('the browser-access header goes to the Anthropic host only', async () => {
  await setup(active('anthropic')).ai.generateText({ prompt: 'Hi' });
  await setup(active('openai')).ai.generateText({ prompt: 'Hi' });
  assert.equal(generated('anthropic')[0].headers['anthropic-dangerous-direct-browser-access'], 'true');
  assert.equal('anthropic-dangerous-direct-browser-access' in generated('openai')[0].headers, false);
});

test('capability gates refuse before any request', async () => {
  const cases = [
    ['groq', 'describeImage', 'groq cannot read images'],
    ['groq', 'readDocument', 'groq cannot read documents — use a provider that supports document import (e.g. Anthropic or Gemini).'],
    ['groq', 'generateImage', 'groq cannot generate images'],
    ['anthropic', 'generateImage', 'anthropic cannot generate images'],
  ];
  for (const [provider, op, message] of cases) {
    const { ai } = setup(active(provider));
    await rejects(ai[op]({ prompt: 'p', instruction: 'i', imageBase64: 'QQ', fileBase64: 'QQ', mimeType: 'image/png' }), { code: 'AI_CAP', message, status: undefined });
    assert.equal(hosts[provider].requests.length, 0, op);
  }
});

test('the document reader takes PDFs and images only; a Word file never goes out', async () => {
  for (const provider of ['anthropic', 'google']) {
    await rejects(setup(active(provider)).ai.readDocument({ instruction: 'Import', fileBase64: 'UEsDBA', mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document' }),
      { code: 'AI_CAP', status: 400, message: 'The AI document reader takes PDFs and images only — Word files are read on this device.' });
    assert.equal(generated(provider).length, 0, provider);
  }
});

test('with no key stored, a capability refusal is marked as a missing key', async () => {
  await rejects(setup({ aiProvider: '' }).ai.generateImage({ prompt: 'a cat' }), { code: 'AI_CAP', message: 'anthropic cannot generate images', noKey: true });
  await rejects(setup(active('groq')).ai.describeImage({ prompt: 'p', imageBase64: 'QQ' }), { code: 'AI_CAP', noKey: undefined });
});

test('OpenAI reads an image document and refuses a PDF itself', async () => {
  const { ai } = setup(active('openai'));
  hosts.openai.script('text', { text: '{"blocks":[]}' });
  const out = await ai.readDocument({ instruction: 'Import', fileBase64: 'iVBO', mimeType: 'image/png', json: { type: 'object' } });
  assert.deepEqual(out.json, { blocks: [] });
  await rejects(ai.readDocument({ instruction: 'Import', fileBase64: 'JVBE', mimeType: 'application/pdf' }),
    { code: 'AI_CAP', status: 400, message: 'OpenAI cannot read PDFs here' });
  assert.equal(generated('openai').length, 1);
});

test('a request past the time limit fails with AI_TIMEOUT and is not retried', async () => {
  // the limit passes once the provider has the request: a timer the test fires, not the clock
  let fire = null;
  const { ai } = setup(active('google'), { timeoutMs: 60, setTimer: (fn) => { fire = fn; return 1; }, clearTimer: () => {} });
  hosts.google.script('text', { text: 'late', delayMs: 10000 });
  const asked = ai.generateText({ prompt: 'Hi' });
  while (!(fire && generated('google').length)) await new Promise((r) => setImmediate(r));
  fire();
  await rejects(asked, { code: 'AI_TIMEOUT', message: 'The AI provider took too long to respond — try again.', status: undefined });
  assert.equal(generated('google').length, 1);
});

test('the limit covers every kind of request, and each timer is cleared when its fetch settles', async () => {
  // timers the test fires itself, so a slow machine cannot run a request past the limit
  const timers = new Map();
  let made = 0;
  const setTimer = (fn) => { made += 1; timers.set(made, fn); return made; };
  const clearTimer = (id) => { timers.delete(id); };
  const { ai } = setup(active('openai'), { timeoutMs: 300, setTimer, clearTimer });
  await ai.generateText({ prompt: 'Hi' });
  await ai.listModels();
  await ai.generateImage({ prompt: 'x' });
  assert.equal(made, 3);
  assert.equal(timers.size, 0);
  for (const [kind, answer, call] of [['models', { json: { data: [] } }, () => ai.listModels()], ['image', { image: 'QQ' }, () => ai.generateImage({ prompt: 'x' })]]) {
    hosts.openai.script(kind, { ...answer, delayMs: 10000 });
    const before = hosts.openai.requests.length;
    const asked = call();
    while (!(timers.size && hosts.openai.requests.length > before)) await new Promise((r) => setImmediate(r));
    [...timers.values()].at(-1)();
    await rejects(asked, { code: 'AI_TIMEOUT' });
  }
});

test('the limit stays armed until the body is read: headers then a stall time out', async () => {
  for (const provider of ['anthropic', 'openai', 'google', 'groq']) {
    const { ai } = setup(active(provider), { timeoutMs: 400 });
    hosts[provider].script('text', { text: 'slow body', stallMs: 1500 });
    await rejects(ai.generateText({ prompt: 'Hi' }), { code: 'AI_TIMEOUT', message: 'The AI provider took too long to respond — try again.', provider });
    // a stall well inside the limit (a generous one, so a slow machine cannot pass it)
    hosts[provider].script('text', { text: 'late but in time', stallMs: 30 });
    assert.deepEqual(await setup(active(provider), { timeoutMs: 30000 }).ai.generateText({ prompt: 'Hi' }), { text: 'late but in time' }, provider);
  }
  const { ai } = setup(active('openai'), { timeoutMs: 400 });
  hosts.openai.script('image', { image: 'QQ', stallMs: 1500 });
  await rejects(ai.generateImage({ prompt: 'x' }), { code: 'AI_TIMEOUT' });
  hosts.openai.script('models', { json: { data: [{ id: 'gpt-4o' }] }, stallMs: 1500 });
  await rejects(ai.listModels(), { code: 'AI_TIMEOUT' });
  // A body that ignores the abort signal still gives way to the limit.
  const deaf = () => Promise.resolve({ status: 200, ok: true, headers: new Headers(), text: () => new Promise(() => {}) });
  const stuck = makeAi(makeConfig(memoryStore(active('groq'))), deaf, { bases: hosts.bases, timeoutMs: 60, eventTarget: null });
  await rejects(stuck.generateText({ prompt: 'Hi' }), { code: 'AI_TIMEOUT' });
});

test('a network failure that is not the time limit passes through unchanged', async () => {
  const { ai } = setup(active('groq'));
  hosts.groq.script('text', { drop: true });
  await assert.rejects(ai.generateText({ prompt: 'Hi' }), (err) => err instanceof TypeError && err.code === undefined);
  const broken = makeAi(makeConfig(memoryStore(active('groq'))), () => Promise.reject(new RangeError('boom')), { bases: hosts.bases });
  await assert.rejects(broken.generateText({ prompt: 'Hi' }), { name: 'RangeError', message: 'boom', provider: 'groq' });
});

test('a retired model heals on every provider: list fetched, newest saved, event raised, second answer returned', async () => {
  const cases = [
    ['anthropic', 'claude-3-opus-20240229', [{ id: 'claude-sonnet-4-6', created_at: '2025-11-01T00:00:00Z' }, { id: 'claude-opus-4-9', created_at: '2026-03-01T00:00:00Z' }], 'claude-opus-4-9'],
    ['openai', 'gpt-4-32k', [{ id: 'gpt-4o', created: 1 }, { id: 'gpt-5', created: 2 }, { id: 'gpt-image-1', created: 3 }], 'gpt-5'],
    ['google', 'gemini-1.0-pro', [{ id: 'gemini-2.5-flash' }, { id: 'gemini-flash-latest' }], 'gemini-flash-latest'],
    ['groq', 'mixtral-8x7b-32768', [{ id: 'llama-3.3-70b-versatile', created: 5 }, { id: 'deepseek-r1-distill-llama-70b', created: 9 }], 'llama-3.3-70b-versatile'],
  ];
  for (const [provider, old, models, next] of cases) {
    hosts.reset();
    hosts[provider].state.models = models;
    hosts[provider].state.retired.add(old);
    const { ai, config, events } = setup(active(provider, { aiModel: old, profile: { name: 'N' } }));
    assert.deepEqual(await ai.generateText({ prompt: 'Hi' }), { text: 'Hello from ' + next }, provider);
    assert.deepEqual(generated(provider).map((r) => r.model), [old, next], provider);
    assert.equal(listed(provider).length, 1);
    assert.deepEqual(config.getAi(), { provider, key: hosts[provider].key, model: next });
    assert.deepEqual(config.getProfile(), { name: 'N' }, 'the rest of the record is kept');
    assert.deepEqual(events, [{ provider, from: old, to: next }]);
  }
});

test('describeImage and readDocument heal too', async () => {
  hosts.anthropic.state.retired.add('claude-2');
  for (const op of ['describeImage', 'readDocument']) {
    const { ai, config, events } = setup(active('anthropic', { aiModel: 'claude-2' }));
    const out = await ai[op]({ prompt: 'p', instruction: 'i', imageBase64: 'QQ', fileBase64: 'QQ', mimeType: 'image/png' });
    assert.equal(out.text, 'Hello from claude-opus-4-8', op);
    assert.equal(config.getAi().model, 'claude-opus-4-8');
    assert.equal(events.length, 1);
  }
});

test('no healing when the live pick is the model that failed, the list fails, or nothing qualifies', async () => {
  const scenarios = [
    ['best choice equals the failed model', () => { hosts.groq.script('text', { error: { status: 404, code: 'model_not_found', message: 'gone' } }); }],
    ['listing fails', () => { hosts.groq.state.retired.add('llama-2'); hosts.groq.script('models', { error: { status: 500, message: 'list down' } }); }],
    ['nothing qualifies', () => { hosts.groq.state.retired.add('llama-2'); hosts.groq.state.models = [{ id: 'whisper-large-v3', created: 1 }]; }],
  ];
  for (const [name, arrange] of scenarios) {
    hosts.reset();
    arrange();
    const model = name.startsWith('best') ? 'llama-3.3-70b-versatile' : 'llama-2';
    const { ai, config, events } = setup(active('groq', { aiModel: model }));
    await rejects(ai.generateText({ prompt: 'Hi' }), { code: 'AI_HTTP', provider: 'groq', model, providerCode: name.startsWith('best') ? 'model_not_found' : 'model_decommissioned' });
    assert.equal(generated('groq').length, 1, name);
    assert.equal(listed('groq').length, 1, name);
    assert.equal(config.getAi().model, model, name);
    assert.deepEqual(events, [], name);
  }
});

test('ordinary failures never touch the stored model', async () => {
  const failures = [
    ['anthropic', { status: 401, type: 'authentication_error', message: 'invalid x-api-key' }],
    ['anthropic', { status: 404, type: 'not_found_error', message: 'Not Found' }],
    ['openai', { status: 429, code: 'rate_limit_exceeded', type: 'requests', message: 'Rate limit reached' }],
    ['google', { status: 404, statusWord: 'NOT_FOUND', message: 'Requested entity was not found.' }],
    ['groq', { status: 503, message: 'Service Unavailable' }],
  ];
  for (const [provider, error] of failures) {
    hosts.reset();
    hosts[provider].script('text', { error });
    const { ai, config, events } = setup(active(provider));
    await rejects(ai.generateText({ prompt: 'Hi' }), { code: 'AI_HTTP', status: error.status, message: error.message });
    assert.equal(listed(provider).length, 0, provider + ' ' + error.message);
    assert.equal(config.getAi().model, '');
    assert.deepEqual(events, []);
  }
});

test('the second call\'s failure propagates unchanged; a failed save or event never hides the answer', async () => {
  hosts.openai.state.retired.add('gpt-3');
  hosts.openai.script('text', { error: { status: 500, message: 'second went wrong', type: 'server_error' } });
  const { ai, events } = setup(active('openai', { aiModel: 'gpt-3' }));
  await rejects(ai.generateText({ prompt: 'Hi' }), { code: 'AI_HTTP', status: 500, message: 'second went wrong', providerType: 'server_error' });
  assert.equal(events.length, 1);
  assert.equal(generated('openai').length, 2, 'no further healing');

  hosts.reset();
  hosts.openai.state.retired.add('gpt-3');
  const config = makeConfig(memoryStore(active('openai', { aiModel: 'gpt-3' })));
  const full = { ...config, save() { throw new DOMException('full', 'QuotaExceededError'); } };
  const loud = { dispatchEvent() { throw new Error('no listeners today'); } };
  const ai2 = makeAi(full, (...a) => fetch(...a), { bases: hosts.bases, eventTarget: loud });
  assert.deepEqual(await ai2.generateText({ prompt: 'Hi' }), { text: 'Hello from gpt-4o' });
});

test('generateImage never heals and always uses the adapter\'s image model', async () => {
  hosts.openai.script('image', { error: { status: 404, code: 'model_not_found', message: 'The model `gpt-image-1` does not exist.' } });
  const { ai, config, events } = setup(active('openai', { aiModel: 'gpt-4o' }));
  await rejects(ai.generateImage({ prompt: 'x' }), { code: 'AI_HTTP', status: 404, provider: 'openai' });
  assert.equal(listed('openai').length, 0);
  assert.equal(config.getAi().model, 'gpt-4o');
  assert.deepEqual(events, []);
  assert.deepEqual(await ai.generateImage({ prompt: 'x', size: '1536x1024' }), { base64: TINY_PNG, mimeType: 'image/png' });
  assert.equal(generated('openai').at(-1).body.model, 'gpt-image-1');
  const g = setup(active('google', { aiModel: 'gemini-2.5-pro' }));
  await g.ai.generateImage({ prompt: 'x' });
  assert.equal(generated('google').at(-1).path, '/v1beta/models/imagen-3.0-generate-002:predict');
});

test('listModels and resolveLatestModel: provider and key rules', async () => {
  hosts.google.state.models = [{ id: 'gemini-2.5-pro' }, { id: 'gemini-2.5-flash' }];
  const { ai } = setup(active('google'));
  assert.deepEqual(await ai.listModels(), ['gemini-2.5-flash', 'gemini-2.5-pro']);
  assert.deepEqual(await ai.listModels('google'), ['gemini-2.5-flash', 'gemini-2.5-pro']);
  assert.deepEqual(await ai.listModels('openai'), [], 'the stored key belongs to the active provider only');
  assert.deepEqual(await ai.listModels('mistral'), []);
  assert.equal(listed('openai').length, 0);
  assert.equal(await ai.resolveLatestModel(), 'gemini-2.5-pro');
  assert.equal(await ai.resolveLatestModel('mistral'), '');
  assert.equal(await ai.resolveLatestModel('openai'), 'gpt-4o', 'asked without a key: the provider refuses, the offline default answers');
  assert.equal(listed('openai').length, 1);
  assert.equal(listed('openai')[0].headers.authorization, 'Bearer');
  hosts.google.script('models', { error: { status: 500, message: 'list down', statusWord: 'INTERNAL' } });
  await rejects(ai.listModels(), { code: 'AI_HTTP', status: 500, message: 'list down' });
});

test('isDeadModelError', () => {
  const cases = [
    ['decommissioned code', { providerCode: 'model_decommissioned' }, true],
    ['not-found code in capitals', { providerCode: 'MODEL_NOT_FOUND', status: 400 }, true],
    ['404 not_found_error naming the model', { status: 404, providerType: 'not_found_error', model: 'Claude-X', message: 'model: claude-x' }, true],
    ['404 not_found_error without a model', { status: 404, providerType: 'not_found_error', message: 'model: claude-x' }, false],
    ['404 not_found_error naming another thing', { status: 404, providerType: 'not_found_error', model: 'claude-x', message: 'Not Found' }, false],
    ['404 NOT_FOUND mentioning a model', { status: '404', providerStatus: 'not_found', message: 'models/gemini-1 is not found' }, true],
    ['404 NOT_FOUND without the word model', { status: 404, providerStatus: 'NOT_FOUND', message: 'Requested entity was not found.' }, false],
    ['a bad key', { status: 401, providerType: 'authentication_error', message: 'invalid x-api-key', model: 'x' }, false],
    ['a rate limit', { status: 429, providerCode: 'rate_limit_exceeded', message: 'model gpt-4o rate limited' }, false],
    ['not an error at all', null, false],
  ];
  for (const [name, fields, want] of cases) {
    const err = fields && Object.assign(new Error(fields.message || ''), fields);
    assert.equal(isDeadModelError(err), want, name);
  }
});
