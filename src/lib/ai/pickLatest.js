// The newest sensible chat model of a provider's raw list, and the offline defaults.

export const LATEST_ALIAS = Object.freeze({ google: 'gemini-flash-latest' });

export const SAFE_DEFAULT = Object.freeze({
  anthropic: 'claude-opus-4-8',
  openai: 'gpt-4o',
  google: 'gemini-flash-latest',
  groq: 'llama-3.3-70b-versatile',
});

export const EXCLUDE = Object.freeze([
  'image', 'imagen', 'vision', 'tts', 'audio', 'speech', 'whisper', 'realtime', 'embedding', 'embed',
  'moderation', 'rerank', 'guard', 'transcribe', 'dall-e', 'dalle', 'sora', 'veo', 'aqa', 'gemma',
  'orpheus', 'compound',
  'deepseek', 'distill', 'r1-', '-r1',
  'preview', 'experimental', '-exp', 'nightly', 'thinking', 'search',
]);

export const PREFERRED_HINTS = Object.freeze({
  anthropic: Object.freeze(['sonnet', 'opus', 'haiku', 'claude']),
  openai: Object.freeze(['gpt', 'chatgpt', 'o4', 'o3']),
  google: Object.freeze(['flash', 'pro', 'gemini']),
  groq: Object.freeze(['llama', 'mixtral']),
});

const own = (table, key) => (Object.prototype.hasOwnProperty.call(table, key) ? table[key] : undefined);

function entryId(entry) {
  if (!entry || typeof entry !== 'object') return '';
  if (typeof entry.id === 'string') return entry.id;
  if (typeof entry.name === 'string') return entry.name.replace(/^models\//, '');
  return '';
}

function entryRecency(entry) {
  if (!entry || typeof entry !== 'object') return null;
  if (typeof entry.created === 'number' && Number.isFinite(entry.created)) return entry.created;
  if (entry.created_at != null) {
    const t = Date.parse(String(entry.created_at));
    if (Number.isFinite(t)) return t;
  }
  return null;
}

function qualifies(id, hints) {
  if (!id) return false;
  const low = id.toLowerCase();
  if (EXCLUDE.some((s) => low.includes(s))) return false;
  return !hints || hints.length === 0 || hints.some((h) => low.includes(h));
}

const versionKey = (id) => {
  const runs = id.match(/\d+/g);
  return runs ? runs.map(Number) : [-1];
};

function compareVersions(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; i += 1) {
    const d = (b[i] ?? 0) - (a[i] ?? 0);
    if (d) return d;
  }
  return 0;
}

export function pickLatestFromList(provider, list) {
  const key = String(provider ?? '');
  const hints = own(PREFERRED_HINTS, key);
  const candidates = (Array.isArray(list) ? list : [])
    .map((entry) => ({ id: entryId(entry), at: entryRecency(entry) }))
    .filter((c) => qualifies(c.id, hints));
  if (candidates.length === 0) return '';
  const alias = own(LATEST_ALIAS, key);
  if (alias && candidates.some((c) => c.id === alias)) return alias;
  const byLength = (a, b) => a.id.length - b.id.length;
  if (candidates.some((c) => c.at !== null)) {
    candidates.sort((a, b) => {
      if (a.at === null && b.at === null) return byLength(a, b);
      if (a.at === null) return 1;
      if (b.at === null) return -1;
      return (b.at - a.at) || byLength(a, b);
    });
  } else {
    const keys = new Map(candidates.map((c) => [c, versionKey(c.id)]));
    candidates.sort((a, b) => compareVersions(keys.get(a), keys.get(b)) || byLength(a, b));
  }
  return candidates[0].id;
}

export function latestModelOffline(provider) {
  const key = String(provider ?? '').trim();
  return own(LATEST_ALIAS, key) || own(SAFE_DEFAULT, key) || '';
}

// The newest model from a live listing; the offline choice when the listing fails or names none.
export async function resolveLatestFrom(provider, listRaw) {
  try {
    return pickLatestFromList(provider, await listRaw()) || latestModelOffline(provider);
  } catch {
    return latestModelOffline(provider);
  }
}
