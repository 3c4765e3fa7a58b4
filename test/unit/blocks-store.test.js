import { test } from 'node:test';
import assert from 'node:assert/strict';
import { prepareStoredBlocks, gitBlobSha, dataUrlExt, serialiseBlocks } from '../../src/lib/blocks.js';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const JPEG = 'data:image/jpeg;base64,/9j/4AAQ';
const b64 = (s) => Buffer.from(s).toString('base64');
const paths = (changes) => changes.map((c) => c.path);
const svg = '<svg viewBox="0 0 1 1"></svg>';

test('git blob ids match git', async () => {
  assert.equal(await gitBlobSha(''), 'e69de29bb2d1d6434b8b29ae775ad8c2e48c5391');
  assert.equal(await gitBlobSha(b64('hello\n')), 'ce013625030ba8dba906f756967f9e9ca394464a');
  assert.equal(await gitBlobSha('data:image/png;base64,' + b64('hello\n')), 'ce013625030ba8dba906f756967f9e9ca394464a');
  assert.equal(await gitBlobSha('not base64 %%%'), null);
});

test('extensions of image data', () => {
  const cases = [[PNG, 'png'], [JPEG, 'jpg'], ['data:image/JPG;base64,AA', 'jpg'], ['data:image/webp;base64,AA', 'webp'],
    ['AAAA', 'jpg'], ['data:text/plain;base64,AA', 'jpg']];
  for (const [data, ext] of cases) assert.equal(dataUrlExt(data), ext, data);
});

test('stored forms of each kind of block', async () => {
  const input = [
    { id: 'b1', type: 'image', url: '/images/posts/other/a.jpg', base64: '', src: '/x', file: 'b1.jpg', alt: 'reused' },
    { id: 'b2', type: 'image', base64: b64('new'), file: 'b2.jpg', url: '/images/posts/x/y.jpg', src: 'data:...' },
    { id: 'b3', type: 'image', file: 'b3.jpg', src: '/images/posts/p/b3.jpg', caption: 'kept' },
    { id: 'b4', type: 'gallery', width: 60, images: [{ file: 'gallery-1.jpg', alt: 'one', src: 'x' }, { base64: JPEG }, {}, null] },
    { id: 'b5', type: 'figure', svg, base: { file: 'figure-base-5.png', alt: 'kept', src: '/x', base64: PNG } },
    { id: 'b6', type: 'figure', svg, base: { base64: 'https://elsewhere.example/x.png', alt: 'dropped' } },
    { id: 'b7', type: 'text', html: 'as is', ph: 'kept' },
  ];
  const before = JSON.stringify(input);
  const { blocks, changes } = await prepareStoredBlocks(input, { slug: 'p' });
  assert.equal(JSON.stringify(input), before, 'the document is not changed');
  assert.deepEqual(blocks, [
    { id: 'b1', type: 'image', alt: 'reused', url: '/images/posts/other/a.jpg' },
    { id: 'b2', type: 'image', file: 'b2.jpg' },
    { id: 'b3', type: 'image', file: 'b3.jpg', caption: 'kept' },
    { id: 'b4', type: 'gallery', width: 60, images: [{ file: 'gallery-1.jpg', alt: 'one' }, { file: 'gallery-2.jpg', alt: '' }] },
    { id: 'b5', type: 'figure', svg, base: { file: 'figure-base-5.png', alt: 'kept' } },
    { id: 'b6', type: 'figure', svg },
    { id: 'b7', type: 'text', html: 'as is', ph: 'kept' },
  ]);
  assert.deepEqual(changes, [
    { path: 'public/images/posts/p/b2.jpg', base64: b64('new') },
    { path: 'src/content/blog/_images/p/gallery-2.jpg', base64: '/9j/4AAQ' },
  ]);
  const body = serialiseBlocks(blocks, { slug: 'p' });
  assert.match(body, /\(\.\/_images\/p\/gallery-2\.jpg\)/);
});

test('gallery names: taken names are skipped, counting every slot of the document', async () => {
  const { blocks, changes } = await prepareStoredBlocks([
    { type: 'gallery', images: [{ file: 'gallery-1.jpg' }, { base64: 'AA' }] },
    { type: 'gallery', images: [{ base64: 'AA' }, { file: 'GALLERY-4.JPG' }, { base64: PNG }] },
  ], { slug: 's' });
  assert.deepEqual(blocks.map((b) => b.images.map((i) => i.file)), [['gallery-1.jpg', 'gallery-2.jpg'], ['gallery-3.jpg', 'GALLERY-4.JPG', 'gallery-5.png']]);
  assert.deepEqual(paths(changes), ['gallery-2.jpg', 'gallery-3.jpg', 'gallery-5.png'].map((f) => 'src/content/blog/_images/s/' + f));
  const later = await prepareStoredBlocks([
    { type: 'gallery', images: [{ file: 'gallery-2.jpg' }, { file: 'gallery-3.jpg' }] },
    { type: 'gallery', images: [{ base64: 'AA' }] },
  ], { slug: 's' });
  assert.equal(later.blocks[1].images[0].file, 'gallery-4.jpg');
});

