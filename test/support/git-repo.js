// A bare git repository: the store behind the repository-host stand-in. Objects are read through one
// long-lived `git cat-file --batch-command`; blobs, trees, commits and branch moves are written here in
// git's own formats (zlib-deflated loose objects, ref files taken under git's lock), since a git process
// for each write cost more than the tests around it. `git show` and `git log` read the result as usual.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { closeSync, existsSync, mkdirSync, openSync, readFileSync, renameSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { deflateSync } from 'node:zlib';

const ZERO = '0000000000000000000000000000000000000000';
const IDENT = {
  GIT_AUTHOR_NAME: 'Stand-in', GIT_AUTHOR_EMAIL: 'standin@example.invalid',
  GIT_COMMITTER_NAME: 'Stand-in', GIT_COMMITTER_EMAIL: 'standin@example.invalid',
};

export function runGit(gitDir, args, { input, env } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn('git', ['--git-dir=' + gitDir, ...args], {
      env: { ...process.env, ...IDENT, GIT_CONFIG_NOSYSTEM: '1', GIT_LITERAL_PATHSPECS: '1', HOME: tmpdir(), ...env },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    const out = [];
    const err = [];
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', (d) => err.push(d));
    child.on('error', reject);
    child.on('close', (code) => {
      const stdout = Buffer.concat(out);
      if (code === 0) resolve(stdout);
      else {
        const e = new Error('git ' + args[0] + ' failed: ' + Buffer.concat(err).toString().trim());
        e.exitCode = code;
        e.stdout = stdout;
        reject(e);
      }
    });
    child.stdin.on('error', () => {});
    child.stdin.end(input ?? '');
  });
}

// One long-lived `git cat-file --batch-command`: `contents` answers the object, `info` its type and size.
function makeBatch(gitDir) {
  let child = null;
  let buf = Buffer.alloc(0);
  const queue = [];

  function pump() {
    while (queue.length) {
      const head = queue[0];
      const nl = buf.indexOf(10);
      if (nl < 0) return;
      const line = buf.subarray(0, nl).toString();
      if (line.endsWith(' missing') || line.endsWith(' ambiguous')) {
        buf = buf.subarray(nl + 1);
        queue.shift();
        head.resolve(null);
        continue;
      }
      const [sha, type, sizeText] = line.split(' ');
      const size = Number(sizeText);
      if (!head.contents) {
        buf = buf.subarray(nl + 1);
        queue.shift();
        head.resolve({ sha, type, size });
        continue;
      }
      if (buf.length < nl + 1 + size + 1) return;
      const data = Buffer.from(buf.subarray(nl + 1, nl + 1 + size));
      buf = buf.subarray(nl + 1 + size + 1);
      queue.shift();
      head.resolve({ sha, type, size, data });
    }
  }

  function start() {
    child = spawn('git', ['--git-dir=' + gitDir, 'cat-file', '--batch-command'], { stdio: ['pipe', 'pipe', 'ignore'] });
    child.stdout.on('data', (d) => { buf = buf.length ? Buffer.concat([buf, d]) : d; pump(); });
    child.on('close', () => {
      child = null;
      buf = Buffer.alloc(0);
      while (queue.length) queue.shift().reject(new Error('cat-file stopped'));
    });
    child.stdin.on('error', () => {});
  }

  function ask(command, objectName, contents) {
    if (/[\n\r]/.test(objectName)) return Promise.resolve(null);
    if (!child) start();
    return new Promise((resolve, reject) => {
      queue.push({ resolve, reject, contents });
      child.stdin.write(command + ' ' + objectName + '\n');
    });
  }

  return {
    read: (objectName) => ask('contents', objectName, true),
    info: (objectName) => ask('info', objectName, false),
    close() {
      if (child) child.stdin.end();
    },
  };
}

// A tree object's entries in stored order: {mode, name, sha}.
function parseTree(data) {
  const entries = [];
  let i = 0;
  while (i < data.length) {
    const space = data.indexOf(32, i);
    const nul = data.indexOf(0, space);
    entries.push({ mode: data.toString('latin1', i, space), name: data.toString('utf8', space + 1, nul), sha: data.toString('hex', nul + 1, nul + 21) });
    i = nul + 21;
  }
  return entries;
}

const isTreeMode = (mode) => mode === '40000' || mode === '040000';
const typeOfMode = (mode) => (isTreeMode(mode) ? 'tree' : mode === '160000' ? 'commit' : 'blob');

