// A backup the studio writes, imported back through Settings: a post heavy with photos comes back with
// the rest, and an older backup never takes newer words away without keeping them in Version history.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { docOf, newPost, useStandIns } from '../support/editor-page.js';
import { axeFindings } from '../support/axe.js';
import { makeProfile, stored, waitState, writeLanding } from '../support/session-page.js';
import { waitToast } from '../support/toasts.js';

const env = useStandIns();
const STORES = ['drafts', 'blockdrafts', 'partner', 'shapes', 'versions', 'ideas', 'threads'];

const readAll = (page) => page.evaluate(async (stores) => {
  const out = {};
  for (const s of stores) out[s] = await window.__studioStorage.all(s);
  return out;
}, STORES);
const status = (page) => page.locator('#draftsMsg').textContent();
const waitStatus = (page, pattern) => page.waitForFunction((src) => new RegExp(src).test(document.getElementById('draftsMsg').textContent), pattern.source);
const textOf = (doc) => doc.blocks.filter((b) => b.type === 'text').map((b) => b.html.replace(/<[^>]+>/g, ' ')).join(' ').replace(/\s+/g, ' ').trim();
const missing = (text, words) => words.filter((w) => !text.includes(w));

async function openSettings(page) {
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="settings"]');
  await page.waitForSelector('#draftsExportBtn', { state: 'visible' });
}

async function exportFile(page) {
  await openSettings(page);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#draftsExportBtn')]);
  await waitStatus(page, /^Exported \d+ items? to a JSON file\.$/);
  return download.path();
}

async function pickFile(page, path) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#draftsImportBtn')]);
  await chooser.setFiles(path);
  await page.waitForSelector('#zundDlg', { state: 'visible' });
}

// A photo as the editor keeps it once resized: a few megabytes of base64 in its block.
const PHOTO = 'A'.repeat(2_500_000);
const COAST = {
  id: 'the-coast-path-in-april', savedAt: '2026-04-12T18:20:00.000Z',
  meta: { title: 'The coast path in April', tags: [], accent: '#2dd4bf', draft: true, description: '', theme: 'dark', template: 'observatory', glyph: '', image: '', citations: [], series: '', seriesPart: null, publishAt: '' },
  doc: { version: 1, blocks: [
    { id: 'b1', type: 'text', html: '<p>Three days on the coast path, from Zennor to the Lizard.</p>' },
    { id: 'b2', type: 'image', file: 'b2.jpg', base64: PHOTO, alt: 'Gorse above the cove', caption: 'Gorse above Porthcurno', placement: 'standard' },
    { id: 'b3', type: 'text', html: '<p>The wind dropped by the second evening.</p>' },
  ] },
};
const KETTLE = {
  id: 'kettle-notes', savedAt: '2026-04-13T08:00:00.000Z', meta: { ...COAST.meta, title: 'Kettle notes' },
  doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Descale it monthly, or live with the flakes.</p>' }] },
};

test('an export holding a 2.5 MB draft and a small one imports both on another profile, and both open', async (t) => {
  const a = await makeProfile(env, t);
  const pageA = await a.open();
  await pageA.evaluate(async (records) => { for (const r of records) await window.__studioStorage.put('blockdrafts', r); }, [COAST, KETTLE]);
  const file = await exportFile(pageA);
  assert.equal(await status(pageA), 'Exported 2 items to a JSON file.');
  assert.ok((await readFile(file)).length > 2_500_000, 'the file holds the photo');

  const b = await makeProfile(env, t);
  const pageB = await b.open();
  const head = await env.github.head();
  await openSettings(pageB);
  await pickFile(pageB, file);
  assert.equal(await pageB.textContent('#hdTitle'), 'Import 2 items?');
  assert.equal(await pageB.textContent('#hdText'), 'Drafts with the same id are overwritten; everything else is added alongside what’s already here.');
  await pageB.click('#hdOk');
  await waitStatus(pageB, /^Imported/);
  assert.equal(await status(pageB), 'Imported 2 items. Open Posts or Write to see them.');
  assert.equal(await pageB.getAttribute('#draftsMsg', 'class'), 'msg ok');

  const all = await readAll(pageB);
  assert.deepEqual(all.blockdrafts.sort((x, y) => x.id.localeCompare(y.id)), [KETTLE, COAST]);
  for (const s of STORES.filter((x) => x !== 'blockdrafts')) assert.deepEqual(all[s], [], s + ' holds nothing');
  assert.equal(await env.github.head(), head, 'nothing reaches the repository');

  // The heavy post opens with every word and its photo.
  await writeLanding(pageB);
  await pageB.locator('#localDrafts .np-draft[data-slug="the-coast-path-in-april"]').click();
  await waitState(pageB, 'saved', 'Draft · saved');
  const doc = await docOf(pageB);
  assert.deepEqual(missing(textOf(doc), ['Three days on the coast path, from Zennor to the Lizard.', 'The wind dropped by the second evening.']), []);
  assert.equal(doc.blocks[1].base64.length, PHOTO.length);
  assert.equal(await pageB.inputValue('#postTitle'), 'The coast path in April');
});

