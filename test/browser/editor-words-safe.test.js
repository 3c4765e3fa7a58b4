// An author's words are never lost or overwritten, met through the UI against the repository stand-in:
// two tabs on one post, steady typing and a crash, typing then reloading at once, editing while a
// post is still loading, a browser that keeps nothing, and the Posts page's bulk bar.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { launchBrowser } from '../support/browser.js';
import { crash, makeProfile, status, stored, until, waitState } from '../support/session-page.js';
import { pauseClockSoon } from '../support/page-waits.js';
import { toastsShown, waitToast } from '../support/toasts.js';

const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');

const SHOTS = '/tmp/words-safe-shots';
mkdirSync(SHOTS, { recursive: true });

// A small blog written as real posts are: a sidecar of blocks beside each markdown file.
const para = (id, text) => ({ id, type: 'text', html: text });
const BLOG = [
  ['ridgeway-walk', 'Walking the Ridgeway', [para('b1', 'We set off from Overton Hill before the mist had lifted, boots already wet.'), para('b2', 'By noon the chalk track had dried to a pale ribbon.')]],
  ['harbour-notes', 'Notes from the harbour', [para('b1', 'The ferry was late again, so I sat on the wall and counted gulls.')]],
  ['winter-bread', 'Winter bread', [para('b1', 'A slow rye, proved overnight by the stove.')]],
  ['night-trains', 'Night trains', [para('b1', 'The sleeper leaves Euston at a quarter to midnight.')]],
  ['orchard-diary', 'Orchard diary', [para('b1', 'Blossom on the old Bramley at last.')]],
];
const blogFiles = () => Object.fromEntries(BLOG.flatMap(([slug, title, blocks], i) => [
  ['src/content/blog/' + slug + '.md', '---\ntitle: "' + title + '"\ndate: 2026-03-0' + (i + 1) + '\n---\n\n' + serialiseBlocks(blocks, { slug })],
  ['src/content/blog/_blocks/' + slug + '.json', JSON.stringify({ version: 1, blocks })],
]));

const env = useStandIns({ owner: 'author', repo: 'blog', files: blogFiles() });
const profile = (t, opts) => makeProfile(env, t, opts);

