import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { JSDOM } from 'jsdom';
import { sanitise, cleanStyle, cleanDeclarations, SAFE_IMAGE_DATA_URL, STYLE_ALLOWED_PROPS } from '../../src/lib/figures/svg.js';

const { DOMParser } = new JSDOM('').window;
const CORPUS = JSON.parse(readFileSync(new URL('./fixtures/codec/hostile/svg.json', import.meta.url), 'utf8'));
const ROOT = '<svg viewBox="0 0 200 120" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';
const wrap = (inner) => ROOT + inner + '</svg>';

// The draw-in style as the emitters write it, and its canonical form.
const drawCss = (sel) => [
  '@keyframes fig-draw { to { stroke-dashoffset: 0; } }', sel + ' {', '  stroke-dasharray: 1000;', '  stroke-dashoffset: 1000;',
  '  animation: fig-draw 1.6s ease forwards;', '}', '@media (prefers-reduced-motion: reduce) {',
  '  ' + sel + ' { animation: none; stroke-dashoffset: 0; }', '}',
].join('\n');
const DRAW_CANONICAL = [
  '@keyframes fig-draw { to { stroke-dashoffset:0 } }',
  '.fig-stroke { stroke-dasharray:1000; stroke-dashoffset:1000; animation:fig-draw 1.6s ease forwards }',
  '@media (prefers-reduced-motion: reduce) { .fig-stroke { animation:none; stroke-dashoffset:0 } }',
].join('\n');
const motionCss = (id, frames) => '@keyframes ' + id + ' { ' + frames + ' }\n@media (prefers-reduced-motion: reduce) {\n'
  + '  * { animation: none !important; animation-play-state: paused !important; }\n}';

test('the canonical CSS form, byte for byte', () => {
  assert.equal(cleanStyle(drawCss('.fig-stroke')), DRAW_CANONICAL);
  assert.equal(cleanStyle('@keyframes pulse { 0% { opacity: 1 } 50% { opacity: 0.4 } }'),
    '@keyframes pulse { 0% { opacity:1 }\n50% { opacity:0.4 } }');
  assert.equal(cleanStyle(motionCss('pulse', '0%, 100% { transform: scale(1) } 50% { transform: scale(1.2) }')
    + '\n.fig-pulse { animation: pulse 2s ease-in-out infinite; transform-origin: center; transform-box: fill-box }'), [
    '@keyframes pulse { 0%, 100% { transform:scale(1) }', '50% { transform:scale(1.2) } }',
    '@media (prefers-reduced-motion: reduce) { * { animation:none !important; animation-play-state:paused !important } }',
    '.fig-pulse { animation:pulse 2s ease-in-out infinite; transform-origin:center; transform-box:fill-box }',
  ].join('\n'));
  for (const css of [DRAW_CANONICAL, cleanStyle(motionCss('spin', 'to { transform: rotate(360deg) }'))]) assert.equal(cleanStyle(css), css);
});

test('figures as the families write them come out unchanged once their style is canonical', () => {
  const label = '<text x="20" y="30" font-family="var(--font-display), system-ui, sans-serif" font-size="13" text-anchor="start" fill="var(--ink)">Step 1 &amp; &lt;2&gt;</text>';
  const arrow = '<g><line x1="10" y1="10" x2="90" y2="10" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/><polyline points="82.98,6.16 90,10 82.98,13.84" fill="none" stroke="var(--ink)" stroke-width="2"/></g>';
  const shapes = '<rect x="0" y="0" width="40" height="20" rx="8" fill="none" stroke="var(--ink-dim)"/><circle cx="5" cy="5" r="4" fill="var(--teal)" stroke="var(--ink)" opacity="0.5"/><path d="M0 0 L10 10" fill="none" stroke="var(--violet)" stroke-dasharray="4 4"/>';
  const defs = '<defs><marker id="m1" viewBox="0 0 10 10" refX="5" refY="5" markerWidth="6" markerHeight="6" orient="auto"><path d="M0 0 L10 5 L0 10 z" fill="var(--cyan)"/></marker><linearGradient id="g1"><stop offset="0" stop-color="var(--teal)"/><stop offset="1" stop-color="var(--cyan)"/></linearGradient></defs>';
  const refs = '<line x1="0" y1="0" x2="5" y2="5" stroke="url(#g1)" marker-end="url(#m1)"/><use href="#m1"/><use xlink:href=\'#m1\'/><image href="data:image/png;base64,iVBORw0KGgo=" width="10" height="10"/><g/>';
  const still = wrap(defs + shapes + label + refs);
  assert.equal(sanitise(still), still);
  const drawn = ROOT + '<style>' + drawCss('.fig-stroke') + '</style>' + arrow + label + '</svg>';
  const want = ROOT + '<style>' + DRAW_CANONICAL + '</style>' + arrow + label + '</svg>';
  assert.equal(sanitise(drawn), want);
  assert.equal(sanitise(want), want);
  const moving = ROOT + '<style>' + motionCss('pulse', '0% { opacity: 1 } 100% { opacity: 0.2 }') + '\n.fig-pulse { animation: pulse 1.2s infinite }</style><g class="fig-pulse">' + shapes + '</g></svg>';
  const once = sanitise(moving);
  assert.equal(sanitise(once), once);
  assert.ok(once.includes('<g class="fig-pulse">' + shapes + '</g>'));
});

