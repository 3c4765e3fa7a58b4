// Google Gemini generateContent and Imagen predict.
import { aiError, AI_PARSE, AI_REFUSAL } from './errors.js';
import { structured } from './_json.js';
import { callProvider, joinUrl, jsonHeaders, sortedUnique } from './call.js';
import { resolveLatestFrom } from './pickLatest.js';

export const id = 'google';
export const DEFAULT_MODEL = 'gemini-flash-latest';
export const IMAGE_MODEL = 'imagen-3.0-generate-002';
// Hidden reasoning counts against the output allowance; this keeps it from using it all up.
export const THINKING_BUDGET = 256;
export const capabilities = Object.freeze({ text: true, vision: true, document: true, image: true });

const provider = { id, word: 'Gemini', fields: (e) => ({ providerCode: e.code, providerStatus: e.status }) };

const headers = (key) => jsonHeaders(key ? { 'x-goog-api-key': key } : {});

const modelPath = (model, verb) => '/v1beta/models/' + encodeURIComponent(String(model ?? '')) + ':' + verb;

function post(ctx, path, body) {
  return callProvider(provider, ctx.request, joinUrl(ctx.base, path), {
    method: 'POST', headers: headers(ctx.key), body: JSON.stringify(body),
  });
}

// The schema without `additionalProperties`, at every depth; the original is left as it was.
export function stripAdditionalProperties(value) {
  if (Array.isArray(value)) return value.map(stripAdditionalProperties);
  if (!value || typeof value !== 'object') return value;
  const out = {};
  for (const [k, v] of Object.entries(value)) {
    if (k !== 'additionalProperties') out[k] = stripAdditionalProperties(v);
  }
  return out;
}

function generationConfig(maxOutputTokens, schema) {
  const config = { maxOutputTokens, thinkingConfig: { thinkingBudget: THINKING_BUDGET } };
  if (schema) {
    config.responseMimeType = 'application/json';
    config.responseSchema = stripAdditionalProperties(schema);
  }
  return config;
}

function answerText(data) {
  const first = Array.isArray(data?.candidates) ? data.candidates[0] : undefined;
  const reason = first?.finishReason;
  if (reason && reason !== 'STOP' && reason !== 'MAX_TOKENS') {
    throw aiError(AI_REFUSAL, 'Gemini declined this request (' + reason + ').', { provider: id });
  }
  const parts = Array.isArray(first?.content?.parts) ? first.content.parts : [];
  return parts.filter((p) => p && typeof p.text === 'string').map((p) => p.text).join('').trim();
}

const generate = (ctx, body) => post(ctx, modelPath(ctx.model, 'generateContent'), body);

export async function generateText(ctx, req = {}) {
  const body = { contents: [{ role: 'user', parts: [{ text: req.prompt }] }] };
  if (req.system) body.systemInstruction = { parts: [{ text: req.system }] };
  body.generationConfig = generationConfig(req.maxTokens || 4000, req.json);
  return structured(answerText(await generate(ctx, body)), req.json);
}

const mediaContents = (mimeType, data, text) => [
  { role: 'user', parts: [{ inlineData: { mimeType: mimeType || 'image/jpeg', data } }, { text }] },
];

export async function describeImage(ctx, req = {}) {
  const body = { contents: mediaContents(req.mimeType, req.imageBase64, req.prompt) };
  if (req.system) body.systemInstruction = { parts: [{ text: req.system }] };
  body.generationConfig = generationConfig(req.maxTokens || 300);
  return { text: answerText(await generate(ctx, body)) };
}

export async function readDocument(ctx, req = {}) {
  const body = { contents: mediaContents(req.mimeType, req.fileBase64, req.instruction) };
  if (req.system) body.systemInstruction = { parts: [{ text: req.system }] };
  body.generationConfig = generationConfig(4000, req.json);
  return structured(answerText(await generate(ctx, body)), req.json);
}

export async function generateImage(ctx, req = {}) {
  const model = ctx.model && /imagen/i.test(String(ctx.model)) ? ctx.model : IMAGE_MODEL;
  const data = await post(ctx, modelPath(model, 'predict'), { instances: [{ prompt: req.prompt }], parameters: { sampleCount: 1 } });
  const first = Array.isArray(data?.predictions) ? data.predictions[0] : undefined;
  if (first && typeof first.bytesBase64Encoded === 'string' && first.bytesBase64Encoded) {
    return { base64: first.bytesBase64Encoded, mimeType: 'image/png' };
  }
  throw aiError(AI_PARSE, 'Google Imagen response had no bytesBase64Encoded', { provider: id });
}

export async function listModelsRaw(ctx) {
  const data = await callProvider(provider, ctx.request, joinUrl(ctx.base, '/v1beta/models?pageSize=200'), {
    method: 'GET', headers: headers(ctx.key),
  });
  const rows = Array.isArray(data?.models) ? data.models : [];
  return rows
    .filter((m) => m && typeof m.name === 'string' && Array.isArray(m.supportedGenerationMethods)
      && m.supportedGenerationMethods.includes('generateContent'))
    .map((m) => ({ name: m.name }));
}

export async function listModels(ctx) {
  return sortedUnique((await listModelsRaw(ctx)).map((m) => m.name.replace(/^models\//, '')));
}

export const resolveLatestModel = (ctx) => resolveLatestFrom(id, () => listModelsRaw(ctx));
