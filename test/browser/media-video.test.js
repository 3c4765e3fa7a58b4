// Video in Chromium against the S3 stand-in (every PUT signature-checked) and the upload worker:
// clip and poster uploaded from the block picker, the HEVC and .mov warnings, an undecodable clip
// with the placeholder poster, the private-bucket warning, a poster that never uploads, the storage
// gate, the block's Replace, and the library listing, copying and inserting into a post.
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startS3Standin } from '../support/s3-standin.js';
import { startUploadWorkerStandin } from '../support/upload-worker-standin.js';
import { newPost, postFiles } from '../support/editor-page.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { clearToasts, shot, toasts, waitToast } from '../support/media-page.js';
import { hevcTagged, jpegSize, recordClip, undecodable } from '../support/video-fixtures.js';

let server;
let browser;
let github;
let s3;
let worker;
let clip;
const CREDS = { AKIDSTANDIN: 'standin-secret' };

before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ files: postFiles() })]);
  s3 = await startS3Standin({ credentials: CREDS, buckets: ['clips'], corsOrigins: [server.url] });
  worker = await startUploadWorkerStandin({ store: s3, bucket: 'clips', corsOrigins: [server.url] });
  const page = await browser.newPage();
  await page.goto(server.url + '/app/');
  clip = await recordClip(page, 2);
  await page.close();
});
after(async () => {
  await browser?.close();
  await worker?.close();
  await s3?.close();
  await Promise.all([server?.close(), github?.close()]);
});
beforeEach(() => s3.reset());

const direct = () => ({ endpoint: s3.endpoint, bucket: 'clips', accessKeyId: 'AKIDSTANDIN', secretAccessKey: CREDS.AKIDSTANDIN, publicBase: s3.publicBase('clips') });

async function open(t, { r2 = direct(), width = 1280, editor = true } = {}) {
  const { page } = await openSignedIn(t, {
    browser, server, github, record: r2 ? { r2 } : {}, viewport: { width, height: width < 900 ? 844 : 900 },
    permissions: ['clipboard-read', 'clipboard-write'], contextOptions: { ignoreHTTPSErrors: true },
  });
  await page.reload();
  await page.waitForSelector('#v-getting-started.on');
  if (editor) await newPost(page);
  return page;
}

const docBlocks = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.doc.blocks)));
const objectAt = (url) => s3.getObject('clips', decodeURIComponent(new URL(url).pathname.split('/').slice(2).join('/')));

async function insertClip(page, file) {
  await page.click('#blockList .adddiv.last .add-btn');
  const chooser = page.waitForEvent('filechooser');
  await page.click('.bp-tile[data-type="video"]');
  await (await chooser).setFiles(file);
}

test('an MP4 goes up with its poster, signed; a private bucket warns; the block plays it and can replace it', async (t) => {
  const page = await open(t);
  await insertClip(page, { name: 'Holiday clip.mp4', mimeType: 'video/mp4', buffer: clip });
  await waitToast(page, 'Video added ✓');
  const all = await toasts(page);
  assert.ok(all.includes('Video uploaded, but visitors may not be able to load it — enable public access in R2 (bucket → Settings) or add a custom domain, then re-check'), all.join('\n'));
  assert.ok(!all.some((x) => /HEVC|QuickTime|may not play/.test(x)), 'no format warning for a playable clip');
  const video = (await docBlocks(page)).find((b) => b.type === 'video');
  assert.match(video.url, new RegExp('^' + s3.publicBase('clips') + '/videos/[0-9a-z]+-holiday-clip\\.mp4$'));
  assert.match(video.poster, /\/videos\/[0-9a-z]+-holiday-clip-poster\.jpg$/);
  assert.deepEqual([video.caption, video.alt], ['', '']);
  const puts = s3.requests.filter((r) => r.method === 'PUT');
  assert.equal(puts.length, 2, 'clip then poster');
  for (const r of puts) assert.match(String(r.headers.authorization), /^AWS4-HMAC-SHA256 Credential=AKIDSTANDIN\/\d{8}\/auto\/s3\/aws4_request/);
  assert.ok(Buffer.compare(objectAt(video.url).body, clip) === 0, 'the clip is stored as picked');
  const poster = objectAt(video.poster);
  assert.equal(poster.contentType, 'image/jpeg');
  assert.deepEqual(jpegSize(poster.body), { width: 320, height: 180 }, 'a captured frame at the clip\'s own size');
  assert.equal(await page.locator('#videoUploadPill').count(), 0, 'the pill is gone');

  const blockCard = page.locator('#blockList .block[data-type="video"]');
  assert.equal(await blockCard.locator('video').getAttribute('src'), video.url);
  assert.equal(await blockCard.locator('.be-reuse').textContent(), '↪ On your R2: ' + video.url);
  await blockCard.locator('input').first().fill('Waves at dusk');
  assert.equal((await docBlocks(page)).find((b) => b.type === 'video').caption, 'Waves at dusk');
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);

  s3.makePublic('clips');
  await clearToasts(page);
  const chooser = page.waitForEvent('filechooser');
  await blockCard.locator('button:has-text("Replace video")').click();
  await (await chooser).setFiles({ name: 'second.mp4', mimeType: 'video/mp4', buffer: clip });
  await waitToast(page, 'Video ready ✓');
  assert.ok(!(await toasts(page)).some((x) => x.startsWith('Video uploaded, but')), 'a public bucket gives no warning');
  assert.match((await docBlocks(page)).find((b) => b.type === 'video').url, /-second\.mp4$/);
});

