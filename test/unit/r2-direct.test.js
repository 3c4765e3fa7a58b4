import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { AwsV4Signer } from 'aws4fetch';
import { makeConfig } from '../../src/seams/config.js';
import { makeR2 } from '../../src/core/r2.js';
import { startS3Standin } from '../support/s3-standin.js';

const memoryStore = () => {
  const m = new Map();
  return { getItem: (k) => (m.has(k) ? m.get(k) : null), setItem: (k, v) => m.set(k, String(v)), removeItem: (k) => m.delete(k) };
};

let s3;
before(async () => {
  s3 = await startS3Standin({ credentials: { AKIDSTANDIN: 'standin-secret' }, buckets: ['clips', 'private'], publicBuckets: ['clips'] });
});
after(() => s3.close());
beforeEach(() => s3.reset());

function setup(r2 = {}, { random = () => 0.5 } = {}) {
  const config = makeConfig(memoryStore());
  config.saveR2({
    endpoint: s3.endpoint + '/', bucket: 'clips', accessKeyId: 'AKIDSTANDIN', secretAccessKey: 'standin-secret',
    publicBase: s3.publicBase('clips'), ...r2,
  });
  const waits = [];
  const sleep = async (ms) => {
    waits.push(ms);
  };
  return { config, waits, r2: makeR2(config, { fetch: s3.fetch, sleep, random }) };
}

const clip = (bytes = 'fake mp4 bytes \u00e9', name = 'My Holiday Clip (final).MOV', type = '') => new File([bytes], name, { type });

async function rejects(promise) {
  try {
    await promise;
  } catch (err) {
    return err;
  }
  assert.fail('expected a failure');
}

test('a signed upload is accepted and the object is stored with its bytes', async () => {
  const { r2 } = setup();
  const seen = [];
  const result = await r2.upload({ file: clip(), onProgress: (f, t) => seen.push([f, t]) });
  assert.match(result.key, /^videos\/[0-9a-z]+-my-holiday-clip-final\.mov$/);
  assert.equal(result.url, s3.publicBase('clips') + '/' + result.key);
  const stored = s3.getObject('clips', result.key);
  assert.equal(stored.body.toString('utf8'), 'fake mp4 bytes \u00e9');
  assert.equal(stored.contentType, 'video/quicktime');
  assert.deepEqual(seen, [[0.05, 'Uploading…'], [1, 'Done']]);
  const [put] = s3.requests;
  assert.equal(put.method, 'PUT');
  assert.equal(put.path, '/clips/' + result.key);
  assert.equal(put.headers['x-amz-content-sha256'], 'UNSIGNED-PAYLOAD');
  assert.match(put.headers.authorization, /^AWS4-HMAC-SHA256 Credential=AKIDSTANDIN\/\d{8}\/auto\/s3\/aws4_request, SignedHeaders=host;x-amz-content-sha256;x-amz-date, Signature=[0-9a-f]{64}$/);

  const read = await r2.verifyPublicReadable(result.url);
  assert.deepEqual(read, { readable: true, status: 206 });
  assert.equal(s3.requests.at(-1).headers.range, 'bytes=0-0');
  assert.equal(s3.requests.at(-1).headers.authorization, undefined);
});

test('the stand-in refuses bad credentials and bad signatures with the store XML error', async (t) => {
  const cases = [
    [{ secretAccessKey: 'wrong-secret' }, 403, 'SignatureDoesNotMatch', 'forbidden'],
    [{ accessKeyId: 'AKIDNOBODY' }, 403, 'InvalidAccessKeyId', 'forbidden'],
    [{ bucket: 'missing' }, 404, 'NoSuchBucket', 'http'],
  ];
  for (const [given, status, code, kind] of cases) {
    await t.test(code, async () => {
      s3.requests.length = 0;
      const { r2, waits } = setup(given);
      const before = s3.objects.size;
      const err = await rejects(r2.upload({ file: clip() }));
      assert.equal(err.message, 'R2 PUT failed: ' + status);
      assert.equal(err.status, status);
      assert.match(err.detail, new RegExp(`<Code>${code}</Code>`));
      assert.equal(r2.classifyError(err).kind, kind);
      assert.equal(s3.requests.length, 1, 'no retry');
      assert.deepEqual(waits, []);
      assert.equal(s3.objects.size, before, 'nothing stored');
    });
  }
});

