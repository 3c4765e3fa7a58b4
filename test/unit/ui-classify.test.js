import { test } from 'node:test';
import assert from 'node:assert/strict';
import { classifyError, ClassifiedError, CODES, MESSAGES, STILL_LOADING, ghRateText } from '../../app/ui/classify.js';
import { makeApi } from '../../app/ui/api.js';
import { esc } from '../../app/ui/esc.js';
import { tico } from '../../app/ui/icons.js';
import { modelSwitchedText } from '../../app/ui/events.js';

const e = (message, extra = {}) => Object.assign(new Error(message), extra);

// [label, input, kind, message, retry]
const CASES = [
  ['router 404', { raw: e('not found: /x', { status: 404 }) }, 'github', MESSAGES.notFound, false],
  ['fetch type error', { raw: new TypeError('Failed to fetch') }, 'network', MESSAGES.network, true],
  ['no status at all', { raw: e('malformed body') }, 'network', MESSAGES.network, true],
  ['no status but not configured', { raw: e('R2 not configured: endpoint') }, 'server', 'R2 not configured: endpoint', false],
  ['AI 401', { raw: e('invalid x-api-key', { status: 401, provider: 'anthropic' }) }, 'auth', MESSAGES.authFailed, false],
  ['429 naming the provider', { raw: e('Anthropic: rate limit reached', { status: 429 }) }, 'ai', MESSAGES.aiRate, true],
  ['429 naming groq as a word', { raw: e('groq says slow down', { status: 429 }) }, 'ai', MESSAGES.aiRate, true],
  ['429 from GitHub', { raw: e('API rate limit exceeded', { status: 429 }) }, 'github', MESSAGES.ghRate, true],
  ['bare 429', { raw: e('Too Many Requests', { status: 429 }) }, 'server', MESSAGES.rate, true],
  ['403 rate limit is authentication first', { raw: e('API rate limit exceeded', { status: 403 }) }, 'auth', MESSAGES.authFailed, false],
  ['409', { raw: e('Conflict', { status: 409 }) }, 'github', MESSAGES.conflict, true],
  ['fast-forward text', { raw: e('Update is not a fast-forward', { status: 422 }) }, 'github', MESSAGES.conflict, true],
  ['sha as a word', { raw: e('sha does not match', { status: 422 }) }, 'github', MESSAGES.conflict, true],
  ['"share" is not sha', { raw: e('Could not share this post', { status: 400 }) }, 'server', 'Could not share this post', false],
  ['"shape" is not sha', { raw: e('Unknown shape family', { status: 400 }) }, 'server', 'Unknown shape family', false],
  ['AI_PARSE without status', { raw: e('cut', { code: 'AI_PARSE' }) }, 'ai', MESSAGES.aiParse, false],
  ['AI_REFUSAL with message', { raw: e('The model refused.', { code: 'AI_REFUSAL' }) }, 'ai', 'The model refused.', false],
  ['AI code without message', { raw: e('', { code: 'AI_TIMEOUT' }) }, 'ai', MESSAGES.aiFailed, false],
  ['no key', { raw: e('No API key for openai', { status: 400 }) }, 'ai', MESSAGES.aiNoKey, false],
  ['sent without a key: a 401 is the missing key', { raw: e('invalid x-api-key', { status: 401, provider: 'anthropic', code: 'AI_HTTP', noKey: true }) }, 'ai', MESSAGES.aiNoKey, false],
  ['sent without a key: a 403', { raw: e('unregistered callers', { status: 403, provider: 'google', noKey: true }) }, 'ai', MESSAGES.aiNoKey, false],
  ['fetch failure on the way to the AI provider', { raw: Object.assign(new TypeError('Failed to fetch'), { provider: 'groq' }) }, 'network', MESSAGES.aiNetwork, true],
  ['github not configured', { raw: e('GitHub not configured', { status: 400 }) }, 'auth', MESSAGES.ghNotConnected, false],
  ['503 from an AI provider', { raw: e('OpenAI is overloaded', { status: 503 }) }, 'ai', MESSAGES.aiUnavailable, true],
  ['503 with an AI code', { raw: e('busy', { status: 503, code: 'AI_UNAVAILABLE' }) }, 'ai', MESSAGES.aiUnavailable, true],
  ['503 from GitHub', { raw: e('GitHub 503', { status: 503 }) }, 'github', MESSAGES.ghUnavailable, true],
  ['503 from the router itself', { raw: e('Video upload needs a backend', { status: 503, code: 'VIDEO_LOCAL_ONLY' }) }, 'server', MESSAGES.server, true],
  ['502', { raw: e('Bad gateway', { status: 502 }) }, 'ai', MESSAGES.aiUpstream, true],
  ['422 refusal', { raw: e('The model cannot help with that', { status: 422 }) }, 'ai', 'The model cannot help with that', false],
  ['500', { raw: e('boom', { status: 500 }) }, 'server', MESSAGES.server, true],
  ['400 shows its message', { raw: e('Title required', { status: 400 }) }, 'server', 'Title required', false],
  ['status given beside an empty failure', { status: 418, raw: null }, 'server', 'HTTP 418', false],
];

