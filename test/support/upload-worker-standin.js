// The author's upload worker on loopback HTTPS: PUT / (bearer secret, X-Key) writes into the S3 stand-in's
// bucket; GET /list answers the bucket's objects ({videos} or a bare array); POST /image {prompt} answers
// {image, mimeType}. Scripted answers per route: script('list' | 'image' | 'put', {status, json} | {drop}).
import { createServer } from 'node:https';
import { loopbackCert, readBody, trustingFetch } from './s3-standin.js';

export const TINY_PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';

function json(res, status, value) {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(value));
}

export async function startUploadWorkerStandin({ secret = 'worker-secret', store, bucket = 'clips', listShape = 'object', corsOrigins = [] } = {}) {
  const tls = loopbackCert();
  const requests = [];
  const scripts = { put: [], list: [], image: [] };

  async function handle(req, res) {
    const body = await readBody(req);
    const path = new URL(req.url, 'https://127.0.0.1').pathname.replace(/\/+$/, '') || '/';
    // pages of the listed origins may call it, as the deployed worker allows its blog and studio
    const origin = req.headers.origin;
    if (origin && corsOrigins.includes(origin)) res.setHeader('access-control-allow-origin', origin);
    if (req.method === 'OPTIONS') {
      res.writeHead(204, { 'access-control-allow-methods': 'PUT, GET, POST', 'access-control-allow-headers': 'authorization, content-type, x-key', 'access-control-max-age': '3600' });
      return res.end();
    }
    requests.push({ method: req.method, path, headers: req.headers, body });
    if (req.headers.authorization !== 'Bearer ' + secret) return json(res, 401, { error: 'Unauthorised' });
    const route = req.method === 'PUT' && path === '/' ? 'put'
      : req.method === 'GET' && path === '/list' ? 'list'
        : req.method === 'POST' && path === '/image' ? 'image' : '';
    if (!route) return json(res, 404, { error: 'Not found' });
    const planned = scripts[route].shift();
    if (planned?.drop) return req.socket.destroy();
    if (planned) {
      res.writeHead(planned.status ?? 200, { 'content-type': 'application/json' });
      return res.end(planned.raw ?? JSON.stringify(planned.json ?? {}));
    }
    if (route === 'put') {
      const key = req.headers['x-key'];
      if (!key) return json(res, 400, { error: 'X-Key header is required' });
      store.putObject(bucket, key, body, req.headers['content-type']);
      return json(res, 200, { ok: true, key });
    }
    if (route === 'list') {
      const videos = store.listObjects(bucket);
      return json(res, 200, listShape === 'array' ? videos : { videos });
    }
    let prompt = '';
    try {
      prompt = JSON.parse(body.toString('utf8')).prompt;
    } catch {}
    if (!prompt) return json(res, 400, { error: 'prompt is required' });
    return json(res, 200, { image: TINY_PNG, mimeType: 'image/png' });
  }

  const server = createServer({ key: tls.key, cert: tls.cert }, (req, res) => {
    handle(req, res).catch((err) => json(res, 500, { error: err.message }));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `https://127.0.0.1:${server.address().port}`;
  const workerFetch = trustingFetch(tls.cert);
  return {
    origin,
    url: origin,
    secret,
    fetch: workerFetch,
    requests,
    script(route, answer) {
      scripts[route].push(answer);
    },
    async close() {
      await workerFetch.close();
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
