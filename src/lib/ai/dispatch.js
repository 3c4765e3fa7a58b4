// Provider ids to adapters, and the model a call uses.
import * as anthropic from './anthropic.js';
import * as openai from './openai.js';
import * as google from './google.js';
import * as groq from './groq.js';

export const ADAPTERS = Object.freeze({ anthropic, openai, google, groq });

export const PROVIDERS = Object.freeze(Object.keys(ADAPTERS));

export const isKnownProvider = (provider) => Object.prototype.hasOwnProperty.call(ADAPTERS, String(provider ?? ''));

// Any id that is not one of the four answers with Anthropic.
export const adapterFor = (provider) => (isKnownProvider(provider) ? ADAPTERS[provider] : anthropic);

export const modelFor = (adapter, stored) => (stored ? String(stored) : adapter.DEFAULT_MODEL);
