// The quote library and the glyph picker in Chromium: search and filters, a quote into its block,
// glyph search across the icons and the emoji (each catalogue fetched once), and a glyph published.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { axeFindings } from '../support/axe.js';
import { barTool, card, docOf, pick } from '../support/editor-page.js';
import { openCompanions, shot } from '../support/companions-page.js';
import { waitToast } from '../support/toasts.js';

const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

for (const [width, dark] of [[1280, false], [390, true]]) {
  test('quote search, theme and tone filters, and a picked quote filling its block (' + width + ' px' + (dark ? ', dark' : '') + ')', async (t) => {
    const page = await openCompanions(t, env, { width, dark });
    await pick(page, 'quote');
    await card(page, 1).getByRole('button', { name: /Browse library/ }).click();
    const panel = page.locator('#quoteOverlay');
    await panel.locator('.ql-hit').first().waitFor();
    const total = Number((await panel.locator('#qlCount').textContent()).split(' ')[0]);
    assert.ok(total > 200, 'the whole library: ' + total);
    assert.equal(await panel.locator('.ql-hit').count(), Math.min(total, 240));
    assert.match(await panel.locator('.ql-more').textContent(), /^Showing the first 240 — narrow/);
    // the panel focuses its search field just after it opens
    await panel.locator('#qlSearch:focus').waitFor();

    // an unaccented query finds the accented author
    await panel.locator('#qlSearch').fill('bronte');
    assert.ok(await panel.locator('.ql-hit').count() >= 3);
    for (const by of await panel.locator('.ql-by').allTextContents()) assert.match(by, /Brontë/);
    await panel.getByRole('button', { name: 'Clear filters' }).click();

    // two themes widen, a tone narrows
    const chip = (box, name) => panel.locator(box + ' .ql-chip', { hasText: name });
    await chip('#qlThemes', 'Courage').click();
    const courage = Number((await panel.locator('#qlCount').textContent()).split(' ')[0]);
    await chip('#qlThemes', 'Humour').click();
    const either = Number((await panel.locator('#qlCount').textContent()).split(' ')[0]);
    assert.ok(either > courage);
    await chip('#qlTones', 'defiant').click();
    const narrowed = await panel.locator('.ql-tone').allTextContents();
    assert.ok(narrowed.length && narrowed.length < either && narrowed.every((x) => x === 'defiant'));
    assert.equal(await chip('#qlThemes', 'Courage').getAttribute('aria-pressed'), 'true');
    assert.deepEqual(await axeFindings(page, { include: '#quoteOverlay' }), []);
    await shot(page, 'quotes-' + width + (dark ? '-dark' : '-light'));

    await panel.locator('#qlSearch').fill('once more unto the breach');
    await panel.locator('.ql-hit').first().click();
    await waitToast(page, 'Quote inserted');
    const quote = (await docOf(page)).blocks[1];
    assert.equal(quote.html, 'Once more unto the breach, dear friends, once more.');
    assert.equal(quote.cite, 'William Shakespeare, Henry V');
    assert.ok(await panel.isHidden());
    assert.equal(await card(page, 1).locator('.be-quote-cite').inputValue(), 'William Shakespeare, Henry V');
  });
}