test('classifyError: statuses, codes and messages', () => {
  for (const [label, input, kind, message, retry] of CASES) {
    const c = classifyError(input);
    assert.ok(c instanceof ClassifiedError, label);
    assert.equal(c.kind, kind, label);
    assert.equal(c.message, message, label);
    assert.equal(c.retry === true, retry, label);
    if (!retry) assert.equal('retry' in c, false, label);
  }
});

// Failures the seams marked with where they came from: the repository host or the device's storage.
const gh = (message, extra = {}) => e(message, { service: 'github', ...extra });
const SOURCED = [
  ['403 rate limit with its headers', { raw: gh('API rate limit exceeded for user ID 1.', { status: 403, code: CODES.rateLimit, rateLimit: { resetAt: null } }) }, 'github', MESSAGES.ghRate, true],
  ['403 rate limit without its headers', { raw: gh('API rate limit exceeded', { status: 403 }) }, 'github', MESSAGES.ghRate, true],
  ['403 secondary limit', { raw: gh('You have exceeded a secondary rate limit.', { status: 403 }) }, 'github', MESSAGES.ghRate, true],
  ['403 refusal from the host', { raw: gh('Resource not accessible by integration', { status: 403 }) }, 'auth', MESSAGES.ghAuth, false],
  ['401 from the host', { raw: gh('Bad credentials', { status: 401 }) }, 'auth', MESSAGES.ghAuth, false],
  ['502 with an HTML body from the host', { raw: gh('GitHub 502', { status: 502 }) }, 'github', 'GitHub had a problem answering (HTTP 502) — try again in a moment.', true],
  ['500 from the host', { raw: gh('Server Error', { status: 500 }) }, 'github', 'GitHub had a problem answering (HTTP 500) — try again in a moment.', true],
  ['503 from the host', { raw: gh('Server Error', { status: 503 }) }, 'github', MESSAGES.ghUnavailable, true],
  ['no answer from the host', { raw: Object.assign(new TypeError('Failed to fetch'), { service: 'github' }) }, 'network', MESSAGES.network, true],
  ['the time limit', { raw: gh('GitHub did not answer within 60 s (PATCH /x)', { code: CODES.timeout }) }, 'network', MESSAGES.ghTimeout, true],
  ['a lost answer never confirmed', { raw: gh('GitHub did not confirm the branch update', { code: CODES.unconfirmed }) }, 'github', MESSAGES.ghUnconfirmed, true],
  ['a cancel', { raw: gh('Cancelled', { code: CODES.cancelled, name: 'AbortError' }) }, 'server', MESSAGES.cancelled, true],
  ['storage full', { raw: e('QuotaExceededError: The quota has been exceeded.', { code: CODES.storageFull }) }, 'storage', MESSAGES.storageFull, true],
  ['database blocked', { raw: e('UnknownError: The user denied permission.', { code: CODES.storageBlocked }) }, 'storage', MESSAGES.storageBlocked, false],
  ['a failed local write', { raw: e('DataCloneError: could not be cloned.', { code: CODES.storageFailed }) }, 'storage', MESSAGES.storageFailed, true],
  ['a database a newer build upgraded', { raw: e('VersionError: The requested version (5) is less than the existing version (6).', { code: CODES.storageNewer }) },
    'storage', 'A newer version of Vellumry updated this browser\'s data — reload to update', false],
  ['a store closed by signing out', { raw: e('Signed out — nothing more is kept in this browser.', { code: CODES.storageClosed }) }, 'auth', MESSAGES.signedOut, false],
  ['a request after signing out', { raw: e('Signed out — set Vellumry up again to go on.', { code: CODES.signedOut, status: 401 }) }, 'auth', MESSAGES.signedOut, false],
];

