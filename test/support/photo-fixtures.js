// Photo fixtures: JPEGs from ImageMagick with EXIF written here byte by byte (make, model, capture
// time, orientation and GPS), transparent PNGs, and a HEIC-branded file no browser decodes.
import { execFileSync } from 'node:child_process';

function ifd(entries, start, le = true) {
  // entries: [tag, type, count, Buffer value]; returns {buf} laid out at offset start
  const count = entries.length;
  const head = 2 + count * 12 + 4;
  const parts = [];
  let extra = start + head;
  const table = Buffer.alloc(head);
  table.writeUInt16LE(count, 0);
  entries.sort((a, b) => a[0] - b[0]).forEach(([tag, type, n, value], i) => {
    const o = 2 + i * 12;
    table.writeUInt16LE(tag, o);
    table.writeUInt16LE(type, o + 2);
    table.writeUInt32LE(n, o + 4);
    if (value.length <= 4) value.copy(table, o + 8);
    else {
      table.writeUInt32LE(extra, o + 8);
      const padded = value.length % 2 ? Buffer.concat([value, Buffer.alloc(1)]) : value;
      parts.push(padded);
      extra += padded.length;
    }
  });
  table.writeUInt32LE(0, head - 4);
  return Buffer.concat([table, ...parts]);
}

const ascii = (s) => Buffer.from(s + '\0', 'latin1');
const u16 = (n) => { const b = Buffer.alloc(4); b.writeUInt16LE(n); return b; };
const u32 = (n) => { const b = Buffer.alloc(4); b.writeUInt32LE(n); return b; };
const rationals = (vals) => Buffer.concat(vals.map(([a, b]) => { const x = Buffer.alloc(8); x.writeUInt32LE(a); x.writeUInt32LE(b, 4); return x; }));

// The APP1 segment: {make, model, date "YYYY:MM:DD HH:MM:SS", orientation, gps: [lat, lon]}.
export function exifSegment({ make, model, date, orientation, gps } = {}) {
  const ifd0Entries = [];
  if (make) ifd0Entries.push([0x010f, 2, make.length + 1, ascii(make)]);
  if (model) ifd0Entries.push([0x0110, 2, model.length + 1, ascii(model)]);
  if (orientation) ifd0Entries.push([0x0112, 3, 1, u16(orientation)]);
  const exifEntries = date ? [[0x9003, 2, 20, ascii(date)]] : [];
  const gpsEntries = gps ? [
    [1, 2, 2, ascii('N')], [2, 5, 3, rationals([[Math.floor(gps[0]), 1], [30, 1], [1234, 100]])],
    [3, 2, 2, ascii('E')], [4, 5, 3, rationals([[Math.floor(gps[1]), 1], [15, 1], [4321, 100]])],
  ] : [];
  // pointers are patched once the offsets are known
  const pointers = [];
  if (exifEntries.length) pointers.push([0x8769, 4, 1, u32(0)]);
  if (gpsEntries.length) pointers.push([0x8825, 4, 1, u32(0)]);
  const layout = () => {
    const ifd0 = ifd([...ifd0Entries.map((e) => [...e]), ...pointers.map((e) => [...e])], 8);
    let at = 8 + ifd0.length;
    const out = [ifd0];
    const offsets = {};
    if (exifEntries.length) { offsets[0x8769] = at; const b = ifd(exifEntries.map((e) => [...e]), at); out.push(b); at += b.length; }
    if (gpsEntries.length) { offsets[0x8825] = at; out.push(ifd(gpsEntries.map((e) => [...e]), at)); }
    return { out, offsets };
  };
  // the IFD0 size does not depend on the pointer values, so one pass finds them
  const { offsets } = layout();
  for (const p of pointers) p[3] = u32(offsets[p[0]]);
  const { out } = layout();
  const tiff = Buffer.concat([Buffer.from('II*\0', 'latin1'), u32(8), ...out]);
  const body = Buffer.concat([Buffer.from('Exif\0\0', 'latin1'), tiff]);
  const len = Buffer.alloc(2);
  len.writeUInt16BE(body.length + 2);
  return Buffer.concat([Buffer.from([0xff, 0xe1]), len, body]);
}

const magick = (args) => execFileSync('convert', args, { maxBuffer: 512 * 1024 * 1024 });

// A JPEG of the given size (a gradient, so it compresses like a photo does not), EXIF after SOI.
// `seed` draws a soft mottled texture between the two colours instead of a gradient.
export function jpegPhoto({ width = 1200, height = 800, exif, quality = 85, from = 'steelblue', to = 'orange', seed } = {}) {
  const fill = seed === undefined ? ['gradient:' + from + '-' + to]
    : ['-seed', String(seed), 'plasma:', '-blur', '0x6', '-colorspace', 'gray', '-colorspace', 'sRGB', '-type', 'TrueColor', '+level-colors', to + ',' + from, '-type', 'TrueColor'];
  const jpg = magick(['-size', width + 'x' + height, ...fill, '-quality', String(quality), 'jpg:-']);
  if (!exif) return jpg;
  return Buffer.concat([jpg.subarray(0, 2), exifSegment(exif), jpg.subarray(2)]);
}

export function pngTransparent({ width = 800, height = 600 } = {}) {
  return magick(['-size', width + 'x' + height, 'xc:none', '-fill', 'red', '-draw', 'rectangle 0,0 ' + Math.floor(width / 2) + ',' + height, 'png32:-']);
}

// An ISO-BMFF file branded HEIC whose contents no browser decodes.
export function heicBytes() {
  const ftyp = Buffer.concat([Buffer.from([0, 0, 0, 24]), Buffer.from('ftypheic\0\0\0\0mif1heic', 'latin1')]);
  return Buffer.concat([ftyp, Buffer.alloc(2048, 7)]);
}

export const hasExifSegment = (buf) => buf.includes(Buffer.from('Exif\0\0', 'latin1'));
