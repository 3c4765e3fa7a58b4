// The repository host on loopback: the REST subset the studio uses, stored in real bare git repositories.
import { createServer } from 'node:http';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cloneBare, makeBareRepo, runGit, openRepo } from './git-repo.js';
import { answerGraphql } from './github-graphql.js';

export const INLINE_LIMIT = 1024 * 1024;
// The contents listing of a folder stops at this many entries, as the host's does.
export const LISTING_LIMIT = 1000;
// A GraphQL blob's text longer than this is cut short and marked isTruncated.
export const GRAPHQL_TEXT_LIMIT = 512 * 1024;
const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
  'access-control-allow-headers': 'Authorization, Accept, Content-Type, X-GitHub-Api-Version',
  'access-control-expose-headers': 'ETag, Link, Retry-After, X-RateLimit-Limit, X-RateLimit-Remaining, X-RateLimit-Reset',
  'access-control-max-age': '86400',
};
const DOCS = 'https://docs.github.com/rest';

class HttpError extends Error {
  constructor(status, message, extra) {
    super(message);
    this.status = status;
    this.extra = extra;
  }
}
const notFound = () => new HttpError(404, 'Not Found');

function wrap64(buf) {
  return buf.toString('base64').replace(/.{1,60}/g, '$&\n');
}

const isSha = (s) => /^[0-9a-f]{40}$/.test(String(s || ''));

async function readBody(req) {
  const chunks = [];
  for await (const c of req) chunks.push(c);
  const text = Buffer.concat(chunks).toString();
  if (!text) return {};
  try {
    return JSON.parse(text);
  } catch {
    throw new HttpError(400, 'Problems parsing JSON');
  }
}

