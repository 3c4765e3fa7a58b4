// The Posts page in Chromium against the repository stand-in: the cached list with its filters, search and
// grouping, local drafts beside committed posts, empty and error states, row actions and the bulk bar, one
// commit each with its message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { FIXTURE_POSTS, LOCAL_DRAFTS, fixtureFiles } from '../support/posts-fixture.js';
import { waitToast } from '../support/toasts.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

// the blog's address is set, so a shared post gets its live link
const SITE_JSON = { 'src/data/site.json': JSON.stringify({ name: 'Notes', url: 'https://notes.example' }) };
const env = useStandIns({ owner: 'author', repo: 'blog', files: { ...fixtureFiles(), ...SITE_JSON } });
const SHOTS = '/tmp/posts-shots';
mkdirSync(SHOTS, { recursive: true });

// the list's own requests: the blog folder's parent, the folder's tree, batched and single blob reads
const LIST_READ = /\/contents\/src\/content\?|\/git\/trees\/[0-9a-f]{40}$|^\/graphql$|\/git\/blobs\/[0-9a-f]{40}$/;
const listing = () => env.github.requests.filter((r) => LIST_READ.test(r.path) && !r.path.includes('/contents/src/content/blog/'));
const subjects = async () => (await env.github.log()).map((c) => c.subject);
const shown = (page) => page.locator('#postsList .post-row').evaluateAll((rows) => rows.map((r) => r.dataset.slug));
const row = (page, slug) => page.locator('#postsList .post-row[data-slug="' + slug + '"]');
const standinStore = () => makePosts(makeGithub({ owner: 'author', repo: 'blog', branch: 'main', token: env.github.token }, { apiBase: env.github.url }));

async function openPosts(t, { width = 1280, dark = false, repo = 'blog', token, drafts = [], contextOptions = {} } = {}) {
  const { context, open } = await makeProfile(env, t, { width, height: 900, dark, repo, token, contextOptions });
  const page = await open();
  if (drafts.length) {
    await page.evaluate(async (list) => { for (const r of list) await (await window.__studioStorage).put('blockdrafts', r); }, drafts);
  }
  return { context, page, visit: () => visit(page) };
}

async function visit(page) {
  await page.click('#nav [data-section="posts"]');
  await page.locator('#v-posts.on #postsBody').waitFor();
}

const settled = (page) => page.waitForFunction(() => /of \d+ posts?( · |$)/.test(document.getElementById('postsCount')?.textContent || ''));

