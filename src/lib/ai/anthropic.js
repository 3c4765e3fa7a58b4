// Anthropic Messages interface.
import { aiError, AI_CAP, AI_HTTP, AI_REFUSAL } from './errors.js';
import { readsAsJson, structured, withSchemaHint } from './_json.js';
import { callProvider, joinUrl, jsonHeaders, sortedUnique } from './call.js';
import { resolveLatestFrom } from './pickLatest.js';

export const id = 'anthropic';
export const DEFAULT_MODEL = 'claude-opus-4-8';
export const API_VERSION = '2023-06-01';
export const capabilities = Object.freeze({ text: true, vision: true, document: true, image: false });

const provider = { id, word: 'Anthropic', fields: (e) => ({ providerType: e.type }) };

const headers = (key) => jsonHeaders({ 'x-api-key': key ?? '', 'anthropic-version': API_VERSION });

// Models of these families take an effort word but no adaptive thinking.
const NO_THINKING = /^claude-(fable|mythos)-/;

function post(ctx, body) {
  return callProvider(provider, ctx.request, joinUrl(ctx.base, '/v1/messages'), {
    method: 'POST', headers: headers(ctx.key), body: JSON.stringify(body),
  });
}

function answerText(data) {
  if (data && data.stop_reason === 'refusal') {
    throw aiError(AI_REFUSAL, 'Anthropic declined this request (refusal).', { provider: id });
  }
  const parts = Array.isArray(data?.content) ? data.content : [];
  return parts.filter((p) => p && p.type === 'text' && typeof p.text === 'string').map((p) => p.text).join('').trim();
}

function textBody(model, req, { prompt, format }) {
  const body = { model, max_tokens: req.maxTokens || 4000 };
  if (req.system) body.system = req.system;
  body.messages = [{ role: 'user', content: prompt }];
  const outputConfig = {};
  if (req.effort) outputConfig.effort = req.effort;
  if (format) outputConfig.format = format;
  if (Object.keys(outputConfig).length) body.output_config = outputConfig;
  if (req.effort && !NO_THINKING.test(String(model))) body.thinking = { type: 'adaptive' };
  return body;
}

const schemaFormat = (schema) => ({ type: 'json_schema', schema });

export async function generateText(ctx, req = {}) {
  const schema = req.json;
  if (!schema) return structured(answerText(await post(ctx, textBody(ctx.model, req, { prompt: req.prompt }))), null);
  let native = null;
  try {
    native = answerText(await post(ctx, textBody(ctx.model, req, { prompt: req.prompt, format: schemaFormat(schema) })));
  } catch (err) {
    if (!(err && err.code === AI_HTTP && err.status === 400)) throw err;
  }
  if (native !== null && readsAsJson(native)) return structured(native, schema);
  const hinted = textBody(ctx.model, req, { prompt: withSchemaHint(req.prompt, schema) });
  return structured(answerText(await post(ctx, hinted)), schema);
}

function mediaBody(model, { system, maxTokens, part, text }) {
  const body = { model, max_tokens: maxTokens };
  if (system) body.system = system;
  body.messages = [{ role: 'user', content: [part, { type: 'text', text }] }];
  return body;
}

const imagePart = (mimeType, data) => ({ type: 'image', source: { type: 'base64', media_type: mimeType || 'image/jpeg', data } });

export async function describeImage(ctx, req = {}) {
  const body = mediaBody(ctx.model, {
    system: req.system, maxTokens: req.maxTokens || 300, part: imagePart(req.mimeType, req.imageBase64), text: req.prompt,
  });
  return { text: answerText(await post(ctx, body)) };
}

export async function readDocument(ctx, req = {}) {
  const part = req.mimeType === 'application/pdf'
    ? { type: 'document', source: { type: 'base64', media_type: 'application/pdf', data: req.fileBase64 } }
    : imagePart(req.mimeType, req.fileBase64);
  const body = mediaBody(ctx.model, { system: req.system, maxTokens: 4000, part, text: req.instruction });
  if (req.json) body.output_config = { format: schemaFormat(req.json) };
  return structured(answerText(await post(ctx, body)), req.json);
}

export async function generateImage() {
  throw aiError(AI_CAP, 'Anthropic does not generate images', { status: 400, provider: id });
}

export async function listModelsRaw(ctx) {
  const data = await callProvider(provider, ctx.request, joinUrl(ctx.base, '/v1/models?limit=1000'), {
    method: 'GET', headers: { 'x-api-key': ctx.key ?? '', 'anthropic-version': API_VERSION },
  });
  const rows = Array.isArray(data?.data) ? data.data : [];
  return rows.filter((m) => m && typeof m === 'object').map((m) => ({ id: m.id, created_at: m.created_at }));
}

export async function listModels(ctx) {
  return sortedUnique((await listModelsRaw(ctx)).map((m) => m.id));
}

export const resolveLatestModel = (ctx) => resolveLatestFrom(id, () => listModelsRaw(ctx));
