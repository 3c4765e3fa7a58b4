// Many blob texts in one GraphQL query of the repository host, each blob under its own alias.

// Aliases per query: a few hundred kilobytes of posts per answer, well inside the host's limits.
export const BLOB_BATCH = 100;

const BLOB_FIELDS = '... on Blob { text oid byteSize isTruncated isBinary }';

// GraphQL string literals accept JSON's escapes.
const literal = (s) => JSON.stringify(String(s));

export function blobQuery(owner, repo, shas) {
  const fields = shas.map((sha, i) => 'b' + i + ': object(oid: ' + literal(sha) + ') { ' + BLOB_FIELDS + ' }').join(' ');
  return 'query { repository(owner: ' + literal(owner) + ', name: ' + literal(repo) + ') { ' + fields + ' } }';
}

// The host's own words for a query it would not answer, or null when it answered.
function queryFailure(body) {
  const errors = Array.isArray(body?.errors) ? body.errors : [];
  const whole = errors.filter((e) => !Array.isArray(e?.path) || e.path.length < 2);
  if (body?.data?.repository && !whole.length) return null;
  const first = whole[0] || errors[0];
  return { message: String(first?.message || 'GitHub answered the query without data'), type: first?.type || null };
}

// body: the query's JSON answer for `shas`. Answers {failed: {message, type}} when the query as a whole
// failed, else {texts: sha -> text} for every blob the answer holds in full; the rest need the blob read.
export function blobAnswers(body, shas) {
  const failed = queryFailure(body);
  if (failed) return { failed };
  const repo = body.data.repository;
  const texts = new Map();
  shas.forEach((sha, i) => {
    const b = repo['b' + i];
    if (b && typeof b.text === 'string' && !b.isTruncated && !b.isBinary && (!b.oid || b.oid === sha)) texts.set(sha, b.text);
  });
  return { texts };
}

// Files of a branch by path in one query, as they stand at one commit of it.
export function fileQuery(owner, repo, branch, paths) {
  const fields = paths.map((p, i) => 'f' + i + ': object(expression: ' + literal(branch + ':' + p) + ') { __typename ' + BLOB_FIELDS + ' }').join(' ');
  return 'query { repository(owner: ' + literal(owner) + ', name: ' + literal(repo) + ') { ' + fields + ' } }';
}

// body: the query's JSON answer for `paths`. Answers null when the query as a whole failed, else
// path -> {sha, content, size} for each file the answer holds in full and null for each path with
// nothing at it; a path left out (binary, too long, not a file, or its field failed) needs another read.
export function fileAnswers(body, paths) {
  if (queryFailure(body)) return null;
  const repo = body.data.repository;
  const failed = new Set((Array.isArray(body.errors) ? body.errors : []).map((e) => (Array.isArray(e?.path) ? e.path[1] : null)));
  const out = new Map();
  paths.forEach((p, i) => {
    const key = 'f' + i;
    const o = repo[key];
    if (failed.has(key) || o === undefined) return;
    if (o === null) out.set(p, null);
    else if (o.__typename === 'Blob' && typeof o.text === 'string' && typeof o.oid === 'string' && !o.isTruncated && !o.isBinary) {
      out.set(p, { sha: o.oid, content: o.text, size: Number(o.byteSize) || 0 });
    }
  });
  return out;
}