const ENTITIES = { nbsp: ' ', amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'" };
const textOf = (doc) => (doc?.blocks || []).map((b) => String(b.html ?? b.text ?? '').replace(/<[^>]*>/g, ' ')
  .replace(/&(nbsp|amp|lt|gt|quot|#39);/g, (_, e) => ENTITIES[e])).join(' ');
const words = (s) => s.split(/\s+/).map((w) => w.replace(/[^\p{L}\p{N}]/gu, '')).filter(Boolean);
// The words typed that the text does not hold.
const lost = (typed, text) => {
  const have = new Set(words(text));
  return words(typed).filter((w) => !have.has(w));
};
const editorText = (page) => page.evaluate(() => JSON.stringify(window.doc)).then((d) => textOf(JSON.parse(d)));
const storedText = async (page, slug) => textOf((await stored(page, slug))?.doc);

async function openPost(page, slug) {
  if (!(await page.locator('#v-posts.on').count())) await page.click('#nav [data-section="posts"]');
  await page.locator('#postsList .post-row[data-slug="' + slug + '"] .post-main').click();
  await page.waitForSelector('#v-editor.on');
}

async function typeAtEnd(page, text) {
  await page.locator('#blockList .be-ce').last().click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

// Closes the page as the author would; answers 'closed', or the dialog's type when a leave warning came up (accepted).
async function closeLikeAnAuthor(page) {
  const closed = page.waitForEvent('close').then(() => 'closed');
  const asked = page.waitForEvent('dialog').then(async (d) => { const kind = d.type(); await d.accept(); return kind; }, () => 'closed');
  await page.close({ runBeforeUnload: true });
  const first = await Promise.race([closed, asked]);
  await closed;
  return first;
}

// A gate's request has arrived; a limit only so that a broken road fails rather than hangs.
const arrived = (gate, what) => Promise.race([gate.seen, new Promise((_, no) => setTimeout(() => no(new Error(what + ' never reached the repository')), 30000).unref())]);

const lockNote = (page) => page.locator('#editorLockNote:not([hidden])');

test('two tabs on one post: the second is read-only and says so, taking over brings every word across, either way round', async (t) => {
  // closing pages through their leave warning gets a browser of its own
  const own = await launchBrowser();
  t.after(() => own.close());
  const { open, context } = await profile(t, { browser: own, prepare: (c) => c.clock.install() });
  const writes = () => env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length;
  const writesBefore = writes();
  const a = await open();
  await openPost(a, 'ridgeway-walk');
  await waitState(a, 'saved', 'Draft · saved');
  const b = await open();
  await openPost(b, 'ridgeway-walk');
  await lockNote(b).waitFor();
  assert.equal(await b.locator('#editorLockText').textContent(), 'This post is open for editing in another tab, so it’s read-only here.');
  assert.deepEqual(await status(b), { state: 'readonly', text: 'Read-only · open in another tab' });
  assert.equal(await b.locator('#postTitle').isEditable(), false);
  await b.screenshot({ path: SHOTS + '/read-only-1280.png' });
  await b.setViewportSize({ width: 390, height: 844 });
  await b.screenshot({ path: SHOTS + '/read-only-390.png' });
  await b.setViewportSize({ width: 1280, height: 860 });
  assert.equal(await b.locator('#editorBar .ed-tools').evaluate((el) => getComputedStyle(el).opacity), '0.5', 'the tools look out of reach');
  const shown = await editorText(b);
  await b.locator('#blockList .be-ce').first().focus();
  await b.keyboard.type('Nothing lands here.');
  assert.equal(await editorText(b), shown, 'typing reaches no block');
  assert.equal(await b.evaluate(() => window.hasUncapturedWork()), false, 'a read-only tab holds nothing to lose');

  // the clock stands still from here: a sentence is saved, the next is still unsaved when the other tab takes over
  await pauseClockSoon(a, context.clock);
  const typed = [' A kestrel hung over the long barrow.', ' Skylarks everywhere after that.'];
  await typeAtEnd(a, typed[0]);
  await context.clock.runFor(1300);
  await waitState(a, 'saved', 'Draft · saved');
  await a.keyboard.type(typed[1]);
  assert.deepEqual(await status(a), { state: 'dirty', text: 'Unsaved changes' });
  await b.click('#editorTakeOver');
  await lockNote(b).waitFor({ state: 'hidden' });
  await waitState(b, 'saved', 'Draft · saved');
  assert.deepEqual(lost(typed.join(''), await editorText(b)), []);
  await lockNote(a).waitFor();
  assert.equal(await a.locator('#editorLockText').textContent(),
    'You’re editing this post in another tab now. Everything you wrote here was saved first; it’s read-only here.');
  assert.deepEqual(await status(a), { state: 'readonly', text: 'Read-only · open in another tab' });
  assert.deepEqual(lost(typed.join(''), await storedText(a, 'ridgeway-walk')), []);

  typed.push(' Back at the car by dusk.');
  await typeAtEnd(b, typed[2]);
  assert.equal(await a.locator('#postTitle').isEditable(), false);
  // and back again before that sentence was saved: it comes with the post
  await a.click('#editorTakeOver');
  await lockNote(b).waitFor();
  await waitState(a, 'saved', 'Draft · saved');
  assert.deepEqual(lost(typed.join(''), await editorText(a)), []);

  // closing the read-only tab asks nothing; closing the editing tab with unsaved words warns, and keeps them
  assert.equal(await closeLikeAnAuthor(b), 'closed');
  typed.push(' Tea from the flask.');
  await typeAtEnd(a, typed[3]);
  assert.equal(await closeLikeAnAuthor(a), 'beforeunload');
  const c = await open();
  assert.deepEqual(lost(typed.join(''), await storedText(c, 'ridgeway-walk')), [], 'no word lost');
  assert.equal(writes(), writesBefore, 'nothing reached the repository');
});

test('a post open read-only becomes editable here once the tab editing it closes, with every word it wrote', async (t) => {
  const { open } = await profile(t);
  const writes = () => env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length;
  const writesBefore = writes();
  const a = await open();
  await openPost(a, 'orchard-diary');
  await waitState(a, 'saved', 'Draft · saved');
  const typed = [' The Cox came into flower a week later.', ' Bees on the crab apple by noon.'];
  await typeAtEnd(a, typed[0]);
  await waitState(a, 'saved', 'Draft · saved');
  const b = await open();
  await openPost(b, 'orchard-diary');
  await lockNote(b).waitFor();
  // waiting in line, it leaves the post to its holder going back to Posts and opening it again
  await a.click('#editorBack');
  await a.locator('#v-posts.on').waitFor();
  await openPost(a, 'orchard-diary');
  assert.deepEqual(await opened(a), { state: 'saved', text: 'Draft · saved' });
  assert.equal(await lockNote(a).count(), 0);
  await a.locator('#zundDlg:not([hidden])').waitFor();
  await a.click('#hdOk');
  await a.locator('#zundDlg').waitFor({ state: 'hidden' });
  await typeAtEnd(a, typed[1]);
  await waitState(a, 'saved', 'Draft · saved');
  await a.close();

  await lockNote(b).waitFor({ state: 'hidden' });
  await waitState(b, 'saved', 'Draft · saved');
  assert.equal(await b.locator('#postTitle').isEditable(), true);
  await waitToast(b, 'The other tab let this post go — you can edit it here now.');
  await b.screenshot({ path: SHOTS + '/freed-1280.png' });
  assert.deepEqual(lost(typed.join(''), await editorText(b)), [], 'the words of the closed tab are open here');
  typed.push(' Picked the first windfalls.');
  await typeAtEnd(b, typed[2]);
  await waitState(b, 'saved', 'Draft · saved');
  assert.deepEqual(lost(typed.join(''), await storedText(b, 'orchard-diary')), [], 'no word lost');

  // a third tab taking the post over goes before one waiting for it
  const c = await open();
  await openPost(c, 'orchard-diary');
  await lockNote(c).waitFor();
  const d = await open();
  await openPost(d, 'orchard-diary');
  await lockNote(d).waitFor();
  await d.click('#editorTakeOver');
  await lockNote(d).waitFor({ state: 'hidden' });
  await waitState(d, 'saved', 'Draft · saved');
  await lockNote(b).waitFor();
  assert.equal(await lockNote(c).count(), 1, 'the waiting tab stays read-only');
  assert.deepEqual(lost(typed.join(''), await editorText(d)), []);
  assert.equal(writes(), writesBefore, 'nothing reached the repository');
});

test('the untitled slot counts as a post: another tab opens it read-only and can take it over', async (t) => {
  const { open } = await profile(t);
  const a = await open();
  await a.click('#nav [data-section="write"]');
  await a.click('#newPostBtn');
  await a.click('.tp-card[data-template="blank"]');
  await a.waitForSelector('#v-editor.on #blockList .block');
  const typed = 'Thinking about a post on canal locks, no title yet.';
  await typeAtEnd(a, typed);
  await waitState(a, 'saved', 'Unsaved title · draft kept');

  const b = await open();
  await b.click('#nav [data-section="write"]');
  await b.click('#openUntitledBtn');
  await lockNote(b).waitFor();
  assert.deepEqual(await status(b), { state: 'readonly', text: 'Read-only · open in another tab' });
  await b.click('#editorTakeOver');
  await waitState(b, 'saved', 'Unsaved title · draft kept');
  assert.deepEqual(lost(typed, await editorText(b)), []);
  await lockNote(a).waitFor();
  const more = ' Start at Foxton.';
  await typeAtEnd(b, more);
  await waitState(b, 'saved', 'Unsaved title · draft kept');
  assert.deepEqual(lost(typed + more, await storedText(b, '__untitled__')), []);
});

// The state an open settles in: editable and saved, or read-only.
const opened = async (page) => {
  await page.waitForFunction(() => ['saved', 'readonly', 'error'].includes(document.getElementById('editorStatus')?.dataset.save));
  return status(page);
};

test('a post reopened in the same tab opens editable every time, with a write still landing as it was left', async (t) => {
  const { open } = await profile(t);
  const writes = () => env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length;
  const writesBefore = writes();
  const page = await open();
  const typed = [' The sleeper was full.', ' Porridge at Fort William.', ' Rain on the viaduct.', ' Home by the late train.'];
  for (const [i, sentence] of typed.entries()) {
    await openPost(page, 'night-trains');
    assert.deepEqual(await opened(page), { state: 'saved', text: 'Draft · saved' }, 'open ' + (i + 1));
    assert.equal(await lockNote(page).count(), 0, 'no read-only note on open ' + (i + 1));
    if (i > 0) {
      // the draft kept from the last visit is offered back
      await page.locator('#zundDlg:not([hidden])').waitFor();
      assert.match(await page.textContent('#hdTitle'), /^You have unsaved changes from /);
      await page.click('#hdOk');
      await page.locator('#zundDlg').waitFor({ state: 'hidden' });
    }
    assert.deepEqual(lost(typed.slice(0, i).join(''), await editorText(page)), [], 'the words of the earlier visits');
    await typeAtEnd(page, sentence);
    // back while the words are still unsaved: they are written as the post is let go
    await page.click('#editorBack');
    await page.locator('#v-posts.on').waitFor();
  }
  await until(async () => lost(typed.join(''), await storedText(page, 'night-trains')).length === 0);
  assert.equal(writes(), writesBefore, 'nothing reached the repository');
});

test('a local draft is weighed against the post by its files, whatever the device clock says', async (t) => {
  const HOUR = 3_600_000;
  const published = 'This post was published after your local draft was saved — the published version is open; the draft is in Version history.';
  // [label, post, its title, device clock offset, an edit on the host meanwhile]
  const cases = [
    ['a clock an hour behind, nothing published', 'ridgeway-walk', 'Walking the Ridgeway', -HOUR, null],
    ['a clock an hour ahead, the post edited on the host', 'winter-bread', 'Winter bread', HOUR, 'The host’s own rye, proved in the fridge.'],
    ['a clock an hour behind, the post edited on the host', 'night-trains', 'Night trains', -HOUR, 'The host says the sleeper runs on Sundays.'],
  ];
  for (const [label, slug, title, offset, outside] of cases) {
    const { open } = await profile(t, { prepare: (c) => c.clock.install({ time: Date.now() + offset }) });
    const page = await open();
    await openPost(page, slug);
    await waitState(page, 'saved', 'Draft · saved');
    const typed = ' Written on a device whose clock is off.';
    await typeAtEnd(page, typed);
    await waitState(page, 'saved', 'Draft · saved');
    const draft = await stored(page, slug);
    await page.click('#editorBack');
    await page.locator('#v-posts.on').waitFor();
    if (outside) {
      const blocks = [para('b1', outside)];
      await env.github.outsideCommit({
        ['src/content/blog/' + slug + '.md']: '---\ntitle: "' + title + '"\ndate: 2026-03-03\n---\n\n' + serialiseBlocks(blocks, { slug }),
        ['src/content/blog/_blocks/' + slug + '.json']: JSON.stringify({ version: 1, blocks }),
      });
    }
    const writes = env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length;
    await openPost(page, slug);
    const history = () => page.evaluate((k) => window.__studioStorage.all('versions').then((vs) => vs.filter((v) => v.slug === k)), slug);
    await page.locator('#zundDlg:not([hidden])').waitFor();
    assert.match(await page.textContent('#hdTitle'), /^You have unsaved changes from /, label);
    assert.equal((await toastsShown(page)).includes(published), false, label + ': no word of a publish');
    if (!outside) {
      assert.equal(await page.textContent('#hdText'), 'OK = keep your unsaved edits.\nCancel = discard them and load the last published version.', label);
      await page.click('#hdOk');
      await page.locator('#zundDlg').waitFor({ state: 'hidden' });
      assert.deepEqual(lost(typed, await editorText(page)), [], label + ': the draft is open');
      assert.deepEqual(await history(), [], label + ': nothing set aside');
      assert.deepEqual((await stored(page, slug)).doc, draft.doc, label + ': the draft is kept');
    } else {
      assert.equal(await page.textContent('#hdText'), 'This post changed on GitHub since you started them.\nOK = keep your unsaved edits '
        + '(publishing shows what changed first).\nCancel = load the published version; your edits are kept in Version history.', label);
      await page.click('#hdCancel');
      await page.locator('#zundDlg').waitFor({ state: 'hidden' });
      await until(async () => lost(outside, await editorText(page)).length === 0);
      const kept = await history();
      assert.deepEqual(kept.map((v) => v.label), ['Older local draft'], label);
      assert.deepEqual(lost(typed, textOf(kept[0].doc)), [], label + ': the draft is in Version history');
      assert.equal(await stored(page, slug), null, label);
    }
    assert.equal(env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length, writes, label + ': nothing written to the repository');
  }
});

test('steady typing is saved at least every 3 s, so a crash loses only the last moments', async (t) => {
  const own = await launchBrowser();
  t.after(() => own.close());
  const { context, open } = await profile(t, { browser: own, prepare: (c) => c.clock.install() });
  let page = await open();
  await openPost(page, 'harbour-notes');
  await waitState(page, 'saved', 'Draft · saved');
  await page.locator('#blockList .be-ce').last().click();
  await page.keyboard.press('Control+End');
  // the page's clock stands still between words: a word every 0.85 s for 20 s
  await pauseClockSoon(page);
  const said = 'Gulls on the wall then rain then the ferry horn from across the water and a boy with a kite running the whole length of the quay';
  const timeline = [];
  let clock = 0;
  for (const word of said.split(' ').slice(0, 24)) {
    await page.keyboard.type(' ' + word);
    timeline.push([clock, word]);
    await page.clock.runFor(850);
    clock += 850;
    // every word typed 3 s ago or more is in the store
    const due = timeline.filter(([at]) => at <= clock - 3000).map(([, w]) => w).join(' ');
    await until(async () => lost(due, await storedText(page, 'harbour-notes')).length === 0);
  }
  const all = timeline.map(([, w]) => w).join(' ');
  await crash(context, page);
  page = await open();
  const gone = lost(all, await storedText(page, 'harbour-notes'));
  assert.ok(gone.length <= 4, 'at most the last 3 s of words: ' + gone.join(' '));
});

test('typing and reloading at once keeps the words; so does a tab that goes out of sight', async (t) => {
  // the page's clock stands still, so only the page going away or out of sight can save
  const { open } = await profile(t, { prepare: (c) => c.clock.install() });
  const page = await open();
  await openPost(page, 'winter-bread');
  await waitState(page, 'saved', 'Draft · saved');
  await pauseClockSoon(page);
  const typed = ' Caraway this time, and a pinch of black treacle.';
  await typeAtEnd(page, typed);
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  assert.deepEqual(lost(typed, await storedText(page, 'winter-bread')), [], 'the words typed just before the reload');

  await openPost(page, 'night-trains');
  await waitState(page, 'saved', 'Draft · saved');
  const more = ' Woken at Crewe by the shunting.';
  await typeAtEnd(page, more);
  // what the browser does when the author switches to another tab or app
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await until(async () => lost(more, await storedText(page, 'night-trains')).length === 0);
});

test('while a post loads its fields take no edits and nothing is saved; it then opens as committed', async (t) => {
  const { open } = await profile(t, { prepare: (c) => c.clock.install() });
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  await page.locator('#postsList .post-row[data-slug="orchard-diary"]').waitFor();
  // the post's files come in one query of the host
  const gate = env.github.hold('POST /graphql');
  t.after(() => gate.release());
  await openPost(page, 'orchard-diary');
  await arrived(gate, 'the post read');
  assert.deepEqual(await status(page), { state: 'loading', text: 'Loading…' });
  assert.equal(await page.locator('#postTitle').isEditable(), false);
  await page.focus('#postTitle');
  await page.keyboard.type('Typed while loading');
  await page.keyboard.press('Control+s');
  await page.keyboard.press('Control+Enter');
  // the page's clock runs past every autosave wait while the repository is slow
  await page.clock.runFor(5000);
  assert.equal(await stored(page, 'orchard-diary'), null, 'nothing stored for the post');
  assert.equal(await page.locator('#prepublishPanel.open').count(), 0, 'no check or publish while loading');

  gate.release();
  await waitState(page, 'saved', 'Draft · saved');
  assert.equal(await page.inputValue('#postTitle'), 'Orchard diary');
  assert.match(await editorText(page), /Blossom on the old Bramley/);
  await page.clock.runFor(5000);
  assert.equal(await stored(page, 'orchard-diary'), null, 'opening alone stores nothing');
  assert.equal(await page.locator('#postTitle').isEditable(), true);
});

test('a browser that keeps nothing: the label says so and the leave guard holds until the words are published', async (t) => {
  const own = await launchBrowser();
  t.after(() => own.close());
  const { open } = await profile(t, {
    browser: own,
    prepare: (c) => c.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true }); }),
  });
  const page = await open();
  await page.locator('#storageWarn:not([hidden])').waitFor();
  assert.match(await page.textContent('#storageWarnTxt'), /^This browser can't keep drafts between visits\./);
  await page.click('#storageWarnClose');
  await openPost(page, 'harbour-notes');
  await waitState(page, 'saved', 'Draft · saved');
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), false, 'nothing written yet, nothing to lose');
  await typeAtEnd(page, ' The gulls won.');
  await waitState(page, 'unkept', 'Draft · not kept on this device');
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), true);
  await page.keyboard.press('Control+s');
  await waitToast(page, 'This browser isn’t keeping drafts — publish, or export from Settings, to keep your words.');
  await page.screenshot({ path: SHOTS + '/not-kept-1280.png' });

  // published: the words are in the repository and leaving is safe
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open #ppPublish').click();
  await waitState(page, 'saved', 'Published live');
  assert.match(await env.github.show('src/content/blog/harbour-notes.md'), /The gulls won\./);
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), false);
  assert.equal(await closeLikeAnAuthor(page), 'closed');
});

