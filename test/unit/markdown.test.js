import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import { usePurify } from '../../src/lib/sanitise.js';
import { blocksFromMarkdown, inlineMdToHtml, rawDocFromMarkdown } from '../../src/lib/blocks/markdown.js';

const GOLDEN = new URL('./fixtures/markdown/golden/', import.meta.url);

// The page runs the sanitiser over DOMPurify; here it is bound to a jsdom window.
const purify = createDOMPurify(new JSDOM('').window);
usePurify(purify);

test('golden pairs: markdown text to blocks', () => {
  const names = fs.readdirSync(GOLDEN).filter((f) => f.endsWith('.md'));
  assert.ok(names.length >= 10);
  for (const name of names) {
    const md = fs.readFileSync(new URL(name, GOLDEN), 'utf8');
    const want = JSON.parse(fs.readFileSync(new URL(name.replace(/\.md$/, '.json'), GOLDEN), 'utf8'));
    assert.deepEqual(blocksFromMarkdown(md), want, name);
    assert.deepEqual(blocksFromMarkdown(md.replace(/\n/g, '\r\n')), want, name + ' with CRLF');
  }
});

test('an empty or missing text gives one empty text block', () => {
  for (const text of ['', '   \n\n', undefined, null]) {
    assert.deepEqual(blocksFromMarkdown(text), { version: 1, blocks: [{ type: 'text', html: '' }] });
  }
});

test('inline markdown: code spans and link targets are literal', () => {
  const cases = [
    ['`*.txt` and `*.md`', '<code>*.txt</code> and <code>*.md</code>'],
    ['[docs](https://x.test/a_*b*_c) and *em*', '<a href="https://x.test/a_*b*_c">docs</a> and <em>em</em>'],
    ['`**not bold**` **bold**', '<code>**not bold**</code> <strong>bold</strong>'],
    ['`[not](a-link)`', '<code>[not](a-link)</code>'],
    ['*a [b*](/c)', '*a <a href="/c">b*</a>'],
    ['[**bold** label](/x)', '<a href="/x"><strong>bold</strong> label</a>'],
    ['a*b*c and 2 * 3 * 4', 'a<em>b</em>c and 2 <em> 3 </em> 4'],
    ['**a** *b* ***c***', '<strong>a</strong> <em>b</em> <em><strong>c</strong></em>'],
    ['<b> & `<i>`', '&lt;b&gt; &amp; <code>&lt;i&gt;</code>'],
    ['[x](JavaScript:alert(1))', '<a href="about:blank#blocked">x</a>)'],
    ['[x](javascript:void)', '<a href="about:blank#blocked">x</a>'],
    ['[x](vbscript:msgbox)', '<a href="about:blank#blocked">x</a>'],
    ['[x](data:text/html;base64,AAAA)', '<a href="about:blank#blocked">x</a>'],
    ['[x](/q?a="1"&b=2)', '<a href="/q?a=&quot;1&quot;&amp;b=2">x</a>'],
    ['[](/empty) [a b](has space)', '[](/empty) [a b](has space)'],
    ['snake_case _not em_', 'snake_case _not em_'],
    ['stray \uE000 0 \uE001 marks', 'stray  0  marks'],
  ];
  for (const [md, html] of cases) assert.equal(inlineMdToHtml(md), html, md);
});

test('paste edge cases', () => {
  const single = blocksFromMarkdown('Just one line with *emphasis*');
  assert.deepEqual(single.blocks, [{ type: 'text', html: 'Just one line with <em>emphasis</em>' }]);
  const two = blocksFromMarkdown('First paragraph.\n\nSecond paragraph.');
  assert.deepEqual(two.blocks.map((b) => b.html), ['First paragraph.', 'Second paragraph.']);
  for (const b of blocksFromMarkdown('# T\n\n- a\n\n> q').blocks) assert.ok(!('id' in b));
});

