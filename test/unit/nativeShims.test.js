import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { JSDOM } from 'jsdom';
import { installNativeShims } from '../../src/app/nativeShims.js';
import { makeHostStandin } from '../support/native-host-standin.js';

const ORDER = ['fetchBridge', 'viewportLock', 'externalLinkOpener', 'blobUrlRegistry', 'downloadInterceptor', 'windowOpenShim', 'clipboardShim'];

function page(url) {
  const dom = new JSDOM('<!doctype html><head><meta name="viewport" content="width=device-width"></head><body></body>', { url });
  const win = dom.window;
  const own = {
    fetch: async () => new Response('page'),
    open: () => 'opened',
    clipboard: { writeText: async () => {} },
    create: () => 'blob:x',
  };
  win.fetch = own.fetch;
  win.open = own.open;
  win.URL.createObjectURL = own.create;
  Object.defineProperty(win.navigator, 'clipboard', { configurable: true, get: () => own.clipboard });
  return { win, own };
}

test('on the native origin the seven installs run in order and take effect', () => {
  const { win, own } = page('vellumry://localhost/app/index.html');
  const results = installNativeShims(win);
  assert.deepEqual(Object.keys(results), ORDER);
  assert.deepEqual(Object.values(results), ORDER.map(() => true));
  assert.notEqual(win.fetch, own.fetch);
  assert.notEqual(win.open, own.open);
  assert.notEqual(win.URL.createObjectURL, own.create);
  assert.notEqual(win.navigator.clipboard, own.clipboard);
  assert.match(win.document.querySelector('meta[name=viewport]').content, /user-scalable=no$/);
});

test('off the native origin nothing is installed', () => {
  const { win, own } = page('https://vellumry.app/app/index.html');
  const results = installNativeShims(win);
  assert.deepEqual(Object.keys(results), ORDER);
  assert.deepEqual(Object.values(results), ORDER.map(() => false));
  assert.equal(win.fetch, own.fetch);
  assert.equal(win.open, own.open);
  assert.equal(win.URL.createObjectURL, own.create);
  assert.equal(win.navigator.clipboard, own.clipboard);
  assert.equal(win.document.querySelector('meta[name=viewport]').content, 'width=device-width');
});

test('installs never throw, even on a window whose parts throw', () => {
  const hostile = new Proxy({}, { get: (_, key) => { if (key === 'then') return undefined; throw new Error('boom ' + String(key)); } });
  assert.doesNotThrow(() => installNativeShims(hostile));
  const partial = { location: { href: 'vellumry://localhost/app/', protocol: 'vellumry:', hostname: 'localhost' } };
  const results = installNativeShims(partial);
  // only the window.open shim needs nothing but the location: without a page window.open it answers null
  assert.deepEqual(Object.entries(results).filter(([, v]) => v).map(([k]) => k), ['windowOpenShim']);
  assert.equal(partial.open('/app/'), null);
  assert.doesNotThrow(() => installNativeShims(undefined));
});

test('the installed fetch loads the HTTP package lazily and reaches a loopback server through the host', async () => {
  const server = createServer((req, res) => res.writeHead(200, { 'content-type': 'text/plain' }).end('via host ' + req.url));
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}`;
  const host = makeHostStandin({ httpScope: [base] });
  globalThis.__VELLUMRY__ = host.api;
  try {
    const { win } = page('vellumry://localhost/app/index.html');
    installNativeShims(win);
    assert.equal(await (await win.fetch('/app/x.json')).text(), 'page');
    assert.equal(host.calls.length, 0);
    const res = await win.fetch(`${base}/hello`);
    assert.equal(await res.text(), 'via host /hello');
    assert.deepEqual([...new Set(host.calls.map((c) => c.cmd))], ['http:fetch', 'http:fetch_send', 'http:fetch_read_body']);
  } finally {
    delete globalThis.__VELLUMRY__;
    await new Promise((r) => server.close(r));
  }
});