test('element groups', () => {
  const cases = [
    ['<circle r="1"/><animate attributeName="r" to="3"/>', '<circle r="1"/>'],
    ['<circle r="1"><animate attributeName="r">inner</animate></circle>', '<circle r="1"></circle>'],
    ['<animate a="1"/><circle r="1"/><rect/><animate>x</animate>', '<circle r="1"/><rect/>'],
    ['<animateColor attributeName="fill" to="red"/><circle/>', '<animateColor attributeName="fill" to="red"/><circle/>'],
    ['<animateTransform/><animateMotion>x</animateMotion><SET to="1"/><circle/>', '<circle/>'],
    ['<script>a</script><circle/><script/><rect/></script>', '<circle/><rect/>'],
    ['<foreignObject><div>html</div></foreignObject><circle/>', '<circle/>'],
    ['<g>before</script>after</g>', '<g>beforeafter</g>'],
  ];
  for (const [input, want] of cases) assert.equal(sanitise(input), want, input);
});

test('handlers and links', () => {
  const keep = [
    '<a href="#x">x</a>', "<a href='#x'>x</a>", '<a href=#x>x</a>', '<use xlink:href="#shape"/>',
    '<image href="DATA:IMAGE/PNG;BASE64,AAAA"/>', '<image xlink:href="data:image/webp;base64,AA"/>',
  ];
  for (const s of keep) assert.equal(sanitise(s), s, s);
  const cases = [
    ['<a href="https://x.example/">x</a>', '<a >x</a>'],
    ['<a href="http://x.example/">x</a>', '<a >x</a>'],
    ['<a href="//x.example/">x</a>', '<a >x</a>'],
    ['<a xlink:href="javascript:alert(1)">x</a>', '<a >x</a>'],
    ['<image href="data:image/svg+xml;base64,PHN2Zz4="/>', '<image />'],
    ['<image src=https://x.example/a.png/>', '<image >'],
    ['<a href = "https://x.example/">x</a>', '<a >x</a>'],
    ['<circle onload="a()" r="1"/>', '<circle  r="1"/>'],
    ['<circle ONMOUSEOVER=a() r="1"/>', '<circle  r="1"/>'],
    ["<circle/onclick='a()'/>", '<circle//>'],
  ];
  for (const [input, want] of cases) assert.equal(sanitise(input), want, input);
});

test('text that reads like a handler or a link stays as written; the same words inside a tag go', () => {
  const labels = ['turn on', 'turn once=b', 'x onclick=y', 'a src=b and href=c', 'fill=url(http://x)'];
  for (const label of labels) {
    const text = '<text x="4" y="9">' + label + '</text>';
    const desc = '<desc>' + label + '</desc>';
    const css = '<style>.a { opacity:1 }</style>';
    // Every case beside a real handler, a real outside link and a fetching attribute, which still go.
    const input = wrap(text + desc + css + '<circle r="1" onclick="go()" onmouseover=x />'
      + '<a href="https://x.example/">' + label + '</a><rect fill="url(https://x.example/p#g)" title="t"/>');
    const want = wrap(text + desc + css + '<circle r="1"   />' + '<a >' + label + '</a><rect  title="t"/>');
    const out = sanitise(input);
    assert.equal(out, want, label);
    assert.equal(sanitise(out), out, 'idempotent: ' + label);
  }
  // A ">" inside a quoted value does not end the tag: the handler after it is still inside.
  assert.equal(sanitise('<rect title="a>b" onclick=alert(1) />'), '<rect title="a>b"  />');
});

