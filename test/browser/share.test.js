// The Share section against the repository and AI provider stand-ins: composers opened (recorded, never
// followed), the share sheet, drafts, packs and threads, share cards against reference pictures, the announce bar.
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startAiStandins } from '../support/ai-standins.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { FILES, PNG, SITE, openShare, recorder, shot } from '../support/share-page.js';
import { waitToast, wholeText } from '../support/toasts.js';
import { readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { announceSource } from '../../app/ui/share/text.js';

let server;
let browser;
let github;
let ai;
before(async () => {
  [server, browser, github, ai] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog', files: FILES }), startAiStandins()]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), ai?.close()]);
});
beforeEach(() => ai.reset());

const KEYED = () => ({ aiProvider: 'anthropic', aiKey: ai.anthropic.key, aiModel: 'claude-opus-4-8' });
const open = (t, { sheet = false, keyed = true, ...opts } = {}) => openSignedIn(t, {
  browser, server, github, routes: { ai }, record: keyed ? KEYED() : {}, permissions: ['clipboard-read', 'clipboard-write'], prepare: recorder({ sheet }), ...opts,
});
const text = (page, sel) => page.locator(sel).innerText();
const clip = (page) => page.evaluate(() => navigator.clipboard.readText());
const toastSays = (page, words) => waitToast(page, wholeText(words));


test('Composers: each network opens its own address, exactly encoded; LinkedIn copies the lines; X warns once over 280', async (t) => {
  const { page } = await open(t, { viewport: { width: 1280, height: 900 } });
  await openShare(page);
  assert.equal(await page.isVisible('#desktopIntents'), true, 'no share sheet here: the composer buttons show');
  await page.fill('#reviewText', 'a & b');
  await page.fill('#shareLink', 'myblog.example/blog/first-light/');
  await page.click('#shareNowBtn');
  assert.equal(await text(page, '#reviewMsg'), 'Pick a platform below — each opens its own composer. Nothing is posted automatically.');
  const notes = await page.$$eval('#intentButtons .sh-intent', (bs) => bs.map((b) => [b.dataset.platform, b.querySelector('b').textContent, b.querySelector('small').textContent]));
  assert.deepEqual(notes, [
    ['x', 'X', 'Opens pre-filled with your text and link.'],
    ['linkedin', 'LinkedIn', 'Opens the share dialog with your link. Your text is copied — paste it in.'],
    ['facebook', 'Facebook', 'Opens the share dialog with your link. Your text is copied — paste it in.'],
    ['instagram', 'Instagram', 'No web composer — your text is copied; paste it into Instagram.'],
  ]);
  for (const p of ['x', 'linkedin', 'facebook', 'instagram']) await page.click('#intentButtons [data-platform="' + p + '"]');
  // A composer opens once its copy of the text has settled.
  await toastSays(page, 'Text copied — paste it into Instagram.');
  const opened = await page.evaluate(() => window.__opened);
  const link = encodeURIComponent('https://myblog.example/blog/first-light/');
  assert.deepEqual(opened.map((o) => o.url), [
    'https://x.com/intent/tweet?text=a%20%26%20b&url=' + link,
    'https://www.linkedin.com/sharing/share-offsite/?url=' + link,
    'https://www.facebook.com/sharer/sharer.php?u=' + link,
  ], 'Instagram opens nothing');
  assert.ok(opened.every((o) => o.target === '_blank' && /noopener/.test(o.features)));
  assert.equal(await clip(page), 'a & b');

  // Without a link: the networks' own pages; the buttons follow every edit of the field.
  await page.fill('#shareLink', '');
  await page.click('#intentButtons [data-platform="linkedin"]');
  await page.click('#intentButtons [data-platform="facebook"]');
  await page.waitForFunction(() => window.__opened.length === 5);
  assert.deepEqual((await page.evaluate(() => window.__opened)).slice(3).map((o) => o.url), ['https://www.linkedin.com/feed/?shareActive=true', 'https://www.facebook.com/']);

  // X over 280: the first Share only warns, the second shares; an edit re-arms the warning.
  await page.click('#reviewPlatform [data-v="x"]');
  const long = 'x'.repeat(300);
  await page.fill('#reviewText', long);
  assert.match(await page.getAttribute('#reviewCount', 'class'), /over/);
  assert.equal(await text(page, '#reviewCount'), '300 chars · X 280 max');
  const warn = 'X caps posts at 280 characters — this is 300. Trim it, or tap Share again to send as-is.';
  await page.click('#shareNowBtn');
  assert.equal(await text(page, '#reviewMsg'), warn);
  await page.click('#shareNowBtn');
  assert.match(await text(page, '#reviewMsg'), /^Pick a platform below/);
  await page.type('#reviewText', 'y');
  await page.click('#shareNowBtn');
  assert.equal(await text(page, '#reviewMsg'), warn.replace('300', '301'));
  await page.fill('#reviewText', '');
  await page.click('#shareNowBtn');
  assert.equal(await text(page, '#reviewMsg'), 'Write a few lines or add a link first.');
  assert.deepEqual(await axeFindings(page, { include: '#v-review' }), []);
  await shot(page, 'review-intents');
});

test('Share sheet: a published post opens Review with its link, text and images; attached, skipped, closed and failed', async (t) => {
  const { page } = await open(t, { sheet: true });
  await openShare(page);
  assert.equal(await page.isVisible('#desktopIntents'), false, 'a device with a share sheet shows no composers');
  await page.evaluate(() => window.shareFromPost({ slug: 'first-light', title: 'First light', description: 'Morning notes' }));
  await page.waitForFunction(() => document.querySelectorAll('#shareImages .sh-img').length === 3);
  assert.equal(await page.inputValue('#shareLink'), 'myblog.example/blog/first-light/');
  assert.equal(await page.inputValue('#reviewText'), 'First light\n\nDawn & dusk\n\nMorning light & coffee <3', 'entities are decoded');
  assert.equal(await text(page, '#reviewCount'), '51 chars · LinkedIn ~3000 max');
  const grid = () => page.$$eval('#shareImages .sh-img', (bs) => bs.map((b) => [b.querySelector('.sh-lbl').textContent, b.getAttribute('aria-pressed'), b.disabled]));
  await page.waitForSelector('#shareImages .sh-img.bad');
  assert.deepEqual(await grid(), [['Cover', 'false', false], ['Image', 'false', false], ['Image', 'false', true]], 'the cover once; a picture that fails is unusable');
  assert.equal(await page.getAttribute('#shareImages [data-i="0"]', 'title'), 'Tap to include');
  await page.click('#shareImages [data-i="0"]');
  await page.click('#shareImages [data-i="1"]');
  await page.click('#shareImages [data-i="2"]', { force: true }).catch(() => {});
  assert.deepEqual((await grid()).map((g) => g[1]), ['true', 'true', 'false']);
  assert.equal(await page.getAttribute('#shareImages [data-i="0"]', 'title'), 'Tap to exclude');

  await page.click('#shareNowBtn');
  await page.waitForFunction(() => document.getElementById('reviewMsg').textContent.startsWith('Shared'));
  assert.equal(await text(page, '#reviewMsg'), "Shared — 1 image couldn't be attached (the link's preview image still shows).");
  const [sent] = await page.evaluate(() => window.__shared);
  assert.deepEqual(sent, {
    text: 'First light\n\nDawn & dusk\n\nMorning light & coffee <3\n\nhttps://myblog.example/blog/first-light/',
    url: 'https://myblog.example/blog/first-light/', files: [['cover.png', 'image/png', PNG.length]],
  });

  await page.click('#shareImages [data-i="1"]');
  await page.evaluate(() => { window.__sheetAnswer = { name: 'AbortError', message: 'closed' }; document.getElementById('reviewMsg').className = 'msg'; });
  await page.click('#shareNowBtn');
  await page.waitForFunction(() => window.__shared.length === 2);
  assert.equal(await page.getAttribute('#reviewMsg', 'class'), 'msg', 'closing the sheet is no error');
  await page.evaluate(() => { window.__sheetAnswer = { name: 'NotAllowedError', message: 'Permission denied' }; });
  await page.click('#shareNowBtn');
  await page.waitForFunction(() => document.getElementById('reviewMsg').textContent.startsWith('Could not'));
  assert.equal(await text(page, '#reviewMsg'), 'Could not open the share sheet: Permission denied');
  await page.evaluate(() => { window.__sheetAnswer = null; });
  await page.click('#shareImages [data-i="0"]');
  await page.click('#shareNowBtn');
  await page.waitForFunction(() => window.__shared.length === 4);
  assert.equal(await text(page, '#reviewMsg'), 'Shared. Pick a platform in the sheet — nothing posts until you tap Post.');
  assert.deepEqual(await axeFindings(page, { include: '#v-review' }), []);
  await shot(page, 'share-sheet');

  // One text through the sheet; a sheet that fails hands it to the clipboard instead.
  await page.evaluate(() => window.shareText('Just this', 'X'));
  assert.deepEqual((await page.evaluate(() => window.__shared)).at(-1), { text: 'Just this', url: undefined, files: [] });
  await page.evaluate(() => { window.__sheetAnswer = { name: 'NotAllowedError', message: 'no' }; });
  await page.evaluate(() => window.shareText('Via the clipboard', 'X'));
  await toastSays(page, 'Copied — paste into X.');
  assert.equal(await clip(page), 'Via the clipboard');
  await page.evaluate(() => { window.__sheetAnswer = null; });

  // The picker lists the published posts by their live addresses; a pick fills the link.
  await page.fill('#shareLink', '');
  await page.focus('#sharePick');
  await page.waitForFunction(() => document.querySelectorAll('#sharePick option').length === 2);
  await page.selectOption('#sharePick', 'https://myblog.example/blog/first-light/');
  assert.equal(await page.inputValue('#shareLink'), 'myblog.example/blog/first-light/');

  // "↻ Redraft" drafts again from the post's summary, in place on Review.
  ai.anthropic.script('text', { text: 'Redrafted from the summary.' });
  await page.click('#regenBtn');
  await page.waitForFunction(() => document.getElementById('reviewText').value === 'Redrafted from the summary.');
  assert.equal(await page.isVisible('#v-review'), true);
  assert.match(ai.anthropic.requests.at(-1).body.messages[0].content, /First light\n\nDawn & dusk/);

  // A draft from Compose drops the post's images but keeps the one attached on Compose.
  await page.click('#subnav [data-subv="compose"]');
  await page.setInputFiles('#composeImage', { name: 'sketch.png', mimeType: 'image/png', buffer: PNG });
  await page.waitForFunction(() => document.getElementById('composeImageName').textContent === 'sketch.png');
  ai.anthropic.script('text', { text: 'A fresh draft.' });
  await page.click('#draftBtn');
  await page.waitForSelector('#v-review.on');
  await page.waitForFunction(() => document.getElementById('reviewText').value === 'A fresh draft.');
  assert.deepEqual(await grid(), [['Added', 'true', false]]);

  // A file parked by the drawing canvas can be attached.
  await page.evaluate(() => { window._shareAsset = { file: new File([new Uint8Array([1, 2])], 'loop.gif', { type: 'image/gif' }), name: 'loop.gif', at: 1 }; window.syncParkedAsset(); });
  assert.equal(await text(page, '#parkedName'), '🎞 loop.gif — from the Draw canvas');
  await page.click('#parkedAttach');
  await toastSays(page, 'loop.gif attached ✓');
  assert.equal(await page.isVisible('#parkedRow'), false);
  assert.deepEqual((await grid()).map((g) => g[0]), ['Added', 'From Draw']);
});

test('Compose and Review: a draft with hooks, the count, a pack and a thread drafted, edited, counted and copied', async (t) => {
  const { page } = await open(t, { viewport: { width: 1280, height: 900 } });
  await openShare(page, 'compose');
  await page.fill('#composeIdea', 'no');
  await page.click('#draftBtn');
  assert.equal(await text(page, '#composeMsg'), 'Give me a bit more to work with');
  ai.anthropic.script('text', { text: 'Small habits compound.\nThat is the whole post.\n---HOOKS---\nHook one\nHook two' });
  await page.fill('#composeIdea', 'tiny habits that compound');
  await page.click('#composePlatform [data-v="x"]');
  await page.click('#draftBtn');
  await page.waitForSelector('#v-review.on');
  assert.equal(await page.inputValue('#reviewText'), 'Small habits compound.\nThat is the whole post.');
  const sentDraft = ai.anthropic.requests.find((r) => r.kind === 'text').body.messages[0].content;
  assert.match(sentDraft, /Platform: x\./);
  assert.match(sentDraft, /tiny habits that compound/);
  assert.deepEqual(await page.$$eval('#hooksList .sh-hook', (bs) => bs.map((b) => b.textContent)), ['Hook one', 'Hook two']);
  await page.click('#hooksList [data-hook="1"]');
  await page.click('#hooksList [data-hook="0"]');
  assert.equal(await page.inputValue('#reviewText'), 'Hook one\nThat is the whole post.', 'a hook replaces the first line each time');
  assert.equal(await text(page, '#reviewCount'), '32 chars · X 280 max');
  assert.doesNotMatch(await page.getAttribute('#reviewCount', 'class'), /over/);

  // The pack: Instagram missing from the answer leaves three cards in order, each with the link.
  await page.fill('#shareLink', 'myblog.example/blog/first-light/');
  ai.anthropic.script('text', { text: JSON.stringify({ linkedin: 'LinkedIn take.', x: 'X take.', facebook: 'Facebook take.' }) });
  await page.click('#packBtn');
  await page.waitForSelector('#packCards .pk-card');
  const live = 'https://myblog.example/blog/first-light/';
  const cards = () => page.$$eval('#packCards .pk-card', (cs) => cs.map((c) => [c.dataset.platform, c.querySelector('textarea').value, c.querySelector('.pk-count')?.textContent ?? null]));
  assert.deepEqual(await cards(), [
    ['linkedin', 'LinkedIn take.\n\nFull article → ' + live, null],
    ['x', 'X take. ' + live, (8 + live.length) + ' / 280 chars'],
    ['facebook', 'Facebook take.', null],
  ]);
  const packSent = ai.anthropic.requests.filter((r) => r.kind === 'text').at(-1).body.messages[0].content;
  assert.match(packSent, /Hook one\nThat is the whole post\./, 'the pack is built from the draft');
  await page.fill('#packCards [data-platform="x"] textarea', 'z'.repeat(281));
  assert.equal(await text(page, '#packCards [data-platform="x"] .pk-count'), '281 / 280 chars');
  assert.match(await page.getAttribute('#packCards [data-platform="x"] .pk-count', 'class'), /over/);
  await page.click('#packCards [data-platform="linkedin"] [data-act="copy"]');
  await toastSays(page, 'LinkedIn copied');
  assert.equal(await clip(page), 'LinkedIn take.\n\nFull article → ' + live);
  await page.click('#packCards [data-platform="facebook"] [data-act="queue"]');
  await toastSays(page, 'Saved to Planner ✓');
  const queued = await page.evaluate(() => window.__studioApi('/drafts'));
  assert.deepEqual(queued.map((d) => [d.status, d.platform, d.text, d.postUrl]), [['queued', 'facebook', 'Facebook take.', live]]);
  await shot(page, 'review-pack');

  // A thread of six: header, labels, Copy all joined by blank lines.
  const parts = ['1/ One', '2/ Two', '3/ Three', '4/ Four', '5/ Five', '6/ Six'];
  ai.anthropic.script('text', { text: JSON.stringify({ parts }) });
  await page.click('#threadBtn');
  await page.waitForSelector('#repurposeCards .pk-bar');
  assert.equal(await page.locator('#packCards .pk-card').count(), 0, 'the pack cards are cleared');
  assert.equal(await text(page, '#repurposeCards .pk-bar span'), 'X thread · 6 tweets');
  assert.deepEqual(await page.$$eval('#repurposeCards .pk-card small', (s) => s.map((x) => x.textContent)), parts.map((_, i) => 'Tweet ' + (i + 1) + ' / 6'));
  await page.fill('#repurposeCards .pk-card:nth-of-type(3) textarea', '2/ Two, edited');
  await page.click('#repurposeCards [data-act="all"]');
  await toastSays(page, 'All tweets copied');
  assert.equal(await clip(page), ['1/ One', '2/ Two, edited', ...parts.slice(2)].join('\n\n'));
  assert.deepEqual(await axeFindings(page, { include: '#v-review' }), []);
  await shot(page, 'review-thread');

  // A carousel joins its slides with a rule between blank lines.
  ai.anthropic.script('text', { text: JSON.stringify({ parts: ['Cover', 'Point'] }) });
  await page.click('#carouselBtn');
  await page.waitForFunction(() => document.querySelector('#repurposeCards .pk-bar span')?.textContent === 'LinkedIn carousel · 2 slides');
  await page.click('#repurposeCards [data-act="all"]');
  await toastSays(page, 'All slides copied');
  assert.equal(await clip(page), 'Cover\n\n— — —\n\nPoint');

  // A long-form expansion is committed as a hidden draft, never live.
  ai.anthropic.script('text', { text: JSON.stringify({ title: 'Small habits, at length', description: 'Why they compound.', tags: ['habits'], body: '## Why\n\nBecause they add up.' }) });
  await page.fill('#reviewText', 'Small habits compound over a long time.');
  await page.click('#expandBtn');
  assert.equal(await text(page, '#hdTitle'), 'Generate a long-form blog DRAFT from this?');
  await page.click('#hdOk');
  await page.waitForFunction(() => document.getElementById('reviewMsg').textContent.startsWith('Drafted'));
  assert.equal(await text(page, '#reviewMsg'), 'Drafted “Small habits, at length” — opening for review. Nothing is live until you publish.');
  assert.match(await github.show('src/content/blog/small-habits-at-length.md'), /draft: true/);

  await page.fill('#reviewText', 'ten chars!');
  await page.click('#expandBtn');
  assert.equal(await text(page, '#reviewMsg'), 'Write or draft something first.', 'too short to expand: refused before asking');
  assert.equal(await page.isVisible('#zundDlg'), false);
});

test('Packs without a provider: no key reads as "No AI provider configured."; a stored key that is refused shows the refusal', async (t) => {
  const { page } = await open(t, { keyed: false });
  await openShare(page);
  await page.fill('#reviewText', 'Something to pack');
  await page.click('#packBtn');
  await page.waitForSelector('#packMsg [data-act="configure"]');
  assert.equal(await text(page, '#packMsg'), 'No AI provider configured. Configure a provider in Settings');
  await page.click('#packMsg [data-act="configure"]');
  await page.waitForSelector('#v-settings.on');

  const keyed = await open(t, { record: { aiProvider: 'anthropic', aiKey: 'sk-wrong', aiModel: 'claude-opus-4-8' } });
  await openShare(keyed.page);
  await keyed.page.fill('#reviewText', 'Something to pack');
  await keyed.page.click('#packBtn');
  await keyed.page.waitForSelector('#packMsg.err');
  assert.equal(await keyed.page.locator('#packMsg [data-act="configure"]').count(), 0);
  assert.match(await text(keyed.page, '#packMsg'), /Authentication failed|key/i);
});

// Each card is compared at a sixth of its size with the reference drawn once and kept beside this test
// (UPDATE_CARD_REFS=1 draws them again).
const REFS = join(dirname(fileURLToPath(import.meta.url)), 'fixtures', 'share-cards');
const SCALE = 8;

async function cardPixels(page, refDataUrl) {
  return page.evaluate(async ({ ref, scale }) => {
    const load = (src) => new Promise((resolve, reject) => { const i = new Image(); i.onload = () => resolve(i); i.onerror = reject; i.src = src; });
    const card = await load(document.getElementById('cardPreview').src);
    const w = Math.round(card.naturalWidth / scale);
    const h = Math.round(card.naturalHeight / scale);
    const draw = (img) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w, h);
      return { c, data: g.getImageData(0, 0, w, h).data };
    };
    const mine = draw(card);
    const out = { size: [card.naturalWidth, card.naturalHeight], png: mine.c.toDataURL('image/png') };
    if (ref) {
      const theirs = draw(await load(ref));
      let off = 0;
      let sum = 0;
      for (let i = 0; i < mine.data.length; i += 4) {
        const d = Math.max(...[0, 1, 2].map((k) => Math.abs(mine.data[i + k] - theirs.data[i + k])));
        sum += d;
        if (d > 48) off += 1;
      }
      const n = mine.data.length / 4;
      out.diff = { offShare: off / n, mean: sum / n };
    }
    return out;
  }, { ref: refDataUrl, scale: SCALE });
}

