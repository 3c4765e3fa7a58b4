// The four AI providers on loopback, each in its own wire format.
//
// Each stand-in checks the key, refuses models it does not serve the way that provider does, answers from a
// script when one is queued, and otherwise answers "Hello from " + the model. Script answers (any may add
// delayMs, which holds the answer back):
//   {text, finish}               a provider-shaped answer; finish is the provider's own stop word
//   {parts: [...]}               Gemini only: the candidate's text parts as given
//   {error: {status, message, type, code, statusWord}}   an error body in the provider's shape
//   {status, json} / {status, body}                     a raw JSON or raw text answer
//   {image: base64} / {imageUrl}                        an image answer (OpenAI b64_json or url; Imagen bytes)
//   {drop: true}                                        the connection is cut
//   {stallMs}                                           headers and half the body are sent, the rest after stallMs
//   {hold: true}                                        the answer waits until the test calls release()
//   {hold: 'body'}                                      headers and half the body are sent, the rest on release()
// held() answers once an answer is being held, so a test acts while the request is open.
import { createServer } from 'node:http';

export const TINY_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-methods': 'GET, POST, OPTIONS',
  'access-control-allow-headers': '*',
  'access-control-max-age': '86400',
};

const DEFAULT_MODELS = {
  anthropic: [
    { id: 'claude-opus-4-8', created_at: '2026-02-01T00:00:00Z' },
    { id: 'claude-sonnet-4-6', created_at: '2025-11-01T00:00:00Z' },
  ],
  openai: [{ id: 'gpt-4o', created: 1715367049 }, { id: 'gpt-image-1', created: 1745000000 }],
  google: [
    { id: 'gemini-flash-latest' },
    { id: 'gemini-2.5-pro' },
    { id: 'text-embedding-004', methods: ['embedContent'] },
  ],
  groq: [{ id: 'llama-3.3-70b-versatile', created: 1733447754 }],
};

const DEFAULT_IMAGE_MODELS = { openai: ['gpt-image-1'], google: ['imagen-3.0-generate-002'] };

// --- wire shapes per provider ----------------------------------------------------

function errorBody(provider, { status = 400, message = 'error', type, code, statusWord } = {}) {
  if (provider === 'anthropic') return { type: 'error', error: { type: type || 'invalid_request_error', message } };
  if (provider === 'google') return { error: { code: status, message, status: statusWord || 'INVALID_ARGUMENT' } };
  return { error: { message, type: type || 'invalid_request_error', param: null, code: code ?? null } };
}

function textBody(provider, model, a) {
  const text = a.text ?? '';
  if (provider === 'anthropic') {
    return {
      id: 'msg_standin', type: 'message', role: 'assistant', model,
      content: a.content || [{ type: 'text', text }],
      stop_reason: a.finish || 'end_turn', stop_sequence: null,
      usage: { input_tokens: 10, output_tokens: 5 },
    };
  }
  if (provider === 'google') {
    return {
      candidates: [{ content: { role: 'model', parts: a.parts || [{ text }] }, finishReason: a.finish || 'STOP', index: 0 }],
      usageMetadata: { promptTokenCount: 10, candidatesTokenCount: 5 },
      modelVersion: model,
    };
  }
  return {
    id: 'chatcmpl-standin', object: 'chat.completion', created: 1700000000, model,
    choices: [{ index: 0, message: { role: 'assistant', content: text }, finish_reason: a.finish || 'stop' }],
    usage: { prompt_tokens: 10, completion_tokens: 5, total_tokens: 15 },
  };
}

function imageBody(provider, a) {
  if (provider === 'google') return { predictions: a.image ? [{ bytesBase64Encoded: a.image, mimeType: 'image/png' }] : [{}] };
  const entry = a.imageUrl ? { url: a.imageUrl } : a.image ? { b64_json: a.image } : {};
  return { created: 1700000000, data: [entry] };
}

function modelsBody(provider, models) {
  if (provider === 'anthropic') {
    const data = models.map((m) => ({ type: 'model', id: m.id, display_name: m.id, created_at: m.created_at ?? null }));
    return { data, has_more: false, first_id: data[0]?.id ?? null, last_id: data.at(-1)?.id ?? null };
  }
  if (provider === 'google') {
    return {
      models: models.map((m) => ({
        name: 'models/' + m.id, displayName: m.id,
        supportedGenerationMethods: m.methods || ['generateContent', 'countTokens'],
      })),
    };
  }
  return { object: 'list', data: models.map((m) => ({ id: m.id, object: 'model', created: m.created ?? null, owned_by: provider })) };
}

