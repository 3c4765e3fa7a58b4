// The editor session in Chromium: a browser profile whose local store outlives its pages, the save
// indicator, the local drafts, and a renderer crash.
import assert from 'node:assert/strict';
import { CONFIG_KEY, routeServices, seed } from './app-routes.js';
import { ACTION_LIMIT_MS } from './browser.js';

// One browser profile (its local store survives pages) and a way to open the app in it.
// `prepare(context)` runs before any page opens (a fixed clock, say); `repo` and `token` change the signed-in record.
export async function makeProfile(env, t, {
  width = 1280, height = 860, dark = false, browser = env.browser, repo = 'blog', token = env.github.token, contextOptions = {}, prepare,
} = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: width < 900, ...contextOptions });
  t.after(() => context.close());
  await prepare?.(context);
  await routeServices(context, { github: env.github });
  await seed(context, {
    [CONFIG_KEY]: { mode: 'byok', ghOwner: 'author', ghRepo: repo, ghBranch: 'main', ghToken: token },
    ...(dark ? { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' } : {}),
  });
  const errors = [];
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  async function open() {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(env.server.url + '/app/');
    await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
    return page;
  }
  return { context, open };
}

export const status = (page) => page.locator('#editorStatus').evaluate((el) => ({ state: el.dataset.save, text: el.textContent.trim() }));
export const waitState = (page, state, text) => page.waitForFunction(([s, x]) => {
  const el = document.getElementById('editorStatus');
  return el?.dataset.save === s && (!x || el.textContent.trim() === x);
}, [state, text]);
// The save states shown from now on, in order, so an outcome can be read after a later autosave replaced it.
export const watchStatus = (page) => page.evaluate(() => {
  const el = document.getElementById('editorStatus');
  const seen = [];
  const note = () => {
    const s = { state: el.dataset.save, text: el.textContent.trim() };
    const last = seen[seen.length - 1];
    if (!last || last.state !== s.state || last.text !== s.text) seen.push(s);
  };
  window.__statusWatch?.disconnect();
  window.__statusWatch = new MutationObserver(note);
  window.__statusWatch.observe(el, { attributes: true, childList: true, characterData: true, subtree: true });
  window.__statusSeen = seen;
  note();
});
// What the last publish or schedule ended in: the state shown right after its busy label.
export const outcomeShown = (page) => page.evaluate(() => {
  const seen = window.__statusSeen || [];
  let i = -1;
  seen.forEach((s, k) => { if (s.state === 'saving' && /^(Publishing|Scheduling)…$/.test(s.text)) i = k; });
  return i >= 0 ? seen[i + 1] ?? null : null;
});
export const stored = (page, id) => page.evaluate((k) => window.__studioStorage.get('blockdrafts', k), id);
export async function until(fn, ms = ACTION_LIMIT_MS) {
  const end = Date.now() + ms;
  while (!(await fn())) {
    if (Date.now() > end) throw new Error('timed out waiting');
    await new Promise((r) => setTimeout(r, 50));
  }
}
export const allDrafts = (page) => page.evaluate(() => window.__studioStorage.all('blockdrafts'));
export async function writeLanding(page) {
  if (await page.locator('#v-editor.on').count()) await page.click('#editorBack');
  else await page.click('#nav [data-section="write"]');
  await page.waitForSelector('#newPostBtn');
}
// The renderer dies: no pagehide, no unload, no last save.
export async function crash(context, page) {
  const cdp = await context.newCDPSession(page);
  const gone = page.waitForEvent('crash');
  cdp.send('Page.crash').catch(() => {});
  await gone;
  await page.close().catch(() => {});
}


const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');

// A post's two files as the studio commits them: the markdown and its sidecar of blocks.
export const committedPost = (slug, title, date, blocks) => ({
  ['src/content/blog/' + slug + '.md']: '---\ntitle: "' + title + '"\ndate: ' + date + '\n---\n\n' + serialiseBlocks(blocks, { slug }),
  ['src/content/blog/_blocks/' + slug + '.json']: JSON.stringify({ version: 1, blocks }),
});

// Types at the end of the post's last text block, as an author picking up where they left off.
export async function typeAtEnd(page, text) {
  await page.locator('#blockList .be-ce').last().click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

// Posts → the post's row: the editor opens on it.
export async function openFromPosts(page, slug) {
  if (!(await page.locator('#v-posts.on').count())) await page.click('#nav [data-section="posts"]');
  await page.locator('#postsList .post-row[data-slug="' + slug + '"] .post-main').click();
  await page.waitForSelector('#v-editor.on');
}
