// The blog's topics: src/data/topics.json, an array of TopicEntry.
import { readRepoJson, writeRepoJson, isPlainObject, fail } from './repoJson.js';

export const TOPICS_PATH = 'src/data/topics.json';
export const TOPICS_MESSAGE = 'studio: update topics';

// {data: [TopicEntry], sha}; a missing (or empty) file reads as {data: [], sha: null} (sha kept when the file exists).
export async function getTopicsConfig(gh) {
  const read = await readRepoJson(gh, TOPICS_PATH);
  if (!read) return { data: [], sha: null };
  if (read.value === undefined) return { data: [], sha: read.sha };
  if (!Array.isArray(read.value)) throw fail(422, TOPICS_PATH + ' must hold a list of topics; nothing was changed.');
  return { data: read.value, sha: read.sha };
}

export async function putTopicsConfig(gh, data, sha) {
  if (!Array.isArray(data) || !data.every(isPlainObject)) {
    throw fail(400, 'Topics must be a list of topic records; nothing was saved.');
  }
  return writeRepoJson(gh, TOPICS_PATH, data, TOPICS_MESSAGE, sha);
}
