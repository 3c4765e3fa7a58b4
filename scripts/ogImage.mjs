// The home page's share image (1200 × 630): the app mark beside the theme strip's swatches, drawn
// here as a PNG so the build needs no rasteriser.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { encodePng, segmentDistance } from './appIcons.mjs';

export const OG_SIZE = { width: 1200, height: 630 };
const BG = [0x0b, 0x11, 0x20];
const MARK = [0x64, 0xc6, 0xd3];
const BAR = [0x81, 0x8c, 0xf8];

const hex = (s) => [1, 3, 5].map((i) => parseInt(s.slice(i, i + 2), 16));

// The swatches of the home page's theme strip: {id, name, bg, ink, accent} in page order.
export function stripSwatches(html) {
  const out = [];
  const pill = /<li class="pill" data-theme="([a-z-]+)" style="background:(#[0-9a-f]{6});color:(#[0-9a-f]{6})"><span class="dot" style="background:(#[0-9a-f]{6})"><\/span>([^<]+)<\/li>/gi;
  for (const [, id, bg, ink, accent, name] of html.matchAll(pill)) out.push({ id, name, bg: hex(bg), ink: hex(ink), accent: hex(accent) });
  return out;
}

function roundRectDistance(x, y, { x0, y0, w, h, r }) {
  const cx = Math.max(x0 + r, Math.min(x, x0 + w - r));
  const cy = Math.max(y0 + r, Math.min(y, y0 + h - r));
  return Math.hypot(x - cx, y - cy) - r;
}

// A canvas of RGB floats; a shape is a signed distance (negative inside), painted over its bounding
// box with a one-pixel soft edge.
function canvas(width, height) {
  const px = new Float32Array(width * height * 3);
  for (let i = 0; i < px.length; i += 3) { px[i] = BG[0]; px[i + 1] = BG[1]; px[i + 2] = BG[2]; }
  function paint(box, distance, colour, alpha = 1) {
    const [bx0, by0, bx1, by1] = [Math.floor(box[0]) - 1, Math.floor(box[1]) - 1, Math.ceil(box[2]) + 1, Math.ceil(box[3]) + 1];
    for (let y = Math.max(0, by0); y < Math.min(height, by1); y++) {
      for (let x = Math.max(0, bx0); x < Math.min(width, bx1); x++) {
        const cover = Math.min(1, Math.max(0, 0.5 - distance(x + 0.5, y + 0.5)));
        if (!cover) continue;
        const a = alpha * cover;
        const o = (y * width + x) * 3;
        for (let i = 0; i < 3; i++) px[o + i] += (colour[i] - px[o + i]) * a;
      }
    }
  }
  const rgb = () => {
    const out = Buffer.alloc(px.length);
    for (let i = 0; i < px.length; i++) out[i] = Math.round(px[i]);
    return out;
  };
  return { paint, rgb };
}

const boxOf = (r) => [r.x0, r.y0, r.x0 + r.w, r.y0 + r.h];
const roundRect = (c, rect, colour, alpha) => c.paint(boxOf(rect), (x, y) => roundRectDistance(x, y, rect), colour, alpha);
// A two-pixel line just inside the rectangle's edge.
const ring = (c, rect, colour, alpha) => c.paint(boxOf(rect), (x, y) => Math.abs(roundRectDistance(x, y, rect) + 1) - 1, colour, alpha);

// The mark of the app icon, scaled from its 512-unit design to `size` at (left, top).
function mark(c, left, top, size) {
  const k = size / 512;
  const v = [[176, 150], [256, 330], [336, 150]].map(([x, y]) => [left + x * k, top + y * k]);
  const half = 22 * k;
  roundRect(c, { x0: left, y0: top, w: size, h: size, r: 112 * k }, [0x13, 0x1b, 0x30]);
  c.paint([left, top, left + size, top + size], (x, y) => Math.min(segmentDistance(x, y, v[0], v[1]), segmentDistance(x, y, v[1], v[2])) - half, MARK);
  roundRect(c, { x0: left + 196 * k, y0: top + 368 * k, w: 120 * k, h: 16 * k, r: 4 * k }, BAR);
}

// Where the swatches sit: four columns on the right, centred top to bottom.
export function swatchRects(count) {
  const { width, height } = OG_SIZE;
  const cols = 4;
  const rows = Math.ceil(count / cols);
  const [w, h, gap] = [150, 54, 16];
  const x0 = width - 96 - (cols * w + (cols - 1) * gap);
  const y0 = (height - (rows * h + (rows - 1) * gap)) / 2;
  return Array.from({ length: count }, (_, i) => ({ x0: x0 + (i % cols) * (w + gap), y0: y0 + Math.floor(i / cols) * (h + gap), w, h, r: h / 2 }));
}

export function drawOgImage(swatches) {
  const { width, height } = OG_SIZE;
  const c = canvas(width, height);
  mark(c, 96, 185, 260);
  const rects = swatchRects(swatches.length);
  swatches.forEach((s, i) => {
    const rect = rects[i];
    roundRect(c, rect, s.bg);
    ring(c, rect, s.ink, 0.25);
    const cy = rect.y0 + rect.h / 2;
    roundRect(c, { x0: rect.x0 + 18, y0: cy - 8, w: 16, h: 16, r: 8 }, s.accent);
    const text = Math.min(rect.w - 66, 12 + s.name.length * 6);
    roundRect(c, { x0: rect.x0 + 44, y0: cy - 4, w: text, h: 8, r: 4 }, s.ink, 0.85);
  });
  // the brand gradient along the foot
  for (let i = 0; i < 3; i++) roundRect(c, { x0: 96 + i * 340, y0: height - 56, w: 336, h: 6, r: 3 }, [MARK, [0x22, 0xd3, 0xee], BAR][i]);
  return encodePng(width, height, c.rgb());
}

export async function writeOgImage(dist) {
  const swatches = stripSwatches(await readFile(join(dist, 'index.html'), 'utf8'));
  if (!swatches.length) throw new Error('og-image.png: the home page has no theme strip to draw');
  await writeFile(join(dist, 'og-image.png'), drawOgImage(swatches));
  return swatches.length;
}
