import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { makeHostStandin } from '../support/native-host-standin.js';
import { makeCore } from '../../src/lib/native/core.js';
import { makeHttp, splitChunk } from '../../src/lib/native/http.js';
import { makeDialog } from '../../src/lib/native/dialog.js';
import { makeFs } from '../../src/lib/native/fs.js';
import { makeClipboard } from '../../src/lib/native/clipboard.js';

let server;
let base;
let connections = 0;
const closed = [];
const BYTES = Buffer.from(Array.from({ length: 256 }, (_, i) => i));

before(async () => {
  server = createServer(async (req, res) => {
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks);
    const path = new URL(req.url, 'http://x').pathname;
    if (path === '/text') return res.writeHead(200, 'Fine', { 'content-type': 'text/plain', 'x-custom': 'yes' }).end('hello');
    if (path === '/json') return res.writeHead(200, { 'content-type': 'application/json' }).end('{"a":1}');
    if (path === '/bytes') return res.writeHead(200).end(BYTES);
    if (path === '/empty') return res.writeHead(204).end();
    if (path === '/missing') return res.writeHead(404, { 'content-type': 'text/plain' }).end('nope');
    if (path === '/redirect') return res.writeHead(302, { location: '/text' }).end();
    if (path === '/echo') {
      return res.writeHead(200, { 'content-type': 'application/json' })
        .end(JSON.stringify({ method: req.method, headers: req.headers, body: body.toString('base64') }));
    }
    if (path === '/broken') {
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.write('part;');
      setTimeout(() => res.destroy(), 20);
      return;
    }
    if (path === '/hang') {
      res.on('close', () => closed.push('/hang'));
      return;
    }
    if (path === '/stream') {
      res.on('close', () => closed.push('/stream'));
      res.writeHead(200, { 'content-type': 'text/plain' });
      res.write('first;');
      return;
    }
    if (path === '/chunks') {
      res.writeHead(200, { 'content-type': 'text/plain' });
      for (let i = 0; i < 5; i++) {
        res.write(`part${i};`);
        await new Promise((r) => setTimeout(r, 5));
      }
      return res.end();
    }
    res.writeHead(500).end();
  });
  server.on('connection', () => connections++);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${server.address().port}`;
});

after(() => new Promise((r) => { server.closeAllConnections(); server.close(r); }));

function client(options = {}) {
  const host = makeHostStandin({ httpScope: [base], ...options });
  const { invoke } = makeCore({ win: { __VELLUMRY__: host.api } });
  return { host, invoke, ...makeHttp({ invoke }) };
}

test('splitChunk drops the marker byte', () => {
  const cases = [
    [[104, 105, 0], [104, 105], false],
    [[1], [], true],
    [[0], [], false],
    [new Uint8Array([7, 1]).buffer, [7], true],
    [[], [], true],
  ];
  for (const [input, data, done] of cases) {
    const got = splitChunk(input);
    assert.deepEqual([Array.from(got.data), got.done], [data, done]);
  }
  assert.throws(() => splitChunk('nope'));
});

test('responses carry status, status text, final URL and headers and read as text, JSON or bytes', async () => {
  const { fetch } = client();
  const text = await fetch(`${base}/text`);
  assert.equal(text.status, 200);
  assert.equal(text.statusText, 'Fine');
  assert.equal(text.ok, true);
  assert.equal(text.url, `${base}/text`);
  assert.equal(text.headers.get('x-custom'), 'yes');
  const copy = text.clone();
  assert.equal(copy.url, `${base}/text`);
  assert.equal(copy.clone().headers.get('x-custom'), 'yes');
  assert.equal(await text.text(), 'hello');
  assert.equal(await copy.text(), 'hello');
  assert.deepEqual(await (await fetch(`${base}/json`)).json(), { a: 1 });
  assert.deepEqual(Buffer.from(await (await fetch(`${base}/bytes`)).arrayBuffer()), BYTES);
  const moved = await fetch(`${base}/redirect`);
  assert.equal(moved.url, `${base}/text`);
  assert.equal(await moved.text(), 'hello');
});

test('an HTTP error status is an answer; 204 has no body', async () => {
  const { fetch } = client();
  const missing = await fetch(`${base}/missing`);
  assert.equal(missing.status, 404);
  assert.equal(await missing.text(), 'nope');
  const empty = await fetch(`${base}/empty`);
  assert.equal(empty.status, 204);
  assert.equal(empty.body, null);
});

test('method, headers and body reach the server; an empty body is not sent', async () => {
  const { fetch, host } = client();
  const res = await fetch(`${base}/echo`, { method: 'PUT', headers: { Authorization: 'Bearer t', 'X-A': '1' }, body: new Uint8Array([0, 255, 10]) });
  const seen = await res.json();
  assert.equal(seen.method, 'PUT');
  assert.equal(seen.headers.authorization, 'Bearer t');
  assert.equal(seen.headers['x-a'], '1');
  assert.deepEqual(Buffer.from(seen.body, 'base64'), Buffer.from([0, 255, 10]));
  const create = host.calls.find((c) => c.cmd === 'http:fetch');
  assert.deepEqual(Array.from(create.body), [0, 255, 10], 'the body travels as raw bytes');
  assert.ok(create.args.headers.every((p) => Array.isArray(p) && p.length === 2 && typeof p[1] === 'string'));

  const text = await (await fetch(`${base}/echo`, { method: 'POST', body: 'héllo' })).json();
  assert.equal(Buffer.from(text.body, 'base64').toString(), 'héllo');
  assert.match(text.headers['content-type'], /^text\/plain/);

  host.calls.length = 0;
  await (await fetch(`${base}/echo`, { method: 'POST', body: '' })).json();
  assert.equal(host.calls.find((c) => c.cmd === 'http:fetch').body, undefined);
});

test('a time limit given in milliseconds goes to the host with the request; anything else stays out', async () => {
  const { fetch, host } = client();
  for (const [timeout, sent] of [[900000, 900000], [undefined, undefined], [0, undefined], [-1, undefined], [1.5, undefined], ['60000', undefined]]) {
    host.calls.length = 0;
    await (await fetch(`${base}/text`, { timeout })).text();
    assert.equal(host.calls.find((c) => c.cmd === 'http:fetch').args.timeout, sent, String(timeout));
  }
});

test('the body streams chunk by chunk, one read command at a time', async () => {
  const { fetch, host } = client();
  const res = await fetch(`${base}/chunks`);
  const reader = res.body.getReader();
  const parts = [];
  for (;;) {
    const { value, done } = await reader.read();
    if (done) break;
    parts.push(Buffer.from(value).toString());
  }
  assert.equal(parts.join(''), 'part0;part1;part2;part3;part4;');
  assert.ok(parts.length > 1, 'more than one chunk');
  const reads = host.calls.filter((c) => c.cmd === 'http:fetch_read_body');
  assert.ok(reads.every((c) => c.raw));
  assert.equal(reads.length, parts.length + 1, 'one final empty read');
  assert.equal(host.responses.size, 0);
});

test('abort: before the call, during the exchange and while the body streams', async () => {
  const { fetch, host } = client();
  const early = new AbortController();
  early.abort();
  await assert.rejects(fetch(`${base}/text`, { signal: early.signal }), { name: 'AbortError' });
  assert.equal(host.calls.length, 0, 'nothing reaches the host');

  const during = new AbortController();
  const pending = fetch(`${base}/hang`, { signal: during.signal });
  while (!host.calls.some((c) => c.cmd === 'http:fetch_send')) await new Promise((r) => setTimeout(r, 5));
  during.abort();
  await assert.rejects(pending, { name: 'AbortError' });
  assert.ok(host.calls.some((c) => c.cmd === 'http:fetch_cancel'));
  for (let i = 0; i < 50 && !closed.includes('/hang'); i++) await new Promise((r) => setTimeout(r, 10));
  assert.ok(closed.includes('/hang'), 'the cancelled request closed its connection');

  closed.length = 0;
  host.calls.length = 0;
  const streaming = new AbortController();
  const res = await fetch(`${base}/stream`, { signal: streaming.signal });
  const reader = res.body.getReader();
  assert.equal(Buffer.from((await reader.read()).value).toString(), 'first;');
  const next = reader.read();
  streaming.abort();
  await assert.rejects(next, { name: 'AbortError' });
  const cmds = host.calls.map((c) => c.cmd);
  assert.ok(cmds.includes('http:fetch_cancel') && cmds.includes('http:fetch_cancel_body'), cmds.join());
  for (let i = 0; i < 50 && !closed.length; i++) await new Promise((r) => setTimeout(r, 10));
  assert.deepEqual(closed, ['/stream'], 'the server saw the connection end');

  const reason = new AbortController();
  reason.abort(new Error('stop now'));
  await assert.rejects(fetch(`${base}/text`, { signal: reason.signal }), /stop now/);
});

test('a failed connection or transfer rejects as a network failure, with the native message', async () => {
  const closedPort = await new Promise((resolve) => {
    const probe = createServer();
    probe.listen(0, '127.0.0.1', () => { const { port } = probe.address(); probe.close(() => resolve(port)); });
  });
  const gone = `http://127.0.0.1:${closedPort}`;
  const { fetch } = client({ httpScope: [base, gone] });
  await assert.rejects(fetch(`${gone}/x`), (e) => e instanceof TypeError && /ECONNREFUSED/.test(e.message));
  const res = await fetch(`${base}/broken`);
  await assert.rejects(res.text(), (e) => e instanceof TypeError);
});

