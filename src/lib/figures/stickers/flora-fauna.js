// Flora and fauna stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const dot = (cx, cy, r = 4, fill = C.ink) => circle({ cx, cy, r, fill, width: 0 });
const petals = (cx, cy, n, r, pr, fill) => Array.from({ length: n }, (_, i) => ellipse({
  cx, cy: cy - r, rx: pr * 0.6, ry: pr, fill, width: LINE, transform: 'rotate(' + (360 / n) * i + ' ' + cx + ' ' + cy + ')',
})).join('');

const stickers = [
  mkSticker('leaf', 'Leaf',
    path('M20 104 C10 60 34 16 100 10 C104 70 74 104 20 104 Z', bold(C.green))
    + path('M20 104 L78 34 M44 76 L44 54 M58 60 L76 60 M36 88 L58 88', { width: LINE, ...round }), { viewBox: [110, 120] }),
  mkSticker('bird', 'Bird',
    path('M18 56 C18 36 34 24 52 26 C62 14 82 14 88 28 L106 32 L90 40 C92 66 72 86 46 84 L20 92 L28 74 C20 68 18 62 18 56 Z', bold(C.blue))
    + path('M40 48 C52 66 68 64 76 50', { fill: C.teal, width: LINE, ...round })
    + dot(78, 30), { viewBox: [120, 100] }),
  mkSticker('paw', 'Paw print',
    path('M55 60 C76 60 88 80 82 92 C76 102 64 96 55 96 C46 96 34 102 28 92 C22 80 34 60 55 60 Z', bold(C.brown))
    + ellipse({ cx: 22, cy: 48, rx: 10, ry: 13, fill: C.brown, width: OUT })
    + ellipse({ cx: 42, cy: 28, rx: 10, ry: 14, fill: C.brown, width: OUT })
    + ellipse({ cx: 68, cy: 28, rx: 10, ry: 14, fill: C.brown, width: OUT })
    + ellipse({ cx: 88, cy: 48, rx: 10, ry: 13, fill: C.brown, width: OUT }), { viewBox: [110, 110] }),
  mkSticker('flower', 'Flower',
    path('M55 66 L55 114 M55 96 C40 84 26 88 22 96 C34 104 46 102 55 96', { stroke: C.green, width: OUT, ...round })
    + petals(55, 44, 6, 22, 16, C.pink)
    + circle({ cx: 55, cy: 44, r: 12, fill: C.gold, width: OUT }), { viewBox: [110, 120] }),
  mkSticker('cat-face', 'Cat face',
    path('M18 48 L16 10 L46 30 C54 28 66 28 74 30 L104 10 L102 48 C108 80 88 104 60 104 C32 104 12 80 18 48 Z', bold(C.orange))
    + ellipse({ cx: 44, cy: 58, rx: 6, ry: 8, fill: C.ink }) + ellipse({ cx: 76, cy: 58, rx: 6, ry: 8, fill: C.ink })
    + path('M54 72 L66 72 L60 80 Z', { fill: C.pink, width: 2, ...round })
    + path('M60 80 C56 88 48 88 46 84 M60 80 C64 88 72 88 74 84 M14 70 L36 74 M106 70 L84 74', { width: 2, ...round })),
  mkSticker('dog-face', 'Dog face',
    path('M30 34 C14 30 6 50 12 74 C16 86 26 82 28 70 Z M90 34 C106 30 114 50 108 74 C104 86 94 82 92 70 Z', bold(C.brown))
    + path('M60 16 C88 16 96 40 94 66 C92 92 78 106 60 106 C42 106 28 92 26 66 C24 40 32 16 60 16 Z', bold(C.cream))
    + dot(46, 54, 5) + dot(74, 54, 5)
    + ellipse({ cx: 60, cy: 76, rx: 10, ry: 7, fill: C.ink })
    + path('M60 84 L60 92 C56 98 48 96 46 92 M60 92 C64 98 72 96 74 92', { width: 2, ...round })),
  mkSticker('fish', 'Fish',
    path('M14 60 C30 30 70 24 92 52 L112 34 L108 60 L112 86 L92 68 C70 96 30 90 14 60 Z', bold(C.orange))
    + path('M46 38 C54 50 54 70 46 82', { width: LINE, ...round })
    + dot(32, 54, 5) + path('M64 48 L72 56 M64 64 L72 72', { width: 2, ...round })),
  mkSticker('butterfly', 'Butterfly',
    path('M58 56 C40 20 8 14 10 36 C12 56 34 60 56 60 C36 66 18 82 30 98 C42 110 56 88 58 68 Z', bold(C.plum))
    + path('M62 56 C80 20 112 14 110 36 C108 56 86 60 64 60 C84 66 102 82 90 98 C78 110 64 88 62 68 Z', bold(C.plum))
    + circle({ cx: 30, cy: 36, r: 7, fill: C.gold, width: 2 }) + circle({ cx: 90, cy: 36, r: 7, fill: C.gold, width: 2 })
    + ellipse({ cx: 60, cy: 62, rx: 6, ry: 26, fill: C.ink, width: 2 })
    + path('M56 38 C52 28 46 24 42 22 M64 38 C68 28 74 24 78 22', { width: 2, ...round })),
  mkSticker('toadstool', 'Toadstool',
    path('M46 62 L44 108 L76 108 L74 62 Z', bold(C.cream))
    + path('M10 66 C10 32 32 12 60 12 C88 12 110 32 110 66 Z', bold(C.red))
    + circle({ cx: 36, cy: 42, r: 7, fill: C.paper, width: 2 }) + circle({ cx: 62, cy: 30, r: 8, fill: C.paper, width: 2 }) + circle({ cx: 86, cy: 48, r: 6, fill: C.paper, width: 2 })),
  mkSticker('cactus', 'Cactus',
    path('M48 100 L48 26 C48 12 72 12 72 26 L72 100 M48 70 L32 70 C22 70 20 60 20 54 L20 40 C20 32 32 32 32 40 L32 56 L48 56 M72 60 L86 60 L86 36 C86 28 98 28 98 36 L98 58 C98 70 92 74 86 74 L72 74', bold(C.green))
    + path('M30 100 L90 100 L84 114 L36 114 Z', bold(C.orange))
    + path('M60 30 L60 92', { width: 2, 'stroke-dasharray': '3 7', ...round })),
  mkSticker('sunflower', 'Sunflower',
    path(star(60, 48, 40, 26, 14), bold(C.gold))
    + circle({ cx: 60, cy: 48, r: 20, fill: C.brown, width: OUT })
    + path('M60 88 L60 116 M60 104 C50 96 40 98 36 104', { stroke: C.green, width: OUT, ...round })
    + dot(54, 44, 2) + dot(64, 42, 2) + dot(60, 52, 2)),
  mkSticker('pine-tree', 'Pine tree',
    rect({ x: 52, y: 96, w: 16, h: 18, ...bold(C.brown) })
    + path('M60 6 L84 40 L74 40 L96 70 L84 70 L108 98 L12 98 L36 70 L24 70 L46 40 L36 40 Z', bold(C.green))),
  mkSticker('snail', 'Snail',
    path('M8 96 L18 92 C30 88 30 72 28 62 L26 44 M28 56 L36 42', { width: LINE, ...round })
    + path('M14 100 C14 86 20 78 30 78 L100 78 C110 78 114 96 104 100 Z', bold(C.cream))
    + circle({ cx: 72, cy: 58, r: 32, fill: C.orange, width: OUT })
    + path('M72 58 C72 52 82 52 82 60 C82 70 66 74 62 62 C58 48 74 40 86 46 C98 54 96 74 84 84', { width: LINE, ...round })
    + dot(26, 44, 3) + dot(36, 42, 3)),
  mkSticker('ladybird', 'Ladybird',
    circle({ cx: 60, cy: 30, r: 16, fill: C.ink, width: OUT })
    + circle({ cx: 60, cy: 66, r: 42, fill: C.red, width: OUT })
    + path('M60 24 L60 108', { width: LINE })
    + dot(40, 52, 7) + dot(80, 52, 7) + dot(36, 80, 6) + dot(84, 80, 6)
    + path('M50 18 L42 6 M70 18 L78 6', { width: LINE, ...round })),
];

export default { genre: 'flora-fauna', label: 'Flora & fauna', stickers };
