// Device-flow sign-in through the relay: a user code, then polling until the host hands out a token.

const GRANT = 'urn:ietf:params:oauth:grant-type:device_code';
const DEFAULT_INTERVAL_S = 5;
const DEFAULT_EXPIRY_S = 900;
const SLOW_DOWN_STEP_S = 5;

function authError(kind, message, extra = {}) {
  const err = new Error(message);
  err.kind = kind;
  Object.assign(err, extra);
  return err;
}

const expired = () => authError('expired_token', 'The code expired — start sign-in again.');
const aborted = () => authError('aborted', 'Sign-in cancelled.');

function timerSleep(ms, signal) {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) { reject(aborted()); return; }
    const t = setTimeout(() => { signal?.removeEventListener?.('abort', onAbort); resolve(); }, ms);
    function onAbort() { clearTimeout(t); reject(aborted()); }
    signal?.addEventListener?.('abort', onAbort, { once: true });
  });
}

const isObject = (v) => v != null && typeof v === 'object' && !Array.isArray(v);
const positive = (v) => (Number.isFinite(Number(v)) && Number(v) > 0 ? Number(v) : null);

// settings {clientId, relayBase, scope}; options: a fetch function or {fetch, sleep}.
export function makeDeviceAuth(settings = {}, options = {}) {
  const opts = typeof options === 'function' ? { fetch: options } : (options || {});
  const fetchFn = opts.fetch || settings.fetch || ((...a) => globalThis.fetch(...a));
  const clientId = String(settings.clientId || '').trim();
  const relayBase = String(settings.relayBase || '');
  const scope = String(settings.scope || 'public_repo');

  async function post(step, params, signal) {
    let res;
    try {
      res = await fetchFn(relayBase, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ step, params }),
        signal,
      });
    } catch (err) {
      if (signal?.aborted) throw aborted();
      throw authError('network', 'Could not reach the sign-in service — check your connection, then try again.', { cause: err });
    }
    let body;
    try { body = JSON.parse(await res.text()); } catch { body = null; }
    const status = res.status;
    const ok = status >= 200 && status < 300;
    if (isObject(body) && (ok || 'error' in body || 'access_token' in body || 'device_code' in body || 'user_code' in body)) {
      return body;
    }
    throw authError('relay', 'The sign-in service is unavailable right now (HTTP ' + (status || '?') + '). Please try again in a moment.',
      { status: status || 0 });
  }

  async function requestCode(signal) {
    if (!clientId) throw authError('config', 'Device sign-in is not configured.');
    const ans = await post('code', { client_id: clientId, scope }, signal);
    if (ans.error || !ans.device_code) {
      throw authError('start', String(ans.error_description || ans.error || 'Could not start sign-in.'));
    }
    return ans;
  }

  async function pollOnce(deviceCode, signal) {
    const ans = await post('token', { client_id: clientId, device_code: deviceCode, grant_type: GRANT }, signal);
    if (ans.access_token) return { status: 'ok', token: String(ans.access_token), scope: String(ans.scope || scope) };
    if (ans.error === 'authorization_pending') return { status: 'pending' };
    if (ans.error === 'slow_down') return { status: 'slow_down', interval: positive(ans.interval) };
    if (ans.error === 'expired_token') throw expired();
    if (ans.error === 'access_denied') throw authError('access_denied', 'Sign-in was cancelled.');
    throw authError(ans.error ? String(ans.error) : 'failed', String(ans.error_description || ans.error || 'Sign-in failed.'));
  }

  async function authorize({ onCode, sleep, signal } = {}) {
    const wait = sleep || opts.sleep || ((ms) => timerSleep(ms, signal));
    if (signal?.aborted) throw aborted();
    const code = await requestCode(signal);
    const interval0 = positive(code.interval) ?? DEFAULT_INTERVAL_S;
    const deadline = positive(code.expires_in) ?? DEFAULT_EXPIRY_S;
    if (typeof onCode === 'function') {
      onCode({ userCode: code.user_code, verificationUri: code.verification_uri, expiresIn: deadline });
    }
    let interval = interval0;
    let waited = 0;
    while (waited < deadline) {
      if (signal?.aborted) throw aborted();
      await wait(interval * 1000, signal);
      waited += interval;
      if (signal?.aborted) throw aborted();
      const r = await pollOnce(code.device_code, signal);
      if (r.status === 'ok') return { token: r.token, scope: r.scope };
      if (r.status === 'slow_down') interval = r.interval ?? interval + SLOW_DOWN_STEP_S;
    }
    throw expired();
  }

  return {
    requestCode: () => requestCode(),
    pollOnce: (deviceCode) => pollOnce(deviceCode),
    authorize,
  };
}