test('the list: 60 posts and two local drafts, status filters, search, grouping, and the cache', async (t) => {
  const { page, visit: go } = await openPosts(t, { drafts: LOCAL_DRAFTS });
  env.github.clearLog();
  await go();
  await settled(page);
  assert.deepEqual(listing().map((r) => r.method), ['GET', 'GET', 'POST'], 'a cold list: the folder, its tree and one batched read');
  await page.locator('#postsLocal .post-row').first().waitFor();
  assert.deepEqual(await page.locator('#postsLocal .post-title').allTextContents(), ['Kept here two', 'Kept here one']);
  assert.equal(await page.locator('#postsCount').textContent(), '60 of 60 posts · 2 local drafts', 'the drafts kept on this device are counted');

  // by topic: groups by size then name, untagged last, each with its count
  const heads = await page.locator('#postsList .posts-group-h').allTextContents();
  assert.deepEqual(heads, ['code 15', 'food 15', 'travel 15', 'untagged 15']);
  const live = row(page, 'note-01');
  assert.deepEqual(await live.locator('.post-acts button').allTextContents(), ['Edit', 'Share / Social', 'Take down', 'Duplicate', 'Delete']);
  assert.deepEqual(await row(page, 'note-02').locator('.post-acts button').allTextContents(), ['Edit', 'Publish', 'Duplicate', 'Delete']);
  const sched = row(page, 'note-03');
  assert.deepEqual(await sched.locator('.post-acts button').allTextContents(), ['Edit', 'Reschedule', 'Cancel schedule', 'Duplicate', 'Delete']);
  // innerText reads nothing of a row's contents while they are skipped (content-visibility: auto), as they are until
  // a rendering update after the row is drawn finds it on screen
  await page.waitForFunction(() => document.querySelector('#postsList .post-row[data-slug="note-03"] .post-meta')?.checkVisibility({ contentVisibilityAuto: true }));
  assert.match(await sched.locator('.post-meta').innerText(), /Scheduled[\s\S]*Mar 3, 2028/);
  assert.equal(await sched.locator('[title="Goes live automatically — your computer need not be on"]').count(), 1);
  assert.equal(await live.locator('.post-status').evaluate((el) => getComputedStyle(el, '::before').backgroundColor), 'rgb(52, 211, 153)');
  assert.equal(await sched.locator('.post-status').evaluate((el) => getComputedStyle(el, '::before').backgroundColor), 'rgb(129, 140, 248)');
  assert.equal(await row(page, 'note-02').locator('.post-status').evaluate((el) => getComputedStyle(el, '::before').backgroundColor), 'rgb(251, 191, 36)');
  assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);

  // status filters: drafts and live both leave scheduled posts out; scheduled is soonest first
  const cases = [['Live', 20, 'live'], ['Drafts', 20, 'draft'], ['Scheduled', 20, 'scheduled']];
  await page.selectOption('#postsGroup', 'date');
  assert.equal(await page.locator('#postsList .posts-group-h').count(), 0, 'by date has no headings');
  for (const [label, n, status] of cases) {
    await page.click('#postsStatus button:text-is("' + label + '")');
    assert.equal(await page.locator('#postsCount').textContent(), n + ' of 60 posts · 2 local drafts', label);
    const slugs = await shown(page);
    assert.ok(slugs.every((s) => FIXTURE_POSTS.find((p) => p.slug === s).status === status), label + ' shows only ' + status);
    if (status === 'scheduled') {
      const at = slugs.map((s) => FIXTURE_POSTS.find((p) => p.slug === s).publishAt);
      assert.deepEqual(at, [...at].sort(), 'soonest first');
    } else {
      assert.equal(slugs[0], FIXTURE_POSTS.filter((p) => p.status === status).at(-1).slug, 'newest first');
    }
  }
  // search matches a tag that no title holds, and the title + slug
  await page.click('#postsStatus button:text-is("All")');
  await page.fill('#postsSearch', 'FOOD');
  assert.equal(await page.locator('#postsCount').textContent(), '15 of 60 posts · 2 local drafts');
  await page.fill('#postsSearch', 'mountain');
  assert.deepEqual(await shown(page), ['note-08']);
  await page.fill('#postsSearch', 'nothing like this');
  assert.match(await page.locator('#postsList .empty-state').innerText(), /^No posts match\n+Try a different search, or clear the filters above\.$/);
  assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
  await page.fill('#postsSearch', '');

  // a second visit paints from memory without asking the repository; Refresh reads the folder only
  await page.click('#nav [data-section="home"]');
  env.github.clearLog();
  await go();
  await settled(page);
  assert.equal(listing().length, 0, 'a second visit makes no listing request');
  await page.click('#postsRefreshBtn');
  await page.waitForFunction(() => !document.getElementById('postsRefreshBtn').disabled);
  assert.equal(listing().length, 1, 'an unchanged blog refreshes in one request');

  // a new page of the same profile paints the cached list even when the refresh fails
  const second = await page.context().newPage();
  await page.context().route(/\/contents\/src\/content(\?|$)/, (r) => r.fulfill({ status: 500, body: '{"message":"boom"}', contentType: 'application/json' }));
  await second.goto(env.server.url + '/app/');
  await second.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await visit(second);
  await waitToast(second, 'Couldn’t refresh the posts — showing the last known list.');
  await second.locator('#postsLocal .post-row').first().waitFor();
  assert.equal(await second.locator('#postsCount').textContent(), '60 of 60 posts · 2 local drafts');
});

test('empty and error states: no posts yet, a missing repository, a dead token', async (t) => {
  await env.github.createRepo('author', 'empty', { files: { 'README.md': 'x' } });
  const empty = await openPosts(t, { repo: 'empty' });
  await empty.visit();
  await empty.page.locator('#postsList .empty-state', { hasText: 'No posts yet' }).waitFor();
  assert.match(await empty.page.locator('#postsList .empty-state').innerText(), /^No posts yet\n+Everything you publish will appear here\. Start one from Write\.$/);
  assert.deepEqual(await axeFindings(empty.page, { include: '#v-posts' }), []);

  const missing = await openPosts(t, { repo: 'no-such-repo' });
  await missing.visit();
  const alert = missing.page.locator('#postsList [role=alert]');
  await alert.waitFor();
  assert.match(await alert.innerText(), /^Couldn’t load your posts\n/);
  assert.equal(await missing.page.locator('#postsList', { hasText: 'No posts yet' }).count(), 0);
  assert.deepEqual(await axeFindings(missing.page, { include: '#v-posts' }), []);

  // the token dies after start-up: the listing's 401 opens the reconnect road
  const dead = await openPosts(t);
  await dead.context.route(/\/contents\/src\/content(\?|$)/, (r) => r.fulfill({ status: 401, body: '{"message":"Bad credentials"}', contentType: 'application/json' }));
  assert.equal(await dead.page.locator('#byok-overlay').count(), 0);
  await dead.visit();
  await waitToast(dead.page, 'Your GitHub connection expired — reconnect to keep publishing.');
  await dead.page.locator('#byok-overlay').waitFor();
});

