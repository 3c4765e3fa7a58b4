// Pre-publish errors and warnings: metadata, block rules, unsafe constructs and the published-markdown rule.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { checkDoc, decodeForTest, islandsWithBlankLines, scriptSyntaxError } from '../../src/lib/prepublish.js';

const META = { title: 'A title', description: 'About it', tags: ['notes'] };
const TEXT = { type: 'text', html: '<p>Some words here.</p>' };
const run = (blocks, meta = META, extra = {}) => checkDoc({ doc: { version: 1, blocks }, meta, ...extra });
const messages = (list) => list.map((e) => e.message);
// Errors and warnings of one block placed after a text block (so no "no body text" warning).
function ofBlock(block) {
  const r = run([TEXT, block]);
  const at = (list) => list.filter((e) => e.blockIndex === 1).map((e) => e.message);
  return { errors: at(r.errors), warnings: at(r.warnings), report: r };
}

const RAW_UNSAFE = 'This would run on the live site. Remove it (or use a Playground block, which sanitises for you).';
const rawError = (what) => 'Raw HTML block is unsafe — it contains ' + what + '. ' + RAW_UNSAFE;
const figError = (what) => 'Figure SVG is unsafe — it contains ' + what + '.';
const SVG = (inner) => '<svg viewBox="0 0 10 10">' + inner + '</svg>';
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

test('an empty document: the title and no-blocks errors, no body-text warning, and the report shape', () => {
  const r = checkDoc({});
  assert.equal(r.ok, false);
  assert.deepEqual(r.errors, [{ message: 'Title is required.' }, { message: 'The post has no content blocks.' }]);
  assert.deepEqual(messages(r.warnings), [
    'No description — search results and share cards will fall back to the first line of the post.',
    'No topic selected — the post won’t appear under any topic on the Writing page.',
  ]);
  assert.deepEqual(r.externalLinks, []);
  assert.equal(r.externalCount, 0);
  assert.deepEqual(r.internalLinks, []);
  assert.equal(r.score, 100);
  for (const odd of [{ doc: null }, { doc: { blocks: 'x' } }, { doc: { version: 1 } }, { meta: null }]) {
    assert.deepEqual(messages(checkDoc(odd).errors), ['Title is required.', 'The post has no content blocks.']);
  }
});

test('metadata rules', () => {
  const cases = [
    [{ ...META, title: '   ' }, ['Title is required.'], []],
    [{ ...META, description: 'x'.repeat(155) }, [], []],
    [{ ...META, description: '  ' + 'x'.repeat(156) + '  ' }, [], ['Description is 156 characters — search results and share cards may cut it at about 155.']],
    [{ ...META, date: '2026-03-04' }, [], []],
    [{ ...META, date: '' }, [], []],
    [{ ...META, date: '4 March 2026' }, [], ['Date “4 March 2026” isn’t in YYYY-MM-DD form.']],
    [{ ...META, date: '2026-3-4' }, [], ['Date “2026-3-4” isn’t in YYYY-MM-DD form.']],
    [{ ...META, tags: ['', '  '] }, [], ['No topic selected — the post won’t appear under any topic on the Writing page.']],
    [{ ...META, tags: undefined }, [], ['No topic selected — the post won’t appear under any topic on the Writing page.']],
  ];
  for (const [meta, errors, warnings] of cases) {
    const r = run([TEXT], meta);
    assert.deepEqual(messages(r.errors), errors, JSON.stringify(meta));
    assert.deepEqual(messages(r.warnings), warnings, JSON.stringify(meta));
    assert.equal(r.ok, errors.length === 0);
  }
  assert.equal(run([TEXT]).ok, true);
});

