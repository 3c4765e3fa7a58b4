// Device-flow sign-in against the loopback relay, with a fake clock.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startRelayStandin, pending, slowDown, expiredToken, denied, granted } from '../support/relay-standin.js';
import { makeDeviceAuth } from '../../src/seams/deviceAuth.js';

let relay;
const defaults = { device_code: 'dev-code-1', user_code: 'WDJB-MJHT', verification_uri: 'https://github.example.invalid/login/device', expires_in: 900, interval: 5 };

before(async () => { relay = await startRelayStandin(); });
after(() => relay.close());
beforeEach(() => {
  relay.clearLog();
  relay.script.code.length = 0;
  relay.script.token.length = 0;
  relay.script.codeFields = { ...defaults };
});

function fakeClock() {
  const waits = [];
  return { waits, sleep: async (ms) => { waits.push(ms); }, total: () => waits.reduce((a, b) => a + b, 0) };
}
const auth = (over = {}) => makeDeviceAuth({ clientId: relay.clientId, relayBase: relay.url, ...over });
const tokenPolls = () => relay.requests.filter((r) => r.body?.step === 'token').length;

test('a sign-in shows the code, waits the interval before each poll and returns the token', async () => {
  const clock = fakeClock();
  relay.script.token.push(pending(), pending(), granted('gho_abc', 'public_repo'));
  const seen = [];
  const res = await auth().authorize({ onCode: (c) => seen.push(c), sleep: clock.sleep });
  assert.deepEqual(res, { token: 'gho_abc', scope: 'public_repo' });
  assert.deepEqual(seen, [{ userCode: 'WDJB-MJHT', verificationUri: defaults.verification_uri, expiresIn: 900 }]);
  assert.deepEqual(clock.waits, [5000, 5000, 5000]);
  const [code, poll] = relay.requests;
  assert.equal(code.headers['content-type'], 'application/json');
  assert.deepEqual(code.body, { step: 'code', params: { client_id: relay.clientId, scope: 'public_repo' } });
  assert.deepEqual(poll.body, {
    step: 'token',
    params: { client_id: relay.clientId, device_code: 'dev-code-1', grant_type: 'urn:ietf:params:oauth:grant-type:device_code' },
  });
});

test('without interval or expiry: 5 s apart, giving up after 900 s of waiting', async () => {
  relay.script.codeFields = { device_code: 'dev-code-1', user_code: 'AAAA-BBBB', verification_uri: 'https://x.invalid/d' };
  const clock = fakeClock();
  await assert.rejects(auth().authorize({ sleep: clock.sleep }),
    { kind: 'expired_token', message: 'The code expired — start sign-in again.' });
  assert.ok(clock.waits.every((w) => w === 5000));
  assert.equal(clock.total(), 900000);
  assert.equal(tokenPolls(), 180);
});

test('the host interval and expiry are taken from the code answer', async () => {
  relay.script.codeFields = { ...defaults, interval: 7, expires_in: 20 };
  const clock = fakeClock();
  await assert.rejects(auth().authorize({ sleep: clock.sleep }), { kind: 'expired_token' });
  assert.deepEqual(clock.waits, [7000, 7000, 7000]);
  assert.equal(tokenPolls(), 3);
});

test('slow_down adds 5 s, or takes the interval it names', async () => {
  const cases = [
    [[slowDown(), slowDown(), granted()], [5000, 10000, 15000]],
    [[slowDown(12), pending(), granted()], [5000, 12000, 12000]],
    [[slowDown(), slowDown(3), slowDown(), granted()], [5000, 10000, 3000, 8000]],
  ];
  for (const [answers, waits] of cases) {
    relay.script.token.length = 0;
    relay.script.token.push(...answers);
    const clock = fakeClock();
    await auth().authorize({ sleep: clock.sleep });
    assert.deepEqual(clock.waits, waits);
  }
});

