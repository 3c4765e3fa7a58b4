// The conversation in the editor, driven as an author does against the AI provider and repository
// stand-ins: the compose bar, Chat mode with the Partner's turns, accepting and undoing, Retry and
// Dismiss, a provider that stalls, the rough-draft rail, the look-over, and the record on the device.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useAiPages } from '../support/ai-pages.js';
import { barTool, card, cards, docOf, setDoc } from '../support/editor-page.js';
import { openAiEditor, waitToast } from '../support/editor-ai-page.js';
import { axeFindings } from '../support/axe.js';
import { ACTION_LIMIT_MS } from '../support/browser.js';
import { animationsDone, pastPageTimers } from '../support/page-waits.js';
import { AUTOSAVE_MAX_MS } from '../../app/ui/editor/session/sessionModel.js';

const stage = useAiPages();
const SHOTS = '/tmp/chat-shots';
mkdirSync(SHOTS, { recursive: true });
const say = (text, extra = {}) => ({ text, ...extra });
const unauthorised = { error: { status: 401, message: 'Incorrect API key provided', code: 'invalid_api_key' } };

const record = (page, id) => page.evaluate((k) => window.__studioStorage.get('threads', k), id);
const turnsShown = (page) => page.locator('#blockList .turn').evaluateAll((els) => els.map((e) => e.querySelector('.turn-text')?.textContent ?? e.textContent));
const turn = (page, text) => page.locator('#blockList .turn', { hasText: text });
const until = async (fn, ms = ACTION_LIMIT_MS) => {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting');
    await new Promise((r) => setTimeout(r, 60));
  }
};

// Back from the editor to the Write landing, and a new blank post started there.
async function newBlankPost(page, { viaNav = true } = {}) {
  await page.click('#editorBack');
  if (viaNav) await page.click('#nav [data-section="write"]');
  await page.click('#newPostBtn');
  await page.click('.tp-card[data-template="blank"]');
  await page.waitForSelector('#v-editor.on');
}
// on phones the toggle waits in the More menu as "Chat view"
async function chatMode(page) {
  if (await page.locator('#chatToggle').isVisible()) await page.click('#chatToggle');
  else await barTool(page, 'chatMenuItem');
  await page.waitForSelector('#blockList.thread-canvas');
}
async function send(page, text) {
  await page.fill('#chatInput', text);
  await page.press('#chatInput', 'Enter');
}
async function ask(page, text) {
  await page.click('#chatAskToggle');
  await send(page, text);
}
const htmls = async (page) => (await docOf(page)).blocks.map((b) => b.html ?? b.text ?? '');

