// Stamps the service worker's cache names in dist/sw.js: the shell cache from the shell files' bytes,
// the speech cache from the speech runtime and model files' digests.
import { createHash } from 'node:crypto';
import { readdir, readFile, stat, writeFile } from 'node:fs/promises';
import { join, relative, sep } from 'node:path';

export const SPEECH_DIRS = ['app/vendor/stt', 'app/models'];

export function readShell(swText) {
  const m = /\/\/ SHELL:BEGIN\s*const SHELL = (\[[\s\S]*?\]);\s*\/\/ SHELL:END/.exec(swText);
  if (!m) throw new Error('sw.js has no SHELL list between its markers');
  return JSON.parse(m[1]);
}

// The file a static host serves for a path: the file itself, then ".html", then the folder's index.
async function hostFile(dist, path) {
  const full = join(dist, path);
  for (const candidate of [full, full + '.html', join(full, 'index.html')]) {
    try {
      if ((await stat(candidate)).isFile()) return candidate;
    } catch {}
  }
  return null;
}

const hex8 = (hash) => hash.digest('hex').slice(0, 8);

export async function shellDigits(dist, paths) {
  const hash = createHash('sha256');
  const missing = [];
  for (const p of paths) {
    const file = await hostFile(dist, p);
    hash.update(p + '\0');
    if (file) hash.update(await readFile(file));
    else missing.push(p);
    hash.update('\0');
  }
  return { digits: hex8(hash), missing };
}

async function filesUnder(dir) {
  try {
    const names = await readdir(dir, { recursive: true });
    const files = [];
    for (const n of names) if ((await stat(join(dir, n))).isFile()) files.push(join(dir, n));
    return files;
  } catch {
    return [];
  }
}

// The digest of each speech file, as "path sha256" lines in path order.
export async function speechPins(dist) {
  const lines = [];
  for (const d of SPEECH_DIRS) {
    for (const file of await filesUnder(join(dist, d))) {
      const digest = createHash('sha256').update(await readFile(file)).digest('hex');
      lines.push(relative(dist, file).split(sep).join('/') + ' ' + digest);
    }
  }
  return lines.sort();
}

export function speechDigits(pins) {
  return hex8(createHash('sha256').update(pins.join('\n')));
}

// The shell list as built: the listed files this build has, then the code chunks (paths under
// dist), so the offline app can open every screen. One missing file would fail the whole
// installation, so missing ones are left out of the installed list and reported.
export async function stampServiceWorker(dist, { chunks = [] } = {}) {
  const swPath = join(dist, 'sw.js');
  const text = await readFile(swPath, 'utf8');
  const listed = readShell(text);
  const { missing } = await shellDigits(dist, listed);
  const shell = [...listed.filter((p) => !missing.includes(p)), ...chunks.filter((p) => !listed.includes(p))];
  const { digits } = await shellDigits(dist, shell);
  const cache = 'vellumry-' + digits;
  const sttCache = 'vellumry-stt-' + speechDigits(await speechPins(dist));
  const stamped = text
    .replace(/(\/\/ SHELL:BEGIN\s*const SHELL = )\[[\s\S]*?\](;\s*\/\/ SHELL:END)/, (_, a, b) => a + JSON.stringify(shell, null, 2) + b)
    .replace("const CACHE = 'vellumry-dev';", () => `const CACHE = '${cache}';`)
    .replace("const STT_CACHE = 'vellumry-stt-dev';", () => `const STT_CACHE = '${sttCache}';`);
  if (!stamped.includes(cache) || !stamped.includes(sttCache)) throw new Error('sw.js cache names not found');
  await writeFile(swPath, stamped);
  return { cache, sttCache, missing, shell };
}