// Git orders a tree's entries by name, a subtree's name compared as if it ended in "/".
const sortKey = (e) => Buffer.from(e.name + (isTreeMode(e.mode) ? '/' : ''));

function serialiseTree(entries) {
  const sorted = [...entries].sort((a, b) => Buffer.compare(sortKey(a), sortKey(b)));
  return Buffer.concat(sorted.flatMap((e) => [Buffer.from((isTreeMode(e.mode) ? '40000' : e.mode) + ' ' + e.name + '\0'), Buffer.from(e.sha, 'hex')]));
}

// "<unix seconds> <±hhmm>" for a date (now when absent), as a commit header writes it.
function gitDate(date) {
  const d = date ? new Date(date) : new Date();
  if (Number.isNaN(d.getTime())) throw new Error('git commit-tree failed: invalid date ' + date);
  const off = -d.getTimezoneOffset();
  const abs = Math.abs(off);
  return Math.floor(d.getTime() / 1000) + ' ' + (off < 0 ? '-' : '+') + String(Math.floor(abs / 60)).padStart(2, '0') + String(abs % 60).padStart(2, '0');
}

// A bare copy of one branch of a repository (generation from a template).
export function cloneBare(srcGitDir, destGitDir, branch) {
  return new Promise((resolve, reject) => {
    const child = spawn('git', ['clone', '--bare', '--quiet', '--single-branch', '--branch', branch, srcGitDir, destGitDir], {
      env: { ...process.env, ...IDENT, GIT_CONFIG_NOSYSTEM: '1', HOME: tmpdir() }, stdio: 'ignore',
    });
    child.on('error', reject);
    child.on('close', (code) => (code === 0 ? resolve() : reject(new Error('git clone failed'))));
  });
}

export async function makeBareRepo({ dir, branch = 'main' } = {}) {
  const gitDir = dir || await mkdtemp(join(tmpdir(), 'standin-repo-'));
  await runGit(gitDir, ['init', '--bare', '--quiet', '--initial-branch=' + branch]);
  return openRepo(gitDir);
}

