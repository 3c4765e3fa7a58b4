// The repository host's GraphQL endpoint on loopback: the repository's git objects by expression or oid,
// with the host's answer shape, its validation errors and its per-field errors.

const DOCS = 'https://docs.github.com/graphql';

// The part of the host's schema the studio reads; every other field is unknown.
const GIT_OBJECT = ['oid', 'abbreviatedOid', 'commitUrl', '__typename'];
const SCHEMA = {
  Query: { repository: 'Repository', rateLimit: 'RateLimit', __typename: 'String' },
  Repository: { object: 'GitObject', name: 'String', nameWithOwner: 'String', isPrivate: 'Boolean', __typename: 'String' },
  GitObject: Object.fromEntries(GIT_OBJECT.map((f) => [f, 'String'])),
  Blob: { ...Object.fromEntries(GIT_OBJECT.map((f) => [f, 'String'])), text: 'String', byteSize: 'Int', isTruncated: 'Boolean', isBinary: 'Boolean' },
  Tree: { ...Object.fromEntries(GIT_OBJECT.map((f) => [f, 'String'])), entries: 'TreeEntry' },
  TreeEntry: { name: 'String', oid: 'String', type: 'String', mode: 'Int', path: 'String', __typename: 'String' },
  Commit: { ...Object.fromEntries(GIT_OBJECT.map((f) => [f, 'String'])), message: 'String', tree: 'Tree' },
  RateLimit: { cost: 'Int', limit: 'Int', remaining: 'Int', resetAt: 'String', used: 'Int', __typename: 'String' },
};
const POSSIBLE = { GitObject: ['Blob', 'Tree', 'Commit'] };
const OBJECT_TYPES = { blob: 'Blob', tree: 'Tree', commit: 'Commit' };

class QueryError extends Error {
  constructor(message, at, extra = {}) {
    super(message);
    this.at = at;
    this.extra = extra;
  }
}

// --- parsing -------------------------------------------------------------------------------------

const NUMBER = /-?\d+(\.\d+)?([eE][+-]?\d+)?/y;
const NAME = /[_A-Za-z][_0-9A-Za-z]*/y;
const sticky = (re, src, i) => {
  re.lastIndex = i;
  return re.exec(src);
};

function tokenize(src) {
  const out = [];
  let i = 0;
  let line = 1;
  let lineStart = 0;
  const at = () => ({ line, column: i - lineStart + 1 });
  while (i < src.length) {
    const ch = src[i];
    if (ch === '\n') {
      i += 1;
      line += 1;
      lineStart = i;
    } else if (/[\s,\uFEFF]/.test(ch)) {
      i += 1;
    } else if (ch === '#') {
      while (i < src.length && src[i] !== '\n') i += 1;
    } else if (src.startsWith('...', i)) {
      out.push({ kind: '...', at: at() });
      i += 3;
    } else if ('{}():$!=[]@'.includes(ch)) {
      out.push({ kind: ch, at: at() });
      i += 1;
    } else if (ch === '"') {
      const start = at();
      let j = i + 1;
      while (j < src.length && src[j] !== '"') j += src[j] === '\\' ? 2 : 1;
      if (j >= src.length) throw new QueryError('Parse error on unterminated string', start);
      let value;
      try { value = JSON.parse(src.slice(i, j + 1)); } catch { throw new QueryError('Parse error on bad string', start); }
      out.push({ kind: 'string', value, at: start });
      i = j + 1;
    } else if (/[-0-9]/.test(ch)) {
      const m = sticky(NUMBER, src, i);
      if (!m) throw new QueryError('Parse error on "' + ch + '"', at());
      out.push({ kind: 'number', value: Number(m[0]), at: at() });
      i += m[0].length;
    } else if (/[_A-Za-z]/.test(ch)) {
      const m = sticky(NAME, src, i);
      out.push({ kind: 'name', value: m[0], at: at() });
      i += m[0].length;
    } else {
      throw new QueryError('Parse error on "' + ch + '"', at());
    }
  }
  out.push({ kind: 'end', at: at() });
  return out;
}

