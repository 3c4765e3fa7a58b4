// The sticker forge in the figure sheet, in Chromium against the repository and AI provider stand-ins:
// the catalogue searched and a sticker placed, inserted and published as a sticker; an AI sticker
// failing, then drawn, regenerated with the same description, inserted and published; the looks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { useAiPages } from '../support/ai-pages.js';
import { openAiEditor, lastSent, waitToast } from '../support/editor-ai-page.js';
import { docOf } from '../support/editor-page.js';
import { waitState } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { animationsDone } from '../support/page-waits.js';

const stage = useAiPages();
const SHOTS = '/tmp/stickers-shots';
const say = (value) => ({ text: JSON.stringify(value) });
const busy = { error: { status: 503, message: 'The engine is currently overloaded, please try again later' } };
const CACTUS = '<svg viewBox="0 0 120 120" xmlns="http://www.w3.org/2000/svg"><circle cx="60" cy="60" r="52" fill="#fbf3e0" stroke="#1c1a17" stroke-width="5"/><rect x="48" y="30" width="24" height="64" rx="12" fill="#5a9e57" stroke="#1c1a17" stroke-width="5"/></svg>';

const items = (page) => page.locator('#figStickerList .fsk-item');
const headings = (page) => page.locator('#figStickerList h4').allTextContents();

// The block picker's figure tile, then the sticker tile once the sheet is drawn.
async function openStickers(page) {
  for (const sel of ['#blockList .adddiv.last .add-btn', '.bp-tile[data-type="figure"]', '#figTileSticker']) await page.click(sel);
  await items(page).first().waitFor();
}

// Names the post, publishes it live through the pre-publish panel and answers the committed post file.
async function publishAs(page, name, slug) {
  await page.locator('#postTitle').fill(name);
  await page.evaluate(() => { window.meta.draft = false; });
  for (const sel of ['#editorPublishBtn', '#prepublishPanel.open #ppPublish']) await page.click(sel);
  await waitState(page, 'saved', 'Published live');
  return stage.github.show('src/content/blog/' + slug + '.md');
}

test('a catalogue sticker: searched, placed, inserted and published with the sticker class', async (t) => {
  await stage.ready;
  const { page } = await openAiEditor(t, stage);
  await openStickers(page);
  assert.equal(await page.locator('#figTileSticker').getAttribute('aria-expanded'), 'true');
  assert.equal(await items(page).count(), 211);
  assert.equal((await headings(page)).length, 16);
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  // the author types; "art" finds the Art set by its forge label and names such as Heart
  await page.click('#figStickerSearch');
  await page.keyboard.type('art');
  const art = await headings(page);
  assert.equal(art[0], 'Art');
  for (const name of ['Heart', 'Dartboard', 'Smartphone']) assert.equal(await page.locator('#figStickerList').getByRole('button', { name, exact: true }).count(), 1, name);
  await page.fill('#figStickerSearch', 'reactions');
  assert.deepEqual(await headings(page), ['Emotions']);
  await page.fill('#figStickerSearch', 'zeppelin');
  assert.equal(await page.locator('#figStickerStatus').textContent(), 'No stickers match “zeppelin”.');
  assert.equal(await items(page).count(), 0);
  await page.fill('#figStickerSearch', 'paper plane');
  assert.equal(await items(page).count(), 1);

  await items(page).first().click();
  await page.locator('#figBuild:not([hidden])').waitFor();
  // back to the forge and placed again: the caption typed meanwhile is cleared
  await page.fill('#figCaption', 'left over');
  await page.click('#figBack');
  await page.click('#figTileSticker');
  await items(page).first().click();
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal(await page.locator('#figBuildName').textContent(), 'Paper plane');
  assert.equal(await page.inputValue('#figAlt'), 'Paper plane');
  assert.equal(await page.inputValue('#figCaption'), '');
  assert.equal(await page.locator('#figRegen').isVisible(), false, 'no Regenerate for a catalogue sticker');
  assert.match(await page.locator('#figPreview iframe').getAttribute('srcdoc'), /viewBox="0 0 120 110"/);
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const block = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(block.kind, 'sticker');
  assert.equal(block.animation, 'none');
  assert.equal(block.alt, 'Paper plane');

  const md = await publishAs(page, 'Paper planes', 'paper-planes');
  assert.match(md, /<figure class="fig fig--default fig--sticker"><svg viewBox="0 0 120 110"/);
  assert.doesNotMatch(md, /data-draw/);
});

