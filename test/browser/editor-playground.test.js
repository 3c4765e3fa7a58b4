// Interactives in the editor, driven as an author does: the block picker's "Interactive block" opens
// the family browser; a widget is chosen, adjusted in its form, inserted, edited on the block and in
// the picker (update mode, placement applied), published against the repository stand-in, and the
// published post, rendered by markdown-it as the blog does, runs it. Then the AI paths against the
// provider stand-ins (match, invent, adjust, the maker's change, a busy provider and a missing key),
// the export as .html, axe, and screenshots at 390 and 1280 px, light and dark.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { useAiPages } from '../support/ai-pages.js';
import { openAiEditor, waitToast } from '../support/editor-ai-page.js';
import { docOf, setDoc } from '../support/editor-page.js';
import { waitState } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';

const stage = useAiPages();
const SHOTS = '/tmp/playground-shots';
await mkdir(SHOTS, { recursive: true });
const say = (v) => ({ text: typeof v === 'string' ? v : JSON.stringify(v) });
const shot = (page, name) => page.screenshot({ path: SHOTS + '/' + name + '.png' });
const sheet = (page) => page.locator('#tplLibSheet');
const frameOf = (page, sel) => page.frameLocator(sel);
const widgets = async (page) => (await docOf(page)).blocks.filter((b) => b.type === 'playground');

// the title in one input: typed key by key on a slow machine, the slug could be reserved from half of it
async function titled(page, title) {
  await page.fill('#postTitle', title);
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type('A short note on splitting the bill.');
}

// The block picker's "Interactive block" row: the family browser with its cards.
async function openBrowser(page) {
  await page.click('#addBlockEnd');
  await page.locator('#blockPicker .bp-tile', { hasText: 'Interactive block' }).click();
  await sheet(page).locator('.tpl-card').first().waitFor();
}

// The published post: markdown-it as the blog renders it, each application/pg script run once as a function body.
async function openPublished(context, markdown) {
  const body = markdown.replace(/^---\n[\s\S]*?\n---\n/, '');
  const html = new MarkdownIt({ html: true }).use(footnote).render(body);
  const page = await context.newPage();
  await page.route('http://blog.test/**', (route) => route.fulfill({
    status: 200, contentType: 'text/html; charset=utf-8',
    headers: { 'content-security-policy': "default-src 'none'; script-src 'unsafe-inline' 'unsafe-eval'; style-src 'unsafe-inline'" },
    body: '<!doctype html><html lang="en-GB"><head><meta charset="utf-8"><title>Post</title></head><body><main>' + html + '</main><script>'
      + 'window.__pgErrors=[];document.querySelectorAll(\'script[type="application/pg"]\').forEach(function(s){'
      + 'try{(new Function(s.textContent))();}catch(e){window.__pgErrors.push(String(e&&e.message||e));}});</script></body></html>',
  }));
  await page.goto('http://blog.test/tipping/');
  return page;
}

