// The post settings rail and its phone sheet in Chromium: every field written to the post's metadata,
// the two sets of controls in step, the actions once the post has a slug, and the description
// suggestion against the AI stand-in, with and without a key.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startAiStandins } from '../support/ai-standins.js';
import { axeFindings } from '../support/axe.js';
import { openCompanions, shot } from '../support/companions-page.js';
import { barTool } from '../support/editor-page.js';

const TOPICS = [{ tag: 'travel', name: 'Travel', sub: [{ name: 'Alps', tag: 'alps' }] }, { tag: 'food', name: 'Food' }];
const env = {};
before(async () => {
  [env.server, env.browser, env.github, env.ai] = await Promise.all([serveDist(), launchBrowser(),
    startGithubStandin({ owner: 'author', repo: 'blog', files: {
      'src/data/topics.json': JSON.stringify(TOPICS),
      'src/content/blog/alps-one.md': '---\ntitle: "Alps one"\ndate: 2026-01-03\nseries: "Alps diaries"\nseriesPart: 1\n---\n\nText.\n',
      'src/content/blog/taken.md': '---\ntitle: "Taken"\ndate: 2026-01-02\n---\n\nText.\n',
    } }), startAiStandins()]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close(), env.ai?.close()]);
});

const meta = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.meta)));
const pressed = (page, sel) => page.locator(sel).evaluateAll((els) => els.map((e) => e.getAttribute('aria-pressed')));

test('the rail writes every field it names, and the phone sheet mirrors it', async (t) => {
  const page = await openCompanions(t, env);
  const rail = page.locator('#settingsRail');
  await rail.locator('.pr-topics [data-tag="alps"]').waitFor();
  assert.deepEqual(await rail.locator('.pr-topics .pr-chip').allTextContents(), ['Travel', 'Alps', 'Food']);

  // topics: a tag on and off again; tags that are not topics stay
  await page.evaluate(() => { window.meta.tags = ['misc']; });
  await rail.locator('[data-tag="alps"]').click();
  assert.deepEqual((await meta(page)).tags, ['misc', 'alps']);
  assert.deepEqual(await pressed(page, '.pr-topics [data-tag="alps"]'), ['true', 'true'], 'rail and sheet chips');
  await rail.locator('[data-tag="alps"]').dblclick();
  assert.deepEqual((await meta(page)).tags, ['misc', 'alps'], 'two quick taps leave the list as it was');

  // series: suggestions, the part number, the hint, and the sheet's fields following
  // the suggestions come from the post list, read apart from the topics
  await page.locator('#railSeriesList option').first().waitFor({ state: 'attached' });
  assert.deepEqual(await page.locator('#railSeriesList option').evaluateAll((o) => o.map((x) => x.value)), ['Alps diaries']);
  await rail.locator('#railSeriesName').fill('Alps diaries');
  assert.equal(await rail.locator('#railSeriesHint').textContent(), 'In “Alps diaries” — ordered by date (no part #).');
  for (const [typed, stored] of [['2.6', 3], ['0', null], ['-2', null], ['4', 4]]) {
    await rail.locator('#railSeriesPart').fill(typed);
    assert.equal((await meta(page)).seriesPart, stored, typed);
  }
  assert.equal(await page.locator('#mRailSeriesPart').inputValue(), '4');
  assert.equal(await page.locator('#mRailSeriesName').inputValue(), 'Alps diaries');
  assert.equal(await rail.locator('#railSeriesHint').textContent(), 'Part 4 of “Alps diaries”');
  await rail.locator('#railSeriesName').fill('');
  assert.deepEqual([(await meta(page)).series, (await meta(page)).seriesPart], ['', null]);
  assert.equal(await page.locator('#mRailSeriesPart').inputValue(), '');

  // look: accent, reading template (with the legacy theme), glyph default
  await rail.getByRole('button', { name: 'Rose' }).click();
  assert.equal((await meta(page)).accent, '#f472b6');
  assert.deepEqual(await pressed(page, '#settingsRail .pr-swatch'), ['false', 'false', 'false', 'false', 'true']);
  await rail.locator('[data-template="parchment"]').click();
  assert.deepEqual([(await meta(page)).template, (await meta(page)).theme], ['parchment', 'parchment']);
  await rail.locator('[data-template="slate"]').click();
  assert.deepEqual([(await meta(page)).template, (await meta(page)).theme], ['slate', 'dark']);
  assert.equal(await rail.locator('.pr-template-hint').textContent(), 'Reading surface: Slate');

  // publishing: status and description
  await rail.getByRole('button', { name: 'Live' }).click();
  assert.equal((await meta(page)).draft, false);
  await rail.getByRole('button', { name: 'Draft' }).click();
  assert.equal((await meta(page)).draft, true);
  await rail.locator('#railDesc').fill('A walk in the Alps.');
  assert.equal((await meta(page)).description, 'A walk in the Alps.');
  assert.equal(await page.locator('#mRailDesc').inputValue(), 'A walk in the Alps.');
  assert.equal(await rail.locator('#railDesc').getAttribute('placeholder'), 'Used as the page description / link preview. Leave blank to auto-derive from the first paragraph.');

  // actions only once the post has a slug; the first reads by the status
  assert.ok(await rail.locator('#railTakedownBtn').isHidden());
  await page.evaluate(() => {
    window.__calls = [];
    window.railTakedown = () => window.__calls.push('takedown');
    window.railDelete = () => window.__calls.push('delete');
    window.editorTakeUp(window.doc, { meta: { ...window.meta, draft: true }, slug: 'alps-two', fresh: false });
  });
  assert.equal(await rail.locator('#railTakedownBtn').textContent(), 'Republish');
  await page.evaluate(() => window.editorTakeUp(window.doc, { meta: { ...window.meta, draft: false, accent: '#818cf8', description: 'Reopened.' }, slug: 'alps-two', fresh: false }));
  assert.equal(await rail.locator('#railTakedownBtn').textContent(), 'Take down');
  assert.equal(await page.locator('#mRailTakedownBtn').textContent(), 'Take down');
  assert.equal(await rail.locator('#railDesc').inputValue(), 'Reopened.', 'opening a post redraws the rail');
  assert.deepEqual(await pressed(page, '#settingsRail .pr-swatch'), ['true', 'false', 'false', 'false', 'false']);
  await rail.locator('#railTakedownBtn').click();
  await rail.locator('#railDeleteBtn').click();
  assert.deepEqual(await page.evaluate(() => window.__calls), ['takedown', 'delete']);
  assert.deepEqual(await axeFindings(page, { include: '#settingsRail' }), []);
  await shot(page, 'rail-1280-light');
});

