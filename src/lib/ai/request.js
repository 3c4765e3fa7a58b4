// The one road every provider request takes: browser-access header for Anthropic, and a time limit
// that stays armed until the whole answer body has been read.
import { aiError, AI_TIMEOUT } from './errors.js';

export const DEFAULT_TIMEOUT_MS = 120000;
export const TIMEOUT_MESSAGE = 'The AI provider took too long to respond — try again.';

function hostOf(url) {
  try {
    return new URL(String(url)).host.toLowerCase();
  } catch {
    return '';
  }
}

// options: {fetch, timeoutMs, setTimer, clearTimer, anthropicBase}. The answer is {status, ok, headers, text()}
// with the body already read, so a provider that sends its headers and then stalls still meets the limit.
export function makeRequest({ fetch, timeoutMs = DEFAULT_TIMEOUT_MS, setTimer = setTimeout, clearTimer = clearTimeout,
  anthropicBase = '' } = {}) {
  const anthropicHost = hostOf(anthropicBase);
  return async function request(url, init = {}) {
    const headers = new Headers(init.headers || {});
    if (anthropicHost && hostOf(url) === anthropicHost) headers.set('anthropic-dangerous-direct-browser-access', 'true');
    const controller = new AbortController();
    // A fetch or a body read that ignores its signal still gives way to the limit.
    const limit = new Promise((resolve, reject) => {
      controller.signal.addEventListener('abort', () => reject(aiError(AI_TIMEOUT, TIMEOUT_MESSAGE)), { once: true });
    });
    limit.catch(() => {});
    const timer = setTimer(() => controller.abort(), timeoutMs);
    try {
      const res = await Promise.race([fetch(url, { ...init, headers, signal: controller.signal }), limit]);
      const body = await Promise.race([res.text(), limit]);
      return { status: res.status, ok: res.ok, headers: res.headers, text: async () => body };
    } catch (err) {
      if (controller.signal.aborted) throw aiError(AI_TIMEOUT, TIMEOUT_MESSAGE);
      throw err;
    } finally {
      clearTimer(timer);
    }
  };
}
