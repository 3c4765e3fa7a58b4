// Edits made outside this editor, met as an author meets them in Chromium against the repository
// stand-in: a post changed on GitHub after it was opened (by hand, or by a publish from another
// device), a body edited by hand behind its block file, and a block file of the wrong shape. Every
// case counts the author's words: each typed sentence ends in the branch, the local draft or the history.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { barTool, useStandIns } from '../support/editor-page.js';
import { makeProfile, outcomeShown, stored, until, waitState, watchStatus } from '../support/session-page.js';
import { waitToast } from '../support/toasts.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const env = useStandIns();
const MD = (slug) => 'src/content/blog/' + slug + '.md';
const SIDE = (slug) => 'src/content/blog/_blocks/' + slug + '.json';
const otherDevice = () => makePosts(makeGithub({ owner: env.github.owner, repo: env.github.repo, branch: 'main', token: env.github.token }, { apiBase: env.github.url }));
const paragraphs = (...texts) => ({ version: 1, blocks: texts.map((html, i) => ({ id: 'p' + i, type: 'text', html })) });
const META = { title: '', tags: [], description: 'A walk by the water.', draft: false };

// A post as the studio publishes it, from another session.
async function seedPost(slug, title, ...texts) {
  await otherDevice().publishBlocks(slug, paragraphs(...texts), { ...META, title });
}
const blob = async (path) => (await env.github.git('rev-parse', 'main:' + path)).trim();
const subjects = async () => (await env.github.log()).map((c) => c.subject);
const versions = (page, slug) => page.evaluate((s) => window.__studioStorage.all('versions').then((all) => all.filter((v) => v.slug === s)), slug);
const docText = (d) => JSON.stringify(d?.blocks ?? d ?? null);

// Posts (through Back from the editor) → the post's row.
async function clickRow(page, slug) {
  if (await page.locator('#v-editor.on').count()) await page.click('#editorBack');
  else await page.click('#nav [data-section="posts"]');
  await page.click('.post-row[data-slug="' + slug + '"] [data-act="open"]');
}

// The editor with the committed post (or its local draft) loaded.
async function openFromPosts(page, slug) {
  await clickRow(page, slug);
  await waitState(page, 'saved', 'Draft · saved');
}

// Types a sentence at the end of the first paragraph and waits until the draft holds it.
async function typeAtEnd(page, slug, words) {
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(words);
  await until(async () => docText((await stored(page, slug))?.doc).includes(words.trim()));
}

async function publishFromEditor(page) {
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  await page.click('#ppPublish');
}

// Where the author's sentence is kept now: the branch, the local draft, a snapshot.
async function keptIn(page, slug, words) {
  const places = [];
  if ((await env.github.show(MD(slug)))?.includes(words)) places.push('branch');
  if (docText((await stored(page, slug))?.doc).includes(words)) places.push('draft');
  if ((await versions(page, slug)).some((v) => docText(v.doc).includes(words))) places.push('history');
  return places;
}

