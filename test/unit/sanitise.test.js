import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import createDOMPurify from 'dompurify';
import { JSDOM } from 'jsdom';
import { SAFE_IMAGE_DATA_URL } from '../../src/lib/figures/svg.js';
import {
  alreadyClean, makeHtmlSanitiser, regexStripFallback, normaliseUrl, sanitiseHtml, stripUnsafeHtml, usePurify, HTML_POLICY, MARKUP_POLICY,
} from '../../src/lib/sanitise.js';

const CORPUS = JSON.parse(readFileSync(new URL('./fixtures/codec/hostile/html.json', import.meta.url), 'utf8'));
const purifyWindow = new JSDOM('').window;
// parsed into an element of a scratch document (as in the page), and parsed as a document of its own
const purified = makeHtmlSanitiser(createDOMPurify(purifyWindow), HTML_POLICY, { document: purifyWindow.document });
const purifiedFromText = makeHtmlSanitiser(createDOMPurify(purifyWindow), HTML_POLICY, { document: null });
const PATHS = [['DOMPurify', purified], ['DOMPurify from text', purifiedFromText], ['fallback', regexStripFallback]];

const { DOMParser } = new JSDOM('').window;
const bodyOf = (html) => new DOMParser().parseFromString('<!doctype html><body>' + html, 'text/html').body;
// Script addresses anywhere; data addresses wherever they would be navigated to or embedded as a
// document (an image element only ever shows an image, whatever its attributes say).
const SCRIPT_URL = /^(?:javascript|vbscript):/;
const DATA_URL = /^data:/;
const NAV_ATTRS = ['href', 'xlink:href', 'action', 'formaction', 'data'];
const MEDIA_ATTRS = ['src', 'poster', 'background'];

// What a browser would build from the text: everything that could run script or re-point the page.
function hazards(html) {
  const found = [];
  const doc = bodyOf(html).ownerDocument;
  for (const el of doc.querySelectorAll('*')) {
    const tag = el.localName;
    if (['script', 'iframe', 'object', 'embed', 'frame', 'frameset', 'base', 'meta', 'link', 'svg', 'math', 'use', 'portal']
      .includes(tag) && el.closest('template') === null) found.push('<' + tag + '>');
    for (const a of el.attributes) {
      const attr = a.name.toLowerCase();
      const url = normaliseUrl(a.value);
      // A handler attribute without a value runs nothing.
      if (/^on\w+$/.test(attr) && a.value.trim()) found.push(tag + '@' + a.name);
      if ((NAV_ATTRS.includes(attr) || MEDIA_ATTRS.includes(attr)) && SCRIPT_URL.test(url)) found.push(tag + '@' + a.name + '=' + a.value);
      if (NAV_ATTRS.includes(attr) && DATA_URL.test(url) && !SAFE_IMAGE_DATA_URL.test(a.value.trim()) && tag !== 'img') found.push(tag + '@' + a.name + '=' + a.value);
      if (MEDIA_ATTRS.includes(attr) && DATA_URL.test(url) && !SAFE_IMAGE_DATA_URL.test(a.value.trim())
        && (tag !== 'img' || !url.startsWith('data:image/'))) found.push(tag + '@' + a.name + '=' + a.value);
      if (attr === 'formaction' && a.value.trim()) found.push(tag + '@formaction');
    }
  }
  for (const t of doc.querySelectorAll('template')) if (/<script|\son\w+=/i.test(t.innerHTML)) found.push('template content');
  return found;
}

test('the hostile corpus really is hostile', () => {
  // The rest only turn hostile once a careless filter removes part of them (reassembly, comments).
  const raw = CORPUS.filter((html) => hazards(html).length > 0);
  assert.ok(raw.length >= 65, `${raw.length} of ${CORPUS.length} raw inputs carry a hazard`);
});

test('both paths clean every hostile input', () => {
  for (const [name, clean] of PATHS) {
    for (const html of CORPUS) assert.deepEqual(hazards(clean(html)), [], `${name}: ${html}`);
  }
});

test('both paths are idempotent on the corpus', () => {
  for (const [name, clean] of PATHS) {
    for (const html of CORPUS) {
      const once = clean(html);
      assert.equal(clean(once), once, `${name}: ${html}`);
    }
  }
});

