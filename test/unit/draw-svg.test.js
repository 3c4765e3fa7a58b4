import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sanitise } from '../../src/lib/figures/svg.js';
import { makeFigDraw } from '../../src/lib/draw/model.js';
import {
  figStrokeSvgPath, figTextsSvg, buildDrawSvg, figDrawBase, buildFlipbookSvg, buildWeightedFlipbookSvg,
  figUseDrawing, figUseFlipbook, FIG_DRAW_STYLE, flipStops,
} from '../../src/lib/draw/svgOut.js';

const pt = (x, y) => ({ x, y, pressure: 1 });
const stroke = (pts, extra = {}) => ({ width: 3, points: pts.map(([x, y]) => pt(x, y)), ...extra });
const frame = (strokes = [], extra = {}) => ({ strokes, texts: [], included: true, dur: 1, ...extra });
const ROOT = '<svg viewBox="0 0 200 150" xmlns="http://www.w3.org/2000/svg" role="img" fill="none">';
const TAIL = ' stroke-linecap="round" stroke-linejoin="round" vector-effect="non-scaling-stroke"/>';
const styleOf = (svg) => svg.slice(svg.indexOf('<style>') + 7, svg.indexOf('</style>')).split('\n');

test('one stroke as a path: colours, fills and widths', async (t) => {
  const tri = [[0, 0], [6, 0], [6, 6]];
  const triD = 'M 0 0 C 1 0 5 -1 6 0 C 7 1 6 5 6 6';
  const cases = [
    ['default ink, open', stroke(tri, { colour: '#1b2433' }), `d="${triD}" stroke="var(--ink)" fill="none" stroke-width="3"`],
    ['no colour reads as default ink', stroke(tri), `d="${triD}" stroke="var(--ink)" fill="none" stroke-width="3"`],
    ['filled default ink', stroke(tri, { colour: '#1b2433', fill: true }), `d="${triD} Z" stroke="var(--ink)" fill="#1b243359" stroke-width="3"`],
    ['filled literal colour', stroke(tri, { colour: '#ff8800', fill: true }), `d="${triD} Z" stroke="#ff8800" fill="#ff880059" stroke-width="3"`],
    ['filled with two points stays open', stroke([[0, 0], [6, 12]], { fill: true }), 'd="M 0 0 C 1 2 5 10 6 12" stroke="var(--ink)" fill="none" stroke-width="3"'],
    ['width rounded, missing width is the pen width', { points: [pt(1, 1)] }, 'd="M 0.6 1 a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0" stroke="var(--ink)" fill="none" stroke-width="2.35"'],
    ['an unreadable colour is never written', stroke([[1, 1]], { colour: '"/><script>' }), 'd="M 0.6 1 a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0" stroke="var(--ink)" fill="none" stroke-width="3"'],
  ];
  for (const [name, s, attrs] of cases) {
    await t.test(name, () => {
      assert.equal(figStrokeSvgPath(s, 2.346), '<path class="fig-stroke" ' + attrs + TAIL);
    });
  }
  assert.equal(figStrokeSvgPath({ points: [] }), '', 'a stroke without points writes nothing');
});

test('labels as text elements', () => {
  const f = frame([], {
    texts: [
      { x: 10.555, y: 20.004, text: 'Tom & <Jerry>' },
      { x: 1, y: 2, text: 'E=mc² onclick=x', colour: '#22aa44', size: 30 },
    ],
  });
  assert.equal(figTextsSvg(f),
    '<text x="10.56" y="20" fill="var(--ink)" font-family="var(--font-display), system-ui, sans-serif" font-size="18" font-weight="600" dominant-baseline="middle">Tom &amp; &lt;Jerry&gt;</text>'
    + '<text x="1" y="2" fill="#22aa44" font-family="var(--font-display), system-ui, sans-serif" font-size="30" font-weight="600" dominant-baseline="middle">E&#61;mc² onclick&#61;x</text>');
  const svg = ROOT + figTextsSvg(f) + '</svg>';
  assert.equal(sanitise(svg), svg, 'a label that reads like an attribute survives the sanitiser');
});