test('a hand edit on GitHub after opening stops the publish; the newer version opens with the draft in the history', async (t) => {
  await seedPost('harbour-walk', 'Harbour walk', 'The tide was out when we reached the harbour.');
  const opened = { post: await blob(MD('harbour-walk')), sidecar: await blob(SIDE('harbour-walk')) };
  const { open } = await makeProfile(env, t);
  const page = await open();
  await openFromPosts(page, 'harbour-walk');
  assert.equal(await page.locator('#zundDlg').isVisible(), false, 'a post the studio published opens without a question');
  const mine = ' Gulls argued over a dropped chip.';
  await typeAtEnd(page, 'harbour-walk', mine);
  assert.deepEqual((await stored(page, 'harbour-walk')).base, opened, 'the draft keeps what the author started from');

  // someone fixes a typo on the website meanwhile
  const theirs = (await env.github.show(MD('harbour-walk'))).replace('reached the harbour.', 'reached the harbour. Edited on the website.');
  await env.github.outsideCommit({ [MD('harbour-walk')]: theirs }, { message: 'Update harbour-walk.md' });
  const head = await env.github.head();
  await publishFromEditor(page);
  const sheet = page.locator('#postChangedPanel.open');
  await sheet.waitFor();
  assert.equal(await page.locator('#postChangedPanelTitle').textContent(), 'This post changed on GitHub');
  assert.equal(await page.locator('#pcText').textContent(),
    'Someone changed this post on GitHub after you opened it: its text file was changed just now. Nothing was published, and your draft is still kept on this device.');
  assert.equal(await page.locator('#pcOver').textContent(), 'Publish over it');
  await page.screenshot({ path: '/tmp/outside-changed-1280.png' });
  assert.equal(await env.github.head(), head, 'nothing was written');
  assert.equal(await env.github.show(MD('harbour-walk')), theirs);
  assert.deepEqual(await keptIn(page, 'harbour-walk', mine.trim()), ['draft']);

  await page.click('#pcNewer');
  // their edit was by hand, behind the block file: the newer version is their edited text
  await waitToast(page, 'The newer version is open — your draft is in Version history.');
  assert.match(docText(await page.evaluate(() => window.doc)), /Edited on the website\./);
  await until(async () => docText((await stored(page, 'harbour-walk'))?.doc).includes('Edited on the website.'));
  assert.equal(await page.locator('#zundDlg').isVisible(), false, 'no second question');
  const kept = (await versions(page, 'harbour-walk')).find((v) => v.label === 'Your draft before the newer version');
  assert.match(docText(kept.doc), /Gulls argued over a dropped chip\./);
  assert.deepEqual(await keptIn(page, 'harbour-walk', mine.trim()), ['history'], 'no word lost');

  // the newer version is the base now: its publish raises nothing and lands once
  await publishFromEditor(page);
  await waitState(page, 'saved', 'Published live');
  assert.deepEqual((await subjects()).slice(0, 2), ['studio: publish harbour-walk', 'Update harbour-walk.md']);
  assert.match(await env.github.show(MD('harbour-walk')), /Edited on the website\./);
});

test('a publish from another device: the author publishes over it on purpose, once, and the next publish is quiet', async (t) => {
  await seedPost('lantern-night', 'Lantern night', 'Paper lanterns lined the river.');
  const { open } = await makeProfile(env, t, { width: 390, height: 844 });
  const page = await open();
  await openFromPosts(page, 'lantern-night');
  const mine = ' The smell of candle wax hung everywhere.';
  await typeAtEnd(page, 'lantern-night', mine);
  // the phone publishes its own edit of both files
  await otherDevice().publishBlocks('lantern-night', paragraphs('Paper lanterns lined the river, phone edit.'), { ...META, title: 'Lantern night' });
  await publishFromEditor(page);
  await page.locator('#postChangedPanel.open').waitFor();
  assert.match(await page.locator('#pcText').textContent(), /its text file was changed just now and its block file was changed just now\. Nothing was published/);
  await page.screenshot({ path: '/tmp/outside-changed-390.png' });
  const before = (await subjects()).length;
  await page.click('#pcOver');
  await waitState(page, 'saved', 'Published live');
  const log = await subjects();
  assert.equal(log.length, before + 1, 'one commit');
  assert.deepEqual(log.slice(0, 2), ['studio: publish lantern-night', 'studio: publish lantern-night']);
  assert.deepEqual(await keptIn(page, 'lantern-night', mine.trim()), ['branch', 'history']);
  assert.match(await env.github.git('show', 'HEAD~1:' + MD('lantern-night')), /phone edit/, 'their version stays in the history of the branch');

  // this editor's own commit is the base now
  const more = ' A boy sold sparklers.';
  await typeAtEnd(page, 'lantern-night', more);
  await publishFromEditor(page);
  await waitState(page, 'saved', 'Published live');
  assert.equal((await subjects()).length, before + 2);
  assert.equal(await page.locator('#postChangedPanel.open').count(), 0, 'no false alarm after its own publish');
});

