// The live preview and the share preview in Chromium: the sandboxed frame with the preview
// stylesheet, block by block as the preview route renders them, redrawn after edits settle;
// the search and social mocks, the share image, and the readability hints.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { axeFindings } from '../support/axe.js';
import { docOf, setDoc } from '../support/editor-page.js';
import { openCompanions, shot } from '../support/companions-page.js';
import { waitToast } from '../support/toasts.js';

import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';

const { renderPreviewHtml } = await import('../../src/lib/blocks/preview.js');
const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');

const SITE = { name: 'Ada Lovel', role: 'Engineer', masthead: 'Field Notes', url: 'https://notes.example/' };
const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog', files: {
    'src/data/site.json': JSON.stringify(SITE),
    'src/data/topics.json': JSON.stringify([{ tag: 'travel', name: 'Travel', sub: [{ name: 'Alps', tag: 'alps' }] }]),
  } })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

const BLOCKS = [
  { id: 'b1', type: 'heading', level: 2, text: 'Over the pass' },
  { id: 'b2', type: 'text', html: 'We set off <em>early</em>.' },
  { id: 'b3', type: 'quote', html: 'The mountains are calling and I must go.', cite: 'John Muir' },
  { id: 'b4', type: 'divider' },
  { id: 'b5', type: 'table', header: ['Day', 'Km'], rows: [['1', '14']] },
  { id: 'b6', type: 'playground', html: '<p id="pg">waiting</p>', js: 'var r; try { r = localStorage.length; } catch (e) { r = "blocked"; } document.getElementById("pg").textContent = "ran:" + r;' },
];

const frame = (page) => page.frameLocator('#previewSheet .pv-iframe');

for (const [width, dark] of [[1280, false], [390, true]]) {
  test('the live preview matches the post block by block in a sandboxed frame, and follows edits (' + width + ' px)', async (t) => {
    const page = await openCompanions(t, env, { width, dark });
    await page.locator('#postTitle').fill('Alpine walks');
    await setDoc(page, BLOCKS);
    await page.locator('#previewBtn').click();
    await page.locator('#previewSheet.open .pv-iframe').waitFor();
    const f = frame(page);
    await f.locator('.pv-hero h1', { hasText: 'Alpine walks' }).waitFor();
    assert.equal(await f.locator('.pv-meta').textContent(), '1 min read');
    assert.equal(await f.locator('article').getAttribute('data-post-theme'), 'dark');
    // block by block: the frame's body is the preview renderer's output for the same blocks
    const expected = renderPreviewHtml((await docOf(page)).blocks, { slug: 'post' });
    const shown = await f.locator('.article-body').evaluate((el) => el.children.length);
    const want = await page.evaluate((html) => { const d = document.createElement('div'); d.innerHTML = html; return [...d.children].map((c) => c.tagName); }, expected);
    assert.deepEqual(await f.locator('.article-body > *').evaluateAll((els) => els.map((e) => e.tagName)), want);
    assert.equal(shown, want.length);
    // and the published post, rendered from its markdown body, has the same blocks in the same order
    const published = new MarkdownIt({ html: true }).use(footnote).render(serialiseBlocks((await docOf(page)).blocks, { slug: 'post' }));
    const tags = await page.evaluate((html) => { const d = document.createElement('div'); d.innerHTML = html; return [...d.children].map((c) => c.tagName); }, published);
    const blocksOnly = (list) => list.filter((x) => x !== 'SCRIPT'); // a widget's script is its own element in either
    assert.deepEqual(blocksOnly(tags), blocksOnly(want));
    assert.equal(await f.locator('.article-body blockquote cite').textContent(), '— John Muir');
    // the playground's script runs but cannot reach the studio's storage
    await f.locator('#pg', { hasText: 'ran:blocked' }).waitFor();
    assert.equal(await page.locator('#previewSheet .pv-iframe').getAttribute('sandbox'), 'allow-scripts allow-popups');
    // the preview stylesheet is applied
    assert.equal(await f.locator('body').evaluate((b) => getComputedStyle(b).backgroundColor), 'rgb(4, 6, 12)');
    await shot(page, 'preview-' + width + '-' + (dark ? 'dark' : 'light'));

    // an edit while it shows: redrawn once the edits settle
    await page.evaluate(() => { window.doc.blocks[1].html = 'We set off at dawn.'; window.markDirty(); });
    await f.locator('.article-body p', { hasText: 'We set off at dawn.' }).waitFor();
    await page.keyboard.press('Escape');
    await page.locator('#previewSheet').waitFor({ state: 'hidden' });
  });
}

