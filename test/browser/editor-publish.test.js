// Publishing from the editor in Chromium against the repository stand-in: the pre-publish panel, one
// commit per action with its message, failures with Retry that keep the local draft, edits typed while
// a publish runs, and a published post that round-trips without changing a byte.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { barTool, docOf, setDoc, useStandIns } from '../support/editor-page.js';
import { makeProfile, outcomeShown, status, stored, until, waitState, watchStatus } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { writePost } from '../support/publish-page.js';
import { waitToast } from '../support/toasts.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const env = useStandIns();
const profile = (t, opts) => makeProfile(env, t, opts);

const subjects = async () => (await env.github.log()).map((c) => c.subject);
const studioCommits = async () => (await subjects()).filter((m) => m.startsWith('studio: '));
// Faults go on the context's routes: requests the service worker passes on see only those.
const ok = (page) => page.click('#hdOk');

const panelText = (page) => page.locator('#prepublishPanel').innerText();
const snapshots = (page, slug) => page.evaluate((s) => window.__studioStorage.all('versions').then((all) => all.filter((v) => v.slug === s).map((v) => v.label)), slug);

test('publish: errors block it, warnings ask, one commit lands with the success state and a snapshot', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  await writePost(page, 'Spring notes', 'The blossom came early this year.');
  const first = await docOf(page);
  // an empty video block would fail the publish step: the check names it and offers no action
  await setDoc(page, [...first.blocks, { id: 'v9', type: 'video' }]);
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  assert.equal(await page.locator('#ppTitle').textContent(), '1 issue to fix');
  assert.match(await panelText(page), /⛔\s*Video block has no video — add a clip from your video storage, or remove the block\. \(block 2\)/);
  assert.equal(await page.locator('#ppPublish').isHidden(), true);
  // controls carry icons of the set, never a symbol that needs an emoji font
  assert.equal((await page.locator('#ppShare').textContent()).trim(), 'Share preview');
  assert.equal(await page.locator('#ppShare svg.tico').count(), 1);
  assert.deepEqual(await axeFindings(page, { include: '#prepublishPanel' }), []);
  await page.click('#ppCancel');
  await page.locator('#prepublishPanel.open').waitFor({ state: 'detached' });

  await setDoc(page, first.blocks);
  const before = (await env.github.log()).length;
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  assert.equal(await page.locator('#ppTitle').textContent(), '2 things to check');
  assert.match(await panelText(page), /No description[\s\S]*No topic selected/);
  assert.match(await panelText(page), /Polish report\s*Score 100/);
  assert.equal(await page.locator('#ppPublish').textContent(), 'Publish anyway');
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  // the announce bar offers the live post
  const bar = page.locator('#pubBar');
  await bar.waitFor();
  assert.match(await bar.textContent(), /Published live[\s\S]*Draft social posts/);
  const log = await subjects();
  assert.equal(log.length, before + 1, 'one commit');
  assert.equal(log[0], 'studio: publish spring-notes');
  const file = await env.github.show('src/content/blog/spring-notes.md');
  assert.match(file, /^title: "Spring notes"$/m);
  assert.match(file, /^description: "The blossom came early this year\."$/m, 'a blank description publishes the first text');
  assert.doesNotMatch(file, /^draft:/m);
  assert.equal(await stored(page, 'spring-notes'), null, 'the local draft is gone');
  await until(async () => (await snapshots(page, 'spring-notes')).includes('Published live'));
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), false);
});

test('Status Draft: the bar says it saves hidden, the panel says so first and offers going live in the same place', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  await writePost(page, 'Quiet notes', 'Not ready for readers yet.', { live: false });
  const barLabel = () => page.locator('#editorPublishBtn').innerText();
  assert.equal(await barLabel(), 'Save hidden', 'a new post starts as a draft');
  await page.click('#settingsRail [data-draft="false"]');
  assert.equal(await barLabel(), 'Publish');
  await page.click('#settingsRail [data-draft="true"]');
  assert.equal(await barLabel(), 'Save hidden');

  // kept hidden: the panel says so before anything is committed
  const before = (await env.github.log()).length;
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  assert.equal((await env.github.log()).length, before, 'nothing committed yet');
  assert.match(await page.locator('#ppHidden').innerText(), /saved hidden: it won’t appear on your site until you publish it live/);
  assert.equal(await page.locator('#ppPublish').innerText(), 'Save as hidden draft');
  assert.equal(await page.locator('#ppLive').innerText(), 'Publish live');
  assert.deepEqual(await axeFindings(page, { include: '#prepublishPanel' }), []);
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Saved as draft');
  assert.match(await env.github.show('src/content/blog/quiet-notes.md'), /^draft: true$/m);

  // "Publish live" from the same panel: the commit drops the flag and the rail follows
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open #ppLive').click();
  await waitState(page, 'saved', 'Published live');
  assert.equal((await subjects())[0], 'studio: publish quiet-notes');
  assert.doesNotMatch(await env.github.show('src/content/blog/quiet-notes.md'), /^draft:/m);
  assert.equal(await page.getAttribute('#settingsRail [data-draft="false"]', 'aria-pressed'), 'true');
  assert.equal(await barLabel(), 'Publish');
});