// A new profile with a post written in its editor and kept: "Walking to Zennor".
async function writeWalk(t, words) {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await newPost(page);
  await page.fill('#postTitle', 'Walking to Zennor');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type(words);
  await waitState(page, 'saved', 'Draft · saved');
  return { open, page };
}

test('importing an older export over a newer draft keeps the newer words in Version history, and the confirm names the post', async (t) => {
  const { page } = await writeWalk(t, 'We left at dawn.');
  await page.click('#editorBack');
  const file = await exportFile(page);
  const env0 = JSON.parse(await readFile(file, 'utf8'));

  // Later, on the same device: three more words.
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await writeLanding(page);
  await page.locator('#localDrafts .np-draft[data-slug="walking-to-zennor"]').click();
  await waitState(page, 'saved', 'Draft · saved');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Gulls followed us.');
  await waitState(page, 'saved', 'Draft · saved');
  const newer = await stored(page, 'walking-to-zennor');
  assert.match(textOf(newer.doc), /We left at dawn\. Gulls followed us\./);
  const head = await env.github.head();

  await page.click('#editorBack');
  await openSettings(page);
  await pickFile(page, file);
  assert.equal(await page.textContent('#hdTitle'), 'Import ' + env0.count + ' item' + (env0.count === 1 ? '' : 's') + '?');
  assert.equal(await page.textContent('#hdText'), 'Drafts with the same id are overwritten; everything else is added alongside what’s already here.\n\n'
    + 'This replaces the local draft of “Walking to Zennor”. Each replaced draft is kept in that post’s Version history (“Before import”).');
  assert.deepEqual(await axeFindings(page, { include: '#zundDlg' }), []);
  await page.screenshot({ path: '/tmp/import-confirm.png' });
  await page.click('#hdOk');
  await waitStatus(page, /^Imported/);
  assert.equal(await status(page), 'Imported ' + env0.count + ' item' + (env0.count === 1 ? '' : 's') + '. Open Posts or Write to see them.');

  // Every store: the imported draft is the working one, the newer one sits in the post's history.
  const all = await readAll(page);
  const draft = all.blockdrafts.find((d) => d.id === 'walking-to-zennor');
  assert.equal(textOf(draft.doc), 'We left at dawn.');
  const kept = all.versions.filter((v) => v.slug === 'walking-to-zennor');
  assert.deepEqual(kept.map((v) => v.label), ['Before import']);
  assert.deepEqual(kept[0].doc, newer.doc);
  assert.equal(kept[0].meta.title, 'Walking to Zennor');
  assert.equal(await env.github.head(), head, 'nothing reaches the repository');

  // The author finds them there and takes them back.
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await writeLanding(page);
  await page.locator('#localDrafts .np-draft[data-slug="walking-to-zennor"]').click();
  await waitState(page, 'saved', 'Draft · saved');
  await page.evaluate(() => window.openHistory());
  const row = page.locator('.hist-row', { hasText: 'Before import' });
  await row.waitFor();
  await row.getByRole('button', { name: 'Restore' }).click();
  await page.click('#hdOk');
  await waitToast(page, 'Restored — saving…');
  await waitState(page, 'saved', 'Draft · saved');
  assert.deepEqual(missing(textOf((await stored(page, 'walking-to-zennor')).doc), ['We left at dawn.', 'Gulls followed us.']), [], 'no word lost');
});

