// General-purpose stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, rect, line, text, scallop, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });

const stickers = [
  mkSticker('starburst', 'Star burst',
    path(star(60, 60, 54, 36, 16), bold(C.gold))
    + text('WOW', 60, 68, { size: 24, fill: C.red })),
  mkSticker('new-badge', '"NEW!" badge',
    path(scallop(60, 60, 54, 12), bold(C.red))
    + circle({ cx: 60, cy: 60, r: 34, stroke: C.paper, width: 2, 'stroke-dasharray': '3 7' })
    + text('NEW!', 60, 68, { size: 22, fill: C.paper })),
  mkSticker('speech-bubble', 'Speech bubble',
    path('M20 12 L100 12 C108 12 112 16 112 24 L112 66 C112 74 108 78 100 78 L52 78 L28 100 L32 78 L20 78 C12 78 8 74 8 66 L8 24 C8 16 12 12 20 12 Z', bold(C.paper))
    + line({ x1: 28, y1: 36, x2: 92, y2: 36, 'stroke-linecap': 'round' })
    + line({ x1: 28, y1: 54, x2: 76, y2: 54, 'stroke-linecap': 'round' }), { viewBox: [120, 110] }),
  mkSticker('arrow-banner', 'Arrow',
    path('M8 28 L84 28 L84 10 L122 40 L84 70 L84 52 L8 52 Z', bold(C.orange))
    + path('M20 40 L70 40', { width: 2, 'stroke-dasharray': '4 6', 'stroke-linecap': 'round' }), { viewBox: [130, 80] }),
  mkSticker('heart', 'Heart',
    path('M60 100 C28 78 10 60 10 38 C10 22 22 10 37 10 C48 10 56 16 60 26 C64 16 72 10 83 10 C98 10 110 22 110 38 C110 60 92 78 60 100 Z', bold(C.red))
    + path('M30 30 C34 24 40 22 46 24', { stroke: C.paper, width: LINE, 'stroke-linecap': 'round' }), { viewBox: [120, 110] }),
  mkSticker('thumbs-up', 'Thumbs up',
    path('M40 54 L56 20 C62 14 72 18 70 28 L66 46 L96 46 C104 46 108 54 104 62 L96 96 C94 102 90 104 84 104 L40 104 Z', bold(C.gold))
    + rect({ x: 14, y: 50, w: 26, h: 56, rx: 4, ...bold(C.blue) })
    + path('M70 62 L100 62 M70 78 L98 78', { width: 2, 'stroke-linecap': 'round' })),
  mkSticker('lightning', 'Lightning bolt',
    path('M70 6 L24 66 L54 66 L44 114 L96 48 L64 48 L78 6 Z', bold(C.gold, { 'stroke-linejoin': 'miter' }))),
  mkSticker('smiley-sun', 'Smiley sun',
    path(star(60, 60, 56, 42, 12), bold(C.orange))
    + circle({ cx: 60, cy: 60, r: 32, fill: C.gold })
    + circle({ cx: 49, cy: 54, r: 3, fill: C.ink, width: 2 }) + circle({ cx: 71, cy: 54, r: 3, fill: C.ink, width: 2 })
    + path('M46 68 C52 78 68 78 74 68', { width: LINE, 'stroke-linecap': 'round' })),
  mkSticker('rosette', 'Award rosette',
    path('M44 70 L30 112 L46 104 L54 116 L62 78 Z M76 70 L90 112 L74 104 L66 116 L58 78 Z', bold(C.blue))
    + path(scallop(60, 48, 42, 14), bold(C.red))
    + circle({ cx: 60, cy: 48, r: 22, fill: C.gold })
    + text('1', 60, 57, { size: 24 })),
  mkSticker('gift-box', 'Gift box',
    rect({ x: 18, y: 50, w: 84, h: 60, ...bold(C.red) })
    + rect({ x: 12, y: 34, w: 96, h: 18, ...bold(C.red) })
    + rect({ x: 52, y: 34, w: 16, h: 76, fill: C.gold })
    + path('M60 34 C44 12 26 22 38 34 Z M60 34 C76 12 94 22 82 34 Z', bold(C.gold))),
  mkSticker('target', 'Bullseye',
    circle({ cx: 60, cy: 60, r: 52, fill: C.paper, width: OUT })
    + circle({ cx: 60, cy: 60, r: 38, fill: C.red })
    + circle({ cx: 60, cy: 60, r: 24, fill: C.paper })
    + circle({ cx: 60, cy: 60, r: 10, fill: C.red })),
  mkSticker('crown', 'Crown',
    path('M14 92 L8 34 L36 58 L60 22 L84 58 L112 34 L106 92 Z', bold(C.gold))
    + rect({ x: 14, y: 92, w: 92, h: 14, ...bold(C.gold) })
    + circle({ cx: 60, cy: 70, r: 7, fill: C.red }) + circle({ cx: 34, cy: 76, r: 5, fill: C.teal }) + circle({ cx: 86, cy: 76, r: 5, fill: C.teal })),
  mkSticker('padlock', 'Padlock',
    path('M36 52 L36 36 C36 20 46 10 60 10 C74 10 84 20 84 36 L84 52', { width: OUT + 4, stroke: C.ink })
    + rect({ x: 20, y: 50, w: 80, h: 62, rx: 10, ...bold(C.gold) })
    + circle({ cx: 60, cy: 76, r: 7, fill: C.ink, width: 2 }) + line({ x1: 60, y1: 80, x2: 60, y2: 96, width: OUT, 'stroke-linecap': 'round' })),
  mkSticker('sparkle', 'Sparkle',
    path('M60 6 C64 44 76 56 114 60 C76 64 64 76 60 114 C56 76 44 64 6 60 C44 56 56 44 60 6 Z', bold(C.teal))
    + path('M96 14 L98 24 L108 26 L98 28 L96 38 L94 28 L84 26 L94 24 Z', { fill: C.gold, width: 2, 'stroke-linejoin': 'round' })),
];

export default { genre: 'general', label: 'General', stickers };
