// The figure panel in Chromium against the repository and AI provider stand-ins: a family chosen
// from the block picker, adjusted, inserted and published, the published figure animating (and still
// under reduced motion); the preview's timing rules, update mode, tap-to-label, the backdrop image,
// and the AI paths (describe, trace, tweak, labels, regenerate) each with a failure.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { useAiPages } from '../support/ai-pages.js';
import { openAiEditor, lastSent, waitToast } from '../support/editor-ai-page.js';
import { docOf, pngFile, setDoc } from '../support/editor-page.js';
import { waitState } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';
import { animationsDone, frameAnimationsDone, pauseClockSoon } from '../support/page-waits.js';

const stage = useAiPages();
const SHOTS = '/tmp/figpanel-shots';
const say = (value) => ({ text: JSON.stringify(value) });
const busy = { error: { status: 503, message: 'The engine is currently overloaded, please try again later' } };
const KILN = '<svg viewBox="0 0 200 100" xmlns="http://www.w3.org/2000/svg"><rect class="fig-stroke" x="20" y="20" width="160" height="60" stroke="var(--ink)"/></svg>';

const sheet = (page) => page.locator('#figLib');
const errLine = (page) => page.locator('#figErr');

// Every router call of the page logged with its time; hold(page, path) keeps the calls to one path waiting
// until release(page, path).
async function watchApi(page) {
  await page.evaluate(() => {
    const real = window.__studioApi;
    window.__calls = [];
    window.__hold = {};
    window.__studioApi = async (path, opts) => {
      window.__calls.push({ path, at: performance.now(), body: opts?.body ? JSON.parse(JSON.stringify(opts.body)) : null });
      const gate = window.__hold[path];
      if (gate) {
        gate.held += 1;
        await gate.open;
      }
      return real(path, opts);
    };
  });
}
// Once the figure in the frame has drawn itself in.
async function drawnIn(page, frame) {
  const el = page.locator(frame).first();
  await el.waitFor();
  const inner = await (await el.elementHandle()).contentFrame();
  await inner.waitForLoadState();
  await frameAnimationsDone(page, inner);
}
const calls = (page, path) => page.evaluate((p) => window.__calls.filter((c) => c.path === p), path);
const hold = (page, path) => page.evaluate((p) => {
  const gate = { held: 0 };
  gate.open = new Promise((r) => { gate.release = r; });
  window.__hold[p] = gate;
}, path);
const release = (page, path) => page.evaluate((p) => {
  const gate = window.__hold[p];
  delete window.__hold[p];
  gate.release();
}, path);

async function openPanel(page) {
  await page.click('#blockList .adddiv.last .add-btn');
  await page.click('.bp-tile[data-type="figure"]');
  await sheet(page).locator('.fig-card').first().waitFor();
}

// The family's card (or one of its preset chips) in the catalogue, then the first build.
async function choose(page, family, preset) {
  const card = page.locator('.fig-card[data-family="' + family + '"]');
  await (preset ? card.getByRole('button', { name: 'Use “' + preset + '”' }) : card.locator('.fig-card-main')).click();
  await page.locator('#figInsert:not([disabled])').waitFor();
}

const frameDoc = (page) => page.locator('#figPreview iframe').getAttribute('srcdoc');

// In one input: typed key by key on a slow machine, the slug could be reserved from half the title.
async function title(page, text) {
  await page.fill('#postTitle', text);
}

// Publishes live through the pre-publish panel and answers the committed post file.
async function publish(page, slug) {
  await page.evaluate(() => { window.meta.draft = false; });
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  return stage.github.show('src/content/blog/' + slug + '.md');
}

// The published body as the blog renders it, in a page of its own with the theme's variables.
async function blogPage(md, reducedMotion) {
  const body = md.replace(/^---\n[\s\S]*?\n---\n/, '');
  const html = new MarkdownIt({ html: true }).use(footnote).render(body);
  const page = await stage.browser.newPage({ viewport: { width: 900, height: 700 } });
  await page.emulateMedia({ reducedMotion: reducedMotion ? 'reduce' : 'no-preference' });
  await page.setContent('<!doctype html><html><head><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content="default-src \'none\'; style-src \'unsafe-inline\'; img-src data:">'
    + '<style>:root{--ink:#e9eef8;--ink-dim:#9fb3c8;--cyan:#22d3ee;--teal:#2dd4bf;--violet:#818cf8;--font-display:system-ui}body{background:#04060c;color:var(--ink)}svg{width:320px}</style></head><body>' + html + '</body></html>');
  return page;
}

