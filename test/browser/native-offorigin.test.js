import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { DIST, launchBrowser, serveDist } from '../support/browser.js';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const EXTERNAL = 'https://ext.example.test';
const ORDER = ['fetchBridge', 'viewportLock', 'externalLinkOpener', 'blobUrlRegistry', 'downloadInterceptor', 'windowOpenShim', 'clipboardShim'];

let server;
let browser;
let shimsBundle;

before(async () => {
  server = await serveDist();
  browser = await launchBrowser();
  const out = await build({
    entryPoints: [join(ROOT, 'src/app/nativeShims.js')], bundle: true, format: 'esm', write: false, target: 'es2022',
  });
  shimsBundle = out.outputFiles[0].text;
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Records the page's own functions before any script of the page runs.
const RECORD_OWN = () => {
  window.__own = {
    fetch: window.fetch, open: window.open, clipboard: navigator.clipboard, writeText: navigator.clipboard?.writeText,
    createObjectURL: URL.createObjectURL,
  };
};

async function openPage(context, url) {
  await context.route('**/__test/native-shims.js', (route) => route.fulfill({ contentType: 'text/javascript', body: shimsBundle }));
  await context.route(`${EXTERNAL}/**`, (route) => route.fulfill({
    contentType: 'text/plain', headers: { 'access-control-allow-origin': '*' }, body: 'external ' + new URL(route.request().url()).pathname,
  }));
  await context.addInitScript(RECORD_OWN);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForLoadState('load');
  return page;
}

const stillOwn = (page) => page.evaluate(() => ({
  fetch: window.fetch === window.__own.fetch,
  open: window.open === window.__own.open,
  clipboard: navigator.clipboard === window.__own.clipboard,
  writeText: navigator.clipboard.writeText === window.__own.writeText,
  createObjectURL: URL.createObjectURL === window.__own.createObjectURL,
  viewport: document.querySelector('meta[name=viewport]').content,
}));

const ALL_OWN = {
  fetch: true, open: true, clipboard: true, writeText: true, createObjectURL: true,
  viewport: 'width=device-width, initial-scale=1, viewport-fit=cover',
};

test('off the native origin the page keeps its own fetch, window.open, clipboard and downloads', async () => {
  const context = await browser.newContext();
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  try {
    const page = await openPage(context, server.url + '/app/index.html');
    assert.deepEqual(await stillOwn(page), ALL_OWN, 'the app page installed nothing');

    const results = await page.evaluate(async () => (await import('/__test/native-shims.js')).installNativeShims());
    assert.deepEqual(results, Object.fromEntries(ORDER.map((k) => [k, false])));
    assert.deepEqual(await stillOwn(page), ALL_OWN, 'installing explicitly changes nothing');

    assert.equal(await page.evaluate((u) => fetch(u + '/data').then((r) => r.text()), EXTERNAL), 'external /data');

    await page.evaluate(() => navigator.clipboard.writeText('copied off origin'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'copied off origin');

    const [popup, answer] = await Promise.all([
      page.waitForEvent('popup'),
      page.evaluate((u) => window.open(u + '/share', '_blank') !== null, EXTERNAL),
    ]);
    assert.equal(answer, true, 'window.open answers a window');
    await popup.waitForLoadState();
    assert.equal(popup.url(), EXTERNAL + '/share');
    await popup.close();

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.evaluate(() => {
        const a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob(['hello'], { type: 'text/plain' }));
        a.download = 'notes.txt';
        document.body.append(a);
        a.click();
        a.remove();
      }),
    ]);
    assert.equal(download.suggestedFilename(), 'notes.txt');
    await download.cancel();

    // a link click leaves the app for the other site, as in any browser
    await Promise.all([page.waitForURL(EXTERNAL + '/elsewhere'), page.evaluate((u) => {
      const a = document.createElement('a');
      a.href = u + '/elsewhere';
      document.body.append(a);
      a.click();
    }, EXTERNAL)]);
  } finally {
    await context.close();
  }
});

// The same page under the host name the native shell uses for its scheme: the installs take effect.
test('under the native host name the installs take effect', async () => {
  const context = await browser.newContext();
  try {
    await context.route('http://vellumry.localhost/**', async (route) => {
      const path = new URL(route.request().url()).pathname;
      if (path.startsWith('/__test/')) return route.fallback();
      try {
        const body = await readFile(join(DIST, path));
        route.fulfill({ body, contentType: extname(path) === '.js' ? 'text/javascript' : 'text/html' });
      } catch {
        route.fulfill({ status: 404, body: 'Not Found' });
      }
    });
    const page = await openPage(context, 'http://vellumry.localhost/app/index.html');
    const results = await page.evaluate(async () => (await import('/__test/native-shims.js')).installNativeShims());
    assert.deepEqual(results, Object.fromEntries(ORDER.map((k) => [k, true])));
    const now = await stillOwn(page);
    assert.deepEqual(
      [now.fetch, now.open, now.clipboard, now.createObjectURL],
      [false, false, false, false],
    );
    assert.match(now.viewport, /, maximum-scale=1, user-scalable=no$/);
    let popups = 0;
    page.on('popup', () => popups++);
    assert.equal(await page.evaluate((u) => window.open(u + '/share'), EXTERNAL), null);
    assert.equal(await page.evaluate(() => fetch('/app/index.html').then((r) => r.status)), 200);
    // window.open answered null: no window was made, so no popup event is still on its way
    assert.equal(popups, 0);
  } finally {
    await context.close();
  }
});
