import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { makeConfig } from '../../src/seams/config.js';
import { makeR2 } from '../../src/core/r2.js';
import { startS3Standin } from '../support/s3-standin.js';
import { startUploadWorkerStandin, TINY_PNG } from '../support/upload-worker-standin.js';

const memoryStore = () => {
  const m = new Map();
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
};

let s3;
let worker;
before(async () => {
  s3 = await startS3Standin({ buckets: ['clips'], publicBuckets: ['clips'] });
  worker = await startUploadWorkerStandin({ secret: 'upload-secret', store: s3, bucket: 'clips' });
});
after(async () => {
  await worker.close();
  await s3.close();
});
beforeEach(() => {
  s3.reset();
  s3.objects.clear();
  worker.requests.length = 0;
});

function setup({ url = worker.url + '/', secret = 'upload-secret', publicBase = s3.publicBase('clips') } = {}) {
  const config = makeConfig(memoryStore());
  config.saveR2({ publicBase });
  config.saveR2Worker({ url, secret });
  return { config, r2: makeR2(config, { fetch: worker.fetch, sleep: async () => assert.fail('worker route never waits') }) };
}

async function rejects(promise) {
  try {
    await promise;
  } catch (err) {
    return err;
  }
  assert.fail('expected a failure');
}

test('the worker route stores the clip in the bucket under the key it was given', async () => {
  const { r2 } = setup();
  assert.equal(r2.isWorker(), true);
  assert.equal(r2.isConfigured(), true);
  const seen = [];
  const result = await r2.upload({ file: new File(['worker bytes'], 'Sunset.webm'), onProgress: (f, t) => seen.push([f, t]) });
  assert.match(result.key, /^videos\/[0-9a-z]+-sunset\.webm$/);
  assert.equal(result.url, s3.publicBase('clips') + '/' + result.key);
  assert.deepEqual(seen, [[0.05, 'Uploading…'], [1, 'Done']]);
  const [put] = worker.requests;
  assert.deepEqual([put.method, put.path, put.headers.authorization, put.headers['x-key'], put.headers['content-type']],
    ['PUT', '/', 'Bearer upload-secret', result.key, 'video/webm']);
  assert.equal(s3.getObject('clips', result.key).body.toString(), 'worker bytes');
  assert.deepEqual(await r2.verifyPublicReadable(result.url), { readable: true, status: 206 });
  assert.equal(s3.requests.length, 1, 'only the public read went to the store');
});

test('worker upload failures carry their kind or status', async () => {
  const wrong = setup({ secret: 'not-the-secret' });
  const refused = await rejects(wrong.r2.upload({ file: new File(['x'], 'a.mp4') }));
  assert.equal(refused.message, 'Worker upload failed: 401');
  assert.equal(refused.status, 401);
  assert.match(refused.detail, /Unauthorised/);
  assert.equal(wrong.r2.classifyError(refused).message, 'R2 returned 401. {"error":"Unauthorised"}');
  assert.equal(s3.objects.size, 0);

  const { r2 } = setup();
  assert.equal((await rejects(r2.upload({}))).message, 'No file selected.');

  worker.script('put', { drop: true });
  const dropped = await rejects(r2.upload({ file: new File(['x'], 'a.mp4') }));
  assert.equal(dropped.kind, 'blocked');
  assert.equal(r2.classifyError(dropped).kind, 'blocked');
});

test('a plain-http worker address is refused before the secret is sent', async () => {
  const { config, r2 } = setup({ url: 'http://127.0.0.1:9' });
  const before = worker.requests.length;
  const upload = await rejects(r2.upload({ file: new File(['x'], 'a.mp4') }));
  assert.equal(upload.message, 'Worker not configured: Worker URL must start with https://');
  assert.equal(upload.kind, 'config');
  const list = await rejects(r2.listVideos());
  assert.equal(list.message, 'Worker list not configured: Worker URL must start with https://');
  const image = await rejects(r2.image({ prompt: 'a cat' }));
  assert.equal(image.message, 'Image Worker not configured: Worker URL must start with https://');
  assert.equal(worker.requests.length, before);

  config.saveR2({ publicBase: 'http://media.example' });
  config.saveR2Worker({ url: worker.url, secret: '' });
  const mixed = await rejects(makeR2(config, { fetch: worker.fetch }).upload({ file: new File(['x'], 'a.mp4') }));
  assert.equal(mixed.message, 'Worker not configured: publicBase must start with https://');
});