test('Share cards: every template at every size drawn as its reference, within a tolerance; attach and save', async (t) => {
  const { page } = await open(t, { viewport: { width: 1280, height: 900 } });
  await openShare(page);
  assert.equal(await page.isVisible('#cardAttachBtn'), false, 'no card yet, no card actions');
  await page.evaluate(() => window.attachShareCard());
  await toastSays(page, 'Generate a card first');
  await page.click('#cardMakeBtn');
  assert.equal(await text(page, '#cardMsg'), 'Give the card a line first.');

  await page.fill('#cardMain', 'Small habits compound into large results');
  await page.fill('#cardSub', 'Ann Example');
  const update = process.env.UPDATE_CARD_REFS === '1';
  for (const [template, accent] of [['quote', '#2dd4bf'], ['stat', '#f59e0b'], ['title', '#818cf8']]) {
    await page.click('#cardTemplate [data-v="' + template + '"]');
    await page.click('#cardAccent [data-v="' + accent + '"]');
    await page.fill('#cardMain', template === 'stat' ? '42%' : 'Small habits compound into large results');
    for (const [size, dims] of [['square', [1080, 1080]], ['portrait', [1080, 1350]], ['story', [1080, 1920]], ['link', [1200, 627]]]) {
      await page.click('#cardSize [data-v="' + size + '"]');
      await page.evaluate(() => { document.getElementById('cardPreview').removeAttribute('src'); });
      await page.click('#cardMakeBtn');
      await page.waitForFunction(() => document.getElementById('cardPreview').getAttribute('src')?.startsWith('data:image/png'));
      const file = join(REFS, template + '-' + size + '.png');
      let ref = null;
      if (!update) ref = 'data:image/png;base64,' + (await readFile(file)).toString('base64');
      const got = await cardPixels(page, ref);
      assert.deepEqual(got.size, dims, template + ' ' + size);
      if (update) await writeFile(file, Buffer.from(got.png.split(',')[1], 'base64'));
      else assert.ok(got.diff.offShare < 0.01 && got.diff.mean < 4, template + ' ' + size + ' differs from its reference: ' + JSON.stringify(got.diff));
    }
  }
  // A card that is not the reference fails the comparison.
  await page.fill('#cardMain', 'Something else entirely');
  await page.click('#cardTemplate [data-v="quote"]');
  await page.evaluate(() => { document.getElementById('cardPreview').removeAttribute('src'); });
  await page.click('#cardMakeBtn');
  await page.waitForFunction(() => document.getElementById('cardPreview').getAttribute('src')?.startsWith('data:image/png'));
  const other = await cardPixels(page, 'data:image/png;base64,' + (await readFile(join(REFS, 'quote-link.png'))).toString('base64'));
  assert.ok(other.diff.offShare > 0.01, 'a different card is told apart');

  // A quote from the library becomes the card's line and attribution, drawn as a quote card.
  await page.click('#cardTemplate [data-v="title"]');
  await page.evaluate(() => { document.getElementById('cardPreview').removeAttribute('src'); });
  await page.click('#cardQuoteBtn');
  await page.click('.ql-hit >> nth=0');
  await page.waitForFunction(() => document.getElementById('cardPreview').getAttribute('src')?.startsWith('data:image/png'));
  const picked = await page.evaluate(() => [document.getElementById('cardMain').value, document.getElementById('cardSub').value]);
  assert.ok(picked[0] && picked[1], 'a quote and its citation: ' + JSON.stringify(picked));
  assert.equal(await page.getAttribute('#cardTemplate [data-v="quote"]', 'aria-pressed'), 'true');

  await page.click('#cardAttachBtn');
  await toastSays(page, 'Card attached ✓');
  assert.deepEqual(await page.$$eval('#shareImages .sh-img', (bs) => bs.map((b) => [b.querySelector('.sh-lbl').textContent, b.getAttribute('aria-pressed')])), [['Card', 'true']]);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#cardSaveBtn')]);
  assert.equal(download.suggestedFilename(), 'card.png');
  assert.deepEqual(await axeFindings(page, { include: '#cardMaker' }), []);
  await shot(page, 'share-card', '#cardMaker');
});

