// The first-post tour, Getting started and the Connect view in the page, against the repository stand-in.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { granted, startRelayStandin } from '../support/relay-standin.js';
import { CONFIG_KEY, routeServices, seed } from '../support/app-routes.js';
import { nextFrame, pastPageTimers } from '../support/page-waits.js';
import { FOLLOW_UPS } from '../../app/ui/boot.js';

const PENDING = 'zund.studio.firstPostTour.pending';
const DONE = 'zund.studio.firstPostTour.done';

let server;
let browser;
let github;
let relay;

before(async () => {
  [server, browser, github, relay] = await Promise.all([
    serveDist(), launchBrowser(),
    startGithubStandin({ owner: 'author', repo: 'blog', files: { 'src/content/blog/first.md': '---\ntitle: "First"\ndate: 2026-01-01\n---\n\nText.\n' } }),
    startRelayStandin({ code: { interval: 1 } }),
  ]);
  await github.createRepo('Tavrel-projects', 'vellumry-template', { files: { 'src/data/site.json': '{"name":"Template"}\n' } });
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), relay?.close()]);
});

// net.down = true makes every repository request after boot fail as if offline.
// Past the boot's follow-ups, the tour's turn the last of them, with the tour's own code in to decide.
async function pastTourTurn(page) {
  await pastPageTimers(page, FOLLOW_UPS.at(-1)[0]);
  await page.waitForFunction(() => typeof window.__studioTour?.shouldAutoOpen === 'function');
  await nextFrame(page);
}

async function open(t, { extra = {}, init, viewport = { width: 390, height: 844 } } = {}) {
  const context = await browser.newContext({ viewport });
  t.after(() => context.close());
  github.faults.queue.length = 0;
  const net = { down: false };
  await routeServices(context, { github, failGithub: () => (net.down ? 'abort' : null) });
  await seed(context, { [CONFIG_KEY]: { mode: 'byok', ghOwner: 'author', ghRepo: 'blog', ghBranch: 'main', ghToken: github.token }, ...extra });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  t.after(() => assert.deepEqual(errors, [], 'no script errors'));
  await page.goto(server.url + '/app/');
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  page.net = net;
  return page;
}

const flags = (page) => page.evaluate(([p, d]) => [localStorage.getItem(p), localStorage.getItem(d)], [PENDING, DONE]);
const lit = (page) => page.locator('#nav [data-section].on').getAttribute('data-section');
const onView = (page) => page.evaluate(() => document.querySelector('#app section.view.on')?.id);
const card = '#firstPostTour';

test('a pending tour opens by itself once; Next walks to Posts and Finish sets done', async (t) => {
  const page = await open(t, { extra: { [PENDING]: '1' } });
  await page.waitForSelector(card, { state: 'visible' });
  assert.deepEqual(await flags(page), [null, null], 'pending cleared on opening, not yet done');
  assert.equal(await page.textContent('#tourCount'), 'Step 1 of 5');
  assert.equal(await page.textContent('#tourTitle'), 'Pick a template');
  assert.equal(await page.textContent(card + ' .fpt-label'), 'Write your first post');

  // The page behind stays usable while the card shows.
  await page.click('#nav [data-section="settings"]');
  assert.equal(await onView(page), 'v-site-settings');
  await page.click('#tourGoBtn');
  assert.equal(await lit(page), 'write', 'Take me there');

  for (let i = 0; i < 3; i++) await page.click('#tourNextBtn');
  assert.equal(await page.textContent('#tourTitle'), 'Make it interactive');
  assert.equal(await lit(page), 'write');
  await page.click('#tourNextBtn');
  assert.equal(await page.textContent('#tourCount'), 'Step 5 of 5');
  assert.equal(await page.textContent('#tourNextBtn'), 'Finish');
  assert.equal(await lit(page), 'posts');
  assert.equal(await onView(page), 'v-posts');
  await page.click('#tourNextBtn');
  assert.equal(await page.locator(card).isVisible(), false);
  assert.deepEqual(await flags(page), [null, '1']);
});

test('a reload in mid-tour does not reopen it; a done tour never opens by itself but opens by hand', async (t) => {
  const page = await open(t, { extra: { [PENDING]: '1' } });
  await page.waitForSelector(card, { state: 'visible' });
  await page.click('#tourNextBtn');
  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await pastTourTurn(page);
  assert.equal(await page.locator(card).count(), 0, 'no card after the reload');

  await page.evaluate(([p, d]) => { localStorage.setItem(p, '1'); localStorage.setItem(d, '1'); }, [PENDING, DONE]);
  await page.reload();
  await page.waitForSelector('#v-getting-started.on', { state: 'visible' });
  await pastTourTurn(page);
  assert.equal(await page.locator(card).count(), 0, 'done wins over pending');

  await page.click('[data-action="setup"]');
  await page.click('#setupTour');
  await page.waitForSelector(card, { state: 'visible' });
  assert.equal(await page.textContent('#tourCount'), 'Step 1 of 5');
  await page.click('#tourSkipBtn');
  assert.equal(await page.locator(card).isVisible(), false);
});

