// Crossref's public works interface on loopback: GET /works/{doi} answers the work record in the
// service's envelope, an unknown DOI the service's plain-text 404.
import { createServer } from 'node:http';

// A work record in Crossref's shape, with the fields a reference is built from.
export function workRecord(fields = {}) {
  return {
    indexed: { 'date-parts': [[2026, 1, 5]], 'date-time': '2026-01-05T10:12:03Z', timestamp: 1767607923000 },
    'reference-count': 31,
    publisher: 'Standin Press',
    'content-domain': { domain: [], 'crossmark-restriction': false },
    'short-container-title': [],
    DOI: '10.5555/standin.1',
    type: 'journal-article',
    created: { 'date-parts': [[2020, 2, 1]], 'date-time': '2020-02-01T00:00:00Z', timestamp: 1580515200000 },
    source: 'Crossref',
    'is-referenced-by-count': 4,
    title: ['A stand-in article'],
    prefix: '10.5555',
    member: '7822',
    'container-title': ['Journal of Stand-ins'],
    language: 'en',
    link: [],
    deposited: { 'date-parts': [[2020, 2, 2]], 'date-time': '2020-02-02T00:00:00Z', timestamp: 1580601600000 },
    score: 1,
    resource: { primary: { URL: 'https://example.invalid/article' } },
    issued: { 'date-parts': [[2020, 3]] },
    'references-count': 31,
    URL: 'https://doi.org/10.5555/standin.1',
    ...fields,
  };
}

function decodeSegment(s) {
  try {
    return decodeURIComponent(s);
  } catch {
    return null;
  }
}

// script: {works: {doi: record}, slow: {doi: ms}, malformed: [doi], status: {doi: code}}
export async function startCrossrefStandin(script = {}) {
  const works = new Map(Object.entries(script.works || {}).map(([k, v]) => [k.toLowerCase(), v]));
  const slow = new Map(Object.entries(script.slow || {}).map(([k, v]) => [k.toLowerCase(), v]));
  const malformed = new Set((script.malformed || []).map((d) => d.toLowerCase()));
  const statuses = new Map(Object.entries(script.status || {}).map(([k, v]) => [k.toLowerCase(), v]));
  const requests = [];
  const timers = new Set();

  function notFound(res) {
    res.writeHead(404, { 'content-type': 'text/plain', 'access-control-allow-origin': '*' });
    res.end('Resource not found.');
  }

  function answer(req, res) {
    const raw = req.url || '/';
    const [path, query = ''] = raw.split('?');
    const params = new URLSearchParams(query);
    const m = /^\/works\/([^/]+)$/.exec(path);
    const doi = m ? decodeSegment(m[1]) : null;
    requests.push({ method: req.method, path, query: Object.fromEntries(params), accept: req.headers.accept || '', doi });
    if (req.method !== 'GET' || !doi) return notFound(res);
    const key = doi.toLowerCase();
    if (statuses.has(key)) {
      res.writeHead(statuses.get(key), { 'content-type': 'text/plain' });
      return res.end('Service unavailable.');
    }
    if (malformed.has(key)) {
      res.writeHead(200, { 'content-type': 'application/json' });
      return res.end('{"status":"ok","message-type":"work","message":{"title":["Cut off');
    }
    const record = works.get(key);
    if (!record) return notFound(res);
    res.writeHead(200, { 'content-type': 'application/json;charset=utf-8', 'access-control-allow-origin': '*' });
    res.end(JSON.stringify({ status: 'ok', 'message-type': 'work', 'message-version': '1.0.0', message: record }));
  }

  const server = createServer((req, res) => {
    const m = /^\/works\/([^/?]+)/.exec(req.url || '');
    const key = (m && decodeSegment(m[1])) || '';
    const wait = slow.get(key.toLowerCase());
    if (!wait) return answer(req, res);
    const t = setTimeout(() => {
      timers.delete(t);
      if (!res.destroyed) answer(req, res);
    }, wait);
    timers.add(t);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = 'http://127.0.0.1:' + server.address().port;

  return {
    origin,
    requests,
    async close() {
      for (const t of timers) clearTimeout(t);
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
