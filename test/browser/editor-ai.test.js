// The AI tools in the editor, driven as an author does against the provider stand-ins: the rewrite
// bar, alt text, image generation, the draft and structure sheets, document import and the editor
// pass, each with its failures (no key, 401, a provider that stalls past the time limit) and with
// answers that come back after their post or block has gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useAiPages } from '../support/ai-pages.js';
import { TINY_PNG } from '../support/ai-standins.js';
import { card, docOf, pastPageTimers, setDoc } from '../support/editor-page.js';
import { lastSent, openAiEditor, selectText, waitToast } from '../support/editor-ai-page.js';
import { axeFindings } from '../support/axe.js';
import { startUploadWorkerStandin } from '../support/upload-worker-standin.js';

const stage = useAiPages();
const TIME_LIMIT_MS = 120000;
const fixturePath = (name) => new URL('../unit/fixtures/' + name, import.meta.url).pathname;
const say = (text) => ({ text: typeof text === 'string' ? text : JSON.stringify(text) });
const unauthorised = { error: { status: 401, message: 'Incorrect API key provided', code: 'invalid_api_key' } };

// The three failures every tool shows: a missing key, a refused key, and a provider that stalls.
// run(page) starts the tool; read(page) answers the text the author sees.
// settingsIn: where the no-key message offers the AI settings.
async function failures(t, { run, read, setup = async () => {}, settingsIn, provider = 'openai' }) {
  const seen = {};
  const ai = stage.ai[provider];
  {
    const { page } = await openAiEditor(t, stage, { key: '', provider });
    await setup(page);
    await run(page);
    seen.noKey = await read(page);
    if (settingsIn) {
      await page.locator(settingsIn).getByRole('button', { name: 'AI settings' }).click();
      await page.waitForSelector('#v-settings.on');
    }
  }
  {
    const { page } = await openAiEditor(t, stage, { provider });
    await setup(page);
    ai.script('text', unauthorised);
    if (provider === 'openai') ai.script('image', unauthorised);
    await run(page);
    seen.refused = await read(page);
  }
  {
    const { page } = await openAiEditor(t, stage, { clock: true, provider });
    await setup(page);
    ai.script('text', { hold: 'body' });
    if (provider === 'openai') ai.script('image', { hold: 'body' });
    await run(page);
    // the answer has started and stalls; the page's clock jumps past the time limit
    await ai.held();
    await page.clock.fastForward(TIME_LIMIT_MS + 1000);
    seen.stalled = await read(page);
    ai.release();
  }
  assert.match(seen.noKey, /No AI key is set — add one in Settings → AI\./, 'a missing key says so: ' + seen.noKey);
  assert.doesNotMatch(seen.noKey, /Authentication failed/);
  assert.match(seen.refused, /Authentication failed — your GitHub token or AI key looks wrong/, seen.refused);
  assert.match(seen.stalled, /Could not reach your AI provider|timed out|took too long/i, seen.stalled);
  t.diagnostic(JSON.stringify(seen));
  return seen;
}

test('rewrite bar: a selection rewritten in place and undone; a repaint meanwhile leaves the text and says so', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await page.keyboard.type('The kiln was very really hot that day.');
  await selectText(page, 0, 0, 1);
  // past the bar's quiet time after the selection changed
  await pastPageTimers(page, 400);
  assert.equal(await page.locator('#aiInlineBar').isVisible(), false, 'one character shows no bar');

  await selectText(page, 0, 13, 24);
  const bar = page.locator('#aiInlineBar');
  await bar.waitFor();
  assert.deepEqual(await bar.locator('button').allTextContents(), ['Rewrite', 'Tighten', 'Wittier', 'British', 'Expand', 'Plain English']);
  assert.deepEqual(await axeFindings(page, { include: '#aiInlineBar' }), []);
  stage.ai.openai.script('text', say('scorching'));
  await bar.getByRole('button', { name: 'Tighten' }).click();
  await waitToast(page, 'Rewritten ✓');
  assert.match(JSON.stringify(lastSent(stage).messages), /very really/);
  assert.equal((await docOf(page)).blocks[0].html, 'The kiln was scorching hot that day.');
  assert.equal(await bar.isVisible(), false);
  await page.click('#undoBtn');
  assert.equal((await docOf(page)).blocks[0].html, 'The kiln was very really hot that day.');

  // the block is drawn again while the answer is on its way: its old range is detached
  await selectText(page, 0, 0, 8);
  await bar.waitFor();
  stage.ai.openai.script('text', { ...say('A furnace'), hold: true });
  await bar.getByRole('button', { name: 'Rewrite' }).click();
  await stage.ai.openai.held();
  await page.evaluate(() => window.rerenderBlock(window.doc.blocks[0]));
  stage.ai.openai.release();
  await waitToast(page, 'The rewrite could not be applied');
  assert.equal((await docOf(page)).blocks[0].html, 'The kiln was very really hot that day.');
});

