// The posts list against the repository stand-in, which stops folder listings at 1,000 entries as the
// host does: requests and time to list 100, 1,000 and 5,000 posts cold, refreshed unchanged and refreshed
// after one new post, against the floor measured in the same run (one listing request plus one batched
// read of every post). Then, in headless Chromium, a search keystroke over 5,000 rows against a bare page.
// Run: node bench/posts-list.mjs [--no-browser]
import { performance } from 'node:perf_hooks';
import { startGithubStandin } from '../test/support/github-standin.js';
import { makeGithub } from '../src/seams/github.js';
import { blobQuery } from '../src/seams/githubBlobs.js';
import { makePosts } from '../src/core/posts.js';
import { keystrokeFigures } from './posts-keystroke.mjs';

const RUNS = 3;
const post = (i) => '---\ntitle: "Post ' + i + '"\ndate: 2026-01-' + String(1 + (i % 28)).padStart(2, '0') + '\ntags: ["t' + (i % 5) + '"]\n---\n\nWords ' + i + '.\n';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function timed(fn) {
  const t0 = performance.now();
  const out = await fn();
  return [performance.now() - t0, out];
}

for (const n of [100, 1000, 5000]) {
  const files = {};
  for (let i = 0; i < n; i += 1) files['src/content/blog/p' + i + '.md'] = post(i);
  const host = await startGithubStandin({ files });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  const headers = { Authorization: 'Bearer ' + host.token, Accept: 'application/vnd.github+json', 'Content-Type': 'application/json' };

  const listed = (await gh.listDir('src/content/blog')).length;
  const folder = (await host.git('rev-parse', 'main:src/content/blog')).trim();
  const floorOnce = async () => {
    const tree = await (await fetch(host.url + '/repos/author/blog/git/trees/' + folder, { headers, cache: 'no-store' })).json();
    const shas = tree.tree.map((e) => e.sha);
    const body = JSON.stringify({ query: blobQuery(host.owner, host.repo, shas) });
    const answer = await (await fetch(host.url + '/graphql', { method: 'POST', headers, body })).json();
    if (Object.keys(answer.data.repository).length !== n) throw new Error('the floor read missed blobs');
  };
  const floors = [];
  const colds = [];
  let coldRequests = 0;
  let rows = 0;
  for (let r = 0; r < RUNS; r += 1) {
    floors.push((await timed(floorOnce))[0]);
    host.clearLog();
    const [ms, list] = await timed(() => makePosts(gh).listPosts());
    colds.push(ms);
    coldRequests = host.requests.length;
    rows = list.length;
  }
  const store = makePosts(gh);
  await store.listPosts();
  host.clearLog();
  const [warm] = await timed(() => store.listPosts());
  const warmRequests = host.requests.length;
  await host.writeFiles({ 'src/content/blog/new.md': post(n) }, 'one more');
  host.clearLog();
  const [oneNew] = await timed(() => store.listPosts());
  const oneNewRequests = host.requests.length;

  const floor = median(floors);
  const cold = median(colds);
  console.log(n + ' posts (the folder listing gives ' + listed + '): cold ' + rows + ' rows in ' + coldRequests + ' requests, '
    + cold.toFixed(0) + ' ms, ' + (cold / floor).toFixed(2) + '× the floor (' + floor.toFixed(0) + ' ms: one listing, one batched read)');
  console.log('  refresh, unchanged: ' + warmRequests + ' request, ' + (warm / cold).toFixed(3) + '× cold; after one new post: '
    + oneNewRequests + ' requests, ' + (oneNew / cold).toFixed(3) + '× cold');
  await host.close();
}

if (!process.argv.includes('--no-browser')) {
  const f = await keystrokeFigures(5000);
  console.log('search keystroke over ' + f.rows + ' posts, key to paint: p50 ' + f.page.p50.toFixed(1) + ' ms, p95 ' + f.page.p95.toFixed(1)
    + ' ms; bare page with the same rows: p50 ' + f.bare.p50.toFixed(1) + ' ms, p95 ' + f.bare.p95.toFixed(1) + ' ms; p95 ratio '
    + (f.page.p95 / f.bare.p95).toFixed(2) + '×; rows drawn ' + f.drawn);
}
