// Local data in the page: export to a file, import into a fresh profile, refused files, forgetting the device.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';
import { axeFindings } from '../support/axe.js';

const STORES = ['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads'];
const DOC = { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Hi there</p>' }] };
const RECORDS = {
  drafts: [{ id: 'd-1', status: 'queued', date: '2026-03-02', platform: 'x', text: 'Read this', postUrl: '', createdAt: '2026-03-01T10:00:00.000Z' }],
  blockdrafts: [
    { id: '__untitled__', doc: DOC, meta: { title: '' }, savedAt: '2026-03-01T09:00:00.000Z' },
    { id: 'hello-world', doc: DOC, meta: { title: 'Hello world', tags: ['intro'] }, savedAt: '2026-03-01T09:30:00.000Z' },
  ],
  partner: [{ id: 'p-k2', sessionId: 'p-k2', history: [{ role: 'user', text: 'hi' }], doc: DOC, meta: {}, versions: [], updatedAt: '2026-03-01T11:00:00.000Z' }],
  shapes: [{ id: 's-1', name: 'Star', viewBox: '0 0 10 10', strokes: [{ width: 2, colour: '#111', points: [{ x: 1, y: 2, pressure: 0.5 }] }] }],
  versions: [{ id: 'v-hello-world-1', slug: 'hello-world', ts: '2026-03-01T09:31:00.000Z', seq: 1, label: 'Saved as draft', doc: DOC, meta: {} }],
  ideas: [{ id: 'i-1', text: 'Write about tea', tags: ['tea'], createdAt: '2026-03-01T08:00:00.000Z' }],
  threads: [{ id: 'hello-world', v: 1, mode: 'doc', turns: [], scratch: [] }],
};
const TOTAL = 8;
const APP_KEYS = {
  'zund-theme': 'dark', 'zundTpl.recent': 'essay', 'studio.partner.last': 'p-k2', 'vellumry.backup.snoozedAt': '2020-01-01T00:00:00.000Z',
  'zund.thread.hint.v1': '1',
};
const OTHER_KEYS = { 'other-app.token': 'keep', 'zund.thread.other': 'keep' };

let server;
let browser;
let github;

before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

// A fresh profile with a configured record; the app is on Home.
async function openApp(t, keys = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 820 } });
  t.after(() => context.close());
  await routeServices(context, { github });
  await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: 'author', ghRepo: 'blog', ghBranch: 'main', ghToken: github.token }, ...keys });
  const page = await context.newPage();
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  return { context, page };
}

const putRecords = (page, records) => page.evaluate(async (recs) => {
  for (const [store, list] of Object.entries(recs)) for (const r of list) await window.__studioStorage.put(store, r);
}, records);

const readAll = (page) => page.evaluate(async (stores) => {
  const out = {};
  for (const s of stores) out[s] = await window.__studioStorage.all(s);
  return out;
}, STORES);

const byId = (list) => [...list].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
const sortedStores = (stores) => Object.fromEntries(STORES.map((s) => [s, byId(stores[s] || [])]));
const lsEntries = (page) => page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));

async function openSettings(page) {
  await page.evaluate(() => window.go('settings'));
  await page.waitForSelector('#forgetDeviceBtn', { state: 'visible' });
}

async function pickFile(page, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#draftsImportBtn')]);
  await chooser.setFiles(files);
}

const status = (page) => page.locator('#draftsMsg');