const photo = (extra = {}) => ({ id: 'pic', type: 'image', base64: TINY_PNG, alt: '', caption: '', placement: 'standard', ...extra });
const autoAlt = (page) => card(page, 0).getByRole('button', { name: '✦ Auto' }).click();
const altLine = (page) => card(page, 0).locator('.ai-alt-msg').textContent();

test('alt text from the image: written into the block asked for; a block deleted meanwhile keeps nothing', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [photo()]);
  stage.ai.openai.script('text', say('A kiln glowing orange at dusk'));
  await autoAlt(page);
  await waitToast(page, 'Alt text added');
  assert.equal(await card(page, 0).getByLabel('Alt text').inputValue(), 'A kiln glowing orange at dusk');
  assert.equal((await docOf(page)).blocks[0].alt, 'A kiln glowing orange at dusk');
  assert.match(JSON.stringify(lastSent(stage).messages), new RegExp(TINY_PNG.slice(0, 20)));

  await setDoc(page, [photo(), { id: 'after', type: 'text', html: 'Below.' }]);
  stage.ai.openai.script('text', { ...say('Too late'), hold: true });
  await autoAlt(page);
  await stage.ai.openai.held();
  await page.evaluate(() => window.deleteBlock('pic'));
  stage.ai.openai.release();
  await waitToast(page, 'Alt text not added: That block is no longer here — nothing was changed.');
  assert.deepEqual((await docOf(page)).blocks.map((b) => [b.id, b.alt]), [['after', undefined]]);

  await setDoc(page, [photo({ base64: undefined, url: '/media/kiln.jpg' })]);
  await autoAlt(page);
  assert.equal(await altLine(page), 'Auto alt-text needs the image data — re-add the photo from your library.');
});

test('gallery alt text: one photo described; a photo without its data cannot be sent', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [{ id: 'gal', type: 'gallery', images: [{ base64: TINY_PNG, alt: '' }, { file: 'old.jpg', alt: '' }] }]);
  stage.ai.openai.script('text', say('Two bowls drying on a shelf'));
  await card(page, 0).getByRole('button', { name: 'AI alt text' }).first().click();
  await waitToast(page, 'Alt text added');
  assert.equal(await card(page, 0).getByLabel('Alt text, photo 1').inputValue(), 'Two bowls drying on a shelf');
  assert.deepEqual((await docOf(page)).blocks[0].images.map((e) => e.alt), ['Two bowls drying on a shelf', '']);
  assert.equal(await card(page, 0).getByRole('button', { name: 'Re-add this photo to use AI alt text' }).isDisabled(), true);
});

async function generate(page, prompt = 'a wood-fired kiln at night') {
  const row = card(page, 0);
  await row.getByRole('button', { name: '✦ Generate' }).click();
  await row.getByPlaceholder('Describe the image to generate…').fill(prompt);
  await row.getByRole('button', { name: 'Make' }).click();
}
const genLine = (page) => page.waitForFunction(() => {
  const el = document.querySelector('.ai-gen .ai-msg.err');
  return el?.textContent || null;
}, null).then((h) => h.jsonValue());

