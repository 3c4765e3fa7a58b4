// Bytes shipped for the app page and the engine bundle, and time from navigation to Home in headless Chromium.
// Run after a build: node bench/ui-startup.mjs [runs]
import { brotliCompressSync, constants } from 'node:zlib';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { DIST, launchBrowser, serveDist } from '../test/support/browser.js';
import { startGithubStandin } from '../test/support/github-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../test/support/app-routes.js';

const RUNS = Number(process.argv[2]) || 20;
const brotli = (buf) => brotliCompressSync(buf, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const kib = (n) => (n / 1024).toFixed(1) + ' KiB';

for (const file of ['app/index.html', 'studio.js', 'fonts/fonts.css', 'icons-sprite.svg']) {
  const buf = await readFile(join(DIST, file));
  console.log(`${file.padEnd(18)} raw ${kib(buf.length).padStart(10)}   brotli ${kib(brotli(buf)).padStart(9)}`);
}

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
const times = [];
try {
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    await routeServices(context, { github });
    await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: github.owner, ghRepo: github.repo, ghBranch: 'main', ghToken: github.token } });
    // Notes the first frame on which Home is on screen, in milliseconds since navigation began.
    await context.addInitScript(() => {
      const check = () => {
        const home = document.getElementById('v-getting-started');
        if (home && home.classList.contains('on') && home.getBoundingClientRect().height > 0) window.__homeAt = performance.now();
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
    const page = await context.newPage();
    await page.goto(server.url + '/app/');
    await page.waitForFunction(() => typeof window.__homeAt === 'number');
    times.push(await page.evaluate(() => window.__homeAt));
    await context.close();
  }
} finally {
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
times.sort((a, b) => a - b);
const median = RUNS % 2 ? times[(RUNS - 1) / 2] : (times[RUNS / 2 - 1] + times[RUNS / 2]) / 2;
console.log(`navigation to Home visible: median ${median.toFixed(1)} ms over ${RUNS} runs (min ${times[0].toFixed(1)}, max ${times.at(-1).toFixed(1)})`);