test('from the block picker: a figure chosen, adjusted, inserted and published; the published figure animates, and stands still under reduced motion', async (t) => {
  await stage.ready;
  const { page } = await openAiEditor(t, stage, { clock: true });
  await title(page, 'Heart rates');
  await watchApi(page);
  await openPanel(page);
  assert.equal(await page.locator('#figLibTitle').textContent(), 'Insert figure');
  assert.deepEqual(await sheet(page).locator('.fig-group h3').allTextContents(), ['Structure', 'Direction', 'Process', 'Compare', 'Relate', 'Quantity', 'Variation', 'Motion']);
  assert.equal(await sheet(page).locator('.fig-card').count(), 23);
  assert.equal(await page.locator('#figInsert').isDisabled(), true);
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  await choose(page, 'pulse', 'Heartbeat');
  assert.equal(await page.locator('#figBuildName').textContent(), 'Pulse');
  assert.deepEqual(await page.locator('#figPresets .fig-chip').allTextContents(), ['Steady pulse', 'Heartbeat', 'Blank']);
  assert.equal(await page.locator('#figPresets .fig-chip.on').textContent(), 'Heartbeat');
  assert.deepEqual(await page.locator('#figAnim .fig-chip').allTextContents(), ['Animate', 'Static']);
  assert.equal(await page.locator('#figAnim .fig-chip.on').textContent(), 'Animate');
  assert.equal(await page.locator('#figPreview iframe').getAttribute('sandbox'), '');
  assert.match(await frameDoc(page), /fig-pulse/);
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  // two quick edits 100 ms apart on the page's clock, held still between them: one build, 300 ms after the second
  await pauseClockSoon(page);
  const before = (await calls(page, '/figures/build')).length;
  const form = page.locator('#figForm');
  const t0 = await page.evaluate(() => performance.now());
  await form.getByRole('button', { name: 'circle', exact: true }).click();
  await page.clock.runFor(100);
  const t1 = await page.evaluate(() => performance.now());
  await form.getByRole('button', { name: 'heart', exact: true }).click();
  await page.clock.runFor(299);
  assert.equal((await calls(page, '/figures/build')).length, before, 'no build while the edits keep coming');
  await page.clock.runFor(401);
  await page.clock.resume();
  const builds = (await calls(page, '/figures/build')).slice(before);
  assert.equal(builds.length, 1, 'one build for two edits');
  assert.ok(builds[0].at - t1 >= 290 && builds[0].at - t0 < 1000, 'the build came 300 ms after the second edit: ' + (builds[0].at - t1));
  assert.equal(builds[0].body.params.shape, 'heart');

  await form.getByRole('button', { name: 'circle', exact: true }).click();
  await page.fill('#figCaption', '  A resting heart  ');
  await page.fill('#figAlt', 'A circle swelling and settling');
  await page.locator('#figPlacement').getByRole('button', { name: 'Wide' }).click();
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  await page.locator('#figLib[aria-hidden="true"]').waitFor({ state: 'attached' });
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(fig.caption, 'A resting heart');
  assert.equal(fig.animation, 'motion');
  assert.equal(fig.placement, 'wide');
  assert.deepEqual(fig.figure, { familyId: 'pulse', params: { shape: 'circle', rate: 1, amplitude: 1.2 } });
  const card = page.locator('#blockList .block[data-type="figure"]');
  assert.equal(await card.getByRole('button', { name: '◆ Edit fields' }).count(), 1);
  await card.getByRole('button', { name: '▸ Preview' }).click();
  assert.equal(await card.locator('iframe').getAttribute('sandbox'), '');

  const md = await publish(page, 'heart-rates');
  assert.match(md, /<figure class="fig fig--wide">/);
  const moving = await blogPage(md, false);
  const running = () => moving.evaluate(() => document.querySelector('.fig-pulse').getAnimations().filter((a) => a.playState === 'running').length);
  assert.ok(await running() > 0, 'the published figure animates');
  assert.equal(await moving.locator('figcaption').textContent(), 'A resting heart');
  await moving.close();
  const still = await blogPage(md, true);
  assert.equal(await still.evaluate(() => document.querySelector('.fig-pulse').getAnimations().filter((a) => a.playState === 'running').length), 0, 'still under reduced motion');
  await still.close();
});