test('an AI sticker: too short, a provider error, then drawn, regenerated with its description, inserted and published', async (t) => {
  await stage.ready;
  const { page } = await openAiEditor(t, stage);
  await openStickers(page);
  const ai = stage.ai.openai;
  const gen = page.locator('#figStickerGen');
  assert.equal(await gen.textContent(), '✦ Generate a sticker');

  await page.fill('#figStickerDesc', ' ab ');
  await gen.click();
  assert.equal(await page.locator('#figStickerNote').textContent(), 'Describe the sticker in a little more detail.');
  const before = ai.requests.length;

  await page.fill('#figStickerDesc', 'a grumpy cartoon cactus');
  ai.script('text', busy);
  await gen.click();
  await waitToast(page, 'Sticker generation failed');
  assert.match(await page.locator('#figErr').textContent(), /^Could not make that sticker: \S/);
  assert.equal(await page.locator('#figStickerNote').textContent(), '');
  assert.equal(await gen.textContent(), '✦ Generate a sticker');
  assert.equal(await page.locator('#figBrowse').isVisible(), true);
  assert.ok(ai.requests.length > before, 'the provider was asked');

  // Enter in the field sends it
  ai.script('text', say({ svg: CACTUS, title: 'Grumpy cactus', notes: 'A cactus with a frown.' }));
  await page.focus('#figStickerDesc');
  await page.keyboard.press('Enter');
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal(await page.locator('#figErr').isVisible(), false);
  assert.equal(await page.locator('#figBuildName').textContent(), 'Grumpy cactus');
  assert.equal(await page.locator('#figBuildDesc').textContent(), 'A cactus with a frown.');
  assert.equal(await page.inputValue('#figAlt'), '');
  assert.match(JSON.stringify(lastSent(stage)), /a grumpy cartoon cactus/);
  assert.equal(await page.locator('#figRegen').isVisible(), true);

  const first = ai.requests.length;
  ai.script('text', say({ svg: CACTUS.replace('width="24"', 'width="30"'), title: 'Grumpier cactus', notes: '' }));
  await page.click('#figRegen');
  await page.locator('#figBuildName', { hasText: 'Grumpier cactus' }).waitFor();
  assert.equal(ai.requests.length, first + 1, 'one more call');
  const again = JSON.stringify(lastSent(stage));
  assert.match(again, /a grumpy cartoon cactus/);
  assert.match(again, /die-cut sticker/, 'the sticker call, not a figure');
  assert.match(await page.locator('#figPreview iframe').getAttribute('srcdoc'), /width="30"/);

  await page.fill('#figAlt', 'A frowning cactus');
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const block = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(block.kind, 'sticker');
  assert.equal(block.animation, 'none');
  const md = await publishAs(page, 'Grumpy cactus', 'grumpy-cactus');
  assert.match(md, /<figure class="fig fig--default fig--sticker"><svg viewBox="0 0 120 120"[^>]*>.*width="30"/s);
});

test('the sticker forge looks right at 390 and 1280 px, light and dark', async (t) => {
  await stage.ready;
  await mkdir(SHOTS, { recursive: true });
  for (const width of [390, 1280]) {
    for (const dark of [false, true]) {
      const { page } = await openAiEditor(t, stage, { width, dark });
      const name = width + '-' + (dark ? 'dark' : 'light');
      await openStickers(page);
      await animationsDone(page);
      await page.screenshot({ path: SHOTS + '/forge-' + name + '.png' });
      assert.deepEqual(await axeFindings(page, { include: '#figLib' }), [], name);
      await page.fill('#figStickerSearch', 'space');
      await animationsDone(page);
      await page.locator('#figStickerBox').screenshot({ path: SHOTS + '/search-' + name + '.png' });
      await items(page).first().click();
      await page.locator('#figBuild:not([hidden])').waitFor();
      await animationsDone(page);
      await page.screenshot({ path: SHOTS + '/build-' + name + '.png' });
      assert.deepEqual(await axeFindings(page, { include: '#figLib' }), [], name + ' build');
    }
  }
});
