// Emotion and reaction stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, text, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const face = (fill = C.gold) => circle({ cx: 60, cy: 60, r: 50, fill, width: OUT });
const eyes = (y = 50, r = 5) => circle({ cx: 44, cy: y, r, fill: C.ink, width: 2 }) + circle({ cx: 76, cy: y, r, fill: C.ink, width: 2 });
const HAND = 'M34 108 L34 60 C34 52 44 52 44 60 L44 70 L44 22 C44 14 56 14 56 22 L56 56 L56 18 C56 10 68 10 68 18 L68 56 L68 24 C68 16 80 16 80 24 L80 60 L80 40 C80 32 92 32 92 40 L92 80 C92 96 82 108 66 108 Z';

const stickers = [
  mkSticker('grin-face', 'Big grin',
    face() + eyes(46)
    + path('M30 64 L90 64 C88 86 76 96 60 96 C44 96 32 86 30 64 Z', { fill: C.paper, width: LINE, ...round })
    + path('M32 76 L88 76', { width: 2 })),
  mkSticker('sad-face', 'Sad face',
    face(C.blue) + eyes(50)
    + path('M40 88 C48 76 72 76 80 88', { width: LINE, ...round })
    + path('M80 58 C76 66 76 72 80 74 C84 72 84 66 80 58 Z', { fill: C.paper, width: 2 })),
  mkSticker('angry-face', 'Angry',
    face(C.red) + eyes(54)
    + path('M32 38 L52 46 M88 38 L68 46', { width: OUT, ...round })
    + path('M42 86 C50 78 70 78 78 86', { width: LINE, ...round })),
  mkSticker('broken-heart', 'Broken heart',
    path('M56 104 C26 82 10 64 10 40 C10 24 22 12 37 12 C46 12 52 16 56 24 L48 44 L60 58 L52 76 Z', bold(C.red))
    + path('M66 104 C96 82 112 64 112 40 C112 24 100 12 85 12 C76 12 70 16 66 24 L58 44 L70 58 L62 76 Z', bold(C.red))),
  mkSticker('star-struck', 'Star-struck',
    face()
    + path(star(42, 50, 14, 6, 5), { fill: C.red, width: 2, ...round })
    + path(star(78, 50, 14, 6, 5), { fill: C.red, width: 2, ...round })
    + path('M38 74 C46 92 74 92 82 74 Z', { fill: C.ink, width: LINE, ...round })),
  mkSticker('surprised-face', 'Surprised',
    face() + circle({ cx: 44, cy: 48, r: 9, fill: C.paper }) + circle({ cx: 76, cy: 48, r: 9, fill: C.paper })
    + circle({ cx: 44, cy: 48, r: 3, fill: C.ink, width: 2 }) + circle({ cx: 76, cy: 48, r: 3, fill: C.ink, width: 2 })
    + ellipse({ cx: 60, cy: 82, rx: 10, ry: 13, fill: C.ink })),
  mkSticker('thumbs-down', 'Thumbs down',
    path('M40 66 L56 100 C62 106 72 102 70 92 L66 74 L96 74 C104 74 108 66 104 58 L96 24 C94 18 90 16 84 16 L40 16 Z', bold(C.gold))
    + rect({ x: 14, y: 14, w: 26, h: 56, rx: 4, ...bold(C.red) })
    + path('M70 58 L100 58 M70 42 L98 42', { width: 2, 'stroke-linecap': 'round' })),
  mkSticker('ok-hand', 'OK hand',
    rect({ x: 54, y: 14, w: 14, h: 56, rx: 7, ...bold(C.gold) })
    + rect({ x: 70, y: 20, w: 14, h: 50, rx: 7, ...bold(C.gold) })
    + rect({ x: 86, y: 30, w: 13, h: 42, rx: 6.5, ...bold(C.gold) })
    + path('M36 62 L100 62 L100 84 C100 100 88 110 72 110 L56 110 C44 110 36 100 36 88 Z', bold(C.gold))
    + circle({ cx: 38, cy: 54, r: 16, width: OUT + 9 })
    + circle({ cx: 38, cy: 54, r: 16, stroke: C.gold, width: OUT })),
  mkSticker('waving-hand', 'Waving hand',
    path(HAND, bold(C.gold, { transform: 'rotate(-14 60 60)' }))
    + path('M10 34 C12 24 18 16 26 12 M14 48 C16 36 22 28 30 24', { width: 2, 'stroke-dasharray': '4 6', ...round })),
  mkSticker('peace-sign', 'Peace sign',
    circle({ cx: 60, cy: 60, r: 36, stroke: C.paper, width: OUT + 3 })
    + path('M60 24 L60 96 M60 60 L34 86 M60 60 L86 86', { stroke: C.paper, width: OUT + 3, ...round }), { badge: true, fill: C.plum }),
  mkSticker('hundred-mark', 'Hundred',
    text('100', 60, 72, { size: 46, fill: C.red, stroke: C.ink, 'stroke-width': 2 })
    + path('M18 86 L102 82 M24 98 L96 94', { stroke: C.red, width: OUT, ...round })),
  mkSticker('laughing-tears', 'Laughing tears',
    face()
    + path('M34 50 L48 44 L34 38 M86 50 L72 44 L86 38', { width: LINE, ...round })
    + path('M32 62 L88 62 C86 84 74 94 60 94 C46 94 34 84 32 62 Z', { fill: C.ink, width: LINE, ...round })
    + path('M18 50 C10 58 10 68 18 70 C24 66 24 58 18 50 Z M102 50 C110 58 110 68 102 70 C96 66 96 58 102 50 Z', { fill: C.blue, width: 2 })),
  mkSticker('cool-shades', 'Cool shades',
    face()
    + path('M20 42 L100 42 L96 48 C94 62 80 64 72 58 L64 48 L56 48 L48 58 C40 64 26 62 24 48 Z', { fill: C.ink, width: LINE, ...round })
    + path('M44 80 C54 88 70 86 80 76', { width: LINE, ...round })),
  mkSticker('sleepy-zzz', 'Sleepy face',
    face(C.cream)
    + path('M34 54 C40 60 48 60 54 54 M66 54 C72 60 80 60 86 54', { width: LINE, ...round })
    + ellipse({ cx: 60, cy: 82, rx: 8, ry: 6, fill: C.ink })
    + text('Z', 96, 30, { size: 20, fill: C.navy }) + text('z', 108, 16, { size: 14, fill: C.navy })),
];

export default { genre: 'emotions-reactions', label: 'Emotions & reactions', stickers };
