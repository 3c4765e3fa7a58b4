// The Library in the page: browse the templates, save an adjusted widget and figure, find them,
// insert them into a post (twice, with distinct ids), delete, carry them through export and
// import, copy icons and image paths; axe and screenshots at 390 and 1280 px.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { waitToast, wholeText } from '../support/toasts.js';
import { animationsDone } from '../support/page-waits.js';

const SHOTS = '/tmp/figures-shots';
const KEY = 'zund.studio.savedLibrary.v1';
let server;
let browser;
let github;
before(async () => {
  await mkdir(SHOTS, { recursive: true });
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({
    owner: 'ann', repo: 'blog', files: { 'public/images/posts/hello-world/cover.jpg': 'jpg', 'public/images/posts/tea/leaves.png': 'png' },
  })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

// The wide page in the dark theme, the narrow one in the light theme.
const open = (t, width) => openSignedIn(t, {
  browser, server, github, viewport: { width, height: width < 500 ? 844 : 900 }, permissions: ['clipboard-read', 'clipboard-write'],
  extra: width < 500 ? {} : { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' },
});
const toastSays = (page, words) => waitToast(page, wholeText(words));
const saved = (page) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) || '[]'), KEY);
// The first template preview has drawn its widget.
async function firstPreviewDrawn(page) {
  const frame = await (await page.waitForSelector('#libIxGrid iframe.lib-ix-frame')).contentFrame();
  await frame.waitForSelector('.playground .pg-stage', { state: 'visible' });
}
const shot = (page, name) => page.screenshot({ path: SHOTS + '/' + name + '.png', fullPage: false });

async function openLibrary(page) {
  await page.click('#nav [data-section="media"]');
  await page.click('#subnav [data-subv="library"]');
  await page.waitForSelector('#v-library[data-screen="mounted"] #libraryBody');
}

// From the editor, whose own bar leads back: the Library's Saved pane again.
async function backToSaved(page) {
  await page.evaluate(() => window.openView('library'));
  await page.waitForSelector('#v-library.on');
  await page.click('#libTab-saved');
}

// An adjusted widget and figure, saved as the picker and the figure panel save them: each asks for a name.
async function saveTwo(page) {
  await page.evaluate(async () => {
    const { block } = await window.__studioApi('/playgrounds/build', { method: 'POST', body: JSON.stringify({ familyId: 'tip-split', params: { bill: 120 }, domId: 'pg-tip' }) });
    window.saveInteractiveToLibrary({ build: block, familyId: 'tip-split', familyName: 'Tip split', params: { bill: 120 } });
  });
  await page.waitForSelector('#zundDlg:not([hidden])');
  assert.equal(await page.textContent('#hdTitle'), 'Name this interactive');
  assert.equal(await page.inputValue('#hdInput'), 'Tip split');
  await page.fill('#hdInput', 'Tip split for four');
  await page.click('#hdOk');
  await toastSays(page, 'Saved “Tip split for four” to Library');
  await page.evaluate(async () => {
    const { block } = await window.__studioApi('/figures/build', { method: 'POST', body: JSON.stringify({ familyId: 'pulse', params: { shape: 'heart', rate: 0.8 }, animate: 'motion' }) });
    window.saveFigureToLibrary({ built: block, familyId: 'pulse', familyName: 'Pulse', params: { shape: 'heart', rate: 0.8 }, caption: 'A quick heartbeat' });
  });
  await page.waitForSelector('#zundDlg:not([hidden])');
  assert.equal(await page.inputValue('#hdInput'), 'A quick heartbeat');
  await page.click('#hdOk');
  await toastSays(page, 'Saved “A quick heartbeat” to Library');
}

