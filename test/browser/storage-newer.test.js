// A browser's drafts database upgraded by a newer build while this build's tab is open: the tab says
// why its saves fail, and after a reload the post still opens from the repository with the words that
// never reached the database offered back. Met through the UI against the repository stand-in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIns } from '../support/editor-page.js';
import { committedPost, makeProfile, openFromPosts, status, typeAtEnd, waitState } from '../support/session-page.js';
import { waitToast } from '../support/toasts.js';
import { axeFindings } from '../support/axe.js';

const SLUG = 'harbour-notes';
const BLOCKS = [{ id: 'b1', type: 'text', html: 'The ferry was late again, so I sat on the wall and counted gulls.' }];
const env = useStandIns({ owner: 'author', repo: 'blog', files: committedPost(SLUG, 'Notes from the harbour', '2026-03-02', BLOCKS) });

const NEWER = 'A newer version of Vellumry updated this browser\'s data — reload to update';
const JOURNAL_KEY = 'zund-studio.journal.blockdrafts.' + SLUG;
const words = (s) => s.split(/\s+/).map((w) => w.replace(/[^\p{L}\p{N}]/gu, '')).filter(Boolean);
const lost = (typed, text) => { const have = new Set(words(text)); return words(typed).filter((w) => !have.has(w)); };
const textOf = (doc) => (doc?.blocks || []).map((b) => String(b.html ?? '').replace(/<[^>]*>/g, ' ').replace(/&nbsp;/g, ' ')).join(' ');
const editorText = (page) => page.evaluate(() => JSON.stringify(window.doc)).then((d) => textOf(JSON.parse(d)));
const repoWrites = () => env.github.requests.filter((r) => r.method !== 'GET' && !r.path.startsWith('/graphql')).length;

// What the database holds, read as the newer build would, at whatever version it is now.
const storedDraft = (page) => page.evaluate((slug) => new Promise((resolve, reject) => {
  const req = indexedDB.open('zund-studio');
  req.onsuccess = () => {
    const db = req.result;
    const get = db.transaction('blockdrafts').objectStore('blockdrafts').get(slug);
    get.onsuccess = () => { resolve({ version: db.version, record: get.result ?? null }); db.close(); };
    get.onerror = () => reject(get.error);
  };
  req.onerror = () => reject(req.error);
}), SLUG);
const journalled = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || 'null')?.record ?? null, JOURNAL_KEY);

test('a store a newer build upgraded: saves say why they fail, and after a reload the post opens with the unsaved words offered back', async (t) => {
  const { context, open } = await makeProfile(env, t);
  const writesBefore = repoWrites();
  const page = await open();
  // the leave warning of a tab with unsaved words is accepted, as an author reloading would
  page.on('dialog', (d) => d.accept());
  await openFromPosts(page, SLUG);
  await waitState(page, 'saved', 'Draft · saved');
  const saved = ' The ferry came at last, an hour behind.';
  await typeAtEnd(page, saved);
  await waitState(page, 'saved', 'Draft · saved');

  // a tab of a newer build opens the database at the next version
  const newer = await context.newPage();
  await newer.goto(env.server.url + '/robots.txt');
  await newer.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('zund-studio', 6);
    req.onupgradeneeded = () => req.result.createObjectStore('later', { keyPath: 'id' });
    req.onsuccess = () => { req.result.close(); resolve(); };
    req.onerror = () => reject(req.error);
  }));

  const unsaved = ' Gulls followed us out past the breakwater.';
  await typeAtEnd(page, unsaved);
  await waitToast(page, 'Autosave failed — ' + NEWER);
  assert.deepEqual(await status(page), { state: 'error', text: 'Save failed' });
  assert.deepEqual(lost(unsaved, textOf((await journalled(page))?.doc)), [], 'the unsaved words are in the journal');

  await page.reload();
  await page.locator('#storageWarn:not([hidden])').waitFor();
  assert.ok((await page.textContent('#storageWarnTxt')).startsWith(NEWER), 'the banner names the cause');
  assert.doesNotMatch(await page.textContent('#storageWarnTxt'), /private browsing|blocking local storage/);
  await page.screenshot({ path: '/tmp/storage-newer-banner.png' });
  assert.deepEqual(await axeFindings(page, { include: '#storageWarn' }), []);

  await openFromPosts(page, SLUG);
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.match(await page.textContent('#hdTitle'), /^Your words from .+ weren’t saved to this device’s drafts\.$/);
  assert.equal(await page.textContent('#hdText'), NEWER + '\nThey are kept in this browser’s backup copy.\nOK = put them back in the editor.\nCancel = keep the published version open.');
  assert.equal(await page.textContent('#hdOk'), 'Put them back');
  await page.screenshot({ path: '/tmp/storage-newer-offer.png' });
  assert.deepEqual(await axeFindings(page, { include: '#zundDlg' }), []);
  assert.match(await editorText(page), /counted gulls/, 'the post opened from the repository');
  await page.click('#hdOk');
  await page.locator('#zundDlg').waitFor({ state: 'hidden' });
  assert.deepEqual(lost(saved + unsaved, await editorText(page)), [], 'every word is back in the editor');
  // its save still cannot land, and says why
  await waitToast(page, 'Autosave failed — ' + NEWER);
  assert.deepEqual(await status(page), { state: 'error', text: 'Save failed' });

  // every store: the database (now the newer build's) keeps the saved words, the journal the rest
  const db = await storedDraft(newer);
  assert.equal(db.version, 6);
  assert.deepEqual(lost(saved, textOf(db.record?.doc)), []);
  assert.deepEqual(lost(saved + unsaved, textOf((await journalled(page))?.doc)), [], 'the journal holds every word');
  assert.equal(repoWrites(), writesBefore, 'nothing was written to the repository');
  assert.match(await env.github.show('src/content/blog/' + SLUG + '.md'), /counted gulls\.\n?$/);
});