test('HEVC and .mov clips warn and still upload with a captured poster; an undecodable clip gets the placeholder', async (t) => {
  const page = await open(t);
  const hevc = hevcTagged(clip);
  assert.ok(hevc.length > 256 * 1024 && !hevc.subarray(0, 256 * 1024).includes('hvcC'), 'the tag sits only in the last bytes');
  await insertClip(page, { name: 'IMG_0420.mp4', mimeType: 'video/mp4', buffer: hevc });
  await waitToast(page, 'Video added ✓');
  assert.ok((await toasts(page)).includes('This video is HEVC (H.265) — most browsers can’t play it. Export it as MP4 (H.264) so all visitors can watch.'));
  let v = (await docBlocks(page)).filter((b) => b.type === 'video').at(-1);
  assert.deepEqual(jpegSize(objectAt(v.poster).body), { width: 320, height: 180 }, 'captured, not the placeholder');

  await clearToasts(page);
  await insertClip(page, { name: 'harbour.MOV', mimeType: 'video/quicktime', buffer: clip });
  await waitToast(page, 'Video added ✓');
  assert.ok((await toasts(page)).includes('This is a QuickTime .mov — many browsers won’t play it. Export as MP4 (H.264) so all visitors can watch.'));
  v = (await docBlocks(page)).filter((b) => b.type === 'video').at(-1);
  assert.match(v.url, /-harbour\.mov$/);
  assert.equal(objectAt(v.url).contentType, 'video/quicktime');

  await clearToasts(page);
  await insertClip(page, { name: 'broken.mp4', mimeType: 'video/mp4', buffer: undecodable() });
  await waitToast(page, 'Video added ✓');
  assert.ok((await toasts(page)).includes('This file may not play in all browsers — export as MP4 (H.264) for safety'));
  v = (await docBlocks(page)).filter((b) => b.type === 'video').at(-1);
  assert.match(v.poster, /-broken-poster\.jpg$/);
  assert.deepEqual(jpegSize(objectAt(v.poster).body), { width: 1280, height: 720 }, 'the placeholder poster');
  await shot(page, 'video-blocks-1280');
});

test('a poster that will not upload is tried twice, and the dialog says where the clip is', async (t) => {
  const page = await open(t);
  let posterTries = 0;
  await page.route(/-poster\.jpg$/, (route) => {
    if (route.request().method() === 'PUT') posterTries += 1;
    return route.abort('connectionreset');
  });
  const before = (await docBlocks(page)).length;
  await insertClip(page, { name: 'lost.mp4', mimeType: 'video/mp4', buffer: clip });
  await page.waitForSelector('#errOverlay:not([hidden])');
  const dialog = await page.textContent('#errOverlay');
  assert.equal(posterTries, 2, 'once more after the first failure');
  assert.match(dialog, /Video upload failed/);
  const stored = [...s3.objects.keys()].find((k) => /-lost\.mp4$/.test(k));
  assert.ok(stored, 'the clip reached the bucket');
  assert.ok(dialog.includes(s3.publicBase('clips') + '/' + stored.slice('clips/'.length)), 'the dialog names the clip\'s address');
  assert.equal((await docBlocks(page)).length, before, 'no block was added');
});

test('a bucket that refuses the key (403): the dialog leads with the storage\'s own message, at both widths', async (t) => {
  for (const width of [1280, 390]) {
    const page = await open(t, { r2: { ...direct(), secretAccessKey: 'not-the-secret' }, width });
    const before = (await docBlocks(page)).length;
    await insertClip(page, { name: 'harbour.mp4', mimeType: 'video/mp4', buffer: clip });
    await page.waitForSelector('#errOverlay:not([hidden])');
    assert.equal(await page.textContent('#errTitle'), 'Video upload failed');
    assert.equal(await page.textContent('#errMsg'),
      'R2 rejected the upload (403) — check the access key has write access to this bucket, and that the bucket name + endpoint are correct.');
    assert.doesNotMatch(await page.textContent('#errOverlay'), /GitHub token|Authentication failed/);
    assert.deepEqual(await axeFindings(page, { include: '#errOverlay' }), []);
    await shot(page, 'video-403-' + width);
    assert.equal((await docBlocks(page)).length, before, 'no block was added');
    assert.equal([...s3.objects.keys()].some((k) => k.endsWith('-harbour.mp4')), false, 'nothing reached the bucket');
  }
});