// options: {owner, repo, branch, token, login, files, inlineLimit, listingLimit, graphqlTextLimit, treeLimit, port}
export async function startGithubStandin(options = {}) {
  const owner = options.owner || 'author';
  const name = options.repo || 'blog';
  const branch = options.branch || 'main';
  const root = await mkdtemp(join(tmpdir(), 'github-standin-'));
  const repos = new Map(); // "owner/name" -> {owner, name, branch, private, store, pages, updatedAt}
  const tokens = new Map(); // token -> {login, name, repos?: Set of full names}
  const requests = [];
  const faults = {
    moveBranch: 0, // foreign commits placed just before the next reference updates
    queue: [], // [{kind: 'rate-limit'|'server-error'|'drop', status, match, times}]
    outside: [], // [{files, message}]: commits by someone else, each placed just before the next reference update
  };
  let moved = 0;
  const settings = {
    inlineLimit: options.inlineLimit ?? INLINE_LIMIT,
    treeLimit: options.treeLimit ?? null,
    listingLimit: options.listingLimit ?? LISTING_LIMIT,
    graphqlTextLimit: options.graphqlTextLimit ?? GRAPHQL_TEXT_LIMIT,
  };

  async function createRepo(o, n, { branch: b = 'main', private: isPrivate = false, files = {}, message = 'Initial commit' } = {}) {
    const full = o + '/' + n;
    const store = await makeBareRepo({ dir: join(root, full.replace('/', '__') + '.git'), branch: b });
    await store.writeFiles(b, files, message);
    const rec = { owner: o, name: n, branch: b, private: isPrivate, store, pages: null, updatedAt: Date.now() };
    repos.set(full, rec);
    return rec;
  }

  function addToken(token, { login = owner, name: display = 'Author', repos: allowed } = {}) {
    tokens.set(token, { login, name: display, repos: allowed ? new Set(allowed) : null });
  }

  const token = options.token || 'test-token';
  addToken(token, { login: options.login || owner });
  const main = await createRepo(owner, name, { branch, files: options.files || {} });

  // --- fault injection ------------------------------------------------------------------------

  // kind 'rate-limit' (403 or `status`, with the rate-limit headers: `reset` in epoch seconds, or a
  // `retryAfter` in seconds for a secondary limit), 'server-error' (5xx, or any status with a message or a
  // raw text body, or a JSON `body` with `headers`), 'drop' (the connection closes before acting), 'lost' (the host acts, then the answer
  // is lost: the connection closes, or `status` answers with `raw`), 'hold' (the answer waits for
  // `release()`; `apply` 'before' holds the request before the host acts on it, 'after' once it has).
  // Answers the fault record; a hold's record has `arrived` (a promise) and `release({apply})`.
  function injectFault({ kind = 'server-error', status, match, times = 1, message, raw, body, headers, reset, retryAfter, apply = 'before' } = {}) {
    const fault = { kind, status, match, times, message, raw, body, headers, reset, retryAfter, apply };
    if (kind === 'hold') makeHold(fault);
    faults.queue.push(fault);
    return fault;
  }

  // A held answer: `arrived` settles when a request meets it; `release({apply: false})` lets a request held
  // before acting go without the host ever acting on it.
  const holds = new Set();
  function makeHold(fault) {
    let arrive;
    let free;
    fault.arrived = new Promise((r) => { arrive = r; });
    const gate = new Promise((r) => { free = r; });
    fault.wait = (entry) => { holds.add(fault); arrive(entry); return gate; };
    fault.release = ({ apply = true } = {}) => { holds.delete(fault); free({ apply }); };
  }

  function matches(match, method, path) {
    if (!match) return true;
    if (typeof match === 'function') return match({ method, path });
    const [m, p] = String(match).includes(' ') ? String(match).split(' ') : [null, String(match)];
    return (!m || m === method) && path.includes(p);
  }

  function takeFault(method, path) {
    const i = faults.queue.findIndex((f) => matches(f.match, method, path));
    if (i < 0) return null;
    const f = faults.queue[i];
    f.times -= 1;
    if (f.times <= 0) faults.queue.splice(i, 1);
    return f;
  }

  // An answer held until the test lets it go: {seen} resolves when a matching request has arrived,
  // release() lets every held and later matching request through. Tests wait on conditions, not time.
  const gates = [];
  function hold(match) {
    let arrived;
    let letGo;
    const gate = { match, open: false, seen: new Promise((r) => { arrived = r; }), passed: new Promise((r) => { letGo = r; }) };
    gate.arrived = arrived;
    gate.release = () => {
      gate.open = true;
      letGo();
      gates.splice(gates.indexOf(gate), 1);
    };
    gates.push(gate);
    return gate;
  }
  function heldBy(method, path) {
    return gates.find((g) => !g.open && matches(g.match, method, path));
  }

  async function moveBranchAside(rec) {
    moved += 1;
    await rec.store.writeFiles(rec.branch, { ['other/change-' + moved + '.txt']: 'change ' + moved + ' by someone else\n' },
      'someone else ' + moved);
  }

  // --- helpers --------------------------------------------------------------------------------

  function repoFor(o, n, user) {
    const rec = repos.get(o + '/' + n);
    if (!rec) throw notFound();
    if (user.anonymous && rec.private) throw notFound();
    if (user.repos && !user.repos.has(o + '/' + n)) throw notFound();
    return rec;
  }

  async function commitFor(rec, ref) {
    const sha = await rec.store.resolveCommit(ref || rec.branch);
    if (!sha) throw notFound();
    return sha;
  }

  function entryType(type) {
    return type === 'tree' ? 'dir' : type === 'commit' ? 'submodule' : 'file';
  }

  async function contentsGet(rec, path, ref) {
    const commit = await commitFor(rec, ref);
    const clean = path.replace(/\/+$/, '');
    if (clean) {
      if (clean.split('/').some((p) => p === '' || p === '.' || p === '..')) throw notFound();
      const obj = await rec.store.readObject(commit + ':' + clean);
      if (!obj || (obj.type !== 'blob' && obj.type !== 'tree')) throw notFound();
      if (obj.type === 'blob') {
        const inline = obj.size <= settings.inlineLimit;
        return {
          type: 'file', name: clean.split('/').pop(), path: clean, sha: obj.sha, size: obj.size,
          encoding: inline ? 'base64' : 'none', content: inline ? wrap64(obj.data) : '',
        };
      }
    }
    const list = (await rec.store.lsTree(commit, clean ? clean + '/' : '')).slice(0, settings.listingLimit);
    return list.map((e) => ({
      type: entryType(e.type), name: e.path.split('/').pop(), path: e.path, sha: e.sha, size: e.size,
    }));
  }

  async function contentsPut(rec, path, body) {
    if (typeof body.message !== 'string' || typeof body.content !== 'string') {
      throw new HttpError(422, 'Invalid request.\n\n"message" and "content" are required.');
    }
    const b = body.branch || rec.branch;
    const head = await commitFor(rec, b);
    const [current] = await rec.store.lsTree(head, path);
    const existing = current && current.path === path && current.type === 'blob' ? current : null;
    if (existing && !body.sha) throw new HttpError(422, 'Invalid request.\n\n"sha" wasn\'t supplied.');
    if (body.sha && (!existing || existing.sha !== body.sha)) throw new HttpError(409, path + ' does not match ' + body.sha);
    const blob = await rec.store.hashObject(Buffer.from(body.content, 'base64'));
    const { tree: baseTree } = await rec.store.commitInfo(head);
    const tree = await rec.store.writeTree(baseTree, [{ path, sha: blob }]);
    const commit = await rec.store.commitTree(tree, [head], body.message);
    if (!(await rec.store.updateRef(b, commit, head))) throw new HttpError(409, path + ' does not match ' + body.sha);
    rec.updatedAt = Date.now();
    return [existing ? 200 : 201, {
      content: { name: path.split('/').pop(), path, sha: blob },
      commit: { sha: commit, message: body.message },
    }];
  }

  async function createTree(rec, body) {
    if (!Array.isArray(body.tree)) throw new HttpError(422, 'Invalid tree info');
    let baseTree = null;
    if (body.base_tree) {
      const o = await rec.store.readObject(body.base_tree);
      if (!o || o.type !== 'tree') throw new HttpError(422, 'Invalid tree info');
      baseTree = body.base_tree;
    }
    const entries = [];
    for (const e of body.tree) {
      if (!e || typeof e.path !== 'string' || !e.path || e.path.startsWith('/')) throw new HttpError(422, 'Invalid tree info');
      if (e.sha === null) {
        entries.push({ path: e.path, sha: null });
      } else if (typeof e.content === 'string') {
        entries.push({ path: e.path, sha: await rec.store.hashObject(Buffer.from(e.content)), mode: e.mode });
      } else {
        const o = isSha(e.sha) ? await rec.store.readObject(e.sha) : null;
        if (!o || o.type !== 'blob') throw new HttpError(422, 'Invalid tree info');
        entries.push({ path: e.path, sha: e.sha, mode: e.mode || '100644' });
      }
    }
    const sha = await rec.store.writeTree(baseTree, entries);
    return { sha, tree: await treeListing(rec, sha, false) };
  }

  async function treeListing(rec, sha, recursive) {
    const list = await rec.store.lsTree(sha, '', { recursive });
    return list.map((e) => ({
      path: e.path, mode: e.mode, type: e.type, sha: e.sha, ...(e.type === 'blob' ? { size: e.size } : {}),
    }));
  }

  // The GraphQL endpoint sees the repositories the token may read.
  const graphqlHost = (user) => ({
    textLimit: settings.graphqlTextLimit,
    repository: (o, n) => {
      try { return repoFor(String(o ?? ''), String(n ?? ''), user); } catch { return null; }
    },
    readObject: async (rec, { expression, oid }) => {
      if (oid != null) return isSha(oid) ? rec.store.readObject(oid) : null;
      if (typeof expression !== 'string' || !expression) return null;
      const [ref, ...rest] = expression.split(':');
      return rec.store.readObject((ref || rec.branch) + (rest.length ? ':' + rest.join(':') : ''));
    },
    treeEntries: (rec, sha) => rec.store.lsTree(sha, ''),
  });

  async function route(method, parts, query, body, user) {
    if (parts[0] === 'graphql' && parts.length === 1) {
      if (method !== 'POST') throw notFound();
      return answerGraphql(graphqlHost(user), body);
    }
    // /user, /user/repos
    if (parts[0] === 'user' && parts.length === 1 && method === 'GET') {
      return [200, { login: user.login, name: user.name, avatar_url: 'https://avatars.example.invalid/' + user.login }];
    }
    if (parts[0] === 'user' && parts[1] === 'repos' && method === 'GET') {
      const per = Math.min(Number(query.get('per_page')) || 30, 100);
      const list = [...repos.values()]
        .filter((r) => r.owner === user.login && (!user.repos || user.repos.has(r.owner + '/' + r.name)))
        .sort((a, b) => b.updatedAt - a.updatedAt)
        .slice(0, per)
        .map((r) => ({
          full_name: r.owner + '/' + r.name, name: r.name, owner: { login: r.owner }, default_branch: r.branch,
          private: r.private, updated_at: new Date(r.updatedAt).toISOString(),
        }));
      return [200, list];
    }
    if (parts[0] !== 'repos' || parts.length < 3) throw notFound();
    const rec = repoFor(parts[1], parts[2], user);
    const rest = parts.slice(3);

    if (rest[0] === 'contents') {
      const path = rest.slice(1).join('/');
      if (method === 'GET') return [200, await contentsGet(rec, path, query.get('ref'))];
      if (method === 'PUT') return contentsPut(rec, path, body);
      throw notFound();
    }
    if (rest[0] === 'generate' && method === 'POST') {
      if (!body.name) throw new HttpError(422, 'Invalid request.\n\n"name" wasn\'t supplied.');
      const o = body.owner || user.login;
      if (repos.has(o + '/' + body.name)) throw new HttpError(422, 'Name already exists on this account');
      const full = o + '/' + body.name;
      const dir = join(root, full.replace('/', '__') + '.git');
      await cloneBare(rec.store.gitDir, dir, rec.branch);
      const created = { owner: o, name: body.name, branch: rec.branch, private: !!body.private, store: openRepo(dir), pages: null, updatedAt: Date.now() };
      repos.set(full, created);
      return [201, {
        full_name: full, name: body.name, owner: { login: o }, default_branch: rec.branch, private: created.private,
        html_url: 'https://github.example.invalid/' + full, description: body.description || '',
      }];
    }
    if (rest[0] === 'pages') return pagesRoute(rec, method, body);
    if (rest[0] === 'commits' && rest.length === 1 && method === 'GET') {
      const ref = await commitFor(rec, query.get('sha'));
      const per = Math.min(Number(query.get('per_page')) || 30, 100);
      const path = query.get('path');
      const out = (await rec.store.git(['log', '--format=%H%x00%cI%x00%s', '-n', String(per), ref, ...(path ? ['--', path] : [])])).toString();
      return [200, out.split('\n').filter(Boolean).map((l) => {
        const [sha, date, message] = l.split('\0');
        return { sha, commit: { message, committer: { date }, author: { date } } };
      })];
    }
    if (rest[0] !== 'git') throw notFound();

    const kind = rest[1];
    if (kind === 'blobs' && method === 'POST' && rest.length === 2) {
      if (typeof body.content !== 'string') throw new HttpError(422, 'Invalid request.\n\n"content" wasn\'t supplied.');
      const data = body.encoding === 'base64' ? Buffer.from(body.content, 'base64') : Buffer.from(body.content, 'utf8');
      const sha = await rec.store.hashObject(data);
      return [201, { sha, url: '/repos/' + rec.owner + '/' + rec.name + '/git/blobs/' + sha }];
    }
    if (kind === 'blobs' && method === 'GET' && rest.length === 3) {
      const o = isSha(rest[2]) ? await rec.store.readObject(rest[2]) : null;
      if (!o || o.type !== 'blob') throw notFound();
      return [200, { sha: o.sha, size: o.size, encoding: 'base64', content: wrap64(o.data) }];
    }
    if (kind === 'trees' && method === 'POST' && rest.length === 2) return [201, await createTree(rec, body)];
    if (kind === 'trees' && method === 'GET' && rest.length === 3) {
      let sha = rest[2];
      const o = isSha(sha) ? await rec.store.readObject(sha) : null;
      if (!o) throw notFound();
      if (o.type === 'commit') sha = (await rec.store.commitInfo(sha)).tree;
      else if (o.type !== 'tree') throw notFound();
      const tree = await treeListing(rec, sha, query.get('recursive') != null);
      // settings.treeLimit: a recursive listing longer than this is cut short, as the host does for large trees
      const cut = settings.treeLimit != null && tree.length > settings.treeLimit;
      return [200, { sha, tree: cut ? tree.slice(0, settings.treeLimit) : tree, truncated: cut }];
    }
    if (kind === 'commits' && method === 'POST' && rest.length === 2) {
      const t = isSha(body.tree) ? await rec.store.readObject(body.tree) : null;
      if (!t || t.type !== 'tree') throw new HttpError(422, 'Tree SHA does not exist');
      const parents = Array.isArray(body.parents) ? body.parents : [];
      for (const p of parents) {
        const po = isSha(p) ? await rec.store.readObject(p) : null;
        if (!po || po.type !== 'commit') throw new HttpError(422, 'Parent SHA does not exist or is not a commit object');
      }
      const sha = await rec.store.commitTree(body.tree, parents, String(body.message ?? ''));
      return [201, { sha, tree: { sha: body.tree }, parents: parents.map((p) => ({ sha: p })), message: body.message }];
    }
    if (kind === 'commits' && method === 'GET' && rest.length === 3) {
      const info = isSha(rest[2]) ? await rec.store.commitInfo(rest[2]) : null;
      if (!info) throw notFound();
      return [200, { sha: info.sha, tree: { sha: info.tree }, parents: info.parents.map((p) => ({ sha: p })), message: info.message }];
    }
    if (kind === 'ref' && method === 'GET' && rest[2] === 'heads') {
      const b = rest.slice(3).join('/');
      const sha = b ? await rec.store.resolveRef(b) : null;
      if (!sha) throw notFound();
      return [200, { ref: 'refs/heads/' + b, object: { sha, type: 'commit' } }];
    }
    if (kind === 'refs' && method === 'PATCH' && rest[2] === 'heads') {
      const b = rest.slice(3).join('/');
      const current = b ? await rec.store.resolveRef(b) : null;
      if (!current) throw new HttpError(422, 'Reference does not exist');
      const next = isSha(body.sha) ? await rec.store.readObject(body.sha) : null;
      if (!next || next.type !== 'commit') throw new HttpError(422, 'Object does not exist');
      if (faults.moveBranch > 0) {
        faults.moveBranch -= 1;
        await moveBranchAside(rec);
      }
      const outside = faults.outside.shift();
      if (outside) await rec.store.writeFiles(rec.branch, outside.files, outside.message);
      const head = await rec.store.resolveRef(b);
      if (!body.force && !(await rec.store.isAncestor(head, body.sha))) throw new HttpError(422, 'Update is not a fast forward');
      if (!(await rec.store.updateRef(b, body.sha, head))) throw new HttpError(422, 'Reference cannot be updated');
      rec.updatedAt = Date.now();
      return [200, { ref: 'refs/heads/' + b, object: { sha: body.sha, type: 'commit' } }];
    }
    throw notFound();
  }

  function pagesRecord(rec) {
    return {
      url: '/repos/' + rec.owner + '/' + rec.name + '/pages', status: rec.pages.status, cname: rec.pages.cname,
      build_type: rec.pages.buildType, html_url: 'https://' + (rec.pages.cname || rec.owner + '.github.example.invalid/' + rec.name) + '/',
      https_enforced: true, https_certificate: rec.pages.cname ? { state: 'approved', domains: [rec.pages.cname] } : null,
    };
  }

  function pagesRoute(rec, method, body) {
    if (method === 'GET') {
      if (!rec.pages) throw notFound();
      return [200, pagesRecord(rec)];
    }
    if (method === 'POST') {
      if (rec.pages) throw new HttpError(409, 'GitHub Pages is already enabled.');
      rec.pages = { status: null, cname: null, buildType: body.build_type || 'legacy' };
      return [201, pagesRecord(rec)];
    }
    if (method === 'PUT') {
      if (!rec.pages) throw notFound();
      if (body.build_type) rec.pages.buildType = body.build_type;
      if ('cname' in body) {
        const cname = body.cname ? String(body.cname).toLowerCase() : null;
        if (cname && cname === rec.pages.cname) throw new HttpError(422, 'The CNAME ' + cname + ' is already taken by your site.');
        for (const other of repos.values()) {
          if (other !== rec && other.pages && other.pages.cname === cname && cname) {
            throw new HttpError(422, 'The CNAME ' + cname + ' is already taken.');
          }
        }
        rec.pages.cname = cname;
      }
      return [204, null];
    }
    throw notFound();
  }

  // --- the server ------------------------------------------------------------------------------

  function send(res, status, body, headers = {}) {
    const h = { ...CORS, ...headers };
    if (body == null) {
      res.writeHead(status, h);
      res.end();
      return;
    }
    const text = JSON.stringify(body);
    res.writeHead(status, { ...h, 'content-type': 'application/json; charset=utf-8', 'content-length': Buffer.byteLength(text) });
    res.end(text);
  }

  // handlers still at work (a released hold acts late): closing waits for them
  const inflight = new Set();
  const server = createServer((req, res) => {
    const job = handle(req, res).finally(() => inflight.delete(job));
    inflight.add(job);
  });
  async function handle(req, res) {
    const url = new URL(req.url, 'http://standin');
    const method = req.method;
    const entry = {
      method, path: url.pathname + url.search, headers: { ...req.headers }, body: null, status: 0, at: Date.now(),
    };
    if (method === 'OPTIONS') {
      entry.status = 204;
      requests.push(entry);
      res.writeHead(204, CORS);
      res.end();
      return;
    }
    requests.push(entry);
    const lose = () => {
      entry.status = -1;
      req.socket.destroy();
    };
    const sendRaw = (status, text) => {
      res.writeHead(status, { ...CORS, 'content-type': 'text/html' });
      res.end(text);
    };
    try {
      const body = method === 'GET' || method === 'HEAD' ? {} : await readBody(req);
      entry.body = body;
      const gate = heldBy(method, entry.path);
      if (gate) {
        gate.arrived();
        await gate.passed;
      }
      const fault = takeFault(method, entry.path);
      const acting = fault && (fault.kind === 'lost' || fault.kind === 'hold');
      if (fault && !acting) {
        if (fault.kind === 'drop') {
          lose();
          return;
        }
        if (fault.kind === 'rate-limit') {
          entry.status = fault.status || 403;
          const limits = fault.retryAfter != null ? { 'retry-after': String(fault.retryAfter) } : {
            'x-ratelimit-limit': '5000', 'x-ratelimit-remaining': '0',
            'x-ratelimit-reset': String(fault.reset ?? Math.floor(Date.now() / 1000) + 3600),
          };
          const text = fault.message || (fault.retryAfter != null ? 'You have exceeded a secondary rate limit. Please wait a few minutes before you try again.' : 'API rate limit exceeded for user ID 1.');
          send(res, entry.status, { message: text, documentation_url: DOCS }, limits);
          return;
        }
        entry.status = fault.status || 502;
        if (fault.body != null) {
          send(res, entry.status, fault.body, fault.headers || {});
          return;
        }
        if (fault.raw != null) {
          sendRaw(entry.status, fault.raw);
          return;
        }
        send(res, entry.status, { message: fault.message || 'Server Error' });
        return;
      }
      if (fault?.kind === 'hold' && fault.apply === 'before') {
        const { apply } = await fault.wait(entry);
        if (!apply) {
          lose();
          return;
        }
      }
      const auth = String(req.headers.authorization || '');
      const m = /^(?:Bearer|token) (.+)$/i.exec(auth);
      // Without credentials the host serves public repositories to anyone, read only.
      const anonymous = !auth && method === 'GET' && /^\/repos\//.test(url.pathname);
      const user = m ? tokens.get(m[1].trim()) : anonymous ? { anonymous: true, login: null, repos: null } : null;
      if (!user) {
        const graphql = url.pathname === '/graphql';
        throw new HttpError(401, auth ? 'Bad credentials' : graphql ? 'This endpoint requires you to be authenticated.' : 'Requires authentication');
      }
      let parts;
      try {
        parts = url.pathname.split('/').filter(Boolean).map(decodeURIComponent);
      } catch {
        throw notFound();
      }
      const [status, payload] = await route(method, parts, url.searchParams, body, user);
      entry.acted = true;
      if (fault?.kind === 'hold' && fault.apply === 'after') {
        const { apply } = await fault.wait(entry);
        if (!apply) {
          lose();
          return;
        }
      }
      if (fault?.kind === 'lost') {
        if (!fault.status) {
          lose();
          return;
        }
        entry.status = fault.status;
        sendRaw(fault.status, fault.raw ?? '<html><body><h1>' + fault.status + ' Bad Gateway</h1></body></html>');
        return;
      }
      entry.status = status;
      send(res, status, payload);
    } catch (err) {
      const status = err instanceof HttpError ? err.status : 500;
      entry.status = status;
      send(res, status, { message: err instanceof HttpError ? err.message : 'Server Error: ' + err.message, documentation_url: DOCS });
    }
  }
  await new Promise((resolve) => server.listen(options.port || 0, '127.0.0.1', resolve));
  const port = server.address().port;

  return {
    url: 'http://127.0.0.1:' + port,
    port,
    owner, repo: name, branch, token,
    repoPath: main.store.gitDir,
    store: main.store,
    settings,
    faults,
    injectFault,
    hold,
    requests,
    clearLog: () => { requests.length = 0; },
    addToken,
    createRepo,
    repoRecord: (o = owner, n = name) => repos.get(o + '/' + n),
    // assertions: run git in the bare repository, read files and history
    git: (...args) => runGit(main.store.gitDir, args).then((b) => b.toString()),
    show: async (path, ref = branch) => {
      const b = await main.store.show(ref + ':' + path);
      return b == null ? null : b.toString();
    },
    showBytes: (path, ref = branch) => main.store.show(ref + ':' + path),
    files: (ref = branch) => main.store.files(ref),
    log: (ref = branch) => main.store.log(ref),
    head: (b = branch) => main.store.resolveRef(b),
    writeFiles: (files, message, b = branch) => main.store.writeFiles(b, files, message),
    // Someone else commits these files (null deletes one): at once, or just before the studio's next
    // reference update, after it has built its commit on the old head.
    outsideCommit: (files, { message = 'Edit on the website', beforeRefUpdate = false } = {}) => {
      if (!beforeRefUpdate) return main.store.writeFiles(branch, files, message);
      faults.outside.push({ files, message });
      return null;
    },
    async close() {
      for (const hold of [...holds]) hold.release({ apply: false });
      for (const gate of [...gates]) gate.release();
      await Promise.allSettled([...inflight]);
      await new Promise((resolve) => server.close(resolve));
      server.closeAllConnections?.();
      for (const r of repos.values()) r.store.close();
      await rm(root, { recursive: true, force: true });
    },
  };
}
