import { createServer } from 'node:http';

// A host in front of dist/: per-path answers for the test, a log of what reached it, and a switch that
// drops every connection, so the browser sees real network failures.
export async function startSwitchHost(upstreamUrl) {
  const host = { offline: false, answers: new Map(), hits: [] };
  const server = createServer(async (req, res) => {
    if (host.offline) {
      req.socket.destroy();
      return;
    }
    const path = new URL(req.url, 'http://x').pathname;
    host.hits.push(path);
    const own = host.answers.get(path);
    if (own) {
      res.writeHead(own.status || 200, { 'content-type': own.type || 'text/plain', 'cache-control': 'no-store' });
      res.end(own.body);
      return;
    }
    const upstream = await fetch(upstreamUrl + req.url, { method: req.method });
    const body = Buffer.from(await upstream.arrayBuffer());
    res.writeHead(upstream.status, { 'content-type': upstream.headers.get('content-type') || 'application/octet-stream', 'cache-control': 'no-store' });
    res.end(body);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  host.url = 'http://127.0.0.1:' + server.address().port;
  host.close = () => { server.closeAllConnections(); return new Promise((r) => server.close(r)); };
  host.reset = () => { host.offline = false; host.answers.clear(); host.hits.length = 0; };
  return host;
}