test('export from the back-up reminder downloads every record; a fresh profile imports them back', async (t) => {
  const { page } = await openApp(t, { 'vellumry.backup.snoozedAt': new Date(Date.now() - 8 * 86_400_000).toISOString() });
  await putRecords(page, RECORDS);
  await page.reload();
  await page.waitForSelector('#storageWarn', { state: 'visible' });
  assert.match(await page.textContent('#storageWarnTxt'), /^Back up your drafts\. You have 8 items saved only in this browser\./);

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#storageWarnExport')]);
  const text = await readFile(await download.path(), 'utf8');
  const env = JSON.parse(text);
  assert.equal(download.suggestedFilename(), 'vellumry-drafts-' + env.exportedAt.slice(0, 10) + '.json');
  assert.equal(env.exportedAt.slice(0, 10), new Date().toISOString().slice(0, 10), 'today, UTC');
  assert.equal(text, JSON.stringify(env, null, 2), 'two-space JSON');
  assert.deepEqual(Object.keys(env), ['format', 'version', 'exportedAt', 'count', 'stores']);
  assert.equal(env.format, 'vellumry-drafts');
  assert.equal(env.version, 1);
  assert.equal(env.count, TOTAL);
  assert.deepEqual(Object.keys(env.stores), STORES);
  assert.deepEqual(sortedStores(env.stores), sortedStores(RECORDS));

  await page.waitForSelector('#v-settings.on', { state: 'visible' });
  await page.waitForFunction(() => document.getElementById('draftsMsg').textContent === 'Exported 8 items to a JSON file.');
  assert.ok(await status(page).isVisible());
  const keys = await lsEntries(page);
  assert.equal(keys['vellumry.backup.lastExportAt'], env.exportedAt);
  assert.equal('vellumry.backup.snoozedAt' in keys, false, 'the snooze is cleared');

  // Another machine: one idea already there with the same id, one other.
  const other = await openApp(t);
  await putRecords(other.page, { ideas: [{ id: 'i-1', text: 'old text', extra: true }, { id: 'i-0', text: 'mine' }] });
  await openSettings(other.page);
  await pickFile(other.page, await download.path());
  await other.page.waitForSelector('#zundDlg', { state: 'visible' });
  assert.equal(await other.page.textContent('#hdTitle'), 'Import 8 items?');
  assert.equal(await other.page.textContent('#hdText'),
    'Drafts with the same id are overwritten; everything else is added alongside what’s already here.');
  assert.equal(await other.page.textContent('#hdOk'), 'Import');
  await other.page.click('#hdOk');
  await other.page.waitForFunction(() => document.getElementById('draftsMsg').textContent === 'Imported 8 items. Open Posts or Write to see them.');
  const restored = await readAll(other.page);
  assert.deepEqual(sortedStores(restored), sortedStores({ ...RECORDS, ideas: [...RECORDS.ideas, { id: 'i-0', text: 'mine' }] }));

  // The input was cleared, so the same file can be picked again; cancelling writes nothing.
  await other.page.evaluate(() => window.__studioStorage.del('ideas', 'i-1'));
  await pickFile(other.page, await download.path());
  await other.page.waitForSelector('#zundDlg', { state: 'visible' });
  await other.page.click('#hdCancel');
  await other.page.waitForSelector('#zundDlg', { state: 'hidden' });
  assert.equal(await other.page.evaluate(() => window.__studioStorage.get('ideas', 'i-1')), null);
});