test('take down and delete from the rail are stopped by an outside edit; “anyway” and “not now” do as they say', async (t) => {
  await seedPost('quay-market', 'Quay market', 'Crabs in buckets, prices in chalk.');
  const { open } = await makeProfile(env, t);
  const page = await open();
  await openFromPosts(page, 'quay-market');
  const edit = async (line) => env.github.outsideCommit({
    [MD('quay-market')]: (await env.github.show(MD('quay-market'))).replace('---\n\n', '---\n\n' + line + '\n\n'),
  }, { message: 'Edit quay-market on the website' });

  await edit('Open on Saturdays.');
  let head = await env.github.head();
  await page.evaluate(() => { window.railTakedown(); });
  await page.click('#hdOk');
  await page.locator('#postChangedPanel.open').waitFor();
  assert.match(await page.locator('#pcText').textContent(), /its text file was changed just now\. Nothing was taken down,/);
  assert.equal(await env.github.head(), head);
  await page.click('#pcOver');
  await waitToast(page, 'Taken down');
  assert.equal((await subjects())[0], 'studio: take down quay-market');
  assert.match(await env.github.show(MD('quay-market')), /^draft: true$[\s\S]*Open on Saturdays\./m, 'take down keeps their line');

  // its own take down is the base now: republish is quiet
  await page.evaluate(() => { window.railTakedown(); });
  await page.click('#hdOk');
  await waitToast(page, 'Republished');

  await edit('Closed in January.');
  head = await env.github.head();
  await page.evaluate(() => { window.railDelete(); });
  await page.click('#hdOk');
  await page.locator('#postChangedPanel.open').waitFor();
  assert.match(await page.locator('#pcText').textContent(), /Nothing was deleted,/);
  assert.equal(await page.locator('#pcOver').textContent(), 'Delete anyway');
  await page.click('#pcCancel');
  await page.locator('#postChangedPanel.open').waitFor({ state: 'detached' });
  assert.equal(await env.github.head(), head, 'still there');
  assert.ok(await env.github.show(MD('quay-market')));
});

test('the base outlives a reload: a change made before the reload still stops the publish; none raises no alarm', async (t) => {
  await seedPost('pier-fog', 'Pier fog', 'Fog rolled in off the sea.');
  await seedPost('pier-sun', 'Pier sun', 'The sun burnt it off by noon.');
  const { open } = await makeProfile(env, t);
  let page = await open();
  await openFromPosts(page, 'pier-fog');
  const fog = ' The foghorn sounded twice.';
  await typeAtEnd(page, 'pier-fog', fog);
  await openFromPosts(page, 'pier-sun');
  const sun = ' Deckchairs came out.';
  await typeAtEnd(page, 'pier-sun', sun);
  await env.github.outsideCommit({ [SIDE('pier-fog')]: JSON.stringify(paragraphs('Fog, from the tablet.'), null, 2) });
  await page.close();

  page = await open();
  await openFromPosts(page, 'pier-sun');
  // the local draft is offered back; keeping it keeps its base
  await page.locator('#zundDlg:not([hidden])').waitFor();
  await page.click('#hdOk');
  await publishFromEditor(page);
  await waitState(page, 'saved', 'Published live');
  assert.equal((await subjects())[0], 'studio: publish pier-sun');
  assert.deepEqual(await keptIn(page, 'pier-sun', sun.trim()), ['branch', 'history']);

  await openFromPosts(page, 'pier-fog');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  await page.click('#hdOk');
  const head = await env.github.head();
  await watchStatus(page);
  await publishFromEditor(page);
  await page.locator('#postChangedPanel.open').waitFor();
  assert.match(await page.locator('#pcText').textContent(), /its block file was changed/);
  assert.equal(await env.github.head(), head);
  assert.equal((await outcomeShown(page))?.text, 'Publish failed');
  assert.deepEqual(await keptIn(page, 'pier-fog', fog.trim()), ['draft']);

  // not now; later the author schedules it, meets the same check, and schedules over it on purpose
  await page.click('#pcCancel');
  await barTool(page, 'editorScheduleBtn');
  await page.locator('#schedulePanel.open').waitFor();
  const when = await page.evaluate(() => {
    const d = new Date(Date.now() + 2 * 86400000);
    d.setMinutes(0, 0, 0);
    const p = (n) => String(n).padStart(2, '0');
    return { local: d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate()) + 'T' + p(d.getHours()) + ':00', iso: d.toISOString() };
  });
  await page.fill('#schWhen', when.local);
  await page.click('#schConfirm');
  await page.locator('#postChangedPanel.open').waitFor();
  assert.match(await page.locator('#pcText').textContent(), /Nothing was scheduled,/);
  assert.equal(await env.github.head(), head);
  await page.click('#pcOver');
  await waitState(page, 'saved', 'Scheduled');
  assert.deepEqual((await subjects()).slice(0, 1), ['studio: schedule pier-fog for ' + when.iso]);
  assert.equal((await env.github.log())[1].sha, head, 'one commit, on top of theirs');
  assert.deepEqual(await keptIn(page, 'pier-fog', fog.trim()), ['branch', 'history']);
});

