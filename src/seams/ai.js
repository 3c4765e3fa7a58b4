// The AI seam: the only road to a provider. Provider, key and model are read afresh on every call.
/* global __SERVICES__ */
import { adapterFor, isKnownProvider, modelFor } from '../lib/ai/dispatch.js';
import { aiError, AI_CAP, isDeadModelError } from '../lib/ai/errors.js';
import { pickLatestFromList } from '../lib/ai/pickLatest.js';
import { DEFAULT_TIMEOUT_MS, makeRequest } from '../lib/ai/request.js';

export { looseJson } from '../lib/ai/_json.js';
export { isDeadModelError } from '../lib/ai/errors.js';

const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
const hostBase = (host, fallback) => 'https://' + (host || fallback);

export const DEFAULT_BASES = Object.freeze({
  anthropic: hostBase(SERVICES.anthropic, 'api.anthropic.com'),
  openai: hostBase(SERVICES.openai, 'api.openai.com'),
  google: hostBase(SERVICES.google, 'generativelanguage.googleapis.com'),
  groq: hostBase(SERVICES.groq, 'api.groq.com'),
});

export const MODEL_SWITCHED = 'studio:model-switched';

function pickFetch(given) {
  if (typeof given === 'function') return given;
  return (...args) => {
    if (typeof globalThis.fetch !== 'function') return Promise.reject(new TypeError('fetch is not available'));
    return globalThis.fetch(...args);
  };
}

function defaultEventTarget() {
  return typeof window !== 'undefined' ? window : null;
}

function announce(target, detail) {
  try {
    if (target && typeof target.dispatchEvent === 'function' && typeof CustomEvent === 'function') {
      target.dispatchEvent(new CustomEvent(MODEL_SWITCHED, { detail }));
    }
  } catch {}
}

// A failure with no key stored is marked `noKey`: the request still went out, but what the author must
// fix is the missing key, not a wrong one.
function stamp(err, provider, model, key) {
  if (!err || typeof err !== 'object') return;
  try {
    if (!err.provider) err.provider = provider;
    if (!err.model) err.model = model;
    if (!key) err.noKey = true;
  } catch {}
}

// config: the configuration seam; fetch: the page's fetch (or options in its place);
// options: {timeoutMs, setTimer, clearTimer, bases: {anthropic, openai, google, groq}, eventTarget}.
export function makeAi(config, fetchFn, options = {}) {
  const opts = typeof fetchFn === 'function' || fetchFn == null ? (options || {}) : fetchFn;
  const fetch = pickFetch(typeof fetchFn === 'function' ? fetchFn : opts.fetch);
  const bases = { ...DEFAULT_BASES, ...(opts.bases || {}) };
  const eventTarget = opts.eventTarget !== undefined ? opts.eventTarget : defaultEventTarget();
  const request = makeRequest({
    fetch,
    timeoutMs: opts.timeoutMs ?? DEFAULT_TIMEOUT_MS,
    setTimer: opts.setTimer,
    clearTimer: opts.clearTimer,
    anthropicBase: bases.anthropic,
  });

  function active() {
    const stored = config.getAi();
    const adapter = adapterFor(stored.provider);
    return { adapter, id: adapter.id, key: stored.key || '', model: modelFor(adapter, stored.model) };
  }

  const ctx = (id, key, model) => ({ model, key, request, base: bases[id] });

  // One call, and on a retired or unknown model one more with the newest model of the live list.
  async function healing(a, run) {
    try {
      return await run(ctx(a.id, a.key, a.model));
    } catch (err) {
      stamp(err, a.id, a.model, a.key);
      if (!isDeadModelError(err)) throw err;
      let next;
      try {
        next = pickLatestFromList(a.id, await a.adapter.listModelsRaw(ctx(a.id, a.key, a.model)));
      } catch {
        throw err;
      }
      if (!next || next === a.model) throw err;
      try {
        config.save({ aiProvider: a.id, aiModel: next });
      } catch {}
      announce(eventTarget, { provider: a.id, from: a.model, to: next });
      return run(ctx(a.id, a.key, next));
    }
  }

  // With no key stored, what stands in the way first is the missing key, whatever the provider can do.
  const refuse = (a, what) => aiError(AI_CAP, a.id + what, { provider: a.id, noKey: a.key ? undefined : true });

  function asked(provider) {
    const stored = config.getAi();
    const id = provider == null || String(provider).trim() === '' ? stored.provider : String(provider).trim();
    if (!isKnownProvider(id)) return null;
    return { adapter: adapterFor(id), id, key: id === stored.provider ? stored.key || '' : '' };
  }

  return {
    async generateText(req = {}) {
      const { system, prompt, maxTokens, json, effort } = req || {};
      const a = active();
      return healing(a, (c) => a.adapter.generateText(c, { system, prompt, maxTokens, json, effort }));
    },

    async describeImage(req = {}) {
      const a = active();
      if (!a.adapter.capabilities?.vision || typeof a.adapter.describeImage !== 'function') throw refuse(a, ' cannot read images');
      return healing(a, (c) => a.adapter.describeImage(c, req || {}));
    },

    async generateImage(req = {}) {
      const a = active();
      if (!a.adapter.capabilities?.image || typeof a.adapter.generateImage !== 'function') throw refuse(a, ' cannot generate images');
      try {
        return await a.adapter.generateImage(ctx(a.id, a.key, undefined), req || {});
      } catch (err) {
        stamp(err, a.id, undefined, a.key);
        throw err;
      }
    },

    async readDocument(req = {}) {
      const a = active();
      if (typeof a.adapter.readDocument !== 'function') {
        throw refuse(a, ' cannot read documents — use a provider that supports document import (e.g. Anthropic or Gemini).');
      }
      // Providers take PDFs and pictures only: anything else would go out labelled as a picture and be refused.
      const type = String(req?.mimeType ?? '').trim().toLowerCase();
      if (type && type !== 'application/pdf' && !type.startsWith('image/')) {
        throw aiError(AI_CAP, 'The AI document reader takes PDFs and images only — Word files are read on this device.', { provider: a.id, status: 400 });
      }
      return healing(a, (c) => a.adapter.readDocument(c, req || {}));
    },

    capabilities() {
      const caps = active().adapter.capabilities;
      return caps ? { ...caps } : {};
    },

    async listModels(provider) {
      const a = asked(provider);
      if (!a || !a.key) return [];
      return a.adapter.listModels(ctx(a.id, a.key, a.adapter.DEFAULT_MODEL));
    },

    async resolveLatestModel(provider) {
      const a = asked(provider);
      if (!a) return '';
      return a.adapter.resolveLatestModel(ctx(a.id, a.key, a.adapter.DEFAULT_MODEL));
    },
  };
}
