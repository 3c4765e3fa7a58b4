import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { Worker } from 'node:worker_threads';
import { encodeGif, gifDelay, buildPalette } from '../../src/lib/gif/encode.js';

// RGBA bytes of width × height pixels from a list of [r, g, b] (alpha 255).
const rgba = (pixels) => Uint8Array.from(pixels.flatMap(([r, g, b]) => [r, g, b, 255]));
const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
const WHITE = [255, 255, 255];
const BLACK = [0, 0, 0];

// The independent reader runs in a worker: a corrupt stream can send it round a loop for ever, and a
// worker can be stopped. It fails on any warning the reader prints (streams shorter or longer than the frame).
const READER = createRequire(import.meta.url).resolve('omggif');
const DECODER = `
const { parentPort, workerData } = require('node:worker_threads');
const { GifReader } = require(workerData.reader);
const warnings = [];
console.log = (...a) => warnings.push(a.join(' '));
const r = new GifReader(Buffer.from(workerData.bytes));
const frames = [];
for (let i = 0; i < r.numFrames(); i++) {
  const px = new Uint8Array(r.width * r.height * 4);
  r.decodeAndBlitFrameRGBA(i, px);
  frames.push({ px, info: r.frameInfo(i) });
}
parentPort.postMessage({ loop: r.loopCount(), frames, warnings });
`;

function decode(bytes) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(DECODER, { eval: true, workerData: { reader: READER, bytes } });
    const timer = setTimeout(() => { worker.terminate(); reject(new Error('the decoder did not finish')); }, 20000);
    worker.once('message', (m) => { clearTimeout(timer); worker.terminate(); resolve(m); });
    worker.once('error', (e) => { clearTimeout(timer); reject(e); });
  });
}

const sameRgb = (a, b) => {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) return false;
  }
  return true;
};

test('a 1 × 1 two-frame loop, byte for byte', () => {
  const out = encodeGif({
    width: 1, height: 1,
    frames: [{ data: rgba([WHITE]), delayMs: 100 }, { data: rgba([BLACK]), delayMs: 250 }],
  });
  const want = [
    ...ascii('GIF89a'), 1, 0, 1, 0, 0xf1, 0, 0,
    255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x21, 0xff, 0x0b, ...ascii('NETSCAPE2.0'), 3, 1, 0, 0, 0,
    0x21, 0xf9, 4, 4, 10, 0, 0, 0,
    0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,
    // codes clear 4, index 0, end 5 at 3 bits
    2, 2, 0x44, 0x01, 0,
    0x21, 0xf9, 4, 4, 25, 0, 0, 0,
    0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,
    // clear 4, index 1, end 5
    2, 2, 0x4c, 0x01, 0,
    0x3b,
  ];
  assert.deepEqual([...out], want);
});

test('a 4 × 1 frame: no loop block for one frame, LZW extends a run', () => {
  const RED = [200, 0, 0];
  const BLUE = [0, 0, 200];
  const out = encodeGif({ width: 4, height: 1, frames: [{ data: rgba([RED, RED, RED, BLUE]) }] });
  const want = [
    ...ascii('GIF89a'), 4, 0, 1, 0, 0xf1, 0, 0,
    200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0,
    0x21, 0xf9, 4, 4, 10, 0, 0, 0,
    0x2c, 0, 0, 0, 0, 4, 0, 1, 0, 0,
    // codes 4, 0, 6 (= 0 0), 1, 5 at 3 bits
    2, 2, 0x84, 0x53, 0,
    0x3b,
  ];
  assert.deepEqual([...out], want);
});

test('frame delays in hundredths', async () => {
  const cases = [[100, 10], [166.7, 17], [5, 2], [0, 10], [undefined, 10], [null, 10], [20, 2], [25, 3],
    [-40, 2], [NaN, 10], ['80', 8], [1e9, 0xffff]];
  for (const [ms, cs] of cases) assert.equal(gifDelay(ms), cs, String(ms));
  const out = encodeGif({ width: 1, height: 1, frames: [{ data: rgba([WHITE]), delayMs: 166.7 }, { data: rgba([BLACK]), delayMs: 5 }] });
  const { frames } = await decode(out);
  assert.deepEqual(frames.map((f) => f.info.delay), [17, 2]);
});

