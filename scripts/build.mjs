// Web build: engine bundle, app page with its inline UI script, static site.
import { build } from 'esbuild';
import { cp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const dist = join(root, 'dist');
const services = JSON.parse(await readFile(join(root, 'config/services.json'), 'utf8'));
const stamp = process.env.VELLUMRY_BUILD || '';

const define = {
  __SERVICES__: JSON.stringify(services),
};

await rm(dist, { recursive: true, force: true });
await mkdir(join(dist, 'app'), { recursive: true });

if (existsSync(join(root, 'site'))) await cp(join(root, 'site'), dist, { recursive: true });

await build({
  entryPoints: [join(root, 'src/app/main.js')],
  outfile: join(dist, 'studio.js'),
  bundle: true,
  format: 'esm',
  target: 'es2022',
  minify: true,
  legalComments: 'none',
  define,
});

const ui = await build({
  entryPoints: [join(root, 'app/ui/main.js')],
  bundle: true,
  write: false,
  format: 'esm',
  target: 'es2022',
  minify: true,
  legalComments: 'none',
  external: ['/resize.js', '/darkroom-upload.js', '/stt.js'],
  define,
});
const uiCode = ui.outputFiles[0].text.replace(/<\/script/gi, '<\\/script');

let page = await readFile(join(root, 'app/index.html'), 'utf8');
page = page
  .replace('__BUILD_STAMP__', JSON.stringify(stamp).slice(1, -1))
  .replace('<!-- UI -->', () => `<script type="module">${uiCode}</script>`);
await writeFile(join(dist, 'app/index.html'), page);

console.log('built dist/');
