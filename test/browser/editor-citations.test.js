// Citations in Chromium: a DOI looked up at the Crossref stand-in and cited, markers numbered by
// first use as the author adds, moves and deletes them, and the published body's footnotes
// (markdown-it with footnotes) numbered exactly as the editor shows them.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startCrossrefStandin, workRecord } from '../support/crossref-standin.js';
import { startAiStandins } from '../support/ai-standins.js';
import { axeFindings } from '../support/axe.js';
import { docOf, setDoc } from '../support/editor-page.js';
import { markers, openCompanions, selectBack, shot } from '../support/companions-page.js';
import { waitToast } from '../support/toasts.js';

const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');
const { citeMarkerHtml } = await import('../../src/lib/citations.js');

const DOI = '10.5555/standin.42';
const env = {};
before(async () => {
  [env.server, env.browser, env.github, env.ai, env.crossref] = await Promise.all([
    serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' }), startAiStandins(),
    startCrossrefStandin({
      works: { [DOI]: workRecord({ DOI, title: ['Sleep and memory'], 'short-container-title': ['J Sleep Res'], volume: '12', issue: '3', page: '201-9',
        issued: { 'date-parts': [[2020, 4]] }, author: [{ given: 'Ada M.', family: 'Lovel' }, { given: 'Jean-Paul', family: 'Sart' }] }) },
      status: { '10.5555/down.1': 503 },
      slow: { '10.5555/slow.1': 1500 },
    }),
  ]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close(), env.ai?.close(), env.crossref?.close()]);
});

// The footnote numbers the blog shows, in body order: markdown-it with footnotes over the published body.
function blogNumbers(body) {
  const html = new MarkdownIt({ html: true }).use(footnote).render(body);
  return [...html.matchAll(/<sup class="footnote-ref"><a href="#fn(\d+)"[^>]*>\[(\d+)(?::\d+)?\]/g)].map((m) => m[2]);
}

async function publishedBody(page) {
  const { blocks } = await docOf(page);
  const citations = await page.evaluate(() => window.meta.citations);
  return serialiseBlocks(blocks, { slug: 'post', citations });
}

async function cite(page, text) {
  await page.locator('#selFmt button[title="Cite"]').click();
  const pop = page.locator('.be-citepop');
  await pop.waitFor();
  if (text) {
    await pop.locator('textarea').fill(text);
    await pop.getByRole('button', { name: 'Add & cite' }).click();
  }
  return pop;
}