test('style elements', () => {
  assert.equal(sanitise('<style type="text/css" media="all">.a { opacity: 1 }</style>'), '<style>.a { opacity:1 }</style>');
  const inside = [
    ['.a { fill: red; stroke: blue; opacity: 0.5 }', '.a { opacity:0.5 }'],
    ['.a { opacity: 1 !important }', '.a { opacity:1 !important }'],
    ['.a { transform: rotate(45deg) }', '.a { transform:rotate(45deg) }'],
    ['.a { animation: x 1s; animation-name: url(#x) }', '.a { animation:x 1s }'],
    ['@import url(x.css); .a { opacity: 1 }', ''],
    ['@font-face { font-family: x } .a { opacity: 1 }', '.a { opacity:1 }'],
    ['.a { fill: red } .b { opacity: 1 }', '.b { opacity:1 }'],
    ['@media (min-width: 1px) { .a { fill: red; opacity: 1 } .b { fill: red } }', '@media (min-width: 1px) { .a { opacity:1 } }'],
    ['.a { OPACITY: 0.5; Stroke-Width: 2PX }', '.a { opacity:0.5; stroke-width:2PX }'],
    ['.a { opacity: 1 } .b { opacity: 0.5; transform: none', '.a { opacity:1 }\n.b { opacity:0.5; transform:none }'],
    ['.a { transform: translate(1px) } .b {', '.a { transform:translate(1px) }'],
    ['.a { opacity: 1; transform: x(https://x) ; stroke-width: expression (1) }', '.a { opacity:1 }'],
    ['/* note */ .a { /* inner */ opacity: 1 } /* open', '.a { opacity:1 }'],
    ['<![CDATA[ .a { opacity: 1 } ]]>', '.a { opacity:1 }'],
    ['@keyframes k { from { opacity: 0 } to { opacity: 1 } }', '@keyframes k { from { opacity:0 }\nto { opacity:1 } }'],
    ['@media x { }', '@media x {  }'],
    ['@supports (x) { .a { opacity: 1 } } .b { opacity: 1 }', '.b { opacity:1 }'],
    ['.a { opacity: 1 } @charset "x"', '.a { opacity:1 }'],
  ];
  for (const [css, want] of inside) {
    assert.equal(cleanStyle(css), want, css);
    assert.equal(cleanStyle(want), want, 'canonical: ' + css);
  }
  assert.equal(cleanDeclarations(' opacity : 1 ;; color:red; transform:rotate(1deg) ;x'), 'opacity:1; transform:rotate(1deg)');
  assert.equal(STYLE_ALLOWED_PROPS.length, 16);
});

test('null, undefined and other values', () => {
  assert.equal(sanitise(null), '');
  assert.equal(sanitise(undefined), '');
  assert.equal(sanitise(''), '');
  assert.equal(sanitise(42), '42');
  assert.equal(sanitise({ toString() { throw new Error('x'); } }), '');
  assert.equal(cleanStyle(null), '');
  assert.ok(SAFE_IMAGE_DATA_URL.test('DATA:image/AVIF;base64,'));
  assert.equal(SAFE_IMAGE_DATA_URL.test(' data:image/png;base64,'), false);
  assert.equal(SAFE_IMAGE_DATA_URL.test('data:image/svg+xml;base64,'), false);
});