test('an empty post previews the placeholder; the parchment template previews on the parchment sheet', async (t) => {
  const page = await openCompanions(t, env);
  await setDoc(page, []);
  await page.evaluate(() => window.doPreview());
  await frame(page).locator('.article-body', { hasText: 'Nothing to preview yet — add some blocks.' }).waitFor();
  assert.equal(await frame(page).locator('.pv-hero').count(), 0, 'no title, no hero');
  await page.keyboard.press('Escape');
  await page.locator('#settingsRail [data-template="parchment"]').click();
  await setDoc(page, BLOCKS.slice(0, 2));
  await page.evaluate(() => window.doPreview());
  await frame(page).locator('article[data-post-theme="parchment"] .article-body p').waitFor();
  await shot(page, 'preview-1280-parchment');
});

for (const [width, dark] of [[1280, true], [390, false]]) {
  test('the share preview draws the search result, the generated card and the hints (' + width + ' px)', async (t) => {
    const page = await openCompanions(t, env, { width, dark });
    await page.locator('#postTitle').fill('Alpine walks over the high passes');
    await setDoc(page, [...BLOCKS.slice(0, 3), { id: 'b9', type: 'image', base64: 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=' }]);
    await page.evaluate(() => { window.meta.tags = ['misc', 'alps']; window.meta.accent = '#f472b6'; window.meta.description = 'd'.repeat(156); });
    await page.evaluate(() => window.openSharePreview());
    const sp = page.locator('#shareOverlay');
    await sp.locator('#spSearch').waitFor();
    assert.equal(await sp.locator('.sp-fav').textContent(), 'AL');
    assert.equal(await sp.locator('.sp-s-host').textContent(), 'notes.example › blog › alpine-walks-over-the-high-passes');
    assert.equal(await sp.locator('.sp-s-desc').textContent(), 'd'.repeat(155) + '…');
    assert.equal(await sp.locator('.sp-gen-mast').textContent(), 'FIELD NOTES');
    assert.equal(await sp.locator('.sp-gen-topic').textContent(), 'ALPS', 'the first tag that is a topic');
    assert.equal(await sp.locator('.sp-gen-topic').evaluate((e) => getComputedStyle(e).color), 'rgb(244, 114, 182)');
    assert.deepEqual(await sp.locator('.sp-gen-who > *').allTextContents(), ['Ada Lovel', 'Engineer']);
    assert.equal(await sp.locator('.sp-c-host').textContent(), 'notes.example');
    const hints = await sp.locator('.sp-hint').evaluateAll((els) => els.map((e) => [e.querySelector('.sp-hint-lbl').textContent, e.querySelector('.sp-hint-note').textContent, e.className]));
    assert.deepEqual(hints.map((x) => x[0]), ['Words', 'Readability', 'Title chars', 'Description chars', 'Avg sentence', 'Passive (approx)']);
    assert.deepEqual(hints[3], ['Description chars', 'Over 155 — will be truncated', 'sp-hint warn']);
    assert.deepEqual(await axeFindings(page, { include: '#shareOverlay' }), []);
    await shot(page, 'share-' + width + '-' + (dark ? 'dark' : 'light'));

    // an unpublished image asks to publish first; a pasted address that fails to load falls back with a toast
    await sp.locator('.sp-thumb').click();
    await waitToast(page, 'Publish this post first to use this image as the share card');
    await sp.locator('#spImageUrl').fill('/images/posts/none/missing.jpg');
    await sp.locator('#spImageUrl').press('Enter');
    assert.equal(await page.evaluate(() => window.meta.image), '/images/posts/none/missing.jpg');
    await waitToast(page, 'That image failed to load — using the generated card');
    assert.equal(await sp.locator('.sp-gen').count(), 1);
    await sp.locator('#spRevert').click();
    assert.equal(await page.evaluate(() => window.meta.image), '');
    assert.match(await sp.locator('.sp-note').first().textContent(), /^Using the generated brand card/);
  });
}

test('in Chat mode a second chip counts the words written since the post opened', async (t) => {
  const page = await openCompanions(t, env);
  await page.evaluate((blocks) => window.editorTakeUp({ version: 1, blocks }, { meta: { ...window.meta }, slug: 'walks' }), BLOCKS.slice(0, 2));
  // Chat mode as the author enters it: the chat tools own the mode, and set it again as they load
  const chat = async () => {
    await page.click('#chatToggle');
    await page.waitForSelector('#blockList.thread-canvas');
  };
  await chat();
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Then we climbed on.');
  await page.locator('#sessionWords', { hasText: '+4 words this session' }).waitFor();
  assert.match(await page.locator('#editorWords').textContent(), /^12 words · 1 min$/);
  await page.click('#chatToggle');
  await page.locator('#sessionWords').waitFor({ state: 'hidden' });
  // another post taken up counts from its own words, though it has more than the first had
  await chat();
  await page.evaluate((blocks) => window.editorTakeUp({ version: 1, blocks }, { meta: { ...window.meta }, slug: 'other' }), BLOCKS.slice(0, 3));
  assert.ok(await page.locator('#sessionWords').isHidden(), 'no growth yet');
});