test('glyph search across icons and emoji, each catalogue fetched once, and the chosen glyph published', async (t) => {
  const page = await openCompanions(t, env);
  const fetched = [];
  page.on('request', (r) => { if (/-manifest\.json$/.test(r.url())) fetched.push(new URL(r.url()).pathname); });
  await page.locator('#railGlyphBtn').click();
  const sheet = page.locator('#glyphSheet');
  await sheet.locator('.gp-tile').first().waitFor();
  assert.match(await sheet.locator('#gpCount').textContent(), /^[\d,]+ icons · showing 120$/);
  assert.equal(await sheet.locator('.gp-tile').count(), 120);
  await sheet.locator('#gpSearch').fill('rocket');
  await sheet.locator('#gpCount', { hasText: /^\d+ icons?$/ }).waitFor();
  assert.ok(await sheet.locator('.gp-tile[title]').count() >= 1);
  assert.equal(await sheet.locator('.gp-tile use[href="/icons-sprite.svg#ti-rocket"]').count(), 1);

  await sheet.getByRole('button', { name: '3D wireframe' }).click();
  assert.equal(await sheet.locator('#gpSearch').inputValue(), '', 'a new mode clears the search');
  await sheet.getByRole('button', { name: 'Colour' }).click();
  await sheet.locator('#gpCount', { hasText: 'colour art by Twemoji (CC-BY 4.0)' }).waitFor();
  await sheet.locator('#gpSearch').fill('red heart');
  await sheet.locator('.gp-tile[title="red heart"]').waitFor();
  await shot(page, 'glyph-1280-light');
  assert.deepEqual(await axeFindings(page, { include: '#glyphSheet' }), []);
  await sheet.getByRole('button', { name: '2D flat' }).click();
  await sheet.getByRole('button', { name: 'Colour' }).click();
  await sheet.locator('#gpSearch').fill('red heart');
  await sheet.locator('.gp-tile[title="red heart"]').click();
  await waitToast(page, 'Glyph set ✓ (colour)');
  assert.deepEqual(fetched, ['/icons-manifest.json', '/emoji-manifest.json']);
  assert.equal(await page.evaluate(() => window.meta.glyph), 'emoji:red_heart');
  assert.equal(await page.locator('#railGlyphPreview img').getAttribute('src'), '/emoji/red_heart.svg');
  const img = await page.evaluate(() => fetch('/emoji/red_heart.svg').then((r) => r.text()));
  assert.match(img, /^<svg[^>]*viewBox="0 0 36 36"/);

  // published as stored, in the post's front matter
  await page.locator('#postTitle').fill('Glyph post');
  await page.evaluate(() => window.__studioApi('/posts/glyph-post/publish', { method: 'POST', body: JSON.stringify({ doc: window.doc, meta: { ...window.meta, draft: false } }) }));
  assert.match(await env.github.show('src/content/blog/glyph-post.md'), /\nglyph: "?emoji:red_heart"?\n/);

  // the default button empties it; the preview reads "default"
  await page.locator('#railGlyphDefault').click();
  assert.equal(await page.evaluate(() => window.meta.glyph), '');
  assert.equal(await page.locator('#railGlyphPreview').textContent(), 'default');
});

test('the glyph picker on a phone in the dark theme: tiles in the accent colour, the preview in the sheet', async (t) => {
  const page = await openCompanions(t, env, { width: 390, dark: true });
  await barTool(page, 'settingsBtn');
  await page.locator('#mRailGlyphBtn').click();
  const sheet = page.locator('#glyphSheet');
  await sheet.locator('.gp-tile').first().waitFor();
  await sheet.getByRole('button', { name: '3D wireframe' }).click();
  await sheet.locator('#gpSearch').fill('leaf');
  await sheet.locator('.gp-tile use[href="/icons-sprite.svg#ti-leaf"]').waitFor();
  assert.deepEqual(await axeFindings(page, { include: '#glyphSheet' }), []);
  await shot(page, 'glyph-390-dark');
  await sheet.locator('.gp-tile', { has: page.locator('use[href="/icons-sprite.svg#ti-leaf"]') }).click();
  await waitToast(page, 'Glyph set ✓ (3D wireframe)');
  assert.equal(await page.evaluate(() => window.meta.glyph), 'icon3d:leaf');
  assert.equal(await page.locator('#mRailGlyphPreview .gp-3d').textContent(), '3D');
  assert.equal(await page.locator('#railGlyphPreview use').getAttribute('href'), '/icons-sprite.svg#ti-leaf', 'the rail follows');
});

test('a catalogue that fails to load says so, and the next opening of that mode tries again', async (t) => {
  const page = await openCompanions(t, env);
  let refuse = true;
  await page.route('**/icons-manifest.json', (r) => (refuse ? r.fulfill({ status: 503, body: 'busy' }) : r.continue()));
  await page.locator('#railGlyphBtn').click();
  const sheet = page.locator('#glyphSheet');
  await sheet.locator('#gpCount', { hasText: 'Could not load icons.' }).waitFor();
  assert.equal(await sheet.locator('.gp-tile').count(), 0);
  await page.keyboard.press('Escape');
  refuse = false;
  await page.locator('#railGlyphBtn').click();
  await sheet.locator('.gp-tile').first().waitFor();
  assert.match(await sheet.locator('#gpCount').textContent(), /icons · showing 120$/);
  await sheet.getByRole('button', { name: 'Show more' }).click();
  assert.equal(await sheet.locator('.gp-tile').count(), 240);
  await shot(page, 'glyph-1280-light-more');
});