test('a DOI looked up and cited, markers renumbered by first use as the author adds, moves and deletes, and the blog agrees', async (t) => {
  const page = await openCompanions(t, env);
  await page.keyboard.type('Sleep helps memory');
  await selectBack(page, 6);

  // the first citation: a new reference typed into the popover
  await cite(page, 'Hobs K. Dreams. Brain. 2019;3:1-2.');
  assert.deepEqual(await markers(page), [['c1', '1']]);

  // the second, from a DOI in the references panel
  await page.evaluate(() => window.openRefsManager());
  const panel = page.locator('#refsOverlay');
  await panel.locator('#refsLookup').fill('See https://doi.org/' + DOI + ').');
  await panel.locator('#refsLookup').press('Enter');
  await waitToast(page, 'Reference added from DOI ✓');
  const texts = await panel.locator('.refs-text').evaluateAll((els) => els.map((e) => e.value));
  assert.equal(texts[1], 'Lovel AM, Sart JP. Sleep and memory. J Sleep Res. 2020;12(3):201-9. doi: ' + DOI + '.');
  const req = env.crossref.requests.at(-1);
  assert.equal(req.path, '/works/' + encodeURIComponent(DOI));
  assert.equal(req.query.mailto, 'studio@vellumry.app');
  assert.match(req.accept, /application\/json/);
  assert.equal(await panel.locator('.refs-row').nth(1).locator('.refs-num').textContent(), '—', 'not cited yet');
  assert.deepEqual(await axeFindings(page, { include: '#refsOverlay' }), []);
  await shot(page, 'refs-1280-light');
  await panel.getByRole('button', { name: 'Done' }).click();

  // cite the DOI reference in a new first paragraph: it becomes footnote 1
  await setDoc(page, [
    { id: 'b20', type: 'text', html: 'First' },
    ...(await docOf(page)).blocks,
  ]);
  await page.locator('#blockList .block').first().locator('.be-ce').click();
  await page.keyboard.press('End');
  await selectBack(page, 5);
  const pop = await cite(page);
  assert.equal(await pop.locator('.cp-row').count(), 2);
  await shot(page, 'cite-popover-1280-light');
  await pop.locator('.cp-row').nth(1).dispatchEvent('mousedown');
  assert.deepEqual(await markers(page), [['c2', '1'], ['c1', '2']]);
  assert.deepEqual(blogNumbers(await publishedBody(page)), ['1', '2']);

  // moving the second paragraph up swaps the numbers, on the canvas and on the blog
  await page.locator('#blockList .block').nth(1).click({ position: { x: 4, y: 4 } });
  await page.evaluate(() => window.moveBlock(window.doc.blocks[1].id, -1));
  assert.deepEqual(await markers(page), [['c1', '1'], ['c2', '2']]);
  assert.deepEqual(blogNumbers(await publishedBody(page)), ['1', '2']);
  const body = await publishedBody(page);
  assert.ok(body.indexOf('[^c1]') < body.indexOf('[^c2]'));

  // moving a reference in the panel changes only the definition order, never a number
  await page.evaluate(() => window.openRefsManager());
  await panel.locator('.refs-row').nth(0).getByRole('button', { name: 'Move down' }).click();
  assert.deepEqual(await panel.locator('.refs-num').allTextContents(), ['2.', '1.']);
  assert.deepEqual(await markers(page), [['c1', '1'], ['c2', '2']]);

  // deleting a cited reference asks, then removes its markers and renumbers the rest
  await panel.locator('.refs-row[data-id="c1"]').getByRole('button', { name: 'Delete reference' }).click();
  await page.locator('#zundDlg').getByText('This reference is cited in the text.').waitFor();
  await page.locator('#hdOk').click();
  assert.deepEqual(await markers(page), [['c2', '1']]);
  assert.equal(await panel.locator('.refs-row').count(), 1);
  assert.deepEqual(blogNumbers(await publishedBody(page)), ['1']);
  assert.doesNotMatch(JSON.stringify((await docOf(page)).blocks), /c1/);
});