function parse(src) {
  const toks = tokenize(src);
  let p = 0;
  const peek = () => toks[p];
  const next = () => toks[p++];
  const expect = (kind) => {
    const t = next();
    if (t.kind !== kind) {
      throw new QueryError('Parse error on ' + (t.kind === 'end' ? 'end of query' : '"' + (t.value ?? t.kind) + '"'), t.at);
    }
    return t;
  };

  function value() {
    const t = next();
    if (t.kind === 'string' || t.kind === 'number') return { literal: t.value };
    if (t.kind === '$') return { variable: expect('name').value };
    if (t.kind === 'name') {
      if (t.value === 'true' || t.value === 'false') return { literal: t.value === 'true' };
      if (t.value === 'null') return { literal: null };
      return { literal: t.value };
    }
    throw new QueryError('Parse error on "' + (t.value ?? t.kind) + '"', t.at);
  }

  function selectionSet() {
    expect('{');
    const out = [];
    while (peek().kind !== '}') {
      if (peek().kind === 'end') throw new QueryError('Parse error on end of query', peek().at);
      if (peek().kind === '...') {
        const at = next().at;
        const on = expect('name');
        if (on.value !== 'on') throw new QueryError('Fragment spreads are not supported here', on.at);
        out.push({ fragment: expect('name').value, at, selections: selectionSet() });
        continue;
      }
      const first = expect('name');
      let alias = null;
      let name = first.value;
      if (peek().kind === ':') {
        next();
        alias = first.value;
        name = expect('name').value;
      }
      const args = {};
      if (peek().kind === '(') {
        next();
        while (peek().kind !== ')') {
          const key = expect('name').value;
          expect(':');
          args[key] = value();
        }
        next();
      }
      out.push({ alias, name, args, at: first.at, selections: peek().kind === '{' ? selectionSet() : null });
    }
    next();
    return out;
  }

  let operation = 'query';
  if (peek().kind === 'name') {
    operation = next().value;
    if (peek().kind === 'name') next();
    if (peek().kind === '(') {
      while (next().kind !== ')') { /* variable definitions: the values arrive in `variables` */ }
    }
  }
  const selections = selectionSet();
  if (peek().kind !== 'end') throw new QueryError('Parse error on "' + (peek().value ?? peek().kind) + '"', peek().at);
  return { operation, selections };
}

// --- validation and execution ----------------------------------------------------------------------

function validate(selections, type, path, errors) {
  for (const s of selections) {
    if (s.fragment) {
      if (!SCHEMA[s.fragment]) {
        errors.push(new QueryError('No such type ' + s.fragment + ', so it can\'t be a fragment condition', s.at,
          { path: [...path, '... on ' + s.fragment], extensions: { code: 'undefinedType', typeName: s.fragment } }));
      } else {
        validate(s.selections, s.fragment, [...path, '... on ' + s.fragment], errors);
      }
      continue;
    }
    const here = [...path, s.alias || s.name];
    const fieldType = SCHEMA[type]?.[s.name];
    if (!fieldType) {
      errors.push(new QueryError('Field \'' + s.name + '\' doesn\'t exist on type \'' + type + '\'', s.at,
        { path: here, extensions: { code: 'undefinedField', typeName: type, fieldName: s.name } }));
      continue;
    }
    const composite = Boolean(SCHEMA[fieldType]);
    if (composite && !s.selections) {
      errors.push(new QueryError('Field must have selections (field \'' + s.name + '\' returns ' + fieldType + ' but has no selections.)', s.at,
        { path: here, extensions: { code: 'selectionMismatch', nodeName: 'field \'' + s.name + '\'', typeName: fieldType } }));
    } else if (!composite && s.selections) {
      errors.push(new QueryError('Selections can\'t be made on scalars (field \'' + s.name + '\' returns ' + fieldType + ')', s.at,
        { path: here, extensions: { code: 'selectionMismatch', nodeName: 'field \'' + s.name + '\'', typeName: fieldType } }));
    } else if (composite) {
      validate(s.selections, fieldType, here, errors);
    }
  }
}

const locate = (err) => ({ message: err.message, locations: err.at ? [err.at] : undefined, ...err.extra });