test('image generation: a PNG kept under its own type in the block asked for; a block gone meanwhile keeps nothing', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [{ id: 'pic', type: 'image', alt: '', caption: '', placement: 'standard' }]);
  await generate(page, 'ok');
  assert.equal(await genLine(page), 'Give me a prompt to work with.');
  await card(page, 0).getByPlaceholder('Describe the image to generate…').fill('a wood-fired kiln at night');
  await card(page, 0).getByRole('button', { name: 'Make' }).click();
  await waitToast(page, 'Image generated');
  const [made] = (await docOf(page)).blocks;
  assert.equal(made.base64, TINY_PNG);
  assert.match(made.file, /^pic-[a-z0-9]+\.png$/);
  assert.equal(lastSent(stage).prompt, 'a wood-fired kiln at night');
  await card(page, 0).locator('img.be-img').waitFor();

  await setDoc(page, [{ id: 'pic2', type: 'image', alt: '', caption: '', placement: 'standard' }, { id: 'other', type: 'text', html: 'Kept.' }]);
  stage.ai.openai.script('image', { image: TINY_PNG, hold: true });
  await generate(page);
  await stage.ai.openai.held();
  await page.evaluate(() => window.deleteBlock('pic2'));
  stage.ai.openai.release();
  await waitToast(page, 'Image not kept: That block is no longer here — nothing was changed.');
  assert.deepEqual((await docOf(page)).blocks, [{ id: 'other', type: 'text', html: 'Kept.' }]);

  await setDoc(page, [{ id: 'pic3', type: 'image', alt: '', caption: '', placement: 'standard' }]);
  stage.ai.openai.script('image', { error: { status: 404, message: 'The model does not exist' } });
  await generate(page);
  assert.match(await genLine(page), /^This AI key or provider does not support image generation\./);
  assert.equal(await card(page, 0).getByRole('button', { name: 'AI settings' }).count(), 1);
});

// An item of the bar's "AI" menu, and the surface it opens.
async function fromAiMenu(page, item, opens) {
  await page.click('#aiMenu .ed-menu-btn');
  await page.getByRole('menuitem', { name: item }).click();
  await page.locator(opens + '.open').waitFor();
}
const openDraft = (page) => fromAiMenu(page, 'Draft a block', '#aiDraftSheet');

test('draft sheet: a draft fills the empty block, a hook goes in front, undo takes it back; a block deleted meanwhile keeps nothing', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await openDraft(page);
  const sheet = page.locator('#aiDraftSheet');
  assert.equal(await sheet.locator('.ai-what').textContent(), 'This block is empty — the draft will fill it.');
  assert.deepEqual(await axeFindings(page, { include: '#aiDraftSheet' }), []);
  // the instruction field takes focus just after the sheet opens
  await page.locator('#aiDraftIdea:focus').waitFor();
  await page.keyboard.press('Enter');
  assert.equal(await sheet.locator('#aiDraftMsg').textContent(), 'Type an instruction first.');
  await sheet.getByRole('button', { name: 'Wry' }).click();
  await sheet.getByRole('button', { name: 'Short' }).click();
  stage.ai.openai.script('text', say('Ash glazes run.\n\nThey run <fast>\nand far.\n---HOOKS---\nWho knew ash could move?\nA glaze with legs.'));
  await page.fill('#aiDraftIdea', 'why ash glazes run');
  await page.keyboard.press('Enter');
  await sheet.locator('.ai-hook').first().waitFor();
  assert.match(JSON.stringify(lastSent(stage).messages), /why ash glazes run/);
  assert.equal(await sheet.locator('#aiDraftMsg').textContent(), 'Drafted. Tap a hook to add an opening line, or close.');
  assert.deepEqual(await sheet.locator('.ai-hook').allTextContents(), ['↑ Who knew ash could move?', '↑ A glaze with legs.']);
  assert.equal((await docOf(page)).blocks[0].html, 'Ash glazes run.<br><br>They run &lt;fast&gt;<br>and far.');
  await sheet.locator('.ai-hook').first().click();
  await waitToast(page, 'Hook added');
  assert.equal((await docOf(page)).blocks[0].html, 'Who knew ash could move?<br><br>Ash glazes run.<br><br>They run &lt;fast&gt;<br>and far.');
  await page.click('#undoBtn');
  await page.click('#undoBtn');
  assert.equal((await docOf(page)).blocks[0].html, '');

  await openDraft(page);
  stage.ai.openai.script('text', { ...say('Late words.'), hold: true });
  await page.fill('#aiDraftIdea', 'anything');
  await page.keyboard.press('Enter');
  await stage.ai.openai.held();
  await page.evaluate(() => window.deleteBlock(window.doc.blocks[0].id));
  stage.ai.openai.release();
  await sheet.locator('#aiDraftMsg', { hasText: 'That block is no longer here.' }).waitFor();
  assert.ok((await docOf(page)).blocks.every((b) => !/Late words/.test(b.html || '')));
});

