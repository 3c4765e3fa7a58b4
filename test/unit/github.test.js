// The repository client against the loopback stand-in, with real fetch.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub, REPO_UNREACHABLE, isFastForwardConflict, utf8ToBase64, base64ToUtf8 } from '../../src/seams/github.js';

let host;
let seenInits;
const recordingFetch = (url, init) => { seenInits.push({ url, init }); return fetch(url, init); };
const client = (over = {}) => makeGithub(
  { owner: host.owner, repo: host.repo, branch: host.branch, token: host.token, ...over },
  { fetch: recordingFetch, apiBase: host.url },
);

before(async () => {
  host = await startGithubStandin({
    files: {
      'README.md': 'hello\n',
      'src/content/blog/first.md': '---\ntitle: "First"\n---\n\nBody\n',
      'src/café time/a b.md': 'spaced\n',
      'public/images/posts/first/a.jpg': Buffer.from([0xff, 0xd8, 0xff, 0x00, 0x01]),
      'srcx/other.txt': 'not under src\n',
    },
  });
});
after(() => host.close());
beforeEach(() => { seenInits = []; host.clearLog(); host.faults.queue.length = 0; host.faults.moveBranch = 0; });

test('every request carries the three headers, reads ask for no-store', async () => {
  const gh = client();
  await gh.getFile('README.md');
  await gh.commitMany([{ path: 'h.txt', content: 'h' }], 'headers');
  assert.ok(host.requests.length >= 6);
  for (const r of host.requests) {
    assert.equal(r.headers.authorization, 'Bearer ' + host.token);
    assert.equal(r.headers.accept, 'application/vnd.github+json');
    assert.equal(r.headers['x-github-api-version'], '2022-11-28');
  }
  for (const { init } of seenInits) assert.equal(init.cache, init.method === 'GET' ? 'no-store' : undefined);
});

test('text and base64 survive UTF-8 both ways', () => {
  for (const s of ['', 'plain', 'café — “quotes” 🐙', 'x'.repeat(70000)]) assert.equal(base64ToUtf8(utf8ToBase64(s)), s);
  assert.equal(base64ToUtf8('aGVs\nbG8='), 'hello');
});

test('getFile, listDir and getBinary read files and folders; missing files answer null or []', async () => {
  const gh = client();
  const f = await gh.getFile('src/content/blog/first.md');
  assert.equal(f.content, '---\ntitle: "First"\n---\n\nBody\n');
  assert.match(f.sha, /^[0-9a-f]{40}$/);
  assert.equal(await gh.getFile('src/content/blog/missing.md'), null);
  assert.deepEqual(await gh.listDir('no/such/folder'), []);
  assert.deepEqual(await gh.listDir('README.md'), []);
  assert.deepEqual((await gh.listDir('src/content')).map((e) => [e.name, e.type]), [['blog', 'dir']]);
  const bin = await gh.getBinary('public/images/posts/first/a.jpg');
  assert.deepEqual([...Buffer.from(bin.base64, 'base64')], [0xff, 0xd8, 0xff, 0x00, 0x01]);
  assert.equal(await gh.getBinary('public/images/posts/first/none.jpg'), null);
});

test('paths with spaces and non-ASCII are encoded piece by piece', async () => {
  const gh = client();
  assert.equal((await gh.getFile('src/café time/a b.md')).content, 'spaced\n');
  assert.ok(host.requests.some((r) => r.path === '/repos/author/blog/contents/src/caf%C3%A9%20time/a%20b.md?ref=main'));
});

test('files above the inline limit read through the blob interface', async () => {
  const big = '---\ntitle: "Big"\n---\n\n' + 'é long paragraph\n'.repeat(70000);
  assert.ok(Buffer.byteLength(big) > 1024 * 1024);
  const bytes = Buffer.alloc(1100 * 1024, 7);
  await host.writeFiles({ 'big/post.md': big, 'big/pic.bin': bytes }, 'big files');
  const gh = client();
  host.clearLog();
  const f = await gh.getFile('big/post.md');
  assert.equal(f.content, big);
  const inline = host.requests.find((r) => r.path.includes('/contents/big/post.md'));
  assert.equal(inline.status, 200);
  assert.ok(host.requests.some((r) => r.path.includes('/git/blobs/' + f.sha)));
  const b = await gh.getBinary('big/pic.bin');
  assert.ok(Buffer.from(b.base64, 'base64').equals(bytes));
});

