// Science stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect, line, cog } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round' };

const stickers = [
  mkSticker('atom', 'Atom',
    ellipse({ cx: 60, cy: 60, rx: 42, ry: 14, stroke: C.paper, width: LINE })
    + ellipse({ cx: 60, cy: 60, rx: 42, ry: 14, stroke: C.paper, width: LINE, transform: 'rotate(60 60 60)' })
    + ellipse({ cx: 60, cy: 60, rx: 42, ry: 14, stroke: C.paper, width: LINE, transform: 'rotate(-60 60 60)' })
    + circle({ cx: 60, cy: 60, r: 8, fill: C.red }), { badge: true, fill: C.navy }),
  mkSticker('beaker', 'Beaker / flask',
    path('M38 10 L62 10 M42 10 L42 46 L14 104 C12 110 16 114 22 114 L78 114 C84 114 88 110 86 104 L58 46 L58 10', bold(C.paper))
    + path('M28 80 L72 80 L84 106 C84 110 82 110 78 110 L22 110 C18 110 16 110 16 106 Z', { fill: C.teal, width: LINE, 'stroke-linejoin': 'round' })
    + circle({ cx: 44, cy: 94, r: 4, stroke: C.paper, width: 2 }) + circle({ cx: 58, cy: 100, r: 3, stroke: C.paper, width: 2 }), { viewBox: [100, 120] }),
  mkSticker('dna', 'DNA helix',
    path('M20 8 C20 40 60 50 60 65 C60 80 20 90 20 122', { stroke: C.blue, width: OUT + 2, ...round })
    + path('M60 8 C60 40 20 50 20 65 C20 80 60 90 60 122', { stroke: C.red, width: OUT + 2, ...round })
    + path('M26 24 L54 24 M34 40 L46 40 M34 90 L46 90 M26 106 L54 106', { width: LINE, ...round }), { viewBox: [80, 130] }),
  mkSticker('rocket', 'Rocket',
    path('M45 6 C66 24 70 54 64 96 L26 96 C20 54 24 24 45 6 Z', bold(C.paper))
    + path('M26 70 L10 104 L26 98 Z M64 70 L80 104 L64 98 Z', bold(C.red))
    + circle({ cx: 45, cy: 48, r: 10, fill: C.blue })
    + path('M34 98 L45 124 L56 98 Z', { fill: C.orange, width: LINE, 'stroke-linejoin': 'round' }), { viewBox: [90, 130] }),
  mkSticker('microscope', 'Microscope',
    rect({ x: 20, y: 100, w: 80, h: 12, rx: 4, ...bold(C.navy) })
    + path('M80 100 C100 84 98 56 74 44', { width: OUT + 2, ...round })
    + rect({ x: 40, y: 14, w: 18, h: 56, rx: 4, transform: 'rotate(-24 49 42)', ...bold(C.teal) })
    + rect({ x: 38, y: 82, w: 36, h: 8, ...bold(C.paper) })),
  mkSticker('magnet', 'Horseshoe magnet',
    path('M20 20 L20 64 C20 88 38 106 60 106 C82 106 100 88 100 64 L100 20 L76 20 L76 64 C76 74 70 82 60 82 C50 82 44 74 44 64 L44 20 Z', bold(C.red))
    + rect({ x: 20, y: 20, w: 24, h: 16, fill: C.paper }) + rect({ x: 76, y: 20, w: 24, h: 16, fill: C.paper })
    + path('M10 12 L2 4 M110 12 L118 4', { width: 2, 'stroke-dasharray': '3 7', ...round })),
  mkSticker('lightbulb', 'Bright idea',
    path('M60 10 C82 10 96 26 96 46 C96 62 84 70 78 82 L42 82 C36 70 24 62 24 46 C24 26 38 10 60 10 Z', bold(C.gold))
    + rect({ x: 42, y: 82, w: 36, h: 24, rx: 4, ...bold(C.paper) })
    + path('M44 92 L76 92 M52 110 L68 110', { width: LINE, ...round })
    + path('M50 60 L56 44 L64 44 L70 60', { width: 2, ...round })),
  mkSticker('gear', 'Cog wheel',
    path(cog(60, 60, 52, 40, 10), bold(C.gold))
    + circle({ cx: 60, cy: 60, r: 16, fill: C.paper })),
  mkSticker('telescope', 'Telescope',
    rect({ x: 14, y: 30, w: 86, h: 24, rx: 4, transform: 'rotate(-22 57 42)', ...bold(C.navy) })
    + rect({ x: 84, y: 16, w: 18, h: 30, rx: 3, transform: 'rotate(-22 93 31)', ...bold(C.gold) })
    + path('M58 56 L36 108 M58 56 L80 108 M58 56 L58 108', { width: OUT, ...round })),
  mkSticker('molecule', 'Benzene ring',
    path('M60 16 L98 38 L98 82 L60 104 L22 82 L22 38 Z', { fill: C.paper, width: OUT, 'stroke-linejoin': 'round' })
    + circle({ cx: 60, cy: 60, r: 24 })
    + [[60, 16], [98, 38], [98, 82], [60, 104], [22, 82], [22, 38]].map(([x, y]) => circle({ cx: x, cy: y, r: 8, fill: C.teal })).join('')),
  mkSticker('prism', 'Prism + light',
    path('M6 70 L44 62', { stroke: C.paper, width: OUT, ...round })
    + path('M60 14 L100 92 L20 92 Z', bold(C.cream))
    + path('M76 60 L116 46', { stroke: C.red, width: LINE, ...round })
    + path('M78 66 L116 62', { stroke: C.gold, width: LINE, ...round })
    + path('M80 72 L116 78', { stroke: C.green, width: LINE, ...round })
    + path('M82 78 L116 94', { stroke: C.blue, width: LINE, ...round }), { badge: true, fill: C.navy }),
  mkSticker('magnifier', 'Magnifying glass',
    line({ x1: 72, y1: 72, x2: 108, y2: 108, width: 14, ...round })
    + line({ x1: 72, y1: 72, x2: 108, y2: 108, stroke: C.brown, width: 7, ...round })
    + circle({ cx: 48, cy: 48, r: 34, fill: C.blue, width: OUT })
    + path('M30 40 C34 30 42 26 50 26', { stroke: C.paper, width: LINE, ...round })),
];

export default { genre: 'science', label: 'Science', stickers };