const WALK = { version: 1, blocks: [
  { id: 'b1', type: 'heading', level: 2, text: 'Out & about' },
  { id: 'b2', type: 'text', html: '<p>Rain, then <i>light</i>.</p>' },
] };
// What the editor's publish hands the bar: the title, a blank line and the post's text, cut to 1500.
const walkSource = announceSource('Evening walk', WALK);

async function publishWalk(page, slug = 'evening-walk') {
  return page.evaluate(([s, doc]) => window.__studioApi('/posts/' + s + '/publish', { method: 'POST', body: { doc, meta: { title: 'Evening walk' } } }), [slug, WALK]);
}
const withClock = async (context) => {
  await recorder()(context);
  await context.clock.install();
};

test('Announce: a real publish shows the bar for 15 s with View live; a second replaces it; Draft social posts builds a pack with the link', async (t) => {
  const { page } = await open(t, { viewport: { width: 1280, height: 900 }, prepare: withClock });
  const head = await github.head();
  const published = await publishWalk(page);
  assert.equal(published.url, '/blog/evening-walk/');
  assert.match(await github.show('src/content/blog/evening-walk.md'), /title: "Evening walk"/);
  assert.notEqual(await github.head(), head);
  assert.equal(walkSource, 'Evening walk\n\nOut & about\n\nRain, then light.');

  await page.evaluate(([url, src]) => window.offerAnnounce(url, src), [published.url, walkSource]);
  await page.waitForSelector('#pubBar');
  assert.equal(await page.getAttribute('#pubBar', 'role'), 'status');
  assert.match(await text(page, '#pubBar'), /^Published live\s+View live\s+Draft social posts/);
  const link = page.locator('#pubBar a');
  assert.deepEqual([await link.getAttribute('href'), await link.getAttribute('target'), await link.getAttribute('rel')],
    ['https://myblog.example/blog/evening-walk/', '_blank', 'noopener noreferrer']);
  await page.clock.fastForward(13000);
  assert.equal(await page.isVisible('#pubBar'), true, 'still there at 13 s');
  // A second publish replaces the bar and starts its 15 s again.
  await page.evaluate(([url, src]) => window.offerAnnounce(url, src), [published.url, walkSource]);
  assert.equal(await page.locator('#pubBar').count(), 1);
  await page.clock.fastForward(5000);
  assert.equal(await page.isVisible('#pubBar'), true, 'the timer restarted: 18 s after the first');
  await page.clock.fastForward(10500);
  await page.waitForSelector('#pubBar', { state: 'detached' });

  // The published address filled the empty share-link field.
  await openShare(page);
  assert.equal(await page.inputValue('#shareLink'), 'myblog.example/blog/evening-walk/');
  // An address the author typed stays, until "Draft social posts" sets the published one.
  await page.fill('#shareLink', 'other.example/mine/');
  await page.evaluate(([url, src]) => window.offerAnnounce(url, src), [published.url, walkSource]);
  assert.equal(await page.inputValue('#shareLink'), 'other.example/mine/');
  assert.deepEqual(await axeFindings(page, { include: '#pubBar' }), []);
  await shot(page, 'announce-bar');
  ai.anthropic.script('text', { text: JSON.stringify({ linkedin: 'A walk in the rain.', instagram: 'Rain walk.', x: 'Rain, then light.', facebook: 'We walked.' }) });
  await page.click('#nav [data-section="home"]');
  await page.click('#pubBar [data-act="draft"]');
  await page.waitForSelector('#v-review.on');
  assert.equal(await page.locator('#pubBar').count(), 0);
  assert.equal(await page.inputValue('#shareLink'), 'myblog.example/blog/evening-walk/');
  assert.equal(await page.inputValue('#reviewText'), walkSource);
  await page.waitForSelector('#packCards .pk-card');
  const live = 'https://myblog.example/blog/evening-walk/';
  assert.deepEqual(await page.$$eval('#packCards textarea', (as) => as.map((a) => a.value)), [
    'A walk in the rain.\n\nFull article → ' + live, 'Rain walk.\n\nFull article — link in bio 🔗', 'Rain, then light. ' + live, 'We walked.',
  ]);
  assert.match(ai.anthropic.requests.at(-1).body.messages[0].content, /Evening walk\n\nOut & about\n\nRain, then light\./);

  // A publish that answers no address only toasts.
  await page.evaluate(() => window.offerAnnounce('', 'x'));
  await toastSays(page, 'Published live ✓');
  assert.equal(await page.locator('#pubBar').count(), 0);
});

