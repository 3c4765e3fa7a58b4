import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  PALETTE, INK, INK_DIM, FONT, round2, escText, escAttr, el, strokeAttrs, line, poly, path, circle, rect,
  arrow, label, leader, panel, viewBox, drawCss, motionCss, svgWrap,
} from '../../src/lib/figures/emit.js';
import { sanitise } from '../../src/lib/figures/svg.js';

const F = 'font-family="var(--font-display), system-ui, sans-serif"';
const ROOT = '<svg viewBox="0 0 400 300" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" role="img" fill="none">';

test('palette: five theme variables, ink and ink-dim first, the display font', () => {
  assert.deepEqual(PALETTE, {
    ink: 'var(--ink)', inkDim: 'var(--ink-dim)', teal: 'var(--teal)', cyan: 'var(--cyan)', violet: 'var(--violet)',
  });
  assert.equal(INK, 'var(--ink)');
  assert.equal(INK_DIM, 'var(--ink-dim)');
  assert.equal(FONT, 'var(--font-display), system-ui, sans-serif');
  assert.ok(Object.isFrozen(PALETTE));
});

test('escaping and rounding', () => {
  const cases = [
    [escText(null), ''], [escText(undefined), ''], [escText(0), '0'],
    [escText('a & <b> "q"'), 'a &amp; &lt;b&gt; "q"'], [escText('&lt;'), '&amp;lt;'],
    [escAttr('say "hi" & <go>'), 'say &quot;hi&quot; &amp; &lt;go&gt;'], [escAttr(undefined), ''],
    [round2(3.14159), 3.14], [round2(0.125), 0.13], [round2(-0.125), -0.12], [round2(200), 200], [round2(12.345678), 12.35],
  ];
  for (const [got, want] of cases) assert.equal(got, want);
});

test('el: attribute order, omitted values, children and self-closing', () => {
  const cases = [
    [el('g', {}, []), '<g/>'],
    [el('g', null, ''), '<g/>'],
    [el('g'), '<g/>'],
    [el('g', { a: 0, b: false, c: '', d: null, e: undefined, f: 1 }), '<g a="0" b="false" c="" f="1"/>'],
    [el('rect', { y: 1, x: 2 }), '<rect y="1" x="2"/>'],
    [el('g', { id: 'a"b' }, ['<x/>', '<y/>']), '<g id="a&quot;b"><x/><y/></g>'],
    [el('g', {}, ['<x/>', null, false, undefined]), '<g><x/></g>'],
    [el('text', { x: 0.5 }, 'hi'), '<text x="0.5">hi</text>'],
    [el('line', { x1: 200, y1: 12.340, x2: -0 }), '<line x1="200" y1="12.34" x2="0"/>'],
  ];
  for (const [got, want] of cases) assert.equal(got, want);
  for (const bad of ['a b', 'x"', 'onload="', '']) {
    assert.throws(() => el('g', { [bad]: 1 }), /invalid attribute name/);
  }
  assert.throws(() => el('g><script', {}), /invalid tag name/);
});

