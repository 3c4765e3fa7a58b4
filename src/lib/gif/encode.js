// GIF89a writer for flipbook exports: one global palette for all frames, full frames, no transparency.
// Works on plain byte arrays, so it runs without a page, a canvas or a document.

const MAX_EXACT = 256;
const MAX_CODES = 4096;

// A growing byte buffer.
class Bytes {
  constructor(size = 1024) {
    this.buf = new Uint8Array(size);
    this.length = 0;
  }

  room(n) {
    if (this.length + n <= this.buf.length) return;
    let size = this.buf.length * 2;
    while (size < this.length + n) size *= 2;
    const next = new Uint8Array(size);
    next.set(this.buf.subarray(0, this.length));
    this.buf = next;
  }

  byte(v) {
    this.room(1);
    this.buf[this.length++] = v & 0xff;
  }

  word(v) {
    this.byte(v);
    this.byte(v >> 8);
  }

  text(s) {
    for (let i = 0; i < s.length; i++) this.byte(s.charCodeAt(i));
  }

  done() {
    return this.buf.slice(0, this.length);
  }
}

// Delay in hundredths of a second: at least 2, with 100 ms for a missing or zero delay.
export function gifDelay(delayMs) {
  const ms = Number(delayMs);
  const cs = Number.isFinite(ms) && ms !== 0 ? Math.round(ms / 10) : 10;
  return Math.min(0xffff, Math.max(2, cs));
}

// Table size exponent b: the colour table holds 2^(b+1) entries, at least 4.
export function tableBits(paletteLength) {
  let b = 1;
  while (2 ** (b + 1) < paletteLength && b < 7) b++;
  return b;
}

const reduce = (c) => ((c >> 19) & 0x1f) << 10 | ((c >> 11) & 0x1f) << 5 | ((c >> 3) & 0x1f);
const expand = (r) => ((r >> 10) & 0x1f) << 19 | ((r >> 5) & 0x1f) << 11 | (r & 0x1f) << 3;

// Exact colours in order of first appearance, or null past 256 of them.
function exactPalette(frames) {
  const seen = new Map();
  const indexed = [];
  for (const f of frames) {
    const d = f.data;
    const out = new Uint8Array(d.length >> 2);
    let last = -1;
    let lastIndex = 0;
    for (let p = 0, i = 0; p < d.length; p += 4, i++) {
      const c = d[p] << 16 | d[p + 1] << 8 | d[p + 2];
      if (c !== last) {
        let idx = seen.get(c);
        if (idx === undefined) {
          if (seen.size === MAX_EXACT) return null;
          idx = seen.size;
          seen.set(c, idx);
        }
        last = c;
        lastIndex = idx;
      }
      out[i] = lastIndex;
    }
    indexed.push(out);
  }
  return { palette: [...seen.keys()], indexed };
}

// 15-bit colours, most frequent first; the rest map to their nearest kept entry.
function quantisedPalette(frames) {
  const counts = new Uint32Array(1 << 15);
  const order = [];
  for (const f of frames) {
    const d = f.data;
    for (let p = 0; p < d.length; p += 4) {
      const r = reduce(d[p] << 16 | d[p + 1] << 8 | d[p + 2]);
      if (counts[r]++ === 0) order.push(r);
    }
  }
  const kept = order.sort((a, b) => counts[b] - counts[a]).slice(0, MAX_EXACT);
  const palette = kept.map(expand);
  const map = new Int16Array(1 << 15).fill(-1);
  kept.forEach((r, i) => { map[r] = i; });
  const nearest = (r) => {
    const c = expand(r);
    const cr = c >> 16;
    const cg = (c >> 8) & 0xff;
    const cb = c & 0xff;
    let best = 0;
    let bestD = Infinity;
    for (let i = 0; i < palette.length; i++) {
      const e = palette[i];
      const dr = (e >> 16) - cr;
      const dg = ((e >> 8) & 0xff) - cg;
      const db = (e & 0xff) - cb;
      const dist = dr * dr + dg * dg + db * db;
      if (dist < bestD) { bestD = dist; best = i; }
    }
    map[r] = best;
    return best;
  };
  const indexed = frames.map((f) => {
    const d = f.data;
    const out = new Uint8Array(d.length >> 2);
    for (let p = 0, i = 0; p < d.length; p += 4, i++) {
      const r = reduce(d[p] << 16 | d[p + 1] << 8 | d[p + 2]);
      const m = map[r];
      out[i] = m >= 0 ? m : nearest(r);
    }
    return out;
  });
  return { palette, indexed };
}

