import { test } from 'node:test';
import assert from 'node:assert/strict';
import { validateDoc, KNOWN, isUnsafeFileName } from '../../src/lib/blocks.js';

const ILLUSTRATIONS = { illustrationOrigin: 'https://media.vellumry.app/' };
const doc = (...blocks) => ({ version: 1, blocks });
const https = 'https://pub.r2.dev/v/a.mp4';

const MSG = {
  blocks: 'block doc must have a blocks array',
  needs: 'image block needs file, base64 or url',
  filename: 'image with image data needs a filename',
  reference: 'image reference must be a site image path under /images/posts/ or an illustration URL',
  unsafe: 'unsafe image filename',
  svg: 'figure block needs a non-empty svg string',
  figureFile: 'unsafe figure image filename',
  videoUrl: 'video block needs an https url on your R2',
  videoPoster: 'video block needs an https poster on your R2',
};

// [case, document, expected message]
const FAILURES = [
  ['no document', undefined, MSG.blocks],
  ['null document', null, MSG.blocks],
  ['no blocks', { version: 1 }, MSG.blocks],
  ['blocks not a list', { version: 1, blocks: {} }, MSG.blocks],
  ['null block', doc(null), 'unknown block type: null'],
  ['missing block', doc(undefined), 'unknown block type: undefined'],
  ['block without type', doc({ id: 'b1' }), 'unknown block type: undefined'],
  ['unknown type', doc({ type: 'list' }), 'unknown block type: list'],
  ['number type', doc({ type: 7 }), 'unknown block type: 7'],
  ['a string for a block', doc('text'), 'unknown block type: undefined'],
  ['type case matters', doc({ type: 'Heading' }), 'unknown block type: Heading'],
  ['later block fails', doc({ type: 'text', html: '' }, { type: 'code' }), 'unknown block type: code'],
  ['image with nothing', doc({ type: 'image', alt: 'x' }), MSG.needs],
  ['image with empty strings', doc({ type: 'image', file: '', url: '', base64: '' }), MSG.needs],
  ['image data without name', doc({ type: 'image', base64: 'AAAA' }), MSG.filename],
  ['reference with .. segment', doc({ type: 'image', url: '/images/posts/a/../b.jpg' }), MSG.reference],
  ['reference with a space', doc({ type: 'image', url: '/images/posts/a b.jpg' }), MSG.reference],
  ['reference outside the folder', doc({ type: 'image', url: '/images/other/a.jpg' }), MSG.reference],
  ['bare folder', doc({ type: 'image', url: '/images/posts/' }), MSG.reference],
  ['https outside the illustration store', doc({ type: 'image', url: 'https://evil.example/a.png' }), MSG.reference],
  ['illustration look-alike host', doc({ type: 'image', url: 'https://media.vellumry.app.evil.example/a.png' }), MSG.reference],
  ['illustration with .. segment', doc({ type: 'image', url: 'https://media.vellumry.app/a/../b.png' }), MSG.reference],
  ['illustration with encoded .. segment', doc({ type: 'image', url: 'https://media.vellumry.app/a/%2E%2e/b.png' }), MSG.reference],
  ['illustration with a quote', doc({ type: 'image', url: 'https://media.vellumry.app/a".png' }), MSG.reference],
  ['plain http illustration', doc({ type: 'image', url: 'http://media.vellumry.app/a.png' }), MSG.reference],
  ['script address', doc({ type: 'image', url: 'javascript:alert(1)' }), MSG.reference],
  ['file with a slash', doc({ type: 'image', file: 'a/b.jpg' }), MSG.unsafe],
  ['file with a backslash', doc({ type: 'image', file: 'a\\b.jpg' }), MSG.unsafe],
  ['file with ..', doc({ type: 'image', file: '..jpg' }), MSG.unsafe],
  ['file with a line break', doc({ type: 'image', file: 'a\n.jpg' }), MSG.unsafe],
  ['file that is not text', doc({ type: 'image', file: { name: 'x' } }), MSG.unsafe],
  ['held image with unsafe name', doc({ type: 'image', base64: 'AA', file: '../x.jpg' }), MSG.unsafe],
  ['gallery entry unsafe', doc({ type: 'gallery', images: [{ file: 'ok.jpg' }, { file: '../../x.jpg' }] }), MSG.unsafe],
  ['figure svg missing', doc({ type: 'figure' }), MSG.svg],
  ['figure svg not text', doc({ type: 'figure', svg: ['<svg/>'] }), MSG.svg],
  ['figure svg blank', doc({ type: 'figure', svg: ' \n\t ' }), MSG.svg],
  ['figure base unsafe', doc({ type: 'figure', svg: '<svg/>', base: { file: 'x/../y.png' } }), MSG.figureFile],
  ['video plain http', doc({ type: 'video', url: 'http://pub.r2.dev/a.mp4', poster: https }), MSG.videoUrl],
  ['video without url', doc({ type: 'video', poster: https }), MSG.videoUrl],
  ['video url with a space', doc({ type: 'video', url: 'https://pub.r2.dev/a b.mp4', poster: https }), MSG.videoUrl],
  ['video url with ..', doc({ type: 'video', url: 'https://pub.r2.dev/../a.mp4', poster: https }), MSG.videoUrl],
  ['video empty poster', doc({ type: 'video', url: https, poster: '' }), MSG.videoPoster],
  ['video poster with a quote', doc({ type: 'video', url: https, poster: "https://pub.r2.dev/a'.jpg" }), MSG.videoPoster],
];

