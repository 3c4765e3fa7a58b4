// Bytes of the first screen: the files fetched until the set-up overlay is visible (empty storage)
// and until Home is visible (signed in against the repository stand-in), at their Brotli sizes.
// Run after a build: node bench/first-screen.mjs
import { launchBrowser, serveDist } from '../test/support/browser.js';
import { startGithubStandin } from '../test/support/github-standin.js';
import { BUDGETS, formatTable, measureFirstScreen } from '../test/support/first-screen.js';

const [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin()]);
try {
  const overlay = await measureFirstScreen({ browser, server, github, signedIn: false });
  console.log(formatTable('first run, until the set-up overlay is visible', overlay, BUDGETS.overlay));
  const home = await measureFirstScreen({ browser, server, github, signedIn: true });
  console.log(formatTable('signed in, until Home is visible', home, BUDGETS.home));
} finally {
  await browser.close();
  await Promise.all([server.close(), github.close()]);
}