test('with the tour flags unreadable and unwritable, it never opens by itself and still opens by hand', async (t) => {
  const page = await open(t, {
    extra: { [PENDING]: '1' },
    init: () => {
      const P = Storage.prototype;
      for (const fn of ['getItem', 'setItem', 'removeItem']) {
        const real = P[fn];
        P[fn] = function (key, ...rest) {
          if (String(key).startsWith('zund.studio.firstPostTour.')) throw new DOMException('denied', 'SecurityError');
          return real.call(this, key, ...rest);
        };
      }
    },
  });
  await pastTourTurn(page);
  assert.equal(await page.locator(card).count(), 0);
  await page.click('[data-action="setup"]');
  await page.click('#setupTour');
  await page.waitForSelector(card, { state: 'visible' });
  await page.click('#tourNextBtn');
  assert.equal(await page.textContent('#tourTitle'), 'Write your post');
  await page.click('#tourSkipBtn');
  assert.equal(await page.locator(card).isVisible(), false);
});

test('Getting started: the checklist under Home and where each row leads', async (t) => {
  const page = await open(t, { viewport: { width: 1280, height: 820 } });
  await page.click('.newhere [data-action="setup"]');
  assert.equal(await onView(page), 'v-setup');
  assert.equal(await lit(page), 'home');
  const text = await page.textContent('#v-setup');
  for (const line of [
    'Getting started', 'The quickest path to your first published post — the set-up can wait until the end.',
    'Write your first post', 'Draft, edit, then publish straight to your repo.', 'Set-up steps',
    'Make it yours', 'Set your name, blog title, theme, and socials.',
    'Connect your repo & keys', 'Your GitHub token and AI key are saved in your browser.',
  ]) assert.ok(text.includes(line), line);
  assert.equal(await page.locator('#v-setup .empty-state').count(), 0);

  // [button, view shown after the click, section lit]
  const rows = [
    ['#setupWrite', 'v-newpost', 'write'], ['#setupSite', 'v-site-settings', 'settings'],
    ['#setupConnect', 'v-connect', 'settings'], ['#setupDone', 'v-getting-started', 'home'],
  ];
  for (const [button, view, section] of rows) {
    await page.evaluate(() => window.goSetup());
    await page.click(button);
    assert.equal(await onView(page), view, button);
    assert.equal(await lit(page), section, button);
  }
  assert.equal(await page.textContent('#setupDone'), 'Done — don\'t show again');
  await page.click('#nav [data-section="settings"]');
  await page.click('#subnav [data-subv="settings"]');
  await page.click('#v-settings [data-action="setup"]');
  assert.equal(await onView(page), 'v-setup', 'Settings → Getting started → Open');
  await page.click('#v-setup .back');
  assert.equal(await onView(page), 'v-getting-started', '← Home');
});

test('Connect: reachable when the post list loads, not reachable when the token is rejected or the network is down', async (t) => {
  const page = await open(t);
  const status = async () => [await page.textContent('#connStatus'), await page.getAttribute('#connStatus', 'class')];
  const connect = async () => {
    await page.click('#nav [data-section="settings"]');
    await page.click('#subnav [data-subv="connect"]');
    // The screen is a chunk: its status line exists once it has loaded.
    await page.waitForFunction(() => { const el = document.getElementById('connStatus'); return !!el && el.textContent !== 'Checking…'; });
  };

  github.clearLog();
  await connect();
  assert.deepEqual(await status(), ['✓ Backend reachable', 'conn-status ok']);
  assert.ok(github.requests.some((r) => r.path.startsWith('/repos/author/blog/')), 'the post list was asked of the host');
  assert.equal(await page.textContent('#connOrigin'), server.url);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('connStatus')).color),
    await page.evaluate(() => { const d = document.createElement('b'); d.style.color = 'var(--acc)'; document.body.append(d); return getComputedStyle(d).color; }));

  github.injectFault({ kind: 'server-error', status: 401, message: 'Bad credentials', match: 'GET /repos/', times: 50 });
  await connect();
  assert.deepEqual(await status(), ['✗ Not reachable', 'conn-status err']);
  assert.ok(github.faults.queue[0].times < 50, 'the host answered 401');
  github.faults.queue.length = 0;

  page.net.down = true;
  await connect();
  assert.deepEqual(await status(), ['✗ Not reachable', 'conn-status err']);
  page.net.down = false;
  await connect();
  assert.deepEqual(await status(), ['✓ Backend reachable', 'conn-status ok'], 'a later check reads afresh');
});

test('creating a blog in the set-up overlay opens the tour by itself once the app starts, after the first-run questions', async (t) => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  t.after(() => context.close());
  await routeServices(context, { github, relay });
  const page = await context.newPage();
  relay.script.token.push(granted(github.token));
  await page.goto(server.url + '/app/');
  await page.click('#gh-start');
  await page.waitForSelector('#gh-picker', { state: 'visible' });
  await page.fill('#vy-name', 'Tour Notes');
  await page.click('#vy-go');
  await page.waitForSelector('#vy-done', { state: 'visible' });
  // the flag is written once the tour's module has loaded, which may come after the result shows
  await page.waitForFunction((p) => localStorage.getItem(p) !== null, PENDING);
  assert.deepEqual(await flags(page), ['1', null], 'the new blog marks the tour pending');
  await Promise.all([page.waitForEvent('load'), page.click('#vy-continue')]);
  // the first-run questions come first; the tour takes its turn once they close
  await page.waitForSelector('#qaOverlay', { state: 'visible' });
  await pastTourTurn(page);
  assert.equal(await page.locator(card).isVisible(), false);
  await page.click('#qaSkip');
  await page.waitForSelector(card, { state: 'visible' });
  assert.equal(await page.textContent('#tourTitle'), 'Pick a template');
  assert.deepEqual(await flags(page), [null, null]);
});
