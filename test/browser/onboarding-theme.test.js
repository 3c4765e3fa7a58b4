// The theme choice of the set-up overlay: the built-in catalogue at once, the template's live one when it
// publishes it, and the picked theme written into the new blog's site.json.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { granted, startRelayStandin } from '../support/relay-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';
import { until } from '../support/session-page.js';

const TEMPLATE = ['Tavrel-projects', 'vellumry-template'];
const CATALOGUE_PATH = '/repos/Tavrel-projects/vellumry-template/contents/src/data/themes.json';
const SITE = { name: 'Template', masthead: 'Template', defaultTheme: 'observatory', core: 'monogram', url: '', topics: ['marrow'] };
const LIVE = {
  categories: [{ id: 'clean', name: 'Clean & Simple' }],
  themes: [
    { id: 'observatory', name: 'Observatory', category: 'clean', description: 'House style.', preview: { bg: '#04060c', ink: '#f4f7fd', accent: '#22d3ee' } },
    { id: 'harvest', name: 'Harvest', category: 'seasonal', description: 'Autumn colours.', preview: { bg: '#f4e1c1', ink: '#3b2410', accent: '#c2561b' } },
  ],
};

let server;
let browser;
let github;
let relay;

before(async () => {
  [server, browser, github, relay] = await Promise.all([
    serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' }), startRelayStandin({ code: { interval: 1 } }),
  ]);
  await github.createRepo(...TEMPLATE, { files: { 'src/data/site.json': JSON.stringify(SITE, null, 2) } });
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), relay?.close()]);
});

// The catalogue route records what the page sent and forwards it as sent: the host serves a public
// repository's file without credentials.
async function freshPage(t, { record } = {}) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  t.after(() => context.close());
  await routeServices(context, { github, relay });
  const catalogueRequests = [];
  await context.route('https://api.github.com' + CATALOGUE_PATH, async (route) => {
    const req = route.request();
    catalogueRequests.push({ method: req.method(), headers: await req.allHeaders() });
    const response = await route.fetch({
      url: github.url + CATALOGUE_PATH, headers: req.headers(),
    });
    await route.fulfill({ response });
  });
  if (record) await seed(context, { [CONFIG_KEY]: record });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  return { page, catalogueRequests };
}

const picker = (page) => page.evaluate(() => {
  const host = document.getElementById('vy-theme-picker');
  const cards = [...host.querySelectorAll('.vytp-card')];
  return {
    role: host.getAttribute('role'),
    label: document.getElementById(host.getAttribute('aria-labelledby'))?.textContent,
    headings: [...host.querySelectorAll('.vytp-cat-h')].map((h) => h.textContent),
    ids: cards.map((c) => c.dataset.theme),
    checked: cards.filter((c) => c.getAttribute('aria-checked') === 'true').map((c) => c.dataset.theme),
    tabStops: cards.filter((c) => c.tabIndex === 0).map((c) => c.dataset.theme),
    value: document.getElementById('vy-theme').value,
    focused: document.activeElement?.dataset?.theme || null,
  };
});

async function createdSite(repo) {
  const rec = github.repoRecord('author', repo);
  assert.ok(rec, 'the repository ' + repo + ' was generated');
  const [last] = await rec.store.log('main');
  return { subject: last.subject, site: JSON.parse((await rec.store.show(last.sha + ':src/data/site.json')).toString()) };
}