test('schedule, take down, republish and delete: one commit each with its message', async (t) => {
  const { open } = await profile(t, { width: 390 });
  const page = await open();
  await writePost(page, 'Autumn plans', 'Leaves, mostly.', { live: false });
  await barTool(page, 'editorScheduleBtn');
  await page.locator('#schedulePanel.open').waitFor();
  assert.equal(await page.locator('#schConfirm').textContent(), 'Schedule');
  await page.fill('#schWhen', '2020-01-01T10:00');
  await page.click('#schConfirm');
  // the hint comes after the compose bar's unsent text, which waits for the chat tools to load
  await page.locator('#schHint:not(:empty)').waitFor();
  assert.equal(await page.locator('#schHint').textContent(), 'Pick a time in the future (a past time would publish on the next Action run).');
  const when = await page.evaluate(() => {
    const d = new Date(Date.now() + 3 * 86400000);
    d.setMinutes(0, 0, 0);
    const p = (n) => String(n).padStart(2, '0');
    return { local: d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate()) + 'T' + p(d.getHours()) + ':00', iso: d.toISOString() };
  });
  assert.deepEqual(await axeFindings(page, { include: '#schedulePanel' }), []);
  await page.fill('#schWhen', when.local);
  await page.click('#schConfirm');
  await waitState(page, 'saved', 'Scheduled');
  await waitToast(page, 'it stays hidden until then.');
  assert.equal((await subjects())[0], 'studio: schedule autumn-plans for ' + when.iso);
  let file = await env.github.show('src/content/blog/autumn-plans.md');
  assert.match(file, /^draft: true\npublishAt: /m);
  // rescheduling shows the instant and says so
  await barTool(page, 'editorScheduleBtn');
  assert.equal(await page.locator('#schConfirm').textContent(), 'Reschedule');
  assert.equal(await page.inputValue('#schWhen'), when.local);
  await page.keyboard.press('Escape');

  await page.evaluate(() => { window.railTakedown(); });
  assert.equal(await page.locator('#hdTitle').textContent(), 'Republish to the live site?');
  await ok(page);
  await waitToast(page, 'Republished');
  assert.equal((await subjects())[0], 'studio: republish autumn-plans');
  file = await env.github.show('src/content/blog/autumn-plans.md');
  assert.doesNotMatch(file, /^(draft|publishAt):/m, 'live now, with no schedule left to hide it again');

  await page.evaluate(() => { window.railTakedown(); });
  assert.equal(await page.locator('#hdTitle').textContent(), 'Take this post down?');
  await ok(page);
  await waitToast(page, 'Taken down');
  assert.equal((await subjects())[0], 'studio: take down autumn-plans');
  assert.match(await env.github.show('src/content/blog/autumn-plans.md'), /^draft: true$/m);
  assert.equal(await page.evaluate(() => window.meta.draft), true);

  const count = (await subjects()).length;
  await page.evaluate(() => { window.railDelete(); });
  assert.equal(await page.locator('#hdTitle').textContent(), 'Permanently delete this post from the live site?');
  await ok(page);
  await waitToast(page, 'Deleted');
  assert.equal((await subjects())[0], 'studio: delete autumn-plans');
  assert.equal((await subjects()).length, count + 1);
  assert.equal(await env.github.show('src/content/blog/autumn-plans.md'), null);
  assert.equal(await page.locator('#v-editor.on').count(), 0, 'the editor closed');
});