test('Insert pressed while a preview is pending inserts the figure of the current parameters', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await watchApi(page);
  await openPanel(page);
  await choose(page, 'pulse');
  const shown = await frameDoc(page);
  // the next build is held until Insert has been pressed: Insert must wait for it
  await hold(page, '/figures/build');
  await page.locator('#figForm').getByRole('button', { name: 'heart', exact: true }).click();
  await page.click('#figInsert');
  await page.waitForFunction(() => window.__hold['/figures/build'].held > 0);
  await release(page, '/figures/build');
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(fig.figure.params.shape, 'heart');
  assert.match(fig.svg, /<path/, 'the heart is drawn as a path');
  assert.doesNotMatch(shown, /<path d="M120 156/, 'the earlier preview was the circle');
  const sent = await calls(page, '/figures/build');
  assert.equal(sent.at(-1).body.params.shape, 'heart');
});

test('update mode: presets and fields from the block, placement applied, and an AI figure drops the family link', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await setDoc(page, [{ id: 'f1', type: 'figure', svg: '<svg viewBox="0 0 10 10"></svg>', alt: 'Old alt', caption: 'Old', animation: 'draw', placement: 'default',
    figure: { familyId: 'cycle', params: { steps: [{ title: 'Rain' }, { title: 'Sun' }, { title: 'Cloud' }] } } }]);
  const card = page.locator('#blockList .block[data-type="figure"]');
  await card.getByRole('button', { name: '◆ Edit fields' }).click();
  await page.locator('#figInsert:not([disabled])').waitFor();
  assert.equal(await page.locator('#figInsert').textContent(), 'Update');
  assert.equal(await page.inputValue('#figCaption'), 'Old');
  assert.equal(await page.locator('#figAnim .fig-chip.on').textContent(), 'Draw in');
  assert.match(await frameDoc(page), /Cloud/);
  // the placement chosen in update mode is applied
  await page.locator('#figPlacement').getByRole('button', { name: 'Right' }).click();
  await page.click('#figInsert');
  await waitToast(page, 'Figure updated');
  let block = (await docOf(page)).blocks[0];
  assert.equal(block.placement, 'right');
  assert.equal(block.figure.familyId, 'cycle');
  assert.match(block.svg, /Cloud/);

  await card.getByRole('button', { name: '◆ Edit fields' }).click();
  await page.locator('#figInsert:not([disabled])').waitFor();
  await page.click('#figBack');
  await page.click('#figTileDescribe');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'figDescribeText');
  await page.fill('#figDescribeText', 'a kiln');
  stage.ai.openai.script('text', say({ svg: KILN, title: 'Kiln', notes: 'A kiln in outline.' }));
  await page.click('#figInventBtn');
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal(await page.locator('#figBuildName').textContent(), 'Kiln');
  assert.equal(await page.locator('#figRegen').isVisible(), true);
  await page.click('#figInsert');
  await page.waitForFunction(() => window.doc.blocks[0].kind === 'invent');
  block = (await docOf(page)).blocks[0];
  assert.equal(block.figure, undefined, 'the family link is gone');
  assert.equal(block.kind, 'invent');
  assert.match(block.svg, /<rect/);
  assert.equal(block.placement, 'right');
  assert.equal(await card.getByRole('button', { name: '◆ Edit fields' }).count(), 0);
});