test('picker to published widget: choose, adjust, insert, edit, update, publish, and the blog runs it', async (t) => {
  const { page, context } = await openAiEditor(t, stage, { width: 1280, dark: true });
  await titled(page, 'Tipping in four');
  await openBrowser(page);
  assert.equal(await page.textContent('#tplLibSheetTitle'), 'Insert interactive');
  assert.ok(await sheet(page).locator('.tpl-card').count() >= 80);
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'picker-browse-1280-dark');

  await page.fill('#tplLibSearch', 'split');
  await sheet(page).locator('.tpl-card-main[data-family="tip-split"]').click();
  await page.locator('#tplLibForm').getByLabel('Currency symbol').waitFor();
  assert.equal(await page.textContent('#tplLibName'), 'Tip & split');
  assert.equal(await sheet(page).locator('#tplLibPresets .tpl-chip.on').textContent(), 'Splitting dinner');
  await frameOf(page, '#tplLibPreview iframe.tpllib-frame').locator('.pg-stage').waitFor();
  assert.equal(await page.getAttribute('#tplLibPreview iframe', 'sandbox'), 'allow-scripts');
  // adjusted in its form: the preview follows after the pause
  await page.locator('#tplLibForm').getByLabel('Currency symbol').fill('€');
  await page.locator('#tplLibForm').getByLabel('Optional label above the calculator').fill('Dinner for four in Lyon');
  await frameOf(page, '#tplLibPreview iframe').locator('.pg-frame-title', { hasText: 'Dinner for four in Lyon' }).waitFor();
  await page.click('#tplLibPlacement [data-value="wide"]');
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'picker-form-1280-dark');
  await page.click('#tplLibInsert');
  await waitToast(page, 'Interactive inserted');
  let [w] = await widgets(page);
  assert.equal(w.template.familyId, 'tip-split');
  assert.equal(w.template.params.currency, '€');
  assert.equal(w.placement, 'wide');
  assert.match(w.domId, /^pg-tip-split-[0-9a-z]{6}$/);
  assert.ok(w.html.includes('Dinner for four in Lyon'));
  assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem('zundTplRecents'))), ['tip-split']);

  // on the block: the inline title field rebuilds the widget; the preview opens in a sandbox
  const blockEl = page.locator('#blockList .block[data-type="playground"]');
  await blockEl.getByLabel('Optional label above the calculator').fill('Dinner for four in Arles');
  await page.waitForFunction(() => window.doc.blocks.find((b) => b.type === 'playground').html.includes('Arles'));
  await blockEl.getByRole('button', { name: '▸ Preview' }).click();
  await frameOf(page, '#blockList iframe.be-pg-frame').locator('.pg-frame-title', { hasText: 'Arles' }).waitFor();
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
  await shot(page, 'block-editor-1280-dark');

  // update mode: the form again, and the placement tiles apply to the block
  await blockEl.getByRole('button', { name: '✎ Edit fields' }).click();
  await page.locator('#tplLibInsert', { hasText: 'Update' }).waitFor();
  await page.locator('#tplLibForm').getByLabel('Currency symbol').waitFor();
  assert.equal(await page.inputValue('#tplLibForm input[type="text"] >> nth=0'), 'Dinner for four in Arles');
  assert.equal(await page.getAttribute('#tplLibPlacement [data-value="wide"]', 'aria-pressed'), 'true');
  await page.click('#tplLibPlacement [data-value="left"]');
  await page.locator('#tplLibInsert:not([disabled])').waitFor();
  await page.click('#tplLibInsert');
  await waitToast(page, 'Interactive updated');
  [w] = await widgets(page);
  assert.equal(w.placement, 'left');
  assert.equal((await docOf(page)).blocks.filter((b) => b.type === 'playground').length, 1, 'updated, not inserted');

  // publish against the repository stand-in
  await page.evaluate(() => { window.meta.draft = false; });
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  const markdown = await stage.github.show('src/content/blog/tipping-in-four.md');
  assert.ok(markdown.includes('<div class="playground'), 'the widget island is in the post');

  const blog = await openPublished(context, markdown);
  const root = blog.locator('#' + w.domId);
  await root.locator('[data-role="per"]').waitFor();
  assert.equal(await root.locator('[data-role="per"]').textContent(), '€23.63', 'the dinner preset in euros, for four');
  // the reader moves the people slider from four to two
  await root.locator('[data-key="people"]').focus();
  await blog.keyboard.press('ArrowLeft');
  await blog.keyboard.press('ArrowLeft');
  assert.equal(await root.locator('[data-role="per"]').textContent(), '€47.25', 'the widget answers the reader');
  assert.deepEqual(await blog.evaluate(() => window.__pgErrors), []);
});

