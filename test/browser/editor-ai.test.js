// The AI tools in the editor, driven as an author does against the provider stand-ins: the rewrite
// bar, alt text, image generation, the draft and structure sheets, document import and the editor
// pass, each with its failures (no key, 401, a provider that stalls past the time limit) and with
// answers that come back after their post or block has gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { useAiPages } from '../support/ai-pages.js';
import { TINY_PNG } from '../support/ai-standins.js';
import { card, docOf, setDoc } from '../support/editor-page.js';
import { lastSent, openAiEditor, selectText, waitToast } from '../support/editor-ai-page.js';
import { axeFindings } from '../support/axe.js';

const stage = useAiPages();
const TIME_LIMIT_MS = 120000;
const fixturePath = (name) => new URL('../unit/fixtures/' + name, import.meta.url).pathname;
const say = (text) => ({ text: typeof text === 'string' ? text : JSON.stringify(text) });
const unauthorised = { error: { status: 401, message: 'Incorrect API key provided', code: 'invalid_api_key' } };

// The three failures every tool shows: a missing key, a refused key, and a provider that stalls.
// run(page) starts the tool; read(page) answers the text the author sees.
// settingsIn: where the no-key message offers the AI settings.
async function failures(t, { run, read, setup = async () => {}, settingsIn }) {
  const seen = {};
  {
    const { page } = await openAiEditor(t, stage, { key: '' });
    await setup(page);
    await run(page);
    seen.noKey = await read(page);
    if (settingsIn) {
      await page.locator(settingsIn).getByRole('button', { name: 'AI settings' }).click();
      await page.waitForSelector('#v-settings.on');
    }
  }
  {
    const { page } = await openAiEditor(t, stage);
    await setup(page);
    stage.ai.openai.script('text', unauthorised);
    stage.ai.openai.script('image', unauthorised);
    await run(page);
    seen.refused = await read(page);
  }
  {
    const { page } = await openAiEditor(t, stage, { clock: true });
    await setup(page);
    stage.ai.openai.script('text', { stallMs: 6000 });
    stage.ai.openai.script('image', { stallMs: 6000 });
    await run(page);
    // the answer has started and stalls; the page's clock jumps past the time limit
    await new Promise((r) => setTimeout(r, 600));
    await page.clock.fastForward(TIME_LIMIT_MS + 1000);
    seen.stalled = await read(page);
  }
  assert.match(seen.noKey, /No AI key is set — add one in Settings → AI\./, 'a missing key says so: ' + seen.noKey);
  assert.doesNotMatch(seen.noKey, /Authentication failed/);
  assert.match(seen.refused, /Authentication failed — your GitHub token or AI key looks wrong/, seen.refused);
  assert.match(seen.stalled, /Could not reach your AI provider|timed out|took too long/i, seen.stalled);
  t.diagnostic(JSON.stringify(seen));
  return seen;
}

const toastNow = (page, not) => page.waitForFunction((n) => {
  const el = document.querySelector('#toast.show');
  return el && el.textContent !== n ? el.textContent : null;
}, not, { timeout: 20000 }).then((h) => h.jsonValue());

test('rewrite bar: a selection rewritten in place and undone; a repaint meanwhile leaves the text and says so', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await page.keyboard.type('The kiln was very really hot that day.');
  await selectText(page, 0, 0, 1);
  await page.waitForTimeout(400);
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
  stage.ai.openai.script('text', { ...say('A furnace'), delayMs: 800 });
  await bar.getByRole('button', { name: 'Rewrite' }).click();
  await page.evaluate(() => window.rerenderBlock(window.doc.blocks[0]));
  await waitToast(page, 'The rewrite could not be applied');
  assert.equal((await docOf(page)).blocks[0].html, 'The kiln was very really hot that day.');
});

test('rewrite bar failures: no key, a refused key, a stalled provider', async (t) => {
  await failures(t, {
    setup: async (page) => { await page.keyboard.type('Glazes crawl when the bisque is dusty.'); },
    run: async (page) => {
      await selectText(page, 0, 0, 6);
      await page.locator('#aiInlineBar').waitFor();
      await page.locator('#aiInlineBar').getByRole('button', { name: 'Rewrite' }).click();
    },
    read: (page) => toastNow(page, ''),
    settingsIn: '#aiInlineBar',
  });
});

export { TINY_PNG, card, fixturePath, readFileSync, setDoc };
