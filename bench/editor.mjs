// The editor: keystroke to painted frame in a text block of a 500-block document (headless
// Chromium), and the memory 50 undo steps hold for a document with 20 images of 1 MB (Node).
// Run after a build: node bench/editor.mjs [keystrokes]
import { spawnSync } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { makeHistory } from '../app/ui/editor/history.js';

const KEYS = Number(process.argv[2]) || 200;
const MB = 1024 * 1024;
const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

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

// ---- keystroke to painted frame ----

const { launchBrowser, serveDist } = await import('../test/support/browser.js');
const { startGithubStandin } = await import('../test/support/github-standin.js');
const { newPost, openApp, setDoc } = await import('../test/support/editor-page.js');

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const cleanups = [];
const t = { after: (fn) => cleanups.push(fn) };
try {
  const page = await openApp(t, { browser, server, github, width: 1280, height: 900 });
  await newPost(page);
  const blocks = Array.from({ length: 500 }, (_, i) => (i % 10 === 0
    ? { id: 'b' + (i + 1), type: 'heading', level: 2, text: 'Section ' + i }
    : { id: 'b' + (i + 1), type: 'text', html: 'Paragraph ' + i + ' with <strong>some</strong> words in it, long enough to wrap onto a second line of the column.' }));
  const render0 = Date.now();
  await setDoc(page, blocks);
  const renderMs = Date.now() - render0;
  const target = page.locator('#blockList > .block').nth(251).locator('.be-ce');
  await target.scrollIntoViewIfNeeded();
  await target.click();
  await page.keyboard.press('End');
  // From the key's event time to the end of the frame that shows its character.
  await page.evaluate(() => {
    window.__lat = [];
    document.addEventListener('keydown', (e) => {
      const t0 = e.timeStamp;
      requestAnimationFrame(() => {
        const ch = new MessageChannel();
        ch.port1.onmessage = () => window.__lat.push(performance.now() - t0);
        ch.port2.postMessage(0);
      });
    }, true);
  });
  const text = 'the quick brown fox jumps over the lazy dog ';
  for (let i = 0; i < KEYS; i += 1) {
    await page.keyboard.press(text[i % text.length] === ' ' ? 'Space' : text[i % text.length]);
  }
  await page.waitForFunction((n) => window.__lat.length >= n, KEYS);
  const lat = (await page.evaluate(() => window.__lat)).sort((a, b) => a - b);
  console.log(`500-block document drawn in ${renderMs} ms (from the test driver)`);
  console.log(`keystroke to painted frame over ${KEYS} keys: p50 ${pct(lat, 50).toFixed(1)} ms · p95 ${pct(lat, 95).toFixed(1)} ms · max ${lat.at(-1).toFixed(1)} ms`);
} finally {
  for (const fn of cleanups.reverse()) await fn();
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