test('Announce without a blog address: no View live, no link filled, a pack without a link', async (t) => {
  await github.writeFiles({ 'src/data/site.json': JSON.stringify({ name: 'Field Notes' }) }, 'no address yet');
  t.after(() => github.writeFiles({ 'src/data/site.json': JSON.stringify(SITE) }, 'address again'));
  const { page } = await open(t, { prepare: withClock });
  const published = await publishWalk(page, 'evening-walk-2');
  await page.evaluate(([url, src]) => window.offerAnnounce(url, src), [published.url, walkSource]);
  await page.waitForSelector('#pubBar');
  assert.equal(await page.locator('#pubBar a').count(), 0);
  await shot(page, 'announce-bar');
  ai.anthropic.script('text', { text: JSON.stringify({ linkedin: 'A walk.' }) });
  await page.click('#pubBar [data-act="draft"]');
  await page.waitForSelector('#packCards .pk-card');
  assert.equal(await page.inputValue('#shareLink'), '');
  assert.deepEqual(await page.$$eval('#packCards textarea', (as) => as.map((a) => a.value)), ['A walk.']);
  assert.doesNotMatch(ai.anthropic.requests.at(-1).body.messages[0].content, /appended automatically/);
  assert.equal(await page.isVisible('#shareHint'), true);
  assert.equal(await page.isDisabled('#sharePick'), true, 'no blog address: the post picker stays off');
});