// {palette: 24-bit colours, indexed: one index list per frame}; alpha is ignored.
export function buildPalette(frames) {
  return exactPalette(frames) || quantisedPalette(frames);
}

// The dictionary of (prefix << 8 | index) -> code, shared by every frame and emptied by a new generation.
let codes = null;
let stamp = null;
let gen = 0;

// LZW-compressed image data: minimum code size, sub-blocks of at most 255 bytes, the empty block.
export function lzwEncode(indices, minCodeSize, out = new Bytes()) {
  const m = minCodeSize;
  const clear = 1 << m;
  const end = clear + 1;
  if (!codes) {
    codes = new Uint16Array(1 << 20);
    stamp = new Uint32Array(1 << 20);
  }
  const newGen = () => {
    if (++gen === 0xffffffff) { stamp.fill(0); gen = 1; }
  };
  newGen();
  let next = end + 1;
  let width = m + 1;

  const block = new Uint8Array(255);
  let fill = 0;
  let acc = 0;
  let bits = 0;
  const flushBlock = () => {
    out.byte(fill);
    out.room(fill);
    out.buf.set(block.subarray(0, fill), out.length);
    out.length += fill;
    fill = 0;
  };
  const put = (byte) => {
    block[fill++] = byte;
    if (fill === 255) flushBlock();
  };
  const write = (code) => {
    acc |= code << bits;
    bits += width;
    while (bits >= 8) {
      put(acc & 0xff);
      acc >>>= 8;
      bits -= 8;
    }
  };
  const reset = () => {
    newGen();
    next = end + 1;
    width = m + 1;
  };

  out.byte(m);
  write(clear);
  if (indices.length) {
    let prefix = indices[0];
    for (let i = 1; i < indices.length; i++) {
      const k = indices[i];
      const key = prefix << 8 | k;
      if (stamp[key] === gen) {
        prefix = codes[key];
        continue;
      }
      write(prefix);
      if (next < MAX_CODES) {
        stamp[key] = gen;
        codes[key] = next;
        if (next === 1 << width && width < 12) width++;
        next++;
      } else {
        write(clear);
        reset();
      }
      prefix = k;
    }
    write(prefix);
  }
  write(end);
  if (bits > 0) put(acc & 0xff);
  if (fill > 0) flushBlock();
  out.byte(0);
  return out;
}

const isSize = (v) => Number.isInteger(v) && v > 0 && v <= 0xffff;

// {width, height, frames: [{data: RGBA bytes, delayMs}], loop = true} -> the bytes of a GIF89a file.
export function encodeGif({ width, height, frames, loop = true } = {}) {
  if (!isSize(width) || !isSize(height)) throw new Error('gifenc: bad dimensions');
  if (!Array.isArray(frames) || frames.length === 0) throw new Error('gifenc: no frames');
  const size = width * height * 4;
  for (const f of frames) {
    if (!f || !f.data || f.data.length !== size) throw new Error('gifenc: frame size mismatch');
  }

  const { palette, indexed } = buildPalette(frames);
  const b = tableBits(palette.length);
  const out = new Bytes(Math.max(1024, size >> 3));

  out.text('GIF89a');
  out.word(width);
  out.word(height);
  out.byte(0xf0 | b);
  out.byte(0);
  out.byte(0);
  const entries = 2 ** (b + 1);
  for (let i = 0; i < entries; i++) {
    const c = i < palette.length ? palette[i] : 0;
    out.byte(c >> 16);
    out.byte(c >> 8);
    out.byte(c);
  }

  if (loop && frames.length >= 2) {
    out.byte(0x21);
    out.byte(0xff);
    out.byte(0x0b);
    out.text('NETSCAPE2.0');
    out.byte(0x03);
    out.byte(0x01);
    out.word(0);
    out.byte(0);
  }

  const m = Math.max(2, b + 1);
  frames.forEach((f, n) => {
    out.byte(0x21);
    out.byte(0xf9);
    out.byte(0x04);
    out.byte(0x04);
    out.word(gifDelay(f.delayMs));
    out.byte(0);
    out.byte(0);

    out.byte(0x2c);
    out.word(0);
    out.word(0);
    out.word(width);
    out.word(height);
    out.byte(0);
    lzwEncode(indexed[n], m, out);
  });

  out.byte(0x3b);
  return out.done();
}

export default encodeGif;
