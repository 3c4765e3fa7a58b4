// The first screen stays within its byte budgets: everything fetched until the set-up overlay, and
// signed in until Home, at Brotli sizes, the service worker's script included; the brand fonts wait
// until the screen is idle. Bytes are deterministic, so this is a test, not a timing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { BUDGETS, formatTable, growth, measureFirstScreen } from '../support/first-screen.js';

const BASELINE = JSON.parse(await readFile(new URL('../../bench/first-screen.baseline.json', import.meta.url), 'utf8'));

// The chunks that hold the YAML reader (known by one of its error codes): only screens that read posts load them.
async function yamlChunks() {
  const dir = new URL('../../dist/chunks/', import.meta.url);
  const names = (await readdir(dir)).filter((n) => n.endsWith('.js'));
  const found = [];
  for (const n of names) if ((await readFile(join(dir.pathname, n), 'utf8')).includes('MULTILINE_IMPLICIT_KEY')) found.push('/chunks/' + n);
  return found;
}

let server;
let browser;
let github;
before(async () => { [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]); });
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});

for (const [name, signedIn, title] of [['overlay', false, 'first run, until the set-up overlay is visible'], ['home', true, 'signed in, until Home is visible']]) {
  test(title + ': within ' + BUDGETS[name] / 1024 + ' KiB', async () => {
    const measured = await measureFirstScreen({ browser, server, github, signedIn });
    const paths = measured.files.map((f) => f.path);
    assert.ok(paths.includes('/studio.js') && paths.includes('/app/'), paths.join(', '));
    // Nothing that only later screens need rides along.
    assert.ok(!paths.some((p) => p.startsWith('/app/ui/')), 'no screen chunk: ' + paths.join(', '));
    const yaml = await yamlChunks();
    assert.ok(yaml.length > 0, 'the build holds the YAML reader');
    assert.deepEqual(paths.filter((p) => yaml.includes(p)), [], 'the YAML reader waits for a screen that reads posts');
    // Dictation loads with the first screen chunk that may use it: its module, worker, runtime and model alike.
    assert.ok(!paths.some((p) => p === '/stt.js' || p === '/stt-worker.js' || p.startsWith('/app/vendor/stt/') || p.startsWith('/app/models/')), paths.join(', '));
    // The screen draws in the system fonts: the brand fonts are asked for only once it is idle,
    // and the worker registers after them.
    assert.equal(measured.idleMarked, true, 'the deferred work ran');
    assert.deepEqual(measured.early, [], 'no font before the screen was idle');
    assert.ok(measured.deferred.some((f) => f.path === '/fonts/inter.woff2'), measured.deferred.map((f) => f.path).join(', '));
    assert.ok(paths.includes('/sw.js'), 'the page registered its worker');
    assert.ok(measured.total <= BUDGETS[name],
      formatTable(title, measured, BUDGETS[name]) + '\n' + growth(measured, BASELINE[name]).join('\n'));
  });
}