test('a conversation in chat mode: messages become blocks, asks become turns, kept in the record through the slug, a reload and a discard', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await chatMode(page);
  assert.equal(await page.getAttribute('#chatInput', 'placeholder'), 'Write a message… Enter sends · Shift+Enter for a new line');
  await send(page, 'The kiln took three days to cool.');
  await send(page, 'Then we opened it.');
  assert.deepEqual(await htmls(page), ['The kiln took three days to cool.', 'Then we opened it.'], 'the empty first block became the first message');

  stage.ai.openai.script('text', say('What did you see first when the door opened?'));
  await ask(page, 'What should come next?');
  await turn(page, 'What did you see first').waitFor();
  assert.deepEqual(await turnsShown(page), ['What should come next?', 'What did you see first when the door opened?']);
  // the untitled post keeps its conversation under the untitled slot
  const untitled = await until(() => record(page, '__untitled__'));
  assert.equal(untitled.mode, 'chat');

  // a suggestion from the bound block's Continue, accepted and undone
  await card(page, 0).locator('.be-ce').click();
  stage.ai.openai.script('text', say('The glaze had crawled into tiny islands.'));
  await card(page, 0).getByRole('button', { name: 'Continue the post from this block' }).click();
  const suggestion = turn(page, 'The glaze had crawled');
  await suggestion.waitFor();
  assert.match(await suggestion.textContent(), /Partner suggestion~\d+ tk/);
  assert.deepEqual(await axeFindings(page, { include: '#v-editor' }), []);
  await suggestion.getByRole('button', { name: 'Accept' }).click();
  assert.deepEqual(await htmls(page), ['The kiln took three days to cool.', 'The glaze had crawled into tiny islands.', 'Then we opened it.']);
  assert.equal(await suggestion.count(), 0, 'an accepted suggestion stops echoing');
  await page.click('#undoBtn');
  assert.deepEqual(await htmls(page), ['The kiln took three days to cool.', 'Then we opened it.']);

  // the title reserves a slug: the record moves with the post
  await page.fill('#postTitle', 'Kiln notes');
  const moved = await until(() => record(page, 'kiln-notes'));
  assert.equal(moved.turns.filter((x) => x.role === 'aside').length, 1);
  await until(async () => !(await record(page, '__untitled__')));
  await page.evaluate(() => window._threadFlushPending());
  const kept = await record(page, 'kiln-notes');
  assert.deepEqual(kept.turns.map((x) => [x.role, x.kind, x.state]), [
    ['aside', 'guidance', 'open'], ['assistant', 'guidance', 'open'], ['assistant', 'insertable', 'accepted']]);

  // after a reload the post opens in chat mode with its turns and the recap line
  await page.evaluate(() => window.flushAutosaveNow());
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await page.click('#nav [data-section="write"]');
  await page.click('.np-draft[data-slug="kiln-notes"]');
  await page.waitForSelector('#blockList.thread-canvas');
  await turn(page, 'What did you see first').waitFor();
  // the recap counts the post's words once its blocks are in
  await page.waitForFunction(() => /^Picked up from (just now|a minute ago) · 11 words so far$/.test(document.querySelector('.thread-recap')?.textContent));
  assert.equal(await page.locator('#threadLive').textContent(), '', 'turns loaded with the post are not announced again');

  // a new untitled post's conversation goes when its draft is discarded
  await newBlankPost(page);
  await chatMode(page);
  await send(page, 'A stray start.');
  await page.click('#rdAddInput');
  await page.keyboard.type('maybe about glaze');
  await page.keyboard.press('Enter');
  await until(async () => (await record(page, '__untitled__'))?.scratch?.length === 1);
  await page.click('#editorBack');
  await page.click('#discardUntitledBtn');
  await page.getByRole('button', { name: 'Discard' }).last().click();
  await waitToast(page, 'Untitled draft discarded');
  assert.equal(await record(page, '__untitled__'), null);
  assert.ok(await record(page, 'kiln-notes'), 'another post keeps its record');
});

