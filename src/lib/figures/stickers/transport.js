// Transport stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line, text } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const wheel = (cx, cy, r = 12) => circle({ cx, cy, r, fill: C.ink, width: OUT }) + circle({ cx, cy, r: r / 3, fill: C.paper, width: 2 });
const speed = (d) => path(d, { width: 2, 'stroke-dasharray': '4 6', ...round });

const stickers = [
  mkSticker('classic-car', 'Classic car',
    path('M10 70 L14 52 L34 48 L46 28 L82 28 L96 48 L110 52 L112 70 Z', bold(C.red))
    + path('M50 34 L78 34 L88 48 L42 48 Z', { fill: C.blue, width: LINE, 'stroke-linejoin': 'round' })
    + wheel(32, 72) + wheel(90, 72), { viewBox: [120, 100] }),
  mkSticker('double-decker-bus', 'Double-decker bus',
    rect({ x: 10, y: 10, w: 100, h: 76, rx: 10, ...bold(C.red) })
    + [18, 40, 62, 84].map((x) => rect({ x, y: 20, w: 18, h: 18, rx: 2, fill: C.paper, width: 2 })).join('')
    + [18, 40, 62].map((x) => rect({ x, y: 50, w: 18, h: 18, rx: 2, fill: C.paper, width: 2 })).join('')
    + rect({ x: 86, y: 50, w: 16, h: 34, fill: C.gold, width: 2 })
    + wheel(32, 88) + wheel(88, 88), { viewBox: [120, 108] }),
  mkSticker('bicycle', 'Bicycle',
    circle({ cx: 28, cy: 70, r: 22, width: OUT }) + circle({ cx: 92, cy: 70, r: 22, width: OUT })
    + path('M28 70 L48 40 L82 40 L92 70 M48 40 L60 70 L82 40 M60 70 L28 70', { stroke: C.teal, width: OUT, ...round })
    + path('M42 32 L54 32 M82 40 L78 26 L88 24', { width: LINE, ...round }), { viewBox: [120, 104] }),
  mkSticker('motorbike', 'Motorbike',
    wheel(24, 74, 18) + wheel(96, 74, 18)
    + path('M24 74 L46 48 L82 48 L96 74 M82 48 L76 30 L88 28', { width: OUT, ...round })
    + path('M40 56 C44 42 62 38 74 46 L64 64 L44 64 Z', bold(C.orange))
    + speed('M4 40 L24 40 M8 54 L22 54'), { viewBox: [120, 104] }),
  mkSticker('steam-engine', 'Steam engine',
    circle({ cx: 30, cy: 12, r: 8, fill: C.paper, width: LINE }) + circle({ cx: 16, cy: 8, r: 5, fill: C.paper, width: LINE })
    + rect({ x: 24, y: 20, w: 14, h: 20, ...bold(C.ink) })
    + rect({ x: 12, y: 40, w: 64, h: 36, rx: 6, ...bold(C.green) })
    + rect({ x: 76, y: 24, w: 34, h: 52, ...bold(C.red) })
    + rect({ x: 84, y: 32, w: 18, h: 16, fill: C.paper, width: 2 })
    + wheel(28, 86) + wheel(58, 86) + wheel(94, 84, 16), { viewBox: [120, 108] }),
  mkSticker('tram', 'Tram',
    path('M60 14 L60 4 M40 4 L80 4', { width: LINE, ...round })
    + rect({ x: 12, y: 14, w: 96, h: 70, rx: 12, ...bold(C.gold) })
    + [22, 48, 74].map((x) => rect({ x, y: 26, w: 22, h: 24, rx: 3, fill: C.paper, width: 2 })).join('')
    + line({ x1: 12, y1: 62, x2: 108, y2: 62, stroke: C.red, width: OUT })
    + wheel(34, 90, 10) + wheel(86, 90, 10), { viewBox: [120, 108] }),
  mkSticker('sailboat', 'Sailboat',
    path('M58 8 L58 74 L18 74 Z', bold(C.paper)) + path('M64 20 L64 74 L98 74 Z', bold(C.red))
    + path('M10 80 L110 80 L96 98 L24 98 Z', bold(C.brown))
    + speed('M6 106 L40 106 M60 106 L112 106'), { viewBox: [120, 110] }),
  mkSticker('helicopter', 'Helicopter',
    line({ x1: 14, y1: 14, x2: 96, y2: 14, width: OUT, ...round }) + line({ x1: 55, y1: 14, x2: 55, y2: 28, width: OUT })
    + path('M30 54 C30 36 44 28 60 28 C80 28 88 44 88 58 C88 70 78 76 66 76 L42 76 C34 76 30 66 30 54 Z', bold(C.teal))
    + path('M86 52 L114 48 L114 60 L86 62', bold(C.teal))
    + path('M62 36 C74 36 80 44 80 54 L62 54 Z', { fill: C.paper, width: 2 })
    + path('M36 90 L80 90 M46 76 L44 90 M70 76 L72 90', { width: LINE, ...round }), { viewBox: [120, 100] }),
  mkSticker('vintage-scooter', 'Vintage scooter',
    path('M22 70 C22 48 40 40 58 44 L70 70 Z', bold(C.teal))
    + path('M70 70 L86 22 L96 22', { width: OUT, ...round })
    + path('M76 70 C80 56 94 52 104 60 L108 70 Z', bold(C.teal))
    + rect({ x: 30, y: 36, w: 26, h: 8, rx: 4, ...bold(C.brown) })
    + wheel(30, 80) + wheel(96, 80), { viewBox: [120, 104] }),
  mkSticker('delivery-truck', 'Delivery truck',
    rect({ x: 8, y: 18, w: 70, h: 62, rx: 4, ...bold(C.paper) })
    + path('M78 36 L98 36 L112 56 L112 80 L78 80 Z', bold(C.blue))
    + path('M84 42 L96 42 L104 56 L84 56 Z', { fill: C.paper, width: 2, 'stroke-linejoin': 'round' })
    + path('M22 50 L64 50', { stroke: C.red, width: OUT, ...round })
    + wheel(30, 84) + wheel(94, 84), { viewBox: [120, 108] }),
  mkSticker('taxi-cab', 'Taxi',
    rect({ x: 46, y: 14, w: 28, h: 12, rx: 2, ...bold(C.paper) }) + text('TAXI', 60, 24, { size: 9 })
    + path('M8 74 L12 52 L30 48 L40 30 L80 30 L90 48 L108 52 L112 74 Z', bold(C.gold))
    + path('M44 36 L76 36 L84 48 L36 48 Z', { fill: C.blue, width: LINE, 'stroke-linejoin': 'round' })
    + path('M16 62 L104 62', { width: 2, 'stroke-dasharray': '4 6' })
    + wheel(32, 76) + wheel(88, 76), { viewBox: [120, 100] }),
  mkSticker('tractor', 'Tractor',
    rect({ x: 20, y: 20, w: 40, h: 40, rx: 3, ...bold(C.red) })
    + rect({ x: 28, y: 28, w: 24, h: 18, fill: C.paper, width: 2 })
    + path('M60 44 L104 44 L108 72 L60 72 Z', bold(C.red))
    + rect({ x: 86, y: 20, w: 8, h: 24, ...bold(C.ink) })
    + wheel(36, 80, 22) + wheel(96, 86, 12), { viewBox: [120, 108] }),
  mkSticker('submarine', 'Submarine',
    ellipse({ cx: 56, cy: 66, rx: 48, ry: 24, fill: C.gold, width: OUT })
    + path('M44 42 L46 26 L70 26 L72 44', bold(C.gold)) + path('M58 26 L58 12 L70 12', { width: LINE, ...round })
    + path('M104 66 L116 52 L116 80 Z', bold(C.gold))
    + [30, 52, 74].map((x) => circle({ cx: x, cy: 66, r: 7, fill: C.blue, width: LINE })).join('')
    + circle({ cx: 14, cy: 30, r: 4, width: 2 }) + circle({ cx: 24, cy: 18, r: 3, width: 2 }), { viewBox: [120, 108] }),
  mkSticker('hot-rod', 'Hot rod',
    path('M6 62 L10 46 L50 42 L58 26 L82 26 L86 44 L112 48 L114 64 Z', bold(C.plum))
    + path('M62 30 L80 30 L82 42 L58 42 Z', { fill: C.blue, width: 2, 'stroke-linejoin': 'round' })
    + path('M14 54 C30 48 36 58 50 52 C56 50 60 54 64 54', { stroke: C.orange, width: LINE, ...round })
    + wheel(26, 70, 14) + wheel(94, 68, 18), { viewBox: [120, 100] }),
];

export default { genre: 'transport', label: 'Transport', stickers };