test('the stand-in checks the whole signature, not just its shape', async () => {
  const url = s3.endpoint + '/clips/videos/probe.mp4';
  const sign = async (opts) => {
    const signer = new AwsV4Signer({
      method: 'PUT', url, headers: { 'X-Amz-Content-Sha256': 'UNSIGNED-PAYLOAD' }, body: 'abc',
      accessKeyId: 'AKIDSTANDIN', secretAccessKey: 'standin-secret', service: 's3', region: 'auto', ...opts,
    });
    return signer.sign();
  };
  const codeOf = async (res) => /<Code>([^<]+)<\/Code>/.exec(await res.text())?.[1];

  const good = await sign();
  assert.equal((await s3.fetch(url, { method: 'PUT', headers: good.headers, body: 'abc' })).status, 200);

  const moved = await s3.fetch(url.replace('probe', 'other'), { method: 'PUT', headers: good.headers, body: 'abc' });
  assert.deepEqual([moved.status, await codeOf(moved)], [403, 'SignatureDoesNotMatch']);

  const otherRegion = await sign({ region: 'us-east-1' });
  const r1 = await s3.fetch(url, { method: 'PUT', headers: otherRegion.headers, body: 'abc' });
  assert.deepEqual([r1.status, await codeOf(r1)], [400, 'AuthorizationHeaderMalformed']);

  const stale = await sign({ datetime: '20200101T000000Z' });
  const r2 = await s3.fetch(url, { method: 'PUT', headers: stale.headers, body: 'abc' });
  assert.deepEqual([r2.status, await codeOf(r2)], [403, 'RequestTimeTooSkewed']);

  const hashed = await new AwsV4Signer({
    method: 'PUT', url, body: 'abc', accessKeyId: 'AKIDSTANDIN', secretAccessKey: 'standin-secret',
    service: 's3', region: 'auto', headers: { 'X-Amz-Content-Sha256': 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad' },
  }).sign();
  assert.equal((await s3.fetch(url, { method: 'PUT', headers: hashed.headers, body: 'abc' })).status, 200);
  const swapped = await s3.fetch(url, { method: 'PUT', headers: hashed.headers, body: 'abd' });
  assert.deepEqual([swapped.status, await codeOf(swapped)], [400, 'XAmzContentSHA256Mismatch']);

  const oddUrl = s3.endpoint + "/clips/videos/a b(1)*'\u00e9.mp4?x-id=PutObject&a=1";
  const odd = await new AwsV4Signer({
    method: 'PUT', url: oddUrl, headers: { 'X-Amz-Content-Sha256': 'UNSIGNED-PAYLOAD' }, body: 'abc',
    accessKeyId: 'AKIDSTANDIN', secretAccessKey: 'standin-secret', service: 's3', region: 'auto',
  }).sign();
  assert.equal((await s3.fetch(oddUrl, { method: 'PUT', headers: odd.headers, body: 'abc' })).status, 200);
  assert.equal(s3.getObject('clips', "videos/a b(1)*'\u00e9.mp4").body.toString(), 'abc');

  const unsigned = await s3.fetch(url, { method: 'PUT', body: 'abc' });
  assert.deepEqual([unsigned.status, await codeOf(unsigned)], [403, 'AccessDenied']);
});

test('503 three times then 200 succeeds after three jittered waits', async () => {
  const { r2, waits } = setup({}, { random: () => 0.5 });
  s3.failNext(503, 3);
  const result = await r2.upload({ file: clip('again') });
  assert.equal(s3.getObject('clips', result.key).body.toString(), 'again');
  assert.deepEqual(waits, [25, 50, 100]);
  assert.equal(s3.requests.length, 4);
  const dates = s3.requests.map((r) => r.headers.authorization);
  assert.ok(dates.every(Boolean), 'every attempt is signed');
});

test('429 is retried; after ten retries the last answer fails the upload', async () => {
  const { r2, waits } = setup({}, { random: () => 1 });
  s3.failNext(429, 1);
  await r2.upload({ file: clip() });
  assert.deepEqual(waits, [50]);

  waits.length = 0;
  s3.requests.length = 0;
  s3.failNext(500, 11);
  const err = await rejects(r2.upload({ file: clip() }));
  assert.equal(err.message, 'R2 PUT failed: 500');
  assert.equal(err.status, 500);
  assert.match(err.detail, /<Code>InternalError<\/Code>/);
  assert.equal(s3.requests.length, 11);
  assert.deepEqual(waits, Array.from({ length: 10 }, (_, i) => 50 * 2 ** i));
  assert.equal(r2.classifyError(err).kind, 'http');
});

test('403 fails at once and is classified forbidden', async () => {
  const { r2, waits } = setup({ bucket: 'private', secretAccessKey: 'not-it' });
  const err = await rejects(r2.upload({ file: clip() }));
  assert.equal(s3.requests.length, 1);
  assert.deepEqual(waits, []);
  assert.deepEqual(r2.classifyError(err).kind, 'forbidden');
});

test('configuration faults and a missing file fail before any request', async () => {
  const cases = [
    [{ endpoint: 'http://127.0.0.1:9' }, {}, 'R2 not configured: endpoint must start with https://'],
    [{ bucket: 'my clips', publicBase: '' }, {}, 'R2 not configured: bucket must not contain spaces or slashes; publicBase is required (the public URL your bucket/domain serves objects from)'],
    [{}, { file: null }, 'No file selected.'],
  ];
  for (const [given, call, message] of cases) {
    const { r2 } = setup(given);
    const seen = [];
    const err = await rejects(r2.upload({ file: clip(), onProgress: (f) => seen.push(f), ...call }));
    assert.equal(err.message, message);
    assert.equal(err.kind, 'config');
    assert.deepEqual(seen, []);
  }
  assert.equal(s3.requests.length, 0);
});

test('an unreachable endpoint fails tagged blocked', async () => {
  const { r2 } = setup({ endpoint: 'https://127.0.0.1:9' });
  const err = await rejects(r2.upload({ file: clip() }));
  assert.equal(err.kind, 'blocked');
  assert.equal(r2.classifyError(err).kind, 'blocked');
});

test('the public-read check tells readable, not readable and unknown apart', async () => {
  const { r2 } = setup();
  const { key } = await r2.upload({ file: clip() });
  s3.putObject('private', key, 'secret bytes');
  const cases = [
    ['', { readable: null, status: 0 }],
    [s3.publicBase('clips') + '/' + key, { readable: true, status: 206 }],
    [s3.publicBase('private') + '/' + key, { readable: false, status: 403 }],
    [s3.publicBase('clips') + '/videos/none.mp4', { readable: false, status: 404 }],
    ['https://127.0.0.1:9/clips/' + key, { readable: null, status: 0 }],
  ];
  for (const [url, want] of cases) assert.deepEqual(await r2.verifyPublicReadable(url), want, url);
  s3.failNext(500);
  assert.deepEqual(await r2.verifyPublicReadable(s3.publicBase('clips') + '/' + key), { readable: null, status: 500 });
});

test('configured routes and accessors read the record afresh', () => {
  const { config, r2 } = setup();
  assert.equal(r2.isConfigured(), true);
  assert.equal(r2.isWorker(), false);
  assert.equal(r2.getConfig().endpoint, s3.endpoint);
  config.saveR2({ ...config.getR2(), endpoint: 'http://plain.example' });
  assert.equal(r2.isConfigured(), false);
  config.saveR2Worker({ url: 'https://w.example', secret: 's' });
  assert.equal(r2.isConfigured(), true);
  assert.equal(r2.isWorker(), true);
  assert.deepEqual(r2.getWorker(), { url: 'https://w.example', secret: 's' });
  assert.equal(r2.safeName('A B.MP4'), 'a-b.mp4');
  assert.match(r2.key('A B.MP4'), /^videos\/[0-9a-z]+-a-b\.mp4$/);
  assert.equal(r2.corsPolicy('https://o.example').policy[0].AllowedOrigins[0], 'https://o.example');
});