function authFailure(provider, headers, key) {
  if (provider === 'anthropic') {
    if (headers['x-api-key'] === key) return null;
    return { status: 401, json: errorBody(provider, { message: 'invalid x-api-key', type: 'authentication_error' }) };
  }
  if (provider === 'google') {
    const given = headers['x-goog-api-key'];
    if (given === key) return null;
    if (given === undefined) {
      return { status: 403, json: errorBody(provider, { status: 403, statusWord: 'PERMISSION_DENIED',
        message: 'Method doesn\'t allow unregistered callers (callers without established identity). Please use API Key or other form of API consumer identity to call this API.' }) };
    }
    return { status: 400, json: errorBody(provider, { status: 400, message: 'API key not valid. Please pass a valid API key.' }) };
  }
  if (headers.authorization === 'Bearer ' + key) return null;
  const message = provider === 'openai'
    ? 'Incorrect API key provided. You can find your API key at https://platform.openai.com/account/api-keys.'
    : 'Invalid API Key';
  return { status: 401, json: errorBody(provider, { status: 401, message, code: 'invalid_api_key' }) };
}

// The provider's answer to a model it does not serve (retired: the ids in `retired`).
function deadModel(provider, model, retired) {
  if (provider === 'anthropic') {
    return { status: 404, json: errorBody(provider, { status: 404, type: 'not_found_error', message: 'model: ' + model }) };
  }
  if (provider === 'google') {
    return { status: 404, json: errorBody(provider, { status: 404, statusWord: 'NOT_FOUND',
      message: 'models/' + model + ' is not found for API version v1beta, or is not supported for generateContent. Call ListModels to see the list of available models and their supported methods.' }) };
  }
  if (provider === 'groq' && retired) {
    return { status: 400, json: errorBody(provider, { status: 400, code: 'model_decommissioned',
      message: 'The model `' + model + '` has been decommissioned and is no longer supported. Please refer to https://console.groq.com/docs/deprecations for a recommendation on which model to use instead.' }) };
  }
  return { status: 404, json: errorBody(provider, { status: 404, code: 'model_not_found',
    message: 'The model `' + model + '` does not exist or you do not have access to it.' }) };
}

// --- routes ------------------------------------------------------------------------

// {kind: 'text' | 'image' | 'models', model} for a request this provider serves, else null.
function route(provider, method, url, body) {
  const path = url.pathname;
  if (provider === 'anthropic') {
    if (method === 'POST' && path === '/v1/messages') return { kind: 'text', model: body?.model };
    if (method === 'GET' && path === '/v1/models') return { kind: 'models' };
  }
  if (provider === 'openai') {
    if (method === 'POST' && path === '/v1/chat/completions') return { kind: 'text', model: body?.model };
    if (method === 'POST' && path === '/v1/images/generations') return { kind: 'image', model: body?.model };
    if (method === 'GET' && path === '/v1/models') return { kind: 'models' };
  }
  if (provider === 'google') {
    const m = /^\/v1beta\/models\/([^/:]+):(generateContent|predict)$/.exec(path);
    if (method === 'POST' && m) return { kind: m[2] === 'predict' ? 'image' : 'text', model: decodeURIComponent(m[1]) };
    if (method === 'GET' && path === '/v1beta/models') return { kind: 'models' };
  }
  if (provider === 'groq') {
    if (method === 'POST' && path === '/openai/v1/chat/completions') return { kind: 'text', model: body?.model };
    if (method === 'GET' && path === '/openai/v1/models') return { kind: 'models' };
  }
  return null;
}

// A delay that ends early once the response closes (the client gave up, or the stand-in closed), so a
// delayed answer nobody waits for holds no timer.
function pause(res, ms) {
  return new Promise((resolve) => {
    if (res.destroyed) return resolve();
    const done = () => { clearTimeout(timer); res.off('close', done); resolve(); };
    const timer = setTimeout(done, ms);
    res.on('close', done);
  });
}