test('row actions: take down, publish, cancel schedule, duplicate and delete, one commit each', async (t) => {
  const { page, visit: go } = await openPosts(t, { width: 390 });
  await go();
  await settled(page);
  await page.selectOption('#postsGroup', 'date');
  const act = async (slug, label) => {
    await row(page, slug).locator('.post-acts button:text-is("' + label + '")').click();
  };
  const confirm = async (title) => {
    await page.locator('#zundDlg:not([hidden])').waitFor();
    if (title) assert.equal(await page.locator('#hdTitle').textContent(), title);
    await page.click('#hdOk');
  };
  const lastCommit = async (n = 1) => (await subjects()).slice(0, n);

  await act('note-01', 'Take down');
  await confirm('Take down');
  await row(page, 'note-01').locator('.post-acts button:text-is("Publish")').waitFor();
  assert.deepEqual(await lastCommit(), ['studio: take down note-01']);
  assert.match(await env.github.show('src/content/blog/note-01.md'), /^draft: true$/m);

  await act('note-02', 'Publish');
  await confirm('Publish');
  await row(page, 'note-02').locator('.post-acts button:text-is("Take down")').waitFor();
  assert.deepEqual(await lastCommit(), ['studio: republish note-02']);

  await act('note-03', 'Cancel schedule');
  await confirm('Cancel the schedule for “Note 03”?');
  await waitToast(page, 'Schedule cancelled — kept as a draft.');
  assert.deepEqual(await lastCommit(), ['studio: publish note-03']);
  const file = await env.github.show('src/content/blog/note-03.md');
  assert.match(file, /^draft: true$/m);
  assert.doesNotMatch(file, /publishAt/);
  assert.match(file, /^date: 2028-01-03$/m, 'the date is kept');

  // a delete that fails keeps the row and offers Retry
  let failOnce = true;
  await page.context().route(/\/git\/refs\/heads\/main/, (r) => {
    if (r.request().method() !== 'PATCH' || !failOnce) return r.fallback();
    failOnce = false;
    return r.fulfill({ status: 500, body: '{"message":"boom"}', contentType: 'application/json' });
  });
  await act('note-05', 'Delete');
  await confirm('Delete “Note 05” permanently?');
  await page.locator('#errOverlay:not([hidden])').waitFor();
  assert.equal(await page.locator('#errTitle').textContent(), 'Couldn’t delete');
  assert.equal(await row(page, 'note-05').getAttribute('class'), 'post-row', 'the row is restored');
  await page.click('#errRetry');
  await waitToast(page, 'Deleted');
  assert.equal(await row(page, 'note-05').count(), 0);
  assert.deepEqual(await lastCommit(), ['studio: delete note-05']);
  assert.equal(await env.github.show('src/content/blog/note-05.md'), null);

  // a post deleted elsewhere: its row goes with "Already deleted"
  await standinStore().deletePost('note-06');
  const before = (await subjects()).length;
  await act('note-06', 'Delete');
  await confirm();
  await waitToast(page, 'Already deleted');
  assert.equal(await row(page, 'note-06').count(), 0);
  assert.equal((await subjects()).length, before, 'nothing more is committed');

  await act('note-04', 'Duplicate');
  await confirm('Duplicate “Note 04” as a new draft?');
  await page.locator('#v-editor.on').waitFor();
  assert.match((await lastCommit())[0], /^studio: duplicate note-04 → /);
  await page.screenshot({ path: SHOTS + '/row-actions-editor-390.png' });
});