// What an HTML page or an SVG document would build from the text, and anything that would run
// script or fetch from outside.
function hazards(svg) {
  const found = [];
  const html = new DOMParser().parseFromString('<!doctype html><body><figure>' + svg + '</figure><p id="after" title="x">after</p>', 'text/html');
  const docs = [html];
  const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml');
  if (!parsed.querySelector('parsererror')) docs.push(parsed);
  for (const doc of docs) {
    for (const el of doc.querySelectorAll('*')) {
      const name = el.localName.toLowerCase();
      if (['script', 'foreignobject', 'iframe', 'object', 'embed', 'frame', 'form', 'meta', 'base', 'link', 'img', 'math',
        'animate', 'set', 'animatetransform', 'animatemotion', 'handler', 'listener'].includes(name)) found.push('<' + name + '>');
      for (const a of el.attributes) {
        const n = a.name.toLowerCase();
        if (/^on\w+$/.test(n) && a.value.trim()) found.push(name + '@' + n);
        if (/(^|:)(href|src)$/.test(n) && !a.value.trim().startsWith('#') && !SAFE_IMAGE_DATA_URL.test(a.value.trim())) found.push(name + '@' + n + '=' + a.value);
        if (/url\s*\(\s*(?!['"]?\s*#)/i.test(a.value) || n === 'srcset' || n === 'srcdoc') found.push(name + '@' + n + '=' + a.value);
        if (n === 'style' && /\\|image-set|@import/i.test(a.value)) found.push(name + '@style=' + a.value);
      }
      if (name === 'style' && /url\s*\(|@import|@font-face|https?:|\/\//i.test(el.textContent)) found.push('style: ' + el.textContent);
    }
  }
  // Nothing of the figure reaches what follows it.
  const after = html.getElementById('after');
  if (!after || after.parentElement !== html.body || after.getAttribute('title') !== 'x') found.push('swallowed what follows');
  return found;
}

test('the hostile SVG corpus is hostile, and every entry comes out clean', () => {
  // The rest turn hostile only once a careless filter removes part of them.
  const hostile = CORPUS.filter((s) => hazards(s).length);
  assert.ok(hostile.length >= 45, hostile.length + ' of ' + CORPUS.length);
  for (const svg of CORPUS) {
    const out = sanitise(svg);
    assert.deepEqual(hazards(out), [], svg);
    assert.equal(sanitise(out), out, 'idempotent: ' + svg);
  }
});

test('break-outs and outside references in detail', () => {
  const cases = [
    [wrap('<circle r="1"/>') + '<iframe srcdoc="&lt;script&gt;alert(1)&lt;/script&gt;"></iframe>', wrap('<circle r="1"/>')],
    [wrap('<p>html</p><circle r="1"/>'), wrap('html<circle r="1"/>')],
    [wrap('<desc>a <b>bold</b> &amp; <i>c</i></desc>'), wrap('<desc>a bold &amp; c</desc>')],
    [wrap('<title>Chart</title><title/>'), wrap('<title>Chart</title><title></title>')],
    [wrap('<text><![CDATA[a < b & c]]></text>'), wrap('<text>a &lt; b &amp; c</text>')],
    [wrap('<!-- note --><circle r="1"/>'), wrap('<circle r="1"/>')],
    [wrap('<circle r="1" fill="url(https://x.example/p.svg#g)" stroke="url(#ok)"/>'), wrap('<circle r="1"  stroke="url(#ok)"/>')],
    [wrap('<circle r="1" style="fill:url(#g);opacity:.5"/>'), wrap('<circle r="1" style="fill:url(#g);opacity:.5"/>')],
    [wrap('<circle r="1" style="background:url(//x.example/a.png)"/>'), wrap('<circle r="1" />')],
    [wrap('<image srcset="https://x.example/a.png 1x"/>'), wrap('<image />')],
    [wrap('<style>.a{opacity:1}'), wrap('<style>.a { opacity:1 }</style>').replace('</svg>', '')],
    [wrap('<rect/>') + '<rect title="', wrap('<rect/>')],
  ];
  for (const [input, want] of cases) assert.equal(sanitise(input), want, input);
});

test('sanitise is idempotent on random markup and leaves no hazard', () => {
  let seed = 2024;
  const rnd = () => (seed = (seed * 48271) % 2147483647) / 2147483647;
  const pick = (a) => a[Math.floor(rnd() * a.length)];
  const atoms = ['<svg>', '</svg>', '<g>', '</g>', '<circle r="1"/>', '<style>', '</style>', '.a{opacity:1}', '@import url(x);',
    '<script>', '</script>', '<foreignObject>', '<animate/>', '<set>', '</set>', '<![CDATA[', ']]>', '<!--', '-->', '<title>',
    '</title>', '<desc>', '<p>', '<iframe srcdoc="', '">', ' onload=', 'alert(1)', ' href=', '"#x"', '"https://x"', "'", '"',
    ' style="', 'fill:url(http://x)', '\\75rl(', '<', '>', '/', '=', ' ', '\n', 'text', '&amp;', '&lt;', '<img src=x', '<a ', '{', '}'];
  for (let i = 0; i < 300; i += 1) {
    const svg = Array.from({ length: 3 + Math.floor(rnd() * 25) }, () => pick(atoms)).join('');
    const out = sanitise(svg);
    assert.equal(sanitise(out), out, JSON.stringify(svg));
    assert.deepEqual(hazards(out), [], JSON.stringify(svg));
  }
});

test('pathological inputs end quickly and safely', () => {
  const nested = '@media a {'.repeat(5000) + '.x{opacity:1}' + '}'.repeat(5000);
  assert.equal(typeof cleanStyle(nested), 'string');
  const deep = '<scr'.repeat(200) + '<script></script>' + 'ipt>'.repeat(200) + 'alert(1)';
  const out = sanitise(deep);
  assert.doesNotMatch(out, /<script/i);
  assert.equal(sanitise(out), out);
  const big = wrap('<circle r="1"/>'.repeat(20000));
  assert.equal(sanitise(big), big);
});
