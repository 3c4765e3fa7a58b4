// Music stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const waves = (d) => path(d, { width: LINE, 'stroke-dasharray': '4 6', ...round });

const stickers = [
  mkSticker('electric-guitar', 'Electric guitar',
    rect({ x: 62, y: 8, w: 12, h: 56, rx: 3, transform: 'rotate(40 68 36)', ...bold(C.brown) })
    + path('M30 54 C40 46 52 52 56 60 C64 58 72 64 68 74 C64 84 70 96 58 102 C44 108 20 100 14 86 C8 72 20 64 30 54 Z', bold(C.red))
    + circle({ cx: 42, cy: 80, r: 6, fill: C.ink, width: 2 })
    + line({ x1: 30, y1: 92, x2: 50, y2: 72, width: 2 })
    + rect({ x: 88, y: 4, w: 18, h: 16, rx: 4, transform: 'rotate(40 97 12)', ...bold(C.ink) }), { viewBox: [120, 110] }),
  mkSticker('vinyl-record', 'Vinyl record',
    circle({ cx: 60, cy: 60, r: 52, fill: C.ink, width: OUT })
    + circle({ cx: 60, cy: 60, r: 40, stroke: C.navy, width: 2 }) + circle({ cx: 60, cy: 60, r: 30, stroke: C.navy, width: 2 })
    + circle({ cx: 60, cy: 60, r: 18, fill: C.red, width: 2 })
    + circle({ cx: 60, cy: 60, r: 3, fill: C.paper, width: 2 })
    + path('M30 32 C36 26 42 22 50 20', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('headphones', 'Headphones',
    path('M18 70 L18 56 C18 30 36 12 60 12 C84 12 102 30 102 56 L102 70', { width: OUT + 3, ...round })
    + rect({ x: 8, y: 60, w: 26, h: 42, rx: 10, ...bold(C.teal) })
    + rect({ x: 86, y: 60, w: 26, h: 42, rx: 10, ...bold(C.teal) }), { viewBox: [120, 110] }),
  mkSticker('eighth-note', 'Eighth note',
    path('M56 84 L56 20 C70 28 86 34 88 54', { width: OUT + 2, ...round })
    + ellipse({ cx: 42, cy: 88, rx: 18, ry: 13, fill: C.ink, width: OUT, transform: 'rotate(-20 42 88)' }), { badge: true, fill: C.gold }),
  mkSticker('cassette-tape', 'Cassette tape',
    rect({ x: 8, y: 24, w: 104, h: 72, rx: 8, ...bold(C.orange) })
    + rect({ x: 20, y: 34, w: 80, h: 34, rx: 4, fill: C.paper })
    + circle({ cx: 42, cy: 51, r: 8, fill: C.ink, width: 2 }) + circle({ cx: 78, cy: 51, r: 8, fill: C.ink, width: 2 })
    + path('M30 96 L38 80 L82 80 L90 96', { fill: C.cream, width: LINE, ...round })),
  mkSticker('retro-microphone', 'Microphone',
    rect({ x: 40, y: 10, w: 40, h: 60, rx: 20, ...bold(C.paper) })
    + path('M40 30 L80 30 M40 44 L80 44 M40 58 L80 58', { width: 2 })
    + path('M28 52 C28 74 42 86 60 86 C78 86 92 74 92 52', { width: OUT, ...round })
    + path('M60 86 L60 106 M40 108 L80 108', { width: OUT, ...round })),
  mkSticker('piano-keys', 'Piano keys',
    rect({ x: 8, y: 22, w: 104, h: 76, rx: 4, ...bold(C.paper) })
    + path('M29 22 L29 98 M50 22 L50 98 M70 22 L70 98 M91 22 L91 98', { width: LINE })
    + [24, 45, 66, 87].map((x) => rect({ x, y: 22, w: 10, h: 44, fill: C.ink, width: 2 })).join('')),
  mkSticker('boombox', 'Boombox',
    path('M30 30 L30 18 L90 18 L90 30', { width: OUT, ...round })
    + rect({ x: 6, y: 30, w: 108, h: 68, rx: 8, ...bold(C.teal) })
    + circle({ cx: 30, cy: 66, r: 16, fill: C.ink, width: LINE }) + circle({ cx: 90, cy: 66, r: 16, fill: C.ink, width: LINE })
    + circle({ cx: 30, cy: 66, r: 6, fill: C.paper, width: 2 }) + circle({ cx: 90, cy: 66, r: 6, fill: C.paper, width: 2 })
    + rect({ x: 48, y: 44, w: 24, h: 14, rx: 2, fill: C.paper, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('trumpet', 'Trumpet',
    path('M8 50 L70 50 M8 42 L8 58', { width: OUT + 1, ...round })
    + path('M70 38 L112 18 L112 82 L70 62 Z', bold(C.gold))
    + rect({ x: 30, y: 54, w: 34, h: 18, rx: 9, ...bold(C.gold) })
    + path('M38 32 L38 50 M48 32 L48 50 M58 32 L58 50', { width: LINE, ...round }), { viewBox: [120, 100] }),
  mkSticker('snare-drum', 'Snare drum',
    path('M14 38 L14 76 C14 88 106 88 106 76 L106 38', bold(C.red))
    + ellipse({ cx: 60, cy: 38, rx: 46, ry: 12, fill: C.paper, width: OUT })
    + path('M26 48 L40 80 L54 50 L68 84 L82 50 L94 80', { stroke: C.gold, width: LINE, ...round })
    + path('M20 8 L52 30 M100 8 L68 30', { stroke: C.brown, width: OUT, ...round }), { viewBox: [120, 100] }),
  mkSticker('speaker-waves', 'Speaker',
    path('M14 46 L34 46 L58 24 L58 96 L34 74 L14 74 Z', bold(C.navy))
    + waves('M72 44 C80 52 80 68 72 76 M84 34 C98 48 98 72 84 86 M96 24 C116 44 116 76 96 96')),
  mkSticker('treble-clef', 'Treble clef',
    path('M64 100 C64 110 48 112 46 102 C44 94 56 92 58 100 L62 16 C74 20 76 36 62 50 L48 62 C34 74 40 92 58 92 C76 92 82 74 68 66 C56 60 44 70 52 80', { width: OUT, ...round }), { badge: true, fill: C.cream }),
];

export default { genre: 'music', label: 'Music', stickers };
