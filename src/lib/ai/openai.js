// OpenAI Chat Completions and Images.
import { aiError, AI_CAP, AI_PARSE, AI_REFUSAL } from './errors.js';
import { structured } from './_json.js';
import { callProvider, joinUrl, jsonHeaders, sortedUnique } from './call.js';
import { resolveLatestFrom } from './pickLatest.js';

export const id = 'openai';
export const DEFAULT_MODEL = 'gpt-4o';
export const IMAGE_MODEL = 'gpt-image-1';
export const IMAGE_SIZES = Object.freeze(['1024x1024', '1536x1024', '1024x1536', 'auto']);
export const capabilities = Object.freeze({ text: true, vision: true, document: false, image: true });

const provider = { id, word: 'OpenAI', fields: (e) => ({ providerCode: e.code, providerType: e.type }) };

const auth = (key) => ({ Authorization: 'Bearer ' + (key ?? '') });

function post(ctx, path, body) {
  return callProvider(provider, ctx.request, joinUrl(ctx.base, path), {
    method: 'POST', headers: jsonHeaders(auth(ctx.key)), body: JSON.stringify(body),
  });
}

function messages(system, content) {
  const out = [];
  if (system) out.push({ role: 'system', content: system });
  out.push({ role: 'user', content });
  return out;
}

const responseFormat = (schema) => ({ type: 'json_schema', json_schema: { name: 'zund_output', schema, strict: true } });

function answerText(data) {
  const first = Array.isArray(data?.choices) ? data.choices[0] : undefined;
  if (first && first.finish_reason === 'content_filter') {
    throw aiError(AI_REFUSAL, 'OpenAI declined this request (content_filter).', { provider: id });
  }
  const content = first?.message?.content;
  return typeof content === 'string' ? content.trim() : '';
}

const imageContent = (text, mimeType, data) => [
  { type: 'text', text },
  { type: 'image_url', image_url: { url: 'data:' + (mimeType || 'image/jpeg') + ';base64,' + data } },
];

const chat = (ctx, body) => post(ctx, '/v1/chat/completions', body);

export async function generateText(ctx, req = {}) {
  const body = { model: ctx.model, messages: messages(req.system, req.prompt), max_tokens: req.maxTokens || 4000 };
  if (req.json) body.response_format = responseFormat(req.json);
  return structured(answerText(await chat(ctx, body)), req.json);
}

export async function describeImage(ctx, req = {}) {
  const body = {
    model: ctx.model,
    messages: messages(req.system, imageContent(req.prompt, req.mimeType, req.imageBase64)),
    max_tokens: req.maxTokens || 300,
  };
  return { text: answerText(await chat(ctx, body)) };
}

export async function readDocument(ctx, req = {}) {
  if (req.mimeType === 'application/pdf') {
    throw aiError(AI_CAP, 'OpenAI cannot read PDFs here', { status: 400, provider: id });
  }
  const body = {
    model: ctx.model,
    messages: messages(req.system, imageContent(req.instruction, req.mimeType, req.fileBase64)),
    max_tokens: 4000,
  };
  if (req.json) body.response_format = responseFormat(req.json);
  return structured(answerText(await chat(ctx, body)), req.json);
}

export async function generateImage(ctx, req = {}) {
  const size = IMAGE_SIZES.includes(req.size) ? req.size : '1024x1024';
  const data = await post(ctx, '/v1/images/generations', { model: ctx.model || IMAGE_MODEL, prompt: req.prompt, size, n: 1 });
  const first = Array.isArray(data?.data) ? data.data[0] : undefined;
  if (first && typeof first.b64_json === 'string' && first.b64_json) return { base64: first.b64_json, mimeType: 'image/png' };
  if (first && typeof first.url === 'string' && first.url) return { url: first.url };
  throw aiError(AI_PARSE, 'OpenAI image response had no b64_json or url', { provider: id });
}

export async function listModelsRaw(ctx) {
  const data = await callProvider(provider, ctx.request, joinUrl(ctx.base, '/v1/models'), { method: 'GET', headers: auth(ctx.key) });
  const rows = Array.isArray(data?.data) ? data.data : [];
  return rows.filter((m) => m && typeof m === 'object').map((m) => ({ id: m.id, created: m.created }));
}

export async function listModels(ctx) {
  return sortedUnique((await listModelsRaw(ctx)).map((m) => m.id));
}

export const resolveLatestModel = (ctx) => resolveLatestFrom(id, () => listModelsRaw(ctx));