test('shape emitters: the table of outputs', () => {
  const cases = [
    [strokeAttrs(), { fill: 'none', stroke: INK, 'stroke-width': undefined }],
    [strokeAttrs({ class: 'fig-stroke', width: 2, fill: PALETTE.cyan, opacity: 0.5 }),
      { fill: PALETTE.cyan, stroke: INK, 'stroke-width': 2, class: 'fig-stroke', opacity: 0.5 }],
    [line({ x1: 0, y1: 1, x2: 2, y2: 3 }), '<line x1="0" y1="1" x2="2" y2="3" stroke="var(--ink)"/>'],
    [line({ x1: 0, y1: 1, x2: 2, y2: 3, width: 2, class: 'fig-stroke', fill: 'red' }),
      '<line x1="0" y1="1" x2="2" y2="3" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'],
    [poly([[0, 0], [10, 5.5], [20, 0]], { stroke: PALETTE.teal, 'stroke-dasharray': '6 5' }),
      '<polyline points="0,0 10,5.5 20,0" fill="none" stroke="var(--teal)" stroke-dasharray="6 5"/>'],
    [poly('nope'), '<polyline points="" fill="none" stroke="var(--ink)"/>'],
    [path('M 0 0 L 5 5', { width: 2 }), '<path d="M 0 0 L 5 5" fill="none" stroke="var(--ink)" stroke-width="2"/>'],
    [circle({ cx: 5, cy: 6, r: 4, fill: PALETTE.violet, width: 1 }),
      '<circle cx="5" cy="6" r="4" fill="var(--violet)" stroke="var(--ink)" stroke-width="1"/>'],
    [rect({ x: 1, y: 2, w: 30, h: 40 }), '<rect x="1" y="2" width="30" height="40" fill="none" stroke="var(--ink)"/>'],
    [rect({ x: 0, y: 0, w: 9, h: 9, rx: 0, width: 2 }),
      '<rect x="0" y="0" width="9" height="9" rx="0" fill="none" stroke="var(--ink)" stroke-width="2"/>'],
    [label('A & <B>', 10, 20), '<text x="10" y="20" ' + F + ' font-size="13" text-anchor="start" fill="var(--ink)">A &amp; &lt;B&gt;</text>'],
    [label('n', 1, 2, { size: 11, anchor: 'end', fill: INK_DIM, class: 'k' }),
      '<text x="1" y="2" ' + F + ' font-size="11" text-anchor="end" fill="var(--ink-dim)" class="k">n</text>'],
    [label('n', 1, 2, { 'font-size': 9, 'text-anchor': 'middle' }),
      '<text x="1" y="2" ' + F + ' font-size="9" text-anchor="middle" fill="var(--ink)">n</text>'],
    [label('', 1, 2), '<text x="1" y="2" ' + F + ' font-size="13" text-anchor="start" fill="var(--ink)"/>'],
    [label(null, 1, 2), '<text x="1" y="2" ' + F + ' font-size="13" text-anchor="start" fill="var(--ink)"/>'],
    [leader([1, 2], [3, 4]), '<line x1="1" y1="2" x2="3" y2="4" stroke="var(--ink-dim)" stroke-width="1"/>'],
    [leader(), '<line x1="0" y1="0" x2="0" y2="0" stroke="var(--ink-dim)" stroke-width="1"/>'],
    [panel({ x: 10, y: 20, w: 100, h: 50 }), '<rect x="10" y="20" width="100" height="50" rx="8" fill="none" stroke="var(--ink-dim)"/>'],
    [panel(), '<rect x="0" y="0" width="0" height="0" rx="8" fill="none" stroke="var(--ink-dim)"/>'],
    [panel({ x: 10, y: 20, w: 100, h: 50, rx: 4, label: 'Zone' }),
      '<g><rect x="10" y="20" width="100" height="50" rx="4" fill="none" stroke="var(--ink-dim)"/>'
      + '<text x="18" y="38" ' + F + ' font-size="12" text-anchor="start" fill="var(--ink-dim)">Zone</text></g>'],
    [viewBox(400, 300), '0 0 400 300'],
    [viewBox(12.5, 0), '0 0 12.5 0'],
  ];
  for (const [got, want] of cases) assert.deepEqual(got, want);
});

test('arrow: shaft with the class, classless head at ±0.5 rad, optional label at the midpoint', () => {
  const cases = [
    [{ x1: 0, y1: 0, x2: 100, y2: 0, width: 2, class: 'fig-stroke' },
      '<g><line x1="0" y1="0" x2="100" y2="0" stroke="var(--ink)" stroke-width="2" class="fig-stroke"/>'
      + '<polyline points="92.98,3.84 100,0 92.98,-3.84" fill="none" stroke="var(--ink)" stroke-width="2"/></g>'],
    // zero length: angle 0, both barbs left of the tip
    [{ x1: 50, y1: 50, x2: 50, y2: 50 },
      '<g><line x1="50" y1="50" x2="50" y2="50" stroke="var(--ink)"/>'
      + '<polyline points="42.98,53.84 50,50 42.98,46.16" fill="none" stroke="var(--ink)"/></g>'],
    // pointing down, custom size and colour
    [{ x1: 0, y1: 0, x2: 0, y2: 40, size: 10, stroke: PALETTE.cyan },
      '<g><line x1="0" y1="0" x2="0" y2="40" stroke="var(--cyan)"/>'
      + '<polyline points="-4.79,31.22 0,40 4.79,31.22" fill="none" stroke="var(--cyan)"/></g>'],
    [{ x1: 0, y1: 0, x2: 33, y2: 1.333, label: 'pull & go' },
      '<g><line x1="0" y1="0" x2="33" y2="1.333" stroke="var(--ink)"/>'
      + '<polyline points="25.83,4.88 33,1.333 26.14,-2.78" fill="none" stroke="var(--ink)"/>'
      + '<text x="16.5" y="-5.33" ' + F + ' font-size="13" text-anchor="middle" fill="var(--ink)">pull &amp; go</text></g>'],
    [{ x1: 0, y1: 0, x2: 10, y2: 0, label: '' },
      '<g><line x1="0" y1="0" x2="10" y2="0" stroke="var(--ink)"/><polyline points="2.98,3.84 10,0 2.98,-3.84" fill="none" stroke="var(--ink)"/></g>'],
  ];
  for (const [args, want] of cases) assert.equal(arrow(args), want);
});

