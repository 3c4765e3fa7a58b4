// The service worker in Chromium over dist/: the shell cache, offline reloads, the speech cache,
// what is never handled and what is never stored, and the next build's worker taking over.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DIST, launchProfile, serveDist } from '../support/browser.js';
import { startSwitchHost } from '../support/switch-host.js';
import { readShell } from '../../scripts/swStamp.mjs';

// Shell files other branches of the work still build; until they land the build leaves them out.
let dist;
let front;
let SW;
let SHELL;
let CACHE;

before(async () => {
  SW = await readFile(join(DIST, 'sw.js'), 'utf8');
  SHELL = JSON.parse(/const SHELL = (\[[\s\S]*?\]);/.exec(SW)[1]);
  CACHE = /const CACHE = '([^']+)'/.exec(SW)[1];
  dist = await serveDist();
  front = await startSwitchHost(dist.url);
});
after(async () => {
  await front?.close();
  await dist?.close();
});

test('the built worker lists every shell file, and each is served by the build', async () => {
  const listed = readShell(await readFile(fileURLToPath(new URL('../../site/sw.js', import.meta.url)), 'utf8'));
  const left = listed.filter((p) => !SHELL.includes(p));
  assert.deepEqual(left, [], 'every shell file is in the build');
  for (const p of SHELL) assert.equal((await fetch(dist.url + p)).status, 200, p);
});

async function installed(t) {
  front.reset();
  const profile = await launchProfile();
  t.after(() => profile.close());
  const page = await profile.context.newPage();
  await page.goto(front.url + '/app/');
  await page.evaluate(async () => {
    await navigator.serviceWorker.register('/sw.js');
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
  return { page, context: profile.context };
}

const cacheContents = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname);
  }
  return out;
});

const fetchText = (page, path) => page.evaluate(async (p) => {
  try {
    const r = await fetch(p);
    return r.status + ' ' + (await r.text());
  } catch (e) {
    return 'failed';
  }
}, path);

test('the worker installs the shell under its stamped name and the app page loads offline from it', async (t) => {
  assert.match(CACHE, /^vellumry-[0-9a-f]{8}$/, 'dist/sw.js carries a stamped name');
  const { page } = await installed(t);
  const caches = await cacheContents(page);
  assert.deepEqual(Object.keys(caches), [CACHE]);
  assert.deepEqual([...caches[CACHE]].sort(), [...SHELL].sort());

  front.offline = true;
  for (const path of ['/app', '/app/', '/app/index.html', '/app/posts/never-cached']) {
    await page.goto(front.url + path);
    assert.equal(await page.title(), 'Vellumry', path);
    await page.waitForFunction(() => !!window.__studioApi);
  }
  // the brand fonts' faces arrive once the first screen is idle
  await page.waitForFunction(() => [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Inter'));
  assert.ok(await page.evaluate(async () => (await document.fonts.load('600 16px Inter')).length > 0), 'the fonts come from the cache');
  // the page-side media modules and the EXIF reader they load come from the cache too
  const modules = await page.evaluate(async () => {
    const [dr, rs, ex] = await Promise.all([import('/darkroom-upload.js'), import('/resize.js'), import('/vendor/exifr.esm.js')]);
    return [typeof dr.readExif, typeof dr.commitPhotos, typeof rs.resizeToBase64, typeof ex.parse];
  });
  assert.deepEqual(modules, ['function', 'function', 'function', 'function']);
  await assert.rejects(page.goto(front.url + '/features'), /ERR_/, 'a marketing page is never replaced by the app');
  await assert.rejects(page.goto(front.url + '/application'), /ERR_/);
});

test('"/api/" requests are never handled, and network-first answers are never stored', async (t) => {
  const { page } = await installed(t);
  front.answers.set('/fresh.txt', { body: 'v2' });
  front.answers.set('/blog/api/posts', { body: 'live' });
  await page.evaluate(async (name) => {
    const c = await caches.open(name);
    await c.put('/fresh.txt', new Response('v1'));
    await c.put('/blog/api/posts', new Response('cached'));
  }, CACHE);
  front.hits.length = 0;
  assert.equal(await fetchText(page, '/fresh.txt'), '200 v2', 'network first while online');
  assert.equal(await fetchText(page, '/blog/api/posts'), '200 live');
  assert.equal(await fetchText(page, '/icons-manifest.json').then((s) => s.slice(0, 5)), '200 [');
  assert.equal(await fetchText(page, '/nowhere.txt'), '404 Not Found');
  assert.deepEqual(front.hits, ['/fresh.txt', '/blog/api/posts', '/icons-manifest.json', '/nowhere.txt']);

  const other = await page.evaluate((u) => fetch(u, { mode: 'no-cors' }).then((r) => r.type, () => 'failed'), dist.url + '/icons-sprite.svg');
  assert.equal(other, 'opaque', 'a cross-origin request passes through');

  const stored = Object.values(await cacheContents(page)).flat();
  for (const p of ['/icons-manifest.json', '/nowhere.txt', '/blog/api/posts']) assert.equal(stored.filter((s) => s === p).length, p.includes('/api/') ? 1 : 0, p);
  assert.equal((await cacheContents(page))[CACHE].length, SHELL.length + 2, 'only the shell and the two copies put by the test');

  front.offline = true;
  assert.equal(await fetchText(page, '/fresh.txt'), '200 v1', 'offline: a copy from a cache');
  assert.equal(await fetchText(page, '/blog/api/posts'), 'failed', 'an "/api/" path is never answered from a cache');
  assert.equal(await fetchText(page, '/icons-manifest.json'), 'failed');
});

test('speech files are cached on their first successful download only, and served from the cache after', async (t) => {
  const { page } = await installed(t);
  front.answers.set('/app/models/m/config.json', { body: 'model v1' });
  front.answers.set('/app/vendor/stt/ort.wasm', { status: 500, body: 'broken' });
  assert.equal(await fetchText(page, '/app/models/m/config.json'), '200 model v1');
  assert.equal(await fetchText(page, '/app/vendor/stt/ort.wasm'), '500 broken');
  assert.equal(await fetchText(page, '/app/models/m/missing.json'), '404 Not Found');
  const stt = Object.entries(await cacheContents(page)).filter(([n]) => n.startsWith('vellumry-stt-'));
  assert.equal(stt.length, 1);
  assert.match(stt[0][0], /^vellumry-stt-[0-9a-f]{8}$/);
  assert.deepEqual(stt[0][1], ['/app/models/m/config.json']);

  front.answers.set('/app/models/m/config.json', { body: 'model v2' });
  front.answers.set('/app/vendor/stt/ort.wasm', { body: 'runtime' });
  front.hits.length = 0;
  assert.equal(await fetchText(page, '/app/models/m/config.json'), '200 model v1', 'cache first');
  assert.equal(await fetchText(page, '/app/vendor/stt/ort.wasm'), '200 runtime', 'a failed download is tried again');
  assert.deepEqual(front.hits, ['/app/vendor/stt/ort.wasm']);

  front.offline = true;
  assert.equal(await fetchText(page, '/app/vendor/stt/ort.wasm'), '200 runtime');
  assert.equal(await fetchText(page, '/app/models/m/missing.json'), 'failed', 'never downloaded: fails offline');
});

test('one shell file missing fails the first installation and leaves no cache', async (t) => {
  front.reset();
  front.answers.set('/fonts/inter.woff2', { status: 404, body: 'Not Found' });
  const profile = await launchProfile();
  t.after(() => profile.close());
  const page = await profile.context.newPage();
  await page.goto(front.url + '/app/');
  const state = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.register('/sw.js');
    const worker = reg.installing;
    return new Promise((r) => {
      const seen = () => { if (worker.state === 'activated' || worker.state === 'redundant') r(worker.state); };
      worker.addEventListener('statechange', seen);
      seen();
    });
  });
  assert.equal(state, 'redundant');
  assert.deepEqual(await cacheContents(page), {});
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
});