test('tap-to-label: the figure stays in its sandboxed frame, taps land in view-box units, the label is held inside; a missing viewBox maps in pixels', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await openPanel(page);
  await choose(page, 'labelled-diagram');
  await page.click('#figAddLabel');
  assert.equal(await page.locator('#figAddLabel').textContent(), '✓ Tap the figure');
  assert.equal(await page.locator('#figLabelHint').isVisible(), true);
  // no figure markup in the studio's own document: only the sandboxed frame and the tap layer
  assert.equal(await page.locator('#figPreview svg').count(), 0);
  assert.equal(await page.locator('#figPreview iframe').getAttribute('sandbox'), '');
  const frame = await page.locator('#figPreview iframe').boundingBox();
  // 400 × 300 figure: a tap 1 px from the right edge
  await page.locator('.fig-tap').click({ position: { x: frame.width - 1, y: frame.height / 2 } });
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'Label text');
  assert.equal(await page.locator('#hdOk').textContent(), 'Add label');
  await page.fill('#hdInput', 'Apex <top>');
  await page.click('#hdOk');
  await waitToast(page, 'Label added');
  assert.equal((await page.locator('#figAddLabel').textContent()).trim(), 'Add label');
  const labelled = await frameDoc(page);
  assert.match(labelled, /<text x="386" y="[\d.]+" fill="var\(--ink\)" font-family="var\(--font-display\)" font-size="14" font-weight="600">Apex &lt;top&gt;<\/text>/);
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(fig.figure, undefined, 'a hand-labelled figure has no family link');
  assert.match(fig.svg, /<text x="386"/);
  assert.equal(await page.locator('#blockList .block[data-type="figure"]').getByRole('button', { name: '◆ Edit fields' }).count(), 0);

  // a raw figure without a viewBox: taps in rendered pixels
  await page.evaluate(() => window.openFigFromSaved({ name: 'Box', data: { svg: '<svg xmlns="http://www.w3.org/2000/svg" width="300" height="150"><rect width="300" height="150" fill="none" stroke="var(--ink)"/></svg>' } }));
  await page.locator('#figBuild:not([hidden])').waitFor();
  await page.click('#figAddLabel');
  const box = await page.locator('#figPreview iframe').boundingBox();
  await page.locator('.fig-tap').click({ position: { x: 40, y: 60 } });
  await page.fill('#hdInput', 'Corner');
  await page.click('#hdOk');
  await waitToast(page, 'Label added');
  const m = /<line x1="([\d.]+)" y1="([\d.]+)" [^>]*\/><text x="([\d.]+)" [^>]*font-size="(\d+)"[^>]*>Corner</.exec(await frameDoc(page));
  assert.ok(m, 'a label was added');
  const [x1, y1, tx, size] = m.slice(1).map(Number);
  assert.ok(Math.abs(x1 - 40) <= 1 && Math.abs(y1 - 60) <= 1, 'the tap in rendered pixels: ' + x1 + ',' + y1);
  assert.ok(Math.abs(tx - (x1 + 0.06 * box.width)) <= 0.2, 'the label 6% of the rendered width along');
  assert.equal(size, Math.max(8, Math.round(0.045 * Math.min(box.width, box.height))));
});

