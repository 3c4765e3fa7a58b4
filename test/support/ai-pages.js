// The stage of a browser test against the AI providers: the built app served, Chromium, the
// repository host and the four AI provider stand-ins, started once and reset before each test.
// Root hooks do not wait for each other: `await stage.ready` before reading the stage.
import { after, before, beforeEach } from 'node:test';
import { launchBrowser, serveDist } from './browser.js';
import { startGithubStandin } from './github-standin.js';
import { startAiStandins } from './ai-standins.js';

export function useAiPages() {
  let started;
  const stage = { ready: new Promise((resolve) => { started = resolve; }) };
  before(async () => {
    [stage.server, stage.browser, stage.github, stage.ai] = await Promise.all([
      serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog' }), startAiStandins(),
    ]);
    started(stage);
  });
  after(async () => {
    await stage.browser?.close();
    await Promise.all([stage.server?.close(), stage.github?.close(), stage.ai?.close()]);
  });
  beforeEach(async () => (await stage.ready).ai.reset());
  return stage;
}
