// The app shell in the page: navigation at phone and desktop widths, the theme, and every overlay and dialog.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';

let server;
let browser;
let github;

before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

async function app(t, viewport, extra = {}) {
  const context = await browser.newContext({ viewport });
  t.after(() => context.close());
  await routeServices(context, { github });
  await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: 'author', ghRepo: 'blog', ghBranch: 'main', ghToken: github.token }, ...extra });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, []));
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  return page;
}

const focusName = () => document.activeElement?.id || document.activeElement?.className || '';
// The name of the focused element once focus has settled on `want` (or whatever it is when the wait gives up).
async function focusedId(page, want) {
  try {
    await page.waitForFunction(new Function('want', 'return (' + focusName + ')() === want'), want);
  } catch {}
  return page.evaluate(focusName);
}
const box = (page, sel) => page.locator(sel).boundingBox();

test('phone: a bottom tab bar of six; pills switch views; the theme toggles and is remembered', async (t) => {
  const page = await app(t, { width: 390, height: 844 });
  const nav = await box(page, '#nav');
  assert.ok(nav.y + nav.height >= 843 && nav.width >= 389, 'the bar spans the bottom');
  const buttons = await page.$$eval('#nav [data-section]', (b) => b.map((x) => [x.dataset.section, x.getBoundingClientRect().height]));
  assert.deepEqual(buttons.map((b) => b[0]), ['home', 'write', 'posts', 'media', 'share', 'settings']);
  assert.ok(buttons.every((b) => b[1] >= 54));
  assert.ok(await page.locator('#v-getting-started .home-card').first().isVisible());

  await page.click('#nav [data-section="write"]');
  assert.deepEqual(await page.$$eval('#subnav .pill', (p) => p.map((x) => x.textContent)), ['New post', 'Partner', 'Inbox']);
  await page.click('#subnav [data-subv="inbox"]');
  await page.locator('#v-inbox .empty-state').waitFor();
  assert.equal(await page.locator('#nav [data-section="write"].on').count(), 1);
  const inboxTop = await page.evaluate(() => document.getElementById('v-inbox').offsetTop);
  await page.click('#nav [data-section="posts"]');
  assert.equal(await page.evaluate(() => document.getElementById('v-posts').offsetTop), inboxTop, 'a single-view section keeps the pill row height');

  assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
  await page.click('#themeToggleMain');
  assert.equal(await page.evaluate(() => document.documentElement.hasAttribute('data-theme')), false);
  assert.equal(await page.getAttribute('meta[name="theme-color"]', 'content'), '#04060c');
  const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.equal(bg, 'rgb(4, 6, 12)');
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  assert.equal(await page.evaluate(() => localStorage.getItem('zund-theme')), 'dark');
  assert.equal(await page.evaluate(() => document.documentElement.hasAttribute('data-theme')), false, 'dark after a reload');
});

test('desktop: an 88-pixel left rail and a content column beside it', async (t) => {
  const page = await app(t, { width: 1280, height: 820 });
  const nav = await box(page, '#nav');
  assert.deepEqual([nav.x, nav.width], [0, 88]);
  assert.ok(nav.height >= 819);
  const wrap = await box(page, '#v-getting-started');
  assert.ok(wrap.x >= 88 && wrap.width <= 940, JSON.stringify(wrap));
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="settings"]');
  assert.equal(await page.textContent('#buildStamp'), 'Vellumry · local build');
  assert.equal(await page.textContent('#connectionStatus'), 'Local-only (this device · bring your own keys)');
});

test('every dialog takes focus, Escape closes the topmost, and its header close button works', async (t) => {
  const page = await app(t, { width: 1280, height: 820 });
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="settings"]');

  // The legal sheet, with the error dialog over it.
  await page.click('[data-legal="privacy"]');
  await page.waitForSelector('#legalSheet[aria-hidden="false"]');
  assert.equal(await focusedId(page, 'legalClose'), 'legalClose');
  await page.evaluate(() => window.showError(Object.assign(new Error('Conflict'), { status: 409 }), { onRetry: () => {} }));
  await page.waitForSelector('#errOverlay:not([hidden])');
  assert.equal(await focusedId(page, 'errRetry'), 'errRetry');
  assert.equal(await page.textContent('#errTitle'), 'GitHub problem');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.ok(await page.evaluate(() => document.getElementById('errOverlay').contains(document.activeElement)), 'Tab stays in the dialog');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#errOverlay').isVisible(), false);
  assert.equal(await page.getAttribute('#legalSheet', 'aria-hidden'), 'false', 'only the topmost closed');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#legalSheet[aria-hidden="true"]', { state: 'attached' });
  await page.click('[data-legal="terms"]');
  await page.waitForSelector('#legalSheet[aria-hidden="false"]');
  await page.click('#legalClose');
  await page.waitForSelector('#legalSheet[aria-hidden="true"]', { state: 'attached' });
  // the licences: the emoji attribution, and the full texts the build ships
  await page.click('[data-legal="licences"]');
  await page.waitForSelector('#legalSheet[aria-hidden="false"]');
  assert.equal(await page.textContent('#legalTitle'), 'Licences');
  assert.match(await page.textContent('#legalBody'), /Emoji graphics by Twemoji .*CC-BY 4\.0/);
  const full = await page.getAttribute('#legalBody a[href$=".txt"]', 'href');
  const listed = await page.evaluate(async (u) => { const r = await fetch(u); return [r.status, await r.text()]; }, full);
  assert.equal(listed[0], 200);
  for (const name of ['@fontsource-variable/inter', '@twemoji/svg', 'CC-BY 4.0', 'SIL OPEN FONT LICENSE Version 1.1', 'dompurify']) assert.ok(listed[1].includes(name), name);
  await page.click('#legalClose');
  await page.waitForSelector('#legalSheet[aria-hidden="true"]', { state: 'attached' });

  await page.evaluate(() => window.showError('Plain words'));
  await page.click('#errClose');
  assert.equal(await page.locator('#errOverlay').isVisible(), false);

  // The set-up overlay from "Change…", closable because the record is configured.
  await page.click('#connectionChange');
  await page.waitForSelector('#byok-overlay', { state: 'visible' });
  assert.equal(await focusedId(page, 'byok-card'), 'byok-card');
  assert.equal(await page.inputValue('#byok-owner'), 'author');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#byok-overlay').count(), 0);
  assert.ok(await page.locator('#app').isVisible());
  await page.click('#connectionChange');
  await page.click('#byok-close');
  assert.equal(await page.locator('#byok-overlay').count(), 0);
});

test('an icon the page does not carry is copied from the sprite on first use and drawn', async (t) => {
  const page = await app(t, { width: 1280, height: 820 });
  const sprites = [];
  page.on('request', (r) => { if (r.url().includes('icons-sprite.svg')) sprites.push(r.url()); });
  assert.equal(await page.evaluate(() => !!document.getElementById('ti-rocket')), false);
  await page.evaluate(() => {
    const box = document.createElement('div');
    box.id = 'icon-probe';
    box.innerHTML = window.tico('rocket') + window.tico('rocket') + window.tico('anchor');
    document.body.append(box);
  });
  await page.waitForFunction(() => document.getElementById('ti-rocket') && document.getElementById('ti-anchor'));
  const sizes = await page.evaluate(() => [...document.querySelectorAll('#icon-probe use')].map((u) => u.getBBox().width));
  assert.ok(sizes.every((w) => w > 0), 'every icon is drawn: ' + sizes);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#ti-sprite #ti-rocket').length), 1, 'copied once');
  assert.ok(sprites.length <= 1, 'the sprite is fetched at most once');
});
