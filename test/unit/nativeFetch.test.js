import { test } from 'node:test';
import assert from 'node:assert/strict';
import { bridgeTarget, installNativeFetchBridge, requestInit } from '../../src/lib/nativeFetch.js';

const loc = (href) => {
  const u = new URL(href);
  return { href, protocol: u.protocol, hostname: u.hostname, origin: u.origin };
};
const NATIVE = loc('vellumry://localhost/app/index.html');
const NATIVE_HTTP = loc('http://vellumry.localhost/app/index.html');

// A window whose own fetch records its calls, and a plug-in fetch that does the same.
function setup({ location = NATIVE, plugin, loader } = {}) {
  const page = [];
  const native = [];
  let loads = 0;
  const win = { fetch: async (input, init) => { page.push({ input, init }); return 'page'; } };
  const pluginFetch = plugin ?? (async (url, options) => { native.push({ url, options }); return 'native'; });
  const installed = installNativeFetchBridge(win, location, loader ?? (() => { loads++; return pluginFetch; }));
  return { win, page, native, installed, loads: () => loads };
}

test('bridgeTarget', () => {
  const cases = [
    ['/app/index.html', NATIVE, null],
    ['https://api.github.com/user', NATIVE, 'https://api.github.com/user'],
    [new URL('https://api.crossref.org/works?q=1'), NATIVE, 'https://api.crossref.org/works?q=1'],
    [new Request('https://x.r2.dev/a'), NATIVE, 'https://x.r2.dev/a'],
    ['blob:vellumry://localhost/9f', NATIVE, null],
    ['data:text/plain,hi', NATIVE, null],
    ['ftp://example.com/x', NATIVE, null],
    ['http://[::1', NATIVE, null],
    [{ url: 'https://example.com' }, NATIVE, null],
    [42, NATIVE, null],
    ['/api/x', NATIVE_HTTP, null],
    ['http://vellumry.localhost/app/', NATIVE_HTTP, null],
    ['https://example.com/', NATIVE_HTTP, 'https://example.com/'],
    ['https://example.com/', loc('https://vellumry.app/app/'), null],
    ['https://example.com/', null, null],
  ];
  for (const [input, l, want] of cases) assert.equal(bridgeTarget(input, l), want, String(input));
});

test('install is refused off the native origin and without its collaborators', () => {
  const own = async () => 'page';
  const cases = [
    [{ fetch: own }, loc('https://vellumry.app/app/'), () => own],
    [{ fetch: own }, loc('http://127.0.0.1:4000/app/'), () => own],
    [null, NATIVE, () => own],
    [{ fetch: own }, null, () => own],
    [{ fetch: 'nope' }, NATIVE, () => own],
    [{ fetch: own }, NATIVE, 'not a loader'],
  ];
  for (const [win, l, loader] of cases) {
    assert.equal(installNativeFetchBridge(win, l, loader), false);
    if (win && typeof win.fetch === 'function') assert.equal(win.fetch, own);
  }
  const frozen = Object.freeze({ fetch: own });
  assert.equal(installNativeFetchBridge(frozen, NATIVE, () => own), false, 'a throwing install answers false');
});

test('routing: own origin, blob and data addresses stay with the page; other origins go native', async () => {
  const s = setup();
  assert.equal(s.installed, true);
  assert.equal(await s.win.fetch('/app/index.html'), 'page');
  assert.equal(await s.win.fetch('blob:vellumry://localhost/1'), 'page');
  assert.equal(await s.win.fetch('data:,x'), 'page');
  assert.equal(s.loads(), 0, 'the plug-in is not loaded for requests that stay with the page');
  const init = { method: 'POST', headers: { a: '1' }, body: 'x' };
  assert.equal(await s.win.fetch('https://api.github.com/user', init), 'native');
  assert.equal(s.native[0].url, 'https://api.github.com/user');
  assert.equal(s.native[0].options, init, 'options of a non-request input pass unchanged');
  assert.deepEqual(s.page.map((c) => c.input), ['/app/index.html', 'blob:vellumry://localhost/1', 'data:,x']);
});