function randomMarkup(seed, count) {
  let s = seed;
  const rnd = () => (s = (s * 48271) % 2147483647) / 2147483647;
  const pick = (a) => a[Math.floor(rnd() * a.length)];
  const tags = ['p', 'a', 'b', 'i', 'div', 'span', 'pre', 'textarea', 'table', 'td', 'tr', 'ul', 'li', 'form', 'button',
    'script', 'style', 'svg', 'math', 'mtext', 'img', 'iframe', 'template', 'noscript', 'select', 'option', 'title', 'sup', 'code'];
  const attrs = ['href', 'src', 'onerror', 'onclick', 'class', 'data-fn', 'style', 'formaction', 'xlink:href', 'title', 'id'];
  const values = ['x', 'javascript:alert(1)', '&#106;avascript:1', 'data:image/png;base64,AA', 'data:text/html,x', 'fn-ref',
    '"', "'", '</style><img src=x onerror=1>', '', ' on x=1'];
  const bits = () => pick([
    () => '<' + pick(tags) + Array.from({ length: Math.floor(rnd() * 3) }, () => pick([' ', '/', '\n']) + pick(attrs) + pick(['=', ' = ', '']) + pick(['"', "'", '']) + pick(values) + pick(['"', "'", ''])).join('') + pick(['>', '/>', '']),
    () => '</' + pick(tags) + pick(['>', ' >', '']),
    () => pick(['text', ' ', '\n', '\n\n', '&amp;', '&lt;', '<', '>', '"', '=', '<!--', '-->', 'on', 'error', 'script', '`']),
  ])();
  return Array.from({ length: count }, () => Array.from({ length: 2 + Math.floor(rnd() * 14) }, bits).join(''));
}

test('both paths are idempotent on random markup and leave no hazard', () => {
  for (const html of randomMarkup(12345, 200)) {
    for (const [name, clean] of PATHS) {
      const once = clean(html);
      assert.equal(clean(once), once, `${name}: ${JSON.stringify(html)}`);
      assert.deepEqual(hazards(once), [], `${name}: ${JSON.stringify(html)}`);
    }
  }
});

test('policy edge cases on both paths', () => {
  for (const [name, clean] of PATHS) {
    const img = bodyOf(clean('<img src="a.png" onerror="alert(1)" alt="a">')).querySelector('img');
    assert.ok(img, name);
    assert.equal(img.getAttribute('src'), 'a.png', name);
    assert.equal(img.hasAttribute('onerror'), false, name);

    const png = 'data:image/png;base64,iVBORw0KGgo=';
    assert.equal(bodyOf(clean(`<img src="${png}">`)).querySelector('img').getAttribute('src'), png, name);
    if (name === 'fallback') {
      // DOMPurify's own data-URL rule lets an image element show any data address (an image never
      // runs script); the fallback keeps only the safe image types.
      for (const bad of ['data:image/svg+xml;base64,PHN2Zz4=', 'data:text/html,<b>x</b>']) {
        const el = bodyOf(clean(`<img src="${bad}">`)).querySelector('img');
        assert.equal(el.getAttribute('src'), null, `${name}: ${bad}`);
      }
    }
    for (const bad of ['data:text/html,x', 'data:image/svg+xml;base64,PHN2Zz4=']) {
      assert.equal(bodyOf(clean(`<a href="${bad}">x</a>`)).querySelector('a').getAttribute('href'), null, `${name}: a ${bad}`);
    }

    const marker = '<sup class="fn-ref" data-fn="c1">1</sup>';
    assert.equal(clean(marker), marker, name);
    assert.equal(clean('plain <strong>text</strong> &amp; more'), 'plain <strong>text</strong> &amp; more', name);

  }
  // Removing a handler between "/"-separated attributes keeps the "/" so the tag stays well formed.
  assert.equal(regexStripFallback('<img/src="a.png"/onerror="x"/alt="b">'), '<img/src="a.png"//alt="b">');
  assert.equal(regexStripFallback('<img src="a.png" onerror="x" alt="b">'), '<img src="a.png" alt="b">');
  assert.equal(purified('<img/src="a.png"/onerror="x"/alt="b">'), '<img src="a.png" alt="b">');
  assert.equal(purified('<iframe src="x"></iframe><style>p{}</style><form><input name=q></form>'), '<input name="q">');
  assert.equal(regexStripFallback('<iframe src="x"></iframe><style>p{}</style>'), '<style>p{}</style>');
});

test('fallback: a link address written to hide its scheme loses its href', () => {
  const hidden = ['&#x6A;avascript:x', '&#X6a;avascript:x', '&#106avascript:x', 'java&#9;script:x', 'java&Tab;script:x',
    'JAVASCRIPT:x', ' \n javascript:x', 'javascript&colon;x', 'java&NewLine;script:x', '&#x0000006a;avascript:x', 'vbscript:x'];
  for (const href of hidden) {
    assert.equal(regexStripFallback(`<a href="${href}">t</a>`), '<a>t</a>', href);
    assert.equal(regexStripFallback(`<a title=x href='${href}'>t</a>`), '<a title=x>t</a>', href);
  }
  assert.equal(regexStripFallback('<a href="https://ok.example/a?b=c&amp;d">t</a>'), '<a href="https://ok.example/a?b=c&amp;d">t</a>');
});

