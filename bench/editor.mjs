// The editor against a bare contenteditable page holding the same paragraphs, both measured in this
// run in headless Chromium, at 500 and 5,000 blocks: opening (main-thread work, from a trace, up to
// the painted frame), keystroke to painted frame (p50/p95), DOM nodes per block and the pre-publish check; and the
// memory 50 undo steps hold for a document with 20 images of 1 MB (Node).
// Run after a build: node bench/editor.mjs [keystrokes]
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { makeHistory } from '../app/ui/editor/commands/history.js';
import { PAINTED, keystrokes as typedKeys } from './lib/frames.mjs';

const KEYS = Number(process.argv[2]) || 200;
const MB = 1024 * 1024;

// ---- memory of the undo history (in a child with the collector exposed) ----

if (process.argv.includes('--memory')) {
  const gc = () => { globalThis.gc(); globalThis.gc(); };
  const images = Array.from({ length: 20 }, (_, i) => ({ id: 'b' + (i + 1), type: 'image', base64: randomBytes(0.75 * MB).toString('base64'), file: 'b' + (i + 1) + '.jpg', alt: '', caption: '' }));
  const measure = (label, makeSteps) => {
    const doc = { blocks: [...images.map((b) => ({ ...b })), { id: 'b99', type: 'text', html: '' }] };
    gc();
    const before = process.memoryUsage();
    const held = makeSteps(doc);
    gc();
    const after = process.memoryUsage();
    const used = (after.heapUsed + after.external - before.heapUsed - before.external) / MB;
    const shown = Math.abs(used) < 1 ? (used * 1024).toFixed(0) + ' KB' : used.toFixed(1) + ' MB';
    console.log(`${label.padEnd(44)} ${shown.padStart(10)} held by 50 steps`);
    return held;
  };
  const typing = (doc, i) => { doc.blocks[20].html = 'step ' + i; };
  const shared = measure('shared records (the editor)', (doc) => {
    const h = makeHistory({ getBlocks: () => doc.blocks, setBlocks: (b) => { doc.blocks = b; } });
    for (let i = 0; i < 50; i += 1) { h.push(); typing(doc, i); }
    return h;
  });
  const copies = measure('a deep copy of every block per step', (doc) => {
    const steps = [];
    for (let i = 0; i < 50; i += 1) { steps.push(structuredClone(doc.blocks)); typing(doc, i); }
    return steps;
  });
  console.log(`images in the document: 20 × ${(images[0].base64.length / MB).toFixed(2)} MB of base64; records held: ${shared.records()} (${copies.length} copies kept for comparison)`);
  process.exit(0);
}

const child = spawnSync(process.execPath, ['--expose-gc', fileURLToPath(import.meta.url), '--memory'], { encoding: 'utf8' });
process.stdout.write(child.stdout || '');
if (child.status) process.stderr.write(child.stderr || '');

// ---- the canvas against a bare page ----

const { launchBrowser, serveDist } = await import('../test/support/browser.js');
const { startGithubStandin } = await import('../test/support/github-standin.js');
const { newPost, openApp } = await import('../test/support/editor-page.js');

const SIZES = (process.env.EDITOR_BENCH_SIZES || '500,5000').split(',').map(Number);
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) + '×' : '–');

// Runs in the page: the post's blocks (a heading every ten paragraphs, as a long article has).
const makeBlocks = (n) => Array.from({ length: n }, (_, i) => (i % 10 === 0
  ? { id: 'b' + (i + 1), type: 'heading', level: 2, text: 'Section ' + i }
  : { id: 'b' + (i + 1), type: 'text', html: 'Paragraph ' + i + ' with <strong>some</strong> words in it, long enough to wrap onto a second line of the column.' }));

const keystrokes = (page, target) => typedKeys(page, target, KEYS);

// Main-thread work while `run` goes on: the page's renderer main thread's tasks, summed from a trace. Only
// the scheduler's task events are recorded: the timeline categories cost the page time of their own
// for every event (a stack is taken at each parse), which would count the tracer's work as the page's.
async function mainThreadMs(page, run) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  await cdp.send('Tracing.start', { categories: 'toplevel,__metadata,blink.user_timing', transferMode: 'ReportEvents' });
  // a mark names the page's renderer: tracing covers every process of the browser
  await page.evaluate(() => performance.mark('bench-page'));
  const answer = await run();
  const complete = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  const pid = events.find((e) => e.name === 'bench-page')?.pid;
  const main = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain' && e.pid === pid).map((e) => e.pid + ':' + e.tid));
  if (!main.size) throw new Error('the trace holds no main thread for the page');
  // outermost tasks only: a nested run loop's tasks are inside their parent's time
  const tasks = events.filter((e) => e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask' && main.has(e.pid + ':' + e.tid))
    .sort((a, b) => a.ts - b.ts);
  const end = new Map();
  let us = 0;
  for (const e of tasks) {
    const key = e.pid + ':' + e.tid;
    if (e.ts < (end.get(key) ?? -Infinity)) continue;
    end.set(key, e.ts + e.dur);
    us += e.dur;
  }
  return { ms: us / 1000, answer };
}

