// The shared request step: send, read the body as text, parse it, and turn failures into AiErrors.
import { aiError, AI_HTTP } from './errors.js';
import { parseBody } from './_json.js';

// provider: {id, word, fields(errorObject) -> provider error fields}; lenient: an unparseable success body reads as {}.
export async function callProvider(provider, request, url, init, { lenient = false } = {}) {
  const res = await request(url, init);
  const status = res.status;
  const text = await res.text();
  const body = parseBody(text);
  if (!res.ok) {
    const e = body && typeof body === 'object' && body.error && typeof body.error === 'object' ? body.error : null;
    const message = e && typeof e.message === 'string' && e.message ? e.message : provider.word + ' API ' + status;
    throw aiError(AI_HTTP, message, { status, provider: provider.id, ...(e ? provider.fields(e) : {}) });
  }
  if (body === undefined) {
    if (lenient) return {};
    throw aiError(AI_HTTP, provider.word + ' returned a non-JSON response (HTTP ' + status + ').', { status, provider: provider.id });
  }
  return body;
}

export const sortedUnique = (ids) => [...new Set(ids.filter((id) => typeof id === 'string' && id))].sort();

export const jsonHeaders = (extra) => ({ 'content-type': 'application/json', ...extra });

export const joinUrl = (base, path) => String(base || '').replace(/\/+$/, '') + path;
