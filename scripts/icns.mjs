// The host's Apple icon set, native/icons/icon.icns, written from the host's PNG icons. The ICNS
// container is "icns" and its total length, then one chunk per image: a four-letter type, the
// chunk's length (header included) and a PNG file, all lengths big-endian.
import { readFile, writeFile, mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const ICON_DIR = join(root, 'native/icons');

// [type, source PNG, pixel size]: 32 (and 16 at double density), 128, and 128 at double density (256).
export const ICNS_ENTRIES = [
  ['icp5', '32x32.png', 32],
  ['ic11', '32x32.png', 32],
  ['ic07', '128x128.png', 128],
  ['ic08', '128x128@2x.png', 256],
  ['ic13', '128x128@2x.png', 256],
];

const pngSize = (png) => {
  if (png.toString('latin1', 1, 4) !== 'PNG') throw new Error('not a PNG file');
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
};

export function encodeIcns(images) {
  const chunks = images.map(([type, png]) => {
    const head = Buffer.alloc(8);
    head.write(type, 0, 'latin1');
    head.writeUInt32BE(8 + png.length, 4);
    return Buffer.concat([head, png]);
  });
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'latin1');
  head.writeUInt32BE(8 + chunks.reduce((n, c) => n + c.length, 0), 4);
  return Buffer.concat([head, ...chunks]);
}

export async function buildIcns(dir = ICON_DIR) {
  const images = [];
  for (const [type, file, size] of ICNS_ENTRIES) {
    const png = await readFile(join(dir, file));
    const [w, h] = pngSize(png);
    if (w !== size || h !== size) throw new Error(`${file} is ${w} × ${h}, ${type} needs ${size} × ${size}`);
    images.push([type, png]);
  }
  return encodeIcns(images);
}

// node scripts/icns.mjs [output]: writes the icon set (by default into native/icons).
if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out = process.argv[2] || join(ICON_DIR, 'icon.icns');
  await mkdir(dirname(out), { recursive: true });
  await writeFile(out, await buildIcns());
}
