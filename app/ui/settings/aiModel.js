// The AI provider cards' rules: which provider is active, what each card shows, and the patch a save writes.
import { SAFE_DEFAULT } from '../../../src/lib/ai/pickLatest.js';

export const PROVIDERS = Object.freeze([
  { id: 'groq', name: 'Groq' },
  { id: 'anthropic', name: 'Anthropic (Claude)' },
  { id: 'openai', name: 'OpenAI' },
  { id: 'google', name: 'Gemini' },
]);

export const TEXT = {
  keySet: '•••• set',
  keyEmpty: 'paste key',
  active: '● Active',
  needsKey: 'Needs a key',
  notSet: 'not set',
  noActive: 'No active model — paste a provider’s key below and tap “Save & use”.',
  saving: 'Saving…',
  saved: 'Saved',
  loading: 'Loading…',
  testNotActive: 'Tap “Save & use” on this provider first, then test.',
  testUnsaved: 'Save first to test a new key.',
  testing: 'Testing…',
  working: '✓ working',
  testIdea: 'Write a one-line hello to confirm this provider works.',
  modelsUnsaved: 'Save the key first, then refresh models.',
  modelsLoading: 'Loading models…',
  modelsNoKey: 'Save the provider’s key first, then refresh models.',
};

export const defaultModelFor = (id) => SAFE_DEFAULT[id] || '';
export const providerName = (id) => PROVIDERS.find((p) => p.id === id)?.name || '';

// What one card shows for the router's status {default, providers}.
export function cardView(status, id, activeId) {
  const entry = status?.providers?.[id] || {};
  const isActive = id === activeId;
  // the pill says "Active" only when the provider can answer, as the line above the cards does
  const ready = isActive && !!entry.configured;
  return {
    isActive,
    pill: ready ? TEXT.active : isActive ? TEXT.needsKey : TEXT.notSet,
    pillClass: ready ? ' on' : isActive ? ' warn' : '',
    keyPlaceholder: isActive && entry.configured ? TEXT.keySet : TEXT.keyEmpty,
    model: isActive && typeof entry.model === 'string' ? entry.model : '',
    defaultModel: defaultModelFor(id),
  };
}

// {name, model} for the line "Using … for all AI.", or null when no known provider has a key.
export function activeLine(status, activeId) {
  const entry = status?.providers?.[activeId];
  const name = providerName(activeId);
  if (!name || !entry?.configured) return null;
  return { name, model: entry.model || defaultModelFor(activeId) };
}

// cards: id -> {key, model} as typed -> {patch, modelBlank}: every card's model (or its default) and only
// typed keys (a blank field never wipes a stored key); modelBlank tells whether the active card left it empty.
export function settingsPatch(cards, activeId) {
  const patch = { default: activeId, providers: {} };
  for (const { id } of PROVIDERS) {
    const c = cards[id] || {};
    const model = String(c.model || '').trim();
    const key = String(c.key || '').trim();
    patch.providers[id] = { model: model || defaultModelFor(id), ...(key ? { apiKey: key } : {}) };
  }
  return { patch, modelBlank: !String(cards[activeId]?.model || '').trim() };
}

// The model-list failure as the card's line says it.
export const modelsFailureText = (message) => (/503|not configured|key/i.test(String(message || '')) ? TEXT.modelsNoKey : String(message || ''));
