import { test, mock } from 'node:test';
import assert from 'node:assert/strict';
import { mapStore, pageDom } from '../support/ui-dom.js';
import { makeBoot, EXPIRED_TOAST, SNOOZED_KEY } from '../../app/ui/boot.js';
import { makeApi } from '../../app/ui/api.js';
import { guardedStore } from '../../app/ui/theme.js';
import { isDeadToken, isNetworkError, blogUrl } from '../../src/core/connection.js';

const flush = async () => { for (let i = 0; i < 10; i++) await Promise.resolve(); };

// A page with engine handles set up as each case needs; everything the boot calls is recorded.
async function setup(t, { ready = true, drafts = async () => [], probe = async () => ({ ok: true, persistent: true }),
  whoami = async () => ({ login: 'a' }), nudge, tour, records = 0 } = {}) {
  const { win, doc, close } = await pageDom();
  t.after(close);
  mock.timers.reset();
  mock.timers.enable({ apis: ['setTimeout'] });
  t.after(() => mock.timers.reset());
  const log = [];
  const toasts = [];
  win.__studioConfig = { isReady: () => ready };
  win.__studioApi = async (path) => { log.push('api ' + path); return drafts(); };
  win.__studioStorage = { probe: async () => { log.push('probe'); return probe(); }, all: async () => Array.from({ length: records }, (_, i) => ({ id: i })) };
  win.__studioGh = { byok: true, whoami: async () => { log.push('whoami'); return whoami(); } };
  win.__studioConnection = { isDeadToken, isNetworkError, blogUrl };
  win.__studioOnboard = () => log.push('overlay');
  win.loadPosts = () => log.push('loadPosts');
  win.maybeFirstRunQA = () => log.push('firstRunQA');
  win.sweepOrphanUntitledThread = () => { log.push('sweep'); throw new Error('ignored'); };
  win.openFirstPostTour = () => log.push('tour');
  win.exportDrafts = () => log.push('export');
  if (nudge) win.__studioBackupNudge = { shouldNudgeBackup: (input) => { log.push(['nudge', input.itemCount]); return nudge(input); } };
  if (tour) win.__studioTour = tour(log);
  const store = mapStore();
  const went = [];
  const boot = makeBoot({
    doc, win, api: makeApi(win), toast: (m) => toasts.push(m), store: guardedStore(() => store),
    goSection: (s) => went.push('section ' + s), go: (v) => went.push('view ' + v), layers: { closeAll: () => log.push('layers closed') },
  });
  boot.wire();
  const $ = (id) => doc.getElementById(id);
  const shown = () => ({ app: $('app').style.display, nav: $('nav').style.display });
  return { win, doc, boot, log, toasts, went, store, $, shown };
}

test('a configured record and a healthy store: app on Home, token check and posts load, the four follow-ups in order', async (t) => {
  const { boot, log, went, shown, $, doc } = await setup(t, {
    tour: (log) => ({ shouldAutoOpen: () => true, clearPending: () => log.push('tour pending cleared') }),
  });
  await boot.dispatch();
  await flush();
  assert.deepEqual(shown(), { app: 'block', nav: 'flex' });
  assert.deepEqual(went, ['section home']);
  assert.deepEqual(log.slice(0, 3), ['api /drafts', 'whoami', 'loadPosts']);
  assert.equal(doc.title, 'Vellumry');
  assert.equal($('appHeaderTitle').textContent, 'Vellumry');
  mock.timers.tick(400);
  await flush();
  assert.equal(log.at(-1), 'probe');
  assert.equal($('storageWarn').hidden, true, 'no banner without the reminder');
  mock.timers.tick(200);
  assert.equal(log.at(-1), 'firstRunQA');
  mock.timers.tick(300);
  assert.equal(log.at(-1), 'sweep', 'a throwing follow-up is ignored');
  mock.timers.tick(200);
  assert.deepEqual(log.slice(-2), ['tour pending cleared', 'tour']);
  assert.ok(!log.includes('overlay'));
});