test('token-step failures end the flow with their kind and message', async () => {
  const cases = [
    [expiredToken(), 'expired_token', 'The code expired — start sign-in again.'],
    [denied(400), 'access_denied', 'Sign-in was cancelled.'],
    [{ json: { error: 'unsupported_grant_type', error_description: 'Unsupported grant type.' } }, 'unsupported_grant_type', 'Unsupported grant type.'],
    [{ json: { error: 'odd_error' } }, 'odd_error', 'odd_error'],
    [{ json: {} }, 'failed', 'Sign-in failed.'],
    [{ status: 502, text: '<html>Bad gateway</html>' }, 'relay', 'The sign-in service is unavailable right now (HTTP 502). Please try again in a moment.'],
    [{ status: 500, json: ['not', 'an', 'object'] }, 'relay', 'The sign-in service is unavailable right now (HTTP 500). Please try again in a moment.'],
    [{ drop: true }, 'network', 'Could not reach the sign-in service — check your connection, then try again.'],
  ];
  for (const [answer, kind, message] of cases) {
    relay.script.token.length = 0;
    relay.script.token.push(answer);
    await assert.rejects(auth().authorize({ sleep: fakeClock().sleep }), (e) => {
      assert.equal(e.kind, kind);
      assert.equal(e.message, message);
      return true;
    });
  }
});

test('a relay error answer carries its status', async () => {
  relay.script.code.push({ status: 503, text: 'Service Unavailable' });
  await assert.rejects(auth().requestCode(), { kind: 'relay', status: 503 });
});

test('starting fails clearly: no client id, host error, no device code, unreachable relay', async () => {
  await assert.rejects(auth({ clientId: '' }).authorize({ sleep: fakeClock().sleep }),
    { kind: 'config', message: 'Device sign-in is not configured.' });
  assert.equal(relay.requests.length, 0);
  const cases = [
    [{ status: 400, json: { error: 'unauthorized_client', error_description: 'Device flow is disabled for this app.' } }, 'Device flow is disabled for this app.'],
    [{ json: { error: 'unauthorized_client' } }, 'unauthorized_client'],
    [{ json: { user_code: 'X' } }, 'Could not start sign-in.'],
  ];
  for (const [answer, message] of cases) {
    relay.script.code.push(answer);
    await assert.rejects(auth().authorize({ sleep: fakeClock().sleep }), { kind: 'start', message });
  }
  const closed = await startRelayStandin();
  const url = closed.url;
  await closed.close();
  await assert.rejects(auth({ relayBase: url }).requestCode(), { kind: 'network' });
});

test('pollOnce reports pending, slow_down and the token with its scope', async () => {
  const a = auth({ scope: 'repo' });
  relay.script.token.push(pending(), slowDown(9), slowDown(), granted('t1', ''));
  assert.deepEqual(await a.pollOnce('dev-code-1'), { status: 'pending' });
  assert.deepEqual(await a.pollOnce('dev-code-1'), { status: 'slow_down', interval: 9 });
  assert.deepEqual(await a.pollOnce('dev-code-1'), { status: 'slow_down', interval: null });
  assert.deepEqual(await a.pollOnce('dev-code-1'), { status: 'ok', token: 't1', scope: 'repo' });
  await assert.rejects(a.pollOnce('wrong-code'), { kind: 'incorrect_device_code' });
});

test('an abort stops the flow, also while waiting on the default timer', async () => {
  const ctl = new AbortController();
  const clock = fakeClock();
  const sleep = async (ms) => { await clock.sleep(ms); if (clock.waits.length === 2) ctl.abort(); };
  await assert.rejects(auth().authorize({ sleep, signal: ctl.signal }), { kind: 'aborted', message: 'Sign-in cancelled.' });
  assert.equal(tokenPolls(), 1);

  relay.clearLog();
  const ctl2 = new AbortController();
  const flow = auth().authorize({ signal: ctl2.signal, onCode: () => setImmediate(() => ctl2.abort()) });
  await assert.rejects(flow, { kind: 'aborted' });
  assert.equal(tokenPolls(), 0);
});

test('the relay stand-in answers cross-origin preflights', async () => {
  const res = await fetch(relay.url, {
    method: 'OPTIONS',
    headers: { Origin: 'vellumry://localhost', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type' },
  });
  assert.equal(res.status, 204);
  assert.equal(res.headers.get('access-control-allow-origin'), 'vellumry://localhost');
  assert.match(res.headers.get('access-control-allow-headers'), /Content-Type/);
});
