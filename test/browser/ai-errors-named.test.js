// AI failures named by what failed, as the author meets them against the provider stand-ins: the
// engine's refusal of a widget by its own reason, a refused AI key as the AI key, a formula widget
// changed with AI from the Library, an empty Partner answer in Chat mode, and alt text asked of a
// provider that cannot read images.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useAiPages } from '../support/ai-pages.js';
import { openAiEditor, waitToast } from '../support/editor-ai-page.js';
import { TINY_PNG } from '../support/ai-standins.js';
import { barTool, card, setDoc } from '../support/editor-page.js';
import { axeFindings } from '../support/axe.js';

const stage = useAiPages();
const SHOTS = '/tmp/ai-errors-shots';
mkdirSync(SHOTS, { recursive: true });
const say = (v) => ({ text: typeof v === 'string' ? v : JSON.stringify(v) });
const shot = (page, name) => page.screenshot({ path: SHOTS + '/' + name + '.png' });
const sheet = (page) => page.locator('#tplLibSheet');
const unauthorised = { error: { status: 401, message: 'Incorrect API key provided', code: 'invalid_api_key' } };
const OFFLINE = /Could not reach your AI provider/;

async function openBrowser(page) {
  await page.click('#addBlockEnd');
  await page.locator('#blockPicker .bp-tile', { hasText: 'Interactive block' }).click();
  await sheet(page).locator('.tpl-card').first().waitFor();
}

test('the picker: a widget the engine refuses shows the refusal; a refused key names the AI key', async (t) => {
  const ai = stage.ai.openai;
  for (const width of [1280, 390]) {
    const { page } = await openAiEditor(t, stage, { width });
    await openBrowser(page);
    ai.script('text', say({
      title: 'Tip jar', notes: 'Tap to tip.', css: '',
      html: '<button type="button" onclick="tip()">Tip the author</button>', js: 'var tips = 0;',
    }));
    await page.fill('#tplLibDescribe', 'a jar readers can tip into');
    await page.click('#tplLibInvent');
    await page.locator('#tplLibAiMsg.err').waitFor();
    const refused = await page.textContent('#tplLibAiMsg');
    assert.match(refused, /^This widget was not accepted: it runs code built from text \(an inline event handler in the markup\)/, refused);
    assert.match(refused, /may not use the network/, 'the reason names the network among what is not allowed');
    assert.doesNotMatch(refused, OFFLINE);
    assert.equal(await page.locator('#tplLibAiMsg button').count(), 0, 'no way to the settings for a refusal');
    assert.equal(await page.isEnabled('#tplLibInvent'), true);

    ai.script('text', unauthorised);
    await page.click('#tplLibMatch');
    await page.locator('#tplLibAiMsg span', { hasText: 'AI key' }).waitFor();
    assert.equal(await page.textContent('#tplLibAiMsg span'), 'Your AI provider refused your AI key — check the key, or');
    assert.doesNotMatch(await page.textContent('#tplLibAiMsg'), /GitHub/);
    assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
    await shot(page, 'picker-bad-key-' + width);
    await page.click('#tplLibAiMsg button:has-text("configure a provider in Settings")');
    await page.waitForSelector('#v-settings.on');
  }
});

test('Duplicate & modify of a formula widget from the Library: the change is applied and the formula still computes', async (t) => {
  const ai = stage.ai.openai;
  const { page } = await openAiEditor(t, stage, { width: 390 });
  const built = await page.evaluate(async () => {
    const params = { title: 'How many civilisations could we hear?', mode: 'number', expr: 'R*L', unit: ' civilisations', decimals: 0,
      inputs: [{ key: 'R', label: 'Stars formed per year', min: 0, max: 10, value: 2 }, { key: 'L', label: 'Years they keep signalling', min: 0, max: 1000, value: 50 }] };
    const r = await window.__studioApi('/playgrounds/build', { method: 'POST', body: JSON.stringify({ familyId: 'mixer', params, domId: 'pg-drake' }) });
    return { params, block: r.block };
  });
  await page.evaluate(({ block, params }) => localStorage.setItem('zund.studio.savedLibrary.v1', JSON.stringify([{
    id: 'sl_drake', kind: 'interactive', name: 'Drake in two', createdAt: Date.now(), preview: 'Drake in two',
    data: { domId: block.domId, html: block.html, css: block.css, js: block.js, placement: 'standard', template: { familyId: 'mixer', params } },
  }])), built);
  await page.evaluate(() => window.openView('library'));
  await page.waitForSelector('#v-library.on[data-screen="mounted"] #libraryBody');
  await page.click('#libTab-saved');
  await page.click('#libSavedList [aria-label="Interactive: Drake in two"] [data-act="modify"]');
  await page.locator('#tplLibSheet.open').waitFor();
  await page.waitForFunction(() => document.activeElement?.id === 'tplLibModify');

  // the model keeps the script it was given and changes the look
  const b = built.block;
  ai.script('text', say({ title: 'Drake in two', html: b.html, css: b.css + '\n#pg-drake .pg-mx-out{font-size:2rem}', js: b.js }));
  await page.fill('#tplLibModify', 'make the number bigger');
  await page.click('#tplLibApply');
  await page.locator('#tplLibModifyMsg.ok', { hasText: 'Change applied — check the preview.' }).waitFor();
  assert.match(await page.textContent('#tplLibCode'), /font-size:2rem/);
  // the preview runs the formula: 2 stars a year for 50 years
  await page.frameLocator('#tplLibPreview iframe').locator('[data-role="out"]', { hasText: '100 civilisations' }).waitFor();
  assert.deepEqual(await axeFindings(page, { include: '#tplLibSheet' }), []);
  await shot(page, 'maker-formula-modified-390');
});