test('an empty record opens the overlay and boot never runs', async (t) => {
  const { boot, log, shown } = await setup(t, { ready: false });
  boot.dispatch();
  await flush();
  assert.deepEqual(log, ['layers closed', 'overlay']);
  assert.equal(shown().app, 'none');
});

test('a blocked store still shows the app with the "blocked" banner, and no token check or follow-ups run', async (t) => {
  const { boot, log, went, shown, $ } = await setup(t, {
    drafts: async () => { throw Object.assign(new Error('could not open zund-studio'), { status: 500 }); },
    probe: async () => ({ ok: false, persistent: false }),
  });
  await boot.boot();
  assert.deepEqual(shown(), { app: 'block', nav: 'flex' });
  assert.equal($('storageWarn').hidden, false);
  assert.match($('storageWarnTxt').innerHTML, /<b>This browser is blocking local storage\.<\/b>/);
  assert.deepEqual(went, ['section home']);
  mock.timers.tick(2000);
  await flush();
  assert.deepEqual(log, ['api /drafts', 'probe']);
  $('storageWarnClose').click();
  assert.equal($('storageWarn').hidden, true);
});

test('a probe that throws counts as a dead store; a failed read of a store that opens sends the author to set-up', async (t) => {
  const a = await setup(t, { drafts: async () => { throw new Error('x'); }, probe: async () => { throw new Error('no'); } });
  await a.boot.boot();
  assert.equal(a.shown().app, 'block');
  assert.equal(a.$('storageWarn').hidden, false);

  const b = await setup(t, { drafts: async () => { throw Object.assign(new Error('boom'), { status: 500 }); } });
  await b.boot.boot();
  assert.deepEqual(b.shown(), { app: 'none', nav: 'none' });
  assert.deepEqual(b.log.slice(-2), ['layers closed', 'overlay']);
});

test('before the router exists the boot read fails and the overlay opens', async (t) => {
  const { boot, win, log, shown } = await setup(t);
  delete win.__studioApi;
  await boot.boot();
  assert.equal(shown().app, 'none');
  assert.equal(log.at(-1), 'overlay');
});

test('an in-memory store shows the "nonpersistent" banner at 400 ms', async (t) => {
  const { boot, $ } = await setup(t, { probe: async () => ({ ok: true, persistent: false }) });
  await boot.boot();
  mock.timers.tick(399);
  await flush();
  assert.equal($('storageWarn').hidden, true);
  mock.timers.tick(1);
  await flush();
  assert.equal($('storageWarn').hidden, false);
  assert.match($('storageWarnTxt').textContent, /^This browser can't keep drafts between visits\. Your work won't persist here/);
});

test('the back-up reminder: counted records, its button, and a snooze stored only when it is closed', async (t) => {
  const { boot, $, log, store, went } = await setup(t, {
    records: 2, nudge: () => ({ show: true, reason: 'never', message: 'You have <7> items & no back-up.' }),
  });
  await boot.maybeWarnStorage();
  assert.deepEqual(log.find((x) => Array.isArray(x)), ['nudge', 14], 'two records in each of the seven stores');
  assert.equal($('storageWarn').hidden, false);
  assert.match($('storageWarnTxt').innerHTML, /You have &lt;7&gt; items &amp; no back-up\./);
  $('storageWarnClose').click();
  assert.match(store.map.get(SNOOZED_KEY), /^\d{4}-\d\d-\d\dT/);

  store.map.delete(SNOOZED_KEY);
  await boot.maybeWarnStorage();
  $('storageWarnExport').click();
  assert.equal($('storageWarn').hidden, true);
  assert.deepEqual(went, ['view settings']);
  await Promise.resolve(); // the export waits for the screen's chunk
  assert.equal(log.at(-1), 'export');
  assert.equal(store.map.has(SNOOZED_KEY), false, 'exporting is not a snooze');

  boot.showStorageWarning('blocked');
  $('storageWarnClose').click();
  assert.equal(store.map.has(SNOOZED_KEY), false, 'closing a storage warning stores nothing');
});

