// Weather and nature stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, rect, star } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };
const dash = (d, extra) => path(d, { width: LINE, 'stroke-dasharray': '4 6', ...round, ...extra });
const CLOUD = 'M30 72 C14 72 8 58 14 48 C20 38 32 36 38 40 C42 24 56 16 70 20 C82 24 88 32 88 40 C100 38 110 48 108 58 C106 68 98 72 90 72 Z';

const stickers = [
  mkSticker('sunny-rays', 'Sunshine',
    path(star(60, 60, 56, 40, 12), bold(C.orange))
    + circle({ cx: 60, cy: 60, r: 30, fill: C.gold, width: OUT })),
  mkSticker('fluffy-cloud', 'Cloud',
    path(CLOUD, bold(C.paper, { transform: 'translate(0 8)' }))
    + path('M34 56 C38 50 44 48 50 50', { width: 2, ...round }), { viewBox: [120, 96] }),
  mkSticker('rain-cloud', 'Rain cloud',
    path(CLOUD, bold(C.cream, { transform: 'translate(0 -8)' }))
    + dash('M36 76 L30 94 M60 76 L54 94 M84 76 L78 94', { stroke: C.blue }), { viewBox: [120, 100] }),
  mkSticker('snowflake', 'Snowflake',
    [0, 60, 120].map((a) => path('M60 18 L60 102 M50 28 L60 38 L70 28 M50 92 L60 82 L70 92', {
      stroke: C.paper, width: OUT, ...round, transform: 'rotate(' + a + ' 60 60)',
    })).join(''), { badge: true, fill: C.blue }),
  mkSticker('rainbow-arc', 'Rainbow',
    path('M8 92 C8 24 112 24 112 92 L96 92 C96 46 24 46 24 92 Z', bold(C.red))
    + path('M24 92 C24 46 96 46 96 92 L84 92 C84 62 36 62 36 92 Z', { fill: C.gold, width: LINE })
    + path('M36 92 C36 62 84 62 84 92 L72 92 C72 76 48 76 48 92 Z', { fill: C.teal, width: LINE })
    + path('M4 92 C4 82 28 82 28 92 Z M92 92 C92 82 116 82 116 92 Z', bold(C.paper)), { viewBox: [120, 104] }),
  mkSticker('lightning-cloud', 'Storm bolt',
    path(CLOUD, bold(C.navy, { transform: 'translate(0 -10)' }))
    + path('M64 56 L46 86 L60 86 L52 112 L78 76 L64 76 L72 56 Z', bold(C.gold, { 'stroke-linejoin': 'miter' })), { viewBox: [120, 118] }),
  mkSticker('sunset-hill', 'Sunset',
    circle({ cx: 60, cy: 60, r: 50, fill: C.orange, width: OUT })
    + circle({ cx: 60, cy: 68, r: 22, fill: C.gold })
    + path('M12 74 C36 62 60 70 80 66 C94 64 104 66 110 70 C108 92 86 110 60 110 C34 110 14 94 12 74 Z', { fill: C.plum, width: OUT, ...round })),
  mkSticker('snow-mountain', 'Mountain',
    path('M6 104 L44 24 L62 58 L76 40 L114 104 Z', bold(C.blue))
    + path('M32 50 L44 24 L56 48 L50 54 L44 48 L38 56 Z M68 50 L76 40 L86 56 L80 54 Z', { fill: C.paper, width: 2, 'stroke-linejoin': 'round' }), { viewBox: [120, 112] }),
  mkSticker('ocean-wave', 'Wave',
    path('M8 104 C8 64 28 30 62 22 C88 16 108 30 108 48 C108 62 96 68 86 62 C78 56 84 44 92 48 C86 36 66 38 56 56 C48 72 54 92 70 104 Z', bold(C.blue))
    + path('M30 96 C28 78 36 62 48 52', { stroke: C.paper, width: LINE, ...round })
    + path('M6 108 L114 108', { width: OUT, ...round })),
  mkSticker('campfire', 'Campfire',
    path('M60 8 C76 28 90 44 86 66 C84 80 74 88 60 88 C46 88 36 80 34 66 C32 50 44 42 50 28 C54 40 58 44 62 46 C66 34 64 20 60 8 Z', bold(C.orange))
    + path('M60 52 C68 60 72 68 70 76 C68 82 64 84 60 84 C54 84 50 80 50 74 C50 66 56 62 60 52 Z', { fill: C.gold, width: 2 })
    + rect({ x: 14, y: 86, w: 92, h: 14, rx: 7, transform: 'rotate(10 60 93)', ...bold(C.brown) })
    + rect({ x: 14, y: 86, w: 92, h: 14, rx: 7, transform: 'rotate(-10 60 93)', ...bold(C.brown) }), { viewBox: [120, 112] }),
  mkSticker('umbrella-rain', 'Umbrella',
    path('M60 42 L60 94 C60 104 48 104 48 94', { width: OUT, ...round })
    + path('M10 46 C12 20 34 8 60 8 C86 8 108 20 110 46 C102 40 92 40 85 46 C78 40 68 40 60 46 C52 40 42 40 35 46 C28 40 18 40 10 46 Z', bold(C.red))
    + path('M60 8 C50 20 46 32 48 44 M60 8 C70 20 74 32 72 44', { width: 2 })
    + dash('M18 62 L14 74 M96 62 L92 74 M100 88 L96 100', { stroke: C.blue, width: 2 }), { viewBox: [120, 116] }),
  mkSticker('moon-stars', 'Night sky',
    path('M70 28 C50 30 38 48 40 64 C42 82 60 94 80 90 C64 84 56 72 56 58 C56 46 62 34 70 28 Z', bold(C.cream))
    + path(star(84, 44, 9, 4, 5), { fill: C.gold, width: 2, 'stroke-linejoin': 'round' })
    + path(star(34, 40, 6, 3, 5), { fill: C.gold, width: 2, 'stroke-linejoin': 'round' }), { badge: true, fill: C.navy }),
  mkSticker('tornado', 'Tornado',
    path('M10 14 L110 14 C106 26 94 30 86 34 C90 44 80 50 72 54 C76 66 66 72 60 76 C62 88 56 96 50 104 C46 94 48 86 50 78 C40 72 40 62 46 56 C32 50 30 40 36 34 C22 30 12 24 10 14 Z', bold(C.cream))
    + path('M26 24 L92 24 M40 40 L80 40 M50 56 L70 56 M52 72 L62 72', { width: 2, 'stroke-dasharray': '3 7', ...round }), { viewBox: [120, 112] }),
  mkSticker('autumn-leaf', 'Autumn leaf',
    path('M60 6 L70 30 L92 22 L86 46 L110 52 L90 68 L100 86 L74 82 L64 100 L56 100 L46 82 L20 86 L30 68 L10 52 L34 46 L28 22 L50 30 Z', bold(C.orange))
    + path('M60 30 L60 112 M60 60 L80 44 M60 60 L40 44 M60 78 L82 70 M60 78 L38 70', { width: LINE, ...round }), { viewBox: [120, 116] }),
];

export default { genre: 'weather-nature', label: 'Weather & nature', stickers };
