// A new author's first run in the page served from dist/, against the repository-host and relay stand-ins.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { granted, pending, startRelayStandin } from '../support/relay-standin.js';
import { CONFIG_KEY, routeServices } from '../support/app-routes.js';

let server;
let browser;
let github;
let relay;
const SITE = { name: 'Template', masthead: 'Template', defaultTheme: 'observatory', core: 'monogram', url: '' };

before(async () => {
  [server, browser, github, relay] = await Promise.all([
    serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' }), startRelayStandin({ code: { interval: 1 } }),
  ]);
  await github.createRepo('Tavrel-projects', 'vellumry-template', { files: { 'src/data/site.json': JSON.stringify(SITE, null, 2) } });
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), relay?.close()]);
});

async function freshPage(t) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  t.after(() => context.close());
  await routeServices(context, { github, relay });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  return page;
}

const homeShown = (page) => page.waitForSelector('#v-getting-started.on', { state: 'visible' });

test('first run: the overlay opens, a personal token connects, Home shows, and a reload boots straight into the app', async (t) => {
  const page = await freshPage(t);
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#byok-overlay', { state: 'visible' });
  assert.equal(await page.locator('#app').isVisible(), false);
  assert.equal(await page.evaluate(() => document.activeElement?.className), 'byok-card', 'focus moves into the overlay');

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('byok-close-msg').textContent.startsWith('Connect GitHub to continue'));
  assert.ok(await page.locator('#byok-overlay').isVisible(), 'an unconfigured overlay cannot be closed');

  await page.click('summary:has-text("Advanced — use a GitHub token instead")');
  await page.fill('#byok-owner', 'author');
  await page.fill('#byok-repo', 'blog');
  await page.fill('#byok-token', github.token);
  github.clearLog();
  await Promise.all([page.waitForEvent('load'), page.click('#byok-save')]);
  assert.ok(github.requests.some((r) => r.path === '/user' && r.headers.authorization === 'Bearer ' + github.token), 'the token was checked at the host');
  await homeShown(page);
  assert.equal(await page.locator('#byok-overlay').count(), 0);
  assert.equal(await page.textContent('#v-getting-started h1'), 'Home');
  assert.equal(await page.locator('#nav [data-section="home"].on').count(), 1);
  const saved = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), CONFIG_KEY));
  assert.deepEqual([saved.ghOwner, saved.ghRepo, saved.ghBranch, saved.ghToken, saved.mode], ['author', 'blog', 'main', github.token, 'byok']);

  await page.reload();
  await homeShown(page);
  assert.equal(await page.locator('#byok-overlay').count(), 0, 'no overlay on the second start');
  assert.equal(await page.title(), 'Vellumry');
});

test('device flow: the code shows, polling follows the relay, the token is saved, and "Create my blog" commits "Set up blog"', async (t) => {
  const page = await freshPage(t);
  relay.clearLog();
  relay.script.token.push(pending(), pending(), granted(github.token));
  await page.goto(server.url + '/app/');
  await page.click('#gh-start');
  await page.waitForFunction(() => document.getElementById('gh-code').textContent === 'WDJB-MJHT');
  assert.equal(await page.getAttribute('#gh-open', 'href'), 'https://github.example.invalid/login/device');
  assert.equal(await page.textContent('#gh-poll'), 'Waiting for you to authorise…');
  await page.waitForSelector('#gh-signedin', { state: 'visible' });
  assert.equal((await page.textContent('#gh-signedin')).trim(), '✓ Signed in as @author');
  const tokenPolls = relay.requests.filter((r) => r.body?.step === 'token');
  assert.equal(tokenPolls.length, 3, 'two pending answers, then the grant');
  assert.ok(tokenPolls[2].at - tokenPolls[1].at >= 900, 'polls are spaced by the relay\'s interval');
  const stored = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), CONFIG_KEY));
  assert.deepEqual([stored.ghToken, stored.ghLogin, stored.ghAuthMethod], [github.token, 'author', 'device']);
  await page.waitForSelector('#gh-picker', { state: 'visible' });
  assert.ok((await page.$$eval('#gh-repo-select option', (o) => o.map((x) => x.value))).includes('author/blog'));

  await page.fill('#vy-name', 'Second Breakfast');
  await page.click('#vy-go');
  await page.waitForSelector('#vy-done', { state: 'visible' });
  const created = github.repoRecord('author', 'second-breakfast');
  assert.ok(created);
  const log = await created.store.log('main');
  assert.equal(log[0].subject, 'Set up blog');
  const site = JSON.parse((await created.store.show('main:src/data/site.json')).toString());
  assert.deepEqual([site.name, site.masthead, site.defaultTheme, site.core, site.url],
    ['Second Breakfast', 'Second Breakfast', 'observatory', 'tori', 'https://author.github.io/second-breakfast/']);
  assert.match(await page.textContent('#vy-done'), /Your blog “Second Breakfast” is ready/);

  await Promise.all([page.waitForEvent('load'), page.click('#vy-continue')]);
  await homeShown(page);
  const after = JSON.parse(await page.evaluate((k) => localStorage.getItem(k), CONFIG_KEY));
  assert.equal(after.ghRepo, 'second-breakfast');
});
