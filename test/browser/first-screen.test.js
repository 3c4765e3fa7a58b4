// The first screen stays within its byte budgets: everything fetched until the set-up overlay, and
// signed in until Home, at Brotli sizes. Bytes are deterministic, so this is a test, not a timing.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { BUDGETS, formatTable, growth, measureFirstScreen } from '../support/first-screen.js';

const BASELINE = JSON.parse(await readFile(new URL('../../bench/first-screen.baseline.json', import.meta.url), 'utf8'));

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
    // The dictation module is small and loads with the page; its worker, runtime and model wait for a dictation.
    assert.ok(paths.includes('/stt.js'), paths.join(', '));
    assert.ok(!paths.some((p) => p === '/stt-worker.js' || p.startsWith('/app/vendor/stt/') || p.startsWith('/app/models/')), paths.join(', '));
    assert.ok(measured.total <= BUDGETS[name],
      formatTable(title, measured, BUDGETS[name]) + '\n' + growth(measured, BASELINE[name]).join('\n'));
  });
}
