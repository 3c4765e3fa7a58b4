// The image tools in Chromium: the crop sheet dragged with real pointer events, "Reuse an image"
// against the repository stand-in (no re-upload), the illustration library's filters, counts and
// batches, and the camera's two roads, with and without an open post.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { docOf, newPost, pick, pngFile, postFiles } from '../support/editor-page.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { jpegPhoto } from '../support/photo-fixtures.js';
import { shot, waitToast } from '../support/media-page.js';

const { prepareStoredBlocks } = await import('../../src/lib/blocks/codec.js');

let server;
let browser;
let github;
const TINY = pngFile('t.png', 8, 6).buffer;
before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({
    files: {
      ...postFiles(),
      'src/data/site.json': JSON.stringify({ title: 'Blog', url: 'https://blog.example.com' }),
      'public/images/posts/alps-trip/summit.jpg': TINY,
      'public/images/posts/alps-trip/lake.png': TINY,
      'public/images/posts/rome/forum.jpg': TINY,
    },
  })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

const STYLES = ['Watercolour', 'Ink', 'Flat'];
const THEMES = ['Anatomy', 'Birds', 'Cities', 'Food'];
function manifest() {
  const assets = [];
  for (let i = 0; i < 170; i += 1) {
    const style = STYLES[i % 3];
    const theme = THEMES[(i * 7) % 4];
    assets.push({ id: 'a' + i, style, theme, description: style + ' ' + theme.toLowerCase() + ' number ' + i, tags: i === 5 ? ['heron'] : [], full: 'full/a' + i + '.jpg', thumb: 'thumb/a' + i + '.webp', ext: i % 10 === 0 ? 'svg' : 'jpg' });
  }
  assets.push({ id: 'secret', style: 'Hidden style', theme: 'Ghosts', description: 'never shown', tags: [], full: 'x', thumb: 'x', ext: 'jpg', hidden: true });
  return { baseUrl: 'https://media.vellumry.app/', generated: '2026-12-01', count: assets.length, assets, stats: {} };
}

async function open(t, { width = 1280, site = true } = {}) {
  const { page, context } = await openSignedIn(t, { browser, server, github, viewport: { width, height: width < 900 ? 844 : 900 } });
  await context.route('**/app/illustrations-manifest.json', (r) => r.fulfill({ json: manifest() }));
  await context.route('https://media.vellumry.app/**', (r) => r.fulfill({ body: TINY, contentType: 'image/png' }));
  await context.route('https://blog.example.com/**', (r) => r.fulfill({ body: TINY, contentType: 'image/png' }));
  if (!site) await context.route('**/repos/*/*/contents/src/data/site.json*', (r) => r.fulfill({ status: 404, json: { message: 'Not Found' } }));
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  return page;
}

const boxOf = (page) => page.evaluate(() => {
  const b = document.querySelector('.crop-box').getBoundingClientRect();
  const f = document.querySelector('.crop-frame').getBoundingClientRect();
  return { x: Math.round(b.left - f.left), y: Math.round(b.top - f.top), w: Math.round(b.width), h: Math.round(b.height), fw: Math.round(f.width), fh: Math.round(f.height) };
});
async function drag(page, selector, dx, dy) {
  const r = await page.locator(selector).boundingBox();
  const x = r.x + r.width / 2;
  const y = r.y + r.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y + dy / 2, { steps: 4 });
  await page.mouse.move(x + dx, y + dy, { steps: 4 });
  await page.mouse.up();
}

