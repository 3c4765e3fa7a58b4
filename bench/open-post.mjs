// Opening a long post, from the author's click on its row on the Posts page to the frame painted
// after its last block, against a ProseMirror page opening the same paragraphs from a click, at 500
// and 5,000 blocks; then keystroke to painted frame at 5,000 blocks in both. Runs are interleaved
// (editor, peer, editor, peer, ...) and medians taken, each run with the load average it ran beside.
// Run after a build: node bench/open-post.mjs [rounds]
import { launchBrowser, serveDist } from '../test/support/browser.js';
import { startGithubStandin } from '../test/support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../test/support/app-routes.js';
import { makeGithub } from '../src/seams/github.js';
import { makePosts } from '../src/core/posts.js';
import { PEER_ORIGIN, routePeers } from './lib/peers.mjs';
import { PAINTED_WHEN, interleaved, keystrokes, loadAverage, median, ms, ratio } from './lib/frames.mjs';

const ROUNDS = Number(process.argv[2]) || 5;
const KEYS = 150;
const SIZES = (process.env.OPEN_BENCH_SIZES || '500,5000').split(',').map(Number);

// A long article: a heading every ten paragraphs, a link in every third paragraph.
const blocksOf = (n) => Array.from({ length: n }, (_, i) => (i % 10 === 0
  ? { id: 'b' + (i + 1), type: 'heading', level: 2, text: 'Section ' + i }
  : { id: 'b' + (i + 1), type: 'text', html: 'Paragraph ' + i + ' with <strong>some</strong> words in it, long enough to wrap onto a '
    + (i % 3 ? 'second line' : '<a href="https://example.org/notes/' + i + '">second line</a>') + ' of the column.' }))
  .concat({ id: 'b' + (n + 1), type: 'text', html: 'The last paragraph of the post, number ' + n + '.' });
const lastText = (n) => 'The last paragraph of the post, number ' + n + '.';

// Runs in the page: answers a promise (on window.__opened) of the time from the next click matching
// `from` to the frame painted once `done()` holds.
function watchOpen({ from, done, painted }) {
  window.__opened = new Promise((resolve) => {
    document.addEventListener('click', (e) => {
      if (e.target.closest(from)) (0, eval)(painted)(e.timeStamp, (0, eval)(done), resolve);
    }, { capture: true, once: true });
  });
}

async function editorOpen(env, n) {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 900 } });
  try {
    await routeServices(context, { github: env.github });
    await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: env.github.owner, ghRepo: env.github.repo, ghBranch: 'main', ghToken: env.github.token } });
    const page = await context.newPage();
    await page.goto(env.server.url + '/app/');
    await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
    await page.click('#nav [data-section="posts"]');
    const row = page.locator('.post-row[data-slug="long-' + n + '"] [data-act="open"]');
    await row.waitFor();
    // the author reads the list before choosing: the page has gone quiet
    await page.waitForLoadState('networkidle');
    await page.evaluate(() => new Promise((r) => requestIdleCallback(r)));
    const done = `() => (document.querySelector('#blockList [data-id="b${n + 1}"]')?.textContent || '').includes(${JSON.stringify(lastText(n))})`;
    await page.evaluate(watchOpen, { from: '.post-row [data-act="open"]', done, painted: PAINTED_WHEN });
    const load = loadAverage();
    await row.click();
    const open = await page.evaluate(() => window.__opened);
    // at rest: the post saved as loaded and every card built
    await page.waitForFunction(() => document.getElementById('editorStatus')?.dataset.save === 'saved' && !document.querySelector('#blockList .block.later'));
    const keys = n >= 5000 ? await keystrokes(page, page.locator('#blockList .block').nth(Math.floor(n / 2) + 1).locator('.be-ce'), KEYS) : null;
    // and opened again from the list, the editor's screen already mounted
    await page.waitForFunction(() => document.getElementById('editorStatus')?.dataset.save === 'saved');
    await page.click('#editorBack');
    await row.waitFor();
    await page.evaluate(() => new Promise((r) => requestIdleCallback(r)));
    await page.evaluate(watchOpen, { from: '.post-row [data-act="open"]', done, painted: PAINTED_WHEN });
    await row.click();
    const again = await page.evaluate(() => window.__opened);
    return { open, again, load, keys };
  } finally {
    await context.close();
  }
}

async function peerOpen(env, n) {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 900 } });
  try {
    await routePeers(context, { docJson: () => JSON.stringify({ version: 1, blocks: blocksOf(n) }) });
    const page = await context.newPage();
    await page.goto(PEER_ORIGIN + '/prosemirror');
    const done = `() => (document.querySelector('.ProseMirror')?.lastElementChild?.textContent || '') === ${JSON.stringify(lastText(n))}`;
    await page.evaluate(watchOpen, { from: '#open', done, painted: PAINTED_WHEN });
    const load = loadAverage();
    await page.click('#open');
    const open = await page.evaluate(() => window.__opened);
    const keys = n >= 5000 ? await keystrokes(page, page.locator('.ProseMirror > p').nth(Math.floor(n / 2) + 1), KEYS) : null;
    return { open, load, keys };
  } finally {
    await context.close();
  }
}

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const env = { server, browser, github };
try {
  const posts = makePosts(makeGithub({ owner: github.owner, repo: github.repo, branch: 'main', token: github.token }, { apiBase: github.url }));
  for (const n of SIZES) {
    await posts.publishBlocks('long-' + n, { version: 1, blocks: blocksOf(n) }, { title: 'A long post of ' + n + ' blocks', tags: [], description: 'Long.', draft: false });
  }
  const runs = await interleaved({
    rounds: ROUNDS,
    sizes: SIZES,
    sides: [['editor', (n) => editorOpen(env, n)], ['peer', (n) => peerOpen(env, n)]],
    line: (n, side, got) => `${String(n).padStart(5)} blocks  ${side.padEnd(11)} open ${ms(got.open).padStart(8)}`
      + (got.again ? ` (again ${ms(got.again)})` : '') + (got.keys ? `  keys p50 ${got.keys.p50.toFixed(1)} p95 ${got.keys.p95.toFixed(1)} ms` : ''),
  });
  console.log('\nmedians of ' + ROUNDS + ' interleaved rounds        editor    ProseMirror   ratio');
  for (const n of SIZES) {
    const ed = median(runs[n].editor.map((x) => x.open));
    const pm = median(runs[n].peer.map((x) => x.open));
    const again = median(runs[n].editor.map((x) => x.again));
    console.log(`open, click to last block painted, ${String(n).padStart(5)}   ${ms(ed).padStart(8)}   ${ms(pm).padStart(8)}     ${ratio(ed, pm)}   (goal at most 1.50×)`);
    console.log(`  opened again from the list       ${String(n).padStart(5)}   ${ms(again).padStart(8)}   ${ms(pm).padStart(8)}     ${ratio(again, pm)}`);
    if (runs[n].editor[0].keys) {
      for (const p of ['p50', 'p95']) {
        const e = median(runs[n].editor.map((x) => x.keys[p]));
        const q = median(runs[n].peer.map((x) => x.keys[p]));
        console.log(`keystroke to paint ${p}, ${String(n).padStart(5)} blocks   ${(e.toFixed(1) + ' ms').padStart(8)}   ${(q.toFixed(1) + ' ms').padStart(8)}     ${ratio(e, q)}` + (p === 'p95' ? '   (goal at most 1.00×)' : ''));
      }
    }
  }
  console.log(runs.loads);
} finally {
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