async function structure(page, notes) {
  await page.click('#structureBtn');
  await page.locator('#aiStructureSheet.open').waitFor();
  await page.fill('#aiStructureNotes', notes);
  await page.click('#aiStructureGo');
}

test('structure notes: accepted blocks appended with their inline markdown; a post left meanwhile keeps nothing', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [{ id: 'first', type: 'text', html: 'Intro.' }]);
  await page.click('#structureBtn');
  assert.deepEqual(await axeFindings(page, { include: '#aiStructureSheet' }), []);
  await page.click('#aiStructureGo');
  assert.equal(await page.locator('#aiStructureMsg').textContent(), 'Paste some notes first.');
  await page.locator('#aiStructureSheet .x-btn').click();
  stage.ai.openai.script('text', say({ blocks: [{ type: 'heading', text: 'Firing' }, { type: 'text', text: 'Ash is **fluid** at cone 10.' }, { type: 'quote', text: 'Let the kiln *talk*.' }] }));
  await structure(page, 'firing - ash fluid cone 10 - kiln talks');
  await waitToast(page, 'Added 3 blocks');
  const blocks = (await docOf(page)).blocks;
  assert.deepEqual(blocks.map((b) => [b.type, b.text ?? b.html]), [
    ['text', 'Intro.'], ['heading', 'Firing'], ['text', 'Ash is <strong>fluid</strong> at cone 10.'], ['quote', 'Let the kiln <em>talk</em>.'],
  ]);
  assert.equal(blocks[1].level, 2);

  stage.ai.openai.script('text', { ...say({ blocks: [{ type: 'text', text: 'Stray.' }] }), hold: true });
  await structure(page, 'more notes');
  await stage.ai.openai.held();
  await page.click('#aiStructureSheet .x-btn');
  // another post opens, as Write → New post does
  await page.evaluate(() => window.startNewPost());
  stage.ai.openai.release();
  await waitToast(page, 'Structure notes: you left that post — nothing was added');
  assert.ok((await docOf(page)).blocks.every((b) => b.html !== 'Stray.'));
});

async function importFile(page, file) {
  if (!(await page.locator('#aiDocSheet.open').count())) await page.click('#importDocBtn');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#aiDocPick')]);
  await chooser.setFiles(file);
}

