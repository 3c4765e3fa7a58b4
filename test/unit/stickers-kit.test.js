import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  RETRO, OUT, LINE, attrs, svg, path, circle, rect, line, text, disc, scallop, frame, mkSticker, assertClean,
} from '../../src/lib/figures/stickers/_style.js';

const ROOT = '<svg viewBox="0 0 120 120" xmlns="http://www.w3.org/2000/svg" role="img">';
const SIZE = /root <svg> must not set pixel width\/height/;
const UNSAFE = /svg contains an unsafe construct \(script\/href\/src\/url\/xlink\/SMIL\/on\*\)/;
const ALTERED = /svg is altered by sanitise\(\) — it is not self-contained\/clean/;

test('assertClean: each rule, with the sticker named in the message', () => {
  const cases = [
    ['clean', ROOT + '<circle cx="1" cy="1" r="1" fill="none"/></svg>', null],
    ['root width', '<svg width="120" viewBox="0 0 120 120">' + '</svg>', SIZE],
    ['root height spaced', '<svg viewBox="0 0 1 1"\nheight = "5"></svg>', SIZE],
    ['inner width is fine', ROOT + '<rect x="0" y="0" width="4" height="4"/></svg>', null],
    ['script', ROOT + '<SCRIPT>x</SCRIPT></svg>', UNSAFE],
    ['foreignObject', ROOT + '<foreignobject/></svg>', UNSAFE],
    ['event attribute', ROOT + '<path d="M0 0" onclick ="x"/></svg>', UNSAFE],
    ['href', ROOT + '<a href="#x"></a></svg>', UNSAFE],
    ['src', ROOT + '<g src="x"/></svg>', UNSAFE],
    ['url(', ROOT + '<path d="M0 0" fill="url (#g)"/></svg>', UNSAFE],
    ['xlink', '<svg viewBox="0 0 1 1" xmlns:xlink="x"></svg>', UNSAFE],
    ['animate', ROOT + '<animateTransform/></svg>', UNSAFE],
    ['set element', ROOT + '<set attributeName="x"/></svg>', UNSAFE],
    ['style element', ROOT + '<style>.a{color:red}</style></svg>', ALTERED],
    ['single-quoted attribute sanitise drops', ROOT + "<circle cx=\"1\" cy=\"1\" r=\"1\" fill='red\\9'/></svg>", ALTERED],
  ];
  for (const [label, markup, want] of cases) {
    if (!want) assert.equal(assertClean('ok', markup), true, label);
    else assert.throws(() => assertClean('bad-one', markup), (e) => e.message.startsWith('sticker "bad-one": ') && want.test(e.message), label);
  }
});

test('kit helpers write the documented defaults', () => {
  assert.equal(Object.keys(RETRO).length, 13);
  assert.deepEqual([OUT, LINE], [5, 3]);
  assert.equal(attrs({ a: 1, b: null, c: undefined, d: 'x"<' }), 'a="1" d="x&quot;&lt;"');
  assert.equal(svg([90, 130], ''), '<svg viewBox="0 0 90 130" xmlns="http://www.w3.org/2000/svg" role="img"></svg>');
  assert.equal(svg('0 0 5 6', 'x'), '<svg viewBox="0 0 5 6" xmlns="http://www.w3.org/2000/svg" role="img">x</svg>');
  assert.equal(path('M0 0'), '<path d="M0 0" fill="none" stroke="#1c1a17" stroke-width="3"/>');
  assert.equal(rect({ x: 1, y: 2, w: 3, h: 4, fill: RETRO.red, width: OUT }),
    '<rect x="1" y="2" width="3" height="4" fill="#e4572e" stroke="#1c1a17" stroke-width="5"/>');
  assert.equal(line({ x1: 0, y1: 0, x2: 1, y2: 1 }), '<line x1="0" y1="0" x2="1" y2="1" stroke="#1c1a17" stroke-width="3"/>');
  assert.equal(text('A&B', 5, 6, { fill: RETRO.paper }),
    '<text x="5" y="6" text-anchor="middle" font-family="Georgia, serif" font-weight="700" font-size="13" fill="#fbf3e0">A&amp;B</text>');
  assert.equal(disc(60, 60, 40, RETRO.navy),
    circle({ cx: 60, cy: 60, r: 46, fill: RETRO.paper, width: OUT }) + circle({ cx: 60, cy: 60, r: 40, fill: RETRO.navy }));
});

test('scallop: 2n + 1 points alternating r and r - 9, one decimal', () => {
  const d = scallop(60, 60, 50, 12);
  assert.ok(d.startsWith('M60 10 L') && d.endsWith(' Z'));
  const pts = d.slice(1, -2).split(' L').map((p) => p.split(' ').map(Number));
  assert.equal(pts.length, 25);
  pts.forEach(([x, y], i) => assert.ok(Math.abs(Math.hypot(x - 60, y - 60) - (i % 2 ? 41 : 50)) < 0.1, 'point ' + i));
  assert.deepEqual(pts[24], pts[0]);
});

test('frame and mkSticker: badge and ring backings, defaults and the check at build', () => {
  const badge = frame('', { badge: true });
  assert.ok(badge.includes('r="58" fill="#fbf3e0"') && badge.includes('r="52" fill="#2dab9a"'));
  const ring = frame('', { ring: true, viewBox: [100, 80] });
  assert.ok(ring.includes('<rect x="6" y="6" width="88" height="68" fill="#fbf3e0" stroke="#1c1a17" stroke-width="5" rx="14"/>'));
  const s = mkSticker('dot', 'Dot', circle({ cx: 1, cy: 1, r: 1 }), { viewBox: [40, 30] });
  assert.deepEqual(Object.keys(s), ['id', 'name', 'svg']);
  assert.ok(s.svg.startsWith('<svg viewBox="0 0 40 30" xmlns="http://www.w3.org/2000/svg" role="img">'));
  assert.throws(() => mkSticker('leaky', 'Leaky', '<a href="#"></a>'), /^Error: sticker "leaky": svg contains/);
});
