// The third-party assets the build ships, with their licences: the fonts' licence files beside the
// fonts, and one list of everything with each licence text, /THIRD-PARTY-LICENSES.txt.
import { copyFile, readFile, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

const OFL = 'SIL Open Font License 1.1';
const appFont = (file, family, role) => ['@fontsource-variable/' + file, family + ', the app ' + role + ' (/fonts/' + file + '.woff2)', OFL, '/fonts/' + file + '-OFL.txt'];
const themeFont = (pkg, family) => ['@fontsource/' + pkg, family + ', a blog-theme font (/themes-css/fonts/)', OFL, '/themes-css/fonts/' + pkg + '-OFL.txt'];

// [package, what ships, licence, where its notice is served]
export const THIRD_PARTY = [
  appFont('inter', 'Inter', 'font'),
  appFont('space-grotesk', 'Space Grotesk', 'display font'),
  themeFont('fraunces', 'Fraunces'),
  themeFont('newsreader', 'Newsreader'),
  themeFont('fredoka', 'Fredoka'),
  themeFont('atkinson-hyperlegible', 'Atkinson Hyperlegible'),
  ['@twemoji/svg', 'Twemoji colour emoji pictures (/emoji/)', 'CC-BY 4.0 (graphics), MIT (code)', '/emoji/LICENSE.txt'],
  ['emojibase-data', 'emoji names and groups (/emoji-manifest.json)', 'MIT', ''],
  ['@tabler/icons', 'Tabler outline icons (/icons-sprite.svg, /icons-manifest.json)', 'MIT', ''],
  ['dompurify', 'HTML sanitiser, bundled in /studio.js', 'Apache-2.0 or MPL-2.0', ''],
  ['aws4fetch', 'request signing for object storage, bundled in /studio.js', 'MIT', ''],
  ['tldts', 'domain parsing, bundled in /studio.js', 'MIT', ''],
  ['yaml', 'front-matter reader, in the chunks that read posts', 'ISC', ''],
  ['exifr', 'EXIF reader (/vendor/exifr.esm.js)', 'MIT', ''],
  ['@huggingface/transformers', 'speech-recognition pipeline (/app/vendor/stt/)', 'Apache-2.0', ''],
  ['onnxruntime-web', 'ONNX runtime for WebAssembly (/app/vendor/stt/)', 'MIT', ''],
];

export const FONT_LICENCES = [
  ['@fontsource-variable/inter', 'inter-OFL.txt'],
  ['@fontsource-variable/space-grotesk', 'space-grotesk-OFL.txt'],
];

const LICENCE_FILES = ['LICENSE', 'LICENSE.md', 'LICENSE.txt', 'license', 'LICENCE'];

async function licenceText(dir) {
  const file = LICENCE_FILES.find((f) => existsSync(join(dir, f)));
  return file ? (await readFile(join(dir, file), 'utf8')).trim() : '';
}

export async function writeLicences(dist, modules) {
  await Promise.all(FONT_LICENCES.map(([pkg, name]) => copyFile(join(modules, pkg, 'LICENSE'), join(dist, 'fonts', name))));
  const parts = ['Third-party assets shipped with Vellumry, each with its licence.', ''];
  for (const [pkg, what, licence, notice] of THIRD_PARTY) {
    const dir = join(modules, pkg);
    const { version } = JSON.parse(await readFile(join(dir, 'package.json'), 'utf8'));
    const text = await licenceText(dir);
    parts.push('='.repeat(72), pkg + ' ' + version, what, 'Licence: ' + licence + (notice ? ' (also at ' + notice + ')' : ''), '');
    parts.push(text || 'The package ships no licence file; its package metadata names the ' + licence + ' licence.', '');
  }
  await writeFile(join(dist, 'THIRD-PARTY-LICENSES.txt'), parts.join('\n'));
}