// options: {key, models: [{id, created | created_at, methods}], imageModels: [id], retired: [id], maxTokensCap (Groq)}
export async function startAiStandin(provider, options = {}) {
  const key = options.key ?? 'sk-standin-' + provider;
  const state = {
    models: (options.models || DEFAULT_MODELS[provider]).map((m) => ({ ...m })),
    imageModels: [...(options.imageModels || DEFAULT_IMAGE_MODELS[provider] || [])],
    retired: new Set(options.retired || []),
    maxTokensCap: options.maxTokensCap ?? null,
  };
  const queues = { text: [], image: [], models: [] };
  const requests = [];
  const holding = new Set();
  const waiting = [];
  function hold(res) {
    return new Promise((resolve) => {
      if (res.destroyed) return resolve();
      const h = () => { holding.delete(h); resolve(); };
      holding.add(h);
      res.on('close', h);
      for (const w of waiting.splice(0)) w();
    });
  }
  const release = () => { for (const h of [...holding]) h(); };

  function plan(r, req) {
    const auth = authFailure(provider, req.headers, key);
    if (auth) return auth;
    if (r.kind === 'text' && !state.models.some((m) => m.id === r.model)) return deadModel(provider, r.model, state.retired.has(r.model));
    if (r.kind === 'image' && !state.imageModels.includes(r.model)) return deadModel(provider, r.model, false);
    if (r.kind === 'text' && provider === 'groq' && state.maxTokensCap && Number(req.body?.max_tokens) > state.maxTokensCap) {
      return { status: 400, json: errorBody(provider, { status: 400,
        message: '`max_tokens` must be less than or equal to `' + state.maxTokensCap + '`, the maximum value for `max_tokens` is less than the `context_window` for this model' }) };
    }
    const scripted = queues[r.kind].shift();
    const a = scripted || {};
    if (a.drop || a.json !== undefined || a.body !== undefined) return a;
    if (a.error) return { ...a, status: a.error.status || 400, json: errorBody(provider, a.error) };
    if (r.kind === 'models') return { ...a, json: modelsBody(provider, state.models) };
    if (r.kind === 'image') return { ...a, json: imageBody(provider, scripted ? a : { image: TINY_PNG }) };
    return { ...a, json: textBody(provider, r.model, scripted ? a : { text: 'Hello from ' + r.model }) };
  }

  const server = createServer(async (req, res) => {
    if (req.method === 'OPTIONS') {
      res.writeHead(204, CORS);
      res.end();
      return;
    }
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const raw = Buffer.concat(chunks).toString();
    let body = null;
    try { body = raw ? JSON.parse(raw) : null; } catch {}
    const url = new URL(req.url, 'http://standin');
    const r = route(provider, req.method, url, body);
    const entry = { method: req.method, path: url.pathname, query: url.search, headers: { ...req.headers }, body, raw,
      kind: r?.kind ?? null, model: r?.model ?? null };
    requests.push(entry);
    const a = r ? plan(r, { headers: req.headers, body })
      : { status: 404, json: errorBody(provider, { status: 404, statusWord: 'NOT_FOUND', type: 'not_found_error', message: 'Not Found' }) };
    if (a.delayMs) await pause(res, a.delayMs);
    if (a.hold === true) await hold(res);
    if (res.destroyed || res.writableEnded) return;
    if (a.drop) {
      res.socket.destroy();
      return;
    }
    const isText = a.body !== undefined;
    const payload = isText ? String(a.body) : JSON.stringify(a.json);
    res.writeHead(a.status || 200, { ...CORS, 'content-type': isText ? 'text/html' : 'application/json' });
    if (a.stallMs || a.hold === 'body') {
      const half = Math.floor(payload.length / 2);
      res.write(payload.slice(0, half));
      await (a.stallMs ? pause(res, a.stallMs) : hold(res));
      if (res.destroyed || res.writableEnded) return;
      res.end(payload.slice(half));
      return;
    }
    res.end(payload);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = 'http://127.0.0.1:' + server.address().port;

  return {
    provider, key, base, requests, state,
    script(kind, ...answers) {
      if (!queues[kind]) throw new Error('unknown answer kind: ' + kind);
      queues[kind].push(...answers);
    },
    async held() {
      while (!holding.size) await new Promise((resolve) => waiting.push(resolve));
    },
    release,
    reset() {
      release();
      requests.length = 0;
      for (const q of Object.values(queues)) q.length = 0;
      state.models = (options.models || DEFAULT_MODELS[provider]).map((m) => ({ ...m }));
      state.imageModels = [...(options.imageModels || DEFAULT_IMAGE_MODELS[provider] || [])];
      state.retired = new Set(options.retired || []);
      state.maxTokensCap = options.maxTokensCap ?? null;
    },
    close() {
      release();
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

// All four, each on its own port; options per provider id.
export async function startAiStandins(options = {}) {
  const ids = ['anthropic', 'openai', 'google', 'groq'];
  const list = await Promise.all(ids.map((id) => startAiStandin(id, options[id])));
  const out = Object.fromEntries(ids.map((id, i) => [id, list[i]]));
  out.bases = Object.fromEntries(ids.map((id, i) => [id, list[i].base]));
  out.reset = () => list.forEach((s) => s.reset());
  out.close = () => Promise.all(list.map((s) => s.close()));
  return out;
}