test('document import: the Word fixture read on the device, the PDF fixture by the reader, other files refused, a post left meanwhile keeps nothing', async (t) => {
  const { page } = await openAiEditor(t, stage, { provider: 'anthropic' });
  await setDoc(page, [{ id: 'first', type: 'text', html: 'Intro.' }]);
  await page.click('#importDocBtn');
  assert.deepEqual(await axeFindings(page, { include: '#aiDocSheet' }), []);
  await importFile(page, fixturePath('sample.docx'));
  await waitToast(page, 'Imported 5 blocks');
  const blocks = (await docOf(page)).blocks;
  assert.deepEqual(blocks.map((b) => b.type), ['text', 'heading', 'heading', 'text', 'table', 'image']);
  assert.equal(blocks[3].html, 'Wood ash gives a <strong>runny</strong> glaze at <em>cone 10</em> &amp; above.');
  assert.equal(new Set(blocks.map((b) => b.id)).size, 6, 'fresh ids');
  assert.match(await page.locator('#aiDocMsg').textContent(), /^Imported 5 blocks\./);
  assert.equal(stage.ai.anthropic.requests.filter((r) => r.kind === 'text').length, 0, 'a Word file never leaves the page');

  stage.ai.anthropic.script('text', say({ blocks: [{ type: 'heading', text: 'Kiln notes' }, { type: 'table', header: ['Cone', '°C'], rows: [['10', '1305']] }] }));
  await importFile(page, fixturePath('sample.pdf'));
  await waitToast(page, 'Imported 2 blocks');
  assert.match(JSON.stringify(lastSent(stage, 'anthropic')), new RegExp(readFileSync(fixturePath('sample.pdf')).toString('base64').slice(0, 40).replace(/[+/]/g, '.')));
  assert.deepEqual((await docOf(page)).blocks.slice(-2).map((b) => b.type), ['heading', 'table']);

  await importFile(page, { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('plain') });
  assert.equal(await page.locator('#aiDocMsg').textContent(), 'Only .docx or .pdf files can be imported.');

  stage.ai.anthropic.script('text', { ...say({ blocks: [{ type: 'text', text: 'Stray.' }] }), hold: true });
  await importFile(page, fixturePath('sample.pdf'));
  await stage.ai.anthropic.held();
  await page.click('#aiDocSheet .x-btn');
  await page.evaluate(() => window.startNewPost());
  stage.ai.anthropic.release();
  await waitToast(page, 'The document was read after you left that post — nothing was added.');
  assert.ok((await docOf(page)).blocks.every((b) => b.html !== 'Stray.'));
});

const DRAFT = [
  { id: 'h', type: 'heading', level: 2, text: 'Firing with ash' },
  { id: 'a', type: 'text', html: 'Our world-class kiln gets <em>very</em> hot, and the color of the ash glaze changes.' },
  { id: 'b', type: 'text', html: 'I just think wood firing rewards patience more than any other method I know.' },
];
const PASS = {
  summary: 'Warm and clear; trim the hype.', score: 72,
  findings: [
    { category: 'spelling', severity: 'nit', quote: 'color', issue: 'American spelling.', suggestion: 'colour' },
    { category: 'voice', severity: 'must-fix', quote: 'world-class', issue: 'Hype.', suggestion: 'wood-fired' },
    { category: 'structure', severity: 'consider', quote: '', issue: 'The close is weak.', suggestion: 'End on the first opening.' },
    { category: 'voice', severity: 'must-fix', quote: 'I just think', issue: 'Hedging.', suggestion: 'I think' },
  ],
};
const bodyHtml = async (page) => (await docOf(page)).blocks.map((b) => b.html ?? b.text);

const openPass = (page) => fromAiMenu(page, 'Editor pass', '#aiPassPanel');