test('two widgets with one id: the pre-publish check warns, and inserting again gives a fresh id', async (t) => {
  const { page } = await openAiEditor(t, stage, { width: 390 });
  await titled(page, 'Twins');
  const built = await page.evaluate(() => window.__studioApi('/playgrounds/build', { method: 'POST', body: JSON.stringify({ familyId: 'tip-split', params: {}, domId: 'pg-twin' }) }));
  const blocks = (await docOf(page)).blocks;
  const twin = (id) => ({ ...built.block, id, type: 'playground', placement: 'standard', template: { familyId: 'tip-split', params: {} } });
  await setDoc(page, [...blocks, twin('p1'), twin('p2')]);
  await page.evaluate(() => { window.meta.draft = false; });
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  assert.match(await page.locator('#prepublishPanel').innerText(), /Playground id “pg-twin” is also used by an earlier playground in this post — only the first one will work\./);
  await page.click('#ppCancel');

  // "✎ Edit fields" → Update on the second twin gives it its own id
  await page.locator('#blockList .block[data-id="p2"]').getByRole('button', { name: '✎ Edit fields' }).click();
  await page.locator('#tplLibInsert:not([disabled])', { hasText: 'Update' }).waitFor();
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'picker-update-390-light');
  await page.click('#tplLibInsert');
  await waitToast(page, 'Interactive updated');
  const ids = (await widgets(page)).map((b) => b.domId);
  assert.deepEqual(ids, ['pg-twin', 'pg-twin-2']);
  assert.ok((await widgets(page))[1].html.includes('id="pg-twin-2-bill"'), 'built under its new id');
});

test('picker and forms at 390 px light and dark and 1280 px light: browse, a preset chip, the form, insert', async (t) => {
  for (const [width, dark] of [[390, false], [390, true], [1280, false]]) {
    const look = width + '-' + (dark ? 'dark' : 'light');
    const { page } = await openAiEditor(t, stage, { width, dark });
    await openBrowser(page);
    assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), [], look);
    await shot(page, 'picker-browse-' + look);
    await sheet(page).locator('.tpl-chip[data-family="compound-growth"]').nth(1).click();
    await frameOf(page, '#tplLibPreview iframe').locator('.pg-stage').waitFor();
    assert.equal(await sheet(page).locator('#tplLibPresets .tpl-chip.on').count(), 1);
    assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), [], look);
    await shot(page, 'picker-form-' + look);
    await page.locator('#tplLibForm .tlf-section').first().scrollIntoViewIfNeeded();
    await shot(page, 'picker-form-' + look + '-fields');
    await page.click('#tplLibInsert');
    await waitToast(page, 'Interactive inserted');
    assert.equal((await widgets(page))[0].template.familyId, 'compound-growth');
    assert.deepEqual(await axeFindings(page, { include: '#blockList' }), [], look);
    await shot(page, 'block-editor-' + look);
  }
});

