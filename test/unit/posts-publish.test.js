// Publishing block documents as one commit, checked in the stand-in's git repository.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { serialiseBlocks } from '../../src/lib/blocks.js';
import { parse } from '../../src/lib/frontmatter.js';
import { makeRouter } from '../../src/router/index.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';

const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46]);
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x01]);
const PNG2 = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x02]);
const dataUrl = (type, buf) => 'data:image/' + type + ';base64,' + buf.toString('base64');
const SVG = '<svg viewBox="0 0 10 10"><circle cx="5" cy="5" r="4"/></svg>';
const NOW = new Date('2026-03-04T10:00:00Z');

let host;
let posts;
before(async () => {
  host = await startGithubStandin({ files: { 'README.md': 'blog\n', 'src/content/blog/_images/my-trip/gallery-1.jpg': JPEG } });
  posts = makePosts(makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url }),
    { now: () => NOW });
});
after(() => host.close());
beforeEach(() => { host.clearLog(); host.faults.moveBranch = 0; });

async function published(fn) {
  const before = new Set(await host.files());
  const head = await host.head();
  const res = await fn();
  const log = await host.log();
  assert.equal(log[0].sha, res.commit);
  assert.equal(log[1].sha, head, 'exactly one new commit on the branch');
  const added = (await host.files()).filter((f) => !before.has(f));
  return { res, subject: log[0].subject, added };
}

test('a post with text, an image, a gallery and a figure is one commit with exactly the expected files', async () => {
  const doc = {
    version: 1,
    blocks: [
      { id: 'b1', type: 'heading', level: 2, text: 'Intro' },
      { id: 'b2', type: 'text', html: 'Hello <strong>world</strong><sup class="fn-ref" data-fn="c1">1</sup>' },
      { id: 'b3', type: 'image', base64: JPEG.toString('base64'), file: 'b3.jpg', alt: 'A cat', src: 'data:x', url: '/images/posts/x/y.jpg' },
      { id: 'b4', type: 'gallery', images: [
        { file: 'gallery-1.jpg', alt: 'kept', src: '/x' },
        { base64: dataUrl('png', PNG), alt: 'new' },
        { base64: JPEG.toString('base64') },
      ] },
      { id: 'b5', type: 'figure', svg: SVG, base: { base64: dataUrl('png', PNG2), alt: 'bg' } },
      { id: 'b6', type: 'image', url: '/images/posts/other/pic.jpg', file: 'stale.jpg', src: '/images/posts/other/pic.jpg', alt: 'reused' },
    ],
  };
  const meta = {
    title: 'My Trip', description: '', tags: ['travel'], accent: '', template: 'observatory', theme: 'dark',
    series: '  ', seriesPart: 3, citations: [{ id: 'c1', text: 'Ref one' }, { text: 'no id' }],
  };
  const { res, subject, added } = await published(() => posts.publishBlocks('my-trip', doc, meta));
  assert.deepEqual(res, { slug: 'my-trip', url: '/blog/my-trip/', commit: res.commit, base: {
    post: (await host.git('rev-parse', 'main:src/content/blog/my-trip.md')).trim(),
    sidecar: (await host.git('rev-parse', 'main:src/content/blog/_blocks/my-trip.json')).trim(),
  } });
  assert.equal(subject, 'studio: publish my-trip');
  assert.deepEqual(added.sort(), [
    'public/images/posts/my-trip/b3.jpg',
    'public/images/posts/my-trip/figure-base-5.png',
    'src/content/blog/_blocks/my-trip.json',
    'src/content/blog/_images/my-trip/gallery-2.png',
    'src/content/blog/_images/my-trip/gallery-3.jpg',
    'src/content/blog/my-trip.md',
  ]);
  assert.ok(JPEG.equals(await host.showBytes('public/images/posts/my-trip/b3.jpg')));
  assert.ok(PNG.equals(await host.showBytes('src/content/blog/_images/my-trip/gallery-2.png')), 'data-URL prefix is not committed');
  assert.ok(JPEG.equals(await host.showBytes('src/content/blog/_images/my-trip/gallery-3.jpg')));
  assert.ok(PNG2.equals(await host.showBytes('public/images/posts/my-trip/figure-base-5.png')));

  const stored = [
    doc.blocks[0], doc.blocks[1],
    { id: 'b3', type: 'image', alt: 'A cat', file: 'b3.jpg' },
    { id: 'b4', type: 'gallery', images: [{ file: 'gallery-1.jpg', alt: 'kept' }, { file: 'gallery-2.png', alt: 'new' }, { file: 'gallery-3.jpg', alt: '' }] },
    { id: 'b5', type: 'figure', svg: SVG, base: { file: 'figure-base-5.png', alt: 'bg' } },
    { id: 'b6', type: 'image', alt: 'reused', url: '/images/posts/other/pic.jpg' },
  ];
  const sidecar = await host.show('src/content/blog/_blocks/my-trip.json');
  assert.deepEqual(JSON.parse(sidecar), { version: 1, blocks: stored });
  assert.equal(sidecar, JSON.stringify(JSON.parse(sidecar), null, 2), 'two-space JSON without a final line feed');

  const file = await host.show('src/content/blog/my-trip.md');
  const body = serialiseBlocks(stored, { slug: 'my-trip', citations: [{ id: 'c1', text: 'Ref one' }] });
  assert.equal(file, '---\ntitle: "My Trip"\ndescription: "My Trip"\ndate: 2026-03-04\ntags: ["travel"]\n'
    + 'citations: [{"id":"c1","text":"Ref one"}]\naccent: "#2dd4bf"\n---\n\n' + body);
  for (const part of ['/images/posts/my-trip/b3.jpg', './_images/my-trip/gallery-2.png', '/images/posts/other/pic.jpg', 'figure-base-5.png']) {
    assert.ok(body.includes(part), part);
  }
  assert.ok(!file.includes('base64'), 'no image data in the post file');
  const blobs = host.requests.filter((r) => r.path.endsWith('/git/blobs')).length;
  assert.equal(blobs, 4, 'the four new images; the post file and sidecar go inline');
  // head and its file list (the image names; the post is new, so not read), the blobs, tree, commit, reference
  assert.equal(host.requests.length, blobs + 5);
});