test('editor pass: findings grouped and shown, accepted one by one and all at once, undone by the editor\'s undo', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, DRAFT);
  stage.ai.openai.script('text', say(PASS));
  await openPass(page);
  const panel = page.locator('#aiPassPanel');
  await panel.locator('.ai-finding').first().waitFor();
  assert.match(JSON.stringify(lastSent(stage).messages), /world-class kiln/);
  assert.deepEqual(await panel.locator('.ai-group h3').allTextContents(), ['Voice', 'Structure', 'Spelling']);
  assert.equal(await panel.locator('.ai-score').getAttribute('class'), 'ai-score mid');
  assert.equal(await panel.locator('.ai-summary').textContent(), 'Warm and clear; trim the hype.');
  assert.deepEqual(await panel.locator('.ai-sev').allTextContents(), ['must fix', 'must fix', 'consider', 'nit']);
  assert.equal(await panel.locator('.ai-accept').count(), 3, 'a whole-draft note has no Accept');
  assert.deepEqual(await axeFindings(page, { include: '#aiPassPanel' }), []);

  await panel.locator('.ai-finding', { hasText: 'American spelling.' }).getByRole('button', { name: 'Accept' }).click();
  await waitToast(page, 'Suggestion accepted');
  assert.equal((await bodyHtml(page))[1], 'Our world-class kiln gets <em>very</em> hot, and the colour of the ash glaze changes.');
  assert.equal(await panel.locator('.ai-accepted').count(), 1);
  await panel.getByRole('button', { name: 'Accept all (2)' }).click();
  await waitToast(page, 'Accepted 2 suggestions');
  assert.deepEqual((await bodyHtml(page)).slice(1), [
    'Our wood-fired kiln gets <em>very</em> hot, and the colour of the ash glaze changes.',
    'I think wood firing rewards patience more than any other method I know.',
  ]);
  await panel.locator('.x-btn').click();
  await page.click('#undoBtn');
  assert.match((await bodyHtml(page))[1], /world-class/, 'accept all is one undo step');
  assert.match((await bodyHtml(page))[1], /colour/);
  await page.click('#undoBtn');
  assert.deepEqual(await bodyHtml(page), DRAFT.map((b) => b.html ?? b.text));

  // closed before the answer: it stays closed
  stage.ai.openai.script('text', { ...say(PASS), hold: true });
  await openPass(page);
  await stage.ai.openai.held();
  await panel.locator('.x-btn').click();
  stage.ai.openai.release();
  await page.locator('#aiMenu .ed-menu-btn[aria-busy="false"]').waitFor({ state: 'attached' });
  assert.equal(await page.locator('#aiPassPanel.open').count(), 0);

  stage.ai.openai.script('text', say({ summary: '', score: 90, findings: [] }));
  await openPass(page);
  await panel.locator('.ai-clean').waitFor();
  assert.equal(await panel.locator('.ai-score').getAttribute('class'), 'ai-score good');
  assert.equal(await panel.locator('.ai-clean').textContent(), 'Looks clean — no notes.');
});

test('editor pass: an accepted finding changes the word a reader sees, never a link\'s address; a quote found only in markup is not offered', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [
    { id: 'w', type: 'text', html: 'See <a href="https://example.com/color-wheel">the color wheel</a>.' },
    { id: 'g', type: 'text', html: 'Glaze notes &amp; firing logs live at <a href="https://example.com/amp">example.com</a>.' },
    { id: 'e', type: 'text', html: '<em>Quick</em> tip: stack the color tiles low.' },
  ]);
  stage.ai.openai.script('text', say({ summary: 'Tidy the spelling.', score: 80, findings: [
    { category: 'spelling', severity: 'nit', quote: 'color', issue: 'American spelling.', suggestion: 'colour' },
    { category: 'clarity', severity: 'consider', quote: 'amp', issue: 'Spell it out.', suggestion: 'AND' },
    { category: 'spelling', severity: 'nit', quote: 'color tiles', issue: 'American spelling.', suggestion: 'colour tiles' },
  ] }));
  await openPass(page);
  const panel = page.locator('#aiPassPanel');
  await panel.locator('.ai-finding').first().waitFor();
  const amp = panel.locator('.ai-finding', { hasText: 'Spell it out.' });
  assert.equal(await amp.getByRole('button', { name: 'Accept' }).count(), 0, 'a quote that stands only in an address is not offered');
  assert.equal(await amp.locator('.ai-missing').textContent(), 'Can’t be placed in the post’s text — edit it by hand.');
  assert.deepEqual(await axeFindings(page, { include: '#aiPassPanel' }), []);

  await panel.locator('.ai-finding', { hasText: 'American spelling.' }).first().getByRole('button', { name: 'Accept' }).click();
  await waitToast(page, 'Suggestion accepted');
  const link = card(page, 0).locator('a');
  await link.filter({ hasText: 'the colour wheel' }).waitFor();
  assert.equal(await link.getAttribute('href'), 'https://example.com/color-wheel', 'the address is the one the author wrote');
  const html = await bodyHtml(page);
  assert.deepEqual(html, [
    'See <a href="https://example.com/color-wheel">the colour wheel</a>.',
    'Glaze notes &amp; firing logs live at <a href="https://example.com/amp">example.com</a>.',
    '<em>Quick</em> tip: stack the color tiles low.',
  ]);

  assert.equal(await panel.getByRole('button', { name: 'Accept all (1)' }).count(), 1, 'the address-only quote is not counted');
});

