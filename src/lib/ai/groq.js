// Groq's OpenAI-compatible chat interface; text only.
import { aiError, AI_HTTP, AI_REFUSAL } from './errors.js';
import { structured, withSchemaHint } from './_json.js';
import { callProvider, joinUrl, jsonHeaders, sortedUnique } from './call.js';
import { resolveLatestFrom } from './pickLatest.js';

export const id = 'groq';
export const DEFAULT_MODEL = 'llama-3.3-70b-versatile';
export const capabilities = Object.freeze({ text: true, vision: false, document: false, image: false });

const PREFIX = '/openai/v1';
const provider = { id, word: 'Groq', fields: (e) => ({ providerCode: e.code, providerType: e.type }) };
const auth = (key) => ({ Authorization: 'Bearer ' + (key ?? '') });

// Reasoning blocks are dropped; an unclosed one takes the rest of the text with it.
export function stripThink(text) {
  return String(text ?? '').replace(/<think>[\s\S]*?<\/think>/g, '').replace(/<think>[\s\S]*$/, '');
}

// The provider's output cap from a 400 that names it, else null.
export function maxTokensCapFromError(err) {
  if (!err || err.code !== AI_HTTP || err.status !== 400) return null;
  const m = /max_tokens\D*must be less than or equal to\D*(\d+)/i.exec(String(err.message || ''));
  return m ? Number(m[1]) : null;
}

function answerText(data) {
  const first = Array.isArray(data?.choices) ? data.choices[0] : undefined;
  if (first && first.finish_reason === 'content_filter') {
    throw aiError(AI_REFUSAL, 'Groq declined this request (content_filter).', { provider: id });
  }
  const content = first?.message?.content;
  return stripThink(typeof content === 'string' ? content : '').trim();
}

function chat(ctx, body) {
  return callProvider(provider, ctx.request, joinUrl(ctx.base, PREFIX + '/chat/completions'), {
    method: 'POST', headers: jsonHeaders(auth(ctx.key)), body: JSON.stringify(body),
  });
}

export async function generateText(ctx, req = {}) {
  const messages = [];
  if (req.system) messages.push({ role: 'system', content: req.system });
  messages.push({ role: 'user', content: req.json ? withSchemaHint(req.prompt, req.json) : req.prompt });
  const asked = req.maxTokens || 4000;
  const body = (maxTokens) => {
    const b = { model: ctx.model, messages, max_tokens: maxTokens };
    if (req.json) b.response_format = { type: 'json_object' };
    return b;
  };
  let data;
  try {
    data = await chat(ctx, body(asked));
  } catch (err) {
    const cap = maxTokensCapFromError(err);
    if (cap === null || !(asked > cap)) throw err;
    data = await chat(ctx, body(cap));
  }
  return structured(answerText(data), req.json);
}

export async function listModelsRaw(ctx) {
  const data = await callProvider(provider, ctx.request, joinUrl(ctx.base, PREFIX + '/models'), {
    method: 'GET', headers: auth(ctx.key),
  }, { lenient: true });
  const rows = Array.isArray(data?.data) ? data.data : [];
  return rows.filter((m) => m && typeof m === 'object').map((m) => ({ id: m.id, created: m.created }));
}

export async function listModels(ctx) {
  return sortedUnique((await listModelsRaw(ctx)).map((m) => m.id));
}

export const resolveLatestModel = (ctx) => resolveLatestFrom(id, () => listModelsRaw(ctx));
