// The posts list against the repository stand-in: requests and time to list 100 and 1,000 posts, cold,
// refreshed unchanged, and refreshed after one new post (blob shas tell which files need reading).
// The page's second visit paints from memory and asks the repository nothing (see test/browser/posts.test.js).
// Run: node bench/posts-list.mjs
import { performance } from 'node:perf_hooks';
import { startGithubStandin } from '../test/support/github-standin.js';
import { makeGithub } from '../src/seams/github.js';
import { makePosts } from '../src/core/posts.js';

const post = (i) => '---\ntitle: "Post ' + i + '"\ndate: 2026-01-' + String(1 + (i % 28)).padStart(2, '0') + '\ntags: ["t' + (i % 5) + '"]\n---\n\nWords ' + i + '.\n';

for (const n of [100, 1000]) {
  const files = {};
  for (let i = 0; i < n; i += 1) files['src/content/blog/p' + i + '.md'] = post(i);
  const host = await startGithubStandin({ files });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  const store = makePosts(gh);
  const run = async (label) => {
    host.clearLog();
    const t0 = performance.now();
    const rows = await store.listPosts();
    const ms = performance.now() - t0;
    console.log(n + ' posts, ' + label + ': ' + rows.length + ' rows, ' + host.requests.length + ' requests, ' + ms.toFixed(0) + ' ms');
    return ms;
  };
  const cold = await run('cold');
  const warm = await run('refresh, unchanged');
  await host.writeFiles({ 'src/content/blog/new.md': post(n) }, 'one more');
  await run('refresh, one new post');
  console.log('  unchanged refresh / cold time: ' + (warm / cold).toFixed(3));
  await host.close();
}