test('table size: at least 4 entries, the smallest power of two holding the palette', () => {
  const cases = [[1, 1], [2, 1], [3, 1], [4, 1], [5, 2], [8, 2], [9, 3], [16, 3], [17, 4], [129, 7], [256, 7]];
  for (const [colours, b] of cases) {
    const px = Array.from({ length: colours }, (_, i) => [i, 255 - i, 7]);
    const out = encodeGif({ width: colours, height: 1, frames: [{ data: rgba(px) }] });
    assert.equal(out[10], 0xf0 | b, colours + ' colours');
    const entries = 2 ** (b + 1);
    const table = out.subarray(13, 13 + entries * 3);
    assert.deepEqual([...table.subarray(0, 3 * colours)], px.flat(), 'palette in order of first appearance');
    assert.ok(table.subarray(3 * colours).every((v) => v === 0), 'padding entries are black');
    assert.equal(out[13 + entries * 3], 0x21, 'the graphic control extension follows the table');
    assert.equal(out[13 + entries * 3 + 18], Math.max(2, b + 1), 'LZW minimum code size');
  }
});

test('the three errors', () => {
  const ok = { data: rgba([WHITE, WHITE]) };
  const cases = [
    [{ width: 0, height: 1, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ width: 2, height: 1.5, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ width: -2, height: 1, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ width: '2', height: 1, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ height: 1, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ width: 65536, height: 1, frames: [ok] }, 'gifenc: bad dimensions'],
    [{ width: 2, height: 1, frames: [] }, 'gifenc: no frames'],
    [{ width: 2, height: 1 }, 'gifenc: no frames'],
    [{ width: 2, height: 1, frames: ok }, 'gifenc: no frames'],
    [{ width: 2, height: 1, frames: [ok, { data: rgba([WHITE, WHITE]).subarray(1) }] }, 'gifenc: frame size mismatch'],
    [{ width: 2, height: 1, frames: [ok, {}] }, 'gifenc: frame size mismatch'],
    [{ width: 2, height: 1, frames: [null] }, 'gifenc: frame size mismatch'],
    [{ width: 2, height: 1, frames: [{ data: rgba([WHITE, WHITE, WHITE]) }] }, 'gifenc: frame size mismatch'],
  ];
  for (const [input, message] of cases) assert.throws(() => encodeGif(input), { message }, JSON.stringify(input));
  assert.throws(() => encodeGif(), { message: 'gifenc: bad dimensions' });
});

test('decoded by an independent reader to the same frames, delays and loop', async () => {
  const w = 37;
  const h = 23;
  const ink = [[251, 250, 246], [17, 17, 17], [225, 29, 72], [37, 99, 235], [22, 163, 74]];
  const frames = [0, 1, 2].map((n) => ({
    data: rgba(Array.from({ length: w * h }, (_, i) => ink[(i * (n + 1) + (i >> 5)) % ink.length])),
    delayMs: 1000 / 6 * (n + 1),
  }));
  const out = encodeGif({ width: w, height: h, frames });
  const { loop, frames: got, warnings } = await decode(out);
  assert.deepEqual(warnings, []);
  assert.equal(loop, 0);
  assert.equal(got.length, 3);
  got.forEach((g, n) => {
    assert.ok(sameRgb(g.px, frames[n].data), 'frame ' + n);
    assert.equal(g.info.delay, gifDelay(frames[n].delayMs));
    assert.equal(g.info.disposal, 1);
    assert.equal(g.info.transparent_index, null);
    assert.equal(g.info.interlaced, false);
    assert.equal(g.info.has_local_palette, false);
  });
  const once = await decode(encodeGif({ width: w, height: h, frames, loop: false }));
  assert.equal(once.loop, null);
});

test('codes widen to 12 bits and the table is cleared, decoded intact', async () => {
  // pseudo-random indices over 256 colours fill the dictionary many times over
  let seed = 7;
  const rnd = () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24;
  const colours = Array.from({ length: 256 }, (_, i) => [i, (i * 7) & 255, (i * 13) & 255]);
  const w = 160;
  const h = 120;
  const first = rgba(colours.concat(Array.from({ length: w * h - 256 }, () => colours[rnd()])));
  const out = encodeGif({ width: w, height: h, frames: [{ data: first }] });
  const { frames, warnings } = await decode(out);
  assert.deepEqual(warnings, []);
  assert.ok(sameRgb(frames[0].px, first));
  // sub-blocks are full 255-byte blocks until the last one
  let p = 13 + 256 * 3 + 8 + 10 + 1;
  const sizes = [];
  while (out[p] !== 0) { sizes.push(out[p]); p += out[p] + 1; }
  assert.ok(sizes.length > 10);
  assert.ok(sizes.slice(0, -1).every((s) => s === 255));
  assert.equal(out[p + 1], 0x3b);
});

