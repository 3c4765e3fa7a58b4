// The Connect view's reachability rule over a real router and repository client, and the view itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { startGithubStandin } from '../support/github-standin.js';
import { mapStore } from '../support/router-env.js';
import { pageDom } from '../support/ui-dom.js';
import { makeRouter } from '../../src/router/index.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { BACKEND_STATUS, checkBackend } from '../../src/core/connection.js';
import { makeConnect } from '../../app/ui/connect/connect.js';

let host;
let deadPort;
before(async () => {
  host = await startGithubStandin({ files: { 'src/content/blog/first.md': '---\ntitle: "First"\ndate: 2026-01-01\n---\n\nText.\n' } });
  // A port that was open a moment ago and is closed now: connections are refused.
  const s = createServer().listen(0, '127.0.0.1');
  await new Promise((r) => s.once('listening', r));
  deadPort = s.address().port;
  await new Promise((r) => s.close(r));
});
after(() => host.close());

const routerFor = ({ token = host.token, apiBase = host.url } = {}) => {
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token }, { apiBase });
  const router = makeRouter({ config: makeConfig(mapStore()), storage: makeMemoryStorage(), posts: makePosts(gh), gh });
  return (path, options) => router.api(path, options);
};

test('the post list loading reads as reachable; a rejected token, no network or no router as not reachable', async () => {
  const cases = [
    ['a valid token', routerFor(), 'ok'],
    ['a rejected token', routerFor({ token: 'revoked-token' }), 'err'],
    ['a refused connection', routerFor({ apiBase: 'http://127.0.0.1:' + deadPort }), 'err'],
    ['no router yet', undefined, 'err'],
    ['a router that throws synchronously', () => { throw new TypeError('boom'); }, 'err'],
  ];
  for (const [label, api, want] of cases) {
    host.clearLog();
    const r = await checkBackend(api);
    assert.equal(r.state, want, label);
    assert.equal(r.text, want === 'ok' ? '✓ Backend reachable' : '✗ Not reachable', label);
    assert.equal(r.cls, want, label);
    if (label === 'a rejected token') {
      assert.equal(r.error.status, 401, 'the failure is kept for the caller');
      assert.ok(host.requests.length > 0, 'the request reached the host');
    }
  }
  assert.deepEqual(BACKEND_STATUS.checking, { state: 'checking', text: 'Checking…', cls: '' });
});

test('the Connect view: origin, "Checking…" without a class, then the answer; a late older answer is dropped', async (t) => {
  const { doc, win, close } = await pageDom({ url: 'http://127.0.0.1:4321/app/' });
  t.after(close);
  const waiting = [];
  const check = () => new Promise((resolve) => waiting.push(resolve));
  const { loadConnect } = makeConnect({ doc, win, api: () => {}, check });
  const $ = (id) => doc.getElementById(id);
  const status = () => [$('connStatus').textContent, [...$('connStatus').classList].filter((c) => c !== 'conn-status')];

  const first = loadConnect();
  assert.equal(doc.querySelector('#v-connect > .empty-state'), null, 'the placeholder gave way');
  assert.equal($('connOrigin').textContent, 'http://127.0.0.1:4321');
  assert.deepEqual(status(), ['Checking…', []]);
  waiting[0](BACKEND_STATUS.err);
  await first;
  assert.deepEqual(status(), ['✗ Not reachable', ['err']]);
  assert.match($('connBody').textContent, /Vellumry talks to GitHub with the token and repo you set in Settings\. If the status above is not reachable, open Settings and reconnect\./);

  const older = loadConnect();
  assert.deepEqual(status(), ['Checking…', []], 'a new check clears the old class');
  const newer = loadConnect();
  waiting[2](BACKEND_STATUS.ok);
  await newer;
  waiting[1](BACKEND_STATUS.err);
  await older;
  assert.deepEqual(status(), ['✓ Backend reachable', ['ok']]);
  assert.equal(doc.querySelectorAll('#connBody').length, 1);
});