test('a missing repository, branch or token scope is an error, not a missing file', async () => {
  await host.createRepo('author', 'secret', { private: true, files: { 'a.md': 'x' } });
  host.addToken('narrow-token', { login: 'author', repos: ['author/blog'] });
  const cases = [
    ['unknown repository', { repo: 'nope' }],
    ['unknown branch', { branch: 'gone' }],
    ['token without access', { repo: 'secret', token: 'narrow-token' }],
  ];
  for (const [label, over] of cases) {
    const gh = client(over);
    for (const op of [() => gh.getFile('a.md'), () => gh.listDir('src'), () => gh.getBinary('a.md')]) {
      await assert.rejects(op(), (err) => {
        assert.equal(err.code, REPO_UNREACHABLE, label);
        assert.notEqual(err.status, 404, label);
        assert.doesNotMatch(err.message.toLowerCase(), /\bnot found\b/, label);
        assert.match(err.message, /Settings/);
        return true;
      });
    }
  }
  // the full token still reads the private repository
  assert.equal((await client({ repo: 'secret' }).getFile('a.md')).content, 'x');
});

test('host failures carry the host message and status', async () => {
  await assert.rejects(client({ token: 'wrong' }).getFile('README.md'), { status: 401, message: 'Bad credentials' });
  const gh = client();
  host.injectFault({ kind: 'rate-limit', match: '/contents/' });
  await assert.rejects(gh.getFile('README.md'), (e) => e.status === 403 && /rate limit/.test(e.message));
  host.injectFault({ kind: 'server-error', status: 503, match: '/contents/' });
  await assert.rejects(gh.listDir('src'), { status: 503, message: 'Server Error' });
  host.injectFault({ kind: 'server-error', status: 502, raw: '<html>Bad gateway</html>', match: '/user' });
  await assert.rejects(gh.whoami(), { status: 502, message: 'GitHub 502' });
  host.injectFault({ kind: 'drop', match: '/contents/' });
  await assert.rejects(gh.getFile('README.md'), (e) => e instanceof TypeError && e.status === undefined);
});

test('putFile creates, replaces with the current sha, and refuses a stale one', async () => {
  const gh = client();
  const created = await gh.putFile('notes/put.md', 'one ✓', 'studio: edit put');
  assert.match(created.commit, /^[0-9a-f]{40}$/);
  assert.equal(await host.show('notes/put.md'), 'one ✓');
  const cur = await gh.getFile('notes/put.md');
  await gh.putFile('notes/put.md', 'two', 'studio: edit put', cur.sha);
  assert.equal(await host.show('notes/put.md'), 'two');
  assert.equal((await host.log())[0].subject, 'studio: edit put');
  await assert.rejects(gh.putFile('notes/put.md', 'three', 'm', cur.sha), { status: 409 });
  await assert.rejects(gh.putFile('notes/put.md', 'three', 'm'), { status: 422 });
  assert.equal(await host.show('notes/put.md'), 'two');
});

test('listTree lists blobs under the prefix only, in two requests', async () => {
  const gh = client();
  const paths = (await gh.listTree('src/')).map((e) => e.path);
  assert.ok(paths.includes('src/content/blog/first.md'));
  assert.ok(!paths.some((p) => p.startsWith('srcx/')));
  const img = await gh.listTree('public/images/posts');
  assert.deepEqual(img, [{ path: 'public/images/posts/first/a.jpg', size: 5, sha: (await host.git('rev-parse', 'main:public/images/posts/first/a.jpg')).trim() }]);
  assert.equal(host.requests.filter((r) => r.method === 'GET').length, 4);
});

test('commitMany writes text, binary and deletions as exactly one commit', async () => {
  await host.writeFiles({ 'old/remove-me.txt': 'bye' }, 'prepare');
  const before = await host.head();
  const gh = client();
  host.clearLog();
  const res = await gh.commitMany([
    { path: 'new/text.md', content: 'Grüße\n' },
    { path: 'new/pic.png', base64: 'iVBO\nRw0K', content: 'ignored' },
    { path: 'old/remove-me.txt', delete: true },
  ], 'studio: publish many');
  const log = await host.log();
  assert.equal(log[0].sha, res.commit);
  assert.equal(log[0].subject, 'studio: publish many');
  assert.equal(log[1].sha, before);
  assert.equal(await host.show('new/text.md'), 'Grüße\n');
  assert.deepEqual([...(await host.showBytes('new/pic.png'))], [...Buffer.from('iVBORw0K', 'base64')]);
  assert.equal(await host.show('old/remove-me.txt'), null);
  const calls = host.requests.map((r) => r.method + ' ' + r.path.replace(/[0-9a-f]{40}/g, ':sha'));
  assert.deepEqual(calls, [
    'POST /repos/author/blog/git/blobs',
    'GET /repos/author/blog/git/ref/heads/main', 'GET /repos/author/blog/git/commits/:sha',
    'POST /repos/author/blog/git/trees', 'POST /repos/author/blog/git/commits',
    'PATCH /repos/author/blog/git/refs/heads/main',
  ]);
  assert.equal(host.requests[0].body.encoding, 'base64');
  assert.equal(host.requests[0].body.content, 'iVBORw0K');
  // the text goes inline in the tree; its blob sha is the one the host stored
  const tree = host.requests[3].body.tree;
  assert.deepEqual(tree[0], { path: 'new/text.md', mode: '100644', type: 'blob', content: 'Grüße\n' });
  assert.equal(res.blobs['new/text.md'], (await host.git('rev-parse', 'main:new/text.md')).trim());
  assert.equal(res.blobs['new/pic.png'], (await host.git('rev-parse', 'main:new/pic.png')).trim());
});