test('row actions: Share opens the post in Share; Reschedule opens its schedule at the planned time and commits the new one', async (t) => {
  const { page, visit: go } = await openPosts(t, { contextOptions: { timezoneId: 'UTC' } });
  await go();
  await settled(page);
  const act = (slug, label) => row(page, slug).locator('.post-acts button:text-is("' + label + '")').click();

  await act('note-10', 'Share / Social');
  await page.locator('#v-review.on').waitFor();
  await page.waitForFunction(() => document.getElementById('shareLink')?.value === 'notes.example/blog/note-10/');
  assert.equal(await page.inputValue('#reviewText'), 'Note 10', 'a post kept as plain markdown, with no description, shares its title');

  await go();
  await settled(page);
  await act('note-09', 'Reschedule');
  await page.locator('#v-editor.on').waitFor();
  await page.locator('#schWhen').waitFor();
  assert.equal(await page.inputValue('#schWhen'), '2028-03-09T09:00', 'the planned time, in local time');
  assert.equal(await page.locator('#schConfirm').textContent(), 'Reschedule');
  await page.fill('#schWhen', '2028-04-02T07:30');
  await page.click('#schConfirm');
  await page.waitForFunction(() => /Scheduled/.test(document.getElementById('editorStatus')?.textContent || ''));
  assert.match(await env.github.show('src/content/blog/note-09.md'), /^publishAt: "?2028-04-02T07:30:00(\.000)?Z"?$/m);
  assert.equal((await subjects()).filter((s) => s.includes('note-09')).length, 1, 'one commit');
});

test('Reschedule right after Edit of the same post opens it editable, with its schedule', async (t) => {
  const { page, visit: go } = await openPosts(t, { contextOptions: { timezoneId: 'UTC' } });
  await go();
  await settled(page);
  const act = (slug, label) => row(page, slug).locator('.post-acts button:text-is("' + label + '")').click();
  const state = () => page.locator('#editorStatus').evaluate((el) => ({ state: el.dataset.save, text: el.textContent.trim() }));
  const settledOpen = () => page.waitForFunction(() => ['saved', 'readonly', 'error'].includes(document.getElementById('editorStatus')?.dataset.save));
  for (let round = 1; round <= 2; round++) {
    await act('note-27', 'Edit');
    await page.locator('#v-editor.on').waitFor();
    await settledOpen();
    assert.deepEqual(await state(), { state: 'saved', text: 'Draft · saved' }, 'Edit, round ' + round);
    await page.click('#editorBack');
    await page.locator('#v-posts.on').waitFor();
    await act('note-27', 'Reschedule');
    await page.locator('#schWhen').waitFor();
    await settledOpen();
    assert.deepEqual(await state(), { state: 'saved', text: 'Draft · saved' }, 'Reschedule, round ' + round);
    assert.equal(await page.locator('#editorLockNote:not([hidden])').count(), 0);
    assert.equal(await page.inputValue('#schWhen'), '2028-03-27T09:00');
    await page.click('#schCancel');
    await page.locator('#schWhen').waitFor({ state: 'hidden' });
    await page.click('#editorBack');
    await page.locator('#v-posts.on').waitFor();
  }
});