test('Output A: the current frame drawing itself in, already canonical', () => {
  const s = makeFigDraw();
  s.size = { w: 200, h: 150 };
  s.frames = [frame([stroke([[0, 0]])]), frame([stroke([[10, 20]], { colour: '#ff0000' })], { texts: [{ x: 5, y: 6, text: 'hi' }] })];
  s.frame = 1;
  const svg = buildDrawSvg(s);
  assert.equal(svg, ROOT + '<style>'
    + '@keyframes fig-draw { to { stroke-dashoffset:0 } }\n'
    + '.fig-stroke { stroke-dasharray:1000; stroke-dashoffset:1000; animation:fig-draw 1.6s ease forwards }\n'
    + '@media (prefers-reduced-motion: reduce) { .fig-stroke { animation:none; stroke-dashoffset:0 } }'
    + '</style>'
    + '<path class="fig-stroke" d="M 9.6 20 a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0" stroke="#ff0000" fill="none" stroke-width="3"' + TAIL
    + '<text x="5" y="6" fill="var(--ink)" font-family="var(--font-display), system-ui, sans-serif" font-size="18" font-weight="600" dominant-baseline="middle">hi</text>'
    + '</svg>');
  assert.equal(sanitise(svg), svg);
  const compact = '@keyframes fig-draw{to{stroke-dashoffset:0}}.fig-stroke{stroke-dasharray:1000;stroke-dashoffset:1000;animation:fig-draw 1.6s ease forwards}@media (prefers-reduced-motion: reduce){.fig-stroke{animation:none;stroke-dashoffset:0}}';
  assert.equal(sanitise('<svg><style>' + compact + '</style></svg>'), '<svg><style>' + FIG_DRAW_STYLE + '</style></svg>', 'the same rules as the compact form');
});

test('the backdrop is only a kept, loaded image', async (t) => {
  const bg = { dataUrl: 'data:image/png;base64,AAAA', mimeType: 'image/png', alt: 'Park' };
  const cases = [
    ['keep', { bgMode: 'keep', bg, bgImg: {} }, { base64: bg.dataUrl, alt: 'Park' }],
    ['keep without alt', { bgMode: 'keep', bg: { ...bg, alt: undefined }, bgImg: {} }, { base64: bg.dataUrl, alt: '' }],
    ['trace', { bgMode: 'trace', bg, bgImg: {} }, null],
    ['keep, not decoded', { bgMode: 'keep', bg, bgImg: null }, null],
  ];
  for (const [name, st, want] of cases) await t.test(name, () => assert.deepEqual(figDrawBase(st), want));
});

const model = (durs, extra = {}) => ({
  size: { w: 200, h: 150 }, blend: 'dissolve', loop: 'loop', fps: 6, width: 3,
  frames: durs.map((d, i) => frame([stroke([[i, i]])], { dur: d })),
  ...extra,
});

test('flipbook, loop, cut: the three-frame fixture', () => {
  const svg = buildFlipbookSvg(model([1, 1, 1], { blend: 'cut' }));
  assert.deepEqual(styleOf(svg), [
    '@keyframes flip { 0% { opacity:1 }',
    '33.333% { opacity:0 }',
    '100% { opacity:0 } }',
    '.fb-frame { opacity:0; animation:flip 0.5s steps(1, end) infinite }',
    '.fb-f0 { animation-delay:calc(0 * 0.167s * -1) }',
    '.fb-f1 { animation-delay:calc(2 * 0.167s * -1) }',
    '.fb-f2 { animation-delay:calc(1 * 0.167s * -1) }',
    '@media (prefers-reduced-motion: reduce) { .fb-frame { animation:none; opacity:0 }',
    '.fb-f0 { opacity:1 } }',
  ]);
  const dot = (x) => '<path class="fig-stroke" d="M ' + (x - 0.4) + ' ' + x + ' a 0.4 0.4 0 1 0 0.8 0 a 0.4 0.4 0 1 0 -0.8 0" stroke="var(--ink)" fill="none" stroke-width="3"' + TAIL;
  assert.ok(svg.startsWith(ROOT + '<style>'));
  assert.ok(svg.endsWith('</style><g class="fb-frame fb-f0">' + dot(0) + '</g><g class="fb-frame fb-f1">' + dot(1) + '</g><g class="fb-frame fb-f2">' + dot(2) + '</g></svg>'));
});