test('HTML lines and lists are sanitised before they become blocks, with DOMPurify and without', (t) => {
  t.after(() => usePurify(purify));
  for (const engine of [purify, null]) {
    usePurify(engine);
    const md = '<img src="x.png" onerror="alert(1)">\n<a href="javascript:alert(1)">x</a>\n\n- <b onclick="x()">item</b>\n\n<iframe src="https://evil.test"></iframe>';
    const { blocks } = blocksFromMarkdown(md);
    assert.equal(blocks.length, 2, 'the lone iframe leaves no block');
    assert.match(blocks[0].content, /<img src="?x\.png"?>/);
    assert.doesNotMatch(blocks[0].content, /onerror|javascript:/i);
    assert.equal(blocks[1].type, 'raw');
    assert.match(blocks[1].content, /^<ul>\s*<li><b>item<\/b><\/li>\s*<\/ul>$/, 'inline HTML in an item is markup, as the blog reads it');
    assert.doesNotMatch(blocks[1].content, /onclick/);
  }
});

test('a legacy body keeps its structure: rendered to HTML, then sanitised', () => {
  const body = [
    '## Notes',
    '',
    '> A quoted *line*.',
    '',
    '```',
    'const x = 1 < 2;',
    '```',
    '',
    '- one',
    '- two',
    '',
    'Text with a note.[^c1] And <script>alert(1)</script> a [bad](javascript:alert(1)) link.',
    '',
    '<figure class="fig"><img src="/images/posts/p/a.jpg" onerror="x()" alt=""></figure>',
    '',
    '[^c1]: Smith J. 2020.',
  ].join('\n');
  const doc = rawDocFromMarkdown(body);
  assert.equal(doc.version, 1);
  assert.equal(doc.blocks.length, 1);
  const [block] = doc.blocks;
  assert.equal(block.id, 'legacy');
  assert.equal(block.type, 'raw');
  const html = block.content;
  assert.match(html, /<h2>Notes<\/h2>/);
  assert.match(html, /<blockquote>\s*<p>A quoted <em>line<\/em>\.<\/p>\s*<\/blockquote>/);
  assert.match(html, /<pre><code>const x = 1 &lt; 2;\n<\/code><\/pre>/);
  assert.match(html, /<ul>\s*<li>one<\/li>\s*<li>two<\/li>\s*<\/ul>/);
  assert.match(html, /<sup class="footnote-ref">/);
  assert.match(html, /Smith J\. 2020\./);
  assert.match(html, /<figure class="fig"><img src="\/images\/posts\/p\/a\.jpg"/);
  assert.doesNotMatch(html, /<script|onerror|href="javascript:/i);
  assert.deepEqual(rawDocFromMarkdown(undefined).blocks[0].content, '');
});

test('a legacy gallery section survives the import and republishing', async () => {
  const { readGallery } = await import('../../src/lib/frontmatter.js');
  const { serialiseBlocks } = await import('../../src/lib/blocks.js');
  const body = 'Intro\n\n<!-- gallery:start -->\n![One](./_images/trip/1.jpg)\n![Bad](javascript:alert(1))\n<img src=x onerror=alert(1)>\n'
    + '![Two](./_images/trip/2.jpg)\n<!-- gallery:end -->\n\nOutro <script>alert(1)</script>';
  const content = rawDocFromMarkdown(body).blocks[0].content;
  assert.deepEqual(readGallery(content), ['./_images/trip/1.jpg', './_images/trip/2.jpg']);
  assert.doesNotMatch(content, /javascript:|onerror|<script/);
  assert.match(content, /<p>Intro<\/p>/);
  const unedited = serialiseBlocks(rawDocFromMarkdown(body).blocks, { slug: 'trip' });
  assert.equal(unedited, body + '\n', 'an unedited post republishes its body as written');
  const [block] = rawDocFromMarkdown(body).blocks;
  const edited = serialiseBlocks([{ ...block, content: block.content.replace('Outro', 'Outro, edited') }], { slug: 'trip' });
  assert.deepEqual(readGallery(edited), ['./_images/trip/1.jpg', './_images/trip/2.jpg']);
  assert.doesNotMatch(edited, /javascript:|onerror|<script/);
});

test('markdown that was never published is written only as its sanitised blocks', async () => {
  const { serialiseBlocks } = await import('../../src/lib/blocks.js');
  const body = 'A draft from elsewhere.\n\n<script>steal()</script>\n\n<img src=x onerror=alert(1)>';
  const doc = rawDocFromMarkdown(body, { source: false });
  assert.ok(doc.blocks.every((b) => !('source' in b) && !('sourceOf' in b)));
  const out = serialiseBlocks(doc.blocks);
  assert.match(out, /A draft from elsewhere\./);
  assert.doesNotMatch(out, /<script|onerror/);
  assert.match(serialiseBlocks(rawDocFromMarkdown(body).blocks), /<script>steal\(\)<\/script>/, 'a published body is kept as written');
});

test('pasted or imported markdown keeps what opening the same body keeps: player frames as embeds, link text with brackets', async () => {
  const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');
  const body = [
    'We fired the anagama for three days.',
    '',
    '<iframe width="560" height="315" src="https://www.youtube.com/embed/dQw4w9WgXcQ?si=kiln" title="Stoking the firebox" frameborder="0" allowfullscreen></iframe>',
    '',
    '<div class="video"><iframe src="https://player.vimeo.com/video/76979871" title="Unloading"></iframe></div>',
    '',
    '<iframe src="https://example.com/live-cam"></iframe>',
    '',
    'See [[feat\\] Add metrics](https://example.com/pr/1).',
  ].join('\n');
  const pasted = blocksFromMarkdown(body).blocks;
  const opened = rawDocFromMarkdown(body, { source: false }).blocks.filter((b) => b.type === 'embed');
  const embeds = pasted.filter((b) => b.type === 'embed');
  assert.deepEqual(embeds, [
    { type: 'embed', provider: 'youtube', videoId: 'dQw4w9WgXcQ', title: 'Stoking the firebox' },
    { type: 'embed', provider: 'vimeo', videoId: '76979871', title: 'Unloading' },
  ]);
  assert.deepEqual(embeds, opened.map(({ id: _id, ...b }) => b), 'paste and opening agree');
  assert.ok(!pasted.some((b) => /live-cam/.test(JSON.stringify(b))), 'a frame of another host is still not kept');
  const link = pasted.at(-1);
  assert.equal(link.html, 'See [<a href="https://example.com/pr/1">feat] Add metrics</a>.');
  assert.equal(serialiseBlocks([link]), 'See [[feat\\] Add metrics](https://example.com/pr/1).\n', 'written back exactly');
});

test('a player frame that shares its markup with other lines is kept as an embed, the rest as raw markup', () => {
  const yt = (id) => '<iframe src="https://www.youtube.com/embed/' + id + '" allowfullscreen></iframe>';
  const embed = (id) => ({ type: 'embed', provider: 'youtube', videoId: id, title: '' });
  const cases = [
    [yt('kilnFire01') + '\n*Above:* stoking the firebox.', [embed('kilnFire01'), { type: 'raw', content: '<div>\n*Above:* stoking the firebox.\n</div>' }]],
    ['<figure>' + yt('kilnFire01') + '<figcaption>Stoking</figcaption></figure>', [embed('kilnFire01'), { type: 'raw', content: '<figcaption>Stoking</figcaption>' }]],
    ['<div class="videos">\n' + yt('kilnFire01') + '\n' + yt('kilnFire02') + '\n</div>', [embed('kilnFire01'), embed('kilnFire02')]],
    ['<div><iframe src="https://example.com/live-cam"></iframe> and text</div>', [{ type: 'raw', content: '<div> and text</div>' }]],
    // a frame commented out, or written inside a script, is no frame
    ['<!-- ' + yt('kilnFire01') + ' -->\n<p>Back soon.</p>', [{ type: 'raw', content: '<p>Back soon.</p>' }]],
    ['<div>\n<script>document.write(\'' + yt('kilnFire01') + '\')</script>\n</div>', [{ type: 'raw', content: '<div>\n</div>' }]],
  ];
  for (const [markdown, want] of cases) assert.deepEqual(blocksFromMarkdown(markdown).blocks, want, markdown);
});
