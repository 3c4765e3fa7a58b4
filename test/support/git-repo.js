// A bare git repository driven through plumbing: the store behind the repository-host stand-in.
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile, mkdir } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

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

// One long-lived `git cat-file --batch` for fast object reads.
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
      if (buf.length < nl + 1 + size + 1) return;
      const data = Buffer.from(buf.subarray(nl + 1, nl + 1 + size));
      buf = buf.subarray(nl + 1 + size + 1);
      queue.shift();
      head.resolve({ sha, type, size, data });
    }
  }

  function start() {
    child = spawn('git', ['--git-dir=' + gitDir, 'cat-file', '--batch'], { stdio: ['pipe', 'pipe', 'ignore'] });
    child.stdout.on('data', (d) => { buf = Buffer.concat([buf, d]); pump(); });
    child.on('close', () => {
      child = null;
      while (queue.length) queue.shift().reject(new Error('cat-file stopped'));
    });
    child.stdin.on('error', () => {});
  }

  return {
    read(objectName) {
      if (/[\n\r]/.test(objectName)) return Promise.resolve(null);
      if (!child) start();
      return new Promise((resolve, reject) => {
        queue.push({ resolve, reject });
        child.stdin.write(objectName + '\n');
      });
    },
    close() {
      if (child) child.stdin.end();
    },
  };
}

function parseLsTree(text) {
  // "<mode> <type> <sha> <size>\t<path>" per entry (size "-" for trees)
  return text.split('\0').filter(Boolean).map((row) => {
    const tab = row.indexOf('\t');
    const [mode, type, sha, size] = row.slice(0, tab).trim().split(/\s+/);
    return { mode, type, sha, size: size === '-' ? 0 : Number(size), path: row.slice(tab + 1) };
  });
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
  let scratch = 0;

  async function resolveRef(name) {
    const ref = name.startsWith('refs/') ? name : 'refs/heads/' + name;
    if (ref.split('/').some((p) => p === '..' || p === '')) return null;
    try {
      const loose = (await readFile(join(gitDir, ref), 'utf8')).trim();
      if (/^[0-9a-f]{40}$/.test(loose)) return loose;
    } catch {}
    try {
      const packed = await readFile(join(gitDir, 'packed-refs'), 'utf8');
      for (const line of packed.split('\n')) {
        const [sha, r] = line.split(' ');
        if (r === ref && /^[0-9a-f]{40}$/.test(sha)) return sha;
      }
    } catch {}
    return null;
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

  async function lsTree(treeish, path, { recursive = false } = {}) {
    const args = ['ls-tree', '-z', '-l', '--full-tree'];
    if (recursive) args.push('-r', '-t');
    args.push(treeish);
    if (path) args.push('--', path);
    return parseLsTree((await git(args)).toString());
  }

  async function hashObject(data) {
    return (await git(['hash-object', '-w', '--stdin'], { input: data })).toString().trim();
  }

  async function hashFiles(buffers) {
    if (!buffers.length) return [];
    const tmp = await mkdtemp(join(tmpdir(), 'standin-hash-'));
    try {
      const paths = [];
      for (let i = 0; i < buffers.length; i += 1) {
        const p = join(tmp, String(i));
        await writeFile(p, buffers[i]);
        paths.push(p);
      }
      const out = await git(['hash-object', '-w', '--stdin-paths'], { input: paths.join('\n') + '\n' });
      return out.toString().trim().split('\n');
    } finally {
      await rm(tmp, { recursive: true, force: true });
    }
  }

  // entries: [{path, sha|null, mode}] applied on top of baseTree (or an empty tree).
  async function writeTree(baseTree, entries) {
    const dir = join(gitDir, 'standin-scratch');
    await mkdir(dir, { recursive: true });
    scratch += 1;
    const indexFile = join(dir, 'index-' + process.pid + '-' + scratch);
    const env = { GIT_INDEX_FILE: indexFile };
    try {
      if (baseTree) await git(['read-tree', baseTree], { env });
      else await git(['read-tree', '--empty'], { env });
      const lines = entries.map((e) => (e.sha
        ? (e.mode || '100644') + ' ' + e.sha + '\t' + e.path
        : '0 ' + ZERO + '\t' + e.path));
      if (lines.length) await git(['update-index', '-z', '--index-info'], { env, input: lines.join('\0') + '\0' });
      return (await git(['write-tree'], { env })).toString().trim();
    } finally {
      await rm(indexFile, { force: true });
    }
  }

  async function commitTree(tree, parents, message, date) {
    const args = ['commit-tree', tree];
    for (const p of parents) args.push('-p', p);
    const env = date ? { GIT_AUTHOR_DATE: date, GIT_COMMITTER_DATE: date } : {};
    return (await git(args, { input: message, env })).toString().trim();
  }

  // Compare-and-swap of a branch; false when the branch no longer holds `old`.
  async function updateRef(branch, sha, old) {
    try {
      await git(['update-ref', 'refs/heads/' + branch, sha, old || ZERO]);
      return true;
    } catch {
      return false;
    }
  }

  async function isAncestor(a, b) {
    try {
      await git(['merge-base', '--is-ancestor', a, b]);
      return true;
    } catch {
      return false;
    }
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
