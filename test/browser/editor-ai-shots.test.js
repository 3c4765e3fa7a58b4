// The editor's AI surfaces at phone and desktop widths, light and dark: each checked with axe and
// photographed into /tmp/aitools-shots/ to be looked at.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useAiPages } from '../support/ai-pages.js';
import { TINY_PNG } from '../support/ai-standins.js';
import { setDoc } from '../support/editor-page.js';
import { openAiEditor, selectText } from '../support/editor-ai-page.js';
import { axeFindings } from '../support/axe.js';

const stage = useAiPages();
const DIR = '/tmp/aitools-shots';
mkdirSync(DIR, { recursive: true });
const say = (v) => ({ text: typeof v === 'string' ? v : JSON.stringify(v) });

const PASS = {
  summary: 'Warm and clear; trim the hype in the opening and end on something concrete.', score: 68,
  findings: [
    { category: 'voice', severity: 'must-fix', quote: 'world-class', issue: 'Hype the rest of the post does not need.', suggestion: 'wood-fired' },
    { category: 'structure', severity: 'consider', quote: '', issue: 'The close is weak.', suggestion: 'End on what the next firing will try.' },
    { category: 'spelling', severity: 'nit', quote: 'color', issue: 'American spelling.', suggestion: 'colour' },
  ],
};
const DRAFT = [
  { id: 'h', type: 'heading', level: 2, text: 'Firing with ash' },
  { id: 'a', type: 'text', html: 'Our world-class kiln gets very hot, and the color of the ash glaze changes with every firing we do.' },
  { id: 'p', type: 'image', base64: TINY_PNG, alt: '', caption: '', placement: 'standard' },
];

for (const width of [390, 1280]) {
  for (const dark of [false, true]) {
    const tag = width + (dark ? '-dark' : '-light');
    test('AI surfaces at ' + tag, async (t) => {
      const { page } = await openAiEditor(t, stage, { width, dark });
      const shot = (name) => page.screenshot({ path: DIR + '/' + name + '-' + tag + '.png' });
      const clean = async (sel) => assert.deepEqual(await axeFindings(page, { include: sel }), [], sel + ' at ' + tag);
      await setDoc(page, DRAFT);

      await selectText(page, 1, 4, 15);
      await page.locator('#aiInlineBar').waitFor();
      await clean('#aiInlineBar');
      await shot('rewrite-bar');
      await page.evaluate(() => getSelection().removeAllRanges());

      const img = page.locator('#blockList .block').nth(2);
      await img.getByRole('button', { name: '✦ Generate' }).click();
      await img.getByPlaceholder('Describe the image to generate…').fill('ok');
      await img.getByRole('button', { name: 'Make' }).click();
      await img.locator('.ai-gen .ai-msg.err').waitFor();
      await img.scrollIntoViewIfNeeded();
      await clean('#blockList');
      await shot('image-tools');

      await page.click('#aiMenu .ed-menu-btn');
      await page.getByRole('menuitem', { name: 'Draft a block' }).click();
      stage.ai.openai.script('text', say('Ash glazes run when the kiln is hot enough.\n---HOOKS---\nWho knew ash could move?\nA glaze with legs, and a mind of its own.'));
      await page.fill('#aiDraftIdea', 'why ash glazes run');
      await page.keyboard.press('Enter');
      await page.locator('#aiDraftSheet .ai-hook').first().waitFor();
      await clean('#aiDraftSheet');
      await shot('draft-sheet');
      await page.click('#aiDraftSheet .x-btn');

      await page.click('#structureBtn');
      await page.fill('#aiStructureNotes', 'firing - ash fluid at cone 10\nkiln talks - listen');
      await clean('#aiStructureSheet');
      await shot('structure-sheet');
      await page.click('#aiStructureSheet .x-btn');

      await page.click('#importDocBtn');
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#aiDocPick')]);
      await chooser.setFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
      await clean('#aiDocSheet');
      await shot('import-sheet');
      await page.click('#aiDocSheet .x-btn');

      stage.ai.openai.script('text', say(PASS));
      await page.click('#aiMenu .ed-menu-btn');
      await page.getByRole('menuitem', { name: 'Editor pass' }).click();
      await page.locator('#aiPassPanel .ai-finding').first().waitFor();
      await clean('#aiPassPanel');
      await shot('editor-pass');
    });
  }
}