// host: {repository(owner, name) -> repo or null, readObject(repo, {expression, oid}) -> {type, sha, size, data} or null,
// treeEntries(repo, sha) -> [{mode, type, sha, path}], textLimit, login}. Answers [status, body].
export async function answerGraphql(host, body) {
  if (!body || typeof body.query !== 'string') {
    return [400, { message: 'A query attribute must be specified and must be a string.', documentation_url: DOCS }];
  }
  const variables = body.variables && typeof body.variables === 'object' ? body.variables : {};
  let doc;
  try {
    doc = parse(body.query);
  } catch (err) {
    if (err instanceof QueryError) return [200, { errors: [locate(err)] }];
    throw err;
  }
  if (doc.operation !== 'query') {
    return [200, { errors: [{ message: 'Only queries are answered here', extensions: { code: 'unsupportedOperation' } }] }];
  }
  const errors = [];
  validate(doc.selections, 'Query', ['query'], errors);
  if (errors.length) return [200, { errors: errors.map(locate) }];

  const arg = (s, key) => {
    const a = s.args[key];
    if (!a) return undefined;
    return 'variable' in a ? variables[a.variable] : a.literal;
  };
  const runtimeErrors = [];

  async function resolveObject(type, value, selections, path) {
    const out = {};
    for (const s of selections) {
      if (s.fragment) {
        const applies = s.fragment === type || (POSSIBLE[s.fragment] || []).includes(type);
        if (applies) Object.assign(out, await resolveObject(type, value, s.selections, path));
        continue;
      }
      const key = s.alias || s.name;
      out[key] = await resolveField(type, value, s, [...path, key]);
    }
    return out;
  }

  async function resolveField(type, value, s, path) {
    if (s.name === '__typename') return type;
    if (type === 'Query' && s.name === 'repository') {
      const owner = arg(s, 'owner');
      const name = arg(s, 'name');
      const repo = await host.repository(owner, name);
      if (!repo) {
        runtimeErrors.push({ type: 'NOT_FOUND', path, locations: [s.at], message: 'Could not resolve to a Repository with the name \'' + owner + '/' + name + '\'.' });
        return null;
      }
      return resolveObject('Repository', repo, s.selections, path);
    }
    if (type === 'Query' && s.name === 'rateLimit') {
      return resolveObject('RateLimit', { cost: 1, limit: 5000, remaining: 4999, used: 1, resetAt: new Date(Date.now() + 3600e3).toISOString() }, s.selections, path);
    }
    if (type === 'Repository' && s.name === 'object') {
      const obj = await host.readObject(value, { expression: arg(s, 'expression'), oid: arg(s, 'oid') });
      if (!obj || !OBJECT_TYPES[obj.type]) return null;
      return resolveObject(OBJECT_TYPES[obj.type], { ...obj, repo: value }, s.selections, path);
    }
    if (type === 'Commit' && s.name === 'tree') {
      const sha = /^tree ([0-9a-f]{40})/m.exec(value.data.toString())?.[1];
      const tree = sha ? await host.readObject(value.repo, { oid: sha }) : null;
      return tree ? resolveObject('Tree', { ...tree, repo: value.repo }, s.selections, path) : null;
    }
    if (type === 'Tree' && s.name === 'entries') {
      const rows = await host.treeEntries(value.repo, value.sha);
      return Promise.all(rows.map((e, i) => resolveObject('TreeEntry', e, s.selections, [...path, i])));
    }
    if (type === 'TreeEntry') {
      return { name: value.path.split('/').pop(), oid: value.sha, type: value.type, mode: parseInt(value.mode, 8), path: value.path }[s.name] ?? null;
    }
    if (type === 'Repository') return { name: value.name, nameWithOwner: value.owner + '/' + value.name, isPrivate: !!value.private }[s.name] ?? null;
    if (type === 'RateLimit') return value[s.name] ?? null;
    // git objects
    const binary = value.data.subarray(0, 8000).includes(0);
    const truncated = value.size > host.textLimit;
    switch (s.name) {
      case 'oid': return value.sha;
      case 'abbreviatedOid': return value.sha.slice(0, 7);
      case 'commitUrl': return null;
      case 'byteSize': return value.size;
      case 'isBinary': return binary;
      case 'isTruncated': return truncated;
      case 'text': return binary ? null : value.data.subarray(0, truncated ? host.textLimit : value.size).toString('utf8');
      case 'message': return value.data.toString().split('\n\n').slice(1).join('\n\n');
      default: return null;
    }
  }

  const data = await resolveObject('Query', null, doc.selections, []);
  return [200, runtimeErrors.length ? { data, errors: runtimeErrors } : { data }];
}