test('a body edited by hand behind its block file is offered on open; either choice keeps both texts', async (t) => {
  for (const slug of ['tide-tables', 'tide-clock']) {
    await seedPost(slug, 'Tides', 'High water at six.', 'Low water at noon.');
    const md = await env.github.show(MD(slug));
    await env.github.outsideCommit({ [MD(slug)]: md.replace('Low water at noon.', 'Low water at half past twelve, corrected by hand.') });
  }
  const { open } = await makeProfile(env, t);
  const page = await open();
  const ask = page.locator('#zundDlg:not([hidden])');

  await clickRow(page, 'tide-tables');
  await ask.waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'This post was edited outside the studio');
  assert.equal(await page.locator('#hdOk').textContent(), 'Open the edited text');
  assert.equal(await page.locator('#hdCancel').textContent(), 'Keep the studio’s copy');
  await page.screenshot({ path: '/tmp/outside-hand-edit-1280.png' });
  await page.click('#hdOk');
  await waitToast(page, 'The edited text is open — the studio’s copy is in Version history.');
  await until(async () => docText((await stored(page, 'tide-tables'))?.doc).includes('corrected by hand'));
  assert.match(docText((await versions(page, 'tide-tables')).find((v) => v.label === 'Studio copy before the outside edit').doc), /Low water at noon\./);
  await publishFromEditor(page);
  await waitState(page, 'saved', 'Published live');
  assert.match(await env.github.show(MD('tide-tables')), /corrected by hand/, 'the publish keeps the hand edit');
  assert.match(await env.github.show(SIDE('tide-tables')), /corrected by hand/, 'and the block file now says the same');

  await clickRow(page, 'tide-clock');
  await ask.waitFor();
  await page.click('#hdCancel');
  await waitToast(page, 'Kept the studio’s copy — the edited text is in Version history.');
  assert.match(docText(await page.evaluate(() => window.doc)), /Low water at noon\./);
  const edited = (await versions(page, 'tide-clock')).find((v) => v.label === 'Edited on GitHub');
  assert.match(docText(edited.doc), /corrected by hand/);
  assert.equal(await stored(page, 'tide-clock'), null, 'nothing is saved until the author edits');
});

