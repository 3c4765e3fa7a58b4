// Requests per publish (n new images) against the REST floor, and per post listing (n posts), and their time against the
// loopback repository stand-in for blogs of 10, 100 and 1,000 posts.
// Run: node bench/publish-requests.mjs
import { performance } from 'node:perf_hooks';
import { startGithubStandin } from '../test/support/github-standin.js';
import { makeGithub } from '../src/seams/github.js';
import { makePosts } from '../src/core/posts.js';

const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01]).toString('base64');
const RUNS = 3;

const host = await startGithubStandin({ files: { 'README.md': 'bench\n' } });
const clientFor = (repo) => makeGithub({ owner: host.owner, repo, branch: 'main', token: host.token }, { apiBase: host.url });

function docWithImages(n) {
  const blocks = [{ id: 'b0', type: 'text', html: 'A paragraph of text.' }];
  for (let i = 1; i <= n; i += 1) blocks.push({ id: 'b' + i, type: 'image', base64: JPEG, file: 'b' + i + '.jpg', alt: 'img ' + i });
  return { version: 1, blocks };
}

function countBy(requests) {
  const kinds = {};
  for (const r of requests) {
    const kind = r.method + ' ' + r.path.replace(/\/repos\/[^/]+\/[^/]+/, '').replace(/[0-9a-f]{40}/g, ':sha').replace(/\?.*$/, '')
      .replace(/\/contents\/.*/, '/contents/…');
    kinds[kind] = (kinds[kind] || 0) + 1;
  }
  return kinds;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// the REST floor: read the head and its tree, create the tree, create the commit, move the branch; plus one
// upload per new image
const floor = (n) => n + 5;
console.log('Requests of one publish with n new images (post file and sidecar inline in the tree), against the floor n + 5:');
const posts = makePosts(clientFor(host.repo));
for (const n of [0, 1, 5, 20]) {
  host.clearLog();
  await posts.publishBlocks('count-' + n, docWithImages(n), { title: 'Count ' + n });
  const blobs = host.requests.filter((r) => r.path.endsWith('/git/blobs')).length;
  const made = host.requests.length;
  console.log(`  n=${String(n).padStart(2)}: ${String(made).padStart(2)} requests (${blobs} blob uploads + ${made - blobs}), floor ${floor(n)}, ratio ${(made / floor(n)).toFixed(2)}`);
}
{
  // a re-publish from what the author opened: the post file is read once for the front matter it keeps
  const opened = await posts.getPostBlocks('count-1');
  host.clearLog();
  await posts.publishBlocks('count-1', opened.doc, { title: 'Count 1' }, { base: opened.base });
  console.log(`  re-publish of an opened post, no new image: ${host.requests.length} requests, floor 5, ratio ${(host.requests.length / 5).toFixed(2)}`);
}

console.log('\nRequests and median time (of ' + RUNS + ') per blog size:');
let kinds = null;
console.log('  posts | listPosts requests | listPosts ms | ms/post | publish requests | publish ms');
for (const size of [10, 100, 1000]) {
  const name = 'blog-' + size;
  const files = {};
  for (let i = 0; i < size; i += 1) {
    const day = String(1 + (i % 28)).padStart(2, '0');
    files[`src/content/blog/post-${i}.md`] = `---\ntitle: "Post ${i}"\ndate: 2025-01-${day}\ntags: ["t${i % 7}"]\n---\n\nBody of post ${i}.\n`;
    files[`src/content/blog/_blocks/post-${i}.json`] = JSON.stringify({ version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Body' }] }, null, 2);
  }
  await host.createRepo(host.owner, name, { files });
  const store = makePosts(clientFor(name));
  const listTimes = [];
  let listRequests = 0;
  for (let run = 0; run < RUNS; run += 1) {
    host.clearLog();
    const t0 = performance.now();
    const rows = await store.listPosts();
    listTimes.push(performance.now() - t0);
    listRequests = host.requests.length;
    if (rows.length !== size) throw new Error('expected ' + size + ' rows, got ' + rows.length);
  }
  if (size === 100) kinds = countBy(host.requests);
  const pubTimes = [];
  let pubRequests = 0;
  for (let run = 0; run < RUNS; run += 1) {
    host.clearLog();
    const t0 = performance.now();
    await store.publishBlocks('new-post-' + run, docWithImages(3), { title: 'New post' });
    pubTimes.push(performance.now() - t0);
    pubRequests = host.requests.length;
  }
  const lt = median(listTimes);
  console.log(`  ${String(size).padStart(5)} | ${String(listRequests).padStart(18)} | ${lt.toFixed(1).padStart(12)} | ${(lt / size).toFixed(2).padStart(7)} | ${String(pubRequests).padStart(16)} | ${median(pubTimes).toFixed(1).padStart(10)}`);
}

console.log('\nlistPosts request kinds for 100 posts:', kinds);

await host.close();