test('drawCss: nine lines, and three canonical lines once sanitised', () => {
  assert.equal(drawCss('.fig-stroke'), [
    '@keyframes fig-draw { to { stroke-dashoffset: 0; } }',
    '.fig-stroke {',
    '  stroke-dasharray: 1000;',
    '  stroke-dashoffset: 1000;',
    '  animation: fig-draw 1.6s ease forwards;',
    '}',
    '@media (prefers-reduced-motion: reduce) {',
    '  .fig-stroke { animation: none; stroke-dashoffset: 0; }',
    '}',
  ].join('\n'));
  const out = sanitise(svgWrap(line({ x1: 0, y1: 0, x2: 9, y2: 9, class: 'fig-stroke' }), viewBox(400, 300), drawCss('.fig-stroke')));
  assert.equal(out, ROOT + '<style>'
    + '@keyframes fig-draw { to { stroke-dashoffset:0 } }\n'
    + '.fig-stroke { stroke-dasharray:1000; stroke-dashoffset:1000; animation:fig-draw 1.6s ease forwards }\n'
    + '@media (prefers-reduced-motion: reduce) { .fig-stroke { animation:none; stroke-dashoffset:0 } }'
    + '</style><line x1="0" y1="0" x2="9" y2="9" stroke="var(--ink)" class="fig-stroke"/></svg>');
  assert.equal(sanitise(out), out);
});

test('motionCss: keyframes, then a reduced-motion rule that stops every animation', () => {
  const css = motionCss('pulse', '0%, 100% { transform: scale(1); } 50% { transform: scale(1.15); }');
  assert.equal(css, '@keyframes pulse { 0%, 100% { transform: scale(1); } 50% { transform: scale(1.15); } }\n'
    + '@media (prefers-reduced-motion: reduce) {\n'
    + '  * { animation: none !important; animation-play-state: paused !important; }\n'
    + '}');
  const style = css + '\n.fig-pulse { animation: pulse 2s ease-in-out infinite; fill: red; }';
  const out = sanitise(svgWrap('', viewBox(200, 200), style));
  assert.equal(out, ROOT.replace('400 300', '200 200') + '<style>'
    + '@keyframes pulse { 0%, 100% { transform:scale(1) }\n50% { transform:scale(1.15) } }\n'
    + '@media (prefers-reduced-motion: reduce) { * { animation:none !important; animation-play-state:paused !important } }\n'
    + '.fig-pulse { animation:pulse 2s ease-in-out infinite }'
    + '</style></svg>');
  assert.equal(sanitise(out), out);
});

test('svgWrap: fixed root attributes, no size, style only when not blank, escaped view box', () => {
  const cases = [
    [svgWrap('<g/>', viewBox(400, 300)), ROOT + '<g/></svg>'],
    [svgWrap('<g/>', viewBox(400, 300), '   \n '), ROOT + '<g/></svg>'],
    [svgWrap('<g/>', viewBox(400, 300), null), ROOT + '<g/></svg>'],
    [svgWrap('', '0 0 1" onload="x', ''), ROOT.replace('0 0 400 300', '0 0 1&quot; onload=&quot;x') + '</svg>'],
    [svgWrap('<g/>', viewBox(400, 300), 'a { opacity: 1 }'), ROOT + '<style>a { opacity: 1 }</style><g/></svg>'],
  ];
  for (const [got, want] of cases) assert.equal(got, want);
  assert.doesNotMatch(svgWrap('', viewBox(1, 1)), /\s(width|height)=/);
});

test('emitted markup passes the sanitiser unchanged and names palette colours only', () => {
  const parts = [
    rect({ x: 1, y: 2, w: 3, h: 4, rx: 2, class: 'fig-stroke', width: 2 }),
    circle({ cx: 5, cy: 5, r: 4, stroke: PALETTE.cyan, fill: PALETTE.teal }),
    poly([[0, 0], [1, 1]], { stroke: PALETTE.violet }),
    path('M 0 0 Q 5 5 10 0', { 'stroke-dasharray': '6 5' }),
    arrow({ x1: 0, y1: 0, x2: 30, y2: 40, label: 'a < b & c', class: 'fig-stroke' }),
    label('Ünïcödé “quoted” > 1', 4, 5, { fill: INK_DIM }),
    label('', 0, 0),
    leader([0, 0], [5, 5]),
    panel({ x: 0, y: 0, w: 10, h: 10, label: 'Region' }),
    el('g', {}, []),
  ];
  for (const p of parts) assert.equal(sanitise(p), p);
  const svg = svgWrap(parts.join(''), viewBox(400, 300));
  assert.equal(sanitise(svg), svg);
  const colours = [...svg.matchAll(/\s(?:fill|stroke)="([^"]*)"/g)].map((m) => m[1]);
  assert.ok(colours.length > 10);
  const allowed = new Set(['none', ...Object.values(PALETTE)]);
  for (const c of colours) assert.ok(allowed.has(c), 'colour ' + c);
  for (const f of svg.matchAll(/font-family="([^"]*)"/g)) assert.equal(f[1], FONT);
});