const LOOP_DISSOLVE_2 = [
  '@keyframes flip { 0% { opacity:0 }', '15% { opacity:1 }', '50% { opacity:1 }', '65% { opacity:0 }', '100% { opacity:0 } }',
  '.fb-frame { opacity:0; animation:flip 0.5s linear infinite }',
  '.fb-f0 { animation-delay:calc(0 * 0.25s * -1) }',
  '.fb-f1 { animation-delay:calc(1 * 0.25s * -1) }',
  '@media (prefers-reduced-motion: reduce) { .fb-frame { animation:none; opacity:0 }', '.fb-f0 { opacity:1 } }',
];

test('flipbook, loop, dissolve; two frames in ping-pong write the loop form', async (t) => {
  for (const loop of ['loop', 'pingpong']) {
    await t.test(loop, () => assert.deepEqual(styleOf(buildFlipbookSvg(model([1, 1], { fps: 4, loop }))), LOOP_DISSOLVE_2));
  }
});

test('excluded frames are left out and the rest re-numbered', () => {
  const m = model([1, 1, 1], { fps: 4 });
  m.frames[0].included = false;
  const svg = buildFlipbookSvg(m);
  assert.deepEqual(styleOf(svg), LOOP_DISSOLVE_2);
  assert.ok(!svg.includes('fb-f2'));
  assert.ok(!svg.includes('d="M -0.4 0 '), 'the excluded frame\'s stroke is not written');
  assert.ok(svg.includes('<g class="fb-frame fb-f0"><path class="fig-stroke" d="M 0.6 1 '));
});

test('ping-pong, cut: four frames over six slots', () => {
  const lines = styleOf(buildFlipbookSvg(model([1, 1, 1, 1], { blend: 'cut', loop: 'pingpong' })));
  assert.equal(lines[0], '.fb-frame { opacity:0; animation-duration:1s; animation-timing-function:steps(1, end); animation-iteration-count:infinite }');
  const kf = lines.filter((l) => l.startsWith('@keyframes flip'));
  assert.equal(kf.length, 4);
  const text = lines.join('\n');
  const block = (i) => text.slice(text.indexOf('@keyframes flip' + i + ' '), text.indexOf('.fb-f' + i + ' { animation-name'));
  // play order 0 1 2 3 2 1: frame 1 is on in slots 1 and 5, frame 2 in slots 2 and 4
  assert.equal(block(0), '@keyframes flip0 { 0% { opacity:1 }\n16.667% { opacity:0 }\n100% { opacity:0 } }\n');
  assert.equal(block(1), '@keyframes flip1 { 0% { opacity:0 }\n16.667% { opacity:1 }\n33.334% { opacity:0 }\n83.335% { opacity:1 }\n100% { opacity:0 } }\n');
  assert.equal(block(2), '@keyframes flip2 { 0% { opacity:0 }\n33.334% { opacity:1 }\n50.001% { opacity:0 }\n66.668% { opacity:1 }\n83.335% { opacity:0 }\n100% { opacity:0 } }\n');
  assert.equal(block(3), '@keyframes flip3 { 0% { opacity:0 }\n50.001% { opacity:1 }\n66.668% { opacity:0 }\n100% { opacity:0 } }\n');
  for (const [i, windows] of [[0, 1], [1, 2], [2, 2], [3, 1]]) {
    assert.equal(block(i).split('opacity:1').length - 1, windows, `frame ${i} on-windows`);
    assert.ok(text.includes('.fb-f' + i + ' { animation-name:flip' + i + ' }'));
  }
});