export function openRepo(gitDir) {
  const git = (args, opts) => runGit(gitDir, args, opts);
  const batch = makeBatch(gitDir);

  // A ref's sha, loose file first, then packed-refs; read synchronously so a branch move can use it under its lock.
  function refValue(ref) {
    try {
      const loose = readFileSync(join(gitDir, ref), 'utf8').trim();
      if (/^[0-9a-f]{40}$/.test(loose)) return loose;
    } catch {}
    try {
      for (const line of readFileSync(join(gitDir, 'packed-refs'), 'utf8').split('\n')) {
        const [sha, r] = line.split(' ');
        if (r === ref && /^[0-9a-f]{40}$/.test(sha)) return sha;
      }
    } catch {}
    return null;
  }

  async function resolveRef(name) {
    const ref = name.startsWith('refs/') ? name : 'refs/heads/' + name;
    if (ref.split('/').some((p) => p === '..' || p === '')) return null;
    return refValue(ref);
  }

  // A commit sha for a branch name or a full sha.
  async function resolveCommit(refOrSha) {
    if (/^[0-9a-f]{40}$/.test(refOrSha)) {
      const o = await batch.read(refOrSha);
      return o && o.type === 'commit' ? refOrSha : null;
    }
    return resolveRef(refOrSha);
  }

  const readObject = (objectName) => batch.read(objectName);

  // A loose object: "<type> <size>\0<data>" deflated under objects/xx/..., named by its SHA-1.
  let temp = 0;
  function writeObject(type, data) {
    const full = Buffer.concat([Buffer.from(type + ' ' + data.length + '\0'), data]);
    const sha = createHash('sha1').update(full).digest('hex');
    const file = join(gitDir, 'objects', sha.slice(0, 2), sha.slice(2));
    if (!existsSync(file)) {
      mkdirSync(dirname(file), { recursive: true });
      temp += 1;
      const part = join(gitDir, 'objects', 'tmp-' + process.pid + '-' + temp);
      writeFileSync(part, deflateSync(full));
      renameSync(part, file);
    }
    return sha;
  }

  async function treeEntries(sha) {
    const o = await batch.read(sha);
    if (!o || o.type !== 'tree') throw new Error('git ls-tree failed: not a tree object: ' + sha);
    return parseTree(o.data);
  }

  async function rootTree(treeish) {
    const o = await batch.read(treeish);
    if (o?.type === 'commit') return /^tree ([0-9a-f]{40})/m.exec(o.data.toString())[1];
    if (o?.type === 'tree') return o.sha;
    throw new Error('git ls-tree failed: not a tree object: ' + treeish);
  }

  // As `git ls-tree -l --full-tree [-r -t] treeish [-- path]` with literal paths: "dir/" lists what the folder
  // holds, any other path the entry itself. Rows: {mode, type, sha, size, path}, sizes 0 for trees.
  async function lsTree(treeish, path, { recursive = false } = {}) {
    const rows = [];
    const walk = async (sha, prefix, deep) => {
      for (const e of await treeEntries(sha)) {
        rows.push({ mode: e.mode.padStart(6, '0'), type: typeOfMode(e.mode), sha: e.sha, path: prefix + e.name });
        if (deep && isTreeMode(e.mode)) await walk(e.sha, prefix + e.name + '/', true);
      }
    };
    let tree = await rootTree(treeish);
    const parts = (path || '').split('/');
    const last = parts.pop();
    let prefix = '';
    for (const name of parts) {
      const e = (await treeEntries(tree)).find((x) => x.name === name);
      if (!e || !isTreeMode(e.mode)) return [];
      tree = e.sha;
      prefix += name + '/';
    }
    if (!last) await walk(tree, prefix, recursive);
    else {
      const e = (await treeEntries(tree)).find((x) => x.name === last);
      if (!e) return [];
      rows.push({ mode: e.mode.padStart(6, '0'), type: typeOfMode(e.mode), sha: e.sha, path: prefix + last });
      if (recursive && isTreeMode(e.mode)) await walk(e.sha, prefix + last + '/', true);
    }
    const sizes = await Promise.all(rows.map((r) => (r.type === 'blob' ? batch.info(r.sha) : null)));
    return rows.map((r, i) => ({ ...r, size: sizes[i]?.size ?? 0 }));
  }

  const hashObject = async (data) => writeObject('blob', Buffer.from(data));

  const hashFiles = async (buffers) => buffers.map((b) => writeObject('blob', Buffer.from(b)));

  // entries: [{path, sha|null, mode}] applied on top of baseTree (or an empty tree), as an index would take
  // them: a file replaces a file or folder in its way, null removes a file, and a folder left empty goes.
  async function writeTree(baseTree, entries) {
    const load = async (sha) => ({ entries: new Map((sha ? await treeEntries(sha) : []).map((e) => [e.name, { mode: e.mode, sha: e.sha }])), dirty: false });
    const root = await load(baseTree);
    for (const { path, sha, mode } of entries) {
      const parts = path.split('/').filter(Boolean);
      const name = parts.pop();
      if (!name) continue;
      let node = root;
      const spine = [root];
      for (const part of parts) {
        let e = node.entries.get(part);
        if (!e || !isTreeMode(e.mode)) {
          if (!sha) { node = null; break; }
          e = { mode: '40000', sha: null };
          node.entries.set(part, e);
        }
        e.node ??= await load(e.sha);
        node = e.node;
        spine.push(node);
      }
      if (!node) continue;
      if (sha) node.entries.set(name, { mode: mode || '100644', sha });
      else if (node.entries.has(name) && !isTreeMode(node.entries.get(name).mode)) node.entries.delete(name);
      else continue;
      for (const n of spine) n.dirty = true;
    }
    const write = (node) => {
      const kept = [];
      for (const [name, e] of node.entries) {
        if (e.node?.dirty) {
          const sha = write(e.node);
          if (sha) kept.push({ name, mode: '40000', sha });
        } else kept.push({ name, mode: e.mode, sha: e.sha });
      }
      return kept.length ? writeObject('tree', serialiseTree(kept)) : null;
    };
    if (!root.dirty && baseTree) return rootTree(baseTree);
    return write(root) ?? writeObject('tree', Buffer.alloc(0));
  }

  async function commitTree(tree, parents, message, date) {
    if ((await batch.info(tree))?.type !== 'tree') throw new Error('git commit-tree failed: not a valid tree object ' + tree);
    for (const p of parents) {
      if ((await batch.info(p))?.type !== 'commit') throw new Error('git commit-tree failed: not a valid commit ' + p);
    }
    const when = gitDate(date);
    const text = 'tree ' + tree + '\n' + parents.map((p) => 'parent ' + p + '\n').join('')
      + 'author ' + IDENT.GIT_AUTHOR_NAME + ' <' + IDENT.GIT_AUTHOR_EMAIL + '> ' + when + '\n'
      + 'committer ' + IDENT.GIT_COMMITTER_NAME + ' <' + IDENT.GIT_COMMITTER_EMAIL + '> ' + when + '\n\n' + message;
    return writeObject('commit', Buffer.from(text));
  }

  // Compare-and-swap of a branch; false when the branch no longer holds `old` (ZERO or none: it must not
  // exist), when the new value is no commit, or when another writer holds the ref's lock.
  async function updateRef(branch, sha, old) {
    if ((await batch.info(sha))?.type !== 'commit') return false;
    const ref = 'refs/heads/' + branch;
    if (ref.split('/').some((p) => p === '..' || p === '' || p.endsWith('.lock'))) return false;
    const file = join(gitDir, ref);
    mkdirSync(dirname(file), { recursive: true });
    let fd;
    try {
      fd = openSync(file + '.lock', 'wx');
    } catch {
      return false;
    }
    let moved = false;
    try {
      // from the lock on, nothing here awaits: no other request of this process runs in between
      if ((refValue(ref) || ZERO) !== (old || ZERO)) return false;
      writeSync(fd, sha + '\n');
      closeSync(fd);
      fd = null;
      renameSync(file + '.lock', file);
      moved = true;
      return true;
    } finally {
      if (fd != null) closeSync(fd);
      if (!moved) rmSync(file + '.lock', { force: true });
    }
  }

  // Whether commit a is b or one of its ancestors.
  async function isAncestor(a, b) {
    const seen = new Set();
    const todo = [b];
    while (todo.length) {
      const sha = todo.pop();
      if (sha === a) return true;
      if (seen.has(sha)) continue;
      seen.add(sha);
      const info = await commitInfo(sha);
      if (info) todo.push(...info.parents);
    }
    return false;
  }

  async function commitInfo(sha) {
    const o = await batch.read(sha);
    if (!o || o.type !== 'commit') return null;
    const text = o.data.toString();
    const split = text.indexOf('\n\n');
    const head = text.slice(0, split);
    const message = text.slice(split + 2);
    const tree = /^tree ([0-9a-f]{40})/m.exec(head)[1];
    const parents = [...head.matchAll(/^parent ([0-9a-f]{40})/gm)].map((m) => m[1]);
    return { sha, tree, parents, message };
  }

  // Write files (text or Buffer; null deletes) as one commit on a branch, like another writer would.
  async function writeFiles(branch, files, message = 'seed') {
    const paths = Object.keys(files);
    const live = paths.filter((p) => files[p] != null);
    const shas = await hashFiles(live.map((p) => (Buffer.isBuffer(files[p]) ? files[p] : Buffer.from(String(files[p])))));
    const bySha = new Map(live.map((p, i) => [p, shas[i]]));
    for (let attempt = 0; attempt < 5; attempt += 1) {
      const head = await resolveRef(branch);
      const baseTree = head ? (await commitInfo(head)).tree : null;
      const tree = await writeTree(baseTree, paths.map((p) => ({ path: p, sha: bySha.get(p) || null })));
      const commit = await commitTree(tree, head ? [head] : [], message);
      if (await updateRef(branch, commit, head)) return commit;
    }
    throw new Error('could not move ' + branch);
  }

  async function show(objectName) {
    const o = await batch.read(objectName);
    return o ? o.data : null;
  }

  async function log(branch) {
    const out = (await git(['log', '--format=%H%x00%s', refName(branch)])).toString();
    return out.split('\n').filter(Boolean).map((l) => {
      const [sha, subject] = l.split('\0');
      return { sha, subject };
    });
  }

  const refName = (b) => (b.startsWith('refs/') ? b : 'refs/heads/' + b);

  async function files(ref) {
    const commit = await resolveCommit(ref);
    if (!commit) return [];
    return (await lsTree(commit, '', { recursive: true })).filter((e) => e.type === 'blob').map((e) => e.path).sort();
  }

  return {
    gitDir, git, resolveRef, resolveCommit, readObject, lsTree, hashObject, hashFiles, writeTree,
    commitTree, updateRef, isAncestor, commitInfo, writeFiles, show, log, files,
    close: () => batch.close(),
  };
}