test('turns: Retry after a refused key, Dismiss, reactions, no key leads to Settings, the title workshop', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await chatMode(page);
  await send(page, 'Pottery is patience.');
  stage.ai.openai.script('text', unauthorised, say('Patience with what, exactly?'));
  await ask(page, 'Is this a good opening?');
  const failed = page.locator('#blockList .turn-error');
  await failed.waitFor();
  assert.match(await failed.textContent(), /Authentication failed/);
  assert.match(await page.locator('#threadAlert').textContent(), /^Partner: Authentication failed/);
  await failed.getByRole('button', { name: 'Retry' }).click();
  await turn(page, 'Patience with what').waitFor();
  assert.equal(await failed.count(), 0, 'the failed turn is dismissed');
  assert.equal(await page.locator('#blockList .turn-aside').count(), 1, 'a retry adds no second aside');
  const reply = turn(page, 'Patience with what');
  await reply.getByRole('button', { name: 'This guidance helped' }).click();
  assert.equal(await turn(page, 'Patience with what').getByRole('button', { name: 'This guidance helped' }).getAttribute('aria-pressed'), 'true');
  stage.ai.openai.script('text', say('1. Slow Fire\n- "The Long Cool"\n* slow fire\nWaiting on Clay'));
  await page.click('#titleAskBtn');
  const workshop = turn(page, 'Tap a title to use it:');
  await workshop.waitFor();
  assert.deepEqual(await workshop.locator('.turn-opts button').allTextContents(), ['Slow Fire', 'The Long Cool', 'Waiting on Clay']);
  const sent = JSON.stringify(stage.ai.openai.requests.filter((r) => r.kind === 'text').at(-1).body);
  assert.match(sent, /The author liked: \\"Patience with what, exactly\?\\"/, 'reactions steer the next ask');
  await workshop.getByRole('button', { name: 'The Long Cool' }).click();
  assert.equal(await page.inputValue('#postTitle'), 'The Long Cool');
  assert.equal(await page.locator('#editorStatus').getAttribute('data-save') !== 'idle', true);
  await reply.getByRole('button', { name: 'Dismiss' }).click();
  assert.equal(await turn(page, 'Patience with what').count(), 0);
  await page.screenshot({ path: SHOTS + '/turns-1280-light.png', fullPage: false });

  const other = await openAiEditor(t, stage, { key: '' });
  await chatMode(other.page);
  await send(other.page, 'No key here.');
  await ask(other.page, 'Hello?');
  const noKey = turn(other.page, 'Connect an AI provider in Settings → Keys to chat with the Partner.');
  await noKey.waitFor();
  await noKey.getByRole('button', { name: 'Open settings' }).click();
  await other.page.waitForSelector('#v-settings.on');
});

test('a stalled provider ends the busy state at the time limit; an aside typed meanwhile is stored at once and kept after leaving', async (t) => {
  const { page } = await openAiEditor(t, stage, { clock: true });
  await chatMode(page);
  await page.fill('#postTitle', 'Stalls');
  await until(() => record(page, 'stalls'));
  await send(page, 'A line.');
  stage.ai.openai.script('text', { hold: 'body' });
  await ask(page, 'Anything?');
  await page.locator('.thread-typing').waitFor();
  const aside = await until(async () => (await record(page, 'stalls'))?.turns?.find((x) => x.role === 'aside'));
  assert.equal(aside.text, 'Anything?', 'the aside is written before any answer');
  await stage.ai.openai.held();
  await page.clock.fastForward(121000);
  const stalled = page.locator('#blockList .turn-error');
  await stalled.waitFor();
  stage.ai.openai.release();
  assert.match(await stalled.textContent(), /took too long|timed out|Could not reach/i);
  // the next ask runs
  stage.ai.openai.script('text', say('Here again.'));
  await stalled.getByRole('button', { name: 'Retry' }).click();
  await turn(page, 'Here again.').waitFor();

  // leaving before the answer: the answer is dropped with the toast, the aside stays stored
  stage.ai.openai.script('text', say('Too late.', { hold: true }));
  await ask(page, 'Are you there?');
  await until(async () => (await record(page, 'stalls')).turns.some((x) => x.text === 'Are you there?'));
  await stage.ai.openai.held();
  await page.click('#editorBack');
  stage.ai.openai.release();
  await waitToast(page, 'You left the post, so the reply was not kept. Ask again anytime.');
  await page.evaluate(() => window._threadFlushPending());
  const after = await record(page, 'stalls');
  assert.equal(after.turns.some((x) => x.text === 'Too late.'), false);
  assert.equal(after.turns.some((x) => x.text === 'Are you there?'), true);
});

const FIXTURE = [
  { id: 'h1', type: 'heading', level: 2, text: 'Firing day' },
  { id: 'p1', type: 'text', html: 'We loaded the kiln at dawn. <a href="#">notes</a>' },
  { id: 'i1', type: 'image', alt: '', caption: '', placement: 'standard' },
  { id: 'p2', type: 'text', html: 'By night the cones had bent.' },
];

