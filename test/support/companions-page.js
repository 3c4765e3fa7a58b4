// The editor with its companions in Chromium: signed in against the repository stand-in, AI providers
// and Crossref routed to their stand-ins, and shots of what the author sees.
import { mkdirSync } from 'node:fs';
import assert from 'node:assert/strict';
import { CONFIG_KEY, routeServices, seed } from './app-routes.js';
import { newPost } from './editor-page.js';

export const SHOTS = '/tmp/companions-shots';
mkdirSync(SHOTS, { recursive: true });

// opts: {width, dark, ai (stand-ins), aiKey (provider id with its stand-in key; none: no key), crossref, posts}
export async function openCompanions(t, env, { width = 1280, height = 860, dark = false, ai = env.ai, aiProvider = 'anthropic', aiKey = true, template = 'blank' } = {}) {
  // contexts block the service worker (browser.js), so every request of the page meets the routes
  const context = await env.browser.newContext({ viewport: { width, height }, hasTouch: width < 900 });
  t.after(() => context.close());
  await routeServices(context, { github: env.github, ai });
  if (env.crossref) {
    await context.route('https://api.crossref.org/**', async (route) => {
      const url = new URL(route.request().url());
      try { await route.fulfill({ response: await route.fetch({ url: env.crossref.origin + url.pathname + url.search }) }); } catch { await route.abort('failed').catch(() => {}); }
    });
  }
  await context.route(/youtube|vimeo|example\.org/, (r) => r.abort());
  const record = { mode: 'byok', ghOwner: env.github.owner, ghRepo: env.github.repo, ghBranch: 'main', ghToken: env.github.token };
  if (ai && aiProvider) Object.assign(record, { aiProvider, aiKey: aiKey ? ai[aiProvider].key : '' });
  await seed(context, { [CONFIG_KEY]: record, ...(dark ? { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' } : {}) });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  await page.goto(env.server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await newPost(page, template);
  return page;
}

export const shot = (page, name) => page.screenshot({ path: SHOTS + '/' + name + '.png' });

// Selects the last n characters before the caret in the focused editable.
export async function selectBack(page, n) {
  await page.keyboard.down('Shift');
  for (let i = 0; i < n; i += 1) await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Shift');
}

// The marker numbers in the canvas, in document order: [[id, label]].
export const markers = (page) => page.$$eval('#blockList sup.fn-ref', (els) => els.map((e) => [e.dataset.fn, e.textContent]));
