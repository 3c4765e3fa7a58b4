// The Partner screen driven as an author does, against the AI provider and repository stand-ins: a
// session from a starter to a published post, Undo, resuming after a reload, the error states, and
// the screen at 390 and 1280 px, light and dark, checked with axe and kept as screenshots.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { useAiPages } from '../support/ai-pages.js';
import { TINY_PNG } from '../support/ai-standins.js';
import { startGithubStandin } from '../support/github-standin.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { waitToast } from '../support/toasts.js';
import { animationsDone } from '../support/page-waits.js';
import { until } from '../support/session-page.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const stage = useAiPages();
const SHOTS = '/tmp/partner-shots';
const DARK = { 'zund-theme': 'dark', 'zund-theme-v2': '1', 'zund-theme-v3': '1' };

const answer = (reply, blocks, meta) => ({ text: JSON.stringify({ reply, doc: { version: 1, blocks }, meta }) });
const META = { title: 'Kilns at Night', description: 'What a kiln does after dark.', tags: ['kilns'] };
const DRAFT = [
  { type: 'heading', level: 2, text: 'After dark' },
  { type: 'text', html: '<p>The kiln ticks as it cools, and the glaze settles.</p>' },
  { type: 'image', _intent: 'generate', brief: 'a kiln glowing at night', alt: 'A kiln glowing in the dark' },
];

async function openPartner(t, { width = 1280, dark = false, key, extra = {} } = {}) {
  await stage.ready;
  const { page, context } = await openSignedIn(t, {
    ...stage, routes: { ai: stage.ai }, viewport: { width, height: width < 900 ? 844 : 860 },
    record: { aiProvider: 'openai', aiKey: key ?? stage.ai.openai.key }, extra: { ...(dark ? DARK : {}), ...extra },
  });
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="partner"]');
  await page.waitForSelector('#v-partner[data-screen="mounted"] #ptStarters .pt-starter');
  return { page, context };
}

const bubbles = (page) => page.locator('#ptThread .pt-msg').allTextContents();
const lastBubble = (page) => page.locator('#ptThread .pt-msg').last();
const settled = (page) => page.waitForFunction(() => !document.querySelector('#ptThread .pt-msg.thinking') && !document.getElementById('ptSend').disabled);
const waitFrame = (page, text) => page.frameLocator('#ptFrame').locator('.article-body', { hasText: text }).waitFor({ state: 'attached' });

async function shot(page, name) {
  await mkdir(SHOTS, { recursive: true });
  await animationsDone(page);
  const scheme = await page.evaluate(() => document.documentElement.dataset.theme || 'dark');
  await page.screenshot({ path: SHOTS + '/' + name + '-' + page.viewportSize().width + '-' + scheme + '.png' });
}

async function send(page, text) {
  await page.fill('#ptInput', text);
  await page.press('#ptInput', 'Control+Enter');
  await settled(page);
}