test('failures show the classified error with Retry and keep the local draft and the unsaved state', async (t) => {
  const { context, open } = await profile(t);
  const page = await open();
  await writePost(page, 'Fragile post', 'Kept whatever happens.');
  await page.keyboard.type(' Unsaved tail.');
  const cases = [
    ['network', (r) => r.abort('internetdisconnected'), 'Could not reach GitHub — check your connection.'],
    ['401', (r) => r.fulfill({ status: 401, contentType: 'application/json', body: '{"message":"Bad credentials"}' }), 'GitHub refused your token — it looks wrong, expired or without access to this repository. Fix it in Settings.'],
    ['conflict', null, 'GitHub moved ahead of this app for a moment. Retry to rebuild your update on the latest version.'],
  ];
  const before = (await studioCommits()).length;
  for (const [name, answer, message] of cases) {
    if (answer) await context.route('https://api.github.com/**/git/trees', answer);
    else env.github.faults.moveBranch = 2;
    await watchStatus(page);
    await page.evaluate(() => { window.doPublish(); });
    await page.locator('#errOverlay:not([hidden])').waitFor();
    assert.equal(await page.locator('#errTitle').textContent(), 'Couldn’t publish', name);
    assert.equal(await page.locator('#errMsg').textContent(), message, name);
    assert.equal(await page.locator('#errRetry').isVisible(), true, name);
    // the re-armed autosave may already have saved the unsaved tail since
    assert.deepEqual(await outcomeShown(page), { state: 'error', text: 'Publish failed' }, name);
    // the unsaved tail is either still pending or already kept by the re-armed autosave
    const pending = await page.evaluate(() => window.hasUncapturedWork());
    assert.ok(pending || /Unsaved tail/.test(JSON.stringify((await stored(page, 'fragile-post'))?.doc)), name);
    assert.ok(await stored(page, 'fragile-post'), name + ': the local draft stays');
    if (answer) await context.unroute('https://api.github.com/**/git/trees');
    env.github.faults.moveBranch = 0;
    await page.click('#errDismiss');
  }
  assert.equal((await studioCommits()).length, before, 'nothing was committed');
  // the autosave was re-armed: the unsaved tail reaches the local draft
  await until(async () => /Unsaved tail/.test(JSON.stringify((await stored(page, 'fragile-post'))?.doc)));
  await context.route('https://api.github.com/**/git/trees', (r) => r.abort('internetdisconnected'));
  await page.evaluate(() => { window.doPublish(); });
  await page.locator('#errOverlay:not([hidden])').waitFor();
  await context.unroute('https://api.github.com/**/git/trees');
  await page.click('#errRetry');
  await waitState(page, 'saved', 'Published live');
  assert.equal((await subjects())[0], 'studio: publish fragile-post');
  assert.match(await env.github.show('src/content/blog/fragile-post.md'), /Unsaved tail\./);
});

test('edits typed while a publish is in flight are kept and saved locally', async (t) => {
  const { context, open } = await profile(t);
  const page = await open();
  await writePost(page, 'Moving target', 'Before the publish.');
  // the branch move waits, so the commit is still running while the author types on
  let release;
  const held = new Promise((r) => { release = r; });
  await context.route('https://api.github.com/**/git/refs/heads/**', async (route) => {
    if (route.request().method() === 'PATCH') await held;
    await route.fallback();
  });
  await page.evaluate(() => { window.doPublish(); });
  await waitState(page, 'saving', 'Publishing…');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Typed during it.');
  await until(async () => /Typed during it\./.test(JSON.stringify((await stored(page, 'moving-target'))?.doc)));
  assert.deepEqual(await status(page), { state: 'saving', text: 'Publishing…' }, 'the local save during the commit leaves the indicator');
  assert.notEqual((await subjects())[0], 'studio: publish moving-target', 'the commit is still held');
  release();
  await until(async () => (await subjects())[0] === 'studio: publish moving-target');
  await waitState(page, 'saved', 'Draft · saved');
  assert.equal((await subjects())[0], 'studio: publish moving-target');
  assert.doesNotMatch(await env.github.show('src/content/blog/moving-target.md'), /Typed during it/, 'the commit holds what was there when it started');
  assert.match(JSON.stringify((await stored(page, 'moving-target')).doc), /Typed during it\./, 'the later edit is kept locally');
  assert.match(JSON.stringify(await docOf(page)), /Typed during it\./);
});

test('a published post opened from the repository round-trips: publishing it unchanged changes no byte', async (t) => {
  // committed by the studio's own store, then given keys by hand
  const gh = makeGithub({ owner: env.github.owner, repo: env.github.repo, branch: 'main', token: env.github.token }, { apiBase: env.github.url });
  await makePosts(gh).publishBlocks('kept-by-hand', {
    version: 1, blocks: [{ id: 'b1', type: 'heading', level: 2, text: 'Start' }, { id: 'b2', type: 'text', html: 'A <b>bold</b> line.' }],
  }, { title: 'Kept by hand', description: 'Hand written', tags: ['walks'], accent: '#818cf8', draft: false });
  const md = 'src/content/blog/kept-by-hand.md';
  const side = 'src/content/blog/_blocks/kept-by-hand.json';
  await env.github.writeFiles({ [md]: (await env.github.show(md)).replace('---\n\n', 'hero: true\nlayout: "wide" # by hand\n---\n\n') }, 'hand edit');
  const bytes = [await env.github.show(md), await env.github.show(side)];

  const { open } = await profile(t);
  const page = await open();
  await page.click('#nav [data-section="write"]');
  await page.waitForSelector('#newPostBtn');
  assert.equal(await page.evaluate(() => window.openBlockEditor('kept-by-hand')), true);
  await waitState(page, 'saved', 'Draft · saved');
  assert.equal(await page.inputValue('#postTitle'), 'Kept by hand');
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  assert.equal((await subjects())[0], 'studio: publish kept-by-hand');
  assert.equal(await env.github.git('diff', 'HEAD~1', 'HEAD', '--', md, side), '', 'no byte of the post file or sidecar changed');
  assert.deepEqual([await env.github.show(md), await env.github.show(side)], bytes);
});
