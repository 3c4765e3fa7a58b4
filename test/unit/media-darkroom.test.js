// The photo intake's rules against real EXIF bytes and the repository stand-in: camera names, safe
// names, capture times in the camera's own wall time, the batch caps, unique names, the meta.json
// merge without GPS, and the commit's stops (failed reads, a hand-broken meta.json, a cut-short listing).
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import exifr from 'exifr';
import { startGithubStandin } from '../support/github-standin.js';
import { jpegPhoto } from '../support/photo-fixtures.js';
import { makeGithub } from '../../src/seams/github.js';
import {
  MAX_PHOTOS, TEXT, commitPhotos, exifDate, makeBatch, mergeMeta, metaLine, readExif, readMeta, safeImageName, siteOrigin, tidyCamera, uniqueNames,
} from '../../src/lib/media/darkroom.js';

let host;
const folder = 'src/content/blog/_images/alps';
before(async () => {
  host = await startGithubStandin({
    files: {
      'README.md': 'hi\n',
      [folder + '/photo.jpg']: Buffer.from([0xff, 0xd8, 0xff, 0xd9]),
      [folder + '/meta.json']: JSON.stringify({ 'photo.jpg': { caption: 'Old', gps: { lat: 51.5 }, album: 'Trip' } }, null, 2),
    },
  });
});
after(() => host.close());
beforeEach(() => { host.faults.queue.length = 0; host.settings.treeLimit = null; });

const gh = () => {
  const c = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  return { getFile: c.getFile, commitMany: c.commitMany, listTree: c.listTree, listDir: c.listDir };
};
const photo = (filename, extra = {}) => ({ filename, base64: Buffer.from('jpeg:' + filename).toString('base64'), caption: '', tags: [], album: '', exif: { date: null, camera: null }, ...extra });

test('camera names and safe file names', () => {
  for (const [make, model, want] of [
    ['Canon', 'Canon EOS R5', 'Canon EOS R5'], ['SONY', 'ILCE-7M3', 'Sony ILCE-7M3'], ['', '', null], ['NIKON CORPORATION', '', 'Nikon corporation'],
    ['', 'Pixel 8', 'Pixel 8'], ['Apple', 'iPhone 15 Pro', 'Apple iPhone 15 Pro'], ['FUJIFILM', 'FUJIFILM', 'Fujifilm'], ['HMD', 'Nokia HMD X', 'Nokia HMD X'],
  ]) assert.equal(tidyCamera(make, model), want, make + '|' + model);
  for (const [name, want] of [
    ['IMG_0001.JPG', 'IMG_0001.jpg'], ['holiday photo (1).jpeg', 'holiday-photo-1.jpg'], ['C:\\pics\\a..b.png', 'a.b.png'],
    ['...', 'photo-3.jpg'], ['scan.tiff', 'scan.tiff.jpg'], ['-x-.WebP', 'x.webp'],
  ]) assert.equal(safeImageName(name, 'photo-3'), want, name);
});

test('capture times keep the camera\'s wall clock, whatever the device\'s zone', async () => {
  const zone = process.env.TZ;
  process.env.TZ = 'America/New_York';
  try {
    assert.equal(exifDate('2024:06:01 23:30:05'), '2024-06-01T23:30:05');
    assert.equal(exifDate(new Date(2024, 5, 1, 23, 30, 5)), '2024-06-01T23:30:05', 'a revived local time is not turned into UTC');
    assert.equal(exifDate('2024:13:01 10:00:00'), null);
    assert.equal(exifDate(''), null);
    const file = jpegPhoto({ width: 64, height: 48, exif: { make: 'SONY', model: 'ILCE-7M3', date: '2024:06:01 23:30:05', gps: [51.5, 0.1] } });
    const seen = [];
    const parse = async (f, opts) => { const tags = await exifr.parse(f, opts); seen.push(tags); return tags; };
    const got = await readExif(file, { parse });
    assert.deepEqual(got, { date: '2024-06-01T23:30:05', camera: 'Sony ILCE-7M3', gps: null });
    assert.deepEqual(Object.keys(seen[0]).sort(), ['DateTimeOriginal', 'Make', 'Model'], 'GPS is never read');
    assert.equal(metaLine(got), '1 Jun 2024 · Sony ILCE-7M3', 'the day does not move');
    assert.deepEqual(await readExif(jpegPhoto({ width: 8, height: 8 }), { parse }), { date: null, camera: null, gps: null });
    assert.equal(metaLine({}), TEXT.noExif);
  } finally {
    if (zone === undefined) delete process.env.TZ;
    else process.env.TZ = zone;
  }
});