test('select mode and the bulk bar: retag, republish, take down and delete, one commit per post', async (t) => {
  const { page, visit: go } = await openPosts(t);
  await go();
  await settled(page);
  await page.selectOption('#postsGroup', 'date');
  await page.click('#postSelectToggle');
  assert.equal(await page.locator('#postSelectToggle').textContent(), 'Done');
  await page.fill('#postsSearch', 'note-1');
  // note-10 … note-19: 10 shown
  await page.check('#postSelectAll');
  assert.equal(await page.locator('#postBulkCount').textContent(), '10 selected');
  const counts = await page.locator('#postBulkBar').innerText();
  assert.match(counts, /Republish \(3\)/);
  assert.match(counts, /Take down \(4\)/);
  assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
  await page.screenshot({ path: SHOTS + '/bulk-1280.png' });

  // retag: one edit commit per post
  const before = (await subjects()).length;
  await page.click('#postBulkRetag');
  await page.locator('#postsModal:not([hidden])').waitFor();
  assert.equal(await page.locator('#postsModalTitle').textContent(), 'Retag 10 posts');
  // the field takes focus on the frame after the sheet opens
  await page.locator('#retagAdd:focus').waitFor();
  await page.click('#postsModalOk');
  assert.equal(await page.locator('#retagHint').textContent(), 'Enter a tag to add or remove.');
  assert.deepEqual(await axeFindings(page, { include: '#postsModal' }), []);
  await page.fill('#retagAdd', ' Slow Travel! ');
  await page.fill('#retagRemove', 'code');
  await page.click('#postsModalOk');
  await waitToast(page, 'Retag +slow-travel −code: all 10 done ✓');
  const log = await subjects();
  assert.equal(log.length, before + 10);
  assert.deepEqual(log.slice(0, 10).sort(), Array.from({ length: 10 }, (_, i) => 'studio: edit note-' + (10 + i)).sort());
  assert.match(await env.github.show('src/content/blog/note-10.md'), /^tags: \["food", "travel", "slow-travel"\]$/m);
  assert.match(await env.github.show('src/content/blog/note-11.md'), /^tags: \["slow-travel"\]$/m, 'code removed');

  // republish with a scheduled post in the selection: it is skipped
  await page.locator('#postBulkBar').waitFor({ state: 'hidden' }); // after a clean batch the selection is the failed posts: none
  await page.fill('#postsSearch', '');
  for (const slug of ['note-12', 'note-14']) await row(page, slug).locator('input[type=checkbox]').check();
  await page.click('#postBulkRepublish');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'Republish 1 post?');
  assert.equal(await page.locator('#hdText').textContent(), 'They go live in ~2 minutes. 1 scheduled post is skipped — they go live on their date.');
  await page.click('#hdOk');
  await waitToast(page, 'Republish done. 1 scheduled post is skipped — they go live on their date.');
  assert.equal((await subjects())[0], 'studio: republish note-14');
  // once the list has reloaded, the earlier selection comes back (the author left it alone)
  await page.locator('#postBulkCount', { hasText: '2 selected' }).waitFor();

  // take down: the live one only
  await page.click('#postBulkTakedown');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'Take down 1 post?');
  await page.click('#hdOk');
  await waitToast(page, 'Take down: all 1 done ✓');
  assert.equal((await subjects())[0], 'studio: take down note-14');

  // delete three behind the typed number
  await page.click('#postBulkClear');
  for (const slug of ['note-20', 'note-22', 'note-25']) await row(page, slug).locator('input[type=checkbox]').check();
  await page.click('#postBulkDelete');
  await page.locator('#postsModal:not([hidden])').waitFor();
  assert.equal(await page.locator('#postsModalTitle').textContent(), 'Delete 3 posts permanently?');
  assert.equal(await page.locator('.posts-warn').innerText(), 'You are about to permanently delete 3 posts — 2 of them are live on the site right now.');
  assert.equal(await page.locator('#postsModalOk').isDisabled(), true);
  await page.fill('#bulkDelWord', 'delete');
  assert.equal(await page.locator('#postsModalOk').isDisabled(), true);
  await page.fill('#bulkDelWord', ' 3 ');
  assert.deepEqual(await axeFindings(page, { include: '#postsModal' }), []);
  await page.click('#postsModalOk');
  await waitToast(page, 'Delete: all 3 done ✓');
  assert.deepEqual((await subjects()).slice(0, 3).sort(), ['studio: delete note-20', 'studio: delete note-22', 'studio: delete note-25']);
  // the list draws again once the batch has ended; the deleted rows go with it
  for (const slug of ['note-20', 'note-22', 'note-25']) await row(page, slug).waitFor({ state: 'detached' });

  // one post: the word is "delete"
  await row(page, 'note-21').locator('input[type=checkbox]').check();
  await page.click('#postBulkDelete');
  assert.equal(await page.locator('#bulkDelWord').getAttribute('placeholder'), 'delete');
  await page.click('#postsModalCancel');
});

for (const [width, dark] of [[390, false], [1280, false], [390, true], [1280, true]]) {
  test('screenshots of the list at ' + width + ' px, ' + (dark ? 'dark' : 'light'), async (t) => {
    const { page, visit: go } = await openPosts(t, { width, dark, drafts: LOCAL_DRAFTS });
    await go();
    await settled(page);
    await page.locator('#postsLocal .post-row').first().waitFor();
    assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
    await page.screenshot({ path: SHOTS + '/list-' + width + (dark ? '-dark' : '-light') + '.png' });
    await page.click('#postSelectToggle');
    await page.locator('#postsList input[type=checkbox]').first().check();
    assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
    await page.screenshot({ path: SHOTS + '/select-' + width + (dark ? '-dark' : '-light') + '.png' });
  });
}