test('the backdrop: accepted types under the 2560 px rule, others refused with a clear message, committed with the post', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await title(page, 'On a photo');
  await page.evaluate((svg) => window.openFigFromSaved({ name: 'Kiln', data: { svg, kind: 'sticker' } }), KILN);
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal((await page.locator('#figBaseBtn').textContent()).trim(), 'Slap onto an image…');
  assert.equal(await page.locator('#figRegen').isVisible(), false, 'no AI call to repeat');
  const chooser = async (file) => {
    const [fc] = await Promise.all([page.waitForEvent('filechooser'), page.click('#figBaseBtn')]);
    await fc.setFiles(file);
  };
  const refused = 'That image type can’t sit under a figure — use a JPEG, PNG, GIF, WebP or AVIF image.';
  const files = [
    { name: 'photo.heic', mimeType: 'image/heic', buffer: Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftypheicmif1heic')]) },
    { name: 'shape.svg', mimeType: 'image/svg+xml', buffer: Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"/>') },
    { name: 'old.bmp', mimeType: 'image/bmp', buffer: Buffer.from('BM6\u0000\u0000\u0000\u0000\u0000\u0000\u0000') },
  ];
  for (const file of files) {
    await chooser(file);
    await page.locator('#figErr:not([hidden])').waitFor();
    assert.equal(await errLine(page).textContent(), refused, file.name);
    assert.equal(await page.locator('#figBaseRemove').isVisible(), false);
  }
  // a photo larger than the rule comes down to 2560 px on its longest edge
  await chooser(pngFile('big.png', 3000, 1500));
  await waitToast(page, 'Image added — the figure now overlays it');
  assert.equal(await errLine(page).isVisible(), false);
  assert.equal((await page.locator('#figBaseBtn').textContent()).trim(), 'Change image');
  assert.equal(await page.locator('#figBaseNote').textContent(), 'On an image — the figure overlays it. The photo is committed with the post.');
  const src = await frameDoc(page);
  assert.match(src, /<figure class="has-base"><img src="data:image\/jpeg;base64,/);
  const size = await page.evaluate((d) => new Promise((r) => {
    const img = new Image();
    img.onload = () => r([img.naturalWidth, img.naturalHeight]);
    img.src = /src="(data:[^"]+)"/.exec(d)[1];
  }), src);
  assert.deepEqual(size, [2560, 1280]);
  // a small PNG is kept as it is
  await chooser(pngFile('small.png', 40, 30));
  await page.waitForFunction(() => /<img src="data:image\/png;/.test(document.querySelector('#figPreview iframe')?.srcdoc || ''));
  assert.match(await frameDoc(page), /<img src="data:image\/png;base64,iVBOR/);
  await page.fill('#figAlt', 'A kiln over the yard');
  // saved to the Library with its backdrop and kind
  await page.click('#figSave');
  await page.locator('#zundDlg:not([hidden])').waitFor();
  assert.equal(await page.locator('#hdTitle').textContent(), 'Name this figure');
  assert.equal(await page.inputValue('#hdInput'), 'My figure');
  await page.fill('#hdInput', 'Yard kiln');
  await page.click('#hdOk');
  await waitToast(page, 'Saved “Yard kiln” to Library');
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('zund.studio.savedLibrary.v1')));
  assert.equal(saved.length, 1);
  assert.deepEqual({ ...saved[0].data, base: { ...saved[0].data.base, base64: saved[0].data.base.base64.slice(0, 22) } }, {
    svg: saved[0].preview, alt: 'A kiln over the yard', caption: '', animation: 'none', placement: 'default', kind: 'sticker',
    base: { base64: 'data:image/png;base64,', alt: 'A kiln over the yard' },
  });
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.equal(fig.kind, 'sticker');
  assert.match(fig.base.base64, /^data:image\/png;base64,/);
  const md = await publish(page, 'on-a-photo');
  const path = /<figure class="fig fig--default fig--sticker"><img src="\/images\/posts\/on-a-photo\/(figure-base-\d+\.png)" alt="A kiln over the yard"/.exec(md)?.[1];
  assert.ok(path, 'the published figure stands on its image: ' + (md.match(/<figure[^]*?<\/figure>/)?.[0] ?? md));
  assert.ok(await stage.github.showBytes('public/images/posts/on-a-photo/' + path), 'the image was committed with the post');
});

test('the Library: a saved template figure duplicated into the panel with its form, and Make a figure', async (t) => {
  const item = {
    id: 'sl_1', kind: 'figure', name: 'Gentle pulse', createdAt: Date.now(),
    data: { svg: '<svg viewBox="0 0 240 240"></svg>', alt: 'A pulse', caption: 'Resting', animation: 'motion', placement: 'left', figure: { familyId: 'pulse', params: { shape: 'heart', rate: 3 } } },
    preview: '<svg viewBox="0 0 240 240"></svg>',
  };
  const { page } = await openAiEditor(t, stage, { width: 390 });
  await page.evaluate((it) => localStorage.setItem('zund.studio.savedLibrary.v1', JSON.stringify([it])), item);
  await page.evaluate(() => window.openView('library'));
  await page.waitForSelector('#v-library.on #libraryBody');
  await page.click('#libTab-saved');
  await page.getByRole('button', { name: '✎ Duplicate & modify' }).click();
  await page.locator('#figInsert:not([disabled])').waitFor();
  assert.equal(await page.locator('#v-editor').getAttribute('class').then((c) => c.includes('on')), true);
  assert.equal(await page.locator('#figBuildName').textContent(), 'Pulse');
  assert.equal(await page.inputValue('#figCaption'), 'Resting');
  assert.equal(await page.locator('#figPlacement .on').textContent(), 'Left');
  assert.equal(await page.locator('#figForm').getByRole('button', { name: 'heart', exact: true }).getAttribute('aria-pressed'), 'true');
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.deepEqual(fig.figure, { familyId: 'pulse', params: { shape: 'heart', rate: 3, amplitude: 1.15 } });
  assert.equal(fig.placement, 'left');
  assert.match(fig.svg, /fig-pulse/, 'built afresh from the family');

  await page.evaluate(() => window.openView('library'));
  await page.click('#libTab-make');
  await page.click('#libMakeFigure');
  await sheet(page).locator('.fig-card').first().waitFor();
  assert.equal(await page.locator('#figLibTitle').textContent(), 'Insert figure');
});

