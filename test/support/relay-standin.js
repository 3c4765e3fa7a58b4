// The device-flow sign-in relay on loopback: POST {step, params}, answered from a script.
import { createServer } from 'node:http';

// A scripted answer: {json, status} (status 200 by default), {text, status} for a non-JSON body, or {drop: true}.
export const pending = () => ({ json: { error: 'authorization_pending', error_description: 'The authorization request is still pending.' } });
export const slowDown = (interval) => ({ json: { error: 'slow_down', error_description: 'Too many requests.', ...(interval ? { interval } : {}) } });
export const expiredToken = () => ({ json: { error: 'expired_token', error_description: 'The device code has expired.' } });
export const denied = (status = 200) => ({ status, json: { error: 'access_denied', error_description: 'The user has denied your application access.' } });
export const granted = (token = 'gho_standin_token', scope = 'public_repo') => ({ json: { access_token: token, token_type: 'bearer', scope } });

// options: {clientId, code: fields of the code answer, path, port}
export async function startRelayStandin(options = {}) {
  const clientId = options.clientId || 'Zq71mWkT4hRbXa9cNd2E';
  const path = options.path || '/.netlify/functions/gh-device';
  const script = {
    code: [], // answers to step "code"; when empty, a fresh device code
    token: [], // answers to step "token"; when empty, authorization_pending
    codeFields: {
      device_code: 'dev-code-1', user_code: 'WDJB-MJHT', verification_uri: 'https://github.example.invalid/login/device',
      expires_in: 900, interval: 5, ...options.code,
    },
  };
  const requests = [];

  function answer(res, a, origin) {
    const cors = { 'access-control-allow-origin': origin || '*', vary: 'Origin' };
    if (a.drop) {
      res.socket.destroy();
      return;
    }
    if (a.text != null) {
      res.writeHead(a.status || 200, { ...cors, 'content-type': 'text/html' });
      res.end(a.text);
      return;
    }
    const text = JSON.stringify(a.json ?? {});
    res.writeHead(a.status || 200, { ...cors, 'content-type': 'application/json' });
    res.end(text);
  }

  const server = createServer(async (req, res) => {
    const origin = req.headers.origin;
    if (req.method === 'OPTIONS') {
      requests.push({ method: 'OPTIONS', path: req.url, headers: { ...req.headers } });
      res.writeHead(204, {
        'access-control-allow-origin': origin || '*', 'access-control-allow-methods': 'POST, OPTIONS',
        'access-control-allow-headers': 'Content-Type', 'access-control-max-age': '86400', vary: 'Origin',
      });
      res.end();
      return;
    }
    const chunks = [];
    for await (const c of req) chunks.push(c);
    let body = null;
    try { body = JSON.parse(Buffer.concat(chunks).toString() || 'null'); } catch {}
    const entry = { method: req.method, path: req.url, headers: { ...req.headers }, body, at: Date.now() };
    requests.push(entry);
    if (req.method !== 'POST' || new URL(req.url, 'http://relay').pathname !== path) {
      answer(res, { status: 404, json: { error: 'not_found' } }, origin);
      return;
    }
    const step = body?.step;
    const params = body?.params || {};
    if (step !== 'code' && step !== 'token') {
      answer(res, { status: 400, json: { error: 'bad_step', error_description: 'step must be code or token' } }, origin);
      return;
    }
    if (params.client_id !== clientId) {
      answer(res, { status: 200, json: { error: 'incorrect_client_credentials', error_description: 'The client_id is not valid.' } }, origin);
      return;
    }
    if (step === 'code') {
      answer(res, script.code.length ? script.code.shift() : { json: script.codeFields }, origin);
      return;
    }
    if (params.grant_type !== 'urn:ietf:params:oauth:grant-type:device_code') {
      answer(res, { json: { error: 'unsupported_grant_type', error_description: 'Unsupported grant type.' } }, origin);
      return;
    }
    if (params.device_code !== script.codeFields.device_code) {
      answer(res, { json: { error: 'incorrect_device_code', error_description: 'The device_code provided is not valid.' } }, origin);
      return;
    }
    answer(res, script.token.length ? script.token.shift() : pending(), origin);
  });
  await new Promise((resolve) => server.listen(options.port || 0, '127.0.0.1', resolve));
  const port = server.address().port;
  return {
    url: 'http://127.0.0.1:' + port + path,
    origin: 'http://127.0.0.1:' + port,
    clientId,
    script,
    requests,
    clearLog: () => { requests.length = 0; },
    close: async () => {
      await new Promise((resolve) => server.close(resolve));
      server.closeAllConnections?.();
    },
  };
}
