import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { readShell, speechDigits, speechPins, stampServiceWorker } from '../../scripts/swStamp.mjs';
import { APP_ICONS, drawIcon } from '../../scripts/appIcons.mjs';
import { OG_SIZE, drawOgImage, stripSwatches, swatchRects } from '../../scripts/ogImage.mjs';
import { BAKED_CATALOGUE } from '../../src/core/themeCatalogue.js';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SW = await readFile(join(root, 'site/sw.js'), 'utf8');

test('the shell list: the boot files in order, each once', () => {
  const shell = readShell(SW);
  assert.deepEqual(shell.slice(0, 8), ['/app', '/app/index.html', '/manifest.json', '/icon.svg', '/icon-192.png', '/icon-512.png', '/apple-touch-icon.png', '/studio.js']);
  assert.equal(new Set(shell).size, shell.length);
  for (const p of ['/stt.js', '/stt-worker.js', '/preview.css', '/icons-sprite.svg', '/fonts/inter.woff2', '/fonts/space-grotesk.woff2', '/fonts/fonts.css']) assert.ok(shell.includes(p), p);
  assert.ok(!shell.some((p) => p.startsWith('/app/vendor/stt/') || p.startsWith('/app/models/')), 'speech files stay out of the shell');
  assert.match(SW, /const CACHE = 'vellumry-dev';/);
  assert.match(SW, /const STT_CACHE = 'vellumry-stt-dev';/);
});

async function site(t, files) {
  const dir = await mkdtemp(join(tmpdir(), 'vellumry-sw-'));
  t.after(() => rm(dir, { recursive: true, force: true }));
  await writeFile(join(dir, 'sw.js'), SW);
  for (const [path, body] of Object.entries(files)) {
    await mkdir(dirname(join(dir, path)), { recursive: true });
    await writeFile(join(dir, path), body);
  }
  return dir;
}

async function stampOf(t, files) {
  const dir = await site(t, files);
  const result = await stampServiceWorker(dir);
  const text = await readFile(join(dir, 'sw.js'), 'utf8');
  return { ...result, text };
}

test('the build stamps both cache names from content: any shell or speech change gives a new name', async (t) => {
  const shellFiles = Object.fromEntries(readShell(SW).filter((p) => p !== '/app').map((p) => [p, 'bytes of ' + p]));
  const base = await stampOf(t, shellFiles);
  assert.match(base.cache, /^vellumry-[0-9a-f]{8}$/);
  assert.match(base.sttCache, /^vellumry-stt-[0-9a-f]{8}$/);
  assert.deepEqual(base.missing, []);
  assert.ok(base.text.includes(`const CACHE = '${base.cache}';`) && base.text.includes(`const STT_CACHE = '${base.sttCache}';`));
  assert.ok(!base.text.includes('vellumry-dev'));

  const same = await stampOf(t, shellFiles);
  assert.equal(same.cache, base.cache, 'the same files give the same name');

  const engine = await stampOf(t, { ...shellFiles, '/studio.js': 'a new engine' });
  assert.notEqual(engine.cache, base.cache);
  assert.equal(engine.sttCache, base.sttCache, 'a shell change keeps the speech cache');

  const model = await stampOf(t, { ...shellFiles, '/app/models/m/onnx/encoder.onnx': 'new weights' });
  assert.equal(model.cache, base.cache, 'speech files are not shell files');
  assert.notEqual(model.sttCache, base.sttCache);

  const unlisted = await stampOf(t, { ...shellFiles, '/index.html': 'a marketing page' });
  assert.equal(unlisted.cache, base.cache, 'files outside the shell list change nothing');
});

test('shell files missing from the build are reported', async (t) => {
  const { missing } = await stampOf(t, { '/app/index.html': 'page', '/studio.js': 'engine' });
  assert.ok(missing.includes('/preview.css') && missing.includes('/manifest.json'));
  assert.ok(!missing.includes('/app') && !missing.includes('/app/index.html'), '"/app" is served by the folder index');
});

