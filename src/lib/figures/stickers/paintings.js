// Art stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const blob = (cx, cy, r, fill) => circle({ cx, cy, r, fill, width: LINE });

const stickers = [
  mkSticker('palette', 'Artist palette',
    path('M60 10 C92 10 114 30 112 56 C110 74 96 76 86 72 C76 68 70 76 74 86 C78 98 70 104 56 102 C28 100 8 80 8 54 C8 28 30 10 60 10 Z', bold(C.cream))
    + blob(36, 40, 8, C.red) + blob(60, 28, 8, C.gold) + blob(84, 36, 8, C.teal) + blob(30, 66, 8, C.blue) + blob(94, 56, 6, C.pink)
    + ellipse({ cx: 54, cy: 78, rx: 8, ry: 6, fill: C.paper, width: LINE }), { viewBox: [120, 110] }),
  mkSticker('framed-canvas', 'Framed canvas',
    rect({ x: 8, y: 8, w: 104, h: 94, rx: 4, ...bold(C.brown) })
    + rect({ x: 20, y: 20, w: 80, h: 70, fill: C.blue, width: LINE })
    + path('M20 90 L44 58 L60 74 L78 50 L100 90 Z', { fill: C.green, width: LINE, 'stroke-linejoin': 'round' })
    + circle({ cx: 80, cy: 36, r: 8, fill: C.gold, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('paintbrush', 'Paintbrush',
    rect({ x: 32, y: 56, w: 16, h: 68, rx: 8, ...bold(C.red) })
    + rect({ x: 30, y: 40, w: 20, h: 18, ...bold(C.cream) })
    + path('M30 40 C28 24 34 12 40 4 C46 12 52 24 50 40 Z', bold(C.blue)), { viewBox: [80, 130] }),
  mkSticker('easel', 'Easel + canvas',
    path('M40 112 L56 20 M80 112 L64 20 M60 86 L60 112', { stroke: C.brown, width: OUT + 1, ...round })
    + rect({ x: 22, y: 22, w: 76, h: 58, rx: 2, ...bold(C.paper) })
    + path('M34 66 C44 46 56 60 64 44 C70 34 80 40 86 36', { stroke: C.red, width: LINE, ...round })
    + circle({ cx: 44, cy: 40, r: 6, fill: C.gold, width: 2 })
    + line({ x1: 18, y1: 84, x2: 102, y2: 84, width: OUT, ...round })),
  mkSticker('gold-frame', 'Ornate frame',
    rect({ x: 8, y: 8, w: 104, h: 104, rx: 16, ...bold(C.gold) })
    + rect({ x: 24, y: 24, w: 72, h: 72, rx: 36, fill: C.navy, width: LINE })
    + [[16, 16], [104, 16], [16, 104], [104, 104]].map(([cx, cy]) => circle({ cx, cy, r: 6, fill: C.orange, width: 2 })).join('')
    + ellipse({ cx: 60, cy: 62, rx: 14, ry: 18, fill: C.cream, width: 2 })),
  mkSticker('brush-jar', 'Brush jar',
    path('M44 50 L34 8 M60 50 L62 6 M76 50 L90 12', { stroke: C.brown, width: OUT, ...round })
    + circle({ cx: 34, cy: 10, r: 5, fill: C.red, width: 2 }) + circle({ cx: 62, cy: 8, r: 5, fill: C.gold, width: 2 }) + circle({ cx: 90, cy: 12, r: 5, fill: C.teal, width: 2 })
    + path('M28 46 L92 46 L86 110 L34 110 Z', bold(C.blue))
    + path('M36 62 L84 62', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('swatch-strip', 'Colour swatches',
    rect({ x: 16, y: 16, w: 30, h: 88, rx: 4, transform: 'rotate(-20 31 104)', ...bold(C.red) })
    + rect({ x: 44, y: 16, w: 30, h: 88, rx: 4, ...bold(C.gold) })
    + rect({ x: 72, y: 16, w: 30, h: 88, rx: 4, transform: 'rotate(20 87 104)', ...bold(C.teal) })
    + circle({ cx: 59, cy: 92, r: 4, fill: C.paper, width: 2 })),
  mkSticker('ink-quill', 'Ink pot + quill',
    path('M64 70 C70 42 86 16 110 6 C104 30 92 52 70 72 Z', bold(C.paper))
    + path('M66 70 L98 18', { width: 2, ...round })
    + rect({ x: 28, y: 52, w: 40, h: 10, rx: 2, ...bold(C.ink) })
    + path('M22 62 L74 62 L78 110 L18 110 Z', bold(C.navy))
    + path('M30 74 L42 74', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('paint-splat', 'Paint splat',
    path('M58 18 C66 36 74 22 82 30 C88 36 78 44 92 50 C106 56 112 64 96 70 C84 74 96 86 86 94 C76 102 70 88 60 98 C50 108 44 92 36 94 C22 98 20 86 28 78 C34 70 16 70 14 60 C12 48 30 52 30 42 C30 30 40 24 46 32 C52 40 52 10 58 18 Z', bold(C.pink))
    + circle({ cx: 100, cy: 24, r: 6, fill: C.pink, width: LINE }) + circle({ cx: 18, cy: 100, r: 5, fill: C.pink, width: LINE })),
  mkSticker('spotlight-art', 'Gallery spotlight',
    path('M40 16 L80 16 L100 104 L20 104 Z', { fill: C.gold, width: 0, stroke: null, opacity: 0.85 })
    + rect({ x: 38, y: 8, w: 44, h: 14, rx: 4, ...bold(C.ink) })
    + rect({ x: 34, y: 56, w: 52, h: 40, rx: 2, ...bold(C.brown) })
    + rect({ x: 42, y: 64, w: 36, h: 24, fill: C.teal, width: 2 }), { badge: true, fill: C.navy }),
  mkSticker('pencil', 'Charcoal pencil',
    path('M36 10 L84 10 L84 84 L60 116 L36 84 Z', bold(C.green))
    + path('M36 84 L84 84 L60 116 Z', bold(C.cream))
    + path('M52 106 L60 116 L68 106 Z', { fill: C.ink, width: 2 })
    + path('M52 10 L52 84 M68 10 L68 84', { width: 2 })),
  mkSticker('watercolour-blobs', 'Watercolour blobs',
    circle({ cx: 44, cy: 44, r: 28, fill: C.blue, width: OUT, opacity: 0.85 })
    + circle({ cx: 76, cy: 48, r: 26, fill: C.pink, width: OUT })
    + circle({ cx: 58, cy: 80, r: 26, fill: C.gold, width: OUT })),
];

export default { genre: 'paintings', label: 'Art', stickers };
