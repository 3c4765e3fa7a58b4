// Boot in the page: the background token check, a blocked store, and the api before the engine exists.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { ACTION_LIMIT_MS, launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';
import { lastToast, toastsShown } from '../support/toasts.js';

let server;
let browser;
let github;
const EXPIRED = 'Your GitHub connection expired — reconnect to keep publishing.';

before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

async function bootWith(t, { token = github.token, fault, offline = false, init, waitHome = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  t.after(() => context.close());
  github.faults.queue.length = 0;
  if (fault) github.injectFault({ match: 'GET /user', ...fault });
  const seen = { whoami: 0 };
  await routeServices(context, {
    github,
    failGithub: (url) => {
      if (url.pathname !== '/user') return null;
      seen.whoami += 1;
      return offline ? 'abort' : null;
    },
  });
  await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: 'author', ghRepo: 'blog', ghBranch: 'main', ghToken: token } });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  github.clearLog();
  await page.goto(server.url + '/app/');
  if (waitHome) await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  page.seen = seen;
  return page;
}

// Polls a condition on what the stand-ins saw, for as long as the page's own actions may take.
async function until(fn) {
  for (const end = Date.now() + ACTION_LIMIT_MS; !fn() && Date.now() < end;) await new Promise((r) => setTimeout(r, 50));
}

// Counts the token checks that have settled: each call of the repository facade's whoami, once it answers or fails.
const WATCH_WHOAMI = () => {
  window.__whoamiSettled = 0;
  let gh;
  Object.defineProperty(window, '__studioGh', {
    configurable: true,
    get: () => gh,
    set(v) {
      const whoami = v?.whoami;
      if (typeof whoami === 'function') {
        v.whoami = (...a) => {
          const p = whoami(...a);
          p.then(() => {}, () => {}).then(() => { window.__whoamiSettled += 1; });
          return p;
        };
      }
      gh = v;
    },
  });
};

// [label, options, dead]
const CASES = [
  ['a 401', { token: 'expired-token' }, true],
  ['a "bad credentials" answer with 403', { fault: { kind: 'server-error', status: 403, message: 'Bad credentials' } }, true],
  ['a 403 rate limit', { fault: { kind: 'rate-limit', status: 403 } }, false],
  ['a 500', { fault: { kind: 'server-error', status: 500 } }, false],
  ['a network failure', { offline: true }, false],
];

for (const [label, options, dead] of CASES) {
  test('token check with ' + label + (dead ? ' hides the app and opens set-up' : ' leaves the session alone'), async (t) => {
    const page = await bootWith(t, { ...options, waitHome: !dead, init: WATCH_WHOAMI });
    if (dead) {
      await page.waitForSelector('#byok-overlay', { state: 'visible' });
      assert.equal(await page.locator('#app').isVisible(), false);
      assert.equal(await lastToast(page), EXPIRED);
      // Closing the overlay of a configured record brings the app back, never an empty page.
      await page.click('#byok-close');
      await page.waitForSelector('#app', { state: 'visible' });
      assert.ok(await page.locator('#nav').isVisible());
      assert.ok(await page.locator('#v-getting-started.on').isVisible(), 'on Home');
    } else {
      await until(() => page.seen.whoami > 0);
      assert.equal(page.seen.whoami, 1, 'the check ran');
      // the check has had its answer, and what follows from it has run
      await page.waitForFunction(() => window.__whoamiSettled >= 1);
      assert.equal(await page.locator('#byok-overlay').count(), 0);
      assert.ok(await page.locator('#app').isVisible());
      assert.ok(!(await toastsShown(page)).includes(EXPIRED), 'no expired toast');
    }
    if (!options.offline) assert.ok(github.requests.some((r) => r.path === '/user'), 'whoami reached the host');
  });
}

test('a store that cannot open still shows the app with the "blocked" warning', async (t) => {
  const page = await bootWith(t, {
    init: () => {
      const idb = window.indexedDB;
      idb.open = () => {
        const req = {};
        setTimeout(() => { req.error = new DOMException('The user denied permission to access the database.', 'UnknownError'); req.onerror?.({ target: req }); }, 0);
        return req;
      };
    },
  });
  await page.waitForSelector('#storageWarn', { state: 'visible' });
  assert.match(await page.textContent('#storageWarnTxt'), /^This browser is blocking local storage\. That's usually Safari private mode/);
  assert.equal(await page.locator('#byok-overlay').count(), 0);
  await page.click('#storageWarnClose');
  assert.equal(await page.locator('#storageWarn').isVisible(), false);
});

test('without the engine, api fails with the still-loading error and the page says so', async (t) => {
  const context = await browser.newContext();
  t.after(() => context.close());
  await context.route('**/studio.js', (route) => route.abort());
  const page = await context.newPage();
  await page.goto(server.url + '/app/');
  await page.waitForFunction(() => typeof window.classifyError === 'function');
  assert.equal(await lastToast(page), 'Vellumry is still loading — try again in a moment.');
  const theme = await page.evaluate(() => document.documentElement.getAttribute('data-theme'));
  assert.equal(theme, 'light', 'the UI still starts');
});