// Each tool from its button, with the three failures.
const FAILING = [
  ['rewrite bar', {
    setup: async (page) => { await page.keyboard.type('Glazes crawl when the bisque is dusty.'); },
    run: async (page) => {
      await selectText(page, 0, 0, 6);
      await page.locator('#aiInlineBar').waitFor();
      await page.locator('#aiInlineBar').getByRole('button', { name: 'Rewrite' }).click();
    },
    read: (page) => waitToast(page, /^AI: /), // the rewrite's failures all say so in a toast of this form
    settingsIn: '#aiInlineBar',
  }],
  ['alt text', { setup: (page) => setDoc(page, [photo()]), run: autoAlt, read: (page) => page.waitForFunction(() => {
    const el = document.querySelector('.ai-alt-msg.err');
    return el?.textContent || null;
  }, null).then((h) => h.jsonValue()), settingsIn: '#blockList' }],
  ['image generation', {
    setup: (page) => setDoc(page, [{ id: 'pic', type: 'image', alt: '', caption: '', placement: 'standard' }]),
    run: (page) => generate(page), read: genLine, settingsIn: '#blockList',
  }],
  ['draft sheet', {
    run: async (page) => { await openDraft(page); await page.fill('#aiDraftIdea', 'kilns'); await page.keyboard.press('Enter'); },
    read: (page) => page.locator('#aiDraftMsg.err').textContent(),
    settingsIn: '#aiDraftSheet',
  }],
  ['structure notes', {
    run: (page) => structure(page, 'rough notes about kilns'),
    read: (page) => page.locator('#aiStructureMsg.err').textContent(),
    settingsIn: '#aiStructureSheet',
  }],
  ['document import', {
    run: (page) => importFile(page, fixturePath('sample.pdf')),
    read: (page) => page.locator('#aiDocMsg.err').textContent(),
    settingsIn: '#aiDocSheet', provider: 'anthropic',
  }],
  ['editor pass', {
    setup: (page) => setDoc(page, DRAFT),
    run: openPass,
    read: (page) => page.locator('#aiPassPanel .ai-msg.err').textContent(),
    settingsIn: '#aiPassPanel',
  }],
];
for (const [name, tool] of FAILING) test(name + ' failures: no key, a refused key, a stalled provider', (t) => failures(t, tool));

test('image generation through the upload worker: free images with no image-capable provider; its refusal shown as it says', async (t) => {
  const worker = await startUploadWorkerStandin({ corsOrigins: [stage.server.url] });
  t.after(() => worker.close());
  const r2 = { publicBase: 'https://media.example', worker: { url: worker.url, secret: worker.secret } };
  const { page } = await openAiEditor(t, stage, { key: '', record: { r2 }, contextOptions: { ignoreHTTPSErrors: true } });
  await setDoc(page, [{ id: 'pic', type: 'image', alt: '', caption: '', placement: 'standard' }]);
  const button = card(page, 0).getByRole('button', { name: '✦ Generate' });
  assert.equal(await button.getAttribute('title'), 'Generate a free image with Cloudflare (FLUX), or your AI provider');
  const asked = stage.ai.openai.requests.length;
  await generate(page, 'a wood-fired kiln at night');
  await waitToast(page, 'Image generated');
  const [made] = (await docOf(page)).blocks;
  assert.equal(made.base64, TINY_PNG);
  assert.match(made.file, /^pic-[a-z0-9]+\.png$/);
  const sent = worker.requests.at(-1);
  assert.deepEqual([sent.method, sent.path, sent.headers.authorization, JSON.parse(sent.body.toString()).prompt],
    ['POST', '/image', 'Bearer ' + worker.secret, 'a wood-fired kiln at night']);
  assert.equal(stage.ai.openai.requests.length, asked, 'the provider is not asked');

  worker.script('image', { status: 429, json: { error: 'Daily image limit reached' } });
  await setDoc(page, [{ id: 'pic2', type: 'image', alt: '', caption: '', placement: 'standard' }]);
  await generate(page);
  assert.equal(await genLine(page), 'Daily image limit reached');
  assert.equal((await docOf(page)).blocks[0].base64, undefined);
});
