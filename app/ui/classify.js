// Any failure, turned into a sentence an author understands.
import { CODES } from './lib/errorCodes.js';

export { CODES };

export class ClassifiedError extends Error {
  constructor({ kind, message, detail = '', status = 0, retry = false, code }) {
    super(message);
    this.name = 'ClassifiedError';
    this.kind = kind;
    this.detail = detail;
    this.status = status;
    if (retry) this.retry = true;
    if (code !== undefined) this.code = code;
  }
}

export const AI_NO_KEY = 'AI_NO_KEY';
export const POST_CHANGED = 'POST_CHANGED';
export const STILL_LOADING = 'Vellumry is still loading — try again in a moment.';
const DETAIL_MAX = 400;

export const MESSAGES = {
  network: 'Could not reach GitHub — check your connection.',
  aiNetwork: 'Could not reach your AI provider — check your connection.',
  aiParse: 'The AI reply was cut off before it finished — try a shorter source, or raise the output limit for this provider in Settings → AI.',
  aiFailed: 'The AI request failed — try again, or check your provider key in Settings → AI.',
  aiNoKey: 'No AI key configured — add one in Settings, then try again.',
  ghNotConnected: 'GitHub isn’t connected — add a token in Settings to publish.',
  authFailed: 'Authentication failed — your GitHub token or AI key looks wrong. Fix it in Settings.',
  aiRate: 'Your AI provider is rate-limiting requests — wait a moment, then try again.',
  ghRate: 'GitHub rate limit hit — wait a minute, then retry.',
  rate: 'Hit a rate limit — wait a moment, then try again.',
  conflict: 'GitHub moved ahead of this app for a moment. Retry to rebuild your update on the latest version.',
  notFound: 'Not found on GitHub — the repo, branch or file may be wrong (check Settings).',
  aiUnavailable: 'The AI provider is unavailable right now — try again shortly.',
  ghUnavailable: 'GitHub is unavailable right now — try again shortly.',
  aiUpstream: 'The AI request failed upstream — try again, or rephrase.',
  aiDeclined: 'The AI declined that request.',
  server: 'Something went wrong on the server — try again in a moment.',
  generic: 'Something went wrong — please try again.',
  ghAuth: 'GitHub refused your token — it looks wrong, expired or without access to this repository. Fix it in Settings.',
  ghTimeout: 'GitHub didn’t answer in time — check your connection, then try again.',
  ghUnconfirmed: 'The connection dropped just as GitHub was updating your blog, so it isn’t known whether that landed. Retry: it checks first and never commits twice.',
  cancelled: 'Cancelled — nothing more was sent.',
  storageFull: 'This device’s storage is full, so your work could not be saved here — free some space, or export your drafts in Settings.',
  storageBlocked: 'This browser isn’t letting Vellumry keep drafts on this device (private browsing or blocked site data) — keep this tab open until you publish.',
  signedOut: 'Signed out — set Vellumry up again to go on.',
  storageNewer: 'A newer version of Vellumry updated this browser\'s data — reload to update',
  storageFailed: 'Couldn’t save to this device’s storage — try again; if it keeps failing, export your drafts in Settings.',
  offline: 'This device is offline, so nothing was sent. Your words are kept here — try again once you’re back online.',
  moduleLoad: 'Part of Vellumry couldn’t be loaded — check your connection, then try again (or reload the page).',
};

// The browsers' words for a script chunk that could not be fetched.
const MODULE_LOAD = /dynamically imported module|importing a module script failed|failed to load module script/;

const deviceOffline = (online) => (online === undefined
  ? typeof navigator !== 'undefined' && navigator.onLine === false : online === false);


const TIME = { hour: '2-digit', minute: '2-digit' };

// "GitHub’s rate limit is used up — it resets at 14:05 (in about 12 minutes)…", or the plain line without a time.
export function ghRateText(resetAt, now = Date.now()) {
  const at = Number(resetAt);
  if (!Number.isFinite(at) || at <= 0) return MESSAGES.ghRate;
  const mins = Math.ceil((at - now) / 60000);
  const when = mins <= 1 ? 'in under a minute' : 'in about ' + mins + ' minutes';
  return 'GitHub’s rate limit is used up — it resets at ' + new Date(at).toLocaleTimeString('en-GB', TIME)
    + ' (' + when + '). Wait until then, then retry.';
}

const ghServerText = (status) => 'GitHub had a problem answering (HTTP ' + status + ') — try again in a moment.';

// Failures of the local store: device storage, never the network.
function storageFailure(code, make) {
  if (code === CODES.storageFull) return make('storage', MESSAGES.storageFull, true);
  if (code === CODES.storageBlocked) return make('storage', MESSAGES.storageBlocked);
  if (code === CODES.storageNewer) return make('storage', MESSAGES.storageNewer);
  if (code === CODES.storageFailed) return make('storage', MESSAGES.storageFailed, true);
  return null;
}

// Failures the repository client marked as its own.
function githubFailure(raw, code, st, t, make) {
  if (code === CODES.rateLimit) return make('github', ghRateText(raw.rateLimit?.resetAt), true);
  if (code === CODES.timeout) return make('network', MESSAGES.ghTimeout, true);
  if (code === CODES.unconfirmed) return make('github', MESSAGES.ghUnconfirmed, true);
  // a rate limit that came without its headers is still no sign of a wrong token
  if ((st === 403 || st === 429) && t.includes('rate limit')) return make('github', MESSAGES.ghRate, true);
  if (st === 401 || st === 403) return make('auth', MESSAGES.ghAuth);
  if (st >= 500) return make('github', st === 503 ? MESSAGES.ghUnavailable : ghServerText(st), true);
  return null;
}