test('an address outside the scope is refused before any connection', async () => {
  const { fetch } = client({ httpScope: ['https://api.github.com'] });
  const before = connections;
  await assert.rejects(fetch(`${base}/text`), (e) => !(e instanceof TypeError) && /not allowed on the configured scope/.test(e.message));
  assert.equal(connections, before);
});

test('dialog, file system and clipboard packages', async () => {
  const root = await mkdtemp(join(tmpdir(), 'vellumry-fs-'));
  try {
    const panels = [];
    const host = makeHostStandin({ fsRoot: root, savePanel: async (o) => { panels.push(o); return o.defaultPath === 'no.txt' ? null : '/out/' + o.defaultPath; } });
    const { invoke } = makeCore({ win: { __VELLUMRY__: host.api } });
    const dialog = makeDialog({ invoke });
    const fs = makeFs({ invoke });
    const clip = makeClipboard({ invoke });
    const filters = [{ name: 'PNG image', extensions: ['png'] }];
    assert.equal(await dialog.save({ defaultPath: 'card.png', filters }), '/out/card.png');
    assert.deepEqual(panels[0], { defaultPath: 'card.png', filters });
    assert.equal(await dialog.save({ defaultPath: 'no.txt' }), null);

    await fs.writeFile('/out/card.png', BYTES);
    assert.deepEqual(await readFile(join(root, 'out/card.png')), BYTES);
    const write = host.calls.find((c) => c.cmd === 'fs:write_file');
    assert.deepEqual(write.args, { path: '/out/card.png', options: {} });
    await fs.writeFile('/out/a b%.txt', 'text');
    assert.equal(await readFile(join(root, 'out/a b%.txt'), 'utf8'), 'text');
    await assert.rejects(fs.writeFile('', BYTES), TypeError);

    await clip.writeText('copied');
    await clip.writeText(undefined);
    assert.deepEqual(host.clipboard, ['copied', '']);
    await assert.rejects(clip.readText(), (e) => e instanceof Error && /clipboard:read_text not allowed/.test(e.message));

    await assert.rejects(makeCore({ win: {} }).invoke('dialog:save', {}), /native host unavailable/);
  } finally {
    await rm(root, { recursive: true, force: true });
  }
});
