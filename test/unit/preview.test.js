import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { renderPreviewHtml } from '../../src/lib/blocks/preview.js';

const one = (block, ctx) => renderPreviewHtml([block], ctx);
const SVG = '<svg viewBox="0 0 10 10"><circle r="3"/></svg>';

test('preview HTML block by block', () => {
  const cases = [
    [{ type: 'heading', level: 3, text: 'Tips & <tricks>' }, '<h3>Tips &amp; &lt;tricks&gt;</h3>'],
    [{ type: 'heading', level: 7, text: '' }, '<h4></h4>'],
    [{ type: 'heading', text: 'No level' }, '<h2>No level</h2>'],
    [{ type: 'text', html: '  Hello <b>there</b>  ' }, '<p>Hello <b>there</b></p>'],
    [{ type: 'text', html: '<UL><li>x</li></UL>' }, '<UL><li>x</li></UL>'],
    [{ type: 'text', html: ' <pre>code</pre>' }, '<pre>code</pre>'],
    [{ type: 'text', html: '<pic>not a block tag</pic>' }, '<p><pic>not a block tag</pic></p>'],
    [{ type: 'text', html: '<hr>' }, '<hr>'],
    [{ type: 'quote', html: 'Said <em>it</em>', cite: 'Ada & co' }, '<blockquote>Said <em>it</em><cite>— Ada &amp; co</cite></blockquote>'],
    [{ type: 'quote', text: 'legacy text' }, '<blockquote>legacy text</blockquote>'],
    [{ type: 'quote' }, '<blockquote></blockquote>'],
    [{ type: 'divider' }, '<hr>'],
    [{ type: 'video', url: 'https://v.test/a.mp4', poster: 'https://v.test/a.jpg', caption: 'Clip' },
      '<figure class="post-video"><video controls playsinline preload="metadata" poster="https://v.test/a.jpg" src="https://v.test/a.mp4"></video><figcaption>Clip</figcaption></figure>'],
    [{ type: 'video', url: 'https://v.test/a.mp4' },
      '<figure class="post-video"><video controls playsinline preload="metadata" src="https://v.test/a.mp4"></video></figure>'],
    [{ type: 'raw', content: '**markdown** stays as written' }, '**markdown** stays as written'],
    [{ type: 'gallery', placement: 'wide', width: 60, images: [{ base64: 'QUJD', alt: 'A "b"' }, { alt: 'no data' }, { file: 'g.jpg', alt: '' }] },
      '<div class="gallery breakout" style="--blk-w:60%" data-align="center"><figure><img src="data:image/jpeg;base64,QUJD" alt="A &quot;b&quot;"><figcaption>A "b"</figcaption></figure><figure><img src="/images/s/g.jpg" alt=""></figure></div>'],
    [{ type: 'table', header: [], rows: [['a', 'b|c'], ['<d>']] },
      '<table><thead><tr><th>a</th><th>b|c</th></tr></thead><tbody><tr><td>&lt;d&gt;</td><td></td></tr></tbody></table>'],
    [{ type: 'table', header: ['h'], rows: [['1', 'cut']] }, '<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>1</td></tr></tbody></table>'],
    [{ type: 'playground', domId: 'pg-1', placement: 'left', html: '<div>\n\n        deep</div>', css: '#pg-1 div{}</style>', js: ' run(); "</SCRIPT>" ' },
      '<div class="playground img-left" id="pg-1"><style>#pg-1 div{}<\\/style></style><div>\n  deep</div><script>run(); "<\\/SCRIPT>"</script></div>'],
    [{ type: 'playground', domId: '1bad', html: 'x' }, '<div class="playground">x</div>'],
    [{ type: 'embed', provider: 'youtube', videoId: 'abc', title: 'T' },
      '<div class="embed-16x9"><iframe src="https://www.youtube-nocookie.com/embed/abc" title="T" loading="lazy" allowfullscreen></iframe></div>'],
    [{ type: 'embed', provider: 'video', src: 'http://cdn.test/v.mp4', poster: 'x"y' },
      '<video src="http://cdn.test/v.mp4" poster="x&quot;y" controls preload="metadata" playsinline></video>'],
    [{ type: 'figure', svg: SVG, placement: 'wide', animation: 'draw', caption: 'Fig', base: { base64: 'data:image/png;base64,AAA', alt: 'bg' } },
      '<figure class="fig fig--wide" data-draw><img src="data:image/png;base64,AAA" alt="bg" loading="lazy"><svg viewBox="0 0 10 10"><circle r="3"/></svg><figcaption>Fig</figcaption></figure>'],
  ];
  for (const [block, html] of cases) assert.equal(one(block, { slug: 's' }), html, JSON.stringify(block).slice(0, 80));
});

