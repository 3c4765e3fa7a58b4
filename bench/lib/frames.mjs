// Timing helpers shared by the browser benchmarks: painted frames, keystroke latency, medians, load.
import { readFileSync } from 'node:fs';

export const pct = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
export const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) + '×' : '–');
export const ms = (v) => v.toFixed(0) + ' ms';

// The one-minute load average: the machine is shared, so each run says what it ran beside.
export const loadAverage = () => Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);

// Runs in the page: resolves once the frame after the call has been painted.
export const PAINTED = `() => new Promise((done) => requestAnimationFrame(() => {
  const ch = new MessageChannel();
  ch.port1.onmessage = () => done();
  ch.port2.postMessage(0);
}))`;

// Keystroke to painted frame over `keys` presses at the end of `target`, one every `every` ms: {p50, p95}.
// The keys come at a typist's pace (50 ms is 20 characters a second, past the fastest typists): sent
// back to back they arrive every 2 to 4 ms, and while input never stops the renderer holds back the
// message that marks the frame's end for up to 100 ms with its main thread half idle, so a page that
// handles each key sooner, and so is sent the next one sooner, would measure slower.
export async function keystrokes(page, target, keys, { every = 50 } = {}) {
  await target.scrollIntoViewIfNeeded();
  await target.click();
  await page.keyboard.press('End');
  // from the key's event time to the end of the frame that shows its character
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
  const start = Date.now();
  for (let i = 0; i < keys; i += 1) {
    const wait = start + i * every - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
    await page.keyboard.press(text[i % text.length] === ' ' ? 'Space' : text[i % text.length]);
  }
  await page.waitForFunction((n) => window.__lat.length >= n, keys);
  const lat = (await page.evaluate(() => window.__lat)).sort((a, b) => a - b);
  return { p50: pct(lat, 50), p95: pct(lat, 95) };
}

// Renderer-wide DOM nodes after two collections (nodes outside any document count too).
export async function restingNodes(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    await cdp.send('HeapProfiler.enable');
    await cdp.send('HeapProfiler.collectGarbage');
    await cdp.send('HeapProfiler.collectGarbage');
    const { nodes } = await cdp.send('Memory.getDOMCounters');
    return nodes;
  } finally {
    await cdp.detach();
  }
}

// Rounds of every side at every size, the order of the sides alternating between rounds so neither
// always runs first; each run is logged as it ends by `line(size, side, result)`. Answers
// {size: {side: [result, ...]}}.
export async function interleaved({ rounds, sizes, sides, line }) {
  const runs = Object.fromEntries(sizes.map((s) => [s, Object.fromEntries(sides.map(([name]) => [name, []]))]));
  for (let r = 0; r < rounds; r += 1) {
    for (const size of sizes) {
      for (const [name, run] of r % 2 ? [...sides].reverse() : sides) {
        const got = await run(size);
        runs[size][name].push(got);
        console.log(`round ${r + 1}  ${line(size, name, got)}   load ${got.load.toFixed(2)}`);
      }
    }
  }
  const loads = Object.values(runs).flatMap((bySide) => Object.values(bySide).flat()).map((x) => x.load);
  runs.loads = `load average over the runs: ${Math.min(...loads).toFixed(2)}–${Math.max(...loads).toFixed(2)} (median ${median(loads).toFixed(2)})`;
  return runs;
}

// Runs in the page, as source for (0, eval): resolves with the time from t0 to the frame painted once
// holds() is true.
export const PAINTED_WHEN = `(t0, holds, resolve) => {
  const check = () => {
    if (!holds()) { requestAnimationFrame(check); return; }
    const ch = new MessageChannel();
    ch.port1.onmessage = () => resolve(performance.now() - t0);
    ch.port2.postMessage(0);
  };
  requestAnimationFrame(check);
}`;