test('fallback: inputs that reassemble after one pass are cleaned to the end', () => {
  const cases = [
    ['<img src=x /o onfoo="1"nerror=alert(1)>', '<img src=x />'],
    ['<scr<script></script>ipt>alert(1)</scr<script></script>ipt>', 'alert(1)'],
    ['<img src=x o<script></script>nerror=alert(1)>', '<img src=x>'],
    ['<a h<script></script>ref="javascript:alert(1)">x</a>', '<a>x</a>'],
  ];
  for (const [input, want] of cases) assert.equal(regexStripFallback(input), want, input);
});

test('fallback: base, meta, link and forms no longer survive', () => {
  const cases = [
    ['<base href="https://evil.example/"><p>x</p>', '<p>x</p>'],
    ['<meta http-equiv="refresh" content="0;url=https://evil.example">', ''],
    ['<link rel="stylesheet" href="https://evil.example/x.css">', ''],
    ['<form action="https://evil.example/steal"><input name="q"></form>', '<input name="q">'],
    ['<button formaction="https://evil.example/">go</button>', '<button>go</button>'],
    ['<input type="submit" formaction = javascript:alert(1) value="go">', '<input type="submit" value="go">'],
    ['<metadata>kept</metadata><linkage>kept</linkage>', '<metadata>kept</metadata><linkage>kept</linkage>'],
  ];
  for (const [input, want] of cases) assert.equal(regexStripFallback(input), want, input);
});

test('fallback: clean markup comes back unchanged', () => {
  const clean = [
    'Hello <strong>world</strong>, <em>see</em> <a href="https://example.org/x?a=1&amp;b=2">this</a>.',
    '<p class="lead">One</p>\n<ul><li>two</li><li data-x="3">three</li></ul>',
    '<img src="/images/posts/a/b.jpg" alt="A &quot;b&quot;" loading="lazy">',
    '<table><tbody><tr><td>1</td></tr></tbody></table><pre><code>a &lt; b</code></pre>',
    'Tips &amp; tricks <sup class="fn-ref" data-fn="c2">2</sup> <br> <code>x</code>',
    '<style>.a { color: red }</style><textarea>a</textarea><!-- note -->',
  ];
  for (const html of clean) assert.equal(regexStripFallback(html), html);
});

test('fallback: what is left open at the end is closed or dropped', () => {
  assert.equal(regexStripFallback('<p>ok</p><img src="x'), '<p>ok</p>');
  assert.equal(regexStripFallback('<p>ok</p><a title=\'x'), '<p>ok</p>');
  assert.equal(regexStripFallback('<p>ok</p><!-- open'), '<p>ok</p>');
  assert.equal(regexStripFallback('<textarea>unclosed'), '<textarea>unclosed</textarea>');
  assert.equal(regexStripFallback('<style>p{}'), '<style>p{}</style>');
  assert.equal(regexStripFallback('<plaintext>rest of the page'), 'rest of the page');
  assert.equal(regexStripFallback('a < b and c<'), 'a < b and c<');
});

test('fallback: input that keeps reassembling past the pass limit becomes inert text', () => {
  let html = 'alert(1)';
  for (let i = 0; i < 80; i += 1) html = '<scr' + html.replace(/^/, '') + '';
  const deep = '<scr'.repeat(80) + '<script></script>' + 'ipt>'.repeat(80);
  const out = regexStripFallback(deep);
  assert.doesNotMatch(out, /</);
  assert.equal(regexStripFallback(out), out);
  assert.deepEqual(hazards(out), []);
});

test('URL normalisation', () => {
  const cases = [
    ['&#x6A;AVA&#83;cript:', 'javascript:'], ['&#x110000;x', 'x'], ['&#99999999999;x', 'x'], ['java&colon;', 'java:'],
    ['a&TAB;b&newline;c&Nbsp;d', 'abcd'], ['\u0000 j\ta\nv\ra ', 'java'], ['HTTPS://X', 'https://x'], [null, ''],
  ];
  for (const [input, want] of cases) assert.equal(normaliseUrl(input), want, String(input));
});

