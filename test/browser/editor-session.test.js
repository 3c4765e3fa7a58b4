// The editor session end to end in Chromium against the repository stand-in: local autosave and its
// save states, surviving a reload and a crash, the untitled slot, local drafts on the Write landing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { docOf, newPost, pastPageTimers, useStandIns } from '../support/editor-page.js';
import { axeFindings } from '../support/axe.js';
import { launchBrowser } from '../support/browser.js';
import { allDrafts, crash, makeProfile, status, stored, until, waitState, writeLanding } from '../support/session-page.js';
import { waitToast, wholeText } from '../support/toasts.js';
import { AUTOSAVE_MAX_MS } from '../../app/ui/editor/session/sessionModel.js';

const env = useStandIns();
const profile = (t, opts) => makeProfile(env, t, opts);

test('a new post saves itself: the save states, a reload restores it exactly, a crash loses at most the last pause', async (t) => {
  // the renderer crash gets a browser of its own, so it can take nothing else down with it
  const own = await launchBrowser();
  const { context, open } = await profile(t, { browser: own });
  t.after(() => own.close());
  let page = await open();
  await newPost(page);
  assert.deepEqual(await status(page), { state: 'idle', text: 'New post' });
  await page.keyboard.type('x');
  await page.keyboard.press('Backspace');
  // past the page's autosave timers, so a save the edits started would show
  await pastPageTimers(page, AUTOSAVE_MAX_MS);
  assert.deepEqual(await status(page), { state: 'idle', text: 'New post' }, 'an empty post is never stored');
  assert.deepEqual(await allDrafts(page), []);

  await page.keyboard.type('First paragraph, typed before any title.');
  assert.deepEqual(await status(page), { state: 'dirty', text: 'Unsaved changes' });
  await waitState(page, 'saved', 'Unsaved title · draft kept');
  assert.match((await stored(page, '__untitled__')).doc.blocks[0].html, /First paragraph/);

  // the title reserves the slug 900 ms after its last input and the untitled work moves under it (one
  // input: typed key by key on a slow machine, a pause could reserve it from half the title)
  await page.fill('#postTitle', 'Walking the Ridgeway');
  await waitState(page, 'saved', 'Draft · saved');
  await until(async () => !(await stored(page, '__untitled__')));
  const kept = await stored(page, 'walking-the-ridgeway');
  assert.equal(kept.meta.title, 'Walking the Ridgeway');
  const before = await docOf(page);
  assert.deepEqual(kept.doc, before);

  // reload: the Write landing lists the draft, which opens exactly as it was
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await writeLanding(page);
  const row = page.locator('#localDrafts .np-draft[data-slug="walking-the-ridgeway"]');
  await row.waitFor();
  assert.match(await row.textContent(), /Walking the Ridgeway/);
  await row.click();
  await waitState(page, 'saved', 'Draft · saved');
  assert.deepEqual(await docOf(page), before);
  assert.equal(await page.inputValue('#postTitle'), 'Walking the Ridgeway');
  assert.match(await page.locator('#editorBack').textContent(), /Posts/);

  // a crash mid-typing: the pause that was saved survives, the last unsaved second may not
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Saved part.');
  await waitState(page, 'saved', 'Draft · saved');
  await page.keyboard.type(' Lost part.');
  await crash(context, page);
  page = await open();
  const after = await stored(page, 'walking-the-ridgeway');
  assert.match(after.doc.blocks[0].html, /Saved part\.$/);
  assert.doesNotMatch(after.doc.blocks[0].html, /Lost part/);
  assert.equal(env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length, 0, 'editing never reaches the repository');
});