test('the bulk bar leaves a selection changed during a batch as the author made it; the next Delete takes only that', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  const row = (slug) => page.locator('#postsList .post-row[data-slug="' + slug + '"]');
  await row('night-trains').waitFor();
  await page.click('#postSelectToggle');
  for (const slug of ['night-trains', 'winter-bread']) await row(slug).locator('input[type=checkbox]').check();

  // the batch's commits wait on the repository while the author changes their mind
  const commits = env.github.hold('PUT /contents/src/content/blog/');
  await page.click('#postBulkTakedown');
  await page.click('#hdOk');
  await arrived(commits, 'the batch commit');
  await page.click('#postBulkClear');
  await row('orchard-diary').locator('input[type=checkbox]').check();
  const listing = env.github.hold(({ method, path }) => method === 'GET' && /\/contents\/src\/content(\?|$)/.test(path));
  commits.release();
  await arrived(listing, 'the list reload');
  listing.release();
  // the reload after the batch has drawn the taken-down posts as drafts
  await row('winter-bread').locator('.post-status', { hasText: 'Draft' }).waitFor();
  await row('night-trains').locator('.post-status', { hasText: 'Draft' }).waitFor();
  assert.equal(await page.locator('#postBulkCount').textContent(), '1 selected');
  assert.equal(await row('orchard-diary').locator('input[type=checkbox]').isChecked(), true);
  assert.equal(await row('winter-bread').locator('input[type=checkbox]').isChecked(), false);

  await page.click('#postBulkDelete');
  assert.equal(await page.locator('#postsModalTitle').textContent(), 'Delete 1 post permanently?');
  await page.fill('#bulkDelWord', 'delete');
  await page.click('#postsModalOk');
  await waitToast(page, 'Delete: all 1 done ✓');
  assert.equal(await env.github.show('src/content/blog/orchard-diary.md'), null, 'the post the author chose is gone');
  for (const slug of ['night-trains', 'winter-bread']) assert.match(await env.github.show('src/content/blog/' + slug + '.md'), /^draft: true$/m, slug + ' is kept');
});