test('image, gallery, playground and figure rules, with block indexes', () => {
  const cases = [
    [{ type: 'image', alt: 'x' }, ['Image block has no image.'], []],
    [{ type: 'image', url: '', file: ' ', alt: '' }, ['Image block has no image.'], []],
    [{ type: 'image', url: 'https://media.vellumry.app/a.png', alt: 'Map' }, [], []],
    [{ type: 'image', src: '/images/posts/p/b1.jpg', alt: '' }, [], ['Image has no alt text (hurts accessibility and SEO).']],
    [{ type: 'gallery', images: [{ file: 'g1.jpg', alt: '' }, { file: 'g2.jpg' }] }, [], ['A gallery image has no alt text.']],
    [{ type: 'gallery', images: [{ file: 'g1.jpg', alt: 'a' }] }, [], []],
    [{ type: 'playground', html: '', js: '', css: ' ' }, [], ['Playground is empty.']],
    [{ type: 'playground', html: '<b>x</b>', domId: '9lives' }, [], ['Playground id “9lives” is invalid and will be ignored.']],
    [{ type: 'playground', html: '<b>x</b>', domId: 'pg-ok_1' }, [], []],
    [{ type: 'playground', js: 'return 1; const x = 2;' }, [], []],
    [{ type: 'figure', svg: '  ', alt: '' }, ['Figure block has no SVG.'], []],
    [{ type: 'figure', svg: SVG('<path d="M0 0"/>'), alt: 'A path' }, [], []],
    [{ type: 'figure', svg: '<g><path/></g>', alt: 'x' }, ['Figure SVG looks malformed (missing an <svg> … </svg> wrapper).'], []],
    [{ type: 'figure', svg: '<svg>', alt: 'x' }, ['Figure SVG looks malformed (missing an <svg> … </svg> wrapper).'], []],
    [{ type: 'figure', svg: '<svg\n>x</svg >', alt: '' }, [], ['Figure has no alt text (hurts accessibility and SEO).']],
    [{ type: 'figure', svg: SVG('<rect fill="#FFF"/>'), alt: 'x' }, [],
      ['Figure SVG uses a # hex colour — it won’t follow the site theme. Use CSS variables (e.g. var(--ink)) instead.']],
    [{ type: 'figure', svg: SVG('<use href="#arrow"/><rect fill="url(#grad)"/><i>#abcdef123</i>'), alt: 'x' }, [], []],
    [{ type: 'figure', svg: SVG('<script>x</script>'), alt: '' }, [figError('a <script> tag')], ['Figure has no alt text (hurts accessibility and SEO).']],
  ];
  for (const [block, errors, warnings] of cases) {
    const got = ofBlock(block);
    assert.deepEqual(got.errors, errors, JSON.stringify(block));
    assert.deepEqual(got.warnings, warnings, JSON.stringify(block));
  }
});

test('two playgrounds with one element id: each later one is warned about, with its block index', () => {
  const TEXT = { type: 'text', html: '<p>Body</p>' };
  const pg = (domId) => ({ type: 'playground', html: '<b>x</b>', domId });
  const r = run([TEXT, pg('pg-tip'), pg('pg-tip-2'), pg('pg-tip'), pg('9lives'), pg('9lives'), { type: 'playground', html: '<i>y</i>' }, pg('pg-tip')]);
  const dup = r.warnings.filter((w) => /also used/.test(w.message));
  assert.deepEqual(dup.map((w) => w.blockIndex), [3, 7], 'invalid and missing ids are not counted: they are never written');
  assert.equal(dup[0].message, 'Playground id “pg-tip” is also used by an earlier playground in this post — only the first one will work. '
    + 'Update this one from ✎ Edit fields to give it its own id.');
  assert.equal(r.ok, true, 'a warning, never an error');
});

test('a playground script that does not parse is an error carrying the parser message', () => {
  const { errors } = ofBlock({ type: 'playground', html: '<b>x</b>', js: 'const a = ;' });
  assert.equal(errors.length, 1);
  assert.match(errors[0], /^Playground script won’t run — syntax error: \S/);
  let parser = '';
  try { new Function('const a = ;'); } catch (e) { parser = e.message; }
  assert.equal(errors[0], 'Playground script won’t run — syntax error: ' + parser);
  assert.equal(scriptSyntaxError('   '), '');
});

test('where compiling text is refused, the syntax probe reports nothing', () => {
  const code = `import('${new URL('../../src/lib/prepublish.js', import.meta.url).href}').then(({ checkDoc }) => {
    const r = checkDoc({ doc: { blocks: [{ type: 'playground', html: '<b>x</b>', js: 'const a = ;' },
      { type: 'raw', content: '<script>if (</script>' }] }, meta: { title: 't' } });
    let refused = false; try { new Function('1'); } catch (e) { refused = e.name === 'EvalError'; }
    console.log(JSON.stringify({ refused, errors: r.errors.map((e) => e.message) }));
  });`;
  const out = spawnSync(process.execPath, ['--disallow-code-generation-from-strings', '--input-type=module', '-e', code], { encoding: 'utf8' });
  assert.equal(out.status, 0, out.stderr);
  const got = JSON.parse(out.stdout);
  assert.equal(got.refused, true, 'the child really refuses compiling');
  assert.deepEqual(got.errors, [rawError('a <script> tag')], 'only the unsafe-construct error, no syntax errors');
});

