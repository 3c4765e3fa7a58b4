// Web build: engine bundle, app page with its inline UI script, static site, icons and fonts.
import { build } from 'esbuild';
import { copyFile, cp, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeAppIcons } from './appIcons.mjs';
import { withLiveWidget } from './liveWidget.mjs';
import { stampServiceWorker } from './swStamp.mjs';
import { buildEmoji } from './emoji.mjs';
import { writeOgImage } from './ogImage.mjs';
import { writeLicences } from './licences.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const dist = join(root, 'dist');
const modules = join(root, 'node_modules');
const services = JSON.parse(await readFile(join(root, 'config/services.json'), 'utf8'));
const stamp = process.env.VELLUMRY_BUILD || '';

const define = {
  __SERVICES__: JSON.stringify(services),
};

// The app's fonts: one variable latin file per family, with their faces in /fonts/fonts.css.
export const FONTS = [
  { family: 'Inter', pkg: '@fontsource-variable/inter', file: 'inter', weights: '100 900' },
  { family: 'Space Grotesk', pkg: '@fontsource-variable/space-grotesk', file: 'space-grotesk', weights: '300 700' },
];

async function copyFonts() {
  await mkdir(join(dist, 'fonts'), { recursive: true });
  const faces = [];
  for (const f of FONTS) {
    const name = f.file + '.woff2';
    await copyFile(join(modules, f.pkg, 'files', f.file + '-latin-wght-normal.woff2'), join(dist, 'fonts', name));
    faces.push(`@font-face{font-family:'${f.family}';font-style:normal;font-weight:${f.weights};font-display:swap;src:url(/fonts/${name}) format('woff2')}`);
  }
  await writeFile(join(dist, 'fonts/fonts.css'), faces.join('\n') + '\n');
}

// The blog themes' fonts: the listed static weights of each family, its licence, and /themes-css/fonts.css.
export const THEME_FONTS = [
  { family: 'Fraunces', pkg: 'fraunces', faces: ['400', '600', '700', '900', '400-italic', '900-italic'] },
  { family: 'Newsreader', pkg: 'newsreader', faces: ['400', '600', '400-italic', '600-italic'] },
  { family: 'Fredoka', pkg: 'fredoka', faces: ['400', '500', '600', '700'] },
  { family: 'Atkinson Hyperlegible', pkg: 'atkinson-hyperlegible', faces: ['400', '700', '400-italic'] },
];

async function copyThemeFonts() {
  const out = join(dist, 'themes-css/fonts');
  await mkdir(out, { recursive: true });
  const faces = [];
  for (const f of THEME_FONTS) {
    const dir = join(modules, '@fontsource', f.pkg);
    await copyFile(join(dir, 'LICENSE'), join(out, f.pkg + '-OFL.txt'));
    for (const face of f.faces) {
      const [weight, style = 'normal'] = face.split('-');
      const name = f.pkg + '-' + weight + (style === 'italic' ? '-italic' : '') + '.woff2';
      await copyFile(join(dir, 'files', f.pkg + '-latin-' + weight + '-' + style + '.woff2'), join(out, name));
      faces.push(`@font-face{font-family:'${f.family}';font-style:${style};font-weight:${weight};font-display:swap;src:url(/themes-css/fonts/${name}) format('woff2')}`);
    }
  }
  // global.css names the app's variable fonts; these resolve them to the app's own files
  faces.push("@font-face{font-family:'Space Grotesk Variable';font-style:normal;font-weight:500 700;font-display:swap;src:url(/fonts/space-grotesk.woff2) format('woff2')}");
  faces.push("@font-face{font-family:'Inter Variable';font-style:normal;font-weight:400 600;font-display:swap;src:url(/fonts/inter.woff2) format('woff2')}");
  await writeFile(join(dist, 'themes-css/fonts.css'), faces.join('\n') + '\n');
}

// The speech runtime the recogniser worker imports: the pipeline package and the ONNX runtime files it loads.
export const SPEECH_RUNTIME = [
  ['@huggingface/transformers/dist/transformers.min.js', 'transformers.min.js'],
  ['onnxruntime-web/dist/ort-wasm-simd-threaded.asyncify.mjs', 'ort-wasm-simd-threaded.asyncify.mjs'],
  ['onnxruntime-web/dist/ort-wasm-simd-threaded.asyncify.wasm', 'ort-wasm-simd-threaded.asyncify.wasm'],
];

