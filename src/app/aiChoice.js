// The overlay's AI provider and key: a stored key is only ever saved back with its own provider.

export const OVERLAY_PROVIDERS = [
  { id: 'anthropic', label: 'Anthropic (Claude)', prefix: 'sk-ant-' },
  { id: 'openai', label: 'OpenAI', prefix: 'sk-' },
  { id: 'google', label: 'Google (Gemini)', prefix: 'AIza' },
];

const text = (v) => (typeof v === 'string' ? v : '');
const offered = (id) => OVERLAY_PROVIDERS.some((p) => p.id === id);
const storedPair = (record) => ({ provider: text(record.aiProvider) || 'anthropic', key: text(record.aiKey) });

export function keyPlaceholder(provider) {
  const p = OVERLAY_PROVIDERS.find((x) => x.id === provider) || OVERLAY_PROVIDERS[0];
  return p.prefix + '… (only needed for AI drafting)';
}

// What the form shows first: the stored provider when offered, and its key only then.
export function initialAi(record = {}) {
  const s = storedPair(record);
  return offered(s.provider) ? { provider: s.provider, key: s.key } : { provider: OVERLAY_PROVIDERS[0].id, key: '' };
}

// The key field's content after the provider select changes.
export function keyAfterProviderChange(fieldValue, provider, record = {}) {
  const s = storedPair(record);
  if (s.key && fieldValue === s.key && provider !== s.provider) return '';
  if (!fieldValue && provider === s.provider && offered(s.provider)) return s.key;
  return fieldValue;
}

// The configuration fields a save writes for {provider, key} as the form holds them.
export function aiFieldsToSave({ provider, key } = {}, record = {}) {
  const s = storedPair(record);
  const typed = text(key).trim();
  const changed = provider !== s.provider;
  if (!typed) {
    // An empty field clears the stored key only when it was that provider's own key on show.
    if (s.key && (changed || !offered(s.provider))) return {};
    return { aiProvider: provider, aiKey: '', ...(changed ? { aiModel: '' } : {}) };
  }
  if (typed === s.key && changed) return {};
  return { aiProvider: provider, aiKey: typed, ...(changed ? { aiModel: '' } : {}) };
}