test('describe, trace, tweak and labels against the AI stand-ins, each with its failure; Regenerate repeats the trace with the same image', async (t) => {
  const { page } = await openAiEditor(t, stage);
  await openPanel(page);
  const ai = stage.ai.openai;

  // describe: too short, a busy provider, then a figure
  await page.click('#figTileDescribe');
  // private dictation beside the describe field (and the tweak field)
  assert.equal((await page.locator('#figMicBtn').textContent()).trim(), 'Dictate');
  assert.equal(await page.locator('#figMicBtn').isVisible(), true);
  await page.fill('#figDescribeText', 'abc');
  await page.click('#figInventBtn');
  assert.equal(await page.locator('#figDescribeNote').textContent(), 'Describe the figure in a little more detail.');
  await page.fill('#figDescribeText', 'a kiln with a chimney');
  ai.script('text', busy);
  await page.click('#figInventBtn');
  await waitToast(page, 'Figure generation failed');
  assert.match(await errLine(page).textContent(), /^Could not draw that: /);
  assert.equal(await page.locator('#figInventBtn').textContent(), 'Generate');
  ai.script('text', say({ svg: KILN, title: 'Kiln', notes: 'A kiln in outline.' }));
  await page.click('#figInventBtn');
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal(await page.locator('#figBuildDesc').textContent(), 'A kiln in outline.');
  assert.deepEqual(await page.locator('#figAnim .fig-chip').allTextContents(), ['Animate', 'Static']);
  assert.equal(await page.locator('#figBaseBox').isVisible(), true);
  assert.deepEqual(await axeFindings(page, { include: '#figLib' }), []);

  // labels: a failure, then chips; a chip arms tap-to-label
  ai.script('text', busy);
  await page.click('#figLabelsBtn');
  await page.locator('#figErr:not([hidden])').waitFor();
  assert.match(await errLine(page).textContent(), /^Could not suggest labels: /);
  ai.script('text', say({ labels: [{ text: ' Chimney ' }, { text: '' }, { text: 'Firebox' }] }));
  await page.click('#figLabelsBtn');
  await page.locator('#figLabelChips .fig-chip').first().waitFor();
  assert.deepEqual(await page.locator('#figLabelChips .fig-chip').allTextContents(), ['Chimney', 'Firebox']);
  assert.match(JSON.stringify(lastSent(stage)), /a kiln with a chimney/);
  await page.locator('#figLabelChips .fig-chip', { hasText: 'Firebox' }).click();
  assert.equal(await page.locator('#figAddLabel').getAttribute('aria-pressed'), 'true');
  await page.locator('.fig-tap').click({ position: { x: 30, y: 30 } });
  await waitToast(page, 'Label added');
  assert.match(await frameDoc(page), />Firebox<\/text>/);

  // tweak a raw figure: a failure keeps the figure on show, then the new one
  const kept = await frameDoc(page);
  await page.fill('#figTweakText', 'x');
  await page.click('#figTweakBtn');
  assert.equal(await errLine(page).textContent(), 'Tell me what to change.');
  await page.fill('#figTweakText', 'make it taller');
  ai.script('text', busy);
  await page.click('#figTweakBtn');
  await page.locator('#figTweakBtn:has-text("Apply"):not([disabled])').waitFor();
  assert.match(await errLine(page).textContent(), /^Could not apply that: /);
  assert.equal(await frameDoc(page), kept, 'the figure on show stays');
  ai.script('text', say({ svg: KILN.replace('height="60"', 'height="80"'), title: 'Tall kiln' }));
  await page.press('#figTweakText', 'Enter');
  await waitToast(page, 'Figure updated');
  assert.match(await frameDoc(page), /height="80"/);
  assert.equal(await page.inputValue('#figTweakText'), '');
  assert.match(JSON.stringify(lastSent(stage)), /a kiln with a chimney\. make it taller/);

  // trace: a failure, then a figure; Regenerate sends the same image again
  await page.click('#figBack');
  await page.click('#figTilePhoto');
  const trace = async (file) => {
    const [fc] = await Promise.all([page.waitForEvent('filechooser'), page.click('#figPhotoBtn')]);
    await fc.setFiles(file);
  };
  ai.script('text', busy);
  await trace(pngFile('sketch.png', 20, 20, [10, 10, 10]));
  await waitToast(page, 'Tracing failed');
  assert.match(await errLine(page).textContent(), /^Could not trace that image: /);
  assert.equal(await page.locator('#figPhotoBtn').textContent(), 'Choose image');
  ai.script('text', say({ svg: KILN, title: 'Traced kiln' }));
  await trace(pngFile('sketch.png', 20, 20, [10, 10, 10]));
  await page.locator('#figBuild:not([hidden])').waitFor();
  assert.equal(await page.locator('#figBuildName').textContent(), 'Traced kiln');
  const first = JSON.stringify(lastSent(stage));
  ai.script('text', busy);
  await page.click('#figRegen');
  await waitToast(page, 'Regenerate failed');
  assert.match(await errLine(page).textContent(), /^Regenerate failed: /);
  assert.equal(await page.locator('#figInsert').isDisabled(), true);
  ai.script('text', say({ svg: KILN, title: 'Traced again' }));
  await page.click('#figRegen');
  await page.locator('#figBuildName', { hasText: 'Traced again' }).waitFor();
  const again = JSON.stringify(lastSent(stage));
  const image = (s) => /iVBOR[A-Za-z0-9+/=]+/.exec(s)?.[0];
  assert.ok(image(first) && image(first) === image(again), 'the same image traced again');

  // tweak a family figure: new params from the reply
  await page.click('#figBack');
  await choose(page, 'pulse');
  ai.script('text', busy);
  await page.fill('#figTweakText', 'make it a heart');
  await page.click('#figTweakBtn');
  await page.locator('#figTweakBtn:has-text("Apply"):not([disabled])').waitFor();
  assert.match(await errLine(page).textContent(), /^Could not apply that: /);
  ai.script('text', say({ shape: 'heart', rate: 2, amplitude: 1.3 }));
  await page.fill('#figTweakText', 'make it a heart');
  await page.click('#figTweakBtn');
  await page.locator('#figForm').getByRole('button', { name: 'heart', exact: true }).and(page.locator('[aria-pressed="true"]')).waitFor();
  await page.click('#figInsert');
  await waitToast(page, 'Figure inserted');
  const fig = (await docOf(page)).blocks.find((b) => b.type === 'figure');
  assert.deepEqual(fig.figure, { familyId: 'pulse', params: { shape: 'heart', rate: 2, amplitude: 1.3 } });
});