const kind = (r) => r.method + ' ' + r.path.replace(/^\/repos\/[^/]+\/[^/]+/, '').replace(/[0-9a-f]{40}/g, ':sha').replace(/\?.*$/, '');

test('a publish of n new images costs n + 5 requests; a re-publish of the post as opened reads nothing more', async () => {
  const photo = (i) => Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x10 + i]).toString('base64');
  const trip = (n) => ({ version: 1, blocks: [
    { id: 'b0', type: 'text', html: 'We left Tromsø before dawn, the fjord still black.' },
    ...Array.from({ length: n }, (_, i) => ({ id: 'p' + i, type: 'image', base64: photo(i), file: 'p' + i + '.jpg', alt: 'Shore ' + i })),
  ] });
  for (const n of [0, 1, 3]) {
    host.clearLog();
    const slug = 'north-' + n;
    const { res, added } = await published(() => posts.publishBlocks(slug, trip(n), { title: 'North ' + n }));
    assert.deepEqual(host.requests.map(kind), [
      'GET /git/ref/heads/main', 'POST /graphql',
      ...Array(n).fill('POST /git/blobs'),
      'POST /git/trees', 'POST /git/commits', 'PATCH /git/refs/heads/main',
    ], 'n = ' + n);
    const tree = host.requests.find((r) => r.method === 'POST' && r.path.endsWith('/git/trees')).body.tree;
    assert.ok(tree.filter((e) => e.path.endsWith('.md') || e.path.endsWith('.json')).every((e) => typeof e.content === 'string' && !e.sha));
    assert.deepEqual(added.sort(), [
      ...Array.from({ length: n }, (_, i) => 'public/images/posts/' + slug + '/p' + i + '.jpg'),
      'src/content/blog/_blocks/' + slug + '.json', 'src/content/blog/' + slug + '.md',
    ].sort());
    assert.match(await host.show('src/content/blog/' + slug + '.md'), /title: "North \d"[\s\S]*We left Tromsø before dawn/);
    // the shas worked out for the inline files are the ones the host stored
    assert.equal(res.base.post, (await host.git('rev-parse', 'main:src/content/blog/' + slug + '.md')).trim());
    assert.equal(res.base.sidecar, (await host.git('rev-parse', 'main:src/content/blog/_blocks/' + slug + '.json')).trim());
  }

  // again from what the author opened: the file list shows the post file as it was read at the open, so its
  // front matter comes from that read
  const opened = await posts.getPostBlocks('north-1');
  host.clearLog();
  const again = trip(1);
  again.blocks[0].html += ' By noon the light came back.';
  again.blocks[1] = { ...opened.doc.blocks[1] };
  delete again.blocks[1].src;
  const republish = ['GET /git/ref/heads/main', 'POST /graphql', 'POST /git/trees', 'POST /git/commits', 'PATCH /git/refs/heads/main'];
  await published(() => posts.publishBlocks('north-1', again, { title: 'North 1' }, { base: opened.base }));
  assert.deepEqual(host.requests.map(kind), republish);
  assert.match(await host.show('src/content/blog/north-1.md'), /By noon the light came back/);

  // a key of the author's own added by hand on the host: the file is new to the engine, so it is read and the key kept
  const file = await host.show('src/content/blog/north-1.md');
  await host.writeFiles({ 'src/content/blog/north-1.md': file.replace('---\n', '---\nmood: "calm"\n') }, 'hand edit');
  host.clearLog();
  again.blocks[0].html += ' Then the wind.';
  await published(() => posts.publishBlocks('north-1', again, { title: 'North 1' }));
  assert.deepEqual(host.requests.map(kind), [...republish.slice(0, 2), 'GET /contents/src/content/blog/north-1.md', ...republish.slice(2)]);
  assert.match(await host.show('src/content/blog/north-1.md'), /mood: "calm"[\s\S]*Then the wind/);
  // that read is kept in turn: the next publish reads nothing more
  host.clearLog();
  await published(() => posts.publishBlocks('north-1', again, { title: 'North 1 again' }));
  assert.deepEqual(host.requests.map(kind), republish);
  const last = await host.show('src/content/blog/north-1.md');
  assert.match(last, /title: "North 1 again"/);
  assert.match(last, /mood: "calm"/);
});

