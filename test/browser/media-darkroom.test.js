// The Darkroom in Chromium against the repository stand-in: twelve photos of mixed size, type and
// orientation staged (EXIF read, resized to 2560 px, a HEIC skipped), captioned, tagged and committed
// in one commit with collision-free names, no GPS in the committed bytes or meta.json.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { postFiles } from '../support/editor-page.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { hasExifSegment, heicBytes, jpegPhoto, pngTransparent } from '../support/photo-fixtures.js';
import { clearToasts, shot, toasts, waitToast } from '../support/media-page.js';

const GALLERY = 'src/content/blog/_images/alps-trip';
let server;
let browser;
let github;
before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({
    files: {
      ...postFiles(),
      'src/data/site.json': JSON.stringify({ title: 'Blog', url: 'blog.example.com' }),
      [GALLERY + '/photo.jpg']: Buffer.from([0xff, 0xd8, 0xff, 0xd9]),
      [GALLERY + '/meta.json']: JSON.stringify({ 'photo.jpg': { caption: 'The old one', album: 'Walks', gps: { lat: 46.5, lon: 7.9 } } }, null, 2),
    },
  })]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

const jpeg = (name, o) => ({ name, mimeType: 'image/jpeg', buffer: jpegPhoto(o) });

function twelve() {
  return [
    jpeg('IMG_0001.JPG', { width: 6000, height: 4000, exif: { make: 'Canon', model: 'Canon EOS R5', date: '2024:06:01 23:30:05', gps: [46.5, 7.9] } }),
    jpeg('small.jpg', { width: 1200, height: 800, exif: { make: 'SONY', model: 'ILCE-7M3', date: '2024:06:02 08:00:00' } }),
    jpeg('portrait.jpg', { width: 4000, height: 3000, exif: { make: 'Apple', model: 'iPhone 15', orientation: 6, gps: [46.6, 7.8] } }),
    { name: 'clear.png', mimeType: 'image/png', buffer: pngTransparent({ width: 800, height: 600 }) },
    { name: 'IMG_0002.HEIC', mimeType: 'image/heic', buffer: heicBytes() },
    jpeg('photo.jpg', { width: 900, height: 600, from: 'navy', to: 'pink' }),
    jpeg('photo.jpg', { width: 600, height: 900, from: 'green', to: 'white' }),
    jpeg('wide pano.jpeg', { width: 5000, height: 1000 }),
    jpeg('tall.jpg', { width: 1000, height: 3000 }),
    jpeg('a.jpg', { width: 640, height: 480 }),
    jpeg('b.jpg', { width: 2560, height: 1440 }),
    jpeg('c.jpg', { width: 300, height: 300 }),
  ];
}

async function openDarkroom(t, width) {
  const { page } = await openSignedIn(t, { browser, server, github, viewport: { width, height: width < 900 ? 844 : 900 } });
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  await page.click('#nav [data-section="media"]');
  await page.waitForSelector('#v-darkroom.on #dkPost option[value="alps-trip"]', { state: 'attached' });
  await page.waitForFunction(() => document.getElementById('dkCount').textContent.includes('already'));
  return page;
}

const staged = (page) => page.evaluate(() => [...document.querySelectorAll('#dkGrid .dk-cell')].map((c) => ({
  name: c.querySelector('.dk-name').textContent, meta: c.querySelector('.dk-meta').textContent,
})));

