// History stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };

const stickers = [
  mkSticker('ancient-scroll', 'Scroll',
    rect({ x: 24, y: 20, w: 72, h: 88, ...bold(C.cream) })
    + rect({ x: 14, y: 8, w: 92, h: 16, rx: 8, ...bold(C.brown) })
    + rect({ x: 14, y: 104, w: 92, h: 16, rx: 8, ...bold(C.brown) })
    + path('M38 42 L82 42 M38 56 L76 56 M38 70 L82 70 M38 84 L68 84', { width: 2, ...round }), { viewBox: [120, 128] }),
  mkSticker('hourglass', 'Hourglass',
    rect({ x: 22, y: 8, w: 76, h: 12, rx: 3, ...bold(C.brown) }) + rect({ x: 22, y: 100, w: 76, h: 12, rx: 3, ...bold(C.brown) })
    + path('M32 20 L88 20 C88 44 66 52 66 60 C66 68 88 76 88 100 L32 100 C32 76 54 68 54 60 C54 52 32 44 32 20 Z', bold(C.paper))
    + path('M42 32 L78 32 C74 42 64 48 60 54 C56 48 46 42 42 32 Z M42 94 C46 80 56 76 60 72 C64 76 74 80 78 94 Z', { fill: C.gold, width: 2, ...round })),
  mkSticker('sundial', 'Sundial',
    ellipse({ cx: 60, cy: 78, rx: 50, ry: 24, fill: C.cream, width: OUT })
    + path('M60 78 L60 30 L92 78 Z', bold(C.navy))
    + path('M22 78 L30 78 M38 92 L44 88 M60 98 L60 92 M82 92 L76 88', { width: 2, ...round })),
  mkSticker('royal-crown', 'Royal crown',
    path('M14 84 L10 36 L34 56 L48 24 L60 46 L72 24 L86 56 L110 36 L106 84 Z', bold(C.gold))
    + rect({ x: 12, y: 84, w: 96, h: 16, rx: 3, ...bold(C.plum) })
    + circle({ cx: 60, cy: 66, r: 7, fill: C.red }) + circle({ cx: 32, cy: 72, r: 5, fill: C.teal }) + circle({ cx: 88, cy: 72, r: 5, fill: C.teal }), { viewBox: [120, 112] }),
  mkSticker('sword-shield', 'Sword & shield',
    path('M18 14 L34 14 L100 80 L92 88 Z', bold(C.cream))
    + path('M86 70 L70 86 M98 88 L108 98', { width: OUT + 2, stroke: C.brown, ...round })
    + path('M60 22 L96 32 C96 62 82 84 60 96 C38 84 24 62 24 32 Z', bold(C.red))
    + path('M60 30 L60 88 M32 46 L88 46', { stroke: C.gold, width: OUT, ...round }), { viewBox: [120, 104] }),
  mkSticker('knight-helmet', 'Knight helmet',
    path('M24 90 L24 46 C24 22 40 8 60 8 C80 8 96 22 96 46 L96 90 Z', bold(C.cream))
    + rect({ x: 30, y: 40, w: 60, h: 12, rx: 2, fill: C.ink, width: 2 })
    + path('M60 52 L60 90 M44 62 L44 78 M76 62 L76 78', { width: LINE, ...round })
    + path('M60 8 C70 0 86 2 96 10', { stroke: C.red, width: OUT, ...round }), { viewBox: [120, 100] }),
  mkSticker('greek-amphora', 'Amphora',
    path('M48 10 L72 10 L70 26 C96 36 100 70 84 92 L76 104 L44 104 L36 92 C20 70 24 36 50 26 Z', bold(C.orange))
    + path('M50 28 C34 26 30 42 40 48 M70 28 C86 26 90 42 80 48', { width: LINE, ...round })
    + path('M30 60 L90 60 M28 74 L92 74', { width: LINE })
    + path('M36 60 L44 74 L52 60 L60 74 L68 60 L76 74 L84 60', { width: 2, ...round })
    + rect({ x: 40, y: 104, w: 40, h: 8, ...bold(C.ink) })),
  mkSticker('ammonite-fossil', 'Ammonite',
    circle({ cx: 60, cy: 60, r: 50, fill: C.cream, width: OUT })
    + path('M60 60 C60 54 68 54 68 60 C68 70 52 72 50 60 C48 44 70 40 78 54 C88 72 70 90 52 86 C28 80 26 48 44 34 C62 22 92 30 100 52', { width: LINE, ...round })
    + path('M82 28 L76 40 M100 52 L88 56 M98 80 L86 74 M70 104 L70 90 M34 92 L44 82', { width: 2, ...round })),
  mkSticker('gramophone', 'Gramophone',
    rect({ x: 14, y: 80, w: 70, h: 28, rx: 3, ...bold(C.brown) })
    + path('M50 80 L50 66 L66 50', { width: OUT, ...round })
    + path('M60 54 L86 12 C104 14 114 30 110 50 Z', bold(C.gold))
    + path('M68 44 L92 20 M72 50 L104 32', { width: 2, ...round })
    + ellipse({ cx: 40, cy: 80, rx: 24, ry: 5, fill: C.ink, width: 2 }), { viewBox: [120, 116] }),
  mkSticker('typewriter', 'Typewriter',
    rect({ x: 30, y: 8, w: 60, h: 28, ...bold(C.paper) })
    + path('M34 20 L78 20 M34 28 L66 28', { width: 2 })
    + path('M12 36 L108 36 L112 92 L8 92 Z', bold(C.teal))
    + [24, 40, 56, 72, 88].map((x) => circle({ cx: x + 4, cy: 56, r: 5, fill: C.paper, width: 2 })).join('')
    + [32, 48, 64, 80].map((x) => circle({ cx: x + 4, cy: 72, r: 5, fill: C.paper, width: 2 })).join(''), { viewBox: [120, 100] }),
  mkSticker('quill-inkpot', 'Quill & ink',
    path('M60 78 C64 46 82 18 110 6 C106 36 92 60 66 80 Z', bold(C.paper))
    + line({ x1: 62, y1: 78, x2: 100, y2: 18, width: 2, ...round })
    + path('M14 70 L66 70 L72 110 L8 110 Z', bold(C.navy))
    + rect({ x: 22, y: 60, w: 36, h: 10, rx: 2, ...bold(C.ink) }), { viewBox: [120, 116] }),
  mkSticker('treasure-chest', 'Treasure chest',
    path('M12 48 C12 20 108 20 108 48 Z', bold(C.brown))
    + rect({ x: 12, y: 48, w: 96, h: 52, ...bold(C.brown) })
    + path('M30 26 L30 100 M90 26 L90 100', { stroke: C.gold, width: OUT })
    + rect({ x: 50, y: 42, w: 20, h: 22, rx: 3, ...bold(C.gold) })
    + circle({ cx: 60, cy: 52, r: 3, fill: C.ink, width: 0 }), { viewBox: [120, 110] }),
];

export default { genre: 'history', label: 'History', stickers };