test('the loader runs once, even for concurrent requests', async () => {
  let release;
  const gate = new Promise((r) => { release = r; });
  let loads = 0;
  const native = [];
  const s = setup({ loader: async () => { loads++; await gate; return async (url) => { native.push(url); return 'native'; }; } });
  const all = Promise.all([s.win.fetch('https://a.example/1'), s.win.fetch('https://b.example/2')]);
  release();
  assert.deepEqual(await all, ['native', 'native']);
  assert.equal(await s.win.fetch('https://c.example/3'), 'native');
  assert.equal(loads, 1);
  assert.deepEqual(native, ['https://a.example/1', 'https://b.example/2', 'https://c.example/3']);
});

test('a plug-in that cannot be loaded sends every bridged request to the page fetch', async () => {
  for (const loader of [() => { throw new Error('no package'); }, async () => { throw new Error('no'); }, () => 'not a function']) {
    let loads = 0;
    const s = setup({ loader: () => { loads++; return loader(); } });
    const init = { method: 'GET' };
    assert.equal(await s.win.fetch('https://a.example/', init), 'page');
    assert.equal(await s.win.fetch('https://b.example/'), 'page');
    assert.equal(loads, 1, 'a failed load is not retried');
    assert.deepEqual(s.page.map((c) => c.input), ['https://a.example/', 'https://b.example/']);
    assert.equal(s.page[0].init, init);
  }
});

test('a plug-in rejection reaches the caller without fallback', async () => {
  const s = setup({ plugin: async () => { throw new Error('url not allowed on the configured scope: https://evil.example/'); } });
  await assert.rejects(s.win.fetch('https://evil.example/'), /not allowed/);
  assert.equal(s.page.length, 0);
});

test('request objects are unwrapped; the caller options win', async () => {
  const s = setup();
  const signal = new AbortController().signal;
  const req = new Request('https://bucket.r2.cloudflarestorage.com/k', {
    method: 'PUT', headers: { 'X-Amz-Date': '20260101T000000Z', 'Content-Type': 'image/png' }, body: new Uint8Array([1, 2, 3]), signal,
  });
  await s.win.fetch(req);
  const o = s.native[0].options;
  assert.equal(s.native[0].url, 'https://bucket.r2.cloudflarestorage.com/k');
  assert.equal(o.method, 'PUT');
  assert.deepEqual(o.headers, { 'content-type': 'image/png', 'x-amz-date': '20260101T000000Z' });
  assert.deepEqual(new Uint8Array(o.body), new Uint8Array([1, 2, 3]));
  assert.ok(o.signal instanceof AbortSignal);
  assert.equal(req.bodyUsed, false, 'the body is read from a copy');

  await s.win.fetch(new Request('https://a.example/', { method: 'POST', body: '' }));
  assert.equal('body' in s.native[1].options, false, 'an empty body is not sent');

  await s.win.fetch(new Request('https://a.example/', { method: 'POST', headers: { a: '1' }, body: 'x' }), { method: 'PATCH', headers: { b: '2' } });
  assert.equal(s.native[2].options.method, 'PATCH');
  assert.deepEqual(s.native[2].options.headers, { b: '2' });
  assert.equal(new TextDecoder().decode(s.native[2].options.body), 'x');
});

test('a GET request body is never read; a used body falls back to the page fetch', async () => {
  const s = setup();
  const get = new Request('https://a.example/g');
  get.clone = () => { throw new Error('read'); };
  await s.win.fetch(get);
  assert.equal(s.native[0].options.method, 'GET');
  assert.equal('body' in s.native[0].options, false);

  const used = new Request('https://a.example/p', { method: 'POST', body: 'once' });
  await used.text();
  const init = { headers: { c: '3' } };
  assert.equal(await s.win.fetch(used, init), 'page');
  assert.equal(s.page[0].input, used);
  assert.equal(s.page[0].init, init);
});

test('requestInit on a HEAD request carries no body', async () => {
  const o = await requestInit(new Request('https://a.example/', { method: 'HEAD' }));
  assert.equal(o.method, 'HEAD');
  assert.equal('body' in o, false);
});