// Chat mode and the ask toggle, as the author reaches them at each width.
async function chatMode(page) {
  if (await page.locator('#chatToggle').isVisible()) await page.click('#chatToggle');
  else await barTool(page, 'chatMenuItem');
  await page.waitForSelector('#blockList.thread-canvas');
}
async function ask(page, text) {
  await page.click('#chatAskToggle');
  await page.fill('#chatInput', text);
  await page.press('#chatInput', 'Enter');
}

test('an empty Partner answer in Chat mode is an error turn with Retry, and Retry asks again', async (t) => {
  const ai = stage.ai.openai;
  for (const width of [1280, 390]) {
    const { page } = await openAiEditor(t, stage, { width });
    await chatMode(page);
    await page.fill('#chatInput', 'The ferry left Oban in a flat calm.');
    await page.press('#chatInput', 'Enter');
    ai.script('text', say(''), say('What did the island look like as you came in?'));
    await ask(page, 'What should the next paragraph do?');
    const failed = page.locator('#blockList .turn-error');
    await failed.waitFor();
    assert.equal(await failed.locator('.turn-text').textContent(), 'The Partner’s answer came back empty — try again.');
    assert.equal(await page.locator('#blockList .turn:not(.turn-error):not(.turn-aside)').count(), 0, 'no empty Partner bubble');
    assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
    await shot(page, 'chat-empty-answer-' + width);
    await failed.getByRole('button', { name: 'Retry' }).click();
    await page.locator('#blockList .turn', { hasText: 'What did the island look like' }).waitFor();
    assert.equal(await failed.count(), 0, 'the failed turn is dismissed');
    assert.equal(await page.locator('#blockList .turn-aside').count(), 1, 'a retry adds no second aside');
  }
});

test('✦ Auto alt text with a provider that cannot read images says so and leads to Settings', async (t) => {
  const groq = stage.ai.groq;
  for (const width of [1280, 390]) {
    const { page } = await openAiEditor(t, stage, { width, provider: 'groq' });
    await setDoc(page, [{ id: 'pic', type: 'image', base64: TINY_PNG, alt: '', caption: 'The harbour at Tobermory', placement: 'standard' }]);
    await card(page, 0).getByRole('button', { name: '✦ Auto' }).click();
    const line = card(page, 0).locator('.ai-alt-msg.err');
    await line.waitFor();
    assert.equal(await line.locator('span').textContent(), 'groq cannot read images — choose one that can (Anthropic, OpenAI or Gemini) in Settings → AI.');
    assert.equal(groq.requests.filter((r) => r.kind !== 'models').length, 0, 'nothing was sent to the provider');
    assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
    await shot(page, 'alt-cannot-see-' + width);
    await line.getByRole('button', { name: 'AI settings' }).click();
    await page.waitForSelector('#v-settings.on');
  }
  // the same ask of a gallery photo tells it in the toast
  const { page } = await openAiEditor(t, stage, { provider: 'groq' });
  await setDoc(page, [{ id: 'gal', type: 'gallery', images: [{ base64: TINY_PNG, alt: '' }] }]);
  await card(page, 0).getByRole('button', { name: 'AI alt text' }).first().click();
  await waitToast(page, 'groq cannot read images — choose one that can (Anthropic, OpenAI or Gemini) in Settings → AI.');
});