test('classifyError: failures told by what failed, never naming another service', () => {
  for (const [label, input, kind, message, retry] of SOURCED) {
    const c = classifyError(input);
    assert.equal(c.kind, kind, label);
    assert.equal(c.message, message, label);
    assert.equal(c.retry === true, retry, label);
    if (input.raw.service === 'github') assert.doesNotMatch(c.message, /\bAI\b/, label + ': the AI is not blamed');
    if (kind === 'storage') assert.doesNotMatch(c.message, /GitHub|connection/, label + ': the device, not the network');
  }
});

test('a rate limit with its reset names the time and how long to wait', () => {
  const now = new Date(2026, 4, 2, 13, 35, 10).getTime();
  const at = new Date(2026, 4, 2, 14, 5, 0).getTime();
  assert.equal(ghRateText(at, now), 'GitHub’s rate limit is used up — it resets at 14:05 (in about 30 minutes). Wait until then, then retry.');
  assert.match(ghRateText(now + 20000, now), /\(in under a minute\)/);
  assert.equal(ghRateText(null, now), MESSAGES.ghRate);
  const c = classifyError({ raw: gh('API rate limit exceeded', { status: 403, code: CODES.rateLimit, rateLimit: { resetAt: Date.now() + 45 * 60000 } }) });
  assert.match(c.message, /^GitHub’s rate limit is used up — it resets at \d\d:\d\d \(in about 45 minutes\)/);
});

test('classifyError: detail, status and code fields', () => {
  const c = classifyError({ raw: e('not found: /x', { status: 404, code: 'X1' }) });
  assert.equal(c.detail, 'not found: /x');
  assert.equal(c.status, 404);
  assert.equal(c.code, 'X1');
  assert.equal(classifyError({ raw: e('y'.repeat(900), { status: 500 }) }).detail.length, 400);
  assert.equal(classifyError({ status: 500 }).detail, 'HTTP 500');
  assert.equal(classifyError({ raw: new TypeError('Failed to fetch') }).status, 0);
  for (const raw of [e('x', { status: 401, code: 'AI_HTTP', noKey: true }), e('No API key', { status: 400 }), e('', { code: 'AI_NO_KEY' })]) {
    assert.equal(classifyError({ raw }).code, 'AI_NO_KEY', raw.message);
  }
});