test('the batch: non-photos, failures, a photo over 10 MB, the 41st photo and the busy mark', async () => {
  const toasts = [];
  const sizes = { big: 11 * 1024 * 1024 };
  const batch = makeBatch({
    toast: (t) => toasts.push(t),
    exif: async () => ({ date: '2024-06-01T10:00:00', camera: 'Canon EOS R5' }),
    resize: async (f) => {
      if (f.name === 'broken.heic') throw new Error('Couldn’t read that image.');
      return { filename: f.name.replace(/\.\w+$/, '.jpg'), base64: 'AA==', bytes: sizes[f.name.split('.')[0]] || 1000, width: 10, height: 10 };
    },
  });
  const file = (name, type = 'image/jpeg') => ({ name, type });
  assert.equal(await batch.addFiles([file('a.jpg'), file('notes.txt', 'text/plain'), file('broken.heic', ''), file('big.jpg')]), 1);
  assert.deepEqual(toasts, [
    'Skipped 1 file that aren\'t photos', 'Reading 3 photos…', 'Skipped broken.heic: Couldn’t read that image.',
    'Skipped big.jpg — too large (11.0 MB, limit 10.0 MB)', 'Staged 1 photo',
  ]);
  assert.match(batch.staged[0].id, /^dk-[0-9a-z]{7}$/);
  assert.deepEqual(batch.staged[0].exif, { date: '2024-06-01T10:00:00', camera: 'Canon EOS R5', gps: null });
  toasts.length = 0;
  const many = Array.from({ length: MAX_PHOTOS }, (_, i) => file('p' + i + '.jpg'));
  assert.equal(await batch.addFiles(many), MAX_PHOTOS - 1);
  assert.equal(batch.staged.length, MAX_PHOTOS);
  assert.equal(toasts.at(-1), 'Batch full (40 photos / 40.0 MB) — commit these, then add the rest.');
  batch.busy = true;
  toasts.length = 0;
  assert.equal(await batch.addFiles(file('late.jpg')), 0);
  assert.deepEqual(toasts, [TEXT.busy]);
  batch.busy = false;
  batch.clear();
  assert.ok(batch.tagAll(' sea, sand ,sea,'));
  assert.equal(batch.albumAll('  '), false);
});

test('names are unique against the gallery and each other, ignoring case; the merge drops gps and keeps the rest', () => {
  assert.deepEqual(uniqueNames(['photo.jpg', 'photo.jpg', 'PHOTO-2.JPG', 'x.jpg'], ['Photo.jpg']), ['photo-2.jpg', 'photo-3.jpg', 'PHOTO-2-2.JPG', 'x.jpg']);
  const merged = mergeMeta(
    { 'old.jpg': { caption: 'Kept', gps: { lat: 1 }, album: 'A' }, 'b.jpg': { caption: 'B' } },
    [
      { name: 'b.jpg', photo: photo('b.jpg') },
      { name: 'new.jpg', photo: photo('new.jpg') },
      { name: 'c.jpg', photo: photo('c.jpg', { caption: ' Sunset ', tags: ['sea', ' sea ', ''], exif: { date: '2024-06-01T10:00:00', camera: 'Canon EOS R5', gps: { lat: 9 } } }) },
    ],
  );
  assert.deepEqual(merged, {
    'old.jpg': { caption: 'Kept', album: 'A' }, 'b.jpg': { caption: 'B' }, 'new.jpg': {},
    'c.jpg': { caption: 'Sunset', tags: ['sea'], date: '2024-06-01T10:00:00', camera: 'Canon EOS R5' },
  });
  assert.deepEqual(readMeta('{"a.jpg": {"caption": "x"},}').broken !== undefined, true, 'a trailing comma');
  assert.ok(readMeta('[1]').broken);
  assert.deepEqual(readMeta(''), { meta: {} });
  assert.deepEqual(readMeta(null), { meta: {} });
  assert.equal(siteOrigin('blog.example.com/x'), 'https://blog.example.com');
  assert.equal(siteOrigin(''), '');
});