test('look-over: a post with errors and warnings reported turn by turn; a second run replaces the first', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await page.fill('#postTitle', 'Firing day');
  await setDoc(page, FIXTURE);
  await chatMode(page);
  const look = page.getByRole('button', { name: 'Look it over?' });
  await look.waitFor();
  assert.deepEqual(await page.locator('#threadChips button').allTextContents(), ['Continue this thought', 'Tighten', 'Suggest a title', 'Look it over?']);
  const before = stage.ai.openai.requests.length;
  await look.click();
  const summary = turn(page, 'I looked it over (free, local check):');
  await summary.waitFor();
  assert.match(await summary.textContent(), /1 blocker, 3 warnings(, \d+ polish notes?)?\. Polish score \d+\/100\./);
  const details = page.locator('#blockList .turn').last();
  const lines = (await details.locator('.turn-text').textContent()).split('\n');
  assert.equal(lines[0], '✕ Image block has no image.');
  assert.ok(lines.includes('△ A link has an empty or placeholder (#) href.'), lines.join(' | '));
  assert.equal(await summary.getByRole('button').allTextContents().then((b) => b.join()), 'Dismiss', 'a local turn has no reactions and no token hint');
  assert.equal(stage.ai.openai.requests.length, before, 'no AI call');
  await summary.scrollIntoViewIfNeeded();
  await animationsDone(page);
  await page.screenshot({ path: SHOTS + '/lookover-1280-light.png' });
  // the chips come back once the conversation has been idle a while
  const firstRun = await summary.getAttribute('data-turn');
  await page.getByRole('button', { name: 'Look it over?' }).click();
  // the first report stays up while the check runs: the second has landed once its summary is drawn
  await page.locator('#blockList .turn:not([data-turn="' + firstRun + '"])', { hasText: 'I looked it over (free, local check):' }).waitFor();
  assert.equal(await page.locator('#blockList .turn').count(), 2, 'one report');
});

test('rough-draft rail at 1200 px and wider, a sheet below; jots go into the compose bar', async (t) => {
  const { page } = await openAiEditor(t, stage, { width: 1200 });
  const rail = page.locator('#outlineRail');
  await rail.waitFor();
  assert.equal(await page.locator('#outlineRail .rd-empty').textContent(), 'Stray thoughts land here · tap a jot to drop it into the compose bar.');
  await page.fill('#postTitle', 'Jots');
  await until(() => page.evaluate(() => document.getElementById('editorStatus').textContent.includes('Draft · saved')));
  for (const j of ['first thought', 'second thought']) {
    await page.fill('#rdAddInput', j);
    await page.press('#rdAddInput', 'Enter');
  }
  assert.deepEqual(await page.locator('#rdList .rd-jot').allTextContents(), ['second thought', 'first thought']);
  await page.locator('#rdList .rd-jot', { hasText: 'first thought' }).click();
  assert.equal(await page.inputValue('#chatInput'), 'first thought');
  await until(async () => (await record(page, 'jots'))?.scratch?.length === 2);
  await page.locator('#rdList li', { hasText: 'second thought' }).getByRole('button', { name: 'Delete this jot' }).click();
  await until(async () => (await record(page, 'jots'))?.scratch?.length === 1);
  assert.deepEqual(await axeFindings(page, { include: '#outlineRail' }), []);
  await page.setViewportSize({ width: 1100, height: 860 });
  assert.equal(await rail.isVisible(), false);
  await barTool(page, 'roughToggle');
  await page.locator('#outlineSheet').waitFor({ state: 'visible' });
  assert.deepEqual(await page.locator('#rdListSheet .rd-jot').allTextContents(), ['first thought']);
  await page.screenshot({ path: SHOTS + '/rough-sheet-1100-light.png' });
  await page.keyboard.press('Escape');
  await page.setViewportSize({ width: 1280, height: 860 });
  await rail.waitFor();
  await animationsDone(page);
  await page.screenshot({ path: SHOTS + '/rough-rail-1280-light.png' });
});