const countNodes = `(root) => { let n = 0; const w = document.createTreeWalker(root, NodeFilter.SHOW_ALL); while (w.nextNode()) n += 1; return n; }`;

async function bare(context, server, n) {
  const page = await context.newPage();
  await page.setContent('<!doctype html><html lang="en"><body style="max-width:700px;margin:40px auto;font:17.5px/1.7 sans-serif"><main id="root"></main></body></html>');
  await page.evaluate(({ n, make }) => { window.__blocks = (0, eval)(make)(n); }, { n, make: makeBlocks.toString() });
  const { ms: open } = await mainThreadMs(page, () => page.evaluate(async ({ painted }) => {
    const blocks = window.__blocks;
    const root = document.getElementById('root');
    root.innerHTML = blocks.map((b) => (b.type === 'heading' ? '<h2 contenteditable="true">' + b.text + '</h2>' : '<p contenteditable="true">' + b.html + '</p>')).join('');
    await (0, eval)(painted)();
  }, { painted: PAINTED }));
  const nodes = await page.evaluate(({ count }) => (0, eval)(count)(document.getElementById('root')), { count: countNodes });
  const keys = await keystrokes(page, page.locator('#root > p').nth(Math.floor(n / 2)));
  await page.close();
  return { open, nodes: nodes / n, ...keys };
}

async function editor(t, env, n) {
  const page = await openApp(t, { ...env, width: 1280, height: 900 });
  await newPost(page);
  await page.evaluate(({ n, make }) => { window.__blocks = (0, eval)(make)(n); document.activeElement?.blur(); }, { n, make: makeBlocks.toString() });
  const { ms: open } = await mainThreadMs(page, () => page.evaluate(async ({ painted }) => {
    window.doc = { version: 1, blocks: window.__blocks };
    window.selectBlock(null);
    await (0, eval)(painted)();
  }, { painted: PAINTED }));
  // the page's pointer away from the canvas, so every card is at rest
  await page.mouse.move(2, 2);
  const nodes = await page.evaluate(({ count }) => (0, eval)(count)(document.getElementById('blockList')), { count: countNodes });
  const checks = [];
  for (let i = 0; i < 3; i += 1) {
    const { ms } = await mainThreadMs(page, () => page.evaluate(async ({ painted }) => {
      await window.openPrepublishCheck();
      await (0, eval)(painted)();
    }, { painted: PAINTED }));
    await page.evaluate(() => window.closePrepublish());
    checks.push(ms);
  }
  const keys = await keystrokes(page, page.locator('#blockList .block').nth(Math.floor(n / 2) + 1).locator('.be-ce'));
  return { open, nodes: nodes / n, check: checks.sort((a, b) => a - b)[1], checkFirst: checks[0], ...keys };
}

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const cleanups = [];
const t = { after: (fn) => cleanups.push(fn) };
try {
  for (const n of SIZES) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const base = await bare(context, server, n);
    await context.close();
    const ed = await editor(t, { browser, server, github }, n);
    for (const fn of cleanups.splice(0).reverse()) await fn();
    const ms = (v) => v.toFixed(1) + ' ms';
    console.log(`\n${n.toLocaleString('en-GB')} blocks          editor      bare page   ratio`);
    console.log(`open (main thread)   ${ms(ed.open).padStart(10)}  ${ms(base.open).padStart(10)}   ${ratio(ed.open, base.open)}`);
    console.log(`keystroke p50        ${ms(ed.p50).padStart(10)}  ${ms(base.p50).padStart(10)}   ${ratio(ed.p50, base.p50)}`);
    console.log(`keystroke p95        ${ms(ed.p95).padStart(10)}  ${ms(base.p95).padStart(10)}   ${ratio(ed.p95, base.p95)}`);
    console.log(`nodes per block      ${ed.nodes.toFixed(1).padStart(10)}  ${base.nodes.toFixed(1).padStart(10)}   ${ratio(ed.nodes, base.nodes)}`);
    console.log(`pre-publish check    ${ms(ed.check).padStart(10)}  of main-thread work, panel drawn (median of 3; the first ${ms(ed.checkFirst)})`);
  }
} finally {
  for (const fn of cleanups.reverse()) await fn();
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
