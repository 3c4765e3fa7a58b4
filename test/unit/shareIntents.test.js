import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import {
  SHARE, SHARE_PLATFORMS, PLATFORM_CAP, makeShare, shareHosts, buildIntent, shareIntents, normaliseOrigin,
  displayShareUrl, shareableUrl, postLiveUrl, absoluteImageUrl, postImageUrls, shareSheetText, shareCheck, textLength,
  shareTextWith, imageFileName, fetchImageFile, openShareSheet, pressComposer, hasShareSheet, X_MAX,
} from '../../src/core/shareIntents.js';

const HOSTILE = [
  'a & b',
  'plain',
  '100% sure? #yes +1 = 2',
  'line one\nline two\r\n\ttabbed',
  '"><script>alert(1)</script>',
  'x&url=https://evil.example&text=y',
  'café — naïve 😀 👩🏽‍💻 日本語',
  'semi;colon,comma/slash\\back\'quote`tick',
];

test('X composer: text and link as URI components, nothing else in the query', () => {
  assert.equal(buildIntent('X', { lines: 'a & b' }).href, 'https://x.com/intent/tweet?text=a%20%26%20b');
  assert.equal(buildIntent('x', {}).href, 'https://x.com/intent/tweet');
  assert.equal(buildIntent('x', { lines: '  ', url: '' }).href, 'https://x.com/intent/tweet');
  assert.equal(buildIntent('x', { url: 'https://b.example/blog/p/' }).href, 'https://x.com/intent/tweet?url=https%3A%2F%2Fb.example%2Fblog%2Fp%2F');
  const link = 'https://b.example/blog/p/?a=1&b=2#top';
  for (const lines of HOSTILE) {
    for (const url of ['', link]) {
      const href = buildIntent('x', { lines, url }).href;
      const u = new URL(href);
      assert.equal(u.origin + u.pathname, 'https://x.com/intent/tweet');
      assert.deepEqual([...u.searchParams.keys()], url ? ['text', 'url'] : ['text'], href);
      assert.equal(u.searchParams.get('text'), lines.trim(), href);
      if (url) assert.equal(u.searchParams.get('url'), link);
      assert.equal(u.hash, '', 'a # in the text never becomes a fragment');
      assert.doesNotMatch(href, /[\s"<>`]/);
    }
  }
  // A cut through an emoji leaves a lone surrogate, which must not throw.
  assert.equal(buildIntent('x', { lines: 'cut \uD83D' }).href, 'https://x.com/intent/tweet?text=cut%20%EF%BF%BD');
});

test('LinkedIn and Facebook take only the link; Instagram has no composer', () => {
  const link = 'https://b.example/blog/p/?q=a b&c';
  const cases = [
    ['linkedin', link, 'https://www.linkedin.com/sharing/share-offsite/?url=https%3A%2F%2Fb.example%2Fblog%2Fp%2F%3Fq%3Da%20b%26c'],
    ['linkedin', '', 'https://www.linkedin.com/feed/?shareActive=true'],
    ['facebook', link, 'https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fb.example%2Fblog%2Fp%2F%3Fq%3Da%20b%26c'],
    ['facebook', '', 'https://www.facebook.com/'],
    ['instagram', link, null],
    ['instagram', '', null],
  ];
  for (const [id, url, href] of cases) {
    const intent = buildIntent(id, { lines: 'secret & lines', url });
    assert.equal(intent.href, href, id + ' ' + url);
    if (href) assert.doesNotMatch(href, /secret/, 'lines never ride in these addresses');
  }
  const ig = buildIntent('Instagram', { lines: 'x' });
  assert.deepEqual(ig, {
    platform: 'instagram', label: 'Instagram', href: null, prefillsText: false, copyLines: true, webIntent: false,
    note: 'No web composer — your text is copied; paste it into Instagram.',
  });
  assert.equal(buildIntent('linkedin').note, 'Opens the share dialog with your link. Your text is copied — paste it in.');
  assert.equal(buildIntent('x').note, 'Opens pre-filled with your text and link.');
  for (const unknown of ['mastodon', '', null, undefined, 'x-twitter', 'constructor', '__proto__', 'toString']) {
    assert.equal(buildIntent(unknown, {}), null, String(unknown));
  }
  assert.equal(buildIntent(' LinkedIn ').platform, 'linkedin');
  assert.equal(buildIntent('X ').platform, 'x');
  assert.deepEqual(shareIntents({ lines: 'l', url: 'u' }).map((i) => i.platform), ['x', 'linkedin', 'facebook', 'instagram']);
  assert.deepEqual(PLATFORM_CAP.map((c) => c.id), SHARE_PLATFORMS);
});

test('composer hosts are settings: bare hosts or https origins, anything else falls back', () => {
  const h = shareHosts({ x: 'twitter.test', linkedin: 'https://LI.test:8443/', facebook: 'javascript:alert(1)' });
  assert.deepEqual({ ...h }, { x: 'https://twitter.test', linkedin: 'https://li.test:8443', facebook: 'https://www.facebook.com' });
  for (const bad of ['http://x.test', 'x.test/path', 'x.test?q', 'evil.test#', 'user@x.test', '', null, {}, '-x.test', 'x..test']) {
    assert.equal(shareHosts({ x: bad }).x, 'https://x.com', String(bad));
  }
  const share = makeShare({ hosts: { x: 'x.test', facebook: 'fb.test' } });
  assert.equal(share.buildIntent('x', { lines: 'hi' }).href, 'https://x.test/intent/tweet?text=hi');
  assert.equal(share.shareIntents({})[2].href, 'https://fb.test/');
  assert.equal(Object.isFrozen(SHARE), true);
  assert.equal(SHARE.buildIntent('linkedin', {}).href, 'https://www.linkedin.com/feed/?shareActive=true');
});

test('normaliseOrigin', () => {
  const cases = [
    ['', ''],
    [null, ''],
    ['example.com/blog/', 'https://example.com/blog'],
    ['  https://Example.COM/  ', 'https://example.com'],
    ['HTTP://example.com', 'http://example.com'],
    ['https://example.com:8443/a/b//', 'https://example.com:8443/a/b'],
    ['https://user:pw@example.com/x?y=1#z', 'https://example.com/x'],
    ['example.com', 'https://example.com'],
    ['ftp://example.com', ''],
    ['javascript:alert(1)', ''],
    ['data:text/html,<b>x</b>', ''],
    ['http:/example.com', ''],
    // a scheme-less host with a port reads as a scheme: no address; with a scheme the port is kept
    ['x.com:8080', ''],
    ['localhost:3000/blog/', ''],
    ['example.com:99999', ''],
    ['https://x.com:8080/', 'https://x.com:8080'],
    ['http://localhost:3000/blog/', 'http://localhost:3000/blog'],
    ['mailto:ann@example.com', ''],
    ['exa mple.com', ''],
    ['https://', ''],
    ['https://[::1', ''],
  ];
  for (const [input, want] of cases) assert.equal(normaliseOrigin(input), want, String(input));
});

test('link field and shareable addresses', () => {
  const shown = [['https://b.example/p', 'b.example/p'], ['HTTP://b.example', 'b.example'], ['ftp://f', 'ftp://f'], ['  b.example ', 'b.example']];
  for (const [input, want] of shown) assert.equal(displayShareUrl(input), want, input);
  const cases = [
    ['', ''],
    ['https://b.example/p', 'https://b.example/p'],
    ['ftp://files.example/a', 'ftp://files.example/a'],
    ['mailto:ann@b.example', 'mailto:ann@b.example'],
    ['TEL:+441234', 'TEL:+441234'],
    ['b.example/p', 'https://b.example/p'],
    ['//cdn.example/x', 'https://cdn.example/x'],
    // A site-relative path is no address of the blog: callers pass full addresses.
    ['/blog/my-post/', 'https://blog/my-post/'],
    ['javascript:alert(1)', ''],
    ['JavaScript://%0aalert(1)', ''],
    ['data:text/html,<script>x</script>', ''],
    ['vbscript:msgbox', ''],
  ];
  for (const [input, want] of cases) assert.equal(shareableUrl(input), want, input);
});

test('live post addresses and absolute image addresses', () => {
  const live = [
    ['/my-post/', '', null],
    ['/my-post/', 'ftp://b.example', null],
    ['', 'b.example', ''],
    ['///', 'b.example', ''],
    ['my-post', 'b.example/', 'https://b.example/blog/my-post/'],
    ['/my-post/', 'https://b.example/sub/', 'https://b.example/sub/blog/my-post/'],
    ['a b?#c', 'b.example', 'https://b.example/blog/a%20b%3F%23c/'],
  ];
  for (const [slug, origin, want] of live) assert.equal(postLiveUrl(slug, origin), want, slug + ' @ ' + origin);
  const images = [
    ['data:image/png;base64,AAAA', '', 'data:image/png;base64,AAAA'],
    ['HTTPS://cdn.example/x.png', '', 'HTTPS://cdn.example/x.png'],
    ['/images/posts/p/a.jpg', 'b.example/sub', 'https://b.example/sub/images/posts/p/a.jpg'],
    ['/images/posts/p/a.jpg', '', null],
    ['images/a.jpg', 'b.example', ''],
    ['javascript:alert(1)', 'b.example', ''],
    ['', 'b.example', ''],
  ];
  for (const [ref, origin, want] of images) assert.equal(absoluteImageUrl(ref, origin), want, ref);
  assert.equal(new URL(absoluteImageUrl('//evil.example/x.png', 'b.example')).host, 'b.example');
});

test('postImageUrls: cover, then block images, figures and galleries, each once', () => {
  const doc = {
    blocks: [
      { type: 'text', html: '<img src="/nope.png">' },
      { type: 'image', src: 'https://cdn.example/cover.jpg' },
      { type: 'image', file: 'b1.jpg', base64: 'AAAA' },
      { type: 'image', url: '/images/posts/trip/b1.jpg' },
      { type: 'image', src: 'relative.png' },
      { type: 'figure', base: { file: 'figure-base-5.png' } },
      { type: 'figure', base: null },
      { type: 'gallery', images: [{ file: 'gallery-1.jpg' }, null, { src: 'https://cdn.example/g2.jpg' }] },
      null,
    ],
  };
  const got = postImageUrls(doc, { image: 'https://cdn.example/cover.jpg' }, { slug: '/trip/', origin: 'b.example' });
  assert.deepEqual(got, [
    { url: 'https://cdn.example/cover.jpg', label: 'Cover' },
    { url: 'https://b.example/images/posts/trip/b1.jpg', label: 'Image' },
    { url: 'https://b.example/images/posts/trip/figure-base-5.png', label: 'Figure' },
    { url: 'https://b.example/images/posts/trip/gallery-1.jpg', label: 'Gallery' },
    { url: 'https://cdn.example/g2.jpg', label: 'Gallery' },
  ]);
  // Without an origin only absolute references survive.
  assert.deepEqual(postImageUrls(doc, {}, { slug: 'trip' }).map((i) => i.url), ['https://cdn.example/cover.jpg', 'https://cdn.example/g2.jpg']);
  assert.deepEqual(postImageUrls(null, null), []);
});

test('share sheet text and the X length warning', () => {
  assert.equal(shareSheetText(' lines ', ' https://u '), 'lines\n\nhttps://u');
  assert.equal(shareSheetText('', 'u'), 'u');
  assert.equal(shareSheetText('l', null), 'l');
  assert.equal(shareSheetText(null, undefined), '');
  const cases = [
    [{}, { error: 'Write a few lines or add a link first.' }],
    [{ lines: '  ', url: ' ' }, { error: 'Write a few lines or add a link first.' }],
    [{ url: 'https://u' }, {}],
    [{ lines: 'a'.repeat(X_MAX), platform: 'x' }, {}],
    [{ lines: 'a'.repeat(300), platform: 'X' }, { warn: 'X caps posts at 280 characters — this is 300. Trim it, or tap Share again to send as-is.' }],
    [{ lines: 'a'.repeat(300), platform: 'linkedin' }, {}],
    [{ lines: '😀'.repeat(280), platform: 'x' }, {}],
    [{ lines: '😀'.repeat(281), platform: 'x' }, { warn: 'X caps posts at 280 characters — this is 281. Trim it, or tap Share again to send as-is.' }],
  ];
  for (const [given, want] of cases) assert.deepEqual(shareCheck(given), want, JSON.stringify(given).slice(0, 60));
  assert.equal(textLength(' 日本 '), 2);
});

// A navigator stand-in recording what the page would hand the device.
function fakeNav({ share, canShare, clipboard } = {}) {
  const log = { shared: [], copied: [] };
  const nav = { log };
  if (share) nav.share = async (data) => { log.shared.push(data); return share(data); };
  if (canShare) nav.canShare = canShare;
  if (clipboard !== false) {
    nav.clipboard = { writeText: async (t) => { if (clipboard === 'deny') throw new Error('denied'); log.copied.push(t); } };
  }
  return nav;
}
const abort = () => { throw Object.assign(new Error('The user aborted a request.'), { name: 'AbortError' }); };

test('shareText: the sheet, else the clipboard, with the fallbacks', async () => {
  const cases = [
    // [nav options, label, toast, shared, copied]
    [{ share: () => {} }, 'Threads', null, 1, 0],
    [{ share: abort }, 'Threads', null, 1, 0],
    [{ share: () => { throw new Error('NotAllowed'); } }, 'Threads', 'Copied — paste into Threads.', 1, 1],
    [{}, '', 'Copied — paste into the app.', 0, 1],
    [{ clipboard: 'deny' }, 'X', 'Could not share: denied', 0, 0],
    [{ share: () => { throw new Error('x'); }, clipboard: false }, 'X', 'Could not share: The clipboard is not available.', 1, 0],
  ];
  for (const [opts, label, toast, shared, copied] of cases) {
    const nav = fakeNav(opts);
    assert.equal(await shareTextWith(nav, '  Hello & bye  ', label), toast, JSON.stringify(opts));
    assert.equal(nav.log.shared.length, shared);
    assert.equal(nav.log.copied.length, copied);
    if (shared) assert.deepEqual(nav.log.shared[0], { text: 'Hello & bye' });
    if (copied) assert.equal(nav.log.copied[0], 'Hello & bye');
  }
  assert.equal(await shareTextWith(null, 'x', 'X'), 'Could not share: The clipboard is not available.');
  assert.equal(hasShareSheet({}), false);
});

test('image file names', () => {
  const cases = [
    ['https://cdn.example/x/photo.png?w=200', 'image/png', 'photo.png'],
    ['https://cdn.example/x/photo?w=1', 'image/webp', 'photo.webp'],
    ['https://cdn.example/x/pic.jpeg#frag', null, 'pic.jpeg'],
    ['https://cdn.example/x/', '', 'image.jpg'],
    ['https://cdn.example/x/drawing', 'image/svg+xml; charset=utf-8', 'drawing.svg'],
    ['https://cdn.example/x/raw', 'application/octet-stream', 'raw.jpg'],
    ['data:image/png;base64,AAAA', 'image/png', 'image.png'],
    ['https://cdn.example/a%2F..%2F..%2Fetc%5Cpasswd', 'image/gif', 'a....etcpasswd.gif'],
    ['https://cdn.example/%E0%A4%A', 'image/png', '%E0%A4%A.png'],
  ];
  for (const [url, type, want] of cases) assert.equal(imageFileName(url, type), want, url);
});

let server;
let base;
before(async () => {
  server = createServer((req, res) => {
    const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);
    if (req.url.startsWith('/ok/cover')) res.writeHead(200, { 'content-type': 'image/png' }).end(png);
    else if (req.url === '/untyped') res.writeHead(200).end(png);
    else if (req.url === '/empty.png') res.writeHead(200, { 'content-type': 'image/png' }).end();
    else res.writeHead(404).end('missing');
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  base = 'http://127.0.0.1:' + server.address().port;
});
after(() => new Promise((r) => server.close(r)));

test('fetching shared images: failures are skipped, never thrown', async () => {
  const file = await fetchImageFile(fetch, base + '/ok/cover?size=large');
  assert.equal(file.name, 'cover.png');
  assert.equal(file.type, 'image/png');
  assert.equal(file.size, 7);
  const untyped = await fetchImageFile(fetch, base + '/untyped');
  assert.equal(untyped.type, 'image/jpeg');
  assert.equal(untyped.name, 'untyped.jpg');
  assert.equal(await fetchImageFile(fetch, base + '/empty.png'), null);
  assert.equal(await fetchImageFile(fetch, base + '/missing.png'), null);
  assert.equal(await fetchImageFile(fetch, 'http://127.0.0.1:1/closed.png'), null);
  assert.equal(await fetchImageFile(fetch, 'not a url'), null);
});

test('opening the share sheet with images', async () => {
  const fresh = { url: 'blob:x', fresh: true, file: new File([new Uint8Array([1])], 'made.jpg', { type: 'image/jpeg' }) };
  const images = [fresh, { url: base + '/ok/cover.png' }, { url: base + '/missing.png' }];

  const nav = fakeNav({ share: () => {}, canShare: ({ files }) => files.every((f) => f.type.startsWith('image/')) });
  const r = await openShareSheet(nav, { lines: 'Hi', url: 'https://b.example/p/', images, fetch, File });
  assert.deepEqual([r.outcome, r.skipped], ['shared', 1]);
  assert.equal(r.message, "Shared — 1 image couldn't be attached (the link's preview image still shows).");
  const sent = nav.log.shared[0];
  assert.equal(sent.text, 'Hi\n\nhttps://b.example/p/');
  assert.equal(sent.url, 'https://b.example/p/');
  assert.deepEqual(sent.files.map((f) => f.name), ['made.jpg', 'cover.png']);

  const refuses = fakeNav({ share: () => {}, canShare: () => false });
  const r2 = await openShareSheet(refuses, { lines: 'Hi', images, fetch, File });
  assert.equal(r2.skipped, 3);
  assert.equal(r2.message, "Shared — 3 images couldn't be attached (the link's preview image still shows).");
  assert.equal('files' in refuses.log.shared[0], false);
  assert.equal('url' in refuses.log.shared[0], false);

  const plain = await openShareSheet(fakeNav({ share: () => {} }), { url: 'https://b.example/p/' });
  assert.deepEqual(plain, { outcome: 'shared', message: 'Shared. Pick a platform in the sheet — nothing posts until you tap Post.', skipped: 0 });
  assert.deepEqual(await openShareSheet(fakeNav({ share: abort }), { lines: 'x' }), { outcome: 'cancelled', message: null, skipped: 0 });
  const failed = await openShareSheet(fakeNav({ share: () => { throw new Error('boom'); } }), { lines: 'x' });
  assert.deepEqual([failed.outcome, failed.message], ['failed', 'Could not open the share sheet: boom']);
});

test('composer buttons: copy where needed, open the composer', async () => {
  const cases = [
    // [platform, lines, clipboard, toast, copied, opened]
    ['x', 'Hello', 'ok', null, 0, 1],
    ['linkedin', 'Hello', 'ok', 'Your text is copied — paste it in.', 1, 1],
    ['facebook', '', 'ok', null, 0, 1],
    ['linkedin', 'Hello', 'deny', null, 0, 1],
    ['instagram', 'Hello', 'ok', 'Text copied — paste it into Instagram.', 1, 0],
    ['instagram', ' ', 'ok', 'Add a few lines, then paste them into Instagram.', 0, 0],
  ];
  for (const [id, lines, clip, toast, copied, opened] of cases) {
    const nav = fakeNav({ clipboard: clip });
    const opens = [];
    const intent = buildIntent(id, { lines, url: 'https://b.example/p/' });
    assert.equal(await pressComposer(nav, intent, { lines, open: (href) => opens.push(href) }), toast, id + ' ' + clip);
    assert.equal(nav.log.copied.length, copied);
    assert.deepEqual(opens, opened ? [intent.href] : []);
  }
  assert.equal(await pressComposer(fakeNav(), null, {}), null);
});
