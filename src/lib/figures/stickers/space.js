// Space stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const dash = (d, extra) => path(d, { width: 2, 'stroke-dasharray': '4 6', 'stroke-linecap': 'round', ...extra });

const stickers = [
  mkSticker('rocket-launch', 'Lift-off',
    path('M60 16 C74 30 78 50 74 78 L46 78 C42 50 46 30 60 16 Z', bold(C.paper))
    + path('M46 60 L34 82 L46 78 Z M74 60 L86 82 L74 78 Z', bold(C.red))
    + circle({ cx: 60, cy: 48, r: 8, fill: C.blue })
    + path('M50 80 L60 102 L70 80 Z', { fill: C.orange, width: LINE, 'stroke-linejoin': 'round' }), { badge: true, fill: C.navy }),
  mkSticker('ringed-planet', 'Saturn',
    circle({ cx: 60, cy: 60, r: 32, fill: C.gold, width: OUT })
    + ellipse({ cx: 60, cy: 60, rx: 56, ry: 16, width: OUT, stroke: C.ink, transform: 'rotate(-18 60 60)' })
    + path('M32 46 C48 40 72 40 88 46', { width: 2 })),
  mkSticker('five-point-star', 'Star',
    path(star(60, 62, 56, 24, 5), bold(C.gold)), { viewBox: [120, 118] }),
  mkSticker('crescent-moon', 'Crescent moon',
    path('M78 12 C44 14 24 40 26 66 C28 94 56 112 86 104 C60 96 48 76 50 56 C52 36 62 20 78 12 Z', bold(C.cream))
    + circle({ cx: 44, cy: 70, r: 5, width: 2 }) + circle({ cx: 58, cy: 90, r: 3, width: 2 })),
  mkSticker('flying-saucer', 'UFO',
    path('M38 52 C38 32 82 32 82 52 Z', bold(C.teal))
    + ellipse({ cx: 60, cy: 60, rx: 52, ry: 16, fill: C.plum, width: OUT })
    + circle({ cx: 36, cy: 62, r: 4, fill: C.gold, width: 2 }) + circle({ cx: 60, cy: 66, r: 4, fill: C.gold, width: 2 }) + circle({ cx: 84, cy: 62, r: 4, fill: C.gold, width: 2 })
    + dash('M44 82 L36 108 M60 84 L60 110 M76 82 L84 108'), { viewBox: [120, 116] }),
  mkSticker('astronaut-helmet', 'Helmet',
    circle({ cx: 60, cy: 58, r: 46, fill: C.paper, width: OUT })
    + rect({ x: 30, y: 36, w: 60, h: 40, rx: 20, fill: C.navy })
    + path('M40 48 C44 42 52 40 58 42', { stroke: C.paper, width: LINE, 'stroke-linecap': 'round' })
    + rect({ x: 34, y: 100, w: 52, h: 14, rx: 4, ...bold(C.cream) })),
  mkSticker('comet', 'Comet',
    path('M72 40 L14 20 L66 58 L10 70 L70 70 L30 104 Z', bold(C.orange))
    + circle({ cx: 80, cy: 56, r: 24, fill: C.gold, width: OUT }), { viewBox: [120, 116] }),
  mkSticker('shooting-star', 'Shooting star',
    dash('M12 96 L58 58 M8 76 L46 50 M30 110 L64 78', { width: LINE })
    + path(star(78, 42, 34, 15, 5), bold(C.gold))),
  mkSticker('satellite', 'Satellite',
    rect({ x: 8, y: 34, w: 34, h: 26, ...bold(C.blue) }) + rect({ x: 78, y: 34, w: 34, h: 26, ...bold(C.blue) })
    + line({ x1: 25, y1: 34, x2: 25, y2: 60, width: 2 }) + line({ x1: 95, y1: 34, x2: 95, y2: 60, width: 2 })
    + rect({ x: 44, y: 28, w: 32, h: 38, rx: 4, ...bold(C.paper) })
    + path('M60 66 L60 78 M48 90 C52 80 68 80 72 90', { width: LINE, 'stroke-linecap': 'round' }), { viewBox: [120, 96] }),
  mkSticker('friendly-alien', 'Alien',
    path('M60 10 C88 10 104 30 100 54 C96 80 76 102 60 102 C44 102 24 80 20 54 C16 30 32 10 60 10 Z', bold(C.green))
    + path('M34 48 C40 40 52 44 52 54 C48 62 36 60 34 48 Z M86 48 C80 40 68 44 68 54 C72 62 84 60 86 48 Z', { fill: C.ink, width: 2 })
    + path('M50 80 C56 86 64 86 70 80', { width: LINE, 'stroke-linecap': 'round' }), { viewBox: [120, 112] }),
  mkSticker('spiral-galaxy', 'Galaxy',
    path('M60 60 C60 52 70 50 74 58 C80 70 66 82 54 78 C36 72 36 48 54 40 C76 30 98 50 90 74 C82 98 46 104 30 84', { stroke: C.paper, width: OUT, 'stroke-linecap': 'round' })
    + circle({ cx: 60, cy: 60, r: 5, fill: C.gold, width: 2 }), { badge: true, fill: C.plum }),
  mkSticker('blazing-sun', 'Blazing sun',
    path(star(60, 60, 56, 38, 14), bold(C.orange))
    + circle({ cx: 60, cy: 60, r: 30, fill: C.gold })
    + path('M42 56 C46 50 52 50 56 56 M64 56 C68 50 74 50 78 56', { width: LINE, 'stroke-linecap': 'round' })),
];

export default { genre: 'space', label: 'Space', stickers };
