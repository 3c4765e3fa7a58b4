// Travel stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line, text } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });

const stickers = [
  mkSticker('passport-stamp', 'Passport stamp',
    circle({ cx: 60, cy: 60, r: 50, stroke: C.red, width: OUT })
    + circle({ cx: 60, cy: 60, r: 40, stroke: C.red, width: LINE })
    + path('M48 50 L60 36 L72 50 L72 62 L48 62 Z', { fill: C.red, stroke: C.red, width: LINE, 'stroke-linejoin': 'round' })
    + text('ARRIVED', 60, 82, { fill: C.red, 'letter-spacing': 2 })),
  mkSticker('vintage-suitcase', 'Vintage suitcase',
    path('M46 28 L46 18 L74 18 L74 28', { width: OUT, 'stroke-linejoin': 'round' })
    + rect({ x: 12, y: 28, w: 96, h: 62, rx: 10, ...bold(C.brown) })
    + line({ x1: 36, y1: 28, x2: 36, y2: 90 }) + line({ x1: 84, y1: 28, x2: 84, y2: 90 })
    + circle({ cx: 60, cy: 58, r: 10, fill: C.gold }), { viewBox: [120, 100] }),
  mkSticker('paper-plane', 'Paper plane',
    path('M10 56 L110 14 L70 96 L56 66 Z', bold(C.paper))
    + path('M110 14 L56 66', { width: LINE })
    + path('M14 92 L40 80', { width: 2, 'stroke-dasharray': '4 6', 'stroke-linecap': 'round' }), { viewBox: [120, 110] }),
  mkSticker('compass-rose', 'Compass rose',
    path('M60 22 L68 60 L60 98 L52 60 Z', bold(C.gold))
    + path('M22 60 L60 52 L98 60 L60 68 Z', bold(C.paper))
    + path('M60 22 L68 60 L60 60 Z', { fill: C.red, width: 2, 'stroke-linejoin': 'round' })
    + circle({ cx: 60, cy: 60, r: 7, fill: C.gold }), { badge: true, r: 46, fill: C.navy }),
  mkSticker('hot-air-balloon', 'Hot-air balloon',
    path('M60 8 C92 8 104 36 92 58 L72 84 L48 84 L28 58 C16 36 28 8 60 8 Z', bold(C.red))
    + path('M60 8 C48 24 46 60 54 84 M60 8 C72 24 74 60 66 84', { width: LINE })
    + line({ x1: 50, y1: 84, x2: 50, y2: 96, width: 2 }) + line({ x1: 70, y1: 84, x2: 70, y2: 96, width: 2 })
    + rect({ x: 46, y: 96, w: 28, h: 20, rx: 3, ...bold(C.brown) }), { viewBox: [120, 124] }),
  mkSticker('ships-anchor', 'Anchor',
    circle({ cx: 60, cy: 28, r: 9, width: OUT })
    + path('M60 37 L60 98 M26 70 C30 92 48 98 60 98 C72 98 90 92 94 70', { width: OUT, 'stroke-linecap': 'round' })
    + line({ x1: 42, y1: 50, x2: 78, y2: 50, width: OUT, 'stroke-linecap': 'round' })
    + path('M20 76 L26 66 L34 74 Z M100 76 L94 66 L86 74 Z', { fill: C.ink, width: 2 }), { badge: true, fill: C.blue }),
  mkSticker('palm-beach', 'Palm beach',
    path('M8 100 C40 86 80 86 112 100 L112 112 L8 112 Z', bold(C.gold))
    + path('M62 94 C60 70 58 54 54 36', { width: OUT, stroke: C.brown })
    + path('M54 36 C40 24 22 28 14 40 C28 36 42 38 54 36 Z M54 36 C66 22 88 22 98 36 C84 32 68 34 54 36 Z M54 36 C50 22 56 10 70 6 C62 16 58 26 54 36 Z', bold(C.green))),
  mkSticker('mountain-peak', 'Mountain peak',
    path('M8 104 L48 30 L66 58 L78 42 L112 104 Z', bold(C.navy))
    + path('M38 48 L48 30 L58 46 L52 52 L46 46 Z', { fill: C.paper, width: 2, 'stroke-linejoin': 'round' })
    + circle({ cx: 92, cy: 22, r: 10, fill: C.gold })),
  mkSticker('retro-camera', 'Retro camera',
    rect({ x: 40, y: 18, w: 28, h: 14, rx: 3, ...bold(C.ink) })
    + rect({ x: 10, y: 30, w: 100, h: 66, rx: 10, ...bold(C.teal) })
    + circle({ cx: 60, cy: 63, r: 22, fill: C.ink, width: OUT })
    + circle({ cx: 60, cy: 63, r: 12, fill: C.blue })
    + circle({ cx: 92, cy: 42, r: 4, fill: C.gold, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('map-pin', 'Map pin',
    path('M60 112 C40 80 24 64 24 44 C24 24 40 8 60 8 C80 8 96 24 96 44 C96 64 80 80 60 112 Z', bold(C.red))
    + circle({ cx: 60, cy: 44, r: 14, fill: C.paper })),
  mkSticker('globe-trotter', 'Globe',
    circle({ cx: 60, cy: 60, r: 50, fill: C.blue, width: OUT })
    + path('M34 34 C46 30 54 40 48 50 C42 58 30 56 28 46 Z M62 62 C74 56 88 64 84 78 C80 90 66 90 62 80 Z', { fill: C.green, width: 2, 'stroke-linejoin': 'round' })
    + ellipse({ cx: 60, cy: 60, rx: 22, ry: 50, width: 2 }) + line({ x1: 10, y1: 60, x2: 110, y2: 60, width: 2 })),
  mkSticker('camping-tent', 'Camping tent',
    path('M8 100 L60 14 L112 100 Z', bold(C.orange))
    + path('M46 100 L60 64 L74 100 Z', { fill: C.ink, width: LINE, 'stroke-linejoin': 'round' })
    + line({ x1: 60, y1: 14, x2: 60, y2: 64 }), { viewBox: [120, 112] }),
  mkSticker('travel-postcard', 'Postcard',
    rect({ x: 8, y: 14, w: 104, h: 82, rx: 6, ...bold(C.cream) })
    + line({ x1: 64, y1: 24, x2: 64, y2: 86 })
    + rect({ x: 82, y: 24, w: 20, h: 24, fill: C.red, width: 2, 'stroke-dasharray': '3 7' })
    + line({ x1: 72, y1: 62, x2: 104, y2: 62, width: 2 }) + line({ x1: 72, y1: 74, x2: 104, y2: 74, width: 2 })
    + path('M18 34 L54 34 M18 46 L48 46 M18 58 L52 58', { width: 2, 'stroke-linecap': 'round' }), { viewBox: [120, 110] }),
];

export default { genre: 'travel', label: 'Travel', stickers };
