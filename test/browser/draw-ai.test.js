// "✦ Clean up with AI" from the Draw step against the AI provider stand-in: the ink sent as a PNG,
// the traced figure landed with Regenerate repeating the same image, a failure that keeps the drawing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useAiPages } from '../support/ai-pages.js';
import { openAiEditor, lastSent, waitToast } from '../support/editor-ai-page.js';
import { docOf } from '../support/editor-page.js';
import { draw, line, openDraw } from '../support/draw-page.js';

const stage = useAiPages();
const TRACED = '<svg viewBox="0 0 40 30" xmlns="http://www.w3.org/2000/svg" role="img"><path d="M2 2 L38 28" stroke="var(--ink)" fill="none"/></svg>';

test('clean-up: the current frame\'s ink as a PNG, the traced figure landed and inserted; Regenerate repeats it', async (t) => {
  const { page } = await openAiEditor(t, await stage.ready);
  await openDraw(page);
  await page.getByRole('button', { name: '✦ Clean up with AI' }).click();
  assert.equal(await page.locator('#figDrawNote').textContent(), 'Draw something first.');
  await draw(page, line(20, 20, 170, 100));

  stage.ai.openai.script('text', { error: { status: 400, message: 'upstream refused the image', type: 'invalid_request_error' } });
  await page.getByRole('button', { name: '✦ Clean up with AI' }).click();
  await waitToast(page, 'Clean-up failed');
  assert.match(await page.locator('#figErr').textContent(), /^Could not clean that up: /);
  assert.equal(await page.locator('#figDrawClean').textContent(), '✦ Clean up with AI');
  assert.equal(await page.locator('#figDrawCanvas').isVisible(), true, 'the drawing stays');

  stage.ai.openai.script('text', { text: JSON.stringify({ svg: TRACED, title: 'Traced line', notes: 'One clean line.' }) },
    { text: JSON.stringify({ svg: TRACED.replace('M2 2', 'M4 4'), title: 'Again' }) });
  await page.getByRole('button', { name: '✦ Clean up with AI' }).click();
  await page.locator('#figBuild').waitFor();
  const sent = JSON.stringify(lastSent(stage));
  assert.match(sent, /iVBORw0KGgo/, 'the ink went as PNG data');
  assert.equal(await page.locator('#figBuildName').textContent(), 'Traced line');
  assert.equal(await page.locator('#figRegen').isVisible(), true);
  await page.locator('#figRegen').click();
  await page.locator('#figBuildName', { hasText: 'Again' }).waitFor();
  assert.equal(JSON.stringify(lastSent(stage)).match(/iVBORw0KGgo[^"\\]*/)[0], sent.match(/iVBORw0KGgo[^"\\]*/)[0], 'the same image again');
  await page.locator('#figInsert').click();
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(fig.kind, 'traced');
  assert.match(fig.svg, /M4 4/);
});