test('a DOI typed into the Cite popover is cited as the reference Crossref names; a failed look-up keeps what was typed; the panel opens from the popover', async (t) => {
  const page = await openCompanions(t, env);
  await page.keyboard.type('Sleep helps memory');
  await selectBack(page, 6);
  await cite(page, 'https://doi.org/' + DOI.toUpperCase());
  await waitToast(page, 'Reference added from DOI ✓');
  const full = 'Lovel AM, Sart JP. Sleep and memory. J Sleep Res. 2020;12(3):201-9. doi: ' + DOI + '.';
  assert.deepEqual(await page.evaluate(() => window.meta.citations), [{ id: 'c1', text: full }]);
  assert.deepEqual(await markers(page), [['c1', '1']]);
  assert.equal(await page.locator('.be-citepop').count(), 0);
  assert.equal(env.crossref.requests.at(-1).path, '/works/' + encodeURIComponent(DOI));

  // a look-up held at Crossref: the popover is busy and says so; the answer is a miss, and the DOI stays
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route('https://api.crossref.org/works/10.5555%2Fheld.1*', async (route) => { await held; await route.fulfill({ status: 404, body: '' }); });
  await page.keyboard.type(' and dreams');
  await selectBack(page, 6);
  const pop = await cite(page, 'doi: 10.5555/held.1');
  const add = pop.locator('.cp-add');
  await pop.locator('.cp-status', { hasText: 'Looking up the DOI on Crossref…' }).waitFor();
  assert.equal(await add.textContent(), 'Looking up…');
  assert.equal(await add.getAttribute('aria-busy'), 'true');
  assert.equal(await add.isDisabled(), true);
  release();
  await pop.locator('.cp-status.err').waitFor();
  assert.equal(await pop.locator('.cp-status').textContent(), 'No Crossref record for that DOI. Check it, or paste the full reference and use ✦ Tidy. You can cite it as typed instead.');
  assert.equal(await pop.locator('textarea').inputValue(), 'doi: 10.5555/held.1');
  assert.equal(await page.evaluate(() => window.meta.citations.length), 1, 'nothing added on failure');
  assert.deepEqual(await axeFindings(page, { include: '.be-citepop' }), []);
  await shot(page, 'cite-popover-doi-failed-1280-light');
  await pop.getByRole('button', { name: 'Cite as typed' }).click();
  assert.deepEqual(await page.evaluate(() => window.meta.citations.map((c) => c.text)), [full, 'doi: 10.5555/held.1']);
  assert.deepEqual(await markers(page), [['c1', '1'], ['c2', '2']]);

  // the references panel, from the popover
  await page.keyboard.type(' again');
  await selectBack(page, 5);
  await (await cite(page)).getByRole('button', { name: 'Manage references…' }).click();
  await page.locator('#refsOverlay .refs-row').nth(1).waitFor();
  assert.equal(await page.locator('.be-citepop').count(), 0);
  assert.deepEqual(await page.locator('#refsOverlay .refs-text').evaluateAll((els) => els.map((e) => e.value)), [full, 'doi: 10.5555/held.1']);
});

test('only markers the blog numbers get numbers: a bad id and a deleted reference stay unnumbered', async (t) => {
  const page = await openCompanions(t, env);
  await page.evaluate(() => { window.meta.citations = [{ id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }, { id: '9x', text: 'Bad id.' }]; });
  await setDoc(page, [
    { id: 'b1', type: 'text', html: 'A' + citeMarkerHtml('9x') + ' B' + citeMarkerHtml('c9') + ' C' + citeMarkerHtml('c2') },
    { id: 'b2', type: 'quote', html: 'D' + citeMarkerHtml('c1') + ' E' + citeMarkerHtml('c2'), cite: '' },
  ]);
  assert.deepEqual(await markers(page), [['9x', '?'], ['c9', '?'], ['c2', '1'], ['c1', '2'], ['c2', '1']]);
  assert.equal(await page.locator('sup.fn-ref[data-fn="c9"]').getAttribute('title'), 'Unknown reference');
  assert.equal(await page.locator('sup.fn-ref[data-fn="c2"]').first().getAttribute('title'), '1. Two.');
  assert.deepEqual(blogNumbers(await publishedBody(page)), ['1', '2', '1']);
});

test('look-up failures and identifiers it cannot look up reach the author', async (t) => {
  const page = await openCompanions(t, env);
  await page.locator('#checksMenu .ed-menu-btn').click();
  await page.getByRole('menuitem', { name: 'References & footnotes' }).click();
  const field = page.locator('#refsLookup');
  await field.waitFor();
  // busy while it asks: the button reads "…" and both are disabled
  await field.fill('10.5555/slow.1');
  await page.locator('#refsLookupBtn').click();
  assert.equal(await page.locator('#refsLookupBtn').textContent(), '…');
  assert.ok(await field.isDisabled() && await page.locator('#refsLookupBtn').isDisabled());
  await page.locator('#errOverlay:not([hidden])').waitFor();
  assert.equal(await page.locator('#refsLookupBtn').textContent(), 'Look up');
  await page.locator('#errDismiss').click();
  const cases = [
    ['10.5555/missing.7', 'No Crossref record for that DOI. Check it, or paste the full reference and use ✦ Tidy.'],
    ['10.5555/down.1', 'Crossref lookup failed (503).'],
  ];
  for (const [value, message] of cases) {
    await field.fill(value);
    await page.locator('#refsLookupBtn').click();
    await page.locator('#errOverlay:not([hidden])').waitFor();
    assert.equal(await page.locator('#errTitle').textContent(), 'Look-up failed');
    assert.equal(await page.locator('#errMsg').textContent(), message);
    assert.ok(await page.locator('#errRetry').isVisible());
    await page.locator('#errDismiss').click();
  }
  for (const [value, message] of [['12345678', 'PubMed lookup is not available here. Paste the reference and use ✦ Tidy, or use a DOI.'], ['hello', 'Paste a DOI (10.xxxx/…) or a numeric PubMed ID.']]) {
    await field.fill(value);
    await field.press('Enter');
    await waitToast(page, message);
  }
  assert.equal(await page.evaluate(() => window.meta.citations.length), 0, 'nothing added on failure');
  await page.keyboard.press('Escape');
  await page.locator('#refsOverlay').waitFor({ state: 'hidden' });
});