test('blocks that show nothing in the preview', () => {
  const empty = [
    { type: 'text', html: '   ' }, { type: 'text' }, { type: 'image', alt: 'no source' }, { type: 'video', poster: 'p' },
    { type: 'figure', svg: '  ' }, { type: 'raw' }, { type: 'gallery', images: [{ alt: 'x' }] }, { type: 'gallery' },
    { type: 'embed', provider: 'youtube' }, { type: 'playground' }, { type: 'table', header: [], rows: [] },
    { type: 'list' }, null, 'text',
  ];
  for (const b of empty) assert.equal(one(b), '', JSON.stringify(b));
  assert.equal(renderPreviewHtml(undefined), '');
  assert.equal(renderPreviewHtml([{ type: 'divider' }, { type: 'text', html: '' }, { type: 'divider' }]), '<hr>\n<hr>');
});

test('image addresses in the preview', () => {
  const src = (block, ctx) => /src="([^"]*)"/.exec(one({ type: 'image', ...block }, ctx))[1];
  const origin = { slug: 'my-post', siteOrigin: 'https://blog.test' };
  assert.equal(src({ base64: 'QUJD', file: 'b1.jpg', url: '/images/posts/x/y.jpg' }), 'data:image/jpeg;base64,QUJD');
  assert.equal(src({ base64: 'DATA:image/png;base64,QUJD', file: 'b1.png' }), 'DATA:image/png;base64,QUJD');
  assert.equal(src({ url: 'https://media.test/a.png' }, origin), 'https://media.test/a.png');
  assert.equal(src({ url: 'HTTP://media.test/a.png' }, origin), 'HTTP://media.test/a.png');
  assert.equal(src({ url: '/images/posts/other/a.jpg' }, origin), 'https://blog.test/images/posts/other/a.jpg');
  assert.equal(src({ url: '/images/posts/other/a.jpg' }), '/images/posts/other/a.jpg');
  assert.equal(src({ file: 'b2.jpg', src: '/images/posts/p/b2.jpg' }, origin), '/images/posts/p/b2.jpg');
  assert.equal(src({ file: 'b2.jpg' }, origin), 'https://blog.test/images/posts/my-post/b2.jpg');
  assert.equal(src({ file: 'b2.jpg' }), '/images/posts/post/b2.jpg');
  assert.equal(src({ file: 'a"b.jpg' }), '/images/posts/post/a&quot;b.jpg');

  const html = one({ type: 'image', file: 'f.jpg', alt: 'A', caption: 'C', placement: 'left', size: 'md', width: 50, align: 'RIGHT', heightCap: 'short' });
  assert.equal(html, '<figure class="img-left img-md" style="--blk-w:50%" data-align="right"><img src="/images/posts/post/f.jpg" alt="A" style="max-height:240px;width:auto;max-width:100%;display:block;margin-inline:auto"><figcaption>C</figcaption></figure>');
  assert.doesNotMatch(html, /loading=/);
});

test('in a page, held image data shows from a data URL and playground scripts run', () => {
  const html = renderPreviewHtml([
    { type: 'image', base64: 'iVBORw0KGgo=', file: 'b1.jpg', alt: 'held' },
    { type: 'playground', domId: 'pg', html: '<output id="out">0</output>', js: "document.getElementById('out').textContent = String(6 * 7);" },
    { type: 'text', html: 'Cited<sup class="fn-ref" data-fn="c1">1</sup>' },
  ], { slug: 'draft' });
  const dom = new JSDOM('<!doctype html><body>' + html + '</body>', { runScripts: 'dangerously' });
  const doc = dom.window.document;
  assert.equal(doc.querySelector('img').getAttribute('src'), 'data:image/jpeg;base64,iVBORw0KGgo=');
  assert.equal(doc.getElementById('out').textContent, '42');
  assert.equal(doc.querySelectorAll('sup.fn-ref[data-fn="c1"]').length, 1);
  assert.equal(doc.querySelector('.footnotes, section'), null, 'no footnote list is drawn');
  dom.window.close();
});