test('AI: match a template, invent a widget, adjust a block; a busy provider and a missing key are told apart', async (t) => {
  const ai = stage.ai.openai;
  const { page } = await openAiEditor(t, stage, { width: 1280 });
  await openBrowser(page);

  // an empty description asks for one
  await page.click('#tplLibMatch');
  assert.equal(await page.textContent('#tplLibAiMsg'), 'Describe what you want first.');

  // match: the family and its params open in the form
  ai.script('text', say({ familyId: 'tip-split', reason: 'It splits a bill.' }), say({ bill: 90, tipPct: 10, people: 3, currency: '$', title: 'Brunch' }));
  await page.fill('#tplLibDescribe', 'split a brunch bill three ways');
  await page.press('#tplLibDescribe', 'Enter');
  await page.locator('#tplLibName', { hasText: 'Tip & split' }).waitFor();
  assert.equal(await page.locator('#tplLibForm').getByLabel('Currency symbol').inputValue(), '$');
  await frameOf(page, '#tplLibPreview iframe').locator('.pg-frame-title', { hasText: 'Brunch' }).waitFor();
  assert.equal(await page.isVisible('#tplLibAiMsg'), false);

  // a busy provider is told to wait, never that no provider is set up, and offered the settings
  await page.click('#tplLibBack');
  ai.script('text', { error: { status: 429, message: 'Rate limit reached for requests', type: 'requests', code: 'rate_limit_exceeded' } });
  await page.click('#tplLibMatch');
  await page.locator('#tplLibAiMsg.err').waitFor();
  const busy = await page.textContent('#tplLibAiMsg');
  assert.match(busy, /busy or limiting requests/);
  assert.doesNotMatch(busy, /No AI provider is set up/);
  assert.equal(await page.locator('#tplLibAiMsg button').textContent(), 'configure a provider in Settings');
  assert.equal(await page.isEnabled('#tplLibMatch'), true, 'the controls come back');
  await shot(page, 'picker-ai-busy-1280-light');

  // invent: reviewed in the sandbox and approved as a block without a template
  ai.script('text', say({
    title: 'Coin flip', notes: 'Tap to flip a coin.',
    html: '<button type="button" data-role="flip">Flip</button><p data-role="out">?</p>',
    css: '', js: 'var coin = "heads";',
  }));
  await page.fill('#tplLibDescribe', 'a coin you can flip');
  await page.click('#tplLibInvent');
  await page.locator('#tplLibName', { hasText: '✨ Coin flip' }).waitFor();
  assert.equal(await page.textContent('#tplLibInventNote'), 'Tap to flip a coin.');
  assert.equal(await page.textContent('#tplLibInsert'), 'Approve & insert');
  assert.equal(await page.isVisible('#tplLibInventWarn'), false, 'a script that parses brings no warning');
  assert.equal(await page.isVisible('#tplLibForm'), false);
  await page.click('#tplLibInventBox summary');
  assert.match(await page.textContent('#tplLibCode'), /^HTML\n<button/);
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'picker-invented-1280-light');
  await page.click('#tplLibInsert');
  await waitToast(page, 'Interactive inserted');
  const invented = (await widgets(page))[0];
  assert.equal('template' in invented, false);
  // its editor shows the code fields
  await page.locator('#blockList .block[data-type="playground"]').getByLabel('JS (runs as application/pg)').waitFor();

  // adjust with AI: two equal answers would share the engine's id; the second one is given its own
  const tip = await page.evaluate(async () => (await window.__studioApi('/playgrounds/build', { method: 'POST', body: JSON.stringify({ familyId: 'tip-split', params: {}, domId: 'pg-a' }) })).block);
  const blocks = (await docOf(page)).blocks;
  const mk = (id, domId) => ({ ...tip, id, type: 'playground', domId, placement: 'standard', template: { familyId: 'tip-split', params: {} } });
  await setDoc(page, [...blocks, mk('a1', 'pg-a'), mk('a2', 'pg-b')]);
  for (const id of ['a1', 'a2']) {
    ai.script('text', say({ bill: 200, tipPct: 15, people: 4, currency: '£' }));
    await page.locator('#blockList .block[data-id="' + id + '"]').getByRole('button', { name: '✦ Adjust with AI' }).click();
    assert.equal(await page.textContent('#hdTitle'), '✦ Adjust with AI');
    await page.fill('#hdInput', 'make the bill 200');
    await page.click('#hdOk');
    await page.waitForFunction((x) => window.doc.blocks.find((b) => b.id === x)?.template.params.bill === 200, id);
    await waitToast(page, 'Interactive adjusted ✓');
  }
  const adjusted = (await widgets(page)).filter((b) => b.id === 'a1' || b.id === 'a2');
  assert.deepEqual(adjusted.map((b) => b.template.params.bill), [200, 200]);
  assert.notEqual(adjusted[0].domId, adjusted[1].domId, 'each adjusted widget has its own id');
  assert.ok(adjusted[1].html.includes('id="' + adjusted[1].domId + '-bill"'));

  // adjust against a busy provider: a toast that says so, the block as it was
  ai.script('text', { error: { status: 503, message: 'The engine is currently overloaded' } });
  await page.locator('#blockList .block[data-id="a1"]').getByRole('button', { name: '✦ Adjust with AI' }).click();
  await page.fill('#hdInput', 'add a fifth person');
  await page.click('#hdOk');
  await waitToast(page, 'AI: Your AI provider is busy');
  assert.equal(await page.isEnabled('#blockList .block[data-id="a1"] .be-pg-adjust'), true);
});

