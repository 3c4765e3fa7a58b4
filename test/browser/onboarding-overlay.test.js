// The set-up overlay as a new author meets it at 1280 × 800 and 390 × 844, with the system set to light
// or dark: it follows the system until the author picks a theme, "Save & start" shows without
// scrolling on a laptop screen, the × says why it stays, and sign-in leaves one clear next step.
// Screenshots in /tmp/screensa/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { granted, startRelayStandin } from '../support/relay-standin.js';
import { routeServices } from '../support/app-routes.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/screensa';
const env = {};
before(async () => {
  await mkdir(SHOTS, { recursive: true });
  [env.server, env.browser, env.github, env.relay] = await Promise.all([
    serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' }), startRelayStandin({ code: { interval: 1 } }),
  ]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close(), env.relay?.close()]);
});

async function fresh(t, { width, height, colorScheme }) {
  const context = await env.browser.newContext({ viewport: { width, height }, colorScheme });
  t.after(() => context.close());
  await routeServices(context, { github: env.github, relay: env.relay });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  await page.goto(env.server.url + '/app/');
  await page.locator('#byok-overlay').waitFor();
  return page;
}

const inView = async (page, sel, height) => {
  const b = await page.locator(sel).boundingBox();
  return b && b.y >= 0 && b.y + b.height <= height;
};

for (const [width, height] of [[1280, 800], [390, 844]]) {
  test('the overlay at ' + width + ' × ' + height + ' follows a light or dark system and explains its × in view', async (t) => {
    for (const colorScheme of ['light', 'dark']) {
      const page = await fresh(t, { width, height, colorScheme });
      const look = await page.evaluate(() => ({
        theme: document.documentElement.getAttribute('data-theme'), bg: getComputedStyle(document.getElementById('byok-overlay')).backgroundColor,
      }));
      assert.equal(look.theme, colorScheme === 'light' ? 'light' : null, 'the system’s ' + colorScheme + ' setting');
      assert.equal(look.bg, colorScheme === 'light' ? 'rgb(255, 255, 255)' : 'rgb(4, 6, 12)');
      assert.equal(await page.evaluate(() => localStorage.getItem('zund-theme')), null, 'nothing chosen, nothing stored');
      if (width === 1280) assert.ok(await inView(page, '#byok-save', height), '"Save & start" shows without scrolling');
      await page.screenshot({ path: `${SHOTS}/setup-${width}-${colorScheme}.png` });
      assert.deepEqual(await axeFindings(page, { include: '#byok-overlay' }), [], width + ' ' + colorScheme);

      await page.click('#byok-close');
      await page.locator('#byok-close-msg', { hasText: 'Connect GitHub to continue' }).waitFor();
      assert.ok(await inView(page, '#byok-close-msg', height), 'the reason shows where the × was pressed');
      await page.screenshot({ path: `${SHOTS}/setup-close-${width}-${colorScheme}.png` });
      await page.context().close();
    }
  });
}

test('after sign-in one next step per road: "Create my blog" or "Use this repo"; "Save & start" returns with the token fold', async (t) => {
  const page = await fresh(t, { width: 1280, height: 800, colorScheme: 'dark' });
  env.relay.script.token.push(granted(env.github.token));
  await page.click('#gh-start');
  await page.locator('#gh-picker').waitFor();
  const buttons = () => page.locator('#byok-overlay .byok-btn:visible').allInnerTexts();
  assert.deepEqual(await buttons(), ['Create my blog', 'Use this repo']);
  await page.screenshot({ path: `${SHOTS}/setup-signed-in-1280-dark.png`, fullPage: true });
  assert.deepEqual(await axeFindings(page, { include: '#byok-overlay' }), []);
  await page.click('summary:has-text("Advanced — use a GitHub token instead")');
  // the fold's toggle event, which brings the button back, is dispatched after the click
  await page.locator('#byok-save').waitFor();
  assert.deepEqual(await buttons(), ['Create my blog', 'Use this repo', 'Save & start']);
});