test('the rail in the dark theme passes axe with its topics and a series set', async (t) => {
  const page = await openCompanions(t, env, { dark: true });
  await page.locator('#settingsRail [data-tag="food"]').click();
  await page.locator('#railSeriesName').fill('Alps diaries');
  await page.locator('#railSeriesPart').fill('2');
  await page.locator('#railSeoSuggest').click();
  await page.locator('#railSeoHint', { hasText: 'Add a title first.' }).waitFor();
  assert.deepEqual(await axeFindings(page, { include: '#settingsRail' }), []);
  await shot(page, 'rail-1280-dark');
});

for (const dark of [false, true]) {
  test('the phone sheet opens from "Post settings" and stays in step with the rail (390 px' + (dark ? ', dark' : '') + ')', async (t) => {
    const page = await openCompanions(t, env, { width: 390, dark });
    assert.ok(await page.locator('#settingsRail').isHidden());
    await barTool(page, 'settingsBtn');
    const sheet = page.locator('#postSettingsSheet');
    await sheet.locator('[data-tag="travel"]').waitFor();
    assert.deepEqual(await sheet.locator('.pr-sec-label').allTextContents(), ['Topic & series', 'Look', 'Publishing']);
    await sheet.getByRole('button', { name: 'Amber' }).click();
    await sheet.locator('[data-template="newsprint"]').click();
    await sheet.locator('#mRailDesc').fill('From the phone.');
    const m = await meta(page);
    assert.deepEqual([m.accent, m.template, m.theme, m.description], ['#fb923c', 'newsprint', 'dark', 'From the phone.']);
    assert.equal(await page.locator('#railDesc').inputValue(), 'From the phone.');
    assert.equal(await page.locator('#settingsRail [data-accent="#fb923c"]').getAttribute('aria-pressed'), 'true');
    assert.deepEqual(await axeFindings(page, { include: '#postSettingsSheet' }), []);
    await shot(page, 'sheet-390-' + (dark ? 'dark' : 'light'));
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'hidden' });
  });
}

test('the description suggestion: a short title asks first; an answer fills both fields; no key shows the classified error', async (t) => {
  env.ai.reset();
  const page = await openCompanions(t, env);
  await page.locator('#postTitle').fill('Al');
  await page.locator('#railSeoSuggest').click();
  assert.equal(await page.locator('#railSeoHint').textContent(), 'Add a title first.');
  assert.ok(await page.locator('#railSeoHint.err').isVisible());
  assert.equal(env.ai.anthropic.requests.length, 0, 'nothing sent');

  await page.locator('#postTitle').fill('Alpine walks');
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type('We walked over the pass.');
  env.ai.anthropic.script('text', { text: '{"description":"Three days over the high passes.","tags":["alps","walking"]}' });
  await page.locator('#railSeoSuggest').click();
  await page.locator('#railSeoHint', { hasText: 'Suggested topics: alps, walking' }).waitFor();
  assert.equal((await meta(page)).description, 'Three days over the high passes.');
  assert.equal(await page.locator('#mRailDesc').inputValue(), 'Three days over the high passes.');
  assert.equal(await page.locator('#railSeoSuggest').textContent(), '✦ Suggest');
  assert.deepEqual((await meta(page)).tags, [], 'suggested tags are only shown');
  assert.match(JSON.stringify(env.ai.anthropic.requests.at(-1).body), /We walked over the pass\./);

  const bare = await openCompanions(t, env, { aiKey: false });
  await bare.locator('#postTitle').fill('Alpine walks');
  await bare.locator('#railSeoSuggest').click();
  await bare.locator('#railSeoHint.err', { hasText: 'No AI key configured — add one in Settings, then try again.' }).waitFor();
  assert.equal(await bare.locator('#railSeoSuggest').textContent(), '✦ Suggest');
  assert.equal(await bare.evaluate(() => window.meta.description), '');
});

test('a reserved slug is never one a committed post or a local draft already holds', async (t) => {
  const page = await openCompanions(t, env);
  const slug = (title) => page.evaluate((x) => window.__studioApi('/slug?title=' + encodeURIComponent(x)), title);
  assert.equal(await slug('Taken'), 'taken-2', 'a committed post');
  await page.evaluate(() => window.__studioStorage.put('blockdrafts', { id: 'fresh-idea', slug: 'fresh-idea', doc: { version: 1, blocks: [] }, meta: {} }));
  assert.equal(await slug('Fresh idea'), 'fresh-idea-2', 'a local draft');
  assert.equal(await slug('Brand new'), 'brand-new');
});