test('draft sheet in chat mode: the draft arrives as a suggestion and is accepted into its empty block', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await chatMode(page);
  stage.ai.openai.script('text', say('Clay remembers every hand.'));
  await page.evaluate(() => window.openAiDraft(window.doc.blocks[0].id));
  await page.fill('#aiDraftIdea', 'an opening about clay');
  await page.click('#aiDraftGo');
  await waitToast(page, 'Draft ready — Accept it to add it to the post');
  const s = turn(page, 'Clay remembers every hand.');
  await s.getByRole('button', { name: 'Accept' }).click();
  assert.deepEqual(await htmls(page), ['Clay remembers every hand.']);
  assert.equal(await cards(page).count(), 1);
});

test('screenshots: chat mode with turns at 390 and 1280 px, light and dark; axe clean', async (t) => {
  for (const width of [390, 1280]) {
    for (const dark of [false, true]) {
      const { page } = await openAiEditor(t, stage, { width, dark });
      await page.fill('#postTitle', 'Kiln notes');
      await chatMode(page);
      await send(page, 'The kiln took three days to cool.');
      stage.ai.openai.script('text', say('What did the first pot look like?'), say('The glaze had crawled into tiny islands.'));
      await ask(page, 'Where do I go from here?');
      await turn(page, 'first pot').waitFor();
      await card(page, 0).locator('.be-ce').click();
      await card(page, 0).getByRole('button', { name: 'Continue the post from this block' }).click();
      await turn(page, 'glaze had crawled').waitFor();
      await page.locator('#chatInput').blur();
      assert.deepEqual(await axeFindings(page), [], width + (dark ? ' dark' : ' light'));
      await page.screenshot({ path: SHOTS + '/chat-' + width + '-' + (dark ? 'dark' : 'light') + '.png' });
      await page.click('#chatPlus');
      await page.locator('#chatSheet').waitFor({ state: 'visible' });
      await page.screenshot({ path: SHOTS + '/sheet-' + width + '-' + (dark ? 'dark' : 'light') + '.png' });
      await page.keyboard.press('Escape');
    }
  }
});

test('the coachmark: shown under the toggle until the toggle is used, then never again; a post never switched writes no record', async (t) => {
  const { page } = await openAiEditor(t, stage);
  const hint = page.locator('#threadHint');
  await hint.waitFor();
  // the bar's microphone is the dictation module's, with its stop hook for leaving the view
  assert.equal(await page.locator('#chatBar #chatMic').isVisible(), true);
  assert.equal(await page.evaluate(() => typeof window._chatStopMic), 'function');
  assert.match(await hint.textContent(), /^New: write your post as a chat\. Try it any time\./);
  const [h, tg] = await Promise.all([hint.boundingBox(), page.locator('#chatToggle').boundingBox()]);
  assert.ok(Math.abs(h.y - (tg.y + tg.height + 8)) < 2, '8 px below the toggle');
  await page.fill('#postTitle', 'Never switched');
  await until(() => page.evaluate(() => document.getElementById('editorStatus').textContent.includes('Draft · saved')));
  assert.equal(await record(page, 'never-switched'), null, 'the default mode is never written');
  await chatMode(page);
  assert.equal(await hint.isVisible(), false);
  assert.equal(await page.evaluate(() => localStorage.getItem('zund.thread.hint.v1')), '1');
  await newBlankPost(page);
  // the tip is offered as the editor opens: past that, and anything it set off
  await pastPageTimers(page, 300);
  assert.equal(await hint.isVisible(), false, 'not again');
  assert.equal(await page.locator('#blockList.thread-canvas').count(), 0, 'a new post opens in Doc mode');
  // Doc mode: Enter is a new line; publishing takes the bar's unsent text into the post first
  await page.fill('#chatInput', 'Unsent words.');
  await page.press('#chatInput', 'Enter');
  assert.equal(await page.inputValue('#chatInput'), 'Unsent words.\n');
  await page.evaluate(() => window.doPublish());
  await waitToast(page, 'Add a title before publishing.');
  assert.deepEqual(await htmls(page), ['Unsent words.']);
  assert.equal(await page.inputValue('#chatInput'), '');
});