test('unsafe constructs in figure SVG, the first match naming the error', () => {
  const cases = [
    ['<script>alert(1)</script>', 'a <script> tag'],
    ['<SCRIPT src="x"></SCRIPT>', 'a <script> tag'],
    ['<foreignObject><div/></foreignObject><script>x</script>', 'a <script> tag'],
    ['<foreignObject><div>hi</div></foreignObject>', 'a <foreignObject> element'],
    ['<animate attributeName="x" to="1"/>', 'a SMIL animation element (animate/set/…)'],
    ['<set attributeName="x" to="1"/>', 'a SMIL animation element (animate/set/…)'],
    ['<animateTransform type="rotate"/>', 'a SMIL animation element (animate/set/…)'],
    ['<animateMotion path="M0 0"/>', 'a SMIL animation element (animate/set/…)'],
    ['<rect onclick="x()"/>', 'an inline event handler (on…=)'],
    ['<rect/onload ="x()"/>', 'an inline event handler (on…=)'],
    ['<a href="https://example.com/">x</a>', 'an external link (href)'],
    ['<image xlink:href= \'http://example.com/a.png\'/>', 'an external link (href)'],
    ['<image src=//example.com/a.png />', 'an external link (href)'],
    ['<a href="&#104;ttps://example.com/">x</a>', 'an external link (href)'],
    ['<a href="javascript:alert(1)">x</a>', 'a javascript: link (href/src)'],
    ['<a xlink:href="jav&#x09;ascript:alert(1)">x</a>', 'a javascript: link (href/src)'],
    ['<a href=\'VBScript:msgbox\'>x</a>', 'a javascript: link (href/src)'],
    ['<a href="java&#115;cript&colon;x">x</a>', 'a javascript: link (href/src)'],
    ['<image href="data:image/svg+xml;base64,PHN2Zz4=" />', 'an unsafe data: link (href)'],
  ];
  for (const [inner, what] of cases) {
    assert.deepEqual(ofBlock({ type: 'figure', svg: SVG(inner), alt: 'x' }).errors, [figError(what)], inner);
  }
  for (const inner of ['<image href="' + PNG + '"/>', '<use href="#a"/>', '<image href="/images/posts/p/x.png"/>', '<text>online = yes</text>']) {
    assert.deepEqual(ofBlock({ type: 'figure', svg: SVG(inner), alt: 'x' }).errors, [], inner);
  }
});

test('unsafe constructs in raw HTML blocks', () => {
  const cases = [
    ['<p>x</p><script>alert(1)</script>', 'a <script> tag'],
    ['<iframe src="/x"></iframe>', 'an <iframe>, <object> or <embed> element'],
    ['<OBJECT data="x"></OBJECT>', 'an <iframe>, <object> or <embed> element'],
    ['<embed src="x">', 'an <iframe>, <object> or <embed> element'],
    ['<img src=x onerror=alert(1)>', 'an inline event handler (on…=)'],
    ['<a href="jav&#x61;script:alert(1)">x</a>', 'a javascript: URL'],
    ['<a href="jav&#97script:alert(1)">x</a>', 'a javascript: URL'],
    ['<a href="java\tscript:alert(1)">x</a>', 'a javascript: URL'],
    ['<a href="javascript&colon;alert(1)">x</a>', 'a javascript: URL'],
    ['<a href="&NewLine;javascript:alert(1)">x</a>', 'a javascript: URL'],
    ['<a href="vbscript:x">x</a>', 'a vbscript: URL'],
    ['<img src="data:text/html;base64,PHNjcmlwdD4=">', 'an unsafe data: URL (href/src)'],
    ['<a href=data:text/html,hi>x</a>', 'an unsafe data: URL (href/src)'],
    ['<a href="d&#x61;ta:text/html,hi">x</a>', 'an unsafe data: URL (href/src)'],
    ['<base href="https://elsewhere.example/">', 'a <base> element'],
  ];
  for (const [content, what] of cases) {
    assert.deepEqual(ofBlock({ type: 'raw', content }).errors.filter((m) => m.startsWith('Raw')), [rawError(what)], content);
  }
  for (const content of ['<img src="' + PNG + '" alt="x">', '<a href="https://example.com/">x</a>', '<p>Plain &amp; safe</p>']) {
    assert.deepEqual(ofBlock({ type: 'raw', content }).errors, [], content);
  }
  assert.equal(decodeForTest('J&#x41;va &#0; &#xD800; &#99999999;x'), 'java' + 'x', 'invalid code points become nothing');
});

test('scripts of raw blocks are syntax-checked one by one', () => {
  const { errors } = ofBlock({ type: 'raw', content: '<script>ok();</script>\n<script type="x">if (</script>\n<script>let = ;</script>' });
  assert.equal(errors[0], rawError('a <script> tag'));
  assert.equal(errors.length, 3);
  for (const e of errors.slice(1)) assert.match(e, /^Script in raw block won’t run — syntax error: \S/);
});

