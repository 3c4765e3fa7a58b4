// Copies the web build and adds the bridge driver to its app page.
//   node build-pages.mjs --dist DIR --out DIR
import { cp, readFile, rm, writeFile } from 'node:fs/promises';
import process from 'node:process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const option = (name) => {
  const at = process.argv.indexOf(name);
  if (at < 0 || !process.argv[at + 1]) throw new Error(`missing ${name}`);
  return process.argv[at + 1];
};
const dist = option('--dist');
const out = option('--out');

await rm(out, { recursive: true, force: true });
await cp(dist, out, { recursive: true });
const pagePath = join(out, 'app/index.html');
const page = await readFile(pagePath, 'utf8');
const tag = '<script type="module" src="/app/bridge-driver.js"></script>\n';
if (!page.includes('</body>')) throw new Error('the app page has no </body>');
await writeFile(pagePath, page.replace('</body>', tag + '</body>'));
await cp(join(here, 'bridge-driver.js'), join(out, 'app/bridge-driver.js'));