test('compose bar: untouched guides go with the first message, markdown is imported, a divider has no text, inbox ideas fill the bar', async (t) => {
  const { page } = await openAiEditor(t, stage, { template: 'essay' });
  await chatMode(page);
  await send(page, 'My real opening.');
  assert.deepEqual(await htmls(page), ['My real opening.'], 'the template guide blocks are gone');
  await send(page, '## A heading\n\nA paragraph under it.');
  await page.waitForFunction(() => window.doc.blocks.length === 3);
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.type), ['text', 'heading', 'text']);
  await page.evaluate(() => window.chatRelease());
  await setDoc(page, [{ id: 'd1', type: 'divider' }, { id: 'p1', type: 'text', html: 'After.' }]);
  await card(page, 0).click({ position: { x: 40, y: 8 } });
  assert.equal(await page.textContent('#chatStripLbl'), 'No text here — use the block’s own controls');
  assert.equal(await page.isDisabled('#chatInput'), true);
  await page.click('#chatStripX');
  assert.equal(await page.isDisabled('#chatInput'), false);

  await page.evaluate(() => window.__studioStorage.put('ideas', { id: 'i-1', text: 'Write about the glaze that crawled', createdAt: '2026-12-01T10:00:00.000Z' }));
  await newBlankPost(page);
  await chatMode(page);
  const idea = page.locator('.thread-idea', { hasText: 'Write about the glaze that crawled' });
  await idea.waitFor();
  assert.equal(await page.locator('.thread-inbox-h span').textContent(), 'From your inbox');
  await idea.click();
  assert.equal(await page.inputValue('#chatInput'), 'Write about the glaze that crawled');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'chatInput');
});

test('a jot on a second untitled post never takes over the first one\'s slot: it stays in memory and the leave guard counts it', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await page.keyboard.type('The first untitled post.');
  await until(() => page.evaluate(() => window.__studioStorage.get('blockdrafts', '__untitled__')));
  await newBlankPost(page, { viaNav: false });
  await page.fill('#rdAddInput', 'a stray idea');
  await page.press('#rdAddInput', 'Enter');
  await page.evaluate(() => window._threadFlushPending());
  // past the autosave's timers too: a save they started would have taken the slot by now
  await pastPageTimers(page, AUTOSAVE_MAX_MS);
  const slot = await page.evaluate(() => window.__studioStorage.get('blockdrafts', '__untitled__'));
  assert.match(JSON.stringify(slot.doc), /The first untitled post\./, 'the first post keeps the slot');
  assert.equal(await record(page, '__untitled__'), null);
  assert.deepEqual(await page.locator('#rdList .rd-jot').allTextContents(), ['a stray idea']);
  assert.equal(await page.evaluate(() => window.hasUncapturedWork()), true);
});

test('keys: Backspace in an empty bound block removes it and binds the one before; never the only block; Escape releases', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await chatMode(page);
  await setDoc(page, [{ id: 'a', type: 'text', html: 'One' }, { id: 'b', type: 'text', html: '' }]);
  await card(page, 1).locator('.be-ce').click();
  assert.equal(await page.textContent('#chatStripLbl'), 'Editing · Paragraph');
  await page.keyboard.press('Backspace');
  assert.deepEqual(await htmls(page), ['One']);
  assert.equal(await page.inputValue('#chatInput'), 'One', 'the block before is bound');
  await page.press('#chatInput', 'Escape');
  assert.equal(await page.isHidden('#chatStrip'), true);
  await setDoc(page, [{ id: 'c', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.press('Backspace');
  assert.equal(await cards(page).count(), 1, 'the only block stays');
});
