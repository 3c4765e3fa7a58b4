import { test } from 'node:test';
import assert from 'node:assert/strict';
import { safeName, contentTypeFor, titleFromKey, validateR2Config, validateWorkerConfig, classifyR2Error, buildCorsPolicy } from '../../src/core/r2.js';
import { makeKeyMaker } from '../../src/core/r2/keys.js';

test('safeName keeps a tidy stem and extension', () => {
  const cases = [
    ['My Holiday Clip (final).MOV', 'my-holiday-clip-final.mov'],
    ['.mov', 'mov'],
    ['!!!', 'video'],
    ['!!!.mp4', 'video.mp4'],
    ['  C:\\clips\\Day 1.mp4 ', 'day-1.mp4'],
    ['a/b/clip.tar.GZ', 'clip-tar.gz'],
    ['clip.m*p$4', 'clip.mp4'],
    ['clip.abcdefghijk', 'clip.abcdefgh'],
    ['clip.%%', 'clip'],
    ['x'.repeat(100) + '.webm', 'x'.repeat(80) + '.webm'],
    ['frame-poster.jpg', 'frame-poster.jpg'],
    ['', 'video'],
  ];
  for (const [name, want] of cases) assert.equal(safeName(name), want, name);
});

test('keys carry time, random and sequence characters and stay distinct within one millisecond', () => {
  const key = makeKeyMaker({ now: () => 1700000000000, random: () => 0 });
  const a = key('Sunset.mp4');
  const b = key('Sunset.mp4');
  assert.equal(a, 'videos/' + (1700000000000).toString(36) + '0000' + '0000' + '-sunset.mp4');
  assert.equal(b, 'videos/' + (1700000000000).toString(36) + '0000' + '0001' + '-sunset.mp4');
  const wide = makeKeyMaker({ now: () => 0, random: () => 0.999999999 });
  assert.match(wide('a.mp4'), /^videos\/0zzzz0000-a\.mp4$/);
});

test('the key sequence wraps at 36 to the power 4', () => {
  const key = makeKeyMaker({ now: () => 0, random: () => 0 });
  let last;
  for (let i = 0; i < 36 ** 4; i++) last = key('a');
  assert.equal(last, 'videos/00000zzzz-a');
  assert.equal(key('a'), 'videos/000000000-a');
});

test('content type comes from the file, else its extension', () => {
  const cases = [
    [{ name: 'a.mov', type: 'video/x-custom' }, 'video/x-custom'],
    [{ name: 'a.MP4' }, 'video/mp4'], [{ name: 'a.m4v' }, 'video/mp4'], [{ name: 'a.mov' }, 'video/quicktime'],
    [{ name: 'a.webm' }, 'video/webm'], [{ name: 'a.ogg' }, 'video/ogg'], [{ name: 'a.ogv' }, 'video/ogg'],
    [{ name: 'a.mkv' }, 'application/octet-stream'], [{ name: 'mp4' }, 'application/octet-stream'],
  ];
  for (const [file, want] of cases) assert.equal(contentTypeFor(file), want, file.name);
});

test('titles drop the key prefix and extension', () => {
  assert.equal(titleFromKey('videos/lb2x1a9k0001-sunset.mp4'), 'sunset');
  assert.equal(titleFromKey('videos/lb2x1a9k0001-my_big--day.webm'), 'my big day');
  assert.equal(titleFromKey('videos/lb2x1a9k0001-.mp4'), 'Video');
  assert.equal(titleFromKey('plain.mov'), 'plain');
});

const good = {
  endpoint: 'https://acct.r2.cloudflarestorage.com/', bucket: ' clips ', accessKeyId: ' AK ',
  secretAccessKey: ' SK ', publicBase: 'https://media.example.org//',
};

