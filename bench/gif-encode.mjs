// GIF writer: time per megapixel for a flipbook export of line art (exact palette) and of a picture
// with more colours than the table holds (quantised palette), and the bytes per pixel each writes.
// Run: node bench/gif-encode.mjs
import { performance } from 'node:perf_hooks';
import { encodeGif } from '../src/lib/gif/encode.js';

const W = 720;
const H = 1280;
const N = 12;

function lineArt() {
  return Array.from({ length: N }, (_, f) => {
    const d = new Uint8Array(W * H * 4);
    for (let i = 0; i < W * H; i++) {
      const x = i % W;
      const y = (i / W) | 0;
      const ink = (x + f * 7) % 97 < 3 || (y * 3 + x) % 211 < 2;
      d.set(ink ? [28, 26, 23, 255] : [251, 250, 246, 255], i * 4);
    }
    return { data: d, delayMs: 1000 / 6 };
  });
}

// the same frames with low-bit noise: thousands of colours
function noisy(frames) {
  return frames.map((f) => {
    const d = f.data.slice();
    for (let i = 0; i < d.length; i += 4) {
      const v = Math.imul(i, 2654435761) >>> 24;
      d[i] ^= v & 7;
      d[i + 1] ^= (v >> 3) & 7;
    }
    return { ...f, data: d };
  });
}

function run(label, frames) {
  encodeGif({ width: W, height: H, frames });
  const t0 = performance.now();
  const out = encodeGif({ width: W, height: H, frames });
  const ms = performance.now() - t0;
  const mp = (W * H * N) / 1e6;
  console.log(label.padEnd(10), (ms / mp).toFixed(1), 'ms per megapixel;', (out.length / (W * H * N)).toFixed(3), 'bytes per pixel');
}

const art = lineArt();
run('exact', art);
run('quantised', noisy(art));