test('Library at 1280 px: templates, saving, searching, inserting twice, deleting, export and import', async (t) => {
  const { page } = await open(t, 1280);
  await openLibrary(page);
  await page.waitForFunction(() => /^80 interactive templates — /.test(document.getElementById('libIxCount').textContent));
  assert.equal(await page.locator('#libIxGrid .lib-card').count(), 80);
  await page.waitForSelector('#libIxGrid iframe.lib-ix-frame[sandbox="allow-scripts"]');
  await firstPreviewDrawn(page);
  assert.ok(await page.locator('#libIxGrid iframe.lib-ix-frame').count() < 80, 'only the cards near the viewport build a preview');
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
  await animationsDone(page);
  await shot(page, 'library-templates-1280');

  await page.click('#libTab-saved');
  assert.match(await page.textContent('#libSavedList'), /Nothing saved yet\.When you build a figure or interactive, tap Save to Library/);
  await saveTwo(page);
  await page.waitForSelector('#libSavedList .lib-card >> nth=1');
  const cards = page.locator('#libSavedList .lib-card');
  assert.deepEqual(await cards.locator('h3').allTextContents(), ['A quick heartbeat', 'Tip split for four']);
  assert.equal(await cards.nth(0).locator('iframe').getAttribute('sandbox'), '', 'the figure preview runs no script');
  assert.equal(await cards.nth(1).locator('.lib-badge').textContent(), '✦ Interactive');
  assert.equal((await saved(page))[1].data.template.params.bill, 120);
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
  await shot(page, 'library-saved-1280');

  await page.fill('#libSavedSearch', 'TIP');
  assert.deepEqual(await cards.locator('h3').allTextContents(), ['Tip split for four']);
  await page.fill('#libSavedSearch', '');
  await page.click('#libPane-saved [data-kind="figure"]');
  assert.deepEqual(await cards.locator('h3').allTextContents(), ['A quick heartbeat']);
  await page.fill('#libSavedSearch', 'zebra');
  assert.equal(await page.textContent('#libSavedList'), 'No saved items match your search.');
  await page.fill('#libSavedSearch', '');
  await page.click('#libPane-saved [data-kind=""]');

  // No post open: the first insert starts one; later ones go into it, and the same widget inserted again gets its own id.
  await page.click('#libSavedList [aria-label="Interactive: Tip split for four"] [data-act="insert"]');
  await toastSays(page, 'Interactive inserted from Library');
  await page.waitForSelector('#v-editor.on');
  await backToSaved(page);
  await page.click('#libSavedList [aria-label="Interactive: Tip split for four"] [data-act="insert"]');
  await toastSays(page, 'Interactive inserted from Library');
  await backToSaved(page);
  await page.click('#libSavedList [aria-label="Figure: A quick heartbeat"] [data-act="insert"]');
  await toastSays(page, 'Figure inserted from Library');
  const blocks = await page.evaluate(() => window.doc.blocks.map((b) => ({ type: b.type, domId: b.domId, animation: b.animation, html: b.html })));
  const widgets = blocks.filter((b) => b.type === 'playground');
  assert.deepEqual(widgets.map((b) => b.domId), ['pg-tip', 'pg-tip-2']);
  assert.ok(widgets[1].html.includes('id="pg-tip-2-bill"'), 'the second widget was built under its own id');
  assert.deepEqual(blocks.map((b) => b.type), ['text', 'playground', 'playground', 'figure'], 'each after the selected block');
  assert.equal(blocks[3].animation, 'motion');
  await page.waitForSelector('#v-editor.on');
  await shot(page, 'library-inserted-editor-1280');

  // Export from Keys carries the Saved Library; a wiped library comes back on import.
  await page.evaluate(() => window.openView('settings'));
  await page.waitForSelector('#draftsExportBtn', { state: 'visible' });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#draftsExportBtn')]);
  const file = await download.path();
  await page.evaluate((k) => localStorage.removeItem(k), KEY);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#draftsImportBtn')]);
  await chooser.setFiles(file);
  await page.click('#hdOk');
  await page.waitForFunction(() => /^Imported \d+ items?\./.test(document.getElementById('draftsMsg').textContent));
  assert.deepEqual((await saved(page)).map((x) => x.name), ['A quick heartbeat', 'Tip split for four']);

  await openLibrary(page);
  await page.click('#libTab-saved');
  await page.click('#libSavedList [aria-label="Figure: A quick heartbeat"] [data-act="delete"]');
  assert.equal(await page.textContent('#hdTitle'), 'Delete “A quick heartbeat”?');
  await page.click('#hdOk');
  await toastSays(page, 'Removed from Library');
  assert.deepEqual(await cards.locator('h3').allTextContents(), ['Tip split for four']);
});

test('Library at 390 px: every pane, icons and image paths copied, keyboard between tabs', async (t) => {
  const { page } = await open(t, 390);
  await openLibrary(page);
  await firstPreviewDrawn(page);
  await animationsDone(page);
  await shot(page, 'library-templates-390');
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);

  await page.focus('#libTab-templates');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.getAttribute('#libTab-make', 'aria-selected'), 'true');
  assert.ok(await page.isVisible('#libMakeInteractive'));
  await shot(page, 'library-make-390');
  await page.keyboard.press('ArrowRight');
  await saveTwo(page);
  await page.waitForSelector('#libSavedList .lib-card >> nth=1');
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
  await shot(page, 'library-saved-390');

  await page.click('#libTab-icons');
  await page.waitForFunction(() => / icons · showing 140 · tap to copy$/.test(document.getElementById('libIconCount').textContent));
  assert.equal(await page.inputValue('#libIconCat'), '__real');
  assert.match(await page.textContent('#libIconCat option:first-child'), /^All icons \(\d+\)$/);
  assert.equal(await page.locator('#libIconGrid .lib-icon').count(), 140);
  await page.fill('#libIconSearch', 'rocket');
  await page.waitForFunction(() => !/showing/.test(document.getElementById('libIconCount').textContent));
  await page.click('#libIconChips [data-filter=""]');
  await page.waitForSelector('#libIconGrid [data-icon="rocket"]');
  assert.equal(await page.inputValue('#libIconCat'), '', 'the select follows the chip');
  await page.click('#libIconGrid [data-icon="rocket"]');
  await toastSays(page, 'Copied “icon:rocket”');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'icon:rocket');
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
  await shot(page, 'library-icons-390');

  await page.click('#libTab-images');
  await page.waitForSelector('#libImageList .lib-img');
  assert.deepEqual(await page.locator('#libImageList h3').allTextContents(), ['hello-world', 'tea']);
  await page.fill('#libImageSearch', 'leaves');
  assert.deepEqual(await page.locator('#libImageList .lib-img').allTextContents(), ['leaves.png']);
  await page.click('#libImageList .lib-img');
  await toastSays(page, 'Copied “/images/posts/tea/leaves.png”');
  assert.deepEqual(await axeFindings(page, { include: '#v-library' }), []);
  await shot(page, 'library-images-390');
});
