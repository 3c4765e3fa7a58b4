import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { mapStore } from '../support/ui-dom.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeGithub } from '../../src/seams/github.js';
import { makeDeviceAuth } from '../../src/seams/deviceAuth.js';
import { makePosts } from '../../src/core/posts.js';
import { makeEngine, publishHandles } from '../../src/app/engine.js';
import { resolveRelayBase } from '../../src/app/relay.js';
import { deferredFunction, deferredObject } from '../../src/app/lazyHandle.js';

let host;
before(async () => {
  host = await startGithubStandin({ files: { 'src/content/blog/first.md': '---\ntitle: "First"\ndate: 2026-01-02\n---\n\nHello\n' } });
  await host.createRepo(host.owner, 'second', { files: { 'src/content/blog/other.md': '---\ntitle: "Other"\ndate: 2026-02-03\n---\n\nBody\n' } });
});
after(() => host.close());

const engineFor = (config, win = {}) => makeEngine({
  win, config, storage: makeMemoryStorage(),
  makeGithub: (settings) => makeGithub(settings, { apiBase: host.url }),
  makePosts,
});

test('refresh with an empty configuration still sets the three handles; repository calls fail at the host', async () => {
  const win = {};
  engineFor(makeConfig(mapStore()), win).refresh();
  assert.equal(typeof win.__studioApi, 'function');
  assert.equal(win.__studioGh.byok, false);
  assert.ok('__studioR2' in win);
  assert.deepEqual(win.__studioGh.repo(), { owner: '', repo: '', branch: 'main' });
  await assert.rejects(win.__studioGh.whoami(), (err) => err.status === 401);
  assert.deepEqual(await win.__studioApi('/drafts'), [], 'the router answers from the local store');
  await assert.rejects(win.__studioApi('/settings/site'), (err) => err.status === 501, 'an absent collaborator answers 501');
});

test('after a new repository is saved and refresh runs, the facade and the router both use it', async () => {
  const win = {};
  const config = makeConfig(mapStore());
  const engine = engineFor(config, win);
  config.save({ ghOwner: host.owner, ghRepo: host.repo, ghToken: host.token });
  engine.refresh();
  assert.equal(win.__studioGh.byok, true);
  assert.deepEqual((await win.__studioApi('/posts')).map((p) => p.slug), ['first']);
  const oldGh = win.__studioGh;

  config.saveRepo({ owner: host.owner, repo: 'second', branch: 'main' });
  assert.deepEqual(oldGh.repo(), { owner: host.owner, repo: 'second', branch: 'main' }, 'repo() reads the configuration at each call');
  engine.refresh();
  assert.notEqual(win.__studioGh, oldGh);
  assert.deepEqual((await win.__studioApi('/posts')).map((p) => p.slug), ['other']);
  const f = await win.__studioGh.getFile('src/content/blog/other.md');
  assert.match(f.content, /title: "Other"/);
  assert.deepEqual((await win.__studioGh.listTree('src/content')).map((e) => e.path), ['src/content/blog/other.md']);
  assert.equal((await win.__studioGh.whoami()).login, host.owner);
});

test('handles are set in the given order, absent ones skipped', () => {
  const win = {};
  publishHandles(win, [['__studioConfig', 1], ['__studioDomain', undefined], ['__studioConnection', 2], ['__studioThemes', null], ['__studioThread', 3]]);
  assert.deepEqual(Object.keys(win), ['__studioConfig', '__studioConnection', '__studioThread']);
});

test('resolveRelayBase: root-relative addresses reach the hosted origin only from the native window', () => {
  const web = { protocol: 'http:', hostname: '127.0.0.1' };
  const scheme = { protocol: 'vellumry:', hostname: 'localhost' };
  const localHost = { protocol: 'http:', hostname: 'app.vellumry.localhost' };
  const cases = [
    ['', web, '/.netlify/functions/gh-device'],
    [undefined, scheme, 'https://vellumry.app/.netlify/functions/gh-device'],
    ['/x', scheme, 'https://vellumry.app/x'],
    ['/x', localHost, 'https://vellumry.app/x'],
    ['/x', web, '/x'],
    ['https://relay.example/gh', scheme, 'https://relay.example/gh'],
    ['//relay.example/gh', scheme, '//relay.example/gh'],
  ];
  for (const [given, loc, want] of cases) assert.equal(resolveRelayBase(given, loc), want, given + ' ' + loc.protocol);
  assert.equal(resolveRelayBase('/x', scheme, 'https://hosted.example/'), 'https://hosted.example/x');
});

test('on the native origin the device flow posts to the hosted origin followed by the configured path', async () => {
  const seen = [];
  const fetch = async (url, init) => {
    seen.push([url, JSON.parse(init.body).step]);
    return new Response(JSON.stringify({ device_code: 'd', user_code: 'U', verification_uri: 'https://x/device', interval: 1 }), { status: 200 });
  };
  const relayBase = resolveRelayBase('/x', { protocol: 'vellumry:', hostname: 'localhost' });
  await makeDeviceAuth({ clientId: 'cid', relayBase }, { fetch }).requestCode();
  assert.deepEqual(seen, [['https://vellumry.app/x', 'code']]);
});

test('a deferred handle is published empty, filled once ready() has loaded it, and retries a failed load', async () => {
  let loads = 0;
  let fail = true;
  const h = deferredObject(async () => {
    loads += 1;
    if (fail) throw new Error('offline');
    return { shouldNudgeBackup: () => 'yes' };
  });
  assert.deepEqual(Object.keys(h), [], 'nothing before the first use');
  await assert.rejects(h.ready(), /offline/);
  fail = false;
  assert.equal(await h.ready(), h, 'a failed load is tried again');
  assert.equal(h.shouldNudgeBackup(), 'yes');
  await h.ready();
  assert.equal(loads, 2, 'loaded once it succeeded');
  assert.ok(Object.isFrozen(h));
  assert.deepEqual(Object.keys(h), ['shouldNudgeBackup'], 'ready() is not one of its members');

  const rebuilt = deferredObject(async () => assert.fail('not loaded again'), () => ({ isConfigured: () => true }));
  assert.equal(rebuilt.isConfigured(), true, 'a module already in fills a rebuilt handle at once');
});

test('a deferred function throws until ready() has loaded it, so the caller\'s fallback answers', async () => {
  const clean = deferredFunction(async () => (html) => html.replace(/<script>.*<\/script>/g, ''), 'still loading');
  assert.throws(() => clean('<p>Hi</p>'), /still loading/);
  assert.equal(await clean.ready(), clean);
  assert.equal(clean('<p>Hi</p><script>x</script>'), '<p>Hi</p>');
});
