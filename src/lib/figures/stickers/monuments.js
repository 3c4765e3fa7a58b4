// Monument stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, rect, line } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };

const stickers = [
  mkSticker('classical-column', 'Classical column',
    rect({ x: 10, y: 10, w: 70, h: 14, rx: 2, ...bold(C.cream) })
    + path('M16 24 C16 34 28 34 28 24 M62 24 C62 34 74 34 74 24', { width: LINE, ...round })
    + rect({ x: 22, y: 30, w: 46, h: 80, ...bold(C.paper) })
    + path('M34 34 L34 106 M45 34 L45 106 M56 34 L56 106', { width: 2 })
    + rect({ x: 10, y: 110, w: 70, h: 12, rx: 2, ...bold(C.cream) }), { viewBox: [90, 130] }),
  mkSticker('roman-arch', 'Roman arch',
    path('M10 108 L10 30 L110 30 L110 108 L82 108 L82 70 C82 56 72 46 60 46 C48 46 38 56 38 70 L38 108 Z', bold(C.orange))
    + rect({ x: 6, y: 14, w: 108, h: 16, rx: 2, ...bold(C.cream) })
    + path('M38 70 C38 56 48 46 60 46 C72 46 82 56 82 70', { stroke: C.cream, width: LINE })
    + path('M18 44 L30 44 M90 44 L102 44', { width: 2, ...round })),
  mkSticker('obelisk', 'Obelisk',
    path('M40 8 L52 22 L56 112 L24 112 L28 22 Z', bold(C.gold))
    + rect({ x: 12, y: 112, w: 56, h: 12, rx: 2, ...bold(C.cream) })
    + path('M36 40 L44 40 M38 56 L42 56 M36 72 L44 72', { width: 2, ...round }), { viewBox: [80, 130] }),
  mkSticker('landmark-badge', 'Landmark badge',
    path('M36 82 L36 54 L84 54 L84 82 Z', bold(C.paper))
    + path('M30 54 L60 34 L90 54 Z', bold(C.red))
    + path('M48 82 L48 62 M60 82 L60 62 M72 82 L72 62', { width: LINE })
    + rect({ x: 28, y: 82, w: 64, h: 8, ...bold(C.paper) }), { badge: true, fill: C.teal }),
  mkSticker('pyramid-sun', 'Pyramid & sun',
    circle({ cx: 88, cy: 28, r: 16, fill: C.orange, width: OUT })
    + path('M8 104 L56 28 L112 104 Z', bold(C.gold))
    + path('M56 28 L70 104 M28 72 L86 72 M18 88 L98 88', { width: 2 })
    + path('M4 106 L116 106', { width: OUT, ...round }), { viewBox: [120, 116] }),
  mkSticker('iron-tower', 'Iron tower',
    path('M54 8 L66 8 L70 40 L80 70 L102 116 L78 116 C74 100 68 92 60 92 C52 92 46 100 42 116 L18 116 L40 70 L50 40 Z', bold(C.brown))
    + path('M48 40 L72 40 M38 70 L82 70', { width: OUT, ...round })
    + path('M52 46 L68 66 M68 46 L52 66', { width: 2 }), { viewBox: [120, 124] }),
  mkSticker('clock-tower', 'Clock tower',
    path('M60 4 L84 34 L36 34 Z', bold(C.navy))
    + rect({ x: 36, y: 34, w: 48, h: 88, ...bold(C.gold) })
    + circle({ cx: 60, cy: 58, r: 15, fill: C.paper })
    + path('M60 58 L60 48 M60 58 L68 62', { width: 2, ...round })
    + path('M48 86 L48 122 M72 86 L72 122 M36 84 L84 84', { width: LINE }), { viewBox: [120, 130] }),
  mkSticker('leaning-tower', 'Leaning tower',
    rect({ x: 34, y: 14, w: 42, h: 104, rx: 4, transform: 'rotate(8 55 66)', ...bold(C.paper) })
    + [34, 54, 74, 94].map((y) => line({ x1: 34, y1: y, x2: 76, y2: y, width: 2, transform: 'rotate(8 55 66)' })).join('')
    + path('M10 124 L100 124', { width: OUT, ...round }), { viewBox: [110, 130] }),
  mkSticker('domed-palace', 'Domed palace',
    path('M30 62 C30 36 44 24 60 18 C76 24 90 36 90 62 Z', bold(C.paper))
    + path('M60 18 L60 6', { width: LINE, ...round }) + circle({ cx: 60, cy: 6, r: 3, fill: C.gold, width: 2 })
    + rect({ x: 22, y: 62, w: 76, h: 52, ...bold(C.cream) })
    + path('M50 114 L50 90 C50 82 70 82 70 90 L70 114', { fill: C.blue, width: LINE })
    + rect({ x: 6, y: 40, w: 10, h: 74, ...bold(C.paper) }) + rect({ x: 104, y: 40, w: 10, h: 74, ...bold(C.paper) }), { viewBox: [120, 124] }),
  mkSticker('liberty-torch', 'Liberty torch',
    path('M60 6 C72 20 76 30 70 42 L50 42 C44 30 48 20 60 6 Z', bold(C.orange))
    + path('M60 20 C64 28 64 34 60 38 C56 34 56 28 60 20 Z', { fill: C.gold, width: 2 })
    + path('M40 42 L80 42 L72 60 L48 60 Z', bold(C.teal))
    + path('M50 60 L54 116 L66 116 L70 60', bold(C.teal))
    + path('M48 76 L72 76 M48 92 L72 92', { width: 2 }), { viewBox: [120, 124] }),
  mkSticker('stone-trilithon', 'Stonehenge',
    rect({ x: 14, y: 40, w: 26, h: 72, rx: 3, ...bold(C.cream) })
    + rect({ x: 80, y: 40, w: 26, h: 72, rx: 3, ...bold(C.cream) })
    + rect({ x: 8, y: 22, w: 104, h: 20, rx: 3, ...bold(C.cream) })
    + path('M22 60 L30 66 M90 80 L98 74 M40 30 L52 32', { width: 2, ...round })
    + path('M4 114 L116 114', { stroke: C.green, width: OUT, ...round }), { viewBox: [120, 122] }),
  mkSticker('tiered-pagoda', 'Pagoda temple',
    path('M60 4 L60 16', { width: LINE, ...round })
    + path('M30 32 L60 16 L90 32 Z', bold(C.red))
    + rect({ x: 42, y: 32, w: 36, h: 16, ...bold(C.gold) })
    + path('M20 60 L42 48 L78 48 L100 60 Z', bold(C.red))
    + rect({ x: 36, y: 60, w: 48, h: 18, ...bold(C.gold) })
    + path('M8 92 L36 78 L84 78 L112 92 Z', bold(C.red))
    + rect({ x: 28, y: 92, w: 64, h: 28, ...bold(C.gold) })
    + path('M54 120 L54 104 L66 104 L66 120', { fill: C.ink, width: 2 }), { viewBox: [120, 126] }),
];

export default { genre: 'monuments', label: 'Monuments', stickers };
