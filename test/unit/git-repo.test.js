// The repository stand-in's store writes trees, commits and branch moves itself: git must read them as its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rm, writeFile } from 'node:fs/promises';
import { makeBareRepo, runGit } from '../support/git-repo.js';

const git = async (r, args, opts) => (await runGit(r.gitDir, args, opts)).toString();
const rows = (text) => text.split('\0').filter(Boolean).map((row) => {
  const [mode, type, sha, size] = row.split('\t')[0].trim().split(/\s+/);
  return [mode, type, sha, size, row.split('\t')[1]].join(' ');
});

test('trees, listings and commits are the ones git writes and lists for the same files', async (t) => {
  const r = await makeBareRepo();
  t.after(() => { r.close(); return rm(r.gitDir, { recursive: true, force: true }); });
  // names that sort differently as files and as folders ("z-b" < "z.b/" < "z/")
  const c1 = await r.writeFiles('main', {
    'a.md': 'A', 'src/content/blog/x.md': 'X', 'src/content/blog/y.md': 'Y', 'src/data/t.json': '{}', 'z-b': 'zb', 'z.b/q': 'q', 'z/q': 'q2',
  }, 'first');
  const listing = await r.lsTree(c1, '', { recursive: true });
  const env = { GIT_INDEX_FILE: r.gitDir + '/check-index' };
  await git(r, ['read-tree', '--empty'], { env });
  const index = listing.filter((e) => e.type === 'blob').map((e) => e.mode + ' ' + e.sha + '\t' + e.path);
  await git(r, ['update-index', '-z', '--index-info'], { env, input: index.join('\0') + '\0' });
  assert.equal((await git(r, ['write-tree'], { env })).trim(), (await r.commitInfo(c1)).tree);
  const mine = (list) => list.map((e) => [e.mode, e.type, e.sha, e.type === 'blob' ? String(e.size) : '-', e.path].join(' '));
  assert.deepEqual(mine(listing), rows(await git(r, ['ls-tree', '-z', '-l', '-r', '-t', '--full-tree', c1])));
  for (const path of ['src/content/blog/', 'src/content/blog/x.md', 'src', 'src/content', 'nope/', 'a.md/x']) {
    assert.deepEqual(mine(await r.lsTree(c1, path)), rows(await git(r, ['ls-tree', '-z', '-l', '--full-tree', c1, '--', path])), path);
  }

  // a removal, a folder left empty, a file in the way of a new folder, a removal of nothing
  const c2 = await r.writeFiles('main', { 'src/data/t.json': null, 'a.md/inner': 'I', 'src/content/blog/x.md': 'X2', 'missing/file': null }, 'second');
  assert.deepEqual(await r.files('main'), ['a.md/inner', 'src/content/blog/x.md', 'src/content/blog/y.md', 'z-b', 'z.b/q', 'z/q']);
  await git(r, ['fsck', '--strict', '--no-dangling']);
  assert.deepEqual((await r.log('main')).map((l) => l.subject), ['second', 'first']);
  assert.equal(await git(r, ['show', 'main:src/content/blog/x.md']), 'X2');
  assert.equal(await git(r, ['rev-parse', 'main^']), c1 + '\n');
  assert.deepEqual([await r.isAncestor(c1, c2), await r.isAncestor(c2, c1), await r.isAncestor(c2, c2)], [true, false, true]);
});

test('a branch moves only from the value it is asked to move from, to a commit', async (t) => {
  const r = await makeBareRepo();
  t.after(() => { r.close(); return rm(r.gitDir, { recursive: true, force: true }); });
  const c1 = await r.writeFiles('main', { 'a.md': 'A' });
  const c2 = await r.writeFiles('main', { 'a.md': 'B' });
  const blob = await r.hashObject(Buffer.from('not a commit'));
  const cases = [
    ['main', c1, c1, false, 'a stale old value'],
    ['main', blob, c2, false, 'a blob'],
    ['main', 'f'.repeat(40), c2, false, 'an object that does not exist'],
    ['main', c1, c2, true, 'the current value'],
    ['other', c1, null, true, 'a new branch'],
    ['other', c2, null, false, 'a branch that exists already'],
  ];
  for (const [branch, sha, old, moved, why] of cases) assert.equal(await r.updateRef(branch, sha, old), moved, why);
  assert.equal(await git(r, ['rev-parse', 'main', 'other']), c1 + '\n' + c1 + '\n');
  await git(r, ['update-ref', 'refs/heads/held', c1]);
  await writeFile(r.gitDir + '/refs/heads/held.lock', '');
  assert.equal(await r.updateRef('held', c2, c1), false, 'another writer holds the lock');
  assert.equal(await r.resolveRef('held'), c1);
});
