// Loopback HTTPS server for the native host's tests: a throw-away certificate for localhost,
// two ports (for cross-origin redirects), scripted answers, and a log of what arrived.
// Prints one JSON line {port, port2, ca} on standard output once it listens.
//   node native-https-server.mjs [--dir DIR] [--plan FILE]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

function option(name) {
  const at = process.argv.indexOf(name);
  return at > 0 ? process.argv[at + 1] : undefined;
}

const dir = option('--dir') || mkdtempSync(join(tmpdir(), 'vellumry-https-'));
const planFile = option('--plan');
const keyFile = join(dir, 'key.pem');
const certFile = join(dir, 'cert.pem');
execFileSync('openssl', [
  'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
  '-days', '2', '-subj', '/CN=localhost', '-addext', 'subjectAltName=DNS:localhost',
  '-addext', 'basicConstraints=critical,CA:TRUE', '-keyout', keyFile, '-out', certFile,
], { stdio: 'ignore' });

const state = { connections: 0, closedEarly: 0, reports: [], requests: [], gateOpen: false, waiting: [] };
const ports = {};

function readBody(req) {
  return new Promise((resolve, reject) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => resolve(Buffer.concat(parts)));
    req.on('error', reject);
  });
}

function json(res, status, value, headers = {}) {
  res.writeHead(status, { 'content-type': 'application/json', ...headers });
  res.end(JSON.stringify(value));
}

const routes = {
  'GET /hello': (req, res) => {
    res.writeHead(200, { 'content-type': 'text/plain', 'x-test': 'loopback' });
    res.end('hello from loopback');
  },
  'GET /status': (req, res, url) => {
    const code = Number(url.searchParams.get('code') || 200);
    res.writeHead(code, 'Custom Reason', { 'x-status': String(code) });
    res.end(code === 204 || code === 304 ? undefined : `status ${code}`);
  },
  'GET /chunked': async (req, res) => {
    res.writeHead(200, { 'content-type': 'text/plain' });
    for (let i = 0; i < 5; i++) {
      res.write(`chunk-${i}\n`);
      // a gap so the chunks leave as separate writes; the readers read to the end, however long that takes
      await new Promise((r) => setTimeout(r, 15));
    }
    res.end();
  },
  'GET /big': (req, res, url) => {
    const n = Number(url.searchParams.get('n') || 0);
    const body = Buffer.alloc(n);
    for (let i = 0; i < n; i++) body[i] = i % 251;
    res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': n });
    res.end(body);
  },
  'GET /gzip': (req, res) => {
    res.writeHead(200, { 'content-type': 'text/plain', 'content-encoding': 'gzip' });
    res.end(gzipSync(Buffer.from('squeezed text '.repeat(50))));
  },
  'GET /redirect': (req, res, url) => {
    const hops = Number(url.searchParams.get('hops') || 1);
    const code = Number(url.searchParams.get('code') || 302);
    const to = url.searchParams.get('to') || '/hello';
    const next = hops > 1 ? `/redirect?hops=${hops - 1}&code=${code}&to=${encodeURIComponent(to)}` : to;
    res.writeHead(code, { location: next });
    res.end('moved');
  },
  'POST /redirect': async (req, res, url) => {
    await readBody(req);
    res.writeHead(Number(url.searchParams.get('code') || 303), { location: url.searchParams.get('to') || '/echo' });
    res.end();
  },
  'GET /redirect-out': (req, res) => {
    res.writeHead(302, { location: `https://127.0.0.1:${ports.port}/hello` });
    res.end();
  },
  'GET /redirect-other-port': (req, res) => {
    res.writeHead(302, { location: `https://localhost:${ports.port2}/echo` });
    res.end();
  },
  'GET /stall': (req, res) => {
    res.writeHead(200, { 'content-type': 'application/octet-stream' });
    res.write(Buffer.alloc(1000, 7));
    res.on('close', () => {
      if (!res.writableEnded) state.closedEarly++;
    });
  },
  // a slow server: the request is held, unanswered, until the client gives up on it
  'GET /hold': () => {},
  'GET /echo': async (req, res) => echo(req, res),
  'POST /echo': async (req, res) => echo(req, res),
  'PUT /echo': async (req, res) => echo(req, res),
  'GET /stats': (req, res) => json(res, 200, { connections: state.connections, closedEarly: state.closedEarly, requests: state.requests }),
  'GET /ports': (req, res) => json(res, 200, ports),
  'GET /plan': (req, res) => json(res, 200, planFile ? JSON.parse(readFileSync(planFile, 'utf8')) : {}),
  'POST /report': async (req, res) => {
    const body = await readBody(req);
    state.reports.push(JSON.parse(body.toString('utf8')));
    json(res, 200, { ok: true });
  },
  'GET /reports': (req, res) => json(res, 200, state.reports),
  // held until the test opens the gate
  'GET /gate': (req, res) => {
    if (state.gateOpen) return json(res, 200, { open: true });
    state.waiting.push(() => json(res, 200, { open: true }));
  },
  'GET /open-gate': (req, res) => {
    state.gateOpen = true;
    for (const answer of state.waiting.splice(0)) answer();
    json(res, 200, { open: true });
  },
  // A video player's page (on the second port) with a frame of another origin inside it
  'GET /player': (req, res) => {
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    res.end(`<!doctype html><title>Player</title><p>Playing</p>
<iframe src="https://localhost:${ports.port}/player-inner"></iframe>
<script>parent.postMessage({ player: 'ready', webkit: typeof window.webkit }, '*');</script>`);
  },
  'GET /player-inner': (req, res) => {
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    res.end(`<!doctype html><title>Inside the player</title>
<script>top.postMessage({ player: 'inner', webkit: typeof window.webkit }, '*');</script>`);
  },
};

async function echo(req, res) {
  const body = await readBody(req);
  json(res, 200, { method: req.method, url: req.url, headers: req.headers, body: body.toString('utf8'), length: body.length });
}

function handle(req, res) {
  const url = new URL(req.url, 'https://localhost');
  state.requests.push(`${req.method} ${url.pathname}`);
  const route = routes[`${req.method} ${url.pathname}`];
  if (!route) return json(res, 404, { error: 'no such route' });
  Promise.resolve(route(req, res, url)).catch((e) => {
    if (!res.headersSent) json(res, 500, { error: String(e) });
  });
}

const tls = { key: readFileSync(keyFile), cert: readFileSync(certFile) };
const listen = (server) => new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
const servers = [createServer(tls, handle), createServer(tls, handle)];
for (const s of servers) s.on('connection', () => state.connections++);
ports.port = await listen(servers[0]);
ports.port2 = await listen(servers[1]);
writeFileSync(join(dir, 'ports.json'), JSON.stringify(ports));
process.stdout.write(JSON.stringify({ port: ports.port, port2: ports.port2, ca: certFile }) + '\n');
process.on('SIGTERM', () => process.exit(0));