test('ping-pong, dissolve: the last window wraps round to the start', () => {
  const text = styleOf(buildFlipbookSvg(model([1, 1, 1], { fps: 4, loop: 'pingpong' }))).join('\n');
  assert.ok(text.startsWith('.fb-frame { opacity:0; animation-duration:1s; animation-timing-function:linear; animation-iteration-count:infinite }\n'));
  assert.ok(text.includes('@keyframes flip0 { 0% { opacity:0 }\n7.5% { opacity:1 }\n25% { opacity:1 }\n32.5% { opacity:0 }\n100% { opacity:0 } }'));
  assert.ok(text.includes('@keyframes flip1 { 0% { opacity:1 }\n7.5% { opacity:0 }\n25% { opacity:0 }\n32.5% { opacity:1 }\n50% { opacity:1 }\n57.5% { opacity:0 }\n75% { opacity:0 }\n82.5% { opacity:1 }\n100% { opacity:1 } }'));
  assert.ok(text.includes('@keyframes flip2 { 0% { opacity:0 }\n50% { opacity:0 }\n57.5% { opacity:1 }\n75% { opacity:1 }\n82.5% { opacity:0 }\n100% { opacity:0 } }'));
});

test('keyframe stops', async (t) => {
  const cases = [
    ['wrap with a partial fade', [[80, 95]], 10, false, '0% { opacity:0.5 }\n5% { opacity:0 }\n80% { opacity:0 }\n90% { opacity:1 }\n95% { opacity:1 }\n100% { opacity:0.5 }'],
    ['cut ending at 100 keeps the closing 0', [[50, 100]], 10, true, '0% { opacity:0 }\n50% { opacity:1 }\n100% { opacity:0 }'],
    ['a key set twice keeps the larger value', [[0, 50], [50, 100]], 10, true, '0% { opacity:1 }\n50% { opacity:1 }\n100% { opacity:0 }'],
  ];
  for (const [name, windows, overlap, cut, want] of cases) {
    await t.test(name, () => assert.equal(flipStops(windows, overlap, cut), want));
  }
});

test('weighted form: any frame at x2 or x1/2 switches the whole flipbook', () => {
  const text = styleOf(buildFlipbookSvg(model([1, 2, 1], { blend: 'cut' }))).join('\n');
  assert.equal(text, [
    '.fb-frame { opacity:0; animation-duration:0.667s; animation-timing-function:steps(1, end); animation-iteration-count:infinite }',
    '@keyframes flip0 { 0% { opacity:1 }', '25% { opacity:0 }', '100% { opacity:0 } }',
    '.fb-f0 { animation-name:flip0 }',
    '@keyframes flip1 { 0% { opacity:0 }', '25% { opacity:1 }', '75% { opacity:0 }', '100% { opacity:0 } }',
    '.fb-f1 { animation-name:flip1 }',
    '@keyframes flip2 { 0% { opacity:0 }', '75% { opacity:1 }', '100% { opacity:0 } }',
    '.fb-f2 { animation-name:flip2 }',
    '@media (prefers-reduced-motion: reduce) { .fb-frame { animation:none; opacity:0 }', '.fb-f0 { opacity:1 } }',
  ].join('\n'));
  assert.equal(buildWeightedFlipbookSvg(model([1, 2, 1], { blend: 'cut' })), buildFlipbookSvg(model([1, 2, 1], { blend: 'cut' })));
});

test('weighted ping-pong, dissolve: order 0 1 2 1, overlap from the smallest hold', () => {
  // units 1, 2, 4, then 2 again: U = 9, total 9 x 0.5 / 6 s, overlap min(2, 1) x 0.3 / 9
  const text = styleOf(buildFlipbookSvg(model([0.5, 1, 2], { loop: 'pingpong' }))).join('\n');
  assert.ok(text.startsWith('.fb-frame { opacity:0; animation-duration:0.75s; animation-timing-function:linear;'));
  assert.ok(text.includes('@keyframes flip0 { 0% { opacity:0 }\n3.333% { opacity:1 }\n11.111% { opacity:1 }\n14.444% { opacity:0 }\n100% { opacity:0 } }'));
  assert.ok(text.includes('@keyframes flip1 { 0% { opacity:1 }\n3.333% { opacity:0 }\n11.111% { opacity:0 }\n14.444% { opacity:1 }\n33.333% { opacity:1 }\n36.666% { opacity:0 }\n77.778% { opacity:0 }\n81.111% { opacity:1 }\n100% { opacity:1 } }'));
});