test('direct settings are normalised and checked in order', () => {
  const ok = validateR2Config(good);
  assert.equal(ok.ok, true);
  assert.deepEqual(ok.config, {
    endpoint: 'https://acct.r2.cloudflarestorage.com', bucket: 'clips', accessKeyId: 'AK',
    secretAccessKey: 'SK', publicBase: 'https://media.example.org',
  });
  assert.equal(validateR2Config({ ...good, endpoint: 'HTTPS://acct.example' }).ok, true);

  const empty = validateR2Config({});
  assert.equal(empty.ok, false);
  assert.equal(empty.errors.length, 5);
  assert.match(empty.errors[0], /^endpoint is required \(e\.g\. https:\/\/.+\)$/);
  assert.deepEqual(empty.errors.slice(1), [
    'bucket is required', 'accessKeyId is required', 'secretAccessKey is required',
    'publicBase is required (the public URL your bucket/domain serves objects from)',
  ]);
  const bad = validateR2Config({ ...good, endpoint: 'http://acct.example', bucket: 'my clips', publicBase: 'http://media' });
  assert.deepEqual(bad.errors, ['endpoint must start with https://', 'bucket must not contain spaces or slashes', 'publicBase must start with https://']);
  assert.deepEqual(validateR2Config({ ...good, bucket: 'a/b' }).errors, ['bucket must not contain spaces or slashes']);
  assert.deepEqual(validateR2Config({ ...good, endpoint: 'https://' }).errors, ['endpoint must start with https://']);
});

test('worker settings are checked in order', () => {
  const ok = validateWorkerConfig({ worker: { url: 'https://w.example.dev/', secret: ' s ' }, publicBase: 'https://m.example/' });
  assert.deepEqual(ok, { ok: true, errors: [], config: { worker: { url: 'https://w.example.dev', secret: 's' }, publicBase: 'https://m.example' } });
  const empty = validateWorkerConfig({});
  assert.match(empty.errors[0], /^Worker URL is required \(.*https:\/\/.*workers\.dev.*\)$/);
  assert.deepEqual(empty.errors.slice(1), [
    'Worker secret is required (the UPLOAD_SECRET you set on the Worker)',
    'publicBase is required (the public URL your bucket serves objects from)',
  ]);
  assert.deepEqual(validateWorkerConfig({ worker: { url: 'http://w.example', secret: 's' }, publicBase: 'http://m' }).errors,
    ['Worker URL must start with https://', 'publicBase must start with https://']);
});

test('the CORS policy names the page origin', () => {
  const { origin, policy, json } = buildCorsPolicy('https://studio.example');
  assert.equal(origin, 'https://studio.example');
  assert.deepEqual(policy, [{ AllowedOrigins: ['https://studio.example'], AllowedMethods: ['PUT', 'GET'], AllowedHeaders: ['*'], ExposeHeaders: ['ETag'], MaxAgeSeconds: 3600 }]);
  assert.equal(json, JSON.stringify(policy, null, 2));
  assert.match(json, /\n {4}"AllowedOrigins"/);
});

test('errors are classified by status, then by the look of the message', () => {
  const err = (message, fields = {}) => Object.assign(new Error(message), fields);
  const cases = [
    [err('R2 PUT failed: 403', { status: 403, detail: 'x' }), 'forbidden', /^R2 rejected the upload \(403\) — check the access key/],
    [err('R2 PUT failed: 404', { status: 404, detail: ' <Error>NoSuchBucket</Error>  ' }), 'http', /^R2 returned 404\. <Error>NoSuchBucket<\/Error>$/],
    [err('x', { status: 500 }), 'http', /^R2 returned 500\.$/],
    [new TypeError('Failed to fetch'), 'blocked', /^Upload blocked — your network may be filtering Cloudflare R2/],
    [err('NetworkError when attempting to fetch resource.'), 'blocked', /^Upload blocked/],
    [err('Load failed'), 'blocked', /^Upload blocked/],
    [err('net::ERR_CONNECTION_RESET'), 'blocked', /^Upload blocked/],
    [err('TLS handshake timeout'), 'blocked', /^Upload blocked/],
    [err('fetch failed', { kind: 'blocked' }), 'blocked', /^Upload blocked/],
    [err('No file selected.', { kind: 'config' }), 'unknown', /^No file selected\.$/],
    [err(''), 'unknown', /^Upload failed\.$/],
    [null, 'unknown', /^Upload failed\.$/],
  ];
  for (const [e, kind, message] of cases) {
    const got = classifyR2Error(e);
    assert.equal(got.kind, kind, String(e?.message));
    assert.match(got.message, message);
  }
});
