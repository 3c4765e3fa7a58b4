// Bytes downloaded per publish in blogs of 1,000 and 5,000 posts, against the floor measured in the same
// run: a bare REST client that reads the branch and its commit, then builds the new tree on the head's
// tree with base_tree (no read of any file). Runs of the studio and of the floor interleave; medians.
// Counted: answer bodies, and answer bodies with their status lines and headers.
// Run: node bench/publish-bytes.mjs
import { startGithubStandin } from '../test/support/github-standin.js';
import { makeGithub } from '../src/seams/github.js';
import { makePosts } from '../src/core/posts.js';

const SIZES = [1000, 5000];
const RUNS = 5;
const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01]);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const post = (i) => '---\ntitle: "Weekend notes ' + i + '"\ndate: 2025-' + String(1 + (i % 12)).padStart(2, '0') + '-'
  + String(1 + (i % 28)).padStart(2, '0') + '\ntags: ["walks", "t' + (i % 9) + '"]\n---\n\nRain on the moor again, and the path to the tor ran with water.\n';
const sidecar = (i) => JSON.stringify({ version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Rain on the moor again, and the path to the tor ran with water (' + i + ').' }] }, null, 2);

function blogFiles(n) {
  const files = { 'README.md': 'blog\n', 'astro.config.mjs': 'export default {};\n', 'src/data/topics.json': '[]' };
  for (let i = 0; i < n; i += 1) {
    files['src/content/blog/weekend-' + i + '.md'] = post(i);
    files['src/content/blog/_blocks/weekend-' + i + '.json'] = sidecar(i);
    if (i % 3 === 0) files['public/images/posts/weekend-' + i + '/view.jpg'] = JPEG;
  }
  return files;
}

const text = (html) => ({ version: 1, blocks: [{ id: 'b0', type: 'text', html }] });
const withImages = (html, n, run) => ({ version: 1, blocks: [
  { id: 'b0', type: 'text', html },
  ...Array.from({ length: n }, (_, i) => ({ id: 'p' + i, type: 'image', base64: Buffer.from([...JPEG, run, i]).toString('base64'), file: 'shot-' + run + '-' + i + '.jpg', alt: 'Shot ' + i })),
] });

// A fetch that counts what comes back.
function countingFetch() {
  const tally = { body: 0, wire: 0, requests: 0 };
  const fetchFn = async (url, init) => {
    const res = await fetch(url, init);
    const bytes = Buffer.byteLength(await res.clone().text());
    let head = ('HTTP/1.1 ' + res.status + ' ' + res.statusText + '\r\n').length + 2;
    res.headers.forEach((v, k) => { head += k.length + v.length + 4; });
    tally.body += bytes;
    tally.wire += bytes + head;
    tally.requests += 1;
    return res;
  };
  const take = () => {
    const out = { ...tally };
    tally.body = 0;
    tally.wire = 0;
    tally.requests = 0;
    return out;
  };
  return { fetchFn, take };
}

// The floor: ref, commit, tree on base_tree with the text inline, commit, reference; one upload per image.
function floorClient(host, repo, fetchFn) {
  const base = host.url + '/repos/' + host.owner + '/' + repo;
  const headers = { Authorization: 'Bearer ' + host.token, Accept: 'application/vnd.github+json', 'Content-Type': 'application/json' };
  const call = async (method, path, body) => {
    const res = await fetchFn(base + path, { method, headers, cache: 'no-store', body: body ? JSON.stringify(body) : undefined });
    if (!res.ok) throw new Error(method + ' ' + path + ': ' + res.status);
    return res.json();
  };
  return async (slug, doc) => {
    const images = doc.blocks.filter((b) => b.base64);
    const blobs = [];
    for (const b of images) blobs.push({ path: 'public/images/posts/' + slug + '/' + b.file, sha: (await call('POST', '/git/blobs', { content: b.base64, encoding: 'base64' })).sha });
    const head = (await call('GET', '/git/ref/heads/main')).object.sha;
    const tree = (await call('GET', '/git/commits/' + head)).tree.sha;
    const entries = [
      { path: 'src/content/blog/' + slug + '.md', mode: '100644', type: 'blob', content: '---\ntitle: "' + slug + '"\n---\n\n' + doc.blocks[0].html + '\n' },
      { path: 'src/content/blog/_blocks/' + slug + '.json', mode: '100644', type: 'blob', content: JSON.stringify(doc, null, 2) },
      ...blobs.map((b) => ({ ...b, mode: '100644', type: 'blob' })),
    ];
    const made = await call('POST', '/git/trees', { base_tree: tree, tree: entries });
    const commit = await call('POST', '/git/commits', { message: 'floor: publish ' + slug, tree: made.sha, parents: [head] });
    await call('PATCH', '/git/refs/heads/main', { sha: commit.sha });
  };
}

const kb = (b) => (b / 1024).toFixed(1).padStart(7) + ' KB';
const results = {};
const wholeTree = {};
for (const n of SIZES) {
  const host = await startGithubStandin({ files: blogFiles(n) });
  const studioCount = countingFetch();
  const floorCount = countingFetch();
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url, fetch: studioCount.fetchFn });
  const posts = makePosts(gh);
  const floor = floorClient(host, host.repo, floorCount.fetchFn);
  const cases = {
    'text only, post as opened': async (run) => {
      const opened = await posts.getPostBlocks('weekend-7');
      studioCount.take();
      await posts.publishBlocks('weekend-7', text('Rain again, run ' + run + '.'), { title: 'Weekend notes 7' }, { base: opened.base });
    },
    'text only, new post': (run) => posts.publishBlocks('fresh-' + run, text('A new walk, run ' + run + '.'), { title: 'Fresh ' + run }),
    '2 new images': async (run) => {
      const opened = await posts.getPostBlocks('weekend-9');
      studioCount.take();
      await posts.publishBlocks('weekend-9', withImages('Photos from the tor.', 2, run), { title: 'Weekend notes 9' }, { base: opened.base });
    },
  };
  const floorCases = {
    'text only, post as opened': (run) => floor('weekend-7', text('Rain again, run ' + run + '.')),
    'text only, new post': (run) => floor('floor-' + run, text('A new walk, run ' + run + '.')),
    '2 new images': (run) => floor('weekend-9', withImages('Photos from the tor.', 2, run)),
  };
  results[n] = {};
  // for scale: the head read with the whole file list, as every publish made it before
  studioCount.take();
  const whole = await gh.readHead({ files: true });
  wholeTree[n] = { bytes: studioCount.take().body, files: whole.files.size };
  for (const [label, run] of Object.entries(cases)) {
    const got = { studio: [], floor: [] };
    for (let i = 0; i < RUNS; i += 1) {
      studioCount.take();
      await run(i);
      got.studio.push(studioCount.take());
      floorCount.take();
      await floorCases[label](i);
      got.floor.push(floorCount.take());
    }
    const pick = (list, key) => median(list.map((x) => x[key]));
    results[n][label] = {
      studio: { body: pick(got.studio, 'body'), wire: pick(got.studio, 'wire'), requests: pick(got.studio, 'requests') },
      floor: { body: pick(got.floor, 'body'), wire: pick(got.floor, 'wire'), requests: pick(got.floor, 'requests') },
    };
  }
  await host.close();
}