test('typing during a save stays unsaved and saves again; Cmd+S saves at once; the leave warning guards unsaved work', async (t) => {
  // a dismissed leave dialog once took the browser down as its context closed: this test gets a browser of its own
  const own = await launchBrowser();
  const { open } = await profile(t, { browser: own });
  t.after(() => own.close());
  const page = await open();
  await newPost(page);
  await page.click('#postTitle');
  await page.keyboard.type('Saving twice');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type('One.');
  await page.keyboard.press('Control+s');
  await waitState(page, 'saved', 'Draft · saved');
  await waitToast(page, wholeText('Draft saved ✓'));
  // a save whose payload predates a newer edit leaves the newer edit's state
  // the save is held until the newer edit is typed, and the indicator read once it has been handled
  await page.evaluate(() => {
    const put = window.__studioApi;
    const held = new Promise((r) => { window.__releaseSave = r; });
    window.__studioApi = async (path, opts) => {
      if (opts?.method === 'PUT') await held;
      return put(path, opts);
    };
  });
  await page.keyboard.type(' Two.');
  await waitState(page, 'saving');
  await page.keyboard.type(' Three.');
  await page.evaluate(() => window.__releaseSave());
  await page.waitForFunction(() => document.getElementById('editorStatus').dataset.save !== 'saving');
  assert.deepEqual(await status(page), { state: 'dirty', text: 'Unsaved changes' });
  await waitState(page, 'saved', 'Draft · saved');
  assert.match((await stored(page, 'saving-twice')).doc.blocks[0].html, /Three\.$/);
  // closing with unsaved work asks
  await page.keyboard.type(' Four.');
  const asked = page.waitForEvent('dialog');
  page.close({ runBeforeUnload: true });
  const dialog = await asked;
  assert.equal(dialog.type(), 'beforeunload');
  await dialog.dismiss();
  await page.close();
});

test('the untitled slot: survives a reload, is offered on the Write landing, never taken over, discarded on request', async (t) => {
  const { open } = await profile(t, { width: 390 });
  const page = await open();
  await newPost(page);
  await page.keyboard.type('Body first, no title yet.');
  await waitState(page, 'saved', 'Unsaved title · draft kept');
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await writeLanding(page);
  const card = page.locator('#untitledRecovery');
  await card.locator('.np-chip', { hasText: 'Untitled draft' }).waitFor();
  assert.match(await card.textContent(), /kept just now.*You started a post without a title/s);
  assert.deepEqual(await axeFindings(page, { include: '#v-newpost' }), []);

  // a second untitled post cannot take the slot: nothing written, the label says why
  await page.click('#newPostBtn');
  await page.click('.tp-card[data-template="blank"]');
  await page.waitForSelector('#v-editor.on');
  await page.keyboard.type('A different untitled post.');
  await waitState(page, 'dirty', 'Unsaved · add a title to save');
  assert.match((await stored(page, '__untitled__')).doc.blocks[0].html, /Body first/, 'the other draft is untouched');
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), true, 'the leave guard holds the unkept work');

  // open the kept one, title it: claimed under its slug
  await page.evaluate(() => window.openUntitledDraft());
  await waitState(page, 'saved', 'Unsaved title · draft kept');
  assert.match(JSON.stringify(await docOf(page)), /Body first/);
  await page.fill('#postTitle', 'Claimed at last');
  await page.locator('#postTitle').blur();
  await until(async () => !(await stored(page, '__untitled__')));
  assert.match((await stored(page, 'claimed-at-last')).doc.blocks[0].html, /Body first/);

  // discard: a new untitled draft, then its card's Discard
  await page.evaluate(() => window.startNewPost());
  await page.keyboard.type('Throwaway words.');
  await waitState(page, 'saved', 'Unsaved title · draft kept');
  await page.click('#editorBack');
  await card.locator('#discardUntitledBtn').click();
  await page.click('#hdOk');
  await waitToast(page, 'Untitled draft discarded');
  assert.equal(await stored(page, '__untitled__'), null);
  await card.waitFor({ state: 'hidden' });
});

test('a later post with the same title never takes a local draft’s slug; both are listed and reachable', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  for (const words of ['The first one.', 'The second one.']) {
    await writeLanding(page);
    await newPost(page);
    // in one input, so the slug cannot be reserved from half the title on a slow machine
    await page.fill('#postTitle', 'Same title');
    await page.locator('#blockList .be-ce').first().click();
    await page.keyboard.type(words);
    await waitState(page, 'saved', 'Draft · saved');
  }
  assert.match((await stored(page, 'same-title')).doc.blocks[0].html, /first one/);
  assert.match((await stored(page, 'same-title-2')).doc.blocks[0].html, /second one/);
  await page.click('#editorBack');
  const rows = page.locator('#localDrafts .np-draft');
  await rows.nth(1).waitFor();
  assert.deepEqual(await rows.evaluateAll((els) => els.map((e) => e.dataset.slug)), ['same-title-2', 'same-title']);
  await rows.nth(1).click();
  await waitState(page, 'saved', 'Draft · saved');
  assert.match(JSON.stringify(await docOf(page)), /first one/);
});

