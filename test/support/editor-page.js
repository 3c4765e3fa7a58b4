// The editor in Chromium as an author reaches it: signed in, Write → New post → a template.
import { readFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { CONFIG_KEY, routeServices, seed } from './app-routes.js';
import { launchBrowser, serveDist } from './browser.js';
import { startGithubStandin } from './github-standin.js';
import { nextFrame } from './page-waits.js';

export { nextFrame, pastPageTimers } from './page-waits.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
globalThis.__SERVICES__ ??= JSON.parse(readFileSync(join(root, 'config/services.json'), 'utf8'));
const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');

export const POSTS = [
  { slug: 'alps-trip', title: 'Alps trip', date: '2026-01-03' },
  { slug: 'draft-notes', title: 'Draft notes', date: '2026-01-02', draft: true },
];

export const postFiles = () => Object.fromEntries(POSTS.map((p) => [
  'src/content/blog/' + p.slug + '.md',
  '---\ntitle: "' + p.title + '"\ndate: ' + p.date + '\n' + (p.draft ? 'draft: true\n' : '') + '---\n\nText.\n',
]));

// The static server, Chromium and a repository stand-in for one test file, started before its tests.
export function useStandIns(options = { owner: 'author', repo: 'blog' }) {
  const env = {};
  before(async () => {
    [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin(options)]);
  });
  after(async () => {
    await env.browser?.close();
    await Promise.all([env.server?.close(), env.github?.close()]);
  });
  return env;
}

// Opens the app signed in (against the repository stand-in) at the given width; touch below 900 px.
// seedExtra: more local-storage values (null leaves a key unset).
export async function openApp(t, { browser, server, github, width = 1280, height = 860, dark = false, touch, seedExtra } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch ?? width < 900, isMobile: false });
  t.after(() => context.close());
  await routeServices(context, { github });
  // players and outside video hosts are never reached from tests: an empty page or nothing answers
  await context.route(/youtube|vimeo/, (r) => r.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>Player</title>' }));
  await context.route(/example\.org/, (r) => r.abort());
  await seed(context, {
    [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token },
    ...(dark ? { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' } : {}),
    ...seedExtra,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  return page;
}

// Write → New post → the template's card: the editor with its first field focused. With `chat` (unless the
// test keeps the chat tools from loading) it answers once they have loaded and offered their one-time tip, so
// the tip cannot come later over whatever the test opens first.
export async function newPost(page, template = 'blank', { chat = true } = {}) {
  await page.click('#nav [data-section="write"]');
  await page.click('#newPostBtn');
  await page.click('.tp-card[data-template="' + template + '"]');
  await page.waitForSelector('#v-editor.on #blockList .block');
  if (chat) await page.locator('#v-editor.chat-on').waitFor({ state: 'attached' });
  await nextFrame(page);
}


export async function openEditor(t, env, opts = {}) {
  const page = await openApp(t, { ...env, ...opts });
  await newPost(page, opts.template);
  return page;
}

export const docOf = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.doc)));
export const bodyOf = async (page, ctx = { slug: 'post' }) => serialiseBlocks((await docOf(page)).blocks, ctx);
export const typesOf = async (page) => (await docOf(page)).blocks.map((b) => b.type);
export const card = (page, i) => page.locator('#blockList .block').nth(i);
export const cards = (page) => page.locator('#blockList .block');

// Replaces the open document, as the screens around the editor do.
export async function setDoc(page, blocks) {
  await page.evaluate((b) => {
    document.activeElement?.blur();
    window.doc = { version: 1, blocks: b };
    window.selectBlock(null);
  }, blocks);
}

// The block picker's tile for a type, opened at the end; answers once the new block has the focus. A new
// image block opens its file chooser on that frame instead, and an open chooser holds the page's frames.
export async function pick(page, type) {
  await page.click('#blockList .adddiv.last .add-btn');
  await page.click('.bp-tile[data-type="' + type + '"]');
  if (type !== 'image') await nextFrame(page);
}

// A solid-colour PNG of the given size: a real image file for the choosers.
export function pngFile(name, width = 40, height = 30, rgb = [40, 160, 200]) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type), data]);
    const c = Buffer.alloc(4);
    c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => rgb).flat())]);
  const raw = Buffer.concat(Array.from({ length: height }, () => row));
  const buffer = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
  return { name, mimeType: 'image/png', buffer };
}

// Clipboard data for a paste event on the focused element.
export async function paste(page, { text = '', html = '' }) {
  await page.evaluate(([t, hm]) => {
    const data = new DataTransfer();
    if (t) data.setData('text/plain', t);
    if (hm) data.setData('text/html', hm);
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, [text, html]);
}

// Presses a tool of the editor bar, opening the More menu first when the tool waits in it.
export async function barTool(page, id) {
  const inMenu = await page.locator('#moreMenu #' + id).count();
  if (inMenu && (await page.getAttribute('#moreBtn', 'aria-expanded')) !== 'true') await page.click('#moreBtn');
  await page.click('#' + id);
}