const has = (t, ...words) => words.some((w) => t.includes(w));
const aiCode = (code) => typeof code === 'string' && code.startsWith('AI_');

// Where the failure came from: an AI provider, the repository host, or neither.
function fromAi(t, code, raw) {
  return aiCode(code) || !!(raw && typeof raw === 'object' && raw.provider)
    || has(t, 'anthropic', 'openai', 'gemini', 'claude') || /\bgroq\b/.test(t);
}
const fromGithub = (t, raw) => (raw && typeof raw === 'object' && raw.service === 'github') || has(t, 'github', 'api.github.com');

// online: whether the device has a network (navigator.onLine when left out).
export function classifyError({ status, raw, online } = {}) {
  const rawText = typeof raw === 'string' ? raw : String((raw && raw.message) || '');
  const t = rawText.toLowerCase();
  const given = Number(status) || 0;
  const st = given || Number(raw && typeof raw === 'object' ? raw.status : 0) || 0;
  const detail = (rawText || (given ? 'HTTP ' + given : '')).slice(0, DETAIL_MAX);
  const code = raw && typeof raw === 'object' && raw.code !== undefined && raw.code !== null ? raw.code : undefined;
  const make = (kind, message, retry = false) => new ClassifiedError({ kind, message, detail, status: st, retry, code });
  // Code AI_NO_KEY lets the error dialog offer the AI settings.
  const noKey = () => new ClassifiedError({ kind: 'ai', message: MESSAGES.aiNoKey, detail, status: st, code: AI_NO_KEY });

  // Sent without a key: the provider's refusal is about the missing key, never a wrong one.
  if (code === AI_NO_KEY || (raw && typeof raw === 'object' && raw.noKey === true)) return noKey();
  // someone else changed the post: the message names what, and the answer keeps what is there now
  if (code === POST_CHANGED) return Object.assign(make('changed', rawText), { changes: raw.changes || [], current: raw.current || null });
  if (code === CODES.cancelled) return make('server', MESSAGES.cancelled, true);
  // this tab or another signed out: nothing more is sent or kept
  if (code === CODES.signedOut || code === CODES.storageClosed) return make('auth', MESSAGES.signedOut);
  const stored = storageFailure(code, make);
  if (stored) return stored;
  if (raw && typeof raw === 'object' && raw.service === 'github') {
    const gh = githubFailure(raw, code, st, t, make);
    if (gh) return gh;
  }

  // no module address, and no "failed to fetch", for a failure that is the device's own connection
  const quiet = (message) => new ClassifiedError({ kind: 'network', message, status: st, retry: true, code });
  const moduleLoad = MODULE_LOAD.test(t);
  const fetchFailed = (raw && raw.name === 'TypeError') || has(t, 'failed to fetch', 'networkerror', 'load failed');
  if ((moduleLoad || fetchFailed) && !st && deviceOffline(online)) return quiet(MESSAGES.offline);
  if (moduleLoad) return quiet(MESSAGES.moduleLoad);

  if (aiCode(code) && !st) {
    return make('ai', code === 'AI_PARSE' ? MESSAGES.aiParse : rawText || MESSAGES.aiFailed);
  }
  if (fetchFailed || (st === 0 && !t.includes('not configured'))) {
    return make('network', raw && typeof raw === 'object' && raw.provider ? MESSAGES.aiNetwork : MESSAGES.network, true);
  }
  if (has(t, 'ai_no_key', 'no api key') || /missing.*key/.test(t) || /set.*key/.test(t) || /configure.*ai/.test(t)) return noKey();
  if (has(t, 'github not configured', 'no github') || /missing.*token/.test(t) || /token.*required/.test(t)) {
    return make('auth', MESSAGES.ghNotConnected);
  }
  if (st === 401 || st === 403 || has(t, 'bad credentials', 'unauthor', 'forbidden') || /invalid.*token/.test(t) || /invalid.*key/.test(t)) {
    return make('auth', MESSAGES.authFailed);
  }
  if (t.includes('rate limit') || st === 429) {
    if (fromAi(t, code, raw)) return make('ai', MESSAGES.aiRate, true);
    if (t.includes('rate limit') || fromGithub(t, raw)) return make('github', MESSAGES.ghRate, true);
    return make('server', MESSAGES.rate, true);
  }
  if (st === 409 || has(t, 'conflict', 'reference cannot be updated', 'but expected') || /\bsha\b/.test(t) || /fast.forward/.test(t)) {
    return make('github', MESSAGES.conflict, true);
  }
  if (st === 404) return make('github', MESSAGES.notFound);
  if (st === 503) {
    if (fromAi(t, code, raw)) return make('ai', MESSAGES.aiUnavailable, true);
    if (fromGithub(t, raw)) return make('github', MESSAGES.ghUnavailable, true);
  }
  if (st === 502) return make('ai', MESSAGES.aiUpstream, true);
  if (st === 422 && has(t, 'refus', 'decline', 'cannot')) return make('ai', detail || MESSAGES.aiDeclined);
  if (st >= 500) return make('server', MESSAGES.server, true);
  return make('server', detail || MESSAGES.generic);
}