test('a session from a starter to a published post: one commit, the files as the post store writes them; Undo and resume', async (t) => {
  await stage.ready;
  await stage.github.writeFiles({ 'src/data/site.json': JSON.stringify({ name: 'Ann’s notes', url: 'https://ann.example.org' }) }, 'site');
  const { page } = await openPartner(t);
  assert.deepEqual(await page.locator('#ptStarters .pt-starter').allTextContents(), ['Turn my rough notes into a post', 'Draft a post about…',
    'Tighten this paragraph', 'Explain a study I paste in', 'Add an interactive to the draft']);
  assert.equal(await page.locator('#ptUndo').isDisabled(), true, 'nothing to undo or publish before a session');

  // a starter fills the box and waits for the rest
  await page.click('text=Draft a post about…');
  assert.deepEqual(await page.evaluate(() => { const b = document.getElementById('ptInput'); return [b.value, document.activeElement === b, b.selectionStart]; }),
    ['Draft a post about ', true, 'Draft a post about '.length]);
  assert.equal(stage.ai.openai.requests.length, 0, 'a starter sends nothing');
  await page.keyboard.type('kilns at night');
  stage.ai.openai.script('text', answer('Here is a first draft, with a picture.', DRAFT, META));
  stage.ai.openai.script('image', { image: TINY_PNG });
  await page.click('#ptSend');
  await page.locator('#ptThread .pt-msg.thinking', { hasText: '…thinking' }).waitFor();
  await settled(page);
  assert.deepEqual(await bubbles(page), ['Draft a post about kilns at night', 'Here is a first draft, with a picture.']);
  assert.equal(await page.locator('#ptIntro').isHidden(), true, 'the quick-starts go once the thread has begun');
  await waitFrame(page, 'The kiln ticks as it cools');
  assert.match(await page.frameLocator('#ptFrame').locator('img').getAttribute('src'), /^data:image\/(png|jpeg);base64,/);
  const sessionId = await page.evaluate(() => localStorage.getItem('zund-partner-last'));
  assert.match(sessionId, /^p-/);
  assert.equal(await page.inputValue('#ptInput'), '');

  stage.ai.openai.script('text', answer('Tightened it.', [DRAFT[0], { type: 'text', html: '<p>It ticks. It cools.</p>' }], META));
  await send(page, 'Tighten it and drop the picture');
  await waitFrame(page, 'It ticks. It cools.');

  // Undo goes back to the first turn
  await page.click('#ptUndo');
  await lastBubble(page).filter({ hasText: '↩ reverted to turn 1' }).waitFor();
  await waitFrame(page, 'The kiln ticks as it cools');

  // the session resumes after a reload
  await page.reload();
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="partner"]');
  await page.locator('#ptThread .pt-msg').nth(3).waitFor();
  assert.deepEqual(await bubbles(page), ['Draft a post about kilns at night', 'Here is a first draft, with a picture.', 'Tighten it and drop the picture', 'Tightened it.']);
  await waitFrame(page, 'The kiln ticks as it cools');

  // Publish asks first, then makes one live commit
  const before = (await stage.github.log()).length;
  await page.click('#ptPublish');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.textContent('#hdTitle'), 'Publish this post to ann.example.org now?');
  assert.equal(await page.textContent('#hdText'), 'It will be live in ~2 minutes. You can take it down again from Posts.');
  assert.deepEqual(await axeFindings(page, { include: '#zundDlg' }), []);
  await page.click('#hdOk');
  await page.locator('#pubBar', { hasText: 'Published live' }).waitFor();
  assert.equal(await page.locator('#pubBar a', { hasText: 'View live' }).getAttribute('href'), 'https://ann.example.org/blog/kilns-at-night/');
  const log = await stage.github.log();
  assert.equal(log.length, before + 1, 'one commit');
  assert.equal(log[0].subject, 'studio: publish kilns-at-night');
  const changed = (await stage.github.git('show', '--name-only', '--format=', log[0].sha)).split('\n').filter(Boolean).sort();
  const session = await page.evaluate((id) => window.__studioApi('/partner/' + id), sessionId);
  const image = session.doc.blocks[2];
  assert.deepEqual([image.file, image.mimeType], [image.id + '.png', 'image/png']);
  assert.deepEqual(changed, ['public/images/posts/kilns-at-night/' + image.file, 'src/content/blog/_blocks/kilns-at-night.json', 'src/content/blog/kilns-at-night.md']);

  // the same session through the post store on a fresh repository writes the same files
  const twin = await startGithubStandin({});
  t.after(() => twin.close());
  const store = makePosts(makeGithub({ owner: twin.owner, repo: twin.repo, branch: twin.branch, token: twin.token }, { apiBase: twin.url }));
  await store.publishBlocks('kilns-at-night', session.doc, { ...META, draft: false });
  for (const path of ['src/content/blog/kilns-at-night.md', 'src/content/blog/_blocks/kilns-at-night.json', 'public/images/posts/kilns-at-night/' + image.file]) {
    assert.equal(await stage.github.show(path), await twin.show(path), path);
  }

  // a second Publish updates the same post
  await page.click('#ptPublish');
  await page.click('#hdOk');
  await until(async () => (await stage.github.log()).length >= before + 2);
  const after = await stage.github.log();
  assert.equal(after[0].subject, 'studio: publish kilns-at-night');
  assert.equal((await stage.github.files()).filter((f) => /^src\/content\/blog\/kilns-at-night/.test(f)).length, 1, 'still one post');

  // New forgets the session and offers the quick-starts again
  await page.getByRole('button', { name: 'New', exact: true }).click();
  assert.deepEqual(await bubbles(page), []);
  assert.equal(await page.locator('#ptIntro').isVisible(), true);
  assert.equal(await page.evaluate(() => [localStorage.getItem('zund-partner-last'), document.activeElement.id].join()), ',ptInput');
  assert.equal(await page.locator('#ptPublish').isDisabled(), true);
});