test('first run: after sign-in the create box offers the twenty built-in themes; a picked theme becomes defaultTheme', async (t) => {
  const { page, catalogueRequests } = await freshPage(t);
  relay.script.token.push(granted(github.token));
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#byok-overlay', { state: 'visible' });
  await page.click('#gh-start');
  await page.waitForSelector('#gh-create', { state: 'visible' });
  await until(() => catalogueRequests.length > 0);

  const shown = await picker(page);
  assert.equal(shown.role, 'radiogroup');
  assert.equal(shown.label, 'Theme');
  assert.deepEqual(shown.headings, ['Clean & Simple', 'Editorial', 'Creative & Fun', 'First Blogs (ages 10–15)', 'Photo & Portfolio']);
  assert.equal(shown.ids.length, 20, 'the template publishes no catalogue, so the built-in one stays');
  assert.deepEqual([shown.checked, shown.tabStops, shown.value], [['observatory'], ['observatory'], 'observatory']);
  assert.equal(catalogueRequests.length, 1, 'the live catalogue was asked for once');
  assert.equal(catalogueRequests[0].method, 'GET');
  assert.equal(catalogueRequests[0].headers.authorization, undefined, 'without credentials');
  assert.equal(catalogueRequests[0].headers.accept, 'application/vnd.github+json');

  // The picker follows the interface's light look rather than its dark fallbacks.
  const colours = await page.evaluate(() => ({
    card: getComputedStyle(document.querySelector('.vytp-card')).backgroundColor,
    overlay: getComputedStyle(document.querySelector('.byok-card')).backgroundColor,
  }));
  assert.equal(colours.card, colours.overlay);
  assert.equal(colours.card, 'rgb(255, 255, 255)');

  await page.click('.vytp-card[data-theme="zine"]');
  await page.keyboard.press('ArrowRight');
  let now = await picker(page);
  assert.deepEqual([now.checked, now.value, now.focused], [['scrapbook'], 'scrapbook', 'scrapbook']);
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowRight');
  now = await picker(page);
  assert.deepEqual([now.checked, now.value, now.focused], [['observatory'], 'observatory', 'observatory'], 'End then ArrowRight wraps round');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  now = await picker(page);
  assert.deepEqual([now.checked, now.tabStops, now.value], [['contact-sheet'], ['contact-sheet'], 'contact-sheet']);

  await page.fill('#vy-name', 'Paper Trail');
  await page.click('#vy-go');
  await page.waitForSelector('#vy-done', { state: 'visible' });
  const { subject, site } = await createdSite('paper-trail');
  assert.equal(subject, 'Set up blog');
  assert.deepEqual(site, { ...SITE, name: 'Paper Trail', masthead: 'Paper Trail', defaultTheme: 'contact-sheet', core: 'tori', url: 'https://author.github.io/paper-trail/' });
  assert.equal(await page.locator('#vy-theme-picker').count(), 0, 'the result replaces the create box');
});

test('a live catalogue from the template replaces the built-in one; its unlisted category shows as "More"', async (t) => {
  await github.repoRecord(...TEMPLATE).store.writeFiles('main', { 'src/data/themes.json': JSON.stringify(LIVE, null, 2) }, 'Add themes');
  const { page, catalogueRequests } = await freshPage(t, {
    record: { mode: 'byok', ghToken: github.token, ghLogin: 'author', ghAuthMethod: 'device' },
  });
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#gh-create', { state: 'visible' });
  await page.waitForSelector('.vytp-card[data-theme="harvest"]');
  const shown = await picker(page);
  assert.deepEqual(shown.ids, ['observatory', 'harvest']);
  assert.deepEqual(shown.headings, ['Clean & Simple', 'More']);
  assert.deepEqual([shown.checked, shown.value], [['observatory'], 'observatory']);
  assert.equal(catalogueRequests.length, 1);
  assert.equal(catalogueRequests[0].headers.authorization, undefined);
  assert.match(await page.textContent('.vytp-card[data-theme="harvest"]'), /Harvest\s*Autumn colours\./);

  await page.click('.vytp-card[data-theme="harvest"]');
  assert.equal((await picker(page)).value, 'harvest');
  await page.fill('#vy-name', 'Harvest Notes');
  await page.click('#vy-go');
  await page.waitForSelector('#vy-done', { state: 'visible' });
  const { subject, site } = await createdSite('harvest-notes');
  assert.deepEqual([subject, site.defaultTheme, site.name], ['Set up blog', 'harvest', 'Harvest Notes']);
});
