// A large markdown paste into a text block, from the paste to the frame painted once its last block
// shows, against a bare contenteditable page that turns the same paste into paragraphs with
// markdown-it, at 0.25, 0.5 and 1 MB; runs interleaved (editor, bare, editor, bare, ...) and medians
// taken, each run with the load average it ran beside. Also the renderer's DOM nodes per pasted block
// once the canvas is at rest, after a garbage collection (nodes outside any document count too).
// Run after a build: node bench/paste-markdown.mjs [rounds]
import { launchBrowser, serveDist } from '../test/support/browser.js';
import { startGithubStandin } from '../test/support/github-standin.js';
import { newPost, openApp } from '../test/support/editor-page.js';
import { PEER_ORIGIN, routePeers } from './lib/peers.mjs';
import { PAINTED_WHEN, interleaved, loadAverage, median, ms, ratio, restingNodes } from './lib/frames.mjs';

const ROUNDS = Number(process.argv[2]) || 3;
const SIZES = [0.25, 0.5, 1];
const MB = 1024 * 1024;

// Notes from a long walk, as an author keeps them in a markdown file: sections, linked paragraphs,
// lists and quotes; the last paragraph says which it is.
function markdownOf(bytes) {
  const parts = [];
  let len = 0;
  for (let i = 0; len < bytes; i += 1) {
    let p;
    if (i % 12 === 0) p = '## Day ' + (i / 12 + 1) + ': over the pass';
    else if (i % 12 === 5) p = '- bread and cheese\n- a map of the [valley](https://example.org/maps/' + i + ')\n- spare socks';
    else if (i % 12 === 9) p = '> The mountains are calling, and I must go.\n> — John Muir';
    else p = 'Stage ' + i + ': we followed the [path by the river](https://example.org/walks/' + i + ') and **stopped** for tea at the hut.';
    parts.push(p);
    len += p.length + 2;
  }
  parts.push('The last paragraph of the paste.');
  return parts.join('\n\n');
}

// Runs in the page: pastes `text` into the focused field and answers the time until the frame painted
// once `done()` holds.
function pasteAndWait({ text, done, painted }) {
  return new Promise((resolve) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const t0 = performance.now();
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    (0, eval)(painted)(t0, (0, eval)(done), resolve);
  });
}

const LAST = 'The last paragraph of the paste.';

async function editorPaste(env, text) {
  const cleanups = [];
  const t = { after: (fn) => cleanups.push(fn) };
  try {
    const page = await openApp(t, { ...env, width: 1280, height: 900 });
    await newPost(page);
    await page.locator('#blockList .be-ce').first().focus();
    const before = await restingNodes(page);
    const load = loadAverage();
    const done = `() => { const b = window.doc.blocks; const last = b[b.length - 1];
      return last?.html === ${JSON.stringify(LAST)} && (document.querySelector('#blockList [data-id="' + CSS.escape(last.id) + '"]')?.textContent || '').includes(${JSON.stringify(LAST)}); }`;
    const time = await page.evaluate(pasteAndWait, { text, done, painted: PAINTED_WHEN });
    const blocks = await page.evaluate(() => window.doc.blocks.length);
    // at rest: every card built, the draft saved
    await page.waitForFunction(() => !document.querySelector('#blockList .block.later') && document.getElementById('editorStatus')?.dataset.save === 'saved');
    const after = await restingNodes(page);
    const inPage = await page.evaluate(() => { let n = 0; const w = document.createTreeWalker(document.getElementById('blockList'), NodeFilter.SHOW_ALL); while (w.nextNode()) n += 1; return n; });
    return { time, load, blocks, perBlock: (after - before) / (blocks - 1), inPage: inPage / blocks };
  } finally {
    for (const fn of cleanups.reverse()) await fn();
  }
}

async function barePaste(env, text) {
  const context = await env.browser.newContext({ viewport: { width: 1280, height: 900 } });
  try {
    await routePeers(context);
    const page = await context.newPage();
    await page.goto(PEER_ORIGIN + '/bare-paste');
    await page.locator('#editor').focus();
    const load = loadAverage();
    const done = `() => document.getElementById('editor').lastElementChild?.textContent === ${JSON.stringify(LAST)}`;
    const time = await page.evaluate(pasteAndWait, { text, done, painted: PAINTED_WHEN });
    const blocks = await page.evaluate(() => document.getElementById('editor').children.length - 1);
    return { time, load, blocks };
  } finally {
    await context.close();
  }
}

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const env = { server, browser, github };
try {
  const texts = Object.fromEntries(SIZES.map((mb) => [mb, markdownOf(mb * MB)]));
  const runs = await interleaved({
    rounds: ROUNDS,
    sizes: SIZES,
    sides: [['editor', (mb) => editorPaste(env, texts[mb])], ['bare', (mb) => barePaste(env, texts[mb])]],
    line: (mb, side, got) => `${String(mb).padStart(4)} MB  ${side.padEnd(6)} ${ms(got.time).padStart(8)}  ${got.blocks} blocks`
      + (got.perBlock ? `  ${got.perBlock.toFixed(1)} renderer nodes per block at rest (${got.inPage.toFixed(1)} in the canvas)` : ''),
  });
  console.log('\nmedians of ' + ROUNDS + ' interleaved rounds   editor     bare page   ratio   growth   nodes per block');
  let prev = null;
  for (const mb of SIZES) {
    const ed = median(runs[mb].editor.map((x) => x.time));
    const bare = median(runs[mb].bare.map((x) => x.time));
    const nodes = median(runs[mb].editor.map((x) => x.perBlock));
    console.log(`paste of ${String(mb).padStart(4)} MB (${runs[mb].editor[0].blocks} blocks)  ${ms(ed).padStart(8)}  ${ms(bare).padStart(8)}   ${ratio(ed, bare).padStart(6)}   `
      + `${prev ? ratio(ed, prev).padStart(6) : '     –'}   ${nodes.toFixed(1).padStart(6)}`);
    prev = ed;
  }
  // the same count for a paste of linked paragraphs alone (no heading, quote or list fields, whose
  // inputs hold the browser's own nodes besides the page's)
  const linked = markdownOf(0.25 * MB).split('\n\n').filter((p) => p.startsWith('Stage ')).join('\n\n') + '\n\n' + LAST;
  const plain = await editorPaste(env, linked);
  console.log(`linked paragraphs only (${plain.blocks} blocks): ${plain.perBlock.toFixed(1)} renderer nodes per block at rest (${plain.inPage.toFixed(1)} in the canvas)   load ${plain.load.toFixed(2)}`);
  console.log('goals: at most 3× the bare page; each doubling of the paste at most 2.2× the time; at most 12 nodes per block');
  console.log(runs.loads);
} finally {
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