// The speech model is not in the repository: when its files are put in app/models/, they ship from there.
async function copySpeechRuntime() {
  const out = join(dist, 'app/vendor/stt');
  await mkdir(out, { recursive: true });
  await Promise.all(SPEECH_RUNTIME.map(([from, name]) => copyFile(join(modules, from), join(out, name))));
  const models = join(root, 'app/models');
  if (existsSync(models)) await cp(models, join(dist, 'app/models'), { recursive: true });
}

const escAttr = (v) => String(v).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

// A symbol referenced from another document inherits nothing from the sprite's root, so each carries its stroke.
const STROKE = ' fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"';

// Every outline icon as a symbol "ti-" + name of one sprite, and the index {n, c, t} the pickers search.
async function buildIcons(pageNames) {
  const dir = join(modules, '@tabler/icons');
  const nodes = JSON.parse(await readFile(join(dir, 'tabler-nodes-outline.json'), 'utf8'));
  const meta = JSON.parse(await readFile(join(dir, 'icons.json'), 'utf8'));
  const symbols = [];
  const pageSymbols = [];
  const index = [];
  for (const name of Object.keys(nodes).sort()) {
    if (!/^[a-z0-9-]+$/.test(name)) continue;
    const inner = nodes[name]
      .map(([tag, attrs]) => '<' + tag + Object.entries(attrs).map(([k, v]) => ' ' + k + '="' + escAttr(v) + '"').join('') + '/>')
      .join('');
    const symbol = '<symbol id="ti-' + name + '" viewBox="0 0 24 24"' + STROKE + '>' + inner + '</symbol>';
    symbols.push(symbol);
    if (pageNames.has(name)) pageSymbols.push(symbol);
    const m = meta[name] || {};
    index.push({ n: name, c: m.category || '', t: (m.tags || []).map(String).join(' ') });
  }
  const sprite = '<svg xmlns="http://www.w3.org/2000/svg">' + symbols.join('') + '</svg>\n';
  await writeFile(join(dist, 'icons-sprite.svg'), sprite);
  await writeFile(join(dist, 'icons-manifest.json'), JSON.stringify(index));
  const missing = [...pageNames].filter((n) => !nodes[n]);
  if (missing.length) throw new Error('the page uses icons the sprite lacks: ' + missing.join(', '));
  const pageSprite = '<svg id="ti-sprite" width="0" height="0" style="position:absolute" aria-hidden="true" focusable="false">' + pageSymbols.join('') + '</svg>';
  return { count: index.length, pageSprite };
}