test('the DOMPurify path falls back when it cannot run, and never throws', () => {
  const throwing = { isSupported: true, sanitize: () => { throw new Error('boom'); } };
  const html = '<img src=x onerror=alert(1)>';
  assert.equal(makeHtmlSanitiser(throwing)(html), regexStripFallback(html));
  assert.equal(makeHtmlSanitiser(null)(html), regexStripFallback(html));
  assert.equal(makeHtmlSanitiser({ isSupported: false, sanitize: () => 'unused' })(html), regexStripFallback(html));
  assert.equal(makeHtmlSanitiser({})(html), regexStripFallback(html));
  const hostile = { toString() { throw new Error('no text'); } };
  for (const [, clean] of [['p', purified], ['f', makeHtmlSanitiser(null)]]) {
    assert.equal(clean(null), '');
    assert.equal(clean(undefined), '');
    assert.equal(clean(hostile), '');
    assert.equal(clean(42), '42');
  }
});

test('without a window the module uses the fallback; a handed-in DOMPurify takes over', () => {
  const html = '<p>x</p><style>p{}</style><svg><circle/></svg>';
  try {
    usePurify(undefined);
    assert.equal(sanitiseHtml(html), '<p>x</p><style>p{}</style>');
    usePurify(createDOMPurify(new JSDOM('').window));
    assert.equal(sanitiseHtml(html), '<p>x</p>');
    assert.equal(stripUnsafeHtml(undefined), '');
  } finally {
    usePurify(null);
  }
  assert.deepEqual([...HTML_POLICY.FORBID_TAGS], ['script', 'iframe', 'object', 'embed', 'svg', 'math', 'style', 'form']);
});

test('the DOMPurify path keeps leading newlines of pre and textarea stable', () => {
  for (const html of ['<pre>\n\ncode</pre>', '<textarea>\n\nx</textarea>', '<a><table><a>x', '<p><pre>\nx</pre>']) {
    for (const clean of [purified, purifiedFromText]) {
      const once = clean(html);
      assert.equal(clean(once), once, html);
    }
  }
  assert.equal(bodyOf(purified('<pre>\n\ncode</pre>')).querySelector('pre').textContent, '\ncode');
});

test('parsing into a scratch element and parsing a document of its own agree on hostile markup', () => {
  // one instance for both policies, called in turn, so each call must run its own policy
  const shared = createDOMPurify(purifyWindow);
  const plain = makeHtmlSanitiser(shared, HTML_POLICY, { document: purifyWindow.document });
  const markup = makeHtmlSanitiser(shared, MARKUP_POLICY, { document: purifyWindow.document });
  const differ = [];
  for (const html of CORPUS) {
    if (purified(html) !== purifiedFromText(html)) differ.push(html);
    assert.doesNotMatch(plain(html), /<svg/i, html);
    markup(html);
  }
  // tags a document's head can hold (and noscript, read as text or as markup by the parsers) are
  // where a document and an element parse differently; the idempotence checks above hold on both
  assert.deepEqual(differ.filter((h) => !/<(?:title|meta|link|base|style|noscript|template|head|html|body)\b/i.test(h)), []);
  assert.equal(markup('<svg><circle r="1"></circle></svg>'), '<svg><circle r="1"></circle></svg>');
  assert.equal(plain('<svg><circle r="1"></circle></svg>'), '');
  // asked again, the same text gets the same result
  const text = '<p onclick="x()">again <b>bold</b></p>';
  assert.equal(purified(text), purified(text));
  assert.equal(purified(text), '<p>again <b>bold</b></p>');
});

test('text taken as already clean is exactly what DOMPurify makes of it', () => {
  const parts = ['word ', '<b>', '</b>', '<em>', '</em>', '<strong>', '</strong>', '<code>', '</code>', '<br>', '</br>', '<p>',
    '<span>', '<B>', '&amp;', '&lt;', '&quot;', '&#39;', '&nbsp;', '\u00a0', '<', '>', '&', '\r\n', '"', "'", 'é ✓'];
  let seed = 7;
  const next = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed; };
  let taken = 0;
  for (let n = 0; n < 20000; n += 1) {
    const text = Array.from({ length: 1 + (next() % 9) }, () => parts[next() % parts.length]).join('');
    if (!alreadyClean(text)) continue;
    taken += 1;
    assert.equal(purifiedFromText(text), text, JSON.stringify(text));
  }
  assert.ok(taken > 500, 'the generator reached the fast path ' + taken + ' times');
  for (const text of ['<b>a</i>', '<b><i>a</b></i>', '<b>open', 'a < b', 'x &quot; y', 'a\r\nb', '<span>a</span>', '<a href="x">a</a>', '<b class="x">a</b>']) {
    assert.equal(alreadyClean(text), false, text);
  }
  for (const text of ['', 'plain', 'Paragraph with <strong>some</strong> words', 'a &amp; b<br>c', '<em><b>x</b></em> &nbsp;y']) {
    assert.equal(alreadyClean(text), true, text);
  }
});
