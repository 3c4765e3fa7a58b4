// Tech stickers.
import { RETRO as C, OUT, LINE, mkSticker, path, circle, rect, line, text, cog } from './_style.js';

const bold = (fill, extra) => ({ fill, width: OUT, 'stroke-linejoin': 'round', ...extra });
const round = { 'stroke-linecap': 'round', 'stroke-linejoin': 'round' };

const stickers = [
  mkSticker('floppy-disk', 'Floppy disk',
    path('M12 12 L94 12 L108 26 L108 108 L12 108 Z', bold(C.blue))
    + rect({ x: 30, y: 12, w: 52, h: 30, fill: C.paper, width: LINE })
    + rect({ x: 64, y: 18, w: 10, h: 18, fill: C.ink, width: 2 })
    + rect({ x: 26, y: 62, w: 68, h: 46, fill: C.paper, width: LINE })
    + path('M36 76 L84 76 M36 90 L72 90', { width: 2, ...round })),
  mkSticker('crt-monitor', 'Computer',
    rect({ x: 10, y: 10, w: 100, h: 78, rx: 10, ...bold(C.cream) })
    + rect({ x: 22, y: 20, w: 76, h: 56, rx: 8, fill: C.navy, width: LINE })
    + path('M32 38 L40 44 L32 50 M46 52 L58 52', { stroke: C.teal, width: LINE, ...round })
    + path('M46 88 L40 106 L80 106 L74 88', bold(C.cream))),
  mkSticker('smartphone', 'Smartphone',
    rect({ x: 32, y: 6, w: 56, h: 108, rx: 10, ...bold(C.ink) })
    + rect({ x: 38, y: 18, w: 44, h: 80, rx: 2, fill: C.teal, width: 2 })
    + circle({ cx: 60, cy: 106, r: 3, fill: C.paper, stroke: null })
    + rect({ x: 44, y: 26, w: 14, h: 14, rx: 3, fill: C.gold, width: 2 }) + rect({ x: 62, y: 26, w: 14, h: 14, rx: 3, fill: C.red, width: 2 })),
  mkSticker('wifi-signal', 'Wi-Fi',
    path('M22 52 C44 30 76 30 98 52 M34 66 C50 50 70 50 86 66 M46 80 C54 72 66 72 74 80', { stroke: C.paper, width: OUT + 2, ...round })
    + circle({ cx: 60, cy: 92, r: 7, fill: C.paper, width: 2 }), { badge: true, fill: C.teal }),
  mkSticker('robot-head', 'Robot',
    path('M60 22 L60 8', { width: OUT, ...round }) + circle({ cx: 60, cy: 8, r: 5, fill: C.red, width: LINE })
    + rect({ x: 4, y: 46, w: 12, h: 28, rx: 4, ...bold(C.blue) }) + rect({ x: 104, y: 46, w: 12, h: 28, rx: 4, ...bold(C.blue) })
    + rect({ x: 16, y: 22, w: 88, h: 80, rx: 14, ...bold(C.paper) })
    + circle({ cx: 42, cy: 54, r: 10, fill: C.gold }) + circle({ cx: 78, cy: 54, r: 10, fill: C.gold })
    + rect({ x: 36, y: 76, w: 48, h: 12, rx: 3, fill: C.ink, width: 2 })
    + path('M48 76 L48 88 M60 76 L60 88 M72 76 L72 88', { stroke: C.paper, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('usb-stick', 'USB stick',
    rect({ x: 14, y: 34, w: 70, h: 42, rx: 8, ...bold(C.red) })
    + rect({ x: 84, y: 42, w: 28, h: 26, ...bold(C.paper) })
    + rect({ x: 92, y: 48, w: 6, h: 5, fill: C.ink, width: 0 }) + rect({ x: 92, y: 57, w: 6, h: 5, fill: C.ink, width: 0 })
    + circle({ cx: 30, cy: 55, r: 5, fill: C.gold, width: 2 }), { viewBox: [120, 110] }),
  mkSticker('microchip', 'Microchip',
    [30, 46, 62, 78].map((v) => path('M' + (v + 6) + ' 8 L' + (v + 6) + ' 24 M' + (v + 6) + ' 96 L' + (v + 6) + ' 112 M8 ' + (v + 6) + ' L24 ' + (v + 6) + ' M96 ' + (v + 6) + ' L112 ' + (v + 6), { width: OUT, ...round })).join('')
    + rect({ x: 24, y: 24, w: 72, h: 72, rx: 6, ...bold(C.green) })
    + rect({ x: 40, y: 40, w: 40, h: 40, rx: 4, fill: C.ink, width: 2 })
    + circle({ cx: 34, cy: 34, r: 3, fill: C.paper, width: 0 })),
  mkSticker('gear-cog', 'Settings',
    path(cog(60, 60, 36, 28, 8), { stroke: C.paper, fill: C.paper, width: OUT, 'stroke-linejoin': 'round' })
    + circle({ cx: 60, cy: 60, r: 11, fill: C.navy }), { badge: true, fill: C.navy }),
  mkSticker('cloud', 'Cloud sync',
    path('M30 82 C14 82 8 68 14 58 C20 48 32 46 38 50 C42 34 56 26 70 30 C82 34 88 42 88 50 C100 48 110 58 108 68 C106 78 98 82 90 82 Z', bold(C.paper))
    + path('M44 66 C46 56 56 52 64 56 L60 50 M64 56 L56 58 M76 62 C74 72 64 76 56 72 L60 78 M56 72 L64 70', { stroke: C.blue, width: LINE, ...round }), { viewBox: [120, 110] }),
  mkSticker('battery', 'Battery',
    rect({ x: 12, y: 34, w: 86, h: 52, rx: 8, ...bold(C.paper) })
    + rect({ x: 98, y: 48, w: 12, h: 24, rx: 3, ...bold(C.ink) })
    + rect({ x: 20, y: 42, w: 20, h: 36, rx: 2, fill: C.green, width: 2 })
    + rect({ x: 44, y: 42, w: 20, h: 36, rx: 2, fill: C.green, width: 2 })
    + path('M80 44 L72 62 L82 62 L74 78', { width: LINE, ...round })),
  mkSticker('camera-aperture', 'Camera lens',
    circle({ cx: 60, cy: 60, r: 52, fill: C.ink, width: OUT })
    + circle({ cx: 60, cy: 60, r: 36, fill: C.blue, stroke: C.paper, width: LINE })
    + [0, 60, 120, 180, 240, 300].map((a) => path('M60 24 L72 48', { stroke: C.paper, width: LINE, ...round, transform: 'rotate(' + a + ' 60 60)' })).join('')
    + circle({ cx: 60, cy: 60, r: 12, fill: C.navy, stroke: C.paper, width: 2 })),
  mkSticker('joystick', 'Joystick',
    path('M60 70 L60 28', { width: OUT + 5, ...round }) + path('M60 70 L60 28', { stroke: C.brown, width: OUT, ...round })
    + circle({ cx: 60, cy: 24, r: 14, fill: C.red, width: OUT })
    + path('M14 80 L106 80 L100 108 L20 108 Z', bold(C.navy))
    + circle({ cx: 90, cy: 72, r: 6, fill: C.gold, width: LINE })),
  mkSticker('satellite-dish', 'Satellite dish',
    path('M18 30 C18 70 50 96 90 96 Z', bold(C.paper))
    + path('M36 66 L74 36 M74 36 L82 28', { width: LINE, ...round }) + circle({ cx: 84, cy: 26, r: 5, fill: C.red, width: LINE })
    + path('M52 84 L46 110 L84 110 L70 94', bold(C.blue))
    + path('M94 10 C102 14 108 20 110 28', { width: 2, 'stroke-dasharray': '3 7', ...round })),
  mkSticker('terminal', 'Terminal',
    rect({ x: 8, y: 16, w: 104, h: 88, rx: 8, ...bold(C.navy) })
    + path('M8 34 L112 34', { width: LINE })
    + circle({ cx: 20, cy: 25, r: 3, fill: C.red, width: 0 }) + circle({ cx: 30, cy: 25, r: 3, fill: C.gold, width: 0 }) + circle({ cx: 40, cy: 25, r: 3, fill: C.green, width: 0 })
    + path('M24 52 L36 62 L24 72', { stroke: C.green, width: LINE, ...round })
    + line({ x1: 44, y1: 74, x2: 64, y2: 74, stroke: C.paper, width: LINE, ...round })
    + text('$', 96, 92, { fill: C.gold, size: 16 })),
];

export default { genre: 'tech', label: 'Tech', stickers };