test('markdown risks of raw blocks', () => {
  const BLANK = 'Raw HTML block contains a blank line — markdown cuts the HTML block off there, so the rest of the post renders as escaped text. Tip: a Playground block sanitises this for you.';
  const INDENT = 'Raw HTML block has a line indented 4+ spaces — markdown turns it into a code block. Tip: a Playground block sanitises this for you.';
  const cases = [
    ['<div>\n\n<p>x</p>\n</div>', [BLANK]],
    ['<div>\n  \t \n</div>', [BLANK]],
    ['\n<div></div>\n', []],
    ['<div>\n\t\n</div>', [BLANK]],
    ['<div>\n\t<p>x</p>\n</div>', [INDENT]],
    ['<div>\n  \t<p>x</p>\n</div>', [INDENT]],
    ['<div>\n   <p>x</p>\n</div>', []],
    ['<ul>\r\n\r\n        <li>x</li>\r\n</ul>', [BLANK, INDENT]],
    ['just text\n\n        indented', []],
    ['<p>Code:</p>\n<pre><code>def f():\n\n        return 1\n</code></pre>', []],
    ['<pre>a\n\nb</pre>\n\n<p>after</p>', [BLANK]],
  ];
  for (const [content, warnings] of cases) {
    assert.deepEqual(ofBlock({ type: 'raw', content }).warnings, warnings, JSON.stringify(content));
  }
});

test('placeholder hrefs in any block with html, and in raw content', () => {
  const WARN = 'A link has an empty or placeholder (#) href.';
  const cases = [
    ['<a href="">x</a>', true], ['<a href=" ">x</a>', true], ["<a href='#'>x</a>", true], ['<a HREF="#TODO: link">x</a>', true],
    ['<a href="#todo">x</a>', true], ['<a href="#section">x</a>', false], ['<a href="/blog/x/">x</a>', false],
    ['<a data-href="">x</a>', false],
  ];
  for (const [html, warns] of cases) {
    for (const block of [{ type: 'text', html: '<p>' + html + '</p>' }, { type: 'raw', content: html },
      { type: 'quote', html }, { type: 'playground', html }]) {
      assert.equal(ofBlock(block).warnings.includes(WARN), warns, block.type + ' ' + html);
    }
  }
  assert.equal(ofBlock({ type: 'raw', content: '<a href="#">x</a>', html: '<a href="">x</a>' }).warnings.filter((w) => w === WARN).length, 1);
});

test('body text: only a text block with visible text counts', () => {
  const NO_BODY = 'The post has no body text.';
  const cases = [
    [[{ type: 'heading', text: 'Only a heading' }], true],
    [[{ type: 'text', html: '<p> <br> </p>' }], true],
    [[{ type: 'text', html: '<p>&nbsp;</p>' }], true],
    [[{ type: 'text', html: '<p>x</p>' }, { type: 'divider' }], false],
    [[null, 'junk', { type: 'text', html: { p: 1 } }], true],
  ];
  for (const [blocks, warns] of cases) {
    const r = run(blocks);
    assert.equal(r.warnings.some((w) => w.message === NO_BODY && w.blockIndex === undefined), warns, JSON.stringify(blocks));
  }
});

test('the published-markdown rule: a playground island holding a blank line', () => {
  const ISLAND = 'A playground’s HTML still contains a blank line in the published markdown — it will break. Remove blank lines from the HTML.';
  const raw = run([TEXT, { type: 'raw', content: '<div class="playground wide">\n<p>a</p>\n\n<p>b</p>\n</div>' }]);
  assert.deepEqual(raw.errors, [{ message: ISLAND }]);
  // The codec drops blank lines from a playground block's own HTML, so that reaches the blog intact.
  assert.deepEqual(run([TEXT, { type: 'playground', html: '<p>a</p>\n\n  \n<p>b</p>' }]).errors, []);
  const cases = [
    ['<div class="playground">\n<p>a</p>\n \t\n</div>\n', 1],
    ['<div class="playground">\n<p>a</p>\n</div>\n\n<div class="playground">\n\n</div>\n\n<div class=\'playground-x\'>\n\n</div>', 2],
    ['<div class="other">\n\n</div>', 0],
    ['<div class="playground">\n<p>a</p>\n\ntext after, never closed', 0],
  ];
  for (const [md, n] of cases) assert.equal(islandsWithBlankLines(md), n, md);
});