test('fewer than two included frames: the first frame, still', () => {
  const one = buildFlipbookSvg(model([1]));
  assert.deepEqual(styleOf(one), ['@media (prefers-reduced-motion: reduce) { .fb-frame { animation:none; opacity:0 }', '.fb-f0 { opacity:1 } }']);
  assert.ok(one.includes('<g class="fb-frame fb-f0">'));
  assert.equal(sanitise(one), one);
});

test('sanitising any flipbook changes nothing', () => {
  const labels = [{ x: 3, y: 4, text: 'a onload=x & <b> href="y" url(z)', colour: '#ff0000' }, { x: 1.234, y: 5, text: '"q" \'s\'', size: 12 }];
  const holdSets = [[1, 1], [1, 1, 1], [1, 1, 1, 1], [2, 1], [1, 0.5, 2], [0.5, 0.5, 0.5, 2]];
  let n = 0;
  for (const blend of ['cut', 'dissolve']) {
    for (const loop of ['loop', 'pingpong']) {
      for (const holds of holdSets) {
        for (const fps of [2, 6, 7, 12]) {
          const m = model(holds, { blend, loop, fps });
          m.frames.forEach((f, i) => {
            f.strokes.push(stroke([[0, 0], [10.123, 5], [20, 30 + i]], { fill: true, colour: '#12ab34', width: 2.5 }));
            f.texts = labels;
          });
          const svg = buildFlipbookSvg(m);
          assert.equal(sanitise(svg), svg, `${blend} ${loop} ${holds} at ${fps} fps`);
          n += 1;
        }
      }
    }
  }
  assert.equal(n, 96);
});

test('Use drawing and Use flipbook: notes and blocks', async (t) => {
  const bg = { dataUrl: 'data:image/png;base64,AAAA', mimeType: 'image/png', alt: '' };
  const st = (frames, extra = {}) => Object.assign(makeFigDraw(), { size: { w: 200, h: 150 }, frames }, extra);
  await t.test('labels alone are not a drawing', () => {
    assert.deepEqual(figUseDrawing(st([frame([], { texts: [{ x: 1, y: 1, text: 'a' }] })])), { note: 'Draw something first.' });
  });
  await t.test('a sketch', () => {
    const s = st([frame([stroke([[1, 1]])])]);
    assert.deepEqual(figUseDrawing(s), { block: { type: 'figure', svg: buildDrawSvg(s), animation: 'draw', title: 'Sketch' }, note: 'Hand-drawn sketch.' });
  });
  await t.test('a sketch over a kept backdrop', () => {
    const r = figUseDrawing(st([frame([stroke([[1, 1]])])], { bg, bgImg: {}, bgMode: 'keep' }));
    assert.deepEqual([r.block.base, r.note], [{ base64: bg.dataUrl, alt: '' }, 'Hand-drawn sketch over a still backdrop.']);
  });
  await t.test('one included frame', () => {
    assert.deepEqual(figUseFlipbook(st([frame([stroke([[1, 1]])]), frame([stroke([[1, 1]])], { included: false })]), 6), { note: 'Include at least two frames for a flipbook.' });
  });
  await t.test('ink only on an excluded frame', () => {
    assert.deepEqual(figUseFlipbook(st([frame(), frame(), frame([stroke([[1, 1]])], { included: false })]), 6), { note: 'Draw something on an included frame first.' });
  });
  await t.test('a flipbook with a kept backdrop, and with a traced one', () => {
    const frames = [frame([stroke([[1, 1]])]), frame()];
    const kept = figUseFlipbook(st(frames, { bg, bgImg: {}, bgMode: 'keep' }), 6);
    assert.deepEqual({ ...kept.block, svg: undefined }, { type: 'figure', svg: undefined, animation: 'motion', title: 'Flipbook', base: { base64: bg.dataUrl, alt: '' } });
    assert.equal(kept.note, 'Hand-drawn flipbook over a still backdrop.');
    assert.equal(kept.block.svg, buildFlipbookSvg({ size: { w: 200, h: 150 }, blend: 'dissolve', loop: 'loop', fps: 6, frames, width: 3 }));
    const traced = figUseFlipbook(st(frames, { bg, bgImg: {}, bgMode: 'trace' }), 6);
    assert.equal(traced.block.base, undefined);
    assert.equal(traced.note, 'Hand-drawn flipbook.');
  });
});