test('version history: snapshots list newest first, a restore is undoable, at most twenty per post', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  await newPost(page);
  await page.click('#postTitle');
  await page.keyboard.type('History lesson');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type('Version one.');
  await waitState(page, 'saved', 'Draft · saved');
  await page.evaluate(() => window.openHistory());
  await page.locator('#historyPanel.open').waitFor();
  await page.locator('#historyList', { hasText: 'No snapshots yet.' }).waitFor();
  await page.click('#histSnapshot');
  await page.fill('#hdInput', 'First cut');
  await page.click('#hdOk');
  await page.locator('.hist-row', { hasText: 'First cut' }).waitFor();
  await page.keyboard.press('Escape');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Version two.');
  await waitState(page, 'saved', 'Draft · saved');

  // restore: the current state is kept first as "Before restore"
  await page.evaluate(() => window.openHistory());
  await page.locator('.hist-row', { hasText: 'First cut' }).getByRole('button', { name: 'Restore' }).click();
  assert.match(await page.locator('#hdTitle').textContent(), /^Restore “First cut” from just now\?$/);
  await page.click('#hdOk');
  await waitToast(page, 'Restored — saving…');
  await waitState(page, 'saved', 'Draft · saved');
  assert.doesNotMatch(JSON.stringify(await docOf(page)), /Version two/);
  await page.evaluate(() => window.openHistory());
  await page.locator('.hist-row').nth(1).waitFor();
  assert.deepEqual(await page.locator('.hist-label').allInnerTexts(), ['Before restore\nPre-restore', 'First cut']);
  assert.deepEqual(await axeFindings(page, { include: '#historyPanel' }), []);
  await page.keyboard.press('Escape');

  // twenty at most: the oldest go
  for (let i = 0; i < 20; i += 1) await page.evaluate((n) => window.snapshotCurrent('Take ' + n, { silent: true }), i);
  const labels = await page.evaluate(() => window.__studioStorage.all('versions').then((all) => all.map((v) => v.label)));
  assert.equal(labels.length, 20);
  assert.ok(!labels.includes('First cut') && !labels.includes('Before restore') && labels.includes('Take 0'));
});

test('opening a published post with a newer local draft offers it; Cancel loads the published version', async (t) => {
  const { open } = await profile(t);
  const page = await open();
  await newPost(page);
  await page.click('#postTitle');
  await page.keyboard.type('Offered draft');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type('Published words.');
  await waitState(page, 'saved', 'Draft · saved');
  await page.evaluate(() => { window.meta.draft = false; window.doPublish(); });
  await waitState(page, 'saved', 'Published live');
  await page.keyboard.type(' Local words.');
  await waitState(page, 'saved', 'Draft · saved');
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await writeLanding(page);
  await page.locator('#localDrafts .np-draft[data-slug="offered-draft"]').click();
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'You have unsaved changes from just now.');
  await page.click('#hdCancel');
  await page.waitForFunction(() => !/Local words/.test(JSON.stringify(window.doc)) && /Published words/.test(JSON.stringify(window.doc)));
  assert.equal(await stored(page, 'offered-draft'), null, 'the local draft was discarded');
});

test('the Write landing offers Goblin mode and the Partner, each opening its own screen', async (t) => {
  const { open } = await profile(t, { width: 390 });
  const page = await open();
  await writeLanding(page);
  assert.equal(await page.getAttribute('#goblinBtn', 'title'), 'Stuck for a blog idea? Let the goblin hurl chaos at you');
  assert.deepEqual(await axeFindings(page, { include: '#v-newpost' }), []);
  await page.screenshot({ path: '/tmp/newpost-landing-390.png' });
  await page.click('#goblinBtn');
  await page.waitForSelector('#goblinSheet[aria-hidden="false"]');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#goblinSheet[aria-hidden="true"]', { state: 'attached' });
  await page.click('#partnerCard');
  await page.waitForSelector('#v-partner.on[data-screen="mounted"]');
});