// The icons the page draws itself ("#ti-" + name in the page and its UI modules) live in the page.
async function pageIconNames(pageText) {
  const names = new Set();
  const scan = (text) => { for (const m of text.matchAll(/#ti-([a-z0-9-]+)/g)) names.add(m[1]); };
  scan(pageText);
  const uiDir = join(root, 'app/ui');
  for (const f of await readdir(uiDir, { recursive: true })) {
    if (f.endsWith('.js')) scan(await readFile(join(uiDir, f), 'utf8'));
  }
  return names;
}

await rm(dist, { recursive: true, force: true });
await mkdir(join(dist, 'app'), { recursive: true });

if (existsSync(join(root, 'site'))) {
  await cp(join(root, 'site'), dist, { recursive: true });
  const features = join(dist, 'features.html');
  await writeFile(features, withLiveWidget(await readFile(features, 'utf8')));
}

const common = { bundle: true, format: 'esm', target: 'es2022', minify: true, legalComments: 'none', define };
const split = { ...common, splitting: true, metafile: true };

// An output file of a build as a site path ("/chunks/x.js"), and all of a build's.
const sitePath = (file) => '/' + relative(dist, join(root, file)).split(sep).join('/');
const sitePaths = (result) => Object.keys(result.metafile.outputs).map(sitePath);

// The engine: studio.js holds start-up; every module it imports dynamically is a hashed chunk.
const engineBuild = () => build({
  ...split,
  entryPoints: { studio: join(root, 'src/app/main.js') },
  outdir: dist,
  entryNames: '[name]',
  chunkNames: 'chunks/[name]-[hash]',
});

// Screen chunks: every app/ui/<screen>/index.js. Screens take the shell's helpers from their mount
// context, so the only UI modules they may import are their own and the stateless ones in app/ui/lib.
async function screensBuild() {
  const uiDir = join(root, 'app/ui');
  const names = [];
  for (const e of await readdir(uiDir, { withFileTypes: true })) {
    if (e.isDirectory() && e.name !== 'lib' && existsSync(join(uiDir, e.name, 'index.js'))) names.push(e.name);
  }
  const result = await build({
    ...split,
    entryPoints: Object.fromEntries(names.map((n) => [n, join(uiDir, n, 'index.js')])),
    outdir: join(dist, 'app/ui'),
    entryNames: '[name]-[hash]',
    chunkNames: 'shared-[hash]',
    external: PAGE_EXTERNAL,
  });
  const stray = Object.keys(result.metafile.inputs)
    .filter((f) => f.startsWith('app/ui/') && !names.some((n) => f.startsWith('app/ui/' + n + '/')) && !f.startsWith('app/ui/lib/'));
  if (stray.length) throw new Error('screens import shell modules (pass them through the mount context): ' + stray.join(', '));
  const chunks = {};
  for (const [file, out] of Object.entries(result.metafile.outputs)) {
    const name = out.entryPoint && names.find((n) => out.entryPoint === 'app/ui/' + n + '/index.js');
    if (name) chunks[name] = sitePath(file);
  }
  return { result, chunks };
}

// The page-side media modules at the site root, the EXIF reader they load, and our GIF writer.
export const PAGE_MODULES = {
  'resize.js': 'src/lib/media/resize.js',
  'resize-worker.js': 'src/lib/media/resizeWorker.js',
  'darkroom-upload.js': 'src/lib/media/darkroomUpload.js',
  'vendor/gifenc.esm.js': 'src/lib/gif/encode.js',
};
const PAGE_EXTERNAL = ['/resize.js', '/darkroom-upload.js', '/stt.js', '/vendor/exifr.esm.js', '/vendor/gifenc.esm.js'];

async function pageModules() {
  await mkdir(join(dist, 'vendor'), { recursive: true });
  await copyFile(join(modules, 'exifr/dist/full.esm.mjs'), join(dist, 'vendor/exifr.esm.js'));
  await Promise.all(Object.entries(PAGE_MODULES).map(([out, src]) => build({
    ...common, entryPoints: [join(root, src)], outfile: join(dist, out), external: PAGE_EXTERNAL,
  })));
}

await pageModules();

let page = await readFile(join(root, 'app/index.html'), 'utf8');
const [icons, engine, screens] = await Promise.all([
  buildIcons(await pageIconNames(page)),
  engineBuild(),
  screensBuild(),
  // the page-side dictation module the UI imports as /stt.js, and its recogniser worker
  build({ ...common, entryPoints: [join(root, 'src/stt.js')], outfile: join(dist, 'stt.js') }),
  build({ ...common, entryPoints: [join(root, 'src/stt-worker.js')], outfile: join(dist, 'stt-worker.js'), external: ['/app/vendor/stt/*'] }),
  copySpeechRuntime(),
  copyFonts(),
  copyThemeFonts(),
  buildEmoji(dist, modules),
  writeOgImage(dist),
]);
await writeLicences(dist, modules);
const ui = await build({
  ...common,
  define: { ...define, __SCREEN_CHUNKS__: JSON.stringify(screens.chunks) },
  entryPoints: [join(root, 'app/ui/main.js')],
  write: false,
  external: PAGE_EXTERNAL,
});
const uiCode = ui.outputFiles[0].text.replace(/<\/script/gi, '<\\/script');

page = page
  .replace('<!-- ICONS -->', () => icons.pageSprite)
  .replace('__BUILD_STAMP__', () => JSON.stringify(stamp).slice(1, -1).replace(/'/g, "\\'").replace(/</g, '\\u003c'))
  .replace('<!-- UI -->', () => `<script type="module">${uiCode}</script>`);
await writeFile(join(dist, 'app/index.html'), page);

// Every code chunk, for the offline shell (studio.js is listed there already).
export const CHUNKS = [...sitePaths(engine), ...sitePaths(screens.result)].filter((p) => p !== '/studio.js').sort();

// Offline shell: the app icons, then the service worker's cache names from the files it caches.
async function offlineShell() {
  await writeAppIcons(dist);
  if (!existsSync(join(dist, 'sw.js'))) return;
  const sw = await stampServiceWorker(dist, { chunks: CHUNKS });
  if (sw.missing.length) console.warn('sw.js: shell files not in this build, left out of the offline shell: ' + sw.missing.join(', '));
}
await offlineShell();

console.log('built dist/ (' + icons.count + ' icons, ' + CHUNKS.length + ' chunks)');
