// The Posts page over a blog of 150 posts: a window of rows drawn at first and the rest as the author
// scrolls or tabs on; search, selection and a bulk retag still reach every post, drawn or not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { waitToast } from '../support/toasts.js';
import { nextFrame } from '../support/page-waits.js';

const COUNT = 150;
const slugOf = (i) => 'walk-' + String(i).padStart(3, '0');
const day = (i) => '2025-' + String(1 + Math.floor(i / 28) % 12).padStart(2, '0') + '-' + String(1 + (i % 28)).padStart(2, '0');
const files = {};
for (let i = 0; i < COUNT; i += 1) {
  files['src/content/blog/' + slugOf(i) + '.md'] = '---\ntitle: "Walk ' + i + ' along the ridge"\ndate: ' + day(i) + '\ntags: ["walks"]\n---\n\nSkylarks over the barley.\n';
}
const env = useStandIns({ owner: 'author', repo: 'blog', files });

const drawn = (page) => page.locator('#postsList .post-row').count();
const drawnSlugs = (page) => page.locator('#postsList .post-row').evaluateAll((rows) => rows.map((r) => r.dataset.slug));
// Brings the list's end into view until every shown row is drawn. Rows come each time the end comes into
// view, so between times the list is scrolled back to its top and a frame drawn with the end out of view.
async function drawAll(page, n) {
  for (let had = await drawn(page); had < n; had = await drawn(page)) {
    await page.evaluate(() => document.querySelector('#postsList [data-more]')?.scrollIntoView());
    await page.waitForFunction((k) => document.querySelectorAll('#postsList .post-row').length > k, had);
    await page.evaluate(() => document.querySelector('#postsList .post-row').scrollIntoView());
    await nextFrame(page);
    await nextFrame(page);
  }
  assert.equal(await drawn(page), n);
}

test('a long list draws a window, the rest on scroll or Tab, and every post is searchable and selectable', async (t) => {
  const { open } = await makeProfile(env, t, { width: 1280, height: 900 });
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  await page.waitForFunction((n) => document.getElementById('postsCount')?.textContent === n + ' of ' + n + ' posts', COUNT);
  const first = await drawn(page);
  assert.ok(first < COUNT, first + ' rows drawn at first');
  assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);

  // Tab from the last drawn row goes on into the next rows, in order
  const order = await drawnSlugs(page);
  await page.locator('#postsList .post-row').last().locator('.post-main').focus();
  assert.ok(await drawn(page) > first, 'focus near the end draws the next rows');
  const next = (await drawnSlugs(page))[first];
  const focusedRow = () => page.evaluate(() => document.activeElement.closest('.post-row')?.dataset.slug);
  // the row's main area, then its five actions, then the next row
  for (let i = 0; i < 8 && (await focusedRow()) !== next; i += 1) await page.keyboard.press('Tab');
  assert.equal(await focusedRow(), next, 'Tab reaches the first row of the next window');
  assert.equal((await drawnSlugs(page)).slice(0, first).join(), order.join(), 'rows drawn before keep their place');
  await drawAll(page, COUNT);
  assert.equal(new Set(await drawnSlugs(page)).size, COUNT);

  // a search starts again at the top; a post far down is found
  await page.fill('#postsSearch', 'walk 3 along');
  assert.deepEqual(await drawnSlugs(page), [slugOf(3)]);
  await page.fill('#postsSearch', '');
  assert.equal(await drawn(page), first);

  // select all shown takes every post, drawn or not; rows drawn later show their selection
  await page.click('#postSelectToggle');
  await page.check('#postSelectAll');
  assert.equal(await page.locator('#postBulkCount').textContent(), COUNT + ' selected');
  assert.equal(await page.locator('#postBulkTakedown').textContent(), 'Take down (' + COUNT + ')');
  await drawAll(page, COUNT);
  assert.equal(await page.locator('#postsList .post-row input[type=checkbox]:checked').count(), COUNT);
  await page.uncheck('#postSelectAll');

  // a retag of one post from the last window and one from the first
  const far = page.locator('#postsList .post-row[data-slug="' + slugOf(0) + '"] input[type=checkbox]');
  await far.check();
  assert.equal(await far.evaluate((el) => el === document.activeElement), true, 'focus stays on the checkbox after the redraw');
  await page.locator('#postsList .post-row[data-slug="' + slugOf(COUNT - 1) + '"] input[type=checkbox]').check();
  assert.equal(await page.locator('#postBulkCount').textContent(), '2 selected');
  await page.click('#postBulkRetag');
  await page.fill('#retagAdd', 'ridge');
  await page.click('#postsModalOk');
  await waitToast(page, 'Retag +ridge: all 2 done ✓');
  for (const i of [0, COUNT - 1]) assert.match(await env.github.show('src/content/blog/' + slugOf(i) + '.md'), /^tags: \["walks", "ridge"\]$/m);
  assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
});
