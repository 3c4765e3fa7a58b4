// Medical and anatomy stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, ellipse, rect } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const BONE = 'M36 24 C30 10 10 14 14 28 C4 32 8 50 22 46 L74 98 C70 112 88 116 92 106 C106 110 110 90 96 88 L44 36 C50 30 44 20 36 24 Z';

const stickers = [
  mkSticker('long-bone', 'Long bone', path(BONE, bold(C.paper, { transform: 'translate(4 0)' }))),
  mkSticker('vertebra', 'Vertebra',
    path('M60 20 L68 44 L104 36 L76 56 L76 70 L44 70 L44 56 L16 36 L52 44 Z', bold(C.paper))
    + ellipse({ cx: 60, cy: 86, rx: 30, ry: 20, fill: C.cream, width: OUT })
    + circle({ cx: 60, cy: 58, r: 6, fill: C.ink, width: 2 })),
  mkSticker('knee-joint', 'Knee joint',
    path('M40 8 L80 8 L78 46 C88 50 88 62 76 62 L44 62 C32 62 32 50 42 46 Z', bold(C.paper))
    + path('M42 70 L78 70 C86 70 86 80 78 82 L74 112 L46 112 L42 82 C34 80 34 70 42 70 Z', bold(C.paper))
    + ellipse({ cx: 60, cy: 66, rx: 14, ry: 6, fill: C.red, width: LINE })),
  mkSticker('ribcage', 'Ribcage',
    path('M60 8 L60 100', { width: OUT + 3, stroke: C.ink, ...round })
    + [24, 42, 60, 78].map((y, i) => path('M60 ' + y + ' C' + (30 - i * 4) + ' ' + (y - 4) + ' ' + (14 + i * 2) + ' ' + (y + 16) + ' ' + (30 + i * 4) + ' ' + (y + 22)
      + ' M60 ' + y + ' C' + (90 + i * 4) + ' ' + (y - 4) + ' ' + (106 - i * 2) + ' ' + (y + 16) + ' ' + (90 - i * 4) + ' ' + (y + 22), { stroke: C.paper, width: OUT + 1, ...round })).join('')
    + path('M60 8 L60 100', { stroke: C.cream, width: OUT - 1, ...round }), { viewBox: [120, 110], badge: true, fill: C.navy }),
  mkSticker('skull-anatomical', 'Skull',
    path('M60 8 C88 8 104 28 102 54 C100 68 92 74 88 82 L88 100 L32 100 L32 82 C28 74 20 68 18 54 C16 28 32 8 60 8 Z', bold(C.paper))
    + ellipse({ cx: 42, cy: 56, rx: 12, ry: 13, fill: C.ink }) + ellipse({ cx: 78, cy: 56, rx: 12, ry: 13, fill: C.ink })
    + path('M60 68 L54 80 L66 80 Z', { fill: C.ink, width: 2, ...round })
    + path('M46 100 L46 90 M60 100 L60 90 M74 100 L74 90', { width: 2 }), { viewBox: [120, 116] }),
  mkSticker('stethoscope', 'Stethoscope',
    path('M30 10 L30 46 C30 66 46 78 60 78 C74 78 90 66 90 46 L90 10', { width: OUT, ...round })
    + path('M60 78 L60 96 C60 112 88 114 92 98 L92 82', { width: OUT, ...round })
    + circle({ cx: 92, cy: 74, r: 12, fill: C.teal, width: OUT })
    + circle({ cx: 30, cy: 10, r: 5, fill: C.red, width: LINE }) + circle({ cx: 90, cy: 10, r: 5, fill: C.red, width: LINE }), { viewBox: [120, 124] }),
  mkSticker('syringe', 'Syringe',
    rect({ x: 30, y: 40, w: 56, h: 26, rx: 3, ...bold(C.paper) })
    + rect({ x: 30, y: 44, w: 30, h: 18, fill: C.teal, width: 2 })
    + path('M86 53 L112 53 M8 53 L30 53 M8 38 L8 68', { width: OUT, ...round })
    + path('M44 40 L44 48 M56 40 L56 48 M68 40 L68 48', { width: 2 }), { viewBox: [120, 110] }),
  mkSticker('pill-capsule', 'Pill capsule',
    path('M60 60 L82 38 C94 26 112 44 100 56 L78 78 Z', bold(C.paper))
    + path('M60 60 L38 82 C26 94 44 112 56 100 L78 78 Z', bold(C.red))
    + path('M84 44 C90 40 96 42 98 46', { width: 2, ...round })),
  mkSticker('sticking-plaster', 'Plaster',
    rect({ x: 10, y: 38, w: 100, h: 44, rx: 22, transform: 'rotate(-30 60 60)', ...bold(C.cream) })
    + rect({ x: 42, y: 44, w: 36, h: 32, rx: 4, transform: 'rotate(-30 60 60)', fill: C.pink, width: LINE })
    + [[52, 58], [60, 52], [60, 66], [68, 60]].map(([cx, cy]) => circle({ cx, cy, r: 2, fill: C.ink, width: 0 })).join('')),
  mkSticker('first-aid-cross', 'First aid',
    path('M48 26 L72 26 L72 48 L94 48 L94 72 L72 72 L72 94 L48 94 L48 72 L26 72 L26 48 L48 48 Z', { fill: C.paper, width: OUT, 'stroke-linejoin': 'miter' }), { badge: true, fill: C.red }),
  mkSticker('brain', 'Brain',
    path('M60 16 C48 6 28 12 26 28 C12 30 8 48 16 58 C8 70 16 88 32 88 C38 100 54 102 60 92 C66 102 82 100 88 88 C104 88 112 70 104 58 C112 48 108 30 94 28 C92 12 72 6 60 16 Z', bold(C.pink))
    + path('M60 16 L60 92 M36 40 C44 40 48 48 44 56 M84 40 C76 40 72 48 76 56 M30 70 C38 64 46 70 46 76 M90 70 C82 64 74 70 74 76', { width: LINE, ...round }), { viewBox: [120, 116] }),
  mkSticker('tooth', 'Tooth',
    path('M30 14 C42 8 50 16 60 16 C70 16 78 8 90 14 C104 22 102 44 96 58 C90 74 88 104 78 104 C68 104 70 74 60 74 C50 74 52 104 42 104 C32 104 30 74 24 58 C18 44 16 22 30 14 Z', bold(C.paper))
    + path('M38 28 C42 24 48 24 52 28', { width: LINE, ...round }), { viewBox: [120, 116] }),
  mkSticker('plaster-cast', 'Plaster cast',
    path('M40 10 L72 10 L74 72 L104 86 L98 108 L50 100 C42 98 38 92 38 84 Z', bold(C.paper))
    + path('M42 28 L72 28 M42 48 L72 48 M44 68 L74 72', { width: 2, 'stroke-dasharray': '3 7', ...round })
    + path('M58 86 C62 80 70 82 70 88 C70 94 60 98 58 94', { stroke: C.red, width: LINE, ...round })),
  mkSticker('crutch', 'Crutch',
    path('M36 10 L84 10', { width: OUT + 5, ...round }) + path('M36 10 L84 10', { stroke: C.cream, width: OUT, ...round })
    + path('M42 12 L56 80 M78 12 L64 80 M50 46 L70 46', { stroke: C.brown, width: OUT, ...round })
    + path('M60 80 L60 110', { width: OUT + 2, stroke: C.brown, ...round })
    + rect({ x: 52, y: 108, w: 16, h: 8, rx: 3, ...bold(C.ink) })),
];

export default { genre: 'medical-anatomy', label: 'Medical & anatomy', stickers };