test('twelve photos staged, captioned and committed in one commit without GPS; names never collide', async (t) => {
  const page = await openDarkroom(t, 1280);
  assert.equal(await page.textContent('#dkCount'), '1 photo already in this post\'s gallery');
  assert.equal(await page.textContent('#dkGrid'), 'No photos staged yet. Drop some above.');
  assert.equal(await page.isDisabled('#dkCommit'), true);
  assert.equal(await page.isHidden('#dkBulk'), true);
  assert.deepEqual(await axeFindings(page, { include: '#v-darkroom' }), []);
  await shot(page, 'darkroom-empty-1280');

  await page.setInputFiles('#dkFiles', twelve());
  await waitToast(page, 'Staged 11 photos');
  const all = await toasts(page);
  assert.ok(all.includes('Reading 12 photos…'));
  assert.ok(all.some((x) => x.startsWith('Skipped IMG_0002.HEIC: Couldn’t read that image. If it’s a HEIC photo')), all.join('\n'));
  const cells = await staged(page);
  assert.equal(cells.length, 11);
  assert.deepEqual(cells.slice(0, 4).map((c) => c.name), ['IMG_0001.jpg · 2560×1707', 'small.jpg · 1200×800', 'portrait.jpg · 1920×2560', 'clear.jpg · 800×600']);
  assert.deepEqual(cells.slice(4, 8).map((c) => c.name), ['photo.jpg · 900×600', 'photo.jpg · 600×900', 'wide-pano.jpg · 2560×512', 'tall.jpg · 853×2560']);
  assert.equal(cells[0].meta, '1 Jun 2024 · Canon EOS R5', 'the camera\'s own day, not shifted');
  assert.equal(cells[1].meta, '2 Jun 2024 · Sony ILCE-7M3');
  assert.equal(cells[3].meta, 'no EXIF — date falls back to the post');
  assert.equal(await page.textContent('#dkSummary'), '11 photos → alps-trip');

  // the bulk bar, one caption, a tag chip and an album
  await page.fill('#dkBulkTags', 'alps, summer');
  await page.click('#dkTagAll');
  await waitToast(page, 'Applied tags to all');
  await page.fill('#dkBulkAlbum', 'Alps 2024');
  await page.click('#dkAlbumAll');
  await page.fill('#dkGrid .dk-cell:nth-child(1) .dk-caption', 'Sunset over the valley');
  await page.fill('#dkGrid .dk-cell:nth-child(2) .dk-tag-in', 'lake');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.classList.contains('dk-tag-in')), true, 'focus stays in the tag field');
  await page.click('#dkGrid .dk-cell:nth-child(2) .dk-chip:has-text("summer") .dk-chip-x');
  assert.equal(await page.textContent('#dkSummary'), '11 photos → alps-trip · album: Alps 2024');
  assert.deepEqual(await axeFindings(page, { include: '#v-darkroom' }), []);
  await shot(page, 'darkroom-staged-1280');
  await page.locator('#dkBulk').scrollIntoViewIfNeeded();
  await shot(page, 'darkroom-bulk-1280');

  const asked = [];
  page.on('dialog', (d) => { asked.push(d.message()); d.accept(); });
  const before = (await github.log()).length;
  await clearToasts(page);
  await page.click('#dkCommit');
  await waitToast(page, 'Committed 11 photos ✓');
  assert.equal(asked[0], 'Commit 11 photos to “alps-trip” (album: Alps 2024)?\n\nThe resized images + an updated meta.json go straight to your repo in one commit, then the blog rebuilds.');
  const log = await github.log();
  assert.equal(log.length, before + 1, 'one commit');
  assert.equal(log[0].subject, 'studio: add 11 photos to alps-trip');

  const files = (await github.files()).filter((f) => f.startsWith(GALLERY + '/')).map((f) => f.slice(GALLERY.length + 1)).sort();
  assert.deepEqual(files, ['IMG_0001.jpg', 'a.jpg', 'b.jpg', 'c.jpg', 'clear.jpg', 'meta.json', 'photo-2.jpg', 'photo-3.jpg', 'photo.jpg', 'portrait.jpg', 'small.jpg', 'tall.jpg', 'wide-pano.jpg']);
  assert.deepEqual([...(await github.showBytes(GALLERY + '/photo.jpg'))], [0xff, 0xd8, 0xff, 0xd9], 'the old photo is untouched');
  for (const f of files.filter((x) => x !== 'meta.json' && x !== 'photo.jpg')) {
    const bytes = await github.showBytes(GALLERY + '/' + f);
    assert.deepEqual([...bytes.subarray(0, 3)], [0xff, 0xd8, 0xff], f + ' is a JPEG');
    assert.equal(hasExifSegment(bytes), false, f + ' carries no EXIF, so no GPS');
  }
  const metaText = await github.show(GALLERY + '/meta.json');
  assert.doesNotMatch(metaText, /gps|latitude|46\.5/i);
  assert.ok(!metaText.endsWith('\n'));
  const meta = JSON.parse(metaText);
  assert.deepEqual(meta['photo.jpg'], { caption: 'The old one', album: 'Walks' });
  assert.deepEqual(meta['IMG_0001.jpg'], { caption: 'Sunset over the valley', tags: ['alps', 'summer'], album: 'Alps 2024', date: '2024-06-01T23:30:05', camera: 'Canon EOS R5' });
  assert.deepEqual(meta['small.jpg'], { tags: ['alps', 'lake'], album: 'Alps 2024', date: '2024-06-02T08:00:00', camera: 'Sony ILCE-7M3' });
  assert.deepEqual(meta['portrait.jpg'], { tags: ['alps', 'summer'], album: 'Alps 2024', camera: 'Apple iPhone 15' });

  // the success card links to the blog's Darkroom with the short commit id
  await page.waitForSelector('#dkDone:not([hidden]) a');
  assert.equal(await page.textContent('#dkDone p'), '✓ 11 photos committed to alps-trip ' + log[0].sha.slice(0, 7) + '. The blog will rebuild in a minute or two.');
  assert.equal(await page.getAttribute('#dkDone a', 'href'), 'https://blog.example.com/darkroom/');
  assert.equal(await page.getAttribute('#dkDone a', 'rel'), 'noopener noreferrer');
  // the grid is drawn again once the post list has been read back, which may come after the card
  await page.locator('#dkGrid .dk-empty').waitFor();
  assert.equal(await page.textContent('#dkGrid'), 'No photos staged yet. Drop some above.');
  await page.waitForFunction(() => document.getElementById('dkCount').textContent === '12 photos already in this post\'s gallery');
  assert.equal(await page.textContent('#dkCommit'), 'Commit photos');
  assert.deepEqual(await axeFindings(page, { include: '#v-darkroom' }), []);
  await shot(page, 'darkroom-success-1280');
});