test('figure bases: position first, then the next name no other base keeps', async () => {
  const fig = (base) => ({ type: 'figure', svg, base });
  const text = { type: 'text', html: '' };
  let r = await prepareStoredBlocks([text, text, fig({ base64: PNG })]);
  assert.deepEqual(paths(r.changes), ['public/images/posts/post/figure-base-3.png']);
  r = await prepareStoredBlocks([text, text, fig({ base64: PNG }), fig({ file: 'Figure-Base-3.png' })]);
  assert.equal(r.blocks[2].base.file, 'figure-base-4.png');
  // A reopened base figure-base-3 at position 4 and a new one at position 3 get different files.
  r = await prepareStoredBlocks([text, text, fig({ base64: JPEG, alt: 'new' }), fig({ file: 'figure-base-3.jpg', alt: 'old' })]);
  assert.deepEqual(r.blocks.slice(2).map((b) => b.base), [{ file: 'figure-base-4.jpg', alt: 'new' }, { file: 'figure-base-3.jpg', alt: 'old' }]);
});

test('two new figure bases never share a name in one publish', async () => {
  const fig = (base) => ({ type: 'figure', svg, base });
  const { blocks, changes } = await prepareStoredBlocks([
    { type: 'text', html: '' },
    fig({ base64: PNG }),
    fig({ base64: PNG }),
    fig({ file: 'figure-base-2.png' }),
  ]);
  assert.deepEqual(blocks.slice(1, 3).map((b) => b.base.file), ['figure-base-3.png', 'figure-base-4.png']);
  assert.equal(new Set(paths(changes)).size, 2);
});

test('a committed file is never overwritten with other bytes', async () => {
  const committedOld = { 'b3.jpg': await gitBlobSha(b64('old picture')), 'b3-2.jpg': null, 'figure-base-1.png': 'f'.repeat(40) };
  const { blocks, changes } = await prepareStoredBlocks([
    { id: 'b3', type: 'image', base64: b64('new picture'), file: 'b3.jpg' },
    { type: 'figure', svg, base: { base64: PNG } },
  ], { slug: 'p', committed: { images: committedOld } });
  assert.deepEqual(blocks.map((b) => b.file || b.base.file), ['b3-3.jpg', 'figure-base-2.png']);
  assert.deepEqual(paths(changes), ['public/images/posts/p/b3-3.jpg', 'public/images/posts/p/figure-base-2.png']);
});

test('the same bytes keep their committed name and are not uploaded again', async () => {
  const data = b64('same picture');
  const committed = { images: [{ name: 'B1.jpg', sha: await gitBlobSha(data) }] };
  const { blocks, changes } = await prepareStoredBlocks([{ id: 'b1', type: 'image', base64: data, file: 'b1.jpg' }], { committed });
  assert.equal(blocks[0].file, 'b1.jpg');
  assert.deepEqual(changes, []);
});

test('a held image never takes a name another block of the document shows', async () => {
  const { blocks, changes } = await prepareStoredBlocks([
    { id: 'b1', type: 'image', file: 'b2.jpg' },
    { id: 'b2', type: 'image', base64: b64('x'), file: 'b2.jpg' },
    { id: 'b9', type: 'image', base64: b64('y'), file: 'b2.jpg' },
  ]);
  assert.deepEqual(blocks.map((b) => b.file), ['b2.jpg', 'b2-2.jpg', 'b2-3.jpg']);
  assert.equal(changes.length, 2);
});

test('gallery photos committed outside the document keep their files', async () => {
  const committed = { gallery: new Map([['gallery-1.jpg', null], ['gallery-2.jpg', null]]) };
  const { blocks } = await prepareStoredBlocks([{ type: 'gallery', images: [{ base64: 'AA' }, { base64: 'AA', file: 'gallery-2.jpg' }] }], { committed });
  assert.deepEqual(blocks[0].images.map((i) => i.file), ['gallery-3.jpg', 'gallery-2-2.jpg']);
});

test('an image is stored under the type its bytes are, whatever its name says', async () => {
  const png = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
  const { blocks, changes } = await prepareStoredBlocks([
    { id: 'g1', type: 'image', base64: png, file: 'g1.jpg' },
    { id: 'g2', type: 'image', base64: 'data:image/png;base64,' + png, file: 'g2.JPEG' },
    { id: 'g3', type: 'image', base64: '/9j/4AAQSkZJRgABAQ==', file: 'g3.jpeg' },
    { id: 'g4', type: 'image', base64: b64('unknown bytes'), file: 'g4.jpg' },
  ], { slug: 'p', committed: { images: ['g1.jpg'] } });
  assert.deepEqual(blocks.map((b) => b.file), ['g1.png', 'g2.png', 'g3.jpeg', 'g4.jpg']);
  assert.deepEqual(paths(changes), ['g1.png', 'g2.png', 'g3.jpeg', 'g4.jpg'].map((f) => 'public/images/posts/p/' + f));
});