test('speech pins list each speech file with its SHA-256 in path order', async (t) => {
  const dir = await site(t, { '/app/vendor/stt/ort.wasm': 'runtime', '/app/models/m/config.json': '{}' });
  const pins = await speechPins(dir);
  assert.deepEqual(pins, [
    'app/models/m/config.json 44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a',
    'app/vendor/stt/ort.wasm ' + (await import('node:crypto')).createHash('sha256').update('runtime').digest('hex'),
  ]);
  assert.notEqual(speechDigits(pins), speechDigits(pins.slice(1)));
});

test('a sw.js without its shell markers stops the build', async (t) => {
  assert.throws(() => readShell('const SHELL = [];'), /no SHELL list/);
});

test('the web manifest has exactly its members, with two-space indentation', async () => {
  const text = await readFile(join(root, 'site/manifest.json'), 'utf8');
  const m = JSON.parse(text);
  assert.equal(text, JSON.stringify(m, null, 2) + '\n');
  assert.deepEqual(Object.keys(m), ['name', 'short_name', 'description', 'id', 'start_url', 'scope', 'display', 'background_color', 'theme_color', 'orientation', 'icons']);
  assert.deepEqual(m, {
    name: 'Vellumry', short_name: 'Vellumry', description: 'Capture an idea, draft a post, publish.', id: '/', start_url: '/app', scope: '/app',
    display: 'standalone', background_color: '#04060c', theme_color: '#04060c', orientation: 'any',
    icons: [
      { src: '/icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
      { src: '/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
      { src: '/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
      { src: '/icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
    ],
  });
  assert.match(await readFile(join(root, 'site/icon.svg'), 'utf8'), /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" viewBox="0 0 512 512">/);
});

// The PNG's header and pixels, read back with zlib.
function readPng(buf) {
  assert.deepEqual([...buf.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const width = buf.readUInt32BE(16);
  const height = buf.readUInt32BE(20);
  let at = 8;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') idat.push(buf.subarray(at + 8, at + 8 + len));
    at += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const px = (x, y) => [...raw.subarray(y * (width * 3 + 1) + 1 + x * 3, y * (width * 3 + 1) + 4 + x * 3)];
  return { width, height, rawLength: raw.length, px };
}

test('the PNG icons have their sizes, a full-bleed background and the mark in the middle', () => {
  assert.deepEqual(APP_ICONS.map(([n, s]) => n + ':' + s), ['icon-192.png:192', 'icon-512.png:512', 'apple-touch-icon.png:180']);
  const icon = readPng(drawIcon(192));
  assert.equal(icon.width, 192);
  assert.equal(icon.height, 192);
  assert.equal(icon.rawLength, 192 * (192 * 3 + 1));
  assert.deepEqual(icon.px(0, 0), [0x0b, 0x11, 0x20]);
  assert.deepEqual(icon.px(96, 110), [0x64, 0xc6, 0xd3], 'the stroke of the V');
});

test('the share image: 1200 × 630, one swatch per theme of the home strip in its own colours', async () => {
  const swatches = stripSwatches(await readFile(join(root, 'site/index.html'), 'utf8'));
  assert.deepEqual(swatches.map((w) => w.id), BAKED_CATALOGUE.themes.map((t) => t.id));
  assert.deepEqual(swatches[0], { id: 'observatory', name: 'Observatory', bg: [0x04, 0x06, 0x0c], ink: [0xf4, 0xf7, 0xfd], accent: [0x22, 0xd3, 0xee] });
  const png = readPng(drawOgImage(swatches));
  assert.deepEqual([png.width, png.height], [OG_SIZE.width, OG_SIZE.height]);
  assert.deepEqual([png.width, png.height], [1200, 630]);
  assert.deepEqual(png.px(2, 2), [0x0b, 0x11, 0x20]);
  const rects = swatchRects(swatches.length);
  swatches.forEach((w, i) => {
    const r = rects[i];
    assert.ok(r.x0 >= 0 && r.y0 >= 0 && r.x0 + r.w <= 1200 && r.y0 + r.h <= 630, w.id + ' inside the image');
    assert.deepEqual(png.px(Math.round(r.x0 + r.w - 12), Math.round(r.y0 + r.h / 2)), w.bg, w.id + ' background');
    assert.deepEqual(png.px(Math.round(r.x0 + 26), Math.round(r.y0 + r.h / 2)), w.accent, w.id + ' dot');
  });
  assert.deepEqual(stripSwatches('<p>no strip</p>'), []);
});