console.log('Bytes downloaded per publish (medians of ' + RUNS + ' interleaved runs), studio against the base_tree floor:');
console.log('  posts | case                       | requests | studio body |  floor body | ratio | studio wire |  floor wire | ratio');
for (const n of SIZES) {
  for (const [label, r] of Object.entries(results[n])) {
    console.log(`  ${String(n).padStart(5)} | ${label.padEnd(26)} | ${String(r.studio.requests).padStart(3)} / ${String(r.floor.requests).padStart(2)} | ${kb(r.studio.body).padStart(11)} | ${kb(r.floor.body).padStart(11)} | ${(r.studio.body / r.floor.body).toFixed(2).padStart(5)}`
      + ` | ${kb(r.studio.wire).padStart(11)} | ${kb(r.floor.wire).padStart(11)} | ${(r.studio.wire / r.floor.wire).toFixed(2).padStart(5)}`);
  }
}
for (const n of SIZES) console.log(`  ${String(n).padStart(5)} | for scale: a head read with the whole file list (${wholeTree[n].files} files) downloads ${kb(wholeTree[n].bytes)}`);
const [small, large] = SIZES;
console.log('\nGrowth of the studio\'s bytes from ' + small + ' to ' + large + ' posts (goal: at most 1.5×; against the floor: at most 10×):');
for (const label of Object.keys(results[small])) {
  const a = results[small][label].studio.body;
  const b = results[large][label].studio.body;
  console.log(`  ${label.padEnd(26)} ${(b / a).toFixed(2)}×  (floor ${(results[large][label].floor.body / results[small][label].floor.body).toFixed(2)}×)`);
}
