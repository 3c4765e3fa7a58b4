// A signed-in page of the app against the stand-ins: the configuration seeded, the services routed.
import assert from 'node:assert/strict';
import { CONFIG_KEY, ONBOARDED_KEY, routeServices, seed } from './app-routes.js';

// t: the running test (the context closes after it, and it fails on any script error); record: extra
// configuration fields; extra: other local-storage entries; routes: more of routeServices' options;
// onboarded: false lets the first-run questions offer themselves; contextOptions: more of the context's
// options (timezoneId...); prepare(context): runs before the page opens (clocks, init scripts).
export async function openSignedIn(t, { browser, server, github, record = {}, extra = {}, routes = {}, viewport = { width: 390, height: 844 },
  colorScheme = 'light', permissions = [], onboarded = true, contextOptions = {}, prepare }) {
  const context = await browser.newContext({ viewport, colorScheme, permissions, ...contextOptions });
  t.after(() => context.close());
  await routeServices(context, { github, ...routes });
  await seed(context, {
    [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token, ...record },
    [ONBOARDED_KEY]: onboarded ? '1' : null,
    ...extra,
  });
  if (prepare) await prepare(context);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  return { page, context };
}

// Opens a Settings view through its tab and pill and waits until its screen is mounted.
export async function openSettingsView(page, view) {
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="' + view + '"]');
  await page.waitForSelector('#v-' + view + '[data-screen="mounted"]');
}
