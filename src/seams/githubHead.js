// What a commit needs to know of the branch's head, in one GraphQL query of the repository host: the
// head's root tree and the blob ids of a few named files and of the files directly inside a few folders.
// Its size follows the files asked about, not the size of the repository.

const literal = (s) => JSON.stringify(String(s));

// commit: the head commit's sha; paths: files; dirs: folders (repository-relative, no leading "/").
export function headQuery(owner, repo, commit, { paths = [], dirs = [] } = {}) {
  const at = (path) => literal(commit + ':' + path);
  const fields = [
    'head: object(oid: ' + literal(commit) + ') { ... on Commit { tree { oid } } }',
    ...paths.map((p, i) => 'f' + i + ': object(expression: ' + at(p) + ') { __typename oid }'),
    ...dirs.map((d, i) => 'd' + i + ': object(expression: ' + at(d) + ') { ... on Tree { entries { name oid type } } }'),
  ];
  return 'query { repository(owner: ' + literal(owner) + ', name: ' + literal(repo) + ') { ' + fields.join(' ') + ' } }';
}

// body: the query's JSON answer. Answers {tree, files: path -> blob sha} holding every asked-about file
// that exists (a path missing from it is no file), or null when the answer cannot be trusted whole: any
// error, or no tree for the head.
export function headAnswer(body, { paths = [], dirs = [] } = {}) {
  if (!body || typeof body !== 'object' || (Array.isArray(body.errors) && body.errors.length)) return null;
  const repo = body.data?.repository;
  const tree = repo?.head?.tree?.oid;
  if (typeof tree !== 'string' || !tree) return null;
  const files = new Map();
  paths.forEach((p, i) => {
    const o = repo['f' + i];
    if (o && o.__typename === 'Blob' && typeof o.oid === 'string') files.set(p, o.oid);
  });
  dirs.forEach((d, i) => {
    const entries = repo['d' + i]?.entries;
    for (const e of Array.isArray(entries) ? entries : []) {
      if (e?.type === 'blob' && typeof e.name === 'string' && typeof e.oid === 'string') files.set(d + '/' + e.name, e.oid);
    }
  });
  return { tree, files };
}