test('one commit with unique names and a merged meta.json; a failed meta.json read commits nothing', async () => {
  const before = await host.head();
  host.injectFault({ status: 502, match: 'GET /contents/' + folder + '/meta.json', times: 1 });
  await assert.rejects(commitPhotos({ gh: gh(), slug: 'alps', photos: [photo('photo.jpg')] }), (e) => e.name === 'CommitStopped' && /meta\.json/.test(e.message));
  assert.equal(await host.head(), before, 'nothing was committed');

  host.injectFault({ status: 502, match: 'GET /repos/author/blog/git/ref', times: 1 });
  await assert.rejects(commitPhotos({ gh: gh(), slug: 'alps', photos: [photo('photo.jpg')] }), (e) => e.message === TEXT.listFailed);
  assert.equal(await host.head(), before);

  const res = await commitPhotos({ gh: gh(), slug: 'alps', photos: [photo('photo.jpg', { caption: 'New one' }), photo('photo.jpg')] });
  assert.deepEqual(res.names, ['photo-2.jpg', 'photo-3.jpg']);
  assert.equal((await host.log())[0].subject, 'studio: add 2 photos to alps');
  const meta = await host.show(folder + '/meta.json');
  assert.equal(meta, JSON.stringify({ 'photo.jpg': { caption: 'Old', album: 'Trip' }, 'photo-2.jpg': { caption: 'New one' }, 'photo-3.jpg': {} }, null, 2));
  assert.equal((await host.showBytes(folder + '/photo-2.jpg')).toString(), 'jpeg:photo.jpg');
  assert.equal(res.commit, await host.head());
});

test('a hand-broken meta.json is kept unless the author agrees to replace it', async () => {
  const broken = '{\n  "photo.jpg": { "caption": "Old" },\n}';
  await host.writeFiles({ [folder + '/meta.json']: broken }, 'hand edit');
  const head = await host.head();
  const asked = [];
  await assert.rejects(commitPhotos({ gh: gh(), slug: 'alps', photos: [photo('z.jpg')], askReplace: async (why) => { asked.push(why); return false; } }),
    (e) => e.name === 'CommitStopped');
  assert.equal(asked.length, 1);
  assert.equal(await host.head(), head);
  assert.equal(await host.show(folder + '/meta.json'), broken, 'kept as it was');
  await commitPhotos({ gh: gh(), slug: 'alps', photos: [photo('z.jpg', { caption: 'Zed' })], askReplace: async () => true });
  assert.deepEqual(JSON.parse(await host.show(folder + '/meta.json')), { 'z.jpg': { caption: 'Zed' } });
});

test('a listing cut short lists the folder itself, so no existing photo is overwritten', async () => {
  const files = {};
  for (let i = 0; i < 30; i += 1) files['src/content/blog/_images/aaa/' + i + '.jpg'] = 'x' + i;
  files['src/content/blog/_images/zzz/shot.jpg'] = Buffer.from([1, 2, 3]);
  await host.writeFiles(files, 'many files');
  host.settings.treeLimit = 10;
  const cut = await gh().listTree('src/content/blog/_images/zzz');
  assert.ok(cut.truncated && !cut.some((e) => e.path.endsWith('shot.jpg')), 'the cut listing hides the photo');
  const res = await commitPhotos({ gh: gh(), slug: 'zzz', photos: [photo('shot.jpg')] });
  assert.deepEqual(res.names, ['shot-2.jpg']);
  assert.deepEqual([...(await host.showBytes('src/content/blog/_images/zzz/shot.jpg'))], [1, 2, 3], 'the old photo is untouched');
});