test('a long run of one index grows the width up to 12 bits and clears at 4096 codes', async () => {
  const w = 4096;
  const h = 2048;
  const data = new Uint8Array(w * h * 4).fill(255);
  const out = encodeGif({ width: w, height: h, frames: [{ data }] });
  const { frames, warnings } = await decode(out);
  assert.deepEqual(warnings, []);
  assert.ok(frames[0].px.every((v) => v === 255));
  // read the codes back: m = 2, starting at 3 bits, widening as the decoder does
  let p = 13 + 4 * 3 + 8 + 10;
  const m = out[p++];
  const bytes = [];
  while (out[p] !== 0) { bytes.push(...out.subarray(p + 1, p + 1 + out[p])); p += out[p] + 1; }
  let acc = 0;
  let bits = 0;
  let at = 0;
  let width = m + 1;
  let next = (1 << m) + 2;
  let prev = null;
  let clears = 0;
  let widest = 0;
  let fullAt = 0;
  while (at <= bytes.length) {
    while (bits < width) { acc |= bytes[at++] << bits; bits += 8; }
    const code = acc & ((1 << width) - 1);
    acc >>>= width;
    bits -= width;
    widest = Math.max(widest, width);
    if (code === 1 << m) { clears++; fullAt = Math.max(fullAt, next); width = m + 1; next = (1 << m) + 2; prev = null; continue; }
    if (code === (1 << m) + 1) break;
    if (prev !== null && next < 4096) { next++; if (next === 1 << width && width < 12) width++; }
    prev = code;
  }
  assert.equal(widest, 12);
  assert.equal(clears, 2, 'the opening clear and one on the full table');
  assert.equal(fullAt, 4096, 'cleared only once all 4096 codes are in use');
  assert.equal(at, bytes.length);
});

test('more colours than the palette holds: the quantised palette', async () => {
  // 300 distinct colours, distinct even in 15 bits, white the most frequent
  const px = Array.from({ length: 300 }, (_, i) => [(i & 31) << 3 | 5, (i >> 5) << 3, 10]);
  const all = px.concat(Array.from({ length: 100 }, () => WHITE));
  const data = rgba(all);
  const { palette } = buildPalette([{ data }]);
  assert.ok(palette.length <= 256);
  assert.equal(palette[0], 0xf8f8f8, 'pure white, the most frequent, first as 248, 248, 248');
  assert.ok(palette.every((c) => (c & 0x070707) === 0), 'entries are multiples of 8');

  const out = encodeGif({ width: 400, height: 1, frames: [{ data }, { data: rgba([...all].reverse()) }] });
  assert.equal(out[10], 0xf7);
  const { frames, warnings } = await decode(out);
  assert.deepEqual(warnings, []);
  const table = [];
  for (let i = 0; i < 256; i++) table.push(out.subarray(13 + i * 3, 16 + i * 3));
  const dist = (a, b) => (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2;
  let moved = 0;
  for (const [n, source] of [[0, all], [1, [...all].reverse()]]) {
    source.forEach((c, i) => {
      const got = frames[n].px.subarray(i * 4, i * 4 + 3);
      const reduced = c.map((v) => v & 0xf8);
      const best = Math.min(...table.map((e) => dist(e, reduced)));
      assert.equal(dist(got, reduced), best, 'pixel ' + i + ' of frame ' + n + ' maps to a nearest entry');
      if (best > 0) moved++;
    });
  }
  assert.equal(moved, 2 * (301 - 256), 'the colours left out of the table map elsewhere');
});

test('equal counts keep the order of first appearance', () => {
  const px = Array.from({ length: 270 }, (_, i) => [i & 255, i >> 8 ? 128 : 0, 64]);
  // every reduced colour appears the same number of times except the one repeated last
  const { palette } = buildPalette([{ data: rgba(px.concat([[255, 0, 64], [255, 0, 64]])) }]);
  assert.equal(palette[0], 0xf80040);
  assert.equal(palette[1], 0x000040);
  assert.equal(palette[2], 0x080040);
});
