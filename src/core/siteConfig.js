// The blog's site settings: src/data/site.json, a SiteConfig object; members the studio does not
// write are carried through unchanged. `site` bundles these with the topics for the router.
import { readRepoJson, writeRepoJson, isPlainObject, fail } from './repoJson.js';
import { getTopicsConfig, putTopicsConfig } from './topicsConfig.js';

export const SITE_PATH = 'src/data/site.json';
export const SITE_MESSAGE = 'studio: update site settings';

// {data, sha, stored}; a missing file reads as {data: {}, sha: null}; `nav` is always a list and `core`
// text in `data`, while `stored` is the file's object as written, for a save that changes only some members.
export async function getSiteConfig(gh) {
  const read = await readRepoJson(gh, SITE_PATH);
  if (!read) return { data: {}, sha: null };
  const value = read.value === undefined ? {} : read.value;
  if (!isPlainObject(value)) throw fail(422, SITE_PATH + ' must hold a JSON object; nothing was changed.');
  const data = { ...value };
  if (!Array.isArray(data.nav)) data.nav = [];
  if (typeof data.core !== 'string') data.core = '';
  return { data, sha: read.sha, stored: value };
}

export async function putSiteConfig(gh, data, sha) {
  if (!isPlainObject(data)) throw fail(400, 'Site settings must be a JSON object; nothing was saved.');
  return writeRepoJson(gh, SITE_PATH, data, SITE_MESSAGE, sha);
}

export { getTopicsConfig, putTopicsConfig };

export const site = Object.freeze({ getSiteConfig, putSiteConfig, getTopicsConfig, putTopicsConfig });