test('commitMany with only deletions uploads no blob and still commits', async () => {
  await host.writeFiles({ 'del/a.txt': 'a', 'del/b.txt': 'b' }, 'prepare');
  host.clearLog();
  await client().commitMany([{ path: 'del/a.txt', delete: true }], 'studio: delete a');
  assert.equal(host.requests.filter((r) => r.path.endsWith('/git/blobs')).length, 0);
  assert.equal(await host.show('del/a.txt'), null);
  assert.equal(await host.show('del/b.txt'), 'b');
  assert.equal((await host.log())[0].subject, 'studio: delete a');
});

test('a branch moved once is rebuilt on the new head, keeping the other change', async () => {
  const gh = client();
  host.faults.moveBranch = 1;
  const res = await gh.commitMany([{ path: 'race/mine.txt', content: 'mine' }, { path: 'race/mine.png', base64: 'iVBORw0K' }], 'studio: publish race');
  const [mine, theirs] = await host.log();
  assert.equal(mine.sha, res.commit);
  assert.match(theirs.subject, /^someone else/);
  const files = await host.files();
  assert.ok(files.includes('race/mine.txt'));
  assert.ok(files.some((f) => f.startsWith('other/change-')));
  assert.equal(host.requests.filter((r) => r.method === 'PATCH').length, 2);
  assert.equal(host.requests.filter((r) => r.method === 'POST' && r.path.endsWith('/git/trees')).length, 2);
  assert.equal(host.requests.filter((r) => r.path.endsWith('/git/blobs')).length, 1, 'the upload is not repeated');
});

test('a branch moved twice fails with the host status and writes nothing', async () => {
  const gh = client();
  host.faults.moveBranch = 2;
  await assert.rejects(gh.commitMany([{ path: 'race/twice.txt', content: 'x' }], 'studio: publish twice'),
    (e) => e.status === 422 && e.message === 'Update is not a fast forward' && isFastForwardConflict(e));
  const log = await host.log();
  assert.match(log[0].subject, /^someone else/);
  assert.ok(!(await host.files()).includes('race/twice.txt'));
  assert.equal(host.requests.filter((r) => r.method === 'PATCH').length, 2);
});

test('other failures inside the commit are not retried', async () => {
  const gh = client();
  host.injectFault({ kind: 'server-error', status: 422, message: 'Invalid tree info', match: 'POST /git/trees' });
  await assert.rejects(gh.commitMany([{ path: 'x.txt', content: 'x' }], 'm'), { status: 422, message: 'Invalid tree info' });
  assert.equal(host.requests.filter((r) => r.path.endsWith('/git/trees')).length, 1);
  host.injectFault({ kind: 'drop', match: 'PATCH /git/refs' });
  await assert.rejects(gh.commitMany([{ path: 'x.txt', content: 'x' }], 'm'), TypeError);
  assert.ok(!(await host.files()).includes('x.txt'));
});

test('fast-forward conflicts are told from other failures by status and message', () => {
  const e = (status, message) => Object.assign(new Error(message), { status });
  const cases = [
    [422, 'Update is not a fast forward', true],
    [409, 'Reference cannot be updated', true],
    [422, 'Reference update failed', true],
    [409, 'Expected x but expected y', true],
    [500, 'Update is not a fast forward', false],
    [422, 'Invalid tree info', false],
  ];
  for (const [status, message, want] of cases) assert.equal(isFastForwardConflict(e(status, message)), want, message);
});

test('account operations: user, repositories, template generation', async () => {
  const gh = client();
  assert.deepEqual(await gh.whoami(), { login: 'author', name: 'Author', avatar: 'https://avatars.example.invalid/author' });
  const repos = await gh.listRepos();
  assert.ok(repos.length >= 2 && repos.length <= 100);
  const secret = repos.find((r) => r.name === 'secret');
  assert.deepEqual(secret, { fullName: 'author/secret', name: 'secret', owner: 'author', branch: 'main', private: true });
  assert.ok(host.requests.some((r) => r.path === '/user/repos?per_page=100&affiliation=owner&sort=updated'));
  const made = await gh.generateFromTemplate({ templateOwner: 'author', templateRepo: 'blog', owner: 'author', name: 'my blog' });
  assert.equal(made.fullName, 'author/my blog');
  assert.equal(made.branch, 'main');
  const gen = host.requests.find((r) => r.path.endsWith('/generate'));
  assert.deepEqual(gen.body, { owner: 'author', name: 'my blog', description: '', include_all_branches: false, private: false });
  const fresh = client({ repo: 'my blog' });
  assert.equal((await fresh.getFile('README.md')).content, 'hello\n');
});

