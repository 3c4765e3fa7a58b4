// Colour emoji for the glyph picker: one SVG per emoji under dist/emoji/ and the index
// /emoji-manifest.json [{n, c, e, t}], from the Twemoji pictures (by code point) and the
// emojibase groups and names. Skin-tone variants and the component group are left out.
import { copyFile, mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

const GROUPS = {
  'smileys-emotion': 'Smileys & Emotion', 'people-body': 'People & Body', 'animals-nature': 'Animals & Nature',
  'food-drink': 'Food & Drink', 'travel-places': 'Travel & Places', activities: 'Activities', objects: 'Objects',
  symbols: 'Symbols', flags: 'Flags',
};

export const ATTRIBUTION = 'Emoji graphics by Twemoji (https://github.com/jdecked/twemoji), licensed CC-BY 4.0 '
  + '(https://creativecommons.org/licenses/by/4.0/). Names and groups from emojibase-data (MIT).\n';

// The picture's file name as the picture set names it: code points in lower-case hex without
// leading zeros, the variation selector dropped unless the sequence joins with U+200D.
export function twemojiFile(hexcode) {
  const points = String(hexcode).toLowerCase().split('-').map((p) => parseInt(p, 16).toString(16));
  const keep = points.includes('200d') ? points : points.filter((p) => p !== 'fe0f');
  return keep.join('-');
}

// "flag: Côte d’Ivoire" -> "flag_cote_divoire": lower case, letters and digits joined by "_".
export function emojiName(label) {
  return String(label).replace(/#/g, ' number sign ').replace(/\*/g, ' asterisk ').normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
    .replace(/[’'.]/g, '').replace(/[^a-z0-9]+/g, '_').replace(/^_+|_+$/g, '');
}

export function emojiIndex(data, groupKeys, pictures) {
  const out = [];
  const taken = new Set();
  for (const e of data) {
    const key = groupKeys[e.group];
    if (!GROUPS[key]) continue; // components, and the regional indicators that have no group
    const file = twemojiFile(e.hexcode);
    if (!pictures.has(file)) continue;
    let n = emojiName(e.label) || file.replace(/-/g, '_');
    if (taken.has(n)) n += '_' + file.replace(/-/g, '_');
    taken.add(n);
    out.push({ n, c: GROUPS[key], e: e.emoji, t: e.label, file, order: e.order ?? 0 });
  }
  out.sort((a, b) => a.order - b.order);
  return out;
}

export async function buildEmoji(dist, modules) {
  const svgDir = join(modules, '@twemoji/svg');
  const data = JSON.parse(await readFile(join(modules, 'emojibase-data/en/data.json'), 'utf8'));
  const { groups } = JSON.parse(await readFile(join(modules, 'emojibase-data/meta/groups.json'), 'utf8'));
  const pictures = new Set((await readdir(svgDir)).filter((f) => f.endsWith('.svg')).map((f) => f.slice(0, -4)));
  const index = emojiIndex(data, groups, pictures);
  const out = join(dist, 'emoji');
  await mkdir(out, { recursive: true });
  await Promise.all(index.map((r) => copyFile(join(svgDir, r.file + '.svg'), join(out, r.n + '.svg'))));
  await writeFile(join(out, 'LICENSE.txt'), ATTRIBUTION);
  await writeFile(join(dist, 'emoji-manifest.json'), JSON.stringify(index.map(({ n, c, e, t }) => ({ n, c, e, t }))));
  return index.length;
}