test('AI with no key: the settings link; the maker from the Library: invent, apply a change, export as .html', async (t) => {
  {
    const { page } = await openAiEditor(t, stage, { width: 390, key: '' });
    await openBrowser(page);
    await page.fill('#tplLibDescribe', 'a slider for compound interest');
    await page.click('#tplLibMatch');
    await page.locator('#tplLibAiMsg.err').waitFor();
    assert.equal(await page.locator('#tplLibAiMsg span').textContent(), 'No AI provider is set up — pick a template below instead, or');
    assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
    await shot(page, 'picker-ai-nokey-390-light');
    await page.click('#tplLibAiMsg button:has-text("configure a provider in Settings")');
    await page.waitForSelector('#v-settings.on');
    assert.equal(await sheet(page).getAttribute('aria-hidden'), 'true');
  }
  const ai = stage.ai.openai;
  const { page } = await openAiEditor(t, stage, { width: 1280, dark: true });
  await page.evaluate(() => window.openView('library'));
  await page.waitForSelector('#v-library.on[data-screen="mounted"] #libraryBody');
  await page.click('#libTab-make');
  await page.click('#libMakeInteractive');
  await sheet(page).locator('#tplLibDescribe').waitFor();
  assert.equal(await page.textContent('#tplLibSheetTitle'), 'Make an interactive');
  await shot(page, 'maker-1280-dark');

  ai.script('text', say({ title: 'Counter', html: '<button type="button" data-role="n">0</button>', css: '', js: 'var n = 0;' }));
  await page.fill('#tplLibDescribe', 'a counter');
  await page.click('#tplLibInvent');
  await page.locator('#tplLibName', { hasText: '✨ Counter' }).waitFor();
  assert.equal(await page.isVisible('#tplLibInsert'), false, 'the maker inserts nothing');
  assert.equal(await page.isVisible('#tplLibPlacement'), false);

  await page.fill('#tplLibModify', 'add');
  await page.click('#tplLibApply');
  assert.equal(await page.textContent('#tplLibModifyMsg'), 'Describe the change you want first.');
  ai.script('text', say({ title: 'Counter', html: '<button type="button" data-role="n">0</button><button type="button" data-role="reset">Reset</button>', css: '', js: 'var b=1;' }));
  await page.fill('#tplLibModify', 'add a reset button');
  await page.press('#tplLibModify', 'Control+Enter');
  await page.locator('#tplLibCode', { hasText: 'Reset' }).waitFor({ state: 'attached' });
  const sent = ai.requests.filter((r) => r.kind === 'text').at(-1).body;
  assert.match(JSON.stringify(sent), /add a reset button/);
  assert.equal(await page.inputValue('#tplLibModify'), '');
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'maker-changed-1280-dark');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#tplLibExport')]);
  assert.equal(download.suggestedFilename(), 'counter.html');
  const file = await readFile(await download.path(), 'utf8');
  assert.match(file, /^<!doctype html><html><head><meta http-equiv="Content-Security-Policy" content="default-src 'none';/);
  assert.ok(file.includes('data-role="reset"'));
  await waitToast(page, 'Exported counter.html — also waiting in the Share tab.');
  assert.equal(await page.evaluate(() => window._shareAsset?.name), 'counter.html');

  // saved from the maker, then "✎ Duplicate & modify" from the Library opens it in the maker again
  await page.click('#tplLibSave');
  await page.waitForSelector('#zundDlg:not([hidden])');
  assert.equal(await page.textContent('#hdTitle'), 'Name this interactive');
  await page.fill('#hdInput', 'Counter with reset');
  await page.click('#hdOk');
  await waitToast(page, 'Saved “Counter with reset” to Library');
  await page.click('#tplLibSheet .x-btn');
  await page.click('#libTab-saved');
  await page.click('#libSavedList [aria-label="Interactive: Counter with reset"] [data-act="modify"]');
  await page.locator('#tplLibSheet.open').waitFor();
  assert.equal(await page.textContent('#tplLibSheetTitle'), 'Modify “Counter with reset”');
  assert.equal(await page.textContent('#tplLibInventNote'), 'Loaded “Counter with reset” from your Library. Describe a change below, or Save it as a new copy.');
  await frameOf(page, '#tplLibPreview iframe').locator('[data-role="reset"]').waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'tplLibModify');
});
