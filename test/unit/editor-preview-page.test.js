// The live preview's blog look: theme sheets, the footnote list and committed images as data.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { blogThemeOf, committedOf, footnotesHtml, sheetUrls, withCommittedImages } from '../../app/ui/editor/companions/previewPage.js';
import { citeMarkerHtml } from '../../src/lib/citations.js';

test('the site theme names a sheet only when it is a theme id', () => {
  const cases = [[{ defaultTheme: 'air' }, 'air'], [{ defaultTheme: ' ledger ' }, 'ledger'], [{ defaultTheme: '../x' }, ''],
    [{ defaultTheme: 'Air' }, ''], [{}, ''], [null, '']];
  for (const [site, id] of cases) assert.equal(blogThemeOf(site), id, JSON.stringify(site));
  assert.deepEqual(sheetUrls('air'), ['/preview.css', '/themes-css/global.css', '/themes-css/themes/air.css']);
  assert.deepEqual(sheetUrls(''), ['/preview.css', '/themes-css/global.css']);
});

test('footnotes list the cited references in order of first use, escaped, and nothing without any', () => {
  const citations = [{ id: 'c1', text: 'First <b>source</b> & co.' }, { id: 'c2', text: 'Second\n source' }, { id: 'c3', text: 'Never cited' }];
  const blocks = [
    { type: 'text', html: 'Claim' + citeMarkerHtml('c2', '1') + ' and ' + citeMarkerHtml('c9', '?') },
    { type: 'quote', html: 'Said' + citeMarkerHtml('c1', '2') + citeMarkerHtml('c2', '1') },
  ];
  assert.equal(footnotesHtml(blocks, citations),
    '<section class="footnotes" aria-label="Footnotes"><ol><li id="fn-c2">Second source</li><li id="fn-c1">First &lt;b&gt;source&lt;/b&gt; &amp; co.</li></ol></section>');
  assert.equal(footnotesHtml([{ type: 'text', html: 'No markers' }], citations), '');
  assert.equal(footnotesHtml(blocks, []), '', 'markers of undefined references take no footnote');
});

test('committed images in the preview become data; others and unreadable ones keep their address', async () => {
  assert.deepEqual(committedOf('/images/posts/trip/b1.jpg', 'trip'), { src: '/images/posts/trip/b1.jpg' });
  assert.deepEqual(committedOf('/images/trip/gallery-1.jpg', 'trip'), { gallery: 'trip', file: 'gallery-1.jpg' });
  // without the post's slug it is no gallery photo: the root-relative address the blog serves from public/
  assert.deepEqual(committedOf('/images/trip/gallery-1.jpg', ''),
    { files: [{ dir: 'public/images/trip', name: 'gallery-1.jpg', publicPath: '/images/trip/gallery-1.jpg' }] });
  assert.equal(committedOf('data:image/png;base64,AAAA', 'trip'), null);
  const html = '<figure><img src="/images/posts/trip/b1.jpg" alt=""></figure><div class="gallery"><figure><img src="/images/trip/gallery-1.jpg" alt="x"></figure>'
    + '<figure><img src="/images/trip/gallery-2.jpg" alt="y"></figure></div><img src="https://cdn.example/a.png">';
  const asked = [];
  const out = await withCommittedImages(html, 'trip', async (what) => {
    asked.push(what);
    if (what.file === 'gallery-2.jpg') throw new Error('gone');
    return { url: 'blob:x', dataUrl: 'data:image/jpeg;base64,' + (what.file || 'b1') };
  });
  assert.equal(asked.length, 3);
  assert.equal(out, '<figure><img src="data:image/jpeg;base64,b1" alt=""></figure><div class="gallery"><figure><img src="data:image/jpeg;base64,gallery-1.jpg" alt="x"></figure>'
    + '<figure><img src="/images/trip/gallery-2.jpg" alt="y"></figure></div><img src="https://cdn.example/a.png">');
});