test('without storage the Video tile asks, and "Open Settings" lands on the endpoint field', async (t) => {
  const page = await open(t, { r2: null });
  await page.click('#blockList .adddiv.last .add-btn');
  await page.click('.bp-tile[data-type="video"]');
  await page.waitForSelector('#zundDlg:not([hidden])');
  assert.equal(await page.textContent('#hdTitle'), 'Video needs storage set up.');
  assert.equal(await page.textContent('#hdText'), 'Videos are served from your own Cloudflare R2 bucket. Save your draft and open Settings?');
  assert.equal(await page.textContent('#hdCancel'), 'Stay');
  await page.click('#hdOk');
  await page.waitForFunction(() => document.activeElement?.id === 'r2Endpoint');
  assert.ok(await page.isVisible('#v-video-storage.on'));
  assert.equal(await page.textContent('#subnav [aria-current="page"]'), 'Video storage');
});

test('the library lists the bucket, plays, copies the address and the embed, and inserts into the open post', async (t) => {
  s3.objects.clear();
  s3.putObject('clips', 'videos/lb2x1a9k0001-sunset-walk.mp4', clip, 'video/mp4');
  s3.putObject('clips', 'videos/abc-notes.txt', Buffer.from('x'));
  s3.makePublic('clips');
  const r2 = { ...direct(), worker: { url: worker.url, secret: worker.secret } };
  for (const width of [390, 1280]) {
    const page = await open(t, { r2, width, editor: false });
    await page.click('#nav [data-section="media"]');
    await page.click('#subnav [data-subv="video"]');
    await page.waitForSelector('#vlList .vl-card');
    assert.equal(await page.textContent('#vlList .vl-note'), '1 video — tap Insert to drop one into the current post\'s Video block, or copy its URL / embed code.');
    assert.equal(await page.textContent('#vlList .vl-title'), 'sunset walk');
    assert.deepEqual(await axeFindings(page, { include: '#v-video' }), []);
    await shot(page, 'video-library-' + width);
    if (width === 390) continue;
    const url = s3.publicBase('clips') + '/videos/lb2x1a9k0001-sunset-walk.mp4';
    await page.click('#vlList button:has-text("Copy URL")');
    await waitToast(page, 'Video URL copied ✓');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), url);
    await page.click('#vlList button:has-text("Copy embed")');
    await waitToast(page, 'Embed code copied ✓');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
      '<video src="' + url + '" controls playsinline preload="metadata" title="sunset walk" style="width:100%"></video>');
    await page.click('#vlList button:has-text("Insert into post")');
    await waitToast(page, 'Open a post in the editor first, then Insert');
    await page.click('#vlList .vl-thumb');
    await page.waitForSelector('#vlList video.vl-player');

    await newPost(page);
    await page.evaluate(() => window.addBlock('quote'));
    const first = (await docBlocks(page))[0].id;
    await page.evaluate((id) => window.selectBlock(id), first);
    await page.evaluate(() => window.openView('video'));
    await page.waitForSelector('#vlList .vl-card');
    // the selection is gone from the post by the time Insert runs: the block goes to the end
    await page.evaluate(() => { window.doc.blocks.splice(0, 1); });
    await page.click('#vlList button:has-text("Insert into post")');
    await waitToast(page, 'Video block added — review and publish the post');
    assert.ok(await page.isVisible('#v-editor.on'));
    const blocks = await docBlocks(page);
    const added = blocks.at(-1);
    assert.deepEqual({ ...added, id: 'x' }, { id: 'x', type: 'embed', provider: 'video', videoId: '', src: url, poster: '', title: 'sunset walk', caption: '' });
  }
});

test('the library explains itself without a worker, when the listing fails, and when the bucket is empty', async (t) => {
  const page = await open(t, { editor: false });
  await page.evaluate(() => window.openView('video'));
  await page.waitForSelector('#vlList .vl-explain');
  assert.match(await page.textContent('#vlList'), /^Set up video storage to see your clips here\./);
  const r2 = { ...direct(), worker: { url: worker.url, secret: worker.secret } };
  const page2 = await open(t, { r2, editor: false });
  worker.script('list', { status: 500, json: { error: 'down' } });
  await page2.evaluate(() => window.openView('video'));
  await page2.waitForSelector('#vlList .vl-explain');
  assert.match(await page2.textContent('#vlList'), /^Couldn't list your videos\./);
  s3.objects.clear();
  await page2.evaluate(() => window.initVideoLibrary());
  await page2.waitForFunction(() => document.getElementById('vlList').textContent.startsWith('No videos yet.'));
});
