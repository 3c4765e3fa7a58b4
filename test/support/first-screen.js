// What the first screen costs: the files of dist/ a fresh page fetches until the set-up overlay
// (signed out) or Home (signed in) is visible, each at its Brotli size (quality 11).
import { brotliCompressSync, constants } from 'node:zlib';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { DIST } from './browser.js';
import { CONFIG_KEY, routeServices, seed } from './app-routes.js';

export const BUDGETS = Object.freeze({ overlay: 160 * 1024, home: 200 * 1024 });

export const brotliSize = (buf) => brotliCompressSync(buf, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

// The file of dist/ a path names, as the static server answers it.
function distFile(path) {
  if (path === '/app' || path === '/app/') return 'app/index.html';
  return path.replace(/^\/+/, '');
}

// A file's group, with content hashes taken out, so builds compare.
export function groupOf(path) {
  if (path.startsWith('/fonts/')) return 'fonts';
  if (path === '/app/' || path === '/app' || path.endsWith('.html')) return 'page';
  if (path.endsWith('.js')) return 'code';
  return 'other';
}

// browser: a launched Chromium; server: dist/ on loopback; github: the repository stand-in (signed in).
export async function measureFirstScreen({ browser, server, github, signedIn }) {
  // No service worker: its installation would fetch the whole offline shell beside the page.
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
  try {
    const paths = [];
    context.on('requestfinished', (req) => {
      const url = new URL(req.url());
      if (url.origin === server.url && !paths.includes(url.pathname)) paths.push(url.pathname);
    });
    if (signedIn) {
      await routeServices(context, { github });
      await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token } });
    }
    const page = await context.newPage();
    await page.goto(server.url + '/app/');
    await page.waitForSelector(signedIn ? '#v-getting-started.on' : '#byok-overlay', { state: 'visible' });
    // Fonts and chunks asked for while the screen was drawn finish first.
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.waitForLoadState('networkidle');
    const files = [];
    for (const path of paths) {
      const buf = await readFile(join(DIST, distFile(path)));
      files.push({ path, group: groupOf(path), raw: buf.length, brotli: brotliSize(buf) });
    }
    files.sort((a, b) => b.brotli - a.brotli);
    return { files, total: files.reduce((n, f) => n + f.brotli, 0) };
  } finally {
    await context.close();
  }
}

const kib = (n) => (n / 1024).toFixed(1).padStart(7) + ' KiB';

export function formatTable(title, { files, total }, budget) {
  const lines = [title];
  for (const f of files) lines.push('  ' + f.path.padEnd(44) + kib(f.brotli) + '   (' + kib(f.raw).trim() + ' raw)');
  lines.push('  ' + Object.entries(groupTotals({ files })).map(([g, n]) => g + ' ' + kib(n).trim()).join(' · '));
  lines.push('  ' + 'total'.padEnd(44) + kib(total) + (budget ? '   of ' + kib(budget).trim() + ' budget' : ''));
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
