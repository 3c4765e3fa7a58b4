// The Share screens as an author sees them at 390 and 1280 px, light and dark: each state drawn, checked
// with axe and kept as a screenshot under /tmp/share-shots.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startAiStandins } from '../support/ai-standins.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { FILES, openShare, recorder, shot } from '../support/share-page.js';
import { waitToast, wholeText } from '../support/toasts.js';

let server;
let browser;
let github;
let ai;
before(async () => {
  [server, browser, github, ai] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog', files: FILES }), startAiStandins()]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), ai?.close()]);
});

const PACK = { linkedin: 'Three small habits that changed how I write, and why they stuck.', instagram: 'Small habits, big pages.', x: 'Small habits compound.', facebook: 'A note on habits.' };
const IDEAS = { ideas: [{ hook: 'Your notebook is smarter than your app', angle: 'Friction as a feature' }, { hook: 'Write badly on purpose', angle: 'Drafts as play' }] };

for (const width of [390, 1280]) {
  for (const scheme of ['light', 'dark']) {
    test('Share screens at ' + width + ' px, ' + scheme, async (t) => {
      ai.reset();
      const { page } = await openSignedIn(t, {
        browser, server, github, routes: { ai }, viewport: { width, height: width < 900 ? 844 : 900 },
        record: { aiProvider: 'anthropic', aiKey: ai.anthropic.key, aiModel: 'claude-opus-4-8' }, prepare: recorder(),
      });
      await page.evaluate((s) => window.setTheme(s), scheme);
      const check = async (name, include, selector) => {
        assert.deepEqual(await axeFindings(page, { include }), [], name);
        await shot(page, name, selector);
      };

      await openShare(page, 'compose');
      await page.fill('#composeIdea', 'Small habits that compound into better writing');
      await check('compose', '#v-compose');

      ai.anthropic.script('text', { text: 'Three small habits changed how I write.\nOne page a day, every day.\n---HOOKS---\nWhat if one page a day was enough?\nI stopped waiting for inspiration.' });
      await page.click('#draftBtn');
      await page.waitForSelector('#v-review.on #hooksRow:not([hidden])');
      await page.fill('#shareLink', 'myblog.example/blog/first-light/');
      await page.click('#shareNowBtn');
      await check('review', '#v-review', 'top');
      await check('share-sheet', '#v-review', '#intentButtons');

      ai.anthropic.script('text', { text: JSON.stringify(PACK) });
      await page.click('#packBtn');
      await page.waitForSelector('#packCards .pk-card');
      await check('pack', '#v-review', '#packCards');

      await page.fill('#cardMain', 'One page a day is enough');
      await page.fill('#cardSub', 'Ann Example');
      await page.click('#cardMakeBtn');
      await page.waitForSelector('#cardOut:not([hidden])');
      await check('share-card', '#cardMaker', '#cardMaker');

      await page.click('#packCards [data-platform="x"] [data-act="queue"]');
      await waitToast(page, wholeText('Saved to Planner ✓'));
      await page.click('#subnav [data-subv="queue"]');
      await page.waitForSelector('#queueList .pl-item');
      await page.fill('#queueList input[type=date]', '2026-01-02');
      await page.waitForSelector('#queueList .pl-due.hot');
      await check('planner', '#v-queue');

      await page.click('#nav [data-section="write"]');
      await page.click('#subnav [data-subv="inbox"]');
      await page.waitForSelector('#ideaInput');
      await page.fill('#ideaInput', 'Why notebooks beat apps');
      await page.press('#ideaInput', 'Enter');
      await page.waitForSelector('#ideaList .pl-item');
      await check('inbox', '#v-inbox');

      ai.anthropic.script('text', { text: JSON.stringify(IDEAS) });
      await page.click('#inboxGoblin');
      await page.click('#goblinRun');
      await page.waitForSelector('#goblinOut .gb-card');
      await check('idea-sheet', '#goblinSheet');
      await page.keyboard.press('Escape');

      const published = await page.evaluate(() => window.__studioApi('/posts/first-light/publish', { method: 'POST', body: { doc: { version: 1, blocks: [{ id: 'b1', type: 'text', html: '<p>Hi</p>' }] }, meta: { title: 'First light' } } }));
      await page.evaluate((url) => window.offerAnnounce(url, 'First light\n\nHi'), published.url);
      await page.waitForSelector('#pubBar');
      await check('announce-bar', '#pubBar');
    });
  }
}