test('the crop sheet: whole image first, ratios, handles dragged past the edges and inward, then the crop used', async (t) => {
  for (const width of [390, 1280]) {
    const page = await open(t, { width });
    await newPost(page);
    const chooser = page.waitForEvent('filechooser');
    await pick(page, 'image');
    await (await chooser).setFiles({ name: 'big.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 4000, height: 3000 }) });
    await page.waitForSelector('#cropSheet.open .crop-meta b');
    await page.waitForFunction(() => document.querySelector('.crop-box').getBoundingClientRect().width > 50);
    assert.equal(await page.textContent('.crop-meta'), 'Source 4000×3000. Output 2560×1920 · ~2.0 MB (downscaled to fit)');
    let box = await boxOf(page);
    assert.deepEqual([box.x, box.y, box.w, box.h], [0, 0, box.fw, box.fh], 'the whole image');
    assert.equal(await page.getAttribute('.crop-ratios [data-aspect="free"]', 'aria-pressed'), 'true');
    assert.deepEqual(await axeFindings(page, { include: '#cropSheet' }), []);
    await shot(page, 'crop-editor-' + width);

    await page.click('.crop-ratios [data-aspect="1"]');
    assert.equal(await page.textContent('.crop-meta'), 'Source 4000×3000. Output 2560×2560 · ~2.6 MB (downscaled to fit)');
    await page.click('.crop-ratios [data-aspect="1.7778"]');
    await page.click('.crop-ratios [data-aspect="0.5625"]');
    box = await boxOf(page);
    assert.ok(box.h <= box.fh && box.x >= 0 && box.x + box.w <= box.fw, '9:16 on a landscape image stays inside');

    await page.click('.crop-ratios button:has-text("Reset")');
    // the bottom-right handle dragged far past the edge stops there
    await drag(page, '.crop-se', 400, 400);
    box = await boxOf(page);
    assert.deepEqual([box.x, box.y, box.w, box.h], [0, 0, box.fw, box.fh]);
    // the top-left handle dragged past the opposite corner leaves the smallest box
    await drag(page, '.crop-nw', 2000, 2000);
    box = await boxOf(page);
    assert.deepEqual([box.w, box.h, box.x + box.w, box.y + box.h], [24, 24, box.fw, box.fh]);
    // a box moved past the top-left corner stays on the image
    await drag(page, '.crop-box', -3000, -3000);
    box = await boxOf(page);
    assert.deepEqual([box.x, box.y], [0, 0]);
    // grown to half the image from there, then used
    await drag(page, '.crop-se', box.fw / 2 - 24, box.fh / 2 - 24);
    const out = (await page.textContent('.crop-meta b')).split('×').map(Number);
    assert.ok(Math.abs(out[0] - 2000) <= 20 && Math.abs(out[1] - 1500) <= 20, 'half of the source: ' + out);
    await page.click('.crop-use');
    await page.waitForFunction(() => window.doc.blocks.some((b) => b.type === 'image' && b.base64));
    const size = await page.evaluate(async () => {
      const img = new Image();
      img.src = 'data:image/jpeg;base64,' + window.doc.blocks.find((b) => b.type === 'image').base64;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(size, out, 'the block holds the crop at the size the sheet said');
    assert.equal(await page.locator('#cropSheet.open').count(), 0);

    // cancelling leaves the block empty
    const again = page.waitForEvent('filechooser');
    await pick(page, 'image');
    await (await again).setFiles({ name: 'b.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 300, height: 200 }) });
    await page.waitForSelector('#cropSheet.open .crop-meta b');
    assert.match(await page.textContent('.crop-meta'), /^Source 300×200\. Output 300×200 · ~\d+ KB$/, 'an image kept at its size says nothing more');
    await page.click('#cropSheet .x-btn');
    const blocks = (await docOf(page)).blocks.filter((b) => b.type === 'image');
    assert.equal(blocks.length, 2);
    assert.equal(blocks[1].base64, undefined);
  }
});

// The resizer's worker script held until the test lets it through, so the photo work lasts as long as the test needs.
async function holdResizer(page) {
  let release;
  const held = new Promise((r) => { release = r; });
  const asked = [];
  await page.route('**/resize-worker.js', async (route) => { asked.push(route.request().url()); await held; await route.continue(); });
  return { release, asked };
}

test('slow photo work shows it is under way and keeps its result: the crop sheet\'s "Use image", and a gallery of three while the author writes', async (t) => {
  const page = await open(t);
  const hold = await holdResizer(page);
  await newPost(page);
  const chooser = page.waitForEvent('filechooser');
  await pick(page, 'image');
  await (await chooser).setFiles({ name: 'ridge.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 3000, height: 2000 }) });
  await page.waitForSelector('#cropSheet.open .crop-meta b');
  await page.click('.crop-use');
  await page.locator('.crop-work', { hasText: 'Preparing the image — large photos take a few seconds…' }).waitFor();
  assert.equal(await page.getAttribute('.crop-use', 'aria-busy'), 'true');
  assert.equal(await page.locator('.crop-use').isDisabled(), true);
  assert.equal(await page.textContent('.crop-use'), 'Preparing…');
  assert.equal(hold.asked.length, 1, 'the work waits on the worker');
  assert.deepEqual(await axeFindings(page, { include: '#cropSheet' }), []);
  await shot(page, 'crop-busy-1280');
  hold.release();
  await page.waitForFunction(() => window.doc.blocks.some((b) => b.type === 'image' && b.base64));
  assert.equal(await page.locator('#cropSheet.open').count(), 0);

  const phone = await open(t, { width: 390 });
  const held = await holdResizer(phone);
  await newPost(phone);
  await pick(phone, 'gallery');
  const files = phone.waitForEvent('filechooser');
  await phone.click('.gal-add');
  await (await files).setFiles([1, 2, 3].map((n) => ({ name: 'ridge-' + n + '.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 900, height: 600, seed: n }) })));
  await phone.locator('.gal-work', { hasText: 'Adding photo 1 of 3…' }).waitFor();
  assert.equal(await phone.getAttribute('.gal-add', 'aria-busy'), 'true');
  assert.deepEqual(await axeFindings(phone, { include: '#blockList' }), []);
  await shot(phone, 'gallery-busy-390');
  // the author writes on while the photos are prepared; nothing of either is lost
  await phone.locator('#blockList .be-ce').first().click();
  await phone.keyboard.type('Notes from the ridge');
  held.release();
  await phone.waitForFunction(() => window.doc.blocks.find((b) => b.type === 'gallery')?.images?.length === 3);
  const blocks = (await docOf(phone)).blocks;
  assert.equal(blocks.find((b) => b.type === 'text').html, 'Notes from the ridge');
  assert.ok(blocks.find((b) => b.type === 'gallery').images.every((im) => im.base64.length > 1000));
  assert.equal(await phone.locator('.gal-add[aria-busy]').count(), 0);
  assert.equal(await phone.locator('.gal-work:not([hidden])').count(), 0);
});

test('"Reuse an image" lists committed images by post, searches, and reuses one without an upload', async (t) => {
  for (const width of [390, 1280]) {
    const page = await open(t, { width });
    await newPost(page);
    await page.evaluate(() => window.addBlock('image'));
    await page.locator('#blockList .block[data-type="image"] button:has-text("Reuse from library")').click();
    await page.waitForSelector('#mediaPicker.open .mp-tile');
    assert.deepEqual(await page.locator('#mediaPicker .mp-h').allTextContents(), ['alps-trip · 2', 'rome · 1']);
    assert.equal(await page.getAttribute('#mediaPicker .mp-tile img >> nth=0', 'src'), 'https://blog.example.com/images/posts/alps-trip/lake.png');
    assert.deepEqual(await axeFindings(page, { include: '#mediaPicker' }), []);
    await shot(page, 'media-picker-' + width);
    await page.fill('#mediaPicker .mp-search', 'rome');
    assert.deepEqual(await page.locator('#mediaPicker .mp-h').allTextContents(), ['rome · 1']);
    await page.fill('#mediaPicker .mp-search', 'nothing-like-it');
    assert.equal(await page.textContent('#mediaPicker .mp-list'), 'No images match “nothing-like-it”.');
    await page.fill('#mediaPicker .mp-search', 'forum');
    await page.click('#mediaPicker .mp-pick');
    await waitToast(page, 'Image reused (no re-upload)');
    const img = (await docOf(page)).blocks.find((b) => b.type === 'image');
    assert.deepEqual([img.url, img.file, img.base64, img.placement], ['/images/posts/rome/forum.jpg', 'forum.jpg', undefined, 'standard']);
    const { changes } = await prepareStoredBlocks([img], { slug: 'new-post' });
    assert.deepEqual(changes, [], 'nothing to upload');
    assert.match(await page.textContent('#blockList .block[data-type="image"]'), /Reusing committed image: \/images\/posts\/rome\/forum\.jpg/);
  }
  const page = await open(t, { site: false });
  await newPost(page);
  await page.evaluate(() => window.openMediaPicker({ insertAt: null }));
  await page.waitForSelector('#mediaPicker.open .mp-tile');
  assert.equal(await page.locator('#mediaPicker .mp-ph').count(), 3, 'no site address: placeholders');
});

test('illustrations: style chips and theme counts, hidden assets never counted, batches of 80, insert and cover', async (t) => {
  for (const width of [390, 1280]) {
    const page = await open(t, { width });
    await newPost(page);
    await page.click('#blockList .adddiv.last .add-btn');
    await page.click('.bp-tile[data-type="openIllustrationPicker"]');
    await page.waitForSelector('#illusPicker.open .il-tile');
    assert.equal(await page.textContent('#illusPickerTitle'), 'Illustrations');
    assert.deepEqual(await page.locator('#illusPicker .il-styles .chip').allTextContents(), ['All · 170', 'Watercolour · 57', 'Ink · 57', 'Flat · 56']);
    assert.equal(await page.textContent('#illusPicker .il-count'), '170 illustrations');
    assert.equal(await page.locator('#illusPicker .il-tile').count(), 80, 'the first batch');
    assert.deepEqual(await axeFindings(page, { include: '#illusPicker' }), []);
    await shot(page, 'illus-picker-' + width);
    await page.evaluate(() => { const b = document.querySelector('#illusPicker .surface-body'); b.scrollTop = b.scrollHeight; b.dispatchEvent(new Event('scroll')); });
    await page.waitForFunction(() => document.querySelectorAll('#illusPicker .il-tile').length === 160);

    await page.click('#illusPicker .il-styles .chip:has-text("Ink")');
    const themes = await page.locator('#illusPicker .il-theme option').allTextContents();
    assert.equal(themes[0], 'All themes · 57');
    assert.equal(themes.length, 5);
    await page.selectOption('#illusPicker .il-theme', 'Birds');
    const n = Number((await page.textContent('#illusPicker .il-count')).split(' ')[0]);
    assert.ok(n > 0 && n < 57);
    await page.fill('#illusPicker .il-search', 'zebra');
    assert.equal(await page.textContent('#illusPicker .il-grid'), 'No illustrations match those filters.');
    await page.click('#illusPicker .il-styles .chip:has-text("All")');
    await page.selectOption('#illusPicker .il-theme', '');
    await page.fill('#illusPicker .il-search', 'heron');
    assert.equal(await page.textContent('#illusPicker .il-count'), '1 illustration', 'tags are searched');
    await page.click('#illusPicker .il-tile');
    await waitToast(page, 'Illustration inserted ✓');
    const img = (await docOf(page)).blocks.at(-1);
    assert.deepEqual([img.type, img.url, img.alt, img.file], ['image', 'https://media.vellumry.app/full/a5.jpg', 'Flat food number 5', undefined]);

    // filters persist for the next opening; cover mode sets the post's image
    await page.evaluate(() => window.openIllusPicker({ mode: 'cover' }));
    await page.waitForSelector('#illusPicker.open .il-tile');
    assert.equal(await page.textContent('#illusPickerTitle'), 'Illustrations — set cover');
    assert.equal(await page.inputValue('#illusPicker .il-search'), 'heron');
    await page.click('#illusPicker .il-tile');
    await waitToast(page, 'Cover image set ✓');
    assert.equal(await page.evaluate(() => window.meta.image), 'https://media.vellumry.app/full/a5.jpg');
  }
});

test('the camera: into a new post, into the open post after the selected block, and into the Darkroom', async (t) => {
  const shotFile = () => ({ name: 'camera.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 1600, height: 1200 }) });
  for (const width of [390, 1280]) {
    const page = await open(t, { width });
    const take = async () => {
      const chooser = page.waitForEvent('filechooser');
      await page.click('#camFab');
      const c = await chooser;
      assert.equal(await c.element().getAttribute('capture'), 'environment');
      await c.setFiles(shotFile());
      await page.waitForSelector('#camSheet:not([hidden])');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'camToDarkroom');
    };
    await take();
    assert.equal(await page.textContent('#camTitle'), 'Photo captured');
    assert.deepEqual(await axeFindings(page, { include: '#camSheet' }), []);
    await shot(page, 'camera-sheet-' + width);
    await page.keyboard.press('Escape');
    assert.ok(await page.isHidden('#camSheet'));
    assert.equal(await page.getAttribute('#camShot', 'src'), null, 'the preview is released');

    await take();
    await page.click('#camToPost');
    await waitToast(page, 'New draft started with your photo — add a title and a few words');
    assert.ok(await page.isVisible('#v-editor.on'));
    let blocks = (await docOf(page)).blocks;
    assert.equal(blocks.filter((b) => b.type === 'image' && b.base64).length, 1, 'the new post holds the photo');

    if (width === 1280) {
      await page.evaluate(() => { window.addBlock('quote'); window.addBlock('divider'); });
      blocks = (await docOf(page)).blocks;
      await page.evaluate((id) => window.selectBlock(id), blocks[0].id);
      await take();
      await page.click('#camToPost');
      await waitToast(page, 'Photo added to the post — review and publish');
      const after = (await docOf(page)).blocks;
      assert.equal(after.length, blocks.length + 1);
      assert.equal(after[1].type, 'image', 'just after the selected block');
    }

    // on a phone the editor's compose bar has the camera: the app's button is taken from Home
    if (width < 641) {
      assert.ok(await page.isHidden('#camFab'), 'one camera in the phone editor');
      await page.click('#v-editor .ed-bar .back');
      await page.waitForSelector('#v-editor.on', { state: 'hidden' });
    }
    await take();
    await page.click('#camToDarkroom');
    await waitToast(page, 'Added to the Darkroom — pick a post, then Commit');
    await page.waitForSelector('#v-darkroom.on #dkGrid .dk-cell');
    assert.equal(await page.textContent('#dkGrid .dk-name'), 'camera.jpg · 1600×1200');
  }
});