test('validateDoc: every failure, its message and status 400', () => {
  for (const [name, d, message] of FAILURES) {
    assert.throws(() => validateDoc(d, ILLUSTRATIONS), (err) => {
      assert.equal(err.message, message, name);
      assert.equal(err.status, 400, name);
      return true;
    }, name);
  }
});

test('validateDoc: checks run in order, the first failure wins', () => {
  assert.throws(() => validateDoc(doc({ type: 'image', base64: 'AA', url: 'https://evil.example/x' }), ILLUSTRATIONS),
    { message: MSG.filename });
  assert.throws(() => validateDoc(doc({ type: 'image', url: 'https://evil.example/x', file: '../x' }), ILLUSTRATIONS),
    { message: MSG.reference });
  assert.throws(() => validateDoc(doc({ type: 'video', url: 'ftp://x', poster: 'ftp://y' })), { message: MSG.videoUrl });
});

test('validateDoc: valid documents', () => {
  const valid = [
    doc(),
    doc({ type: 'divider' }, { type: 'raw' }, { type: 'table', header: 'odd', rows: 5 }),
    doc({ type: 'image', url: '/images/posts/trip/b1.jpg' }),
    doc({ type: 'image', url: '/images/posts/a-b_c/d.e.f/g.jpg' }),
    doc({ type: 'image', url: 'https://media.vellumry.app/ill/cat.png' }),
    doc({ type: 'image', url: 'HTTPS://MEDIA.VELLUMRY.APP/ill/cat.png' }),
    doc({ type: 'image', base64: 'AAAA', file: 'b1.jpg', url: 'https://anything.example/not-checked' }),
    doc({ type: 'image', file: 'photo.v2.final.jpg' }),
    doc({ type: 'gallery', images: [{ alt: 'no file yet', base64: 'AA' }, { file: 'gallery-1.jpg' }, null] }),
    doc({ type: 'gallery' }),
    doc({ type: 'figure', svg: '<svg/>' }),
    doc({ type: 'figure', svg: '<svg/>', base: { base64: 'data:image/png;base64,AA' } }),
    doc({ type: 'video', url: https, poster: 'HTTPS://pub.r2.dev/p.jpg' }),
    doc({ type: 'embed', src: 'javascript:alert(1)' }),
    doc({ type: 'text', html: '<script>not checked here</script>' }),
    doc(...[...KNOWN].filter((t) => !['image', 'figure', 'video'].includes(t)).map((type) => ({ type }))),
  ];
  for (const d of valid) assert.equal(validateDoc(d, ILLUSTRATIONS), true, JSON.stringify(d));
});

test('without an illustration origin no outside image address is accepted', () => {
  assert.throws(() => validateDoc(doc({ type: 'image', url: 'https://media.vellumry.app/a.png' }), { illustrationOrigin: '' }),
    { message: MSG.reference });
  assert.throws(() => validateDoc(doc({ type: 'image', url: 'https://media.vellumry.app/a.png' }), { illustrationOrigin: 'http://media.vellumry.app/' }),
    { message: MSG.reference });
});

test('the twelve block types, and unsafe names', () => {
  assert.deepEqual([...KNOWN], ['heading', 'text', 'image', 'quote', 'divider', 'raw', 'gallery', 'embed', 'playground', 'table', 'figure', 'video']);
  for (const name of ['a/b', 'a\\b', '..', 'x..y', '.', 'a\u0000b', 42, null]) assert.equal(isUnsafeFileName(name), true, String(name));
  for (const name of ['a.b.c.jpg', '.hidden', 'b1.jpg', 'x y.png']) assert.equal(isUnsafeFileName(name), false, name);
});
