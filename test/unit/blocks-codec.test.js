import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { JSDOM } from 'jsdom';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The build's one list of service hosts, as the bundle sees it.
globalThis.__SERVICES__ = JSON.parse(readFileSync(join(root, 'config/services.json'), 'utf8'));

const B = await import('../../src/lib/blocks.js');
const { serialiseBlocks, serialiseBlock, inlineHtmlToMd, stripDangerousMdLinks, safeEmbedSrc, pgHtml, guardIsland,
  resizeAttrs, escMdText, appendCitationDefs, escText, escAttr } = B;

const FIXTURES = join(root, 'test/unit/fixtures/codec');
const fixtures = readdirSync(FIXTURES).filter((f) => f.endsWith('.json')).sort().map((f) => ({
  name: f.replace(/\.json$/, ''),
  ...JSON.parse(readFileSync(join(FIXTURES, f), 'utf8')),
  body: readFileSync(join(FIXTURES, f.replace(/\.json$/, '.md')), 'utf8'),
}));

const md = new MarkdownIt({ html: true }).use(footnote);
const bodyOf = (html) => new JSDOM('<!doctype html><body>' + html).window.document.body;

function describe(el) {
  const cls = el.classList[0];
  return el.tagName.toLowerCase() + (cls ? '.' + cls : '');
}

function structureOf(body, expected) {
  return [...body.children].map((el, i) => {
    const want = expected[i] || '';
    const colon = want.indexOf(':');
    return colon > 0 ? describe(el) + ':' + el.textContent : describe(el);
  });
}

const ISLANDS = new Set(['image', 'video', 'figure', 'embed', 'playground', 'raw']);

test('golden bodies: every block type, layout field, gallery and citation case', async (t) => {
  assert.ok(fixtures.length >= 14);
  for (const fx of fixtures) {
    await t.test(fx.name, () => {
      assert.equal(serialiseBlocks(fx.blocks, fx.ctx || {}), fx.body);
    });
  }
});

test('a real GFM renderer reads every golden body as intended', async (t) => {
  for (const fx of fixtures) {
    await t.test(fx.name, () => {
      const html = md.render(fx.body);
      const body = bodyOf(html);
      assert.deepEqual(structureOf(body, fx.structure), fx.structure);

      // HTML islands come through whole: each top-level element of a block's own text, parsed on
      // its own, appears unchanged in the rendered page.
      const page = body.innerHTML;
      for (const block of fx.blocks) {
        const own = serialiseBlock(block, fx.ctx || {});
        if (!ISLANDS.has(block.type) || !own.startsWith('<')) continue;
        for (const el of bodyOf(own).children) assert.ok(page.includes(el.outerHTML), `${block.id} island intact: ${el.outerHTML.slice(0, 80)}`);
      }

      // Headings keep their level and text.
      for (const block of fx.blocks.filter((b) => b.type === 'heading' && String(b.text || '').trim())) {
        const level = B.headingLevel(block.level);
        const found = [...body.querySelectorAll('h' + level)].some((h) => h.textContent === String(block.text).replace(/\s*\n\s*/g, ' ').trim());
        assert.ok(found, `${block.id} renders as h${level}`);
      }

      // Footnotes: listed once each, in the order of first use.
      for (const back of body.querySelectorAll('.footnote-backref')) back.remove();
      const items = [...body.querySelectorAll('section.footnotes li')].map((li) => li.textContent.trim());
      assert.deepEqual(items, fx.footnotes || []);
    });
  }
});

test('galleries render their marker alone in a paragraph before the image lines', () => {
  const fx = fixtures.find((f) => f.name === '09-galleries');
  const body = bodyOf(md.render(fx.body));
  const paras = [...body.querySelectorAll('p')];
  const markerAt = paras.findIndex((p) => p.textContent === '[[blk-gallery:w=60,a=center,p=left]]');
  assert.ok(markerAt >= 0);
  assert.equal(paras[markerAt].children.length, 0);
  assert.equal(paras[markerAt + 1].querySelector('img').getAttribute('src'), './_images/walk/gallery-5.jpg');
});

test('islands that hold closing tags of raw-text elements survive the renderer', () => {
  const fx = fixtures.find((f) => f.name === '14-mends');
  const body = bodyOf(md.render(fx.body));
  const scripts = [...body.querySelectorAll('script')].map((s) => s.textContent);
  // JavaScript reads "<\/pre>" as "</pre>": the programs are unchanged.
  assert.deepEqual(scripts, [
    "\nvar html = '<pre>' + x + '<\\/pre>';\nvar css = '<\\/style>';\n    document.body.insertAdjacentHTML('beforeend', html);\n",
    "\nvar a = '<\\/textarea>';\n\n    var b = '<\\/pre>' + '<\\/style>';\nreturn a + b;\n",
  ]);
  assert.equal(body.querySelector('textarea').value, '<style>\nbody{}\n</style>\n');
  assert.equal(body.querySelectorAll('pre')[0].textContent, 'line\n\nmore\n');
  // The fenced example stays code, untouched.
  assert.equal(body.querySelectorAll('pre')[1].textContent, "<script>\nx = '</pre>'\n</script>\n");
  // Without the guard the renderer ends the script's block early and the rest becomes markdown.
  const unguarded = md.render("<script>\nvar html = '</pre>';\n    indented();\n</script>\n");
  assert.match(unguarded, /<pre><code>/);
});