test('a transparent PNG becomes a JPEG on white; a hand-broken meta.json is kept until the author agrees', async (t) => {
  await github.writeFiles({ 'src/content/blog/_images/draft-notes/meta.json': '{\n  "x.jpg": { "caption": "hand" },\n}' }, 'hand edit');
  const page = await openDarkroom(t, 390);
  await page.selectOption('#dkPost', 'draft-notes');
  await page.setInputFiles('#dkFiles', [{ name: 'clear.png', mimeType: 'image/png', buffer: pngTransparent({ width: 400, height: 300 }) }]);
  await waitToast(page, 'Staged 1 photo');
  const corner = await page.evaluate(async () => {
    const img = document.querySelector('#dkGrid img');
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return [...g.getImageData(c.width - 5, 5, 1, 1).data];
  });
  assert.ok(corner.slice(0, 3).every((v) => v > 245) && corner[3] === 255, 'white where it was transparent: ' + corner);
  await page.locator('#dkGrid').scrollIntoViewIfNeeded();
  await shot(page, 'darkroom-staged-390');
  await page.locator('#dkBulk').scrollIntoViewIfNeeded();
  await shot(page, 'darkroom-bulk-390');

  page.on('dialog', (d) => d.accept());
  const head = await github.head();
  await page.click('#dkCommit');
  await page.waitForSelector('#zundDlg:not([hidden])');
  assert.equal(await page.textContent('#hdTitle'), 'This post’s meta.json can’t be read');
  await page.click('#hdCancel');
  await waitToast(page, /^Nothing was committed/);
  assert.equal(await github.head(), head, 'nothing committed');
  assert.equal(await page.locator('#dkGrid .dk-cell').count(), 1, 'the photo stays staged');
  await page.click('#dkCommit');
  await page.click('#hdOk');
  await waitToast(page, 'Committed 1 photo ✓');
  assert.deepEqual(JSON.parse(await github.show('src/content/blog/_images/draft-notes/meta.json')), { 'clear.jpg': {} });
  await page.waitForSelector('#dkDone:not([hidden])');
  assert.deepEqual(await axeFindings(page, { include: '#v-darkroom' }), []);
  await shot(page, 'darkroom-success-390');
  await page.evaluate(() => window.scrollTo(0, 0));
  await shot(page, 'darkroom-empty-390');

  // a commit the host refuses shows the error and keeps the photo staged for another try
  await page.setInputFiles('#dkFiles', [jpeg('again.jpg', { width: 200, height: 100 })]);
  await waitToast(page, 'Staged 1 photo');
  github.injectFault({ status: 422, match: 'POST /repos/author/blog/git/trees', message: 'tree refused' });
  await page.click('#dkCommit');
  await page.waitForSelector('#errOverlay:not([hidden])');
  assert.equal(await page.textContent('#errTitle'), 'Could not upload the photos');
  assert.equal(await page.locator('#dkGrid .dk-cell').count(), 1);
  assert.equal(await page.textContent('#dkCommit'), 'Commit photos');
  assert.equal(await page.isDisabled('#dkCommit'), false);
});
