import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  aiKeyStored, announceSource, countLine, decodeEntities, docToText, isNoKeyErr, liveAddress, packSource, withHook,
} from '../../app/ui/share/text.js';
import { SHARE } from '../../src/core/shareIntents.js';
import { cardFooter, drawCard, wrapLines } from '../../app/ui/share/cardDraw.js';

test('docToText: headings as they are, text and quotes without tags and with their references decoded', () => {
  const doc = { blocks: [
    { type: 'heading', text: '  Fish &amp; chips,\n really ' },
    { type: 'text', html: '<p>Tom&nbsp;&amp;&nbsp;Jerry &lt;3 <b>bold</b>,<br>next&#8217;s &#x1F600; &bogus; &#xD800;</p>' },
    { type: 'image', url: '/x.png', alt: 'left out' },
    { type: 'quote', html: '<p>Said</p><p>twice</p>' },
    { type: 'text', html: '<p> </p>' },
    null,
  ] };
  assert.equal(docToText(doc), 'Fish &amp; chips, really\n\nTom & Jerry <3 bold, next’s 😀 &bogus; \uFFFD\n\nSaid twice');
  assert.equal(docToText(null), '');
  assert.equal(decodeEntities('&lt;script&gt;'), '<script>', 'decoded after the tags are gone: text, not markup');
  assert.equal(announceSource('Title', { blocks: [{ type: 'text', html: 'x'.repeat(2000) }] }).length, 1500);
  assert.equal(announceSource('', { blocks: [{ type: 'text', html: 'only' }] }), 'only');
});

test('liveAddress: absolute kept, site-relative joined to the blog or empty, other text made shareable', () => {
  const cases = [
    ['https://cdn.example/p/', 'https://blog.example', 'https://cdn.example/p/'],
    ['/blog/a/', 'https://blog.example', 'https://blog.example/blog/a/'],
    ['/blog/a/', 'https://myblog.example:8443', 'https://myblog.example:8443/blog/a/'],
    ['/blog/a/', '', ''],
    ['blog.example/blog/a/', '', 'https://blog.example/blog/a/'],
    ['', 'https://blog.example', ''],
  ];
  for (const [a, origin, want] of cases) assert.equal(liveAddress(a, origin, SHARE.shareableUrl), want, a + ' @ ' + origin);
  assert.equal(SHARE.postLiveUrl('/p/', 'https://myblog.example:8443'), 'https://myblog.example:8443/blog/p/', 'a port with its scheme is kept');
  assert.equal(SHARE.postLiveUrl('/p/', 'myblog.example:8443'), null, 'a port without a scheme reads as a scheme: no live link');
});

test('counts, hooks and the pack source', () => {
  assert.deepEqual(countLine('x'.repeat(281), 'x'), { text: '281 chars · X 280 max', over: true });
  assert.deepEqual(countLine('x'.repeat(281), 'linkedin'), { text: '281 chars · LinkedIn ~3000 max', over: false });
  assert.deepEqual(countLine('😀😀', 'x'), { text: '2 chars · X 280 max', over: false }, 'an emoji counts once');
  assert.equal(withHook(withHook('old\nbody\nend', 'A'), 'B'), 'B\nbody\nend');
  assert.equal(withHook('', 'A'), 'A');
  assert.equal(packSource('  ', ' draft ', 'idea'), 'draft');
  assert.equal(packSource('', '', ''), '');
});

test('isNoKeyErr and the stored key', () => {
  const store = (v) => ({ getItem: () => v });
  assert.equal(aiKeyStored(store(JSON.stringify({ aiKey: ' sk ' }))), true);
  assert.equal(aiKeyStored(store(JSON.stringify({ aiKey: '  ' }))), false);
  assert.equal(aiKeyStored(store('{broken')), false);
  assert.equal(aiKeyStored({ getItem: () => { throw new Error('denied'); } }), false);
  const cases = [
    [{ kind: 'ai', message: 'whatever' }, false, true],
    [{ kind: 'auth', message: 'Authentication failed' }, true, false],
    [{ kind: 'auth', message: 'Authentication failed' }, false, true],
    [{ kind: 'network', message: 'x', detail: 'No key configured' }, true, true],
    [{ kind: 'server', message: 'check Settings → AI' }, true, true],
    ['no key configured here', true, true],
    [{ kind: 'network', message: 'offline' }, false, false],
    [null, false, false],
  ];
  for (const [err, keyed, want] of cases) assert.equal(isNoKeyErr(err, keyed), want, JSON.stringify(err) + ' ' + keyed);
});

// A 2D context that measures every character as 10 px and records what is drawn.
function fakeCtx() {
  const ops = [];
  return {
    ops,
    measureText: (s) => ({ width: s.length * 10 }),
    fillRect: (...a) => ops.push(['rect', ...a]),
    fillText: (t, x, y) => ops.push(['text', t, Math.round(x), Math.round(y)]),
    createRadialGradient: () => ({ addColorStop() {} }),
  };
}

test('share card layout: wrapping, sizes scaled by width, no kicker or attribution without a sub line', () => {
  assert.deepEqual(wrapLines(fakeCtx(), 'aa bb cc', 50), ['aa bb', 'cc']);
  assert.deepEqual(wrapLines(fakeCtx(), 'x'.repeat(200) + ' y', 50), ['x'.repeat(200), 'y'], 'a word wider than the card stands alone');
  const link = fakeCtx();
  const got = drawCard(link, { W: 1200, H: 627, template: 'title', main: 'Hi', footer: 'Blog · blog.example' });
  assert.deepEqual([got.k, got.pad, got.footY], [1200 / 1080, 102, 627 - 0.9 * 102]);
  assert.deepEqual(link.ops.filter((o) => o[0] === 'text').map((o) => o[1]), ['Hi', 'Blog · blog.example'], 'no kicker');
  const quote = fakeCtx();
  drawCard(quote, { W: 1080, H: 1080, template: 'quote', main: 'Hello' });
  assert.deepEqual(quote.ops.filter((o) => o[0] === 'text').map((o) => o[1]), ['“', 'Hello'], 'no attribution, no footer');
  // On a short card the sub line keeps clear of the footer.
  for (const [template, main] of [['quote', 'word '.repeat(40)], ['stat', '42%']]) {
    const c = fakeCtx();
    drawCard(c, { W: 1200, H: 627, template, main, sub: 'Someone', footer: 'Blog' });
    const texts = c.ops.filter((o) => o[0] === 'text');
    const sub = texts.find((o) => /Someone/.test(o[1]));
    const foot = texts.find((o) => o[1] === 'Blog');
    assert.ok(sub[3] <= foot[3] - 2 * 26 * (1200 / 1080) + 1, template + ': sub at ' + sub[3] + ', footer at ' + foot[3]);
  }
  assert.equal(cardFooter('Field Notes', 'https://myblog.example/blog'), 'Field Notes · myblog.example');
  assert.equal(cardFooter('', ''), '');
});