test('hosting: enable, set a domain, detect a taken one', async () => {
  await host.createRepo('author', 'site-a', { files: { 'a.txt': 'a' } });
  await host.createRepo('author', 'site-b', { files: { 'b.txt': 'b' } });
  const gh = client();
  assert.equal(await gh.getPages({ owner: 'author', repo: 'site-a' }), null);
  assert.deepEqual(await gh.setPagesDomain({ owner: 'author', repo: 'site-a', cname: 'blog.example.com' }), { ok: true, alreadySet: false });
  const puts = host.requests.filter((r) => r.path.endsWith('/site-a/pages')).map((r) => r.method);
  assert.deepEqual(puts, ['GET', 'PUT', 'POST', 'PUT']);
  assert.equal((await gh.getPages({ owner: 'author', repo: 'site-a' })).cname, 'blog.example.com');
  assert.deepEqual(await gh.setPagesDomain({ owner: 'author', repo: 'site-a', cname: 'blog.example.com' }), { ok: true, alreadySet: true });
  const first = await gh.enablePages({ owner: 'author', repo: 'site-b' });
  assert.equal(typeof first.url, 'string');
  assert.equal(first.built, false);
  await assert.rejects(gh.setPagesDomain({ owner: 'author', repo: 'site-b', cname: 'blog.example.com' }),
    (e) => e.status === 422 && /already taken/.test(e.message));
  host.clearLog();
  assert.deepEqual(await gh.enablePages({ owner: 'author', repo: 'site-b' }), { url: null, built: false });
  assert.deepEqual(host.requests.map((r) => r.method + ' ' + r.status), ['POST 409', 'PUT 204']);
});

test('the stand-in answers CORS preflights', async () => {
  const res = await fetch(host.url + '/repos/author/blog/git/refs/heads/main', {
    method: 'OPTIONS',
    headers: { Origin: 'http://127.0.0.1:1', 'Access-Control-Request-Method': 'PATCH', 'Access-Control-Request-Headers': 'authorization,x-github-api-version' },
  });
  assert.equal(res.status, 204);
  assert.equal(res.headers.get('access-control-allow-origin'), '*');
  assert.match(res.headers.get('access-control-allow-headers'), /X-GitHub-Api-Version/);
  assert.match(res.headers.get('access-control-allow-methods'), /PATCH/);
});

test('getFiles reads files of the branch in one query, and what the query cannot give as getFile reads it', async () => {
  const small = client();
  const blog = 'src/content/blog/first.md';
  const wanted = [blog, 'src/content/blog/missing.md', 'README.md'];
  const got = await small.getFiles(wanted);
  assert.deepEqual(host.requests.map((r) => r.method + ' ' + r.path), ['POST /graphql'], 'one request for every file');
  for (const path of wanted) assert.deepEqual(got.get(path), await small.getFile(path), path);
  assert.equal(got.get('src/content/blog/missing.md'), null);

  // a file longer than the query's text, a binary file, a folder, and a refused query: read as getFile reads them
  const tight = await startGithubStandin({ files: { 'long.md': 'x'.repeat(300) + ' é\n', 'b.jpg': Buffer.from([0xff, 0xd8, 0x00]), 'dir/a.md': 'a\n' }, graphqlTextLimit: 100 });
  try {
    const gh = makeGithub({ owner: tight.owner, repo: tight.repo, branch: tight.branch, token: tight.token }, { apiBase: tight.url });
    const files = await gh.getFiles(['long.md', 'b.jpg']);
    assert.deepEqual(files.get('long.md'), await gh.getFile('long.md'));
    assert.equal(files.get('long.md').content, 'x'.repeat(300) + ' é\n');
    assert.deepEqual(files.get('b.jpg'), await gh.getFile('b.jpg'));
    await assert.rejects(gh.getFiles(['dir']), (err) => /not a file/i.test(err.message), 'a folder fails as getFile fails');
    tight.injectFault({ kind: 'server-error', status: 502, match: 'POST /graphql' });
    tight.clearLog();
    const refused = await gh.getFiles(['long.md', 'dir/a.md']);
    assert.equal(refused.get('dir/a.md').content, 'a\n');
    assert.deepEqual(tight.requests.map((r) => r.method + ' ' + r.path.split('?')[0]).sort(),
      ['GET /repos/' + tight.owner + '/' + tight.repo + '/contents/dir/a.md', 'GET /repos/' + tight.owner + '/' + tight.repo + '/contents/long.md', 'POST /graphql'].sort());
  } finally {
    await tight.close();
  }
});
