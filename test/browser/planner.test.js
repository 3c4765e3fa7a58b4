// The Social Planner, Saved drafts, the idea Inbox and Goblin mode, driven in the page over the local store,
// in two time zones with a fixed clock, against the AI provider stand-in.
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { ACTION_LIMIT_MS, launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { startAiStandins } from '../support/ai-standins.js';
import { openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { shot } from '../support/share-page.js';
import { waitToast, wholeText } from '../support/toasts.js';

let server;
let browser;
let github;
let ai;
before(async () => {
  [server, browser, github, ai] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog' }), startAiStandins()]);
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close(), ai?.close()]);
});
beforeEach(() => ai.reset());

// 04:30 UTC on the 10th: the evening of the 9th in Los Angeles, the afternoon of the 10th in Tokyo.
const NOW = new Date('2026-03-10T04:30:00Z');
const KEYED = () => ({ aiProvider: 'anthropic', aiKey: ai.anthropic.key, aiModel: 'claude-opus-4-8' });
const open = (t, { zone = 'America/Los_Angeles', keyed = true, ...opts } = {}) => openSignedIn(t, {
  browser, server, github, routes: { ai }, record: keyed ? KEYED() : {}, permissions: ['clipboard-read', 'clipboard-write'],
  contextOptions: { timezoneId: zone },
  prepare: async (context) => {
    await context.clock.setFixedTime(NOW);
    await context.addInitScript(() => { delete Navigator.prototype.share; });
  },
  ...opts,
});
const text = (page, sel) => page.locator(sel).innerText();
const toastSays = (page, words) => waitToast(page, wholeText(words));
const stored = (page, store, id) => page.evaluate(([s, i]) => window.__studioStorage.get(s, i), [store, id]);
const paras = (page, sel) => page.$$eval(sel + ' p', (ps) => ps.map((p) => p.textContent));
// Polls the page's store until check(record) holds.
async function storedUntil(page, store, id, check) {
  for (const end = Date.now() + ACTION_LIMIT_MS; Date.now() < end;) {
    const rec = await stored(page, store, id);
    if (check(rec)) return rec;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('the ' + store + ' record ' + id + ' never reached the expected state');
}
const putAll = (page, store, records) => page.evaluate(async ([s, list]) => { for (const r of list) await window.__studioStorage.put(s, r); }, [store, records]);

const ITEMS = [
  { id: 'd-1', status: 'queued', date: '2026-03-09', platform: 'x', text: 'On the ninth', postUrl: 'https://myblog.example/blog/a/', createdAt: '2026-03-01T10:00:00.000Z' },
  { id: 'd-2', status: 'queued', date: '2026-03-10', platform: 'linkedin', text: 'On the tenth', postUrl: '', createdAt: '2026-03-01T11:00:00.000Z' },
  { id: 'd-3', status: 'queued', date: '2026-03-12', platform: 'mastodon', text: 'On the twelfth', postUrl: '', createdAt: '2026-03-01T12:00:00.000Z' },
  { id: 'd-4', status: 'queued', date: '', platform: '', text: 'Undated, older', postUrl: '', createdAt: '2026-03-02T09:00:00.000Z' },
  { id: 'd-5', status: 'queued', date: '', platform: 'facebook', text: 'Undated, newer', postUrl: '', createdAt: '2026-03-05T09:00:00.000Z' },
  { id: 'd-6', status: 'shared', date: '2026-03-01', platform: 'instagram', text: 'Shared long ago', postUrl: '', createdAt: '2026-02-01T09:00:00.000Z' },
  { id: 'old-1', idea: 'An old idea', post: 'The old post text', _created: '2025-12-01T09:00:00.000Z' },
  { id: 'old-2', status: 'someday', idea: 'Only an idea' },
];

async function openPlanner(page, items = ITEMS) {
  await page.click('#nav [data-section="share"]');
  await page.waitForFunction(() => window.__studioStorage);
  await putAll(page, 'drafts', items);
  await page.click('#subnav [data-subv="queue"]');
  await page.waitForSelector('#v-queue[data-screen="mounted"] .pl-group');
}

const board = (page) => page.$$eval('#queueList .pl-group', (gs) => gs.map((g) => [
  g.querySelector('.pl-gh').textContent,
  ...[...g.querySelectorAll('.pl-item')].map((it) => [it.dataset.id, it.querySelector('.chip').textContent, it.querySelector('.pl-due').textContent,
    it.querySelector('.pl-due').classList.contains('hot'), it.querySelector('textarea').value]),
]));

test('Planner: groups and order; due today, overdue and planned by the author\'s own date in two time zones; legacy records read', async (t) => {
  const west = await open(t, { zone: 'America/Los_Angeles', viewport: { width: 1280, height: 900 } });
  await openPlanner(west.page);
  assert.deepEqual(await board(west.page), [
    ['Planned 5',
      ['d-1', 'X', 'Due today', true, 'On the ninth'],
      ['d-2', 'LinkedIn', 'Planned · 2026-03-10', false, 'On the tenth'],
      ['d-3', 'mastodon', 'Planned · 2026-03-12', false, 'On the twelfth'],
      ['d-5', 'Facebook', 'No date', false, 'Undated, newer'],
      ['d-4', 'post', 'No date', false, 'Undated, older']],
    ['Ideas 2',
      ['old-1', 'post', 'No date', false, 'The old post text'],
      ['old-2', 'post', 'No date', false, 'Only an idea']],
    ['Shared 1', ['d-6', 'Instagram', 'Planned · 2026-03-01', false, 'Shared long ago']],
  ]);
  assert.match(await text(west.page, '[data-id="d-1"] .pl-meta'), /link attached/);
  assert.deepEqual(await axeFindings(west.page, { include: '#v-queue' }), []);
  await shot(west.page, 'planner');

  const east = await open(t, { zone: 'Asia/Tokyo' });
  await openPlanner(east.page);
  const due = (await board(east.page))[0].slice(1, 3).map((r) => [r[0], r[2], r[3]]);
  assert.deepEqual(due, [['d-1', 'Overdue · 2026-03-09', true], ['d-2', 'Due today', true]]);
  await shot(east.page, 'planner');
});

test('Planner: edits save the whole record, dates re-sort, mark shared and re-queue, share, copy and delete', async (t) => {
  const { page } = await open(t);
  await openPlanner(page, ITEMS.slice(0, 5));
  await page.fill('[data-id="d-2"] textarea', 'On the tenth, edited');
  assert.deepEqual(await storedUntil(page, 'drafts', 'd-2', (r) => r.text !== ITEMS[1].text), { ...ITEMS[1], text: 'On the tenth, edited' });

  await page.fill('[data-id="d-4"] input[type=date]', '2026-03-08');
  await page.waitForFunction(() => document.querySelector('#queueList .pl-item')?.dataset.id === 'd-4');
  assert.equal(await text(page, '[data-id="d-4"] .pl-due'), 'Overdue · 2026-03-08');
  assert.equal((await stored(page, 'drafts', 'd-4')).date, '2026-03-08');
  await page.selectOption('[data-id="d-4"] select', 'instagram');
  await storedUntil(page, 'drafts', 'd-4', (r) => r.platform === 'instagram');

  await page.click('[data-id="d-1"] [data-act="shared"]');
  await toastSays(page, 'Marked shared ✓');
  assert.equal((await stored(page, 'drafts', 'd-1')).status, 'shared');
  assert.equal(await page.locator('[data-status="shared"] [data-id="d-1"] .pl-due.hot').count(), 0, 'a shared item is never overdue');
  await page.click('[data-id="d-1"] [data-act="requeue"]');
  await page.waitForSelector('[data-status="queued"] [data-id="d-1"]');
  assert.equal((await stored(page, 'drafts', 'd-1')).status, 'queued');

  await page.click('[data-id="d-1"] [data-act="share"]');
  await toastSays(page, 'Copied — paste into X.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'On the ninth\n\nhttps://myblog.example/blog/a/');
  await page.click('[data-id="d-2"] [data-act="copy"]');
  await toastSays(page, 'Copied');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'On the tenth, edited');

  await page.click('[data-id="d-3"] [data-act="delete"]');
  assert.equal(await text(page, '#hdTitle'), 'Delete this queued item?');
  await page.click('#hdOk');
  await page.waitForSelector('[data-id="d-3"]', { state: 'detached' });
  assert.equal(await stored(page, 'drafts', 'd-3'), null);

  // Saved drafts: the store's own order, newest created first.
  await page.evaluate(async () => { await window.openView('drafts'); await window.loadDrafts(); });
  await page.waitForSelector('#draftsList .pl-item');
  assert.deepEqual(await page.$$eval('#draftsList .pl-item', (els) => els.map((e) => e.dataset.id)), ['d-5', 'd-4', 'd-2', 'd-1']);
  await page.click('#draftsList [data-id="d-5"] [data-act="open"]');
  await page.waitForSelector('#v-review.on');
  await page.waitForFunction(() => document.getElementById('reviewText')?.value === 'Undated, newer');
  assert.equal(await page.getAttribute('#reviewPlatform [data-v="facebook"]', 'aria-pressed'), 'true');

  // Review's "Save to Planner" keeps the post as an idea with the link.
  await page.fill('#shareLink', 'myblog.example/blog/b/');
  await page.click('#saveDraftBtn');
  await page.waitForFunction(() => document.getElementById('reviewMsg').textContent === 'Saved to the queue');
  const all = await page.evaluate(() => window.__studioApi('/drafts'));
  assert.deepEqual([all[0].status, all[0].platform, all[0].text, all[0].postUrl, all[0].createdAt],
    ['idea', 'facebook', 'Undated, newer', 'https://myblog.example/blog/b/', '2026-03-10T04:30:00.000Z']);
});

test('Planner: empty, and a failed save reloads the list from the store', async (t) => {
  const { page } = await open(t);
  await page.click('#nav [data-section="share"]');
  await page.click('#subnav [data-subv="queue"]');
  await page.waitForSelector('#queueList .empty-state');
  assert.deepEqual(await paras(page, '#queueList .empty-state'), ['Nothing in your Planner yet', "Use 'Save to Planner' from a social pack, a thread or carousel, or the Review screen."]);
  await putAll(page, 'drafts', ITEMS.slice(0, 1));
  await page.evaluate(() => window.loadQueue());
  await page.waitForSelector('[data-id="d-1"]');
  await page.evaluate(() => {
    const route = window.__studioApi;
    window.__studioApi = (path, opts) => (opts?.method === 'PUT' ? Promise.reject(Object.assign(new Error('The disk is full'), { status: 500 })) : route(path, opts));
  });
  await page.click('[data-id="d-1"] [data-act="shared"]');
  await toastSays(page, 'Something went wrong on the server — try again in a moment.');
  await page.waitForSelector('[data-status="queued"] [data-id="d-1"]');
  assert.equal(await page.locator('[data-status="shared"]').count(), 0, 'the list is the store\'s again');
});

test('Inbox: capture, count, edit, promote to a post (first line the title, cut to 120), delete', async (t) => {
  const { page } = await open(t);
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="inbox"]');
  await page.waitForSelector('#ideaList .empty-state');
  assert.deepEqual(await paras(page, '#ideaList .empty-state'), ['Nothing captured yet', 'Jot the first idea above and it will wait here until you are ready to write it.']);
  assert.equal(await text(page, '#ideaCount'), '');
  await page.press('#ideaInput', 'Enter');
  assert.equal(await page.locator('#ideaList .pl-item').count(), 0, 'an empty idea adds nothing');
  await page.fill('#ideaInput', '  Why notebooks beat apps  ');
  await page.press('#ideaInput', 'Enter');
  await page.waitForSelector('#ideaList .pl-item');
  assert.equal(await page.inputValue('#ideaInput'), '');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'ideaInput');
  await page.fill('#ideaInput', 'x'.repeat(200));
  await page.click('#ideaForm [type=submit]');
  await page.waitForFunction(() => document.querySelectorAll('#ideaList .pl-item').length === 2);
  assert.equal(await text(page, '#ideaCount'), '2 ideas in the backlog');
  assert.match(await text(page, '#ideaList .pl-item:first-child .sub'), /^2026-03-10 04:30$/);
  assert.deepEqual(await axeFindings(page, { include: '#v-inbox' }), []);
  await shot(page, 'inbox');

  const ideas = await page.evaluate(() => window.__studioApi('/ideas'));
  const [long, short] = ideas;
  await page.fill('[data-id="' + long.id + '"] textarea', 'x'.repeat(200) + '\nfirst & second\n\n\nthird');
  await page.fill('[data-id="' + short.id + '"] textarea', 'Why notebooks beat apps, again');
  await storedUntil(page, 'ideas', short.id, (r) => r.text === 'Why notebooks beat apps, again');

  await page.click('[data-id="' + long.id + '"] [data-act="promote"]');
  await page.waitForSelector('#v-editor.on');
  await toastSays(page, 'Promoted to a draft — write it up, then Publish or Schedule.');
  const made = await page.evaluate(() => ({ blocks: window.doc.blocks.map(({ type, level, text: tx, html }) => ({ type, level, text: tx, html })), title: window.meta.title, field: document.getElementById('postTitle')?.value }));
  assert.deepEqual(made, {
    blocks: [{ type: 'heading', level: 2, text: 'x'.repeat(120), html: undefined }, { type: 'text', level: undefined, text: undefined, html: 'first &amp; second<br>third' }],
    title: 'x'.repeat(120), field: 'x'.repeat(120),
  });
  assert.equal(await stored(page, 'ideas', long.id), null, 'a promoted idea leaves the inbox');

  await page.click('#editorBack');
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="inbox"]');
  await page.waitForSelector('[data-id="' + short.id + '"]');
  await page.click('[data-id="' + short.id + '"] [data-act="promote"]');
  await page.waitForSelector('#v-editor.on');
  assert.deepEqual(await page.evaluate(() => window.doc.blocks.map((b) => b.html ?? b.text)), ['Why notebooks beat apps, again', ''], 'one line: an empty text block');

  // A capture the store refuses opens the error dialog; Retry saves it.
  await page.click('#editorBack');
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="inbox"]');
  await page.waitForSelector('#ideaInput');
  await page.evaluate(() => {
    const route = window.__studioApi;
    window.__refuse = true;
    window.__studioApi = (path, opts) => (window.__refuse && opts?.method === 'POST' ? Promise.reject(Object.assign(new Error('quota'), { status: 500 })) : route(path, opts));
  });
  await page.fill('#ideaInput', 'Kept through a retry');
  await page.press('#ideaInput', 'Enter');
  await page.waitForSelector('#errOverlay:not([hidden])');
  assert.match(await text(page, '#errOverlay'), /Couldn’t save the idea/);
  await page.evaluate(() => { window.__refuse = false; });
  await page.click('#errRetry');
  await page.waitForFunction(() => [...document.querySelectorAll('#ideaList textarea')].some((a) => a.value === 'Kept through a retry'));
  for (const id of (await page.evaluate(() => window.__studioApi('/ideas'))).map((i) => i.id)) await page.evaluate((i) => window.__studioApi('/ideas/' + i, { method: 'DELETE' }), id);

  await page.evaluate(() => window.addIdea('Delete me'));
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="inbox"]');
  await page.waitForSelector('#ideaList .pl-item');
  await page.click('#ideaList .pl-item [data-act="delete"]');
  assert.equal(await text(page, '#hdTitle'), 'Delete this idea?');
  await page.click('#hdOk');
  await page.waitForSelector('#ideaList .empty-state');
});