test('classifyError: a chunk that did not load, and any fetch failure while offline, in plain words with no address', () => {
  const chunk = 'https://studio.example/chunks/prepublish-YBWETFMP.js';
  const cases = [
    // [label, raw, online, message]
    ['Chromium, online', new TypeError('Failed to fetch dynamically imported module: ' + chunk), true, MESSAGES.moduleLoad],
    ['Chromium, offline', new TypeError('Failed to fetch dynamically imported module: ' + chunk), false, MESSAGES.offline],
    ['WebKit, online', new TypeError('Importing a module script failed.'), true, MESSAGES.moduleLoad],
    ['Firefox, online', new TypeError('error loading dynamically imported module: ' + chunk), true, MESSAGES.moduleLoad],
    ['GitHub unreachable, offline', Object.assign(new TypeError('Failed to fetch'), { service: 'github' }), false, MESSAGES.offline],
    ['AI provider unreachable, offline', Object.assign(new TypeError('Failed to fetch'), { provider: 'groq' }), false, MESSAGES.offline],
  ];
  for (const [label, raw, online, message] of cases) {
    const c = classifyError({ raw, online });
    assert.deepEqual([c.kind, c.message, c.detail, c.retry], ['network', message, '', true], label);
  }
  // an answer with a status came over the network: being offline now does not explain it
  assert.equal(classifyError({ raw: e('Conflict', { status: 409 }), online: false }).message, MESSAGES.conflict);
  assert.equal(classifyError({ raw: new TypeError('Failed to fetch'), online: true }).message, MESSAGES.network);
});

test('classifyError: a post changed on GitHub keeps its own words, what changed and what is there now', () => {
  const current = { post: 'a'.repeat(40), sidecar: null };
  const changes = [{ file: 'post', kind: 'changed', at: '2026-05-01T11:55:00Z' }];
  const c = classifyError({ raw: e('“x” changed on GitHub since it was read here: the post file was changed. Nothing was written.', { status: 409, code: 'POST_CHANGED', changes, current }) });
  assert.equal(c.kind, 'changed');
  assert.equal(c.message, '“x” changed on GitHub since it was read here: the post file was changed. Nothing was written.');
  assert.deepEqual([c.code, c.status, c.changes, c.current], ['POST_CHANGED', 409, changes, current]);
  assert.equal(classifyError({ raw: e('Update is not a fast forward', { status: 422 }) }).message, MESSAGES.conflict, 'other conflicts as before');
});

test('api: the router answer unchanged, failures classified, still-loading before the engine', async () => {
  const win = {};
  const api = makeApi(win);
  await assert.rejects(api('/drafts'), (err) => err instanceof ClassifiedError && err.kind === 'network'
    && err.retry === true && err.message === STILL_LOADING && err.detail === STILL_LOADING);
  const reply = { a: 1 };
  const seen = [];
  win.__studioApi = async (path, opts) => { seen.push([path, opts]); if (path === '/bad') throw e('not found: /bad', { status: 404 }); return reply; };
  const opts = { method: 'POST', body: '{}' };
  assert.equal(await api('/x', opts), reply);
  assert.deepEqual(seen[0], ['/x', opts]);
  await assert.rejects(api('/bad'), (err) => err.kind === 'github' && err.detail === 'not found: /bad' && err.status === 404);
});

test('esc escapes the five markup characters, tico draws sprite icons or wraps a glyph', () => {
  assert.equal(esc(`<a href="x" title='y'>&</a>`), '&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;');
  assert.equal(esc(null), '');
  assert.equal(esc(42), '42');
  assert.equal(tico('home'), '<svg class="tico" aria-hidden="true" focusable="false"><use href="#ti-home"></use></svg>');
  assert.match(tico('arrow-left', 'big'), /class="tico big"/);
  assert.equal(tico('✦'), '<span class="ic" aria-hidden="true">✦</span>');
  assert.equal(tico('Home"><script>'), '<span class="ic" aria-hidden="true">Home&quot;&gt;&lt;script&gt;</span>');
});

test('model-switched text names the provider and both models, with fallbacks', () => {
  assert.equal(modelSwitchedText({ provider: 'google', from: 'g-1', to: 'g-2' }), 'Gemini retired g-1 — switched to g-2.');
  assert.equal(modelSwitchedText({ provider: 'acme' }), 'acme retired the old model — switched to a current one.');
  assert.equal(modelSwitchedText({}), 'The provider retired the old model — switched to a current one.');
});