test('a scheduled post is committed hidden with its instant in the message', async () => {
  const doc = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Soon.' }] };
  const at = '2030-01-01T09:00:00Z';
  const { subject } = await published(() => posts.publishBlocks('later', doc, { title: 'Later', draft: false, publishAt: at }));
  assert.equal(subject, 'studio: schedule later for ' + at);
  const { data } = parse(await host.show('src/content/blog/later.md'));
  assert.equal(data.draft, true);
  assert.equal(data.publishAt, at);
});

test('front matter follows the metadata rules', async () => {
  const doc = { version: 1, blocks: [] };
  const long = 'd'.repeat(200);
  const cases = [
    [{ title: 'T', description: long }, { description: long, date: '2026-03-04', tags: [], accent: '#2dd4bf' }],
    [{ title: 'T', date: '2025-12-31', accent: '#ff0000', tags: ['x'] }, { description: 'T', date: '2025-12-31', accent: '#ff0000', tags: ['x'] }],
    [{ title: 'T', series: ' Trips ', seriesPart: '' }, { series: 'Trips', seriesPart: undefined }],
    [{ title: 'T', series: 'Trips', seriesPart: 2 }, { series: 'Trips', seriesPart: 2 }],
    [{ title: 'T', seriesPart: 2 }, { series: undefined, seriesPart: undefined }],
    [{ title: 'T', image: '/images/posts/a/b.jpg', glyph: 'emoji:star', template: 'parchment', theme: 'parchment' },
      { image: '/images/posts/a/b.jpg', glyph: 'emoji:star', template: 'parchment', theme: 'parchment' }],
    [{ title: 'T', image: '', glyph: '', theme: 'dark', template: 'observatory' }, { image: undefined, glyph: undefined, theme: undefined, template: undefined }],
    [{ title: 'T', draft: true }, { draft: true, publishAt: undefined }],
    [{ title: 'T', draft: false, citations: [{ text: 'x' }] }, { draft: undefined, citations: undefined }],
  ];
  for (const [meta, want] of cases) {
    await posts.publishBlocks('fm', doc, meta);
    const { data } = parse(await host.show('src/content/blog/fm.md'));
    for (const [k, v] of Object.entries(want)) assert.deepEqual(data[k], v, JSON.stringify(meta) + ' ' + k);
  }
});