test('code spans keep their text, including angle brackets and backticks', () => {
  const cases = [
    ['<code>&lt;video&gt;</code>', '`<video>`', '<code>&lt;video&gt;</code>'],
    ['<code>a`b</code>', '``a`b``', '<code>a`b</code>'],
    ['<code>`x`</code>', '`` `x` ``', '<code>`x`</code>'],
    ['<code>&lt;b&gt;**not bold**&lt;/b&gt;</code>', '`<b>**not bold**</b>`', '<code>&lt;b&gt;**not bold**&lt;/b&gt;</code>'],
    ['x <code>a  b</code> y', 'x `a  b` y', '<code>a  b</code>'],
  ];
  for (const [html, want, rendered] of cases) {
    const out = inlineHtmlToMd(html);
    assert.equal(out, want, html);
    assert.ok(md.renderInline(out).includes(rendered), `${html} renders ${rendered}`);
  }
});

test('inline HTML to markdown', () => {
  const cases = [
    ['a <sup class="fn-ref" data-fn="c1">1</sup>', 'a [^c1]'],
    ['<sup class="fn-ref" data-fn="C1">1</sup>x', 'x'],
    ['<sup class="fn-ref" data-fn="c&#45;2">1</sup>', '[^c-2]'],
    ['<sup class="fn-refx" data-fn="c1">1</sup>', '1'],
    ["<sup class='fn-ref' data-fn=\"c1\">1</sup>", '1'],
    ['<a href="https://a.b/c">t</a>', '[t](https://a.b/c)'],
    ['<a href="&#106;avascript:x">t</a>', 't'],
    ["<a href='https://a.b'>single quoted</a>", 'single quoted'],
    ['<b>one</b><i>two</i>', '**one***two*'],
    ['<code class="x">kept text</code>', 'kept text'],
    ['a&nbsp;&nbsp;b \t c', 'a b c'],
    ['1 &lt; 2 &amp;&amp; 3 &gt; 2', '1 &lt; 2 &amp;&amp; 3 &gt; 2'],
    ['x<!-- note -->y', 'xy'],
    ['<<x>script>alert(1)<</x>/script>', 'alert(1)'],
    ['5 > 3 and 2 < 4', '5 &gt; 3 and 2 &lt; 4'],
    [null, ''],
  ];
  for (const [html, want] of cases) assert.equal(inlineHtmlToMd(html), want, String(html));
});

test('escapers', () => {
  assert.equal(escText('<a href="x">&</a>'), '&lt;a href="x"&gt;&amp;&lt;/a&gt;');
  assert.equal(escAttr('<a href="x">&</a>'), '&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;');
  assert.equal(escAttr(undefined), '');
  assert.equal(escMdText('a\r\n\nb \\ ` * _ ~ [ ] ( ) < >'), 'a b \\\\ \\` \\* \\_ \\~ \\[ \\] \\( \\) \\< \\>');
});

test('dangerous markdown links and images lose their address', () => {
  const cases = [
    ['[x](javascript:alert(1))', 'x'],
    ['[x]( JAVASCRIPT:alert(1))', 'x'],
    ['![pic](data:image/svg+xml;base64,AAA)', 'pic'],
    ['[x](vbscript:msgbox)', 'x'],
    ['[x](&#106;avascript:alert(1))', 'x'],
    ['[x](<javascript:alert(1)>)', 'x'],
    ['see <javascript:alert(1)> now', 'see  now'],
    ['[ref]: javascript:alert(1)', ''],
    ['[x](https://ok.example/a_(b))', '[x](https://ok.example/a_(b))'],
    ['<https://ok.example>', '<https://ok.example>'],
  ];
  for (const [input, want] of cases) assert.equal(stripDangerousMdLinks(input), want, input);
});

test('embed addresses', () => {
  const cases = [
    ['', ''], ['  ', ''], ['/clip.mp4', '/clip.mp4'], ['/a b.mp4', ''], ['//x.org/a.mp4', ''],
    ['http://x.org/a.mp4', 'https://x.org/a.mp4'], ['HTTP://x.org/a.mp4', 'https://x.org/a.mp4'],
    ['https://x.org/a".mp4', ''], ['https://x.org/../a.mp4', ''], ['ftp://x.org/a', ''], ['javascript:alert(1)', ''],
  ];
  for (const [src, want] of cases) assert.equal(safeEmbedSrc(src), want, src);
});

