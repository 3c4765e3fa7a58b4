// What an edit of a post was based on: the blob shas of the post's own files when the author opened
// it (or last wrote it from the editor), and the check that stops a write when someone changed them since.

export const POST_CHANGED = 'POST_CHANGED';
export const BASE_KEYS = ['post', 'sidecar'];

const SHA = /^[0-9a-f]{40}$/i;
const FILE_NAMES = { post: 'the post file', sidecar: 'its block file' };
const KIND_WORDS = { changed: 'was changed', appeared: 'was created', vanished: 'was deleted' };

// A base as a request carries it: each known key a blob sha or null (the file did not exist).
// Keys left out are not checked; anything else reads as no base at all.
export function baseOf(value) {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const out = {};
  for (const key of BASE_KEYS) {
    if (!(key in value)) continue;
    const v = value[key];
    if (v === null) out[key] = null;
    else if (typeof v === 'string' && SHA.test(v)) out[key] = v.toLowerCase();
    else return undefined;
  }
  return Object.keys(out).length ? out : undefined;
}

// Which of the base's files differ from what is there now.
export function changesFrom(base, current) {
  const out = [];
  for (const key of BASE_KEYS) {
    if (!base || !(key in base)) continue;
    const was = base[key] ?? null;
    const now = current?.[key] ?? null;
    if (was === now) continue;
    out.push({ file: key, kind: was === null ? 'appeared' : now === null ? 'vanished' : 'changed' });
  }
  return out;
}

// "the post file (src/…/x.md) was changed" and the like, joined.
export function describeChanges(changes, paths = {}) {
  return changes.map((c) => FILE_NAMES[c.file] + (paths[c.file] ? ' (' + paths[c.file] + ')' : '') + ' ' + KIND_WORDS[c.kind]).join(' and ');
}

export function postChangedError(slug, changes, current, paths) {
  const err = new Error('“' + slug + '” changed on GitHub since it was read here: ' + describeChanges(changes, paths)
    + '. Nothing was written.');
  err.status = 409;
  err.code = POST_CHANGED;
  err.slug = slug;
  err.changes = changes;
  err.current = current;
  return err;
}

// gh: the repository client; paths: {post, sidecar} of the slug.
export function makeBaseCheck(gh) {
  // files: path -> blob sha at `ref` when the caller already listed it (a missing path: no file)
  async function readBase(paths, keys, ref, files) {
    const out = {};
    for (const key of keys) out[key] = files ? files.get(paths[key]) ?? null : await gh.fileSha(paths[key], ref);
    return out;
  }

  // Throws POST_CHANGED when a file of the base differs at `ref` (a commit sha; the branch when left out).
  // writing: the blob shas the commit writes; a file that already holds them (an earlier attempt of
  // this very commit landed) is no conflict. files: see readBase.
  async function guard(slug, paths, base, ref, writing = {}, files = null) {
    if (!base) return;
    const keys = BASE_KEYS.filter((k) => k in base);
    const current = await readBase(paths, keys, ref, files);
    const changes = changesFrom(base, current).filter((c) => !(typeof writing[c.file] === 'string' && writing[c.file] === current[c.file]));
    if (!changes.length) return;
    for (const c of changes) {
      if (typeof gh.lastCommitTime !== 'function') break;
      try {
        const at = await gh.lastCommitTime(paths[c.file], ref);
        if (Number.isFinite(at)) c.at = new Date(at).toISOString();
      } catch {}
    }
    throw postChangedError(slug, changes, current, paths);
  }

  return { guard, readBase };
}