test('the panel looks right at 390 and 1280 px, light and dark', async (t) => {
  await mkdir(SHOTS, { recursive: true });
  for (const width of [390, 1280]) {
    for (const dark of [false, true]) {
      const { page } = await openAiEditor(t, stage, { width, dark });
      const name = width + '-' + (dark ? 'dark' : 'light');
      await openPanel(page);
      await page.click('#figTileDescribe');
      await animationsDone(page);
      await page.screenshot({ path: SHOTS + '/browse-' + name + '.png' });
      await choose(page, 'cycle');
      // the figure draws itself in over 1.6 s
      await drawnIn(page, '#figPreview iframe');
      await page.screenshot({ path: SHOTS + '/build-' + name + '.png' });
      assert.deepEqual(await axeFindings(page, { include: '#figLib' }), [], name);
      await page.click('#figInsert');
      await waitToast(page, 'Figure inserted');
      await page.locator('#blockList .block[data-type="figure"]').getByRole('button', { name: '▸ Preview' }).click();
      await drawnIn(page, '#blockList .block[data-type="figure"] iframe');
      await page.locator('#blockList .block[data-type="figure"]').screenshot({ path: SHOTS + '/card-' + name + '.png' });
      assert.deepEqual(await axeFindings(page, { include: '#blockList' }), [], name + ' card');
      // an AI figure's build step: the refine tools and the backdrop control
      await openPanel(page);
      await page.click('#figTileDescribe');
      await page.fill('#figDescribeText', 'a kiln with a chimney');
      stage.ai.openai.script('text', say({ svg: KILN, title: 'Kiln', notes: 'A kiln in outline.' }));
      await page.click('#figInventBtn');
      await page.locator('#figBuild:not([hidden])').waitFor();
      stage.ai.openai.script('text', say({ labels: [{ text: 'Chimney' }, { text: 'Firebox' }] }));
      await page.click('#figLabelsBtn');
      await page.locator('#figLabelChips .fig-chip').first().click();
      await drawnIn(page, '#figPreview iframe');
      await page.screenshot({ path: SHOTS + '/raw-' + name + '.png' });
      assert.deepEqual(await axeFindings(page, { include: '#figLib' }), [], name + ' raw');
    }
  }
});