test('layout pieces', () => {
  const cases = [
    [{ width: 60, align: 'Left' }, ' style="--blk-w:60%" data-align="left"'],
    [{ width: 19.4 }, ''], [{ width: 99.6 }, ''], [{ width: 19.5 }, ' style="--blk-w:20%" data-align="center"'],
    [{ width: 100 }, ''], [{ width: Infinity }, ''], [{ width: '50' }, ''], [{ width: NaN }, ''], [{}, ''],
    [{ width: 99.4, align: 'justify' }, ' style="--blk-w:99%" data-align="center"'],
  ];
  for (const [block, want] of cases) assert.equal(resizeAttrs(block), want, JSON.stringify(block));
  assert.equal(pgHtml('a\n\n   \n    b\n\t\t\t\tc\n   d\r\ne'), 'a\n  b\n  c\n   d\ne');
});

test('footnote definitions', () => {
  const cites = [{ id: 'c1', text: 'One' }, { id: 'c2', text: 'Two' }];
  assert.equal(appendCitationDefs('Only [^c2] here\n', cites), 'Only [^c2] here\n\n[^c2]: Two\n');
  assert.equal(appendCitationDefs('Def-like [^c1]: no\n', cites), 'Def-like [^c1]: no\n');
  assert.equal(appendCitationDefs('None here\n\n\n', cites), 'None here\n\n\n');
  assert.equal(appendCitationDefs('x [^c1]\n\n\n', cites), 'x [^c1]\n\n[^c1]: One\n');
  assert.equal(appendCitationDefs('x [^c1]\n', []), 'x [^c1]\n');
  assert.equal(appendCitationDefs('x [^c1]\n', undefined), 'x [^c1]\n');
  // A definition whose text would break the line or carry markup is cleaned first.
  assert.equal(appendCitationDefs('[^c1]\n', [{ id: 'c1', text: 'a\n\nb <script>x</script>  c' }]), '[^c1]\n\n[^c1]: a b c\n');
});

test('raw islands keep their bytes unless a closing tag would end them early', () => {
  const same = [
    '<div>\n<pre>\nx\n</pre>\n</div>',
    '<script>var a = "</pre>";</script>',
    '<pre><code>&lt;/style&gt;\nline</code></pre>',
    'markdown with `</pre>` inline\n\nand more',
    '~~~\n<style>\n</pre>\n~~~',
  ];
  for (const s of same) assert.equal(guardIsland(s), s, s);
  assert.equal(guardIsland('<style>\na::after{content:"</pre>"}\n</style>'), '<style>\na::after{content:"<\\/pre>"}\n</style>');
  assert.equal(guardIsland('text\n<script>\n"</textarea>"\n</script>\nafter'), 'text\n<script>\n"<\\/textarea>"\n</script>\nafter');
});

test('the codec never throws on content and always ends the body with a line break', () => {
  let seed = 7;
  const rnd = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
  const values = [undefined, null, '', ' ', 0, 1, 19.5, -3, NaN, true, [], {}, ['a'], [[null]], 'wide', 'left', '<b>x</b>',
    'data:image/png;base64,AA', '\n\n', 'javascript:x', { file: 'a' }, [{ file: 'x.jpg' }, null], 'constructor', 'toString',
    '__proto__', '&constructor;'];
  const fields = ['html', 'text', 'level', 'cite', 'file', 'url', 'base64', 'alt', 'caption', 'placement', 'width', 'align',
    'size', 'heightCap', 'images', 'provider', 'videoId', 'src', 'poster', 'title', 'css', 'js', 'domId', 'svg', 'animation',
    'kind', 'base', 'header', 'rows', 'content'];
  const types = [...B.KNOWN, 'mystery', undefined];
  for (let i = 0; i < 500; i += 1) {
    const blocks = Array.from({ length: 1 + Math.floor(rnd() * 4) }, () => {
      const b = { type: types[Math.floor(rnd() * types.length)] };
      for (const f of fields) if (rnd() < 0.3) b[f] = values[Math.floor(rnd() * values.length)];
      return rnd() < 0.05 ? null : b;
    });
    const body = serialiseBlocks(blocks, { citations: rnd() < 0.5 ? [{ id: 'c1', text: values[Math.floor(rnd() * values.length)] }, null] : 'x' });
    assert.equal(typeof body, 'string');
    assert.ok(body.endsWith('\n'));
    assert.doesNotMatch(body, /native code|\[object /);
  }
  assert.equal(serialiseBlocks(undefined), '\n');
  assert.equal(serialiseBlock(null), '');
});

test('link text keeps its extent: brackets and a backslash before them are escaped, the rest is left alone', () => {
  const cases = [
    ['See [<a href="https://example.com/pr/1">feat] Add metrics</a>.', 'See [[feat\\] Add metrics](https://example.com/pr/1).'],
    ['<a href="/blog/kiln/">[draft] Kiln log</a>', '[\\[draft\\] Kiln log](/blog/kiln/)'],
    ['<a href="/c/">C:\\</a>', '[C:\\\\](/c/)'],
    ['<a href="/w/">Wood \\ ash</a>', '[Wood \\ ash](/w/)'],
  ];
  const md = new MarkdownIt();
  for (const [html, out] of cases) {
    assert.equal(inlineHtmlToMd(html), out);
    const a = new JSDOM(md.renderInline(out)).window.document.querySelector('a');
    assert.equal(a.textContent, new JSDOM(html).window.document.querySelector('a').textContent, 'the blog shows the same link text');
  }
});
