// Connection rules: which failures never reached a server, which prove the token dead, and the blog address.
/* global __SERVICES__ */

const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
export const PAGES_DOMAIN = SERVICES.pagesDomain || 'github.io';

const NETWORK_WORDS = ['failed to fetch', 'networkerror', 'load failed', 'network request failed'];
const RATE_WORDS = ['rate limit', 'abuse detection', 'secondary rate'];
const DEAD_WORDS = ['bad credentials', 'requires authentication', 'token expired', 'token has expired'];

const messageOf = (err) => String((err && err.message) || '').toLowerCase();

export function isNetworkError(err) {
  if (!err) return false;
  if (typeof err.status === 'number' && err.status !== 0) return false;
  if (err.name === 'TypeError') return true;
  const m = messageOf(err);
  return NETWORK_WORDS.some((w) => m.includes(w));
}

export function isDeadToken(err) {
  if (!err) return false;
  if (isNetworkError(err)) return false;
  const m = messageOf(err);
  if (RATE_WORDS.some((w) => m.includes(w))) return false;
  if (err.status === 401) return true;
  if (DEAD_WORDS.some((w) => m.includes(w))) return true;
  const t = m.indexOf('token');
  return t >= 0 && m.indexOf('revoked', t + 5) >= 0;
}

// The default public address of the blog on the host's static-site hosting.
export function blogUrl({ owner, repo } = {}, domain = PAGES_DOMAIN) {
  const o = String(owner ?? '').trim().toLowerCase();
  const r = String(repo ?? '').trim();
  if (!o || !r) return '';
  return 'https://' + o + '.' + domain + '/' + encodeURIComponent(r) + '/';
}

// The Connect view's reachability line: the post list loading proves the repository answers.
export const BACKEND_STATUS = Object.freeze({
  checking: Object.freeze({ state: 'checking', text: 'Checking…', cls: '' }),
  ok: Object.freeze({ state: 'ok', text: '✓ Backend reachable', cls: 'ok' }),
  err: Object.freeze({ state: 'err', text: '✗ Not reachable', cls: 'err' }),
});

// api(path) is the router; never throws, and any failure (rejected token, no network, no router) reads as unreachable.
export async function checkBackend(api) {
  try {
    if (typeof api !== 'function') throw new Error('no router');
    await api('/posts');
    return BACKEND_STATUS.ok;
  } catch (error) {
    return { ...BACKEND_STATUS.err, error };
  }
}