test('the next build\'s worker replaces the shell cache and keeps the speech cache; a failed install changes nothing', async (t) => {
  const { page } = await installed(t);
  const STT = /const STT_CACHE = '([^']+)'/.exec(SW)[1];
  await page.evaluate(async (stt) => {
    await (await caches.open(stt)).put('/app/models/m/config.json', new Response('model'));
    await (await caches.open('someone-else')).put('/x', new Response('x'));
  }, STT);

  const update = (name) => page.evaluate(async (n) => {
    const reg = await navigator.serviceWorker.getRegistration();
    const changed = new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', () => r('changed'), { once: true }));
    await reg.update();
    const worker = reg.installing;
    if (!worker) return 'no new worker';
    const state = await new Promise((r) => {
      const seen = () => { if (worker.state === 'activated' || worker.state === 'redundant') r(worker.state); };
      worker.addEventListener('statechange', seen);
      seen();
    });
    if (state === 'activated') await changed;
    return state + ' ' + n;
  }, name);

  const next = 'vellumry-0badc0de';
  front.answers.set('/sw.js', { body: SW.replace(CACHE, next), type: 'text/javascript' });
  assert.equal(await update(next), 'activated ' + next);
  assert.deepEqual(Object.keys(await cacheContents(page)).sort(), [STT, next].sort());

  const broken = 'vellumry-deadbeef';
  front.answers.set('/sw.js', { body: SW.replace(CACHE, broken), type: 'text/javascript' });
  // a code chunk is a shell file like any other
  front.answers.set(SHELL.find((p) => p.startsWith('/chunks/')), { status: 404, body: 'Not Found' });
  assert.equal(await update(broken), 'redundant ' + broken);
  const after = await cacheContents(page);
  assert.deepEqual(Object.keys(after).sort(), [STT, next].sort(), 'the previous caches stay in charge');
  const script = await page.evaluate(async () => (await (await caches.open('vellumry-0badc0de')).match('/studio.js')) !== undefined);
  assert.equal(script, true);
});