test('gallery images are named by slot, skipping names already taken', async () => {
  const b = (n) => Buffer.from([0xff, 0xd8, n]).toString('base64');
  const doc = { version: 1, blocks: [
    { id: 'g1', type: 'gallery', images: [{ file: 'gallery-1.jpg', alt: 'a' }, { base64: b(2) }] },
    { id: 'g2', type: 'gallery', images: [{ base64: b(3) }, { file: 'GALLERY-3.jpg' }, { alt: 'nothing to show' }] },
  ] };
  await posts.publishBlocks('names', doc, { title: 'Names' });
  const side = JSON.parse(await host.show('src/content/blog/_blocks/names.json'));
  assert.deepEqual(side.blocks.map((x) => x.images.map((i) => i.file)), [['gallery-1.jpg', 'gallery-2.jpg'], ['gallery-4.jpg', 'GALLERY-3.jpg']]);
  assert.deepEqual([...await host.showBytes('src/content/blog/_images/names/gallery-4.jpg')], [0xff, 0xd8, 3]);
});

test('figure bases are named by position, never twice in one document', async () => {
  const text = (id) => ({ id, type: 'text', html: id });
  const fig = (id, base) => ({ id, type: 'figure', svg: SVG, base });
  const cases = [
    [[text('t1'), text('t2'), fig('f3', { base64: dataUrl('png', PNG) })], ['figure-base-3.png']],
    [[text('t1'), text('t2'), fig('f3', { base64: dataUrl('jpeg', JPEG) }), fig('f4', { file: 'figure-base-3.jpg', alt: 'x' })], ['figure-base-4.jpg', 'figure-base-3.jpg']],
    // f3 holds the very bytes already committed as figure-base-3.png, so it shares that file with f5
    [[text('t1'), text('t2'), fig('f3', { base64: dataUrl('png', PNG) }), fig('f4', { base64: dataUrl('png', PNG2) }), fig('f5', { file: 'Figure-Base-3.png' })],
      ['figure-base-3.png', 'figure-base-4.png', 'Figure-Base-3.png']],
    // different bytes never take a committed name
    [[text('t1'), text('t2'), fig('f3', { base64: dataUrl('png', PNG2) })], ['figure-base-4.png']],
  ];
  for (const [blocks, names] of cases) {
    await posts.publishBlocks('figs', { version: 1, blocks }, { title: 'Figs' });
    const side = JSON.parse(await host.show('src/content/blog/_blocks/figs.json'));
    assert.deepEqual(side.blocks.filter((x) => x.type === 'figure').map((x) => x.base.file), names);
  }
  assert.ok(PNG.equals(await host.showBytes('public/images/posts/figs/figure-base-3.png')));
  assert.ok(PNG2.equals(await host.showBytes('public/images/posts/figs/figure-base-4.png')));

  await posts.publishBlocks('figs2', { version: 1, blocks: [fig('f1', { base64: 'https://example.com/a.png', alt: 'x' }), fig('f2', { file: 'k.png', base64: dataUrl('png', PNG), src: '/s', alt: 'k' })] }, { title: 'F' });
  const side = JSON.parse(await host.show('src/content/blog/_blocks/figs2.json'));
  assert.equal(side.blocks[0].base, undefined);
  assert.deepEqual(side.blocks[1].base, { file: 'k.png', alt: 'k' });
  assert.ok(!(await host.files()).some((f) => f.startsWith('public/images/posts/figs2/')));
});