test('error states: no key, a refused key, unusable answers, a refused publish, nothing to undo', async (t) => {
  await stage.ready;
  await stage.github.writeFiles({ 'src/data/site.json': JSON.stringify({ name: 'Ann’s notes' }) }, 'site without an address');
  {
    const { page } = await openPartner(t, { width: 390, key: '' });
    await send(page, 'Draft a post about glaze');
    assert.match(await lastBubble(page).textContent(), /^ No AI key configured — add one in Settings, then try again\./);
    assert.equal(await page.inputValue('#ptInput'), 'Draft a post about glaze', 'the words go back in the box');
    assert.deepEqual(await axeFindings(page, { include: '#v-partner' }), []);
    await shot(page, 'no-key');
    await lastBubble(page).getByRole('button', { name: 'AI settings' }).click();
    await page.waitForSelector('#v-settings.on');
  }
  const { page } = await openPartner(t, { width: 390 });
  stage.ai.openai.reset();
  stage.ai.openai.script('text', { error: { status: 401, message: 'Incorrect API key provided', code: 'invalid_api_key' } });
  await send(page, 'Draft a post about glaze');
  assert.match(await lastBubble(page).textContent(), /^ Authentication failed — your GitHub token or AI key looks wrong/);
  assert.equal(stage.ai.openai.requests.filter((r) => r.kind === 'text').length, 1, 'a provider failure is not retried');

  // a draft without a title: Undo has nothing earlier, Publish is refused with the reasons
  stage.ai.openai.script('text', answer('Drafted, untitled.', [{ type: 'text', html: '<p>Glaze is glass.</p>' }], { description: 'd', tags: ['glaze'] }));
  await send(page, 'Draft a post about glaze');
  await page.click('#ptUndo');
  await waitToast(page, 'Nothing earlier to undo to');
  const commits = (await stage.github.log()).length;
  await page.click('#ptPublish');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.textContent('#hdTitle'), 'Publish this post to your blog now?', 'no blog address: "your blog"');
  await page.click('#hdOk');
  await waitToast(page, 'Title is required.');
  assert.equal((await stage.github.log()).length, commits, 'nothing committed');

  // two unusable answers leave the draft as it was
  stage.ai.openai.script('text', { text: 'Sure thing!' }, answer('Cleared.', [], {}));
  await send(page, 'Start over');
  assert.equal(await lastBubble(page).evaluate((el) => el.firstChild.textContent.trim()), 'I couldn’t read the model’s reply, so the draft is as it was. Shall I try again?');
  await waitFrame(page, 'Glaze is glass.');
  assert.deepEqual(await axeFindings(page, { include: '#v-partner' }), []);
  await shot(page, 'errors');
  // "Try again" sends the same words once more
  stage.ai.openai.script('text', answer('Started over.', [{ type: 'text', html: '<p>Glass, again.</p>' }], { title: 'Glaze' }));
  await lastBubble(page).getByRole('button', { name: 'Try again' }).click();
  await settled(page);
  assert.deepEqual((await bubbles(page)).slice(-2), ['Start over', 'Started over.']);
  await waitFrame(page, 'Glass, again.');
});

for (const width of [390, 1280]) {
  for (const scheme of ['light', 'dark']) {
    test('the Partner screen at ' + width + ' px, ' + scheme, async (t) => {
      const { page } = await openPartner(t, { width, dark: scheme === 'dark' });
      await page.evaluate((s) => window.setTheme(s), scheme);
      assert.deepEqual(await axeFindings(page, { include: '#v-partner' }), [], 'empty');
      await shot(page, 'empty');
      stage.ai.openai.script('text', answer('Here is a first draft. Want a diagram of the firing curve?', DRAFT.slice(0, 2), META));
      await send(page, 'Draft a post about kilns at night, in three short paragraphs');
      if (width < 900) {
        assert.equal(await page.locator('#ptPreviewPane').isVisible(), false, 'phones show the preview on request');
        await page.click('#ptPreviewToggle');
        assert.equal(await page.getAttribute('#ptPreviewToggle', 'aria-pressed'), 'true');
      } else {
        assert.equal(await page.locator('#ptPreviewToggle').isVisible(), false);
      }
      await waitFrame(page, 'The kiln ticks');
      assert.deepEqual(await axeFindings(page, { include: '#v-partner' }), [], 'drafted');
      await shot(page, 'drafted');
    });
  }
}
