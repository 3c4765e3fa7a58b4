// Food and drink stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };

const stickers = [
  mkSticker('coffee-cup', 'Coffee cup',
    path('M24 44 L90 44 L84 100 C84 106 80 110 74 110 L40 110 C34 110 30 106 30 100 Z', bold(C.paper))
    + path('M88 56 C104 56 104 82 86 82', { width: OUT, ...round })
    + ellipse({ cx: 57, cy: 44, rx: 33, ry: 6, fill: C.brown, width: LINE })
    + path('M46 32 C40 24 52 18 46 8 M64 32 C58 24 70 18 64 8', { width: LINE, 'stroke-dasharray': '4 6', ...round })
    + rect({ x: 34, y: 66, w: 46, h: 16, fill: C.red, width: 2 })),
  mkSticker('hamburger', 'Hamburger',
    path('M12 46 C12 18 108 18 108 46 Z', bold(C.orange))
    + path('M8 56 L20 50 L32 58 L44 50 L56 58 L68 50 L80 58 L92 50 L112 56 L112 62 L8 62 Z', { fill: C.green, width: LINE, ...round })
    + rect({ x: 10, y: 62, w: 100, h: 14, rx: 7, ...bold(C.brown) })
    + path('M10 80 L110 80 L110 86 C110 96 100 100 90 100 L30 100 C20 100 10 96 10 86 Z', bold(C.orange))
    + path('M40 30 L44 28 M60 26 L64 28 M78 32 L82 30', { stroke: C.paper, width: LINE, ...round }), { viewBox: [120, 110] }),
  mkSticker('pizza-slice', 'Pizza slice',
    path('M14 18 C46 6 80 8 108 22 L60 104 Z', bold(C.gold))
    + path('M14 18 C46 6 80 8 108 22 L104 30 C78 18 46 16 18 26 Z', { fill: C.brown, width: LINE, ...round })
    + circle({ cx: 46, cy: 40, r: 8, fill: C.red, width: 2 }) + circle({ cx: 72, cy: 42, r: 7, fill: C.red, width: 2 }) + circle({ cx: 60, cy: 68, r: 7, fill: C.red, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('ice-cream-cone', 'Ice cream cone',
    path('M36 56 L60 114 L84 56 Z', bold(C.gold))
    + path('M44 66 L76 66 M50 80 L70 80 M48 62 L66 96 M72 62 L54 96', { width: 2 })
    + path('M30 58 C20 50 26 34 38 34 C38 18 54 10 66 14 C78 10 94 22 88 36 C100 40 98 58 88 58 Z', bold(C.pink))
    + circle({ cx: 62, cy: 10, r: 6, fill: C.red, width: LINE })),
  mkSticker('cupcake', 'Cupcake',
    path('M28 64 L92 64 L84 110 L36 110 Z', bold(C.teal))
    + path('M40 66 L44 108 M60 66 L60 108 M80 66 L76 108', { width: 2 })
    + path('M22 66 C12 60 16 42 30 44 C30 28 46 22 56 28 C64 18 82 22 84 36 C98 36 104 56 94 66 Z', bold(C.pink))
    + circle({ cx: 60, cy: 18, r: 7, fill: C.red, width: LINE })),
  mkSticker('ring-donut', 'Ring donut',
    circle({ cx: 60, cy: 60, r: 50, fill: C.gold, width: OUT })
    + path('M18 56 C16 32 36 16 60 16 C84 16 104 32 102 56 C98 64 90 58 86 66 C80 74 72 64 64 72 C56 80 48 68 40 72 C30 76 22 66 18 56 Z', { fill: C.pink, width: LINE, ...round })
    + circle({ cx: 60, cy: 60, r: 14, fill: C.paper, width: OUT })
    + path('M36 34 L40 38 M78 30 L82 34 M58 26 L62 24 M88 48 L92 46', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('taco', 'Taco',
    path('M14 50 L22 32 L32 42 L42 26 L52 40 L62 24 L72 40 L82 26 L92 42 L102 32 L108 50 Z', { fill: C.green, width: LINE, ...round })
    + circle({ cx: 38, cy: 40, r: 6, fill: C.red, width: 2 }) + circle({ cx: 78, cy: 38, r: 6, fill: C.red, width: 2 })
    + path('M8 44 C8 76 32 94 60 94 C88 94 112 76 112 44 C96 58 24 58 8 44 Z', bold(C.gold))
    + path('M30 70 L34 72 M58 78 L62 78 M86 70 L90 68', { stroke: C.brown, width: LINE, ...round }), { viewBox: [120, 100] }),
  mkSticker('sushi-nigiri', 'Sushi nigiri',
    path('M14 70 C14 56 28 52 60 52 C92 52 106 56 106 70 C106 86 92 92 60 92 C28 92 14 86 14 70 Z', bold(C.paper))
    + path('M10 56 C10 36 30 26 60 26 C90 26 110 36 110 56 C96 62 24 62 10 56 Z', bold(C.orange))
    + path('M36 34 L46 54 M60 30 L68 56 M84 34 L90 54', { stroke: C.paper, width: LINE, ...round })
    + rect({ x: 52, y: 24, w: 16, h: 68, fill: C.navy, width: LINE }), { viewBox: [120, 110] }),
  mkSticker('fried-egg', 'Fried egg',
    path('M60 10 C86 10 110 26 106 52 C104 70 112 88 94 102 C74 116 40 112 24 96 C8 80 14 60 12 46 C10 24 34 10 60 10 Z', bold(C.paper))
    + circle({ cx: 58, cy: 60, r: 22, fill: C.gold, width: OUT })
    + path('M48 52 C50 46 56 44 60 46', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('beer-mug', 'Beer mug',
    path('M84 46 C108 46 108 88 84 88', { width: OUT + 4, ...round })
    + rect({ x: 22, y: 36, w: 64, h: 76, rx: 6, ...bold(C.gold) })
    + path('M20 40 C12 30 20 16 32 20 C36 8 56 8 60 16 C70 8 88 14 86 28 C94 32 92 44 84 44 L84 48 L22 48 Z', bold(C.paper))
    + line({ x1: 40, y1: 60, x2: 40, y2: 100, stroke: C.paper, width: LINE, ...round })
    + line({ x1: 56, y1: 60, x2: 56, y2: 100, stroke: C.paper, width: LINE, ...round })
    + line({ x1: 72, y1: 60, x2: 72, y2: 100, stroke: C.paper, width: LINE, ...round })),
  mkSticker('wine-glass', 'Wine glass',
    path('M32 10 L88 10 C92 40 84 64 60 66 C36 64 28 40 32 10 Z', bold(C.paper))
    + path('M32 32 L88 32 C86 52 78 62 60 62 C42 62 34 52 32 32 Z', { fill: C.plum, width: LINE, ...round })
    + path('M60 66 L60 104 M38 110 C40 102 80 102 82 110 Z', { fill: C.paper, width: OUT, ...round })),
  mkSticker('cocktail-umbrella', 'Cocktail',
    path('M14 24 L106 24 L60 74 Z', bold(C.teal))
    + path('M60 74 L60 106 M38 110 L82 110', { width: OUT, ...round })
    + path('M66 40 L96 8 M74 20 C82 4 102 2 110 14 Z', { fill: C.red, width: LINE, ...round })
    + circle({ cx: 40, cy: 34, r: 7, fill: C.red, width: LINE }), { badge: true, fill: C.pink }),
  mkSticker('cherries', 'Cherries',
    path('M40 78 C42 56 56 30 80 14 M82 78 C78 52 80 32 80 14', { width: LINE + 1, stroke: C.green, ...round })
    + path('M80 14 C90 6 108 10 110 22 C98 26 86 24 80 14 Z', bold(C.green))
    + circle({ cx: 38, cy: 84, r: 22, fill: C.red, width: OUT })
    + circle({ cx: 84, cy: 84, r: 22, fill: C.red, width: OUT })
    + path('M28 78 C30 72 34 70 38 70 M74 78 C76 72 80 70 84 70', { stroke: C.paper, width: LINE, ...round })),
  mkSticker('croissant', 'Croissant',
    path('M10 70 C14 46 34 32 60 32 C86 32 106 46 110 70 C100 80 90 78 84 70 C78 80 66 84 60 84 C54 84 42 80 36 70 C30 78 20 80 10 70 Z', bold(C.orange))
    + path('M36 70 C38 54 44 42 52 36 M84 70 C82 54 76 42 68 36', { width: LINE, ...round }), { viewBox: [120, 110] }),
];

export default { genre: 'food-drink', label: 'Food & drink', stickers };