test('a malformed document fails with 400 before any request', async () => {
  const cases = [
    [{ version: 1 }, /blocks array/],
    [{ version: 1, blocks: [{ id: 'x', type: 'image', base64: 'AAAA' }] }, /filename/],
    [{ version: 1, blocks: [{ id: 'x', type: 'image', file: '../evil.jpg', base64: 'AAAA' }] }, /unsafe image filename/],
    [{ version: 1, blocks: [{ id: 'x', type: 'list' }] }, /unknown block type/],
  ];
  for (const [doc, message] of cases) await assert.rejects(posts.publishBlocks('bad', doc, { title: 'Bad' }), { status: 400, message });
  assert.equal(host.requests.length, 0);
});

test('a branch moved once rebuilds and keeps the other change; moved twice fails and writes nothing', async () => {
  const doc = { version: 1, blocks: [{ id: 'b1', type: 'image', base64: JPEG.toString('base64'), file: 'b1.jpg' }] };
  host.faults.moveBranch = 1;
  const res = await posts.publishBlocks('raced', doc, { title: 'Raced' });
  const [mine, theirs] = await host.log();
  assert.equal(mine.sha, res.commit);
  assert.match(theirs.subject, /^someone else/);
  const files = await host.files();
  assert.ok(files.includes('src/content/blog/raced.md') && files.includes('public/images/posts/raced/b1.jpg'));
  assert.ok(files.some((f) => f.startsWith('other/change-')));

  host.faults.moveBranch = 2;
  await assert.rejects(posts.publishBlocks('raced-twice', doc, { title: 'Twice' }), { status: 422, message: 'Update is not a fast forward' });
  assert.ok(!(await host.files()).some((f) => f.includes('raced-twice')));
});

test('the publish route goes from request to commit and keeps the local draft when the commit fails', async () => {
  const storage = makeMemoryStorage();
  const { api } = makeRouter({ posts, storage });
  const doc = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Routed.' }] };
  await api('/posts/routed/blocks', { method: 'PUT', body: JSON.stringify({ doc, meta: { title: 'Routed' } }) });
  host.faults.moveBranch = 2;
  await assert.rejects(api('/posts/routed/publish', { method: 'POST', body: JSON.stringify({ doc, meta: { title: 'Routed' } }) }), { status: 422 });
  assert.ok(await storage.get('blockdrafts', 'routed'), 'the draft is kept');
  host.faults.moveBranch = 0;
  const res = await api('/posts/routed/publish', { method: 'POST', body: JSON.stringify({ doc, meta: { title: 'Routed' } }) });
  assert.deepEqual({ ...res, base: undefined }, { slug: 'routed', url: '/blog/routed/', commit: await host.head(), base: undefined });
  assert.equal(res.base.post, (await host.git('rev-parse', 'main:src/content/blog/routed.md')).trim());
  assert.equal((await host.log())[0].subject, 'studio: publish routed');
  assert.equal(await storage.get('blockdrafts', 'routed'), null);
  const loaded = await api('/posts/routed/blocks');
  assert.equal(loaded.source, 'sidecar');
  assert.deepEqual(loaded.doc, doc);
});
