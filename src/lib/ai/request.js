// The one road every provider request takes: browser-access header for Anthropic, and a time limit.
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

// options: {fetch, timeoutMs, setTimer, clearTimer, anthropicBase}
export function makeRequest({ fetch, timeoutMs = DEFAULT_TIMEOUT_MS, setTimer = setTimeout, clearTimer = clearTimeout,
  anthropicBase = '' } = {}) {
  const anthropicHost = hostOf(anthropicBase);
  return async function request(url, init = {}) {
    const headers = new Headers(init.headers || {});
    if (anthropicHost && hostOf(url) === anthropicHost) headers.set('anthropic-dangerous-direct-browser-access', 'true');
    const controller = new AbortController();
    // A fetch that ignores its signal still gives way to the limit.
    const limit = new Promise((resolve, reject) => {
      controller.signal.addEventListener('abort', () => reject(aiError(AI_TIMEOUT, TIMEOUT_MESSAGE)), { once: true });
    });
    const timer = setTimer(() => controller.abort(), timeoutMs);
    try {
      return await Promise.race([fetch(url, { ...init, headers, signal: controller.signal }), limit]);
    } catch (err) {
      if (controller.signal.aborted) throw aiError(AI_TIMEOUT, TIMEOUT_MESSAGE);
      throw err;
    } finally {
      clearTimer(timer);
    }
  };
}
