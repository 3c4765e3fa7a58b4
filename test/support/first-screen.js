// What the first screen costs: the files of dist/ a fresh page fetches until the set-up overlay
// (signed out) or Home (signed in) is visible and the page is quiet, each at its Brotli size
// (quality 11), the service worker's script and any icon the browser asks for included. Left out
// of the total, and listed apart: the brand fonts, when the page asks for them only once its first
// screen is idle (it shows in the system fonts until then), and the worker's own fetches (its
// offline copy), which start after them.
import { brotliCompressSync, constants } from 'node:zlib';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { DIST } from './browser.js';
import { CONFIG_KEY, routeServices, seed } from './app-routes.js';
import { IDLE_MARK } from '../../app/ui/firstScreen.js';

export const BUDGETS = Object.freeze({ overlay: 100 * 1024, home: 100 * 1024 });

export const brotliSize = (buf) => brotliCompressSync(buf, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

// The file of dist/ a path names, as the static server answers it.
function distFile(path) {
  if (path === '/app' || path === '/app/') return 'app/index.html';
  return path.replace(/^\/+/, '');
}

// A file's group, with content hashes taken out, so builds compare.
export function groupOf(path) {
  if (path.startsWith('/fonts/')) return 'fonts';
  if (path === '/sw.js') return 'worker';
  if (path === '/app/' || path === '/app' || path.endsWith('.html')) return 'page';
  if (path.endsWith('.js')) return 'code';
  if (/\.(png|svg|ico)$/.test(path)) return 'icons';
  return 'other';
}

async function sized(paths) {
  const files = [];
  for (const path of paths) {
    const buf = await readFile(join(DIST, distFile(path)));
    files.push({ path, group: groupOf(path), raw: buf.length, brotli: brotliSize(buf) });
  }
  return files.sort((a, b) => b.brotli - a.brotli);
}

const sum = (files) => files.reduce((n, f) => n + f.brotli, 0);

// browser: a launched Chromium; server: dist/ on loopback; github: the repository stand-in (signed in).
// Answers {files, total} for the budget, {deferred} (the brand fonts asked for after the idle
// mark), {early} (font paths asked for before it) and {offline} (the worker's own fetches).
export async function measureFirstScreen({ browser, server, github, signedIn }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'allow' });
  try {
    const page = new Set();
    const worker = new Set();
    context.on('requestfinished', (req) => {
      const url = new URL(req.url());
      if (url.origin !== server.url) return;
      const byWorker = !!req.serviceWorker() && req.resourceType() !== 'script';
      (byWorker ? worker : page).add(url.pathname);
    });
    if (signedIn) {
      await routeServices(context, { github });
      await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token } });
    }
    const tab = await context.newPage();
    await tab.goto(server.url + '/app/');
    await tab.waitForSelector(signedIn ? '#v-getting-started.on' : '#byok-overlay', { state: 'visible' });
    // The page registers its worker once the screen is idle; it is active once its offline copy is in.
    await tab.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await tab.evaluate(() => document.fonts.ready.then(() => undefined));
    await tab.waitForLoadState('networkidle');
    // When each font was asked for, against the moment the page's deferred work began.
    const { mark, fonts } = await tab.evaluate((name) => ({
      mark: performance.getEntriesByName(name, 'mark')[0]?.startTime ?? null,
      fonts: performance.getEntriesByType('resource')
        .map((e) => ({ path: new URL(e.name).pathname, start: e.startTime }))
        .filter((e) => e.path.startsWith('/fonts/')),
    }), IDLE_MARK);
    const deferredPaths = new Set(fonts.filter((f) => mark !== null && f.start >= mark).map((f) => f.path));
    const early = fonts.filter((f) => !deferredPaths.has(f.path)).map((f) => f.path);
    const files = await sized([...page].filter((p) => !deferredPaths.has(p)));
    const deferred = await sized([...deferredPaths]);
    const offline = await sized([...worker].filter((p) => !page.has(p)));
    return { files, total: sum(files), deferred, early, offline, idleMarked: mark !== null };
  } finally {
    await context.close();
  }
}

const kib = (n) => (n / 1024).toFixed(1).padStart(7) + ' KiB';

export function formatTable(title, { files, total, deferred = [], offline = [] }, budget) {
  const lines = [title];
  for (const f of files) lines.push('  ' + f.path.padEnd(44) + kib(f.brotli) + '   (' + kib(f.raw).trim() + ' raw)');
  lines.push('  ' + Object.entries(groupTotals({ files })).map(([g, n]) => g + ' ' + kib(n).trim()).join(' · '));
  lines.push('  ' + 'total'.padEnd(44) + kib(total)
    + (budget ? '   of ' + kib(budget).trim() + ' budget (' + (total / budget).toFixed(2) + '×)' : ''));
  if (deferred.length) {
    lines.push('  after the screen is idle, not counted: ' + deferred.map((f) => f.path + ' ' + kib(f.brotli).trim()).join(', '));
  }
  if (offline.length) lines.push('  then the worker\'s offline copy, not counted: ' + offline.length + ' files, ' + kib(sum(offline)).trim());
  return lines.join('\n');
}

// Group totals of a measurement, for the baseline file.
export function groupTotals({ files }) {
  const groups = {};
  for (const f of files) groups[f.group] = (groups[f.group] || 0) + f.brotli;
  return groups;
}

// The groups that are larger than in the baseline, as lines of text.
export function growth(measured, baseline = {}) {
  const now = groupTotals(measured);
  return Object.entries(now)
    .filter(([g, n]) => n > (baseline[g] || 0))
    .map(([g, n]) => g + ' grew from ' + ((baseline[g] || 0) / 1024).toFixed(1) + ' to ' + (n / 1024).toFixed(1) + ' KiB');
}