test('a backup of a post with a full history keeps the replaced draft as its newest version, through the next snapshot', async (t) => {
  const slug = 'walking-to-zennor';
  const snapshot = (i) => ({
    id: 'v-' + slug + '-a' + i, slug, ts: '2026-03-' + String(1 + i).padStart(2, '0') + 'T10:00:00.000Z', seq: i + 1, label: 'Snapshot',
    doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Draft ' + (i + 1) + ' of the Zennor walk.</p>' }] }, meta: { ...COAST.meta, title: 'Walking to Zennor' },
  });
  const walk = (words, savedAt) => ({ id: slug, savedAt, meta: { ...COAST.meta, title: 'Walking to Zennor' }, doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>' + words + '</p>' }] } });
  const a = await makeProfile(env, t);
  const pageA = await a.open();
  await pageA.evaluate(async ([draft, versions]) => {
    await window.__studioStorage.put('blockdrafts', draft);
    for (const v of versions) await window.__studioStorage.put('versions', v);
  }, [walk('We left at dawn.', '2026-04-01T10:00:00.000Z'), Array.from({ length: 20 }, (_, i) => snapshot(i))]);
  const file = await exportFile(pageA);

  const b = await makeProfile(env, t);
  const pageB = await b.open();
  const newer = walk('We left at dawn. Gulls followed us to Gurnard’s Head.', '2026-04-05T10:00:00.000Z');
  await pageB.evaluate((draft) => window.__studioStorage.put('blockdrafts', draft), newer);
  await openSettings(pageB);
  await pickFile(pageB, file);
  assert.match(await pageB.textContent('#hdText'), /This replaces the local draft of “Walking to Zennor”\./);
  await pageB.click('#hdOk');
  await waitStatus(pageB, /^Imported/);

  await writeLanding(pageB);
  await pageB.locator('#localDrafts .np-draft[data-slug="' + slug + '"]').click();
  await waitState(pageB, 'saved', 'Draft · saved');
  await pageB.evaluate(() => window.openHistory());
  const rows = pageB.locator('#historyList .hist-row .hist-label b');
  await rows.first().waitFor();
  assert.equal(await rows.first().textContent(), 'Before import', 'the replaced draft is the newest version');
  // one more snapshot trims the history to its newest 20: the replaced words stay
  await pageB.click('#histSnapshot');
  await pageB.waitForSelector('#zundDlg', { state: 'visible' });
  await pageB.click('#hdOk');
  await pageB.waitForFunction(() => document.querySelectorAll('#historyList .hist-row').length === 20);
  const kept = (await readAll(pageB)).versions.filter((v) => v.slug === slug);
  assert.equal(kept.length, 20);
  assert.deepEqual(kept.filter((v) => v.label === 'Before import').map((v) => v.doc), [newer.doc]);
  assert.deepEqual(missing(kept.map((v) => textOf(v.doc)).join(' '), ['Gulls followed us to Gurnard’s Head.', 'Draft 20 of the Zennor walk.']), []);
});

test('a backup imported while its post is open in another tab keeps the imported words in Version history, where that tab cannot write over them', async (t) => {
  const { open, page: editing } = await writeWalk(t, 'We left at dawn. Gulls followed us.');
  const here = await stored(editing, 'walking-to-zennor');
  // the laptop's copy of the same post, told differently
  const laptop = { ...here, savedAt: '2026-04-01T09:00:00.000Z', doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>We left at dawn, past the tin mines at Botallack.</p>' }] } };
  const file = join(await mkdtemp(join(tmpdir(), 'vellumry-backup-')), 'vellumry-drafts-2026-04-01.json');
  await writeFile(file, JSON.stringify({ format: 'vellumry-drafts', version: 1, exportedAt: laptop.savedAt, count: 1, stores: { blockdrafts: [laptop] } }));

  const settings = await open();
  await openSettings(settings);
  await pickFile(settings, file);
  const named = '“Walking to Zennor” is open for editing in another tab, so its imported draft goes into that post’s Version history (“Imported”) instead.';
  assert.equal(await settings.textContent('#hdText'), 'Drafts with the same id are overwritten; everything else is added alongside what’s already here.\n\n' + named);
  assert.deepEqual(await axeFindings(settings, { include: '#zundDlg' }), []);
  await settings.screenshot({ path: '/tmp/import-open-elsewhere.png' });
  await settings.click('#hdOk');
  await waitStatus(settings, /^Imported/);
  assert.equal(await status(settings), 'Imported 1 item. Open Posts or Write to see them. ' + named);

  // the tab editing the post goes on writing: its words and the imported ones are both kept
  await editing.keyboard.type(' Tea at the Tinners Arms.');
  await waitState(editing, 'saved', 'Draft · saved');
  const all = await readAll(editing);
  assert.deepEqual(missing(textOf(all.blockdrafts.find((d) => d.id === 'walking-to-zennor').doc), ['We left at dawn. Gulls followed us. Tea at the Tinners Arms.']), []);
  const kept = all.versions.filter((v) => v.slug === 'walking-to-zennor');
  assert.deepEqual(kept.map((v) => v.label), ['Imported']);
  assert.deepEqual(kept[0].doc, laptop.doc);
  await editing.evaluate(() => window.openHistory());
  await editing.locator('#historyList .hist-row', { hasText: 'Imported' }).waitFor();
});
