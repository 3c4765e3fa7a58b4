// Sport and games stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, text, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const pip = (cx, cy, transform) => circle({ cx, cy, r: 4, fill: C.ink, width: 0, transform });

const stickers = [
  mkSticker('soccer-ball', 'Football',
    circle({ cx: 60, cy: 60, r: 50, fill: C.paper, width: OUT })
    + path('M60 42 L77 54 L70 74 L50 74 L43 54 Z', { fill: C.ink, width: 2, 'stroke-linejoin': 'round' })
    + path('M60 42 L60 12 M77 54 L104 44 M70 74 L88 98 M50 74 L32 98 M43 54 L16 44', { width: LINE, ...round })),
  mkSticker('basketball', 'Basketball',
    circle({ cx: 60, cy: 60, r: 50, fill: C.orange, width: OUT })
    + path('M10 60 L110 60 M60 10 L60 110 M26 24 C44 42 44 78 26 96 M94 24 C76 42 76 78 94 96', { width: LINE, ...round })),
  mkSticker('tennis-racket', 'Tennis racket',
    rect({ x: 58, y: 70, w: 12, h: 46, rx: 4, transform: 'rotate(40 64 93)', ...bold(C.brown) })
    + ellipse({ cx: 50, cy: 46, rx: 32, ry: 38, fill: C.paper, width: OUT, transform: 'rotate(40 50 46)' })
    + path('M30 30 L68 70 M24 46 L54 78 M44 20 L76 54 M38 68 L70 34 M26 56 L58 22 M50 76 L78 48', { width: 2 })
    + circle({ cx: 98, cy: 28, r: 12, fill: C.green, width: OUT })),
  mkSticker('trophy-cup', 'Trophy cup',
    path('M30 24 C10 24 10 54 36 58 M90 24 C110 24 110 54 84 58', { width: OUT, ...round })
    + path('M28 12 L92 12 L90 44 C88 64 74 74 60 74 C46 74 32 64 30 44 Z', bold(C.gold))
    + path('M52 74 L52 90 L68 90 L68 74', bold(C.gold))
    + rect({ x: 34, y: 90, w: 52, h: 20, rx: 3, ...bold(C.brown) })
    + path(star(60, 40, 12, 5, 5), { fill: C.paper, width: 2, 'stroke-linejoin': 'round' })),
  mkSticker('medal-ribbon', 'Medal',
    path('M30 8 L50 8 L66 50 L52 56 Z', bold(C.blue)) + path('M90 8 L70 8 L54 50 L68 56 Z', bold(C.red))
    + circle({ cx: 60, cy: 80, r: 30, fill: C.gold, width: OUT })
    + circle({ cx: 60, cy: 80, r: 20, width: 2 }) + text('1', 60, 89, { size: 24 })),
  mkSticker('dumbbell', 'Dumbbell',
    rect({ x: 30, y: 54, w: 60, h: 12, rx: 3, ...bold(C.cream) })
    + rect({ x: 10, y: 32, w: 14, h: 56, rx: 4, ...bold(C.navy) }) + rect({ x: 22, y: 38, w: 12, h: 44, rx: 4, ...bold(C.navy) })
    + rect({ x: 96, y: 32, w: 14, h: 56, rx: 4, ...bold(C.navy) }) + rect({ x: 86, y: 38, w: 12, h: 44, rx: 4, ...bold(C.navy) })),
  mkSticker('dice-pair', 'Dice',
    rect({ x: 10, y: 34, w: 54, h: 54, rx: 10, transform: 'rotate(-12 37 61)', ...bold(C.paper) })
    + pip(24, 48, 'rotate(-12 37 61)') + pip(37, 61) + pip(50, 74, 'rotate(-12 37 61)')
    + rect({ x: 58, y: 28, w: 50, h: 50, rx: 10, transform: 'rotate(14 83 53)', ...bold(C.red) })
    + circle({ cx: 72, cy: 42, r: 4, fill: C.paper, width: 0 }) + circle({ cx: 94, cy: 42, r: 4, fill: C.paper, width: 0 })
    + circle({ cx: 72, cy: 64, r: 4, fill: C.paper, width: 0 }) + circle({ cx: 94, cy: 64, r: 4, fill: C.paper, width: 0 })),
  mkSticker('game-controller', 'Controller',
    path('M30 36 L90 36 C106 36 114 56 114 74 C114 92 100 96 92 86 L82 74 L38 74 L28 86 C20 96 6 92 6 74 C6 56 14 36 30 36 Z', bold(C.plum))
    + path('M30 48 L30 66 M21 57 L39 57', { stroke: C.paper, width: OUT, ...round })
    + circle({ cx: 86, cy: 50, r: 5, fill: C.red, width: 2 }) + circle({ cx: 96, cy: 62, r: 5, fill: C.gold, width: 2 })),
  mkSticker('chess-knight', 'Chess knight',
    path('M40 96 L42 74 C30 62 32 44 44 30 L48 14 L58 24 C80 24 94 44 92 70 L90 96 Z M44 54 L60 50 L52 62 Z', bold(C.ink))
    + circle({ cx: 60, cy: 38, r: 3, fill: C.paper, width: 0 })
    + rect({ x: 28, y: 96, w: 72, h: 14, rx: 3, ...bold(C.ink) }), { badge: true, fill: C.cream }),
  mkSticker('dartboard', 'Dartboard',
    circle({ cx: 56, cy: 64, r: 46, fill: C.ink, width: OUT })
    + circle({ cx: 56, cy: 64, r: 36, fill: C.paper, width: 2 })
    + circle({ cx: 56, cy: 64, r: 22, fill: C.red, width: 2 })
    + circle({ cx: 56, cy: 64, r: 8, fill: C.green, width: 2 })
    + path('M56 64 L106 14', { width: LINE, ...round })
    + path('M100 12 L112 8 L108 20 Z', { fill: C.gold, width: 2 })),
  mkSticker('bowling', 'Bowling',
    path('M84 12 C94 12 96 28 92 38 C100 56 104 78 96 110 L72 110 C64 78 68 56 76 38 C72 28 74 12 84 12 Z', bold(C.paper))
    + path('M74 32 L94 32 M74 40 L94 40', { stroke: C.red, width: LINE })
    + circle({ cx: 42, cy: 80, r: 30, fill: C.navy, width: OUT })
    + circle({ cx: 36, cy: 68, r: 4, fill: C.ink, width: 0 }) + circle({ cx: 48, cy: 66, r: 4, fill: C.ink, width: 0 }) + circle({ cx: 42, cy: 78, r: 4, fill: C.ink, width: 0 })),
  mkSticker('skateboard', 'Skateboard',
    path('M8 54 C8 44 14 40 24 40 L96 40 C106 40 112 44 112 54 L112 58 C112 66 104 70 96 70 L24 70 C14 70 8 66 8 58 Z', bold(C.teal))
    + path('M30 55 L90 55', { stroke: C.paper, width: LINE, 'stroke-dasharray': '4 6', ...round })
    + circle({ cx: 30, cy: 84, r: 10, fill: C.gold, width: OUT }) + circle({ cx: 90, cy: 84, r: 10, fill: C.gold, width: OUT })),
  mkSticker('baseball-bat', 'Baseball',
    path('M14 102 L22 110 L90 36 C100 26 104 16 98 10 C92 4 82 8 72 18 Z', bold(C.brown))
    + circle({ cx: 36, cy: 40, r: 22, fill: C.paper, width: OUT })
    + path('M22 26 C30 34 30 46 22 54 M50 26 C42 34 42 46 50 54', { stroke: C.red, width: 2, 'stroke-dasharray': '3 7' })),
  mkSticker('whistle', 'Whistle',
    path('M44 40 L104 40 L104 60 L80 60 C84 82 68 100 46 100 C24 100 10 84 10 66 C10 50 24 40 44 40 Z', bold(C.gold))
    + circle({ cx: 44, cy: 68, r: 12, fill: C.ink, width: 2 })
    + path('M14 42 C10 30 18 18 30 20', { width: LINE, ...round })
    + path('M84 24 L92 12 M100 28 L110 18', { width: 2, 'stroke-dasharray': '3 7', ...round }), { viewBox: [120, 110] }),
];

export default { genre: 'sport-games', label: 'Sport & games', stickers };