test('Goblin mode: no key sends nothing; five sparks to the inbox or a draft; a refused key shows its message', async (t) => {
  const bare = await open(t, { keyed: false });
  // From the command palette on Home, before the inbox was ever opened.
  await bare.page.keyboard.press('Control+k');
  await bare.page.waitForSelector('.cmdk-overlay:not([hidden])');
  await bare.page.keyboard.type('goblin');
  await bare.page.keyboard.press('Enter');
  await bare.page.waitForSelector('#goblinSheet[aria-hidden="false"]');
  // the topic takes focus on the frame after the sheet opens
  await bare.page.locator('#goblinTopic:focus').waitFor();
  await bare.page.keyboard.press('Escape');
  await bare.page.waitForSelector('#goblinSheet[aria-hidden="true"]', { state: 'attached' });
  await bare.page.click('#nav [data-section="share"]');
  await bare.page.click('#subnav [data-subv="compose"]');
  await bare.page.waitForSelector('#composeGoblin');
  await bare.page.fill('#composeIdea', 'field notes');
  await bare.page.click('#composeGoblin');
  await bare.page.waitForSelector('#goblinSheet[aria-hidden="false"]');
  assert.equal(await bare.page.inputValue('#goblinTopic'), 'field notes');
  await bare.page.click('#goblinRun');
  assert.equal(await text(bare.page, '#goblinOut'), 'Connect an AI provider in Settings → Keys to unleash the goblin.');
  assert.equal(ai.anthropic.requests.length, 0);
  await bare.page.keyboard.press('Escape');
  await bare.page.waitForSelector('#goblinSheet[aria-hidden="true"]', { state: 'attached' });

  const { page } = await open(t);
  await page.click('#nav [data-section="write"]');
  await page.click('#subnav [data-subv="inbox"]');
  await page.waitForSelector('#inboxGoblin');
  await page.click('#inboxGoblin');
  const sparks = [{ hook: 'Notebooks are slow on purpose', angle: 'Friction as a feature' }, { hook: '', angle: 'Only an angle' },
    { hook: 'Three', angle: '' }, { hook: 'Four', angle: 'four' }, { hook: 'Five', angle: 'five' }];
  ai.anthropic.script('text', { text: JSON.stringify({ ideas: sparks }) });
  await page.click('#goblinRun');
  await page.waitForSelector('#goblinOut .gb-card');
  assert.equal(await page.locator('#goblinOut .gb-card').count(), 5);
  assert.equal(await page.isVisible('#goblinReroll'), true);
  assert.match(ai.anthropic.requests.at(-1).body.messages[0].content, /chaos seed: [0-9a-z]{7} /);
  assert.deepEqual(await axeFindings(page, { include: '#goblinSheet' }), []);
  await shot(page, 'idea-sheet');
  for (let i = 0; i < 16; i++) await page.keyboard.press(i % 2 ? 'Tab' : 'Shift+Tab');
  for (let i = 0; i < 14; i++) await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => !!document.activeElement?.closest('#goblinSheet')), true, 'focus stays inside the sheet');

  await page.click('#goblinOut [data-i="1"] [data-act="inbox"]');
  await toastSays(page, "Sent to the inbox — promote it when you're ready.");
  assert.equal(await text(page, '#goblinOut [data-i="1"] [data-act="inbox"]'), '✓ In your inbox');
  assert.equal(await page.isDisabled('#goblinOut [data-i="1"] [data-act="inbox"]'), true);
  const [sent] = await page.evaluate(() => window.__studioApi('/ideas'));
  assert.deepEqual([sent.text, sent.tags], ['Only an angle', ['goblin']]);
  assert.equal(await page.locator('#ideaList .pl-item').count(), 1, 'it waits first in the inbox');

  ai.anthropic.script('text', { error: { status: 401, type: 'authentication_error', message: 'invalid x-api-key' } });
  await page.click('#goblinReroll');
  await page.waitForSelector('#goblinOut .msg.err');
  assert.doesNotMatch(await text(page, '#goblinOut'), /Connect an AI provider/);
  assert.equal(await page.isVisible('#goblinReroll'), false);

  ai.anthropic.script('text', { text: JSON.stringify({ ideas: sparks }) });
  await page.click('#goblinRun');
  await page.waitForSelector('#goblinOut .gb-card');
  await page.click('#goblinOut [data-i="0"] [data-act="draft"]');
  await page.waitForSelector('#v-editor.on');
  await toastSays(page, 'A goblin spark, now a draft — write it up, then Publish or Schedule.');
  assert.deepEqual(await page.evaluate(() => [window.meta.title, window.doc.blocks.map((b) => b.html ?? b.text)]),
    ['Notebooks are slow on purpose', ['Notebooks are slow on purpose', 'Friction as a feature']]);
  assert.equal(await page.getAttribute('#goblinSheet', 'aria-hidden'), 'true');
});