test('the listing keeps video keys, newest first, as library entries', async (t) => {
  const { r2 } = setup();
  await t.test('from the bucket through the worker', async () => {
    s3.putObject('clips', 'videos/lb2x1a9k0001-sunset.mp4', '12345');
    s3.putObject('clips', 'videos/abc-notes.txt', 'x');
    const list = await r2.listVideos();
    assert.deepEqual(list.map((e) => [e.title, e.size, e.local, e.posterUrl, e.durationS]), [['sunset', 5, false, '', null]]);
    assert.equal(list[0].src, s3.publicBase('clips') + '/videos/lb2x1a9k0001-sunset.mp4');
    assert.equal(list[0].publicUrl, list[0].src);
    assert.equal(worker.requests.at(-1).path, '/list');
    assert.equal(worker.requests.at(-1).headers.authorization, 'Bearer upload-secret');
  });
  await t.test('array and object shapes, odd rows and sort order', async () => {
    const rows = [
      { key: 'videos/k1-old.MOV', size: 1, uploaded: '2024-01-01T00:00:00Z' },
      { key: 'videos/k2-new_one.webm', size: '7', uploaded: '2025-06-01T00:00:00Z' },
      { key: 'videos/k3-when.mkv', uploaded: 'not a date' },
      { key: 'videos/k4-mid.avi', size: 3, uploaded: '2024-06-01T00:00:00Z' },
      { key: '' }, null, 'videos/x.mp4', { key: 'videos/k5-pic.jpg' }, { key: 'videos/noext' },
    ];
    for (const json of [rows, { videos: rows }]) {
      worker.script('list', { json });
      const list = await r2.listVideos();
      assert.deepEqual(list.map((e) => [e.title, e.size, e.uploaded]), [
        ['new one', null, '2025-06-01T00:00:00Z'], ['mid', 3, '2024-06-01T00:00:00Z'],
        ['old', 1, '2024-01-01T00:00:00Z'], ['when', null, 'not a date'],
      ]);
    }
    worker.script('list', { raw: 'not json' });
    assert.deepEqual(await r2.listVideos(), []);
    worker.script('list', { json: { videos: 'nope' } });
    assert.deepEqual(await r2.listVideos(), []);
  });
  await t.test('failures', async () => {
    worker.script('list', { status: 502, json: { error: 'bucket binding missing' } });
    const err = await rejects(r2.listVideos());
    assert.deepEqual([err.message, err.status], ['Worker list failed: 502', 502]);
    assert.match(err.detail, /bucket binding missing/);
    worker.script('list', { drop: true });
    assert.equal((await rejects(r2.listVideos())).kind, 'blocked');
    const bare = makeR2(makeConfig(memoryStore()), { fetch: worker.fetch });
    const none = await rejects(bare.listVideos());
    assert.deepEqual([none.message, none.kind], ['Worker list not configured', 'config']);
  });
});

test('image generation through the worker', async (t) => {
  const { r2 } = setup({ publicBase: '' });
  assert.equal(r2.isImageWorker(), true);
  assert.equal(r2.isWorker(), false, 'uploads need the public base, images do not');
  await t.test('answers', async () => {
    assert.deepEqual(await r2.image({ prompt: 'a lighthouse' }), { base64: TINY_PNG, mimeType: 'image/png' });
    const sent = worker.requests.at(-1);
    assert.deepEqual([sent.method, sent.path, sent.headers['content-type'], JSON.parse(sent.body)],
      ['POST', '/image', 'application/json', { prompt: 'a lighthouse' }]);
    worker.script('image', { json: { base64: 'QUJD', mimeType: 'image/webp' } });
    assert.deepEqual(await r2.image({ prompt: 'x' }), { base64: 'QUJD', mimeType: 'image/webp' });
    worker.script('image', { json: { image: 'QUJD' } });
    assert.deepEqual(await r2.image({ prompt: 'x' }), { base64: 'QUJD', mimeType: 'image/png' });
  });
  await t.test('failures', async () => {
    const cases = [
      [{ status: 500, json: { error: 'model overloaded' } }, 'model overloaded', { status: 500 }],
      [{ status: 503, raw: 'gateway' }, 'Worker image failed: 503', { status: 503 }],
      [{ status: 200, json: { error: 'safety filter' } }, 'safety filter', { kind: 'image' }],
      [{ status: 200, json: {} }, 'No image came back — try a different prompt.', { kind: 'image' }],
      [{ status: 200, raw: '<html>' }, 'No image came back — try a different prompt.', { kind: 'image' }],
      [{ drop: true }, null, { kind: 'blocked' }],
    ];
    for (const [answer, message, fields] of cases) {
      worker.script('image', answer);
      const err = await rejects(r2.image({ prompt: 'x' }));
      if (message) assert.equal(err.message, message);
      for (const [k, v] of Object.entries(fields)) assert.equal(err[k], v, `${message} ${k}`);
    }
    const before = worker.requests.length;
    assert.equal((await rejects(r2.image({ prompt: '   ' }))).message, 'Give me a prompt to work with.');
    const bare = makeR2(makeConfig(memoryStore()), { fetch: worker.fetch });
    assert.equal(bare.isImageWorker(), false);
    const none = await rejects(bare.image({ prompt: 'x' }));
    assert.deepEqual([none.message, none.kind], ['Image Worker not configured: set the Worker URL + secret in Settings.', 'config']);
    assert.equal(worker.requests.length, before);
  });
});
