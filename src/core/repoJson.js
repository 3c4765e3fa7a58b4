// JSON files of the site repository: read with their blob sha, written as one commit each.

function fail(status, message) {
  const err = new Error(message);
  err.status = status;
  return err;
}

// {value, sha}, or null when the file does not exist; an unreadable file fails rather than reading as
// empty, so a later save cannot write defaults over it.
export async function readRepoJson(gh, path) {
  const f = await gh.getFile(path);
  if (!f) return null;
  const content = typeof f.content === 'string' ? f.content : '';
  if (!content && Number(f.size) > 0) throw fail(422, 'Could not read ' + path + '; nothing was changed.');
  if (!content.trim()) return { value: undefined, sha: f.sha };
  try {
    return { value: JSON.parse(content), sha: f.sha };
  } catch (err) {
    throw fail(422, path + ' is not valid JSON: ' + err.message);
  }
}

// Two-space indentation and a final line feed; `sha` is the read's (none for a new file).
export async function writeRepoJson(gh, path, value, message, sha) {
  const content = JSON.stringify(value, null, 2) + '\n';
  const { commit } = await gh.putFile(path, content, message, sha || undefined);
  return { commit };
}

export const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
export { fail };