test('tidying a reference goes through the AI; without a key it fails with the classified AI error', async (t) => {
  env.ai.reset();
  env.ai.anthropic.script('text', { text: '{"text":"Lovel AM. Sleep. J Sleep Res. 2020;12:1-9."}' });
  const page = await openCompanions(t, env);
  await page.evaluate(() => { window.meta.citations = [{ id: 'c1', text: 'lovel, sleep, j sleep res 2020 12 1-9' }]; window.openRefsManager(); });
  await page.locator('.refs-act.tidy').click();
  await waitToast(page, 'Reference tidied ✓');
  assert.equal(await page.locator('.refs-text').inputValue(), 'Lovel AM. Sleep. J Sleep Res. 2020;12:1-9.');
  assert.equal(await page.locator('.refs-act.tidy').textContent(), '✦');

  const bare = await openCompanions(t, env, { aiKey: false });
  await bare.evaluate(() => { window.meta.citations = [{ id: 'c1', text: 'lovel, sleep, j sleep res 2020' }]; window.openRefsManager(); });
  await bare.locator('.refs-act.tidy').click();
  await bare.locator('#errOverlay:not([hidden])').waitFor();
  assert.equal(await bare.locator('#errTitle').textContent(), 'Could not tidy reference');
  assert.equal(await bare.locator('#errMsg').textContent(), 'No AI key configured — add one in Settings, then try again.');
  assert.equal(await bare.locator('.refs-text').inputValue(), 'lovel, sleep, j sleep res 2020');
});

test('on a phone in the dark theme the cite popover and the references panel fit and pass axe', async (t) => {
  const page = await openCompanions(t, env, { width: 390, dark: true });
  await page.evaluate(() => { window.meta.citations = [{ id: 'c1', text: 'Hobs K. Dreams and memory in long sleep. Brain. 2019;3:1-2.' }, { id: 'c2', text: '' }]; });
  await page.keyboard.type('Dreams help');
  await selectBack(page, 4);
  const pop = await cite(page);
  const box = await pop.boundingBox();
  assert.ok(box.x >= 0 && box.x + box.width <= 390, 'inside the screen');
  assert.deepEqual(await pop.locator('.cp-row span').allTextContents(), ['Hobs K. Dreams and memory in long sleep. Brain. 2019;3:1-2.', '(empty reference)']);
  assert.deepEqual(await axeFindings(page, { include: '.be-citepop' }), []);
  await shot(page, 'cite-popover-390-dark');
  await pop.locator('.cp-row').first().dispatchEvent('mousedown');
  assert.equal(await pop.isHidden(), true);
  assert.deepEqual(await markers(page), [['c1', '1']]);
  await page.evaluate(() => window.openRefsManager());
  await page.locator('#refsOverlay .refs-row').first().waitFor();
  assert.deepEqual(await page.locator('#refsOverlay .refs-num').allTextContents(), ['1.', '—']);
  assert.deepEqual(await axeFindings(page, { include: '#refsOverlay' }), []);
  await shot(page, 'refs-390-dark');
});
