// Publishing from the editor when the network misbehaves, in Chromium against the repository stand-in:
// a lost answer to the branch update, a request that never answers, and failures told by what failed.
// Each case asserts what the author is told, what the local store holds and what the branch holds, and
// counts the author's words lost: none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { DIST } from '../support/browser.js';
import { docOf, useStandIns } from '../support/editor-page.js';
import { makeProfile, outcomeShown, status, stored, waitState, watchStatus } from '../support/session-page.js';
import { writePost } from '../support/publish-page.js';
import { waitToast } from '../support/toasts.js';

const env = useStandIns();
const PATCH = 'PATCH /git/refs/heads/';

const studioCommits = async () => (await env.github.log()).filter((c) => c.subject.startsWith('studio: '));
const dialog = (page) => page.locator('#errOverlay:not([hidden])');
const errText = (page) => page.locator('#errMsg').textContent();
const postFile = (slug) => env.github.show('src/content/blog/' + slug + '.md');

// The author's words missing from a text (HTML tags and entities aside).
function wordsLost(words, text) {
  const plain = String(text ?? '').replace(/<[^>]*>/g, ' ').replace(/&[a-z]+;/g, ' ').toLowerCase();
  return words.toLowerCase().match(/[\p{L}’']+/gu).filter((w) => !plain.includes(w));
}
const draftText = async (page, slug) => JSON.stringify((await stored(page, slug))?.doc ?? null);

const publish = (page) => page.evaluate(() => { window.doPublish(); });

test('a lost answer to the branch update: the publish that landed is reported once, and Retry never commits twice', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  const words = 'The harbour lights came on one by one as the ferry turned for home.';
  await writePost(page, 'Harbour at dusk', words);
  const before = (await studioCommits()).length;
  env.github.injectFault({ kind: 'lost', match: PATCH });
  await publish(page);
  await waitState(page, 'saved', 'Published live');
  assert.equal(await dialog(page).count(), 0, 'no failure was shown');
  const commits = await studioCommits();
  assert.equal(commits.length, before + 1, 'exactly one commit');
  assert.equal(commits[0].subject, 'studio: publish harbour-at-dusk');
  assert.deepEqual(wordsLost(words, await postFile('harbour-at-dusk')), []);
  assert.equal(await stored(page, 'harbour-at-dusk'), null, 'the published draft leaves the local store');

  // the answer is lost and so is the read of the branch after it: the author is told it is unknown
  const more = ' Gulls followed it in.';
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  // one input, so the saved state below is the save of all of it, with no later autosave to come
  await page.keyboard.insertText(more);
  await waitState(page, 'saved', 'Draft · saved');
  env.github.clearLog();
  env.github.injectFault({ kind: 'lost', match: PATCH });
  env.github.injectFault({ kind: 'drop', match: ({ method, path }) => method === 'GET' && path.includes('/git/ref/heads/') && env.github.requests.some((r) => r.method === 'PATCH') });
  // read as shown when the publish ended: the draft's autosave may come after it
  await watchStatus(page);
  await publish(page);
  await dialog(page).waitFor();
  assert.equal(await page.locator('#errTitle').textContent(), 'Couldn’t publish');
  assert.equal(await errText(page), 'The connection dropped just as GitHub was updating your blog, so it isn’t known whether that landed. Retry: it checks first and never commits twice.');
  assert.deepEqual(await outcomeShown(page), { state: 'error', text: 'Publish failed' });
  assert.equal((await studioCommits()).length, before + 2, 'it had landed');
  assert.deepEqual(wordsLost(words + more, await draftText(page, 'harbour-at-dusk')), [], 'the local draft is kept');
  await page.click('#errRetry');
  await waitState(page, 'saved', 'Published live');
  assert.equal((await studioCommits()).length, before + 2, 'Retry found it on the branch: no second commit');
  assert.deepEqual(wordsLost(words + more, await postFile('harbour-at-dusk')), []);
});

test('a publish that never answers: Cancel while it runs, a time limit, and the truth after a late cancel', async (t) => {
  const { open } = await makeProfile(env, t, { prepare: (context) => context.clock.install() });
  const page = await open();
  const words = 'We walked the old drove road until the rain found us at the stile.';
  await writePost(page, 'Drove road', words);
  const before = (await studioCommits()).length;

  // a read of the post's files at the branch's head that never answers: the author cancels
  const upload = env.github.injectFault({ kind: 'hold', match: 'POST /graphql' });
  t.after(() => upload.release());
  await publish(page);
  await upload.arrived;
  assert.deepEqual(await status(page), { state: 'saving', text: 'Publishing…' });
  const cancel = page.locator('#editorCommitCancel');
  assert.equal(await cancel.getAttribute('aria-label'), 'Cancel publishing');
  await page.screenshot({ path: '/tmp/publish-cancel-1280.png' });
  await cancel.click();
  await waitToast(page, 'Publishing cancelled — the post was not published. Your words are still here.');
  assert.equal(await cancel.count(), 0, 'the way out goes with the commit');
  assert.equal(await dialog(page).count(), 0);
  upload.release();
  assert.equal((await studioCommits()).length, before, 'nothing was committed');
  assert.deepEqual(wordsLost(words, await draftText(page, 'drove-road')), [], 'the local draft is kept');
  assert.deepEqual(wordsLost(words, JSON.stringify(await docOf(page))), []);

  // a tree that never answers: the time limit ends it with a way to try again
  const tree = env.github.injectFault({ kind: 'hold', match: 'POST /git/trees' });
  t.after(() => tree.release());
  await watchStatus(page);
  await publish(page);
  await tree.arrived;
  await page.clock.fastForward('01:01');
  await dialog(page).waitFor();
  assert.equal(await errText(page), 'GitHub didn’t answer in time — check your connection, then try again.');
  assert.equal(await page.locator('#errRetry').isVisible(), true);
  assert.deepEqual(await outcomeShown(page), { state: 'error', text: 'Publish failed' });
  tree.release();
  await page.click('#errDismiss');
  assert.equal((await studioCommits()).length, before, 'still nothing committed');
  assert.deepEqual(wordsLost(words, await draftText(page, 'drove-road')), []);

  // the cancel comes after the host moved the branch: the author is told it is published, once
  const update = env.github.injectFault({ kind: 'hold', apply: 'after', match: PATCH });
  t.after(() => update.release());
  await publish(page);
  await update.arrived;
  await page.locator('#editorCommitCancel').click();
  await waitState(page, 'saved', 'Published live');
  update.release();
  const commits = await studioCommits();
  assert.equal(commits.length, before + 1, 'exactly one commit');
  assert.equal(commits[0].subject, 'studio: publish drove-road');
  assert.deepEqual(wordsLost(words, await postFile('drove-road')), []);
});

test('failures say what failed: GitHub’s rate limit with its reset, GitHub’s 502, the device’s storage', async (t) => {
  const { open } = await makeProfile(env, t, { width: 390, height: 844, contextOptions: { timezoneId: 'UTC' } });
  const page = await open();
  const words = 'Bread proves slowly in a cold kitchen, and that is the whole secret.';
  await writePost(page, 'Cold kitchen bread', words);
  const before = (await studioCommits()).length;

  const reset = Math.floor(Date.now() / 1000) + 40 * 60;
  const at = new Date(reset * 1000);
  const hhmm = String(at.getUTCHours()).padStart(2, '0') + ':' + String(at.getUTCMinutes()).padStart(2, '0');
  const cases = [
    ['403 rate limit', { kind: 'rate-limit', reset, match: 'POST /graphql' },
      'GitHub’s rate limit is used up — it resets at ' + hhmm + ' (in about 40 minutes). Wait until then, then retry.'],
    ['502 with an HTML page', { kind: 'server-error', status: 502, raw: '<html><body><h1>502 Bad Gateway</h1></body></html>', match: 'POST /git/trees' },
      'GitHub had a problem answering (HTTP 502) — try again in a moment.'],
  ];
  for (const [label, fault, message] of cases) {
    env.github.injectFault(fault);
    await publish(page);
    await dialog(page).waitFor();
    assert.equal(await page.locator('#errTitle').textContent(), 'Couldn’t publish', label);
    assert.equal(await errText(page), message, label);
    assert.equal(await page.locator('#errRetry').isVisible(), true, label);
    await page.click('#errDismiss');
    assert.equal((await studioCommits()).length, before, label + ': nothing committed');
    assert.deepEqual(wordsLost(words, await draftText(page, 'cold-kitchen-bread')), [], label + ': the local draft is kept');
  }
  await page.screenshot({ path: '/tmp/publish-fault-390.png' });

  // the device refuses the local write: full, then a database that will not open
  const refusals = [
    ['full', () => {
      window.__put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    }, 'Autosave failed — This device’s storage is full, so your work could not be saved here — free some space, or export your drafts in Settings.'],
    ['blocked', () => {
      // the held connection has closed, and the database will not open again
      IDBObjectStore.prototype.put = () => { throw new DOMException('The database connection is closing.', 'InvalidStateError'); };
      indexedDB.open = () => {
        const req = {};
        setTimeout(() => { req.error = new DOMException('The user denied permission to access the database.', 'UnknownError'); req.onerror?.({ target: req }); }, 0);
        return req;
      };
    }, 'Autosave failed — This browser isn’t letting Vellumry keep drafts on this device (private browsing or blocked site data) — keep this tab open until you publish.'],
  ];
  let typed = words;
  for (const [label, refuse, said] of refusals) {
    await page.evaluate(refuse);
    const extra = ' Then ' + label + ' again.';
    typed += extra;
    await page.locator('#blockList .be-ce').first().click();
    await page.keyboard.press('End');
    await page.keyboard.type(extra);
    await waitToast(page, said);
    // an autosave may fail while the words are still being typed, and the keys after it mark the post
    // unsaved again: the state is read once the autosave after the last key has failed too
    await waitState(page, 'error', 'Save failed');
    assert.equal(await page.evaluate(() => window.hasUncapturedWork()), true, label + ': the leave guard stays armed');
    assert.deepEqual(wordsLost(typed, JSON.stringify(await docOf(page))), [], label + ': the words stay in the editor');
  }
  assert.equal((await studioCommits()).length, before);
});

test('with the chat tools\' chunk lost on the way, the post still publishes', async (t) => {
  const dir = join(DIST, 'app/ui');
  const names = (await readdir(dir)).filter((n) => n.endsWith('.js'));
  const chat = [];
  for (const n of names) if (/\bas startChat\b/.test(await readFile(join(dir, n), 'utf8'))) chat.push(n);
  assert.equal(chat.length, 1, 'one chunk holds the chat tools');
  const { open } = await makeProfile(env, t, {
    prepare: (context) => context.route('**/app/ui/' + chat[0], (route) => route.abort('connectionreset')),
  });
  const page = await open();
  const words = 'The lock keeper waved us through before the rain set in.';
  await writePost(page, 'Through the lock', words, { chat: false });
  await publish(page);
  await waitState(page, 'saved', 'Published live');
  const commits = await studioCommits();
  assert.equal(commits[0].subject, 'studio: publish through-the-lock');
  assert.deepEqual(wordsLost(words, await postFile('through-the-lock')), []);
});

test('a draft save that ends after a failed publish leaves "Publish failed" standing', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await writePost(page, 'Tide table', 'Low water at six, the sandbar showing by seven.');
  // the draft write of the words typed next is held in the page until the test lets it go (an earlier
  // autosave still on its way goes through)
  await page.evaluate(() => {
    const store = window.__studioStorage;
    const put = store.put.bind(store);
    window.__heldWrite = null;
    store.put = (name, record) => {
      if (name !== 'blockdrafts' || window.__heldWrite || !JSON.stringify(record).includes('Then the flood.')) return put(name, record);
      return new Promise((done, failed) => {
        window.__heldWrite = { release: () => put(name, record).then(done, failed).finally(() => { window.__heldWrite.landed = true; }) };
      });
    };
  });
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.insertText(' Then the flood.');
  await page.waitForFunction(() => !!window.__heldWrite);
  env.github.injectFault({ kind: 'server-error', status: 500, match: PATCH });
  await publish(page);
  await dialog(page).waitFor();
  await waitState(page, 'error', 'Publish failed');
  await page.evaluate(() => window.__heldWrite.release());
  await page.waitForFunction(() => window.__heldWrite.landed === true);
  assert.deepEqual(await status(page), { state: 'error', text: 'Publish failed' });
  assert.match(await draftText(page, 'tide-table'), /Then the flood\./, 'the held draft did land');
});