// [label, whoami failure, dead]
const TOKEN_CASES = [
  ['401 bad credentials', Object.assign(new Error('Bad credentials'), { status: 401 }), true],
  ['403 revoked token', Object.assign(new Error('This token has been revoked'), { status: 403 }), true],
  ['offline', new TypeError('Failed to fetch'), false],
  ['403 rate limit', Object.assign(new Error('API rate limit exceeded for user ID 1.'), { status: 403 }), false],
  ['401 rate limit', Object.assign(new Error('rate limit exceeded'), { status: 401 }), false],
  ['500', Object.assign(new Error('Server Error'), { status: 500 }), false],
];

test('the background token check sends the author to set-up only for a dead token', async (t) => {
  for (const [label, failure, dead] of TOKEN_CASES) {
    const { boot, log, toasts, shown } = await setup(t, { whoami: async () => { throw failure; } });
    await boot.boot();
    await flush();
    assert.equal(shown().app, dead ? 'none' : 'block', label);
    assert.deepEqual(toasts, dead ? [EXPIRED_TOAST] : [], label);
    assert.equal(log.includes('overlay'), dead, label);
  }
});

test('no token check without a configured facade or the connection rules', async (t) => {
  const { boot, win, log } = await setup(t);
  win.__studioGh.byok = false;
  await boot.validateGithubConnection();
  delete win.__studioConnection;
  win.__studioGh.byok = true;
  await boot.validateGithubConnection();
  assert.deepEqual(log, []);
});

test('closing the overlay after a dead-token or failed-boot return never leaves an empty page', async (t) => {
  const dead = await setup(t, { whoami: async () => { throw Object.assign(new Error('Bad credentials'), { status: 401 }); } });
  await dead.boot.boot();
  await flush();
  assert.equal(dead.shown().app, 'none');
  dead.win.dispatchEvent(new dead.win.CustomEvent('studio:onboard-closed'));
  await flush();
  assert.deepEqual(dead.shown(), { app: 'block', nav: 'flex' }, 'the app that was running shows again');
  assert.equal(dead.log.filter((x) => x === 'whoami').length, 1, 'no second token check');

  let fail = true;
  const failed = await setup(t, { drafts: async () => { if (fail) throw Object.assign(new Error('boom'), { status: 500 }); return []; } });
  await failed.boot.boot();
  assert.equal(failed.shown().app, 'none');
  fail = false;
  failed.win.dispatchEvent(new failed.win.CustomEvent('studio:onboard-closed'));
  await flush();
  assert.equal(failed.shown().app, 'block', 'boot runs again');
  assert.deepEqual(failed.went, ['section home']);
});

test('helpers the engine fills on first use are fetched as Home shows, and each follow-up waits for its own', async (t) => {
  const { win, boot, log, $ } = await setup(t, { records: 1 });
  // published empty, as the engine does; ready() fills them
  const deferred = (name, members) => {
    const h = {};
    Object.defineProperty(h, 'ready', { value: async () => { log.push('ready ' + name); return Object.assign(h, members); } });
    win[name] = h;
  };
  deferred('__studioBackupNudge', { shouldNudgeBackup: () => ({ show: true, message: 'Nothing is backed up yet.' }) });
  deferred('__studioTour', { shouldAutoOpen: () => true, clearPending: () => log.push('tour pending cleared') });
  await boot.dispatch();
  assert.deepEqual(log.filter((x) => String(x).startsWith('ready')), ['ready __studioBackupNudge', 'ready __studioTour'], 'before any follow-up is due');
  mock.timers.tick(400);
  await flush();
  assert.equal($('storageWarn').hidden, false);
  assert.match($('storageWarnTxt').textContent, /Nothing is backed up yet\./);
  mock.timers.tick(700);
  await flush();
  assert.deepEqual(log.slice(-2), ['tour pending cleared', 'tour']);
});