test('a hand edit that cannot be compared fails the open, though the post was drawn first: nothing saved, nothing committed', async (t) => {
  await seedPost('tide-gauge', 'Tide gauge', 'The gauge reads two metres.');
  const md = await env.github.show(MD('tide-gauge'));
  await env.github.outsideCommit({ [MD('tide-gauge')]: md.replace('two metres.', 'two metres and a bit, by hand.') });
  const head = await env.github.head();
  const { open } = await makeProfile(env, t);
  const page = await open();
  // the markdown reader the comparison needs cannot be fetched
  await page.context().route('**/chunks/markdown-*.js', (route) => route.abort('internetdisconnected'));
  await clickRow(page, 'tide-gauge');
  await waitState(page, 'error', 'Couldn’t load');
  const said = await page.locator('#errOverlay:not([hidden])').innerText();
  assert.match(said, /Couldn’t open the post/);
  assert.equal(await page.locator('#zundDlg:not([hidden])').count(), 0, 'no choice is offered that could not be kept');
  assert.equal(await page.locator('#postTitle').isEditable(), false, 'the open post takes no edits');
  assert.equal(await stored(page, 'tide-gauge'), null);
  assert.equal(await env.github.head(), head);
});

test('a block file of the wrong shape opens as an error: nothing saved, nothing committed', async (t) => {
  await seedPost('bent-file', 'Bent file', 'This post has a damaged block file.');
  await env.github.outsideCommit({ [SIDE('bent-file')]: '{"blocks": "not a list"}' });
  const head = await env.github.head();
  const { open } = await makeProfile(env, t);
  const page = await open();
  await clickRow(page, 'bent-file');
  await waitState(page, 'error', 'Couldn’t load');
  const dialog = page.locator('#errOverlay:not([hidden])');
  await dialog.waitFor();
  const said = await dialog.innerText();
  assert.match(said, /Couldn’t open the post/);
  assert.match(said, /The block file of bent-file \(src\/content\/blog\/_blocks\/bent-file\.json\) is damaged: “blocks” is not a list\. Nothing was changed\./);
  assert.equal(await stored(page, 'bent-file'), null);
  assert.equal(await env.github.head(), head);
  assert.match(await env.github.show(MD('bent-file')), /damaged block file/);
});

test('the Posts page writes only over the post file it listed; after the reload the same action lands once', async (t) => {
  await seedPost('bay-swim', 'Bay swim', 'Cold, then glorious.');
  const { open } = await makeProfile(env, t);
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  const row = page.locator('.post-row[data-slug="bay-swim"]');
  await row.waitFor();
  const theirs = (await env.github.show(MD('bay-swim'))).replace('glorious.', 'glorious. Jellyfish spotted, edited on the website.');
  await env.github.outsideCommit({ [MD('bay-swim')]: theirs });
  const head = await env.github.head();
  env.github.clearLog();
  await row.locator('[data-act="takedown"]').click();
  await page.click('#hdOk');
  await page.locator('#errOverlay:not([hidden])').waitFor();
  assert.equal(await page.locator('#errTitle').textContent(), 'Changed on GitHub');
  assert.match(await page.locator('#errMsg').textContent(),
    /^“bay-swim” changed on GitHub since it was read here: the post file \(src\/content\/blog\/bay-swim\.md\) was changed\. Nothing was written\.$/);
  assert.equal(await env.github.head(), head);
  // the list reloads and reads the changed file again
  await until(() => env.github.requests.some((r) => r.method === 'GET' && r.path.startsWith('/repos/author/blog/contents/src/content/blog/bay-swim.md')));
  await page.click('#errDismiss');
  await row.locator('[data-act="takedown"]').click();
  await page.click('#hdOk');
  await page.waitForFunction(() => !document.querySelector('.post-row[data-slug="bay-swim"] [data-act="takedown"]'));
  assert.equal((await subjects())[0], 'studio: take down bay-swim');
  assert.equal((await env.github.log()).filter((c) => c.subject === 'studio: take down bay-swim').length, 1);
  assert.match(await env.github.show(MD('bay-swim')), /^draft: true$[\s\S]*Jellyfish spotted/m);
});
