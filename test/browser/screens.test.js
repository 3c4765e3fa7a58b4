// Screens are chunks loaded on first visit: every section opens, then opens again offline from the
// worker's cache; a chunk that fails to load shows an error with Retry, never a blank view.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, launchProfile, serveDist } from '../support/browser.js';
import { startSwitchHost } from '../support/switch-host.js';
import { startGithubStandin } from '../support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';
import { axeFindings } from '../support/axe.js';
import { SECTIONS } from '../../app/ui/shell.js';
import { FAILED_TITLE, SCREEN_OF_VIEW } from '../../app/ui/screens.js';

let dist;
let front;
let github;
let browser;
before(async () => {
  [dist, github, browser] = await Promise.all([serveDist(), startGithubStandin(), launchBrowser()]);
  front = await startSwitchHost(dist.url);
});
after(async () => {
  await browser?.close();
  await Promise.all([front?.close(), dist?.close(), github?.close()]);
});

const signIn = async (context) => {
  await routeServices(context, { github, failGithub: () => (front.offline ? 'abort' : null) });
  await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token } });
};

// Opens every view through its tab and pill; a view that is a chunk must end mounted.
async function visitAll(page) {
  for (const s of SECTIONS) {
    await page.click('#nav [data-section="' + s.id + '"]');
    for (const { view } of s.views) {
      if (s.views.length > 1) await page.click('#subnav [data-subv="' + view + '"]');
      await page.waitForSelector('#v-' + view + '.on', { state: 'visible' });
      if (SCREEN_OF_VIEW[view]) await page.waitForSelector('#v-' + view + '[data-screen="mounted"]');
      assert.equal(await page.locator('#v-' + view + ' .screen-failed').count(), 0, view);
    }
  }
}

test('every section opens once online, then again offline from the cache', async (t) => {
  front.reset();
  const profile = await launchProfile();
  t.after(() => { front.reset(); return profile.close(); });
  await signIn(profile.context);
  const page = await profile.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(front.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  // The page registers the worker itself; wait until it controls the page.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
  await visitAll(page);
  assert.ok(front.hits.some((p) => p.startsWith('/app/ui/settings-')), 'the Keys screen came from its chunk');

  front.offline = true;
  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  assert.equal(await page.locator('[data-screen="mounted"]').count(), 0, 'a fresh page has mounted nothing');
  await visitAll(page);
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="settings"]');
  await page.waitForSelector('#v-settings.on', { state: 'visible' });
  assert.ok(await page.isVisible('#dataCard'), 'the Keys screen drew its card offline');
  assert.deepEqual(errors, []);
});

test('a chunk that fails to load shows an error with Retry, and Retry loads it', async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  t.after(() => context.close());
  await signIn(context);
  let refuse = true;
  let asked = 0;
  await context.route('**/app/ui/connect-*', (route) => {
    asked += 1;
    return refuse ? route.abort('internetdisconnected') : route.continue();
  });
  const askedFor = async (n) => { while (asked < n) await new Promise((r) => setTimeout(r, 20)); };
  const page = await context.newPage();
  await page.goto(dist.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });

  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="connect"]');
  const failed = page.locator('#v-connect .screen-failed');
  await failed.waitFor({ state: 'visible' });
  assert.equal(await failed.getAttribute('role'), 'alert');
  assert.match(await failed.textContent(), new RegExp('^' + FAILED_TITLE + 'Check your connection, then try again\\.'));
  assert.equal(await page.locator('#v-connect').getAttribute('aria-busy'), null, 'not left busy');
  assert.deepEqual(await axeFindings(page, { include: '#v-connect' }), []);

  // Still refused: the same error again, once.
  await failed.locator('button', { hasText: 'Retry' }).click();
  await askedFor(2);
  await failed.waitFor({ state: 'visible' });
  assert.equal(await failed.count(), 1);

  refuse = false;
  await failed.locator('button', { hasText: 'Retry' }).click();
  await askedFor(3);
  await page.waitForSelector('#v-connect[data-screen="mounted"]');
  await page.waitForFunction(() => document.getElementById('connStatus')?.textContent === '✓ Backend reachable');
  assert.equal(await failed.count(), 0);
  assert.deepEqual(await axeFindings(page, { include: '#v-connect' }), []);
});

test('the Posts page fetches the editor’s code ahead; when that fetch fails, the editor still opens', async (t) => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  t.after(() => context.close());
  await signIn(context);
  let refuse = true;
  const asked = [];
  await context.route('**/app/ui/editor-*', (route) => {
    asked.push(new URL(route.request().url()).search);
    return refuse ? route.abort('internetdisconnected') : route.continue();
  });
  const page = await context.newPage();
  await page.goto(dist.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await page.click('#nav [data-section="posts"]');
  await page.waitForSelector('#v-posts[data-screen="mounted"]');
  // asked for while the author reads the list, before any click on a post
  while (!asked.length) await new Promise((r) => setTimeout(r, 20));

  refuse = false;
  await page.click('#nav [data-section="write"]');
  await page.waitForSelector('#v-newpost[data-screen="mounted"]');
  assert.equal(await page.locator('#v-newpost .screen-failed').count(), 0, 'no error for a fetch the author never asked for');
  assert.equal(asked.length, 2);
  assert.notEqual(asked[1], asked[0], 'asked for again under a new address');
});