test('an export with nothing in it says so and leaves the reminder keys alone', async (t) => {
  const snooze = '2026-01-02T03:04:05.000Z';
  const { page } = await openApp(t, { 'vellumry.backup.snoozedAt': snooze });
  await openSettings(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#draftsExportBtn')]);
  const env = JSON.parse(await readFile(await download.path(), 'utf8'));
  assert.equal(env.count, 0);
  assert.deepEqual(env.stores, Object.fromEntries(STORES.map((s) => [s, []])));
  await page.waitForFunction(() => document.getElementById('draftsMsg').textContent === 'Nothing to export yet — no local drafts.');
  const keys = await lsEntries(page);
  assert.equal(keys['vellumry.backup.snoozedAt'], snooze);
  assert.equal('vellumry.backup.lastExportAt' in keys, false);
});

const json = (name, value) => ({ name, mimeType: 'application/json', buffer: Buffer.from(typeof value === 'string' ? value : JSON.stringify(value)) });

// [label, file, message]
const REFUSED = [
  ['text that is not JSON', json('broken.json', '{"format": "vellumry-drafts", "stores": {'), 'That file is not valid JSON.'],
  ['another program\'s file', json('other.json', { format: 'notes-export', stores: { ideas: [{ id: 'i-9' }] } }), 'That file is not a Vellumry drafts export.'],
  ['an array', json('list.json', [{ id: 'i-9' }]), 'That file is not a Vellumry drafts export.'],
  ['an export without stores', json('empty.json', { format: 'vellumry-drafts', version: 1 }), 'That export has no drafts in it.'],
  ['an export whose records have no id', json('noid.json', { format: 'vellumry-drafts', version: 1, stores: { ideas: [{ text: 'x' }] } }),
    'That export has no drafts in it.'],
];

test('a malformed or foreign file is refused with its message and changes nothing', async (t) => {
  const { page } = await openApp(t);
  await putRecords(page, RECORDS);
  const before = sortedStores(await readAll(page));
  await openSettings(page);
  for (const [label, file, message] of REFUSED) {
    await page.evaluate(() => { document.getElementById('draftsMsg').textContent = ''; });
    await pickFile(page, file);
    await page.waitForFunction((m) => document.getElementById('draftsMsg').textContent === m, message);
    assert.ok(await page.locator('#draftsMsg.err').isVisible(), label + ': shown as an error');
    assert.equal(await page.locator('#zundDlg').isVisible(), false, label + ': no confirm');
  }
  assert.deepEqual(sortedStores(await readAll(page)), before);
});

test('an export past the count limit imports what fits and names the rest in the confirm and after', async (t) => {
  const { page } = await openApp(t);
  await openSettings(page);
  const ideas = Array.from({ length: 5001 }, (_, i) => ({ id: 'i-x' + i, text: 'Glaze test ' + i, createdAt: '2026-03-01T10:00:00.000Z' }));
  await pickFile(page, json('many.json', { format: 'vellumry-drafts', version: 1, stores: { ideas } }));
  await page.waitForSelector('#zundDlg', { state: 'visible' });
  assert.match(await page.textContent('#zundDlg'), /Left out 1 item past the limit of 5000 items in one import: the idea “Glaze test 5000”/);
  await page.click('#hdOk');
  await page.waitForFunction(() => /^Imported 5000 items/.test(document.getElementById('draftsMsg').textContent));
  assert.match(await page.textContent('#draftsMsg'), /Left out 1 item past the limit/);
  const stored = (await readAll(page)).ideas;
  assert.equal(stored.length, 5000);
  assert.equal(stored.some((r) => r.id === 'i-x5000'), false);
});

test('forgetting the device deletes the database and every app key, keeps other keys, and opens set-up', async (t) => {
  const { page } = await openApp(t, { ...APP_KEYS, ...OTHER_KEYS });
  await putRecords(page, RECORDS);
  await openSettings(page);
  // What local storage holds as the page goes away, before the next start writes anything.
  await page.evaluate(() => addEventListener('pagehide', () => sessionStorage.setItem('__keysAtUnload', JSON.stringify(Object.keys(localStorage)))));
  await page.click('#forgetDeviceBtn');
  await page.waitForSelector('#zundDlg', { state: 'visible' });
  assert.equal(await page.textContent('#hdTitle'), 'Sign out and forget this device?');
  const text = await page.textContent('#hdText');
  assert.ok(text.startsWith('This wipes EVERYTHING Vellumry has stored in this browser:\n\n• your GitHub token, AI keys and R2 keys\n• all local drafts, sessions, snapshots and ideas\n\n'));
  assert.ok(text.endsWith('export your drafts first if you want to keep them.\n\nContinue?'));
  assert.equal(await page.textContent('#hdOk'), 'Sign out');
  assert.ok(await page.locator('#hdOk.danger').isVisible());
  await page.click('#hdOk');

  await page.waitForSelector('#byok-overlay', { state: 'visible' });
  const atUnload = JSON.parse(await page.evaluate(() => sessionStorage.getItem('__keysAtUnload')));
  assert.deepEqual(atUnload.sort(), Object.keys(OTHER_KEYS).sort());
  const keys = await lsEntries(page);
  assert.equal(CONFIG_KEY in keys, false);
  for (const [k, v] of Object.entries(OTHER_KEYS)) assert.equal(keys[k], v);
  // The new start opens a database of its own straight away: what was stored is gone from it.
  assert.deepEqual(await readAll(page), Object.fromEntries(STORES.map((s) => [s, []])));
});

test('with another tab holding the database, nothing is wiped; when it lets go the wipe finishes', async (t) => {
  const { context, page } = await openApp(t, { ...APP_KEYS, ...OTHER_KEYS });
  await putRecords(page, RECORDS);
  const holder = await context.newPage();
  await holder.goto(server.url + '/app/');
  await holder.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('zund-studio', 5);
    req.onsuccess = () => { window.__held = req.result; resolve(); };
    req.onerror = () => reject(req.error);
  }));

  const keysBefore = await lsEntries(page);
  await openSettings(page);
  await page.click('#forgetDeviceBtn');
  await page.waitForSelector('#zundDlg', { state: 'visible' });
  await page.click('#hdOk');
  await page.waitForFunction(() => document.getElementById('draftsMsg').textContent.startsWith('Sign-out could not finish'));
  assert.equal(await page.textContent('#draftsMsg'),
    'Sign-out could not finish: another Vellumry tab is holding your local data open. Nothing was wiped. Close every other Vellumry tab or window, then try again.');
  assert.deepEqual(await lsEntries(page), keysBefore, 'every key stays');
  assert.ok(await page.locator('#app').isVisible());
  const ideas = await holder.evaluate(() => new Promise((resolve) => {
    const req = window.__held.transaction('ideas').objectStore('ideas').getAll();
    req.onsuccess = () => resolve(req.result);
  }));
  assert.deepEqual(ideas, RECORDS.ideas, 'the records are still there');

  // when it lets go the deletion goes through: the author is told before the page reloads
  await holder.evaluate(() => window.__held.close());
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.textContent('#hdTitle'), 'Signed out');
  assert.equal(await page.textContent('#hdText'), 'The other Vellumry tab let go of your local data, so sign-out has finished: '
    + 'your keys and local drafts are wiped from this browser. Vellumry reloads to set-up now.');
  assert.equal(CONFIG_KEY in await lsEntries(page), false, 'the credentials are gone while the author reads it');
  assert.deepEqual(await axeFindings(page, { include: '#zundDlg' }), []);
  await page.screenshot({ path: '/tmp/signout-late.png' });
  await page.click('#hdOk');
  await page.waitForSelector('#byok-overlay', { state: 'visible' });
  // the tab that held the data signs out with it
  await holder.waitForSelector('#byok-overlay', { state: 'visible' });
  const keys = await lsEntries(page);
  assert.equal(CONFIG_KEY in keys, false, 'the credentials went with the drafts');
  assert.equal('zund.thread.hint.v1' in keys, false);
  for (const [k, v] of Object.entries(OTHER_KEYS)) assert.equal(keys[k], v);
});
