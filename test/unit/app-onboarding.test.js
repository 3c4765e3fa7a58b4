// The set-up overlay in a page DOM, against the repository-host and relay stand-ins with real fetch.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { startRelayStandin, granted, pending, denied } from '../support/relay-standin.js';
import { mapStore, pageDom, tick } from '../support/ui-dom.js';
import { makeConfig } from '../../src/seams/config.js';
import { makeGithub } from '../../src/seams/github.js';
import { makeDeviceAuth } from '../../src/seams/deviceAuth.js';
import { makeOnboarding, TEXT } from '../../src/app/onboarding.js';
import { aiFieldsToSave, initialAi, keyAfterProviderChange } from '../../src/app/aiChoice.js';
import { PICKER_CSS } from '../../src/app/themePicker.js';
import { repoNameFor, isNameTaken } from '../../src/app/blogSetup.js';

const TEMPLATE = { owner: 'Tavrel-projects', repo: 'vellumry-template' };
const SITE = { name: 'Template blog', masthead: 'Template', defaultTheme: 'observatory', core: 'monogram', url: '', extra: { keep: true } };

let host;
let relay;
before(async () => {
  host = await startGithubStandin({ owner: 'author', repo: 'blog' });
  await host.createRepo(TEMPLATE.owner, TEMPLATE.repo, { files: { 'src/data/site.json': JSON.stringify(SITE, null, 2) + '\n', 'README.md': 'template\n' } });
  await host.createRepo(TEMPLATE.owner, 'bare-template', { files: { 'README.md': 'no site file\n' } });
  await host.createRepo('author', 'secret', { private: true });
  host.addToken('loner-token', { login: 'loner' });
  await host.createRepo('loner', 'diary', { private: true });
  relay = await startRelayStandin({ code: { interval: 1 } });
});
after(async () => { await relay.close(); await host.close(); });

// One overlay in a fresh page; `record` seeds the configuration.
async function overlay(t, { record, clientId = relay.clientId, apiBase = host.url, template = TEMPLATE, themes } = {}) {
  const { win, doc, close } = await pageDom();
  t.after(close);
  const store = mapStore(record ? { 'zund.studio.config.v1': JSON.stringify(record) } : {});
  const config = makeConfig(store);
  const log = { refresh: 0, reload: 0, closed: 0, copied: [], pending: 0, waits: 0 };
  relay.script.token.length = 0;
  relay.script.code.length = 0;
  const { renderOnboarding } = makeOnboarding({
    doc, win, config, clientId,
    github: (settings) => makeGithub(settings, { apiBase }),
    deviceAuth: () => makeDeviceAuth({ clientId, relayBase: relay.url }, { sleep: () => tick(5) }),
    refresh: () => { log.refresh += 1; },
    reload: () => { log.reload += 1; },
    template: () => template,
    wait: async () => { log.waits += 1; },
    copyText: async (text) => { log.copied.push(text); },
    onClosed: () => { log.closed += 1; },
    tour: { markPending: () => { log.pending += 1; } },
    themes,
    reloadDelay: 0,
    log: () => {},
  });
  const root = renderOnboarding();
  const $ = (id) => doc.getElementById(id);
  const msg = (id = 'byok-msg') => ({ text: $(id).textContent, tone: $(id).className.replace('byok-msg', '').trim() });
  const until = async (fn, what) => {
    for (let i = 0; i < 400; i++) { if (fn()) return; await tick(10); }
    assert.fail('timed out waiting for ' + what + '; message: ' + $('byok-msg')?.textContent + ' / ' + $('vy-status')?.textContent);
  };
  const type = (id, value) => { $(id).value = value; $(id).dispatchEvent(new win.Event('input')); };
  const choose = (id, value) => { $(id).value = value; $(id).dispatchEvent(new win.Event('change')); };
  return { win, doc, root, config, store, log, $, msg, until, type, choose, renderOnboarding };
}

const signIn = async (o, token = host.token) => {
  relay.script.token.push(pending(), granted(token));
  o.$('gh-start').click();
  await o.until(() => o.$('gh-codebox').hidden && (!o.$('gh-create').hidden || o.msg().tone === 'err'), 'sign-in');
};

test('without a client identifier only the manual and AI fields show; focus moves into the card', async (t) => {
  const o = await overlay(t, { clientId: '' });
  assert.equal(o.$('gh-signin'), null);
  for (const id of ['byok-owner', 'byok-repo', 'byok-branch', 'byok-token', 'byok-prov', 'byok-key', 'byok-save']) assert.ok(o.$(id), id);
  assert.equal(o.doc.activeElement, o.root.querySelector('.byok-card'));
  assert.equal(o.$('byok-save').textContent, 'Save & start');
  assert.equal(o.renderOnboarding(), null, 'a second call draws nothing');
  assert.equal(o.doc.querySelectorAll('#byok-overlay').length, 1);
  o.$('byok-save').click();
  assert.deepEqual(o.msg(), { text: TEXT.fillManual, tone: 'err' });
});

test('closing: an unconfigured overlay stays with the grey line under its heading; a configured one goes away on × or Escape', async (t) => {
  const a = await overlay(t);
  a.doc.dispatchEvent(new a.win.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.ok(a.root.isConnected);
  assert.deepEqual(a.msg('byok-close-msg'), { text: TEXT.mustConnect, tone: 'busy' });
  assert.equal(a.$('byok-close-msg').previousElementSibling.id, 'byok-title', 'said at the top, beside the ×');
  a.$('byok-close').click();
  assert.ok(a.root.isConnected);
  assert.equal(a.log.closed, 0);

  const b = await overlay(t, { record: { ghOwner: 'author', ghRepo: 'blog', ghToken: host.token } });
  b.doc.dispatchEvent(new b.win.KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  assert.equal(b.root.isConnected, false);
  assert.equal(b.log.closed, 1);
  const c = await overlay(t, { record: { ghOwner: 'author', ghRepo: 'blog', ghToken: host.token } });
  c.$('byok-close').click();
  assert.equal(c.root.isConnected, false);
  assert.equal(c.$('byok-close'), null);
});

test('manual save: a rejected token and an offline check save nothing; a good one saves, refreshes and reloads', async (t) => {
  const fill = (o, token) => { o.type('byok-owner', 'author'); o.type('byok-repo', 'blog'); o.type('byok-token', token); };
  const bad = await overlay(t);
  bad.$('byok-save').click();
  assert.deepEqual(bad.msg(), { text: TEXT.fillDevice, tone: 'err' });
  fill(bad, 'wrong-token');
  bad.$('byok-save').click();
  assert.equal(bad.$('byok-save').disabled, true);
  assert.equal(bad.msg().text, TEXT.checking);
  await bad.until(() => !bad.$('byok-save').disabled, 'the token check');
  assert.deepEqual(bad.msg(), { text: TEXT.badToken, tone: 'err' });
  assert.deepEqual(bad.config.all(), {});

  const offline = await overlay(t, { apiBase: 'http://127.0.0.1:9' });
  fill(offline, host.token);
  offline.$('byok-save').click();
  await offline.until(() => !offline.$('byok-save').disabled, 'the offline check');
  assert.deepEqual(offline.msg(), { text: TEXT.offline, tone: 'err' });
  assert.deepEqual(offline.config.all(), {});

  const good = await overlay(t);
  fill(good, host.token);
  good.type('byok-branch', '');
  good.choose('byok-prov', 'openai');
  good.type('byok-key', '  sk-typed  ');
  good.$('byok-save').click();
  await good.until(() => good.log.reload === 1, 'the reload');
  assert.deepEqual(good.msg(), { text: TEXT.saved, tone: 'ok' });
  assert.equal(good.log.refresh, 1);
  assert.deepEqual(good.config.all(), {
    mode: 'byok', ghOwner: 'author', ghRepo: 'blog', ghBranch: 'main', ghToken: host.token,
    aiProvider: 'openai', aiKey: 'sk-typed', aiModel: '', ghLogin: '', ghAuthMethod: '',
  });
});

test('a manual save with a new token forgets the earlier device login and method', async (t) => {
  const o = await overlay(t, { record: { ghOwner: 'author', ghRepo: 'blog', ghToken: 'old-device-token', ghLogin: 'someone', ghAuthMethod: 'device' } });
  assert.equal(o.$('gh-signedin').hidden, false, 'the stored login shows as signed in');
  o.type('byok-token', host.token);
  o.$('byok-save').click();
  await o.until(() => o.log.reload === 1, 'the save');
  assert.deepEqual(o.config.getGithubUser(), { login: '', method: 'token' });

  const same = await overlay(t, { record: { ghOwner: 'author', ghRepo: 'blog', ghToken: host.token, ghLogin: 'author', ghAuthMethod: 'device' } });
  same.$('byok-save').click();
  await same.until(() => same.log.reload === 1, 'the save');
  assert.deepEqual(same.config.getGithubUser(), { login: 'author', method: 'device' }, 'the same token keeps its sign-in');
});

test('stored values are escaped into the form: an owner with a double quote shows as typed', async (t) => {
  const o = await overlay(t, { clientId: '', record: { ghOwner: 'a"b<c>', ghRepo: "it's", ghToken: 't"&' } });
  assert.equal(o.$('byok-owner').value, 'a"b<c>');
  assert.equal(o.$('byok-repo').value, "it's");
  assert.equal(o.$('byok-token').value, 't"&');
  assert.equal(o.$('byok-branch').value, 'main');
  assert.equal(o.doc.querySelectorAll('#byok-overlay input').length, 5);
});

test('the AI key is never paired with another provider', async (t) => {
  const groq = await overlay(t, { record: { ghOwner: 'author', ghRepo: 'blog', ghToken: host.token, aiProvider: 'groq', aiKey: 'gsk_stored' } });
  assert.equal(groq.$('byok-prov').value, 'anthropic');
  assert.equal(groq.$('byok-key').value, '', 'a key of a provider the overlay does not offer is not shown');
  groq.$('byok-save').click();
  await groq.until(() => groq.log.reload === 1, 'the save');
  assert.equal(groq.config.all().aiProvider, 'groq');
  assert.equal(groq.config.all().aiKey, 'gsk_stored');

  const ant = await overlay(t, { record: { aiProvider: 'anthropic', aiKey: 'sk-ant-stored' } });
  assert.equal(ant.$('byok-key').value, 'sk-ant-stored');
  ant.choose('byok-prov', 'google');
  assert.equal(ant.$('byok-key').value, '', 'switching provider takes the stored key out of the field');
  assert.match(ant.$('byok-key').placeholder, /^AIza… \(only needed for AI drafting\)$/);
  ant.choose('byok-prov', 'anthropic');
  assert.equal(ant.$('byok-key').value, 'sk-ant-stored', 'and back again restores it');

  const rec = { aiProvider: 'anthropic', aiKey: 'sk-ant-stored', aiModel: 'claude-x' };
  const cases = [
    ['same provider, same key', { provider: 'anthropic', key: 'sk-ant-stored' }, { aiProvider: 'anthropic', aiKey: 'sk-ant-stored' }],
    ['same provider, emptied', { provider: 'anthropic', key: '' }, { aiProvider: 'anthropic', aiKey: '' }],
    ['other provider, no key typed', { provider: 'openai', key: '' }, {}],
    ['other provider, the stored key', { provider: 'openai', key: 'sk-ant-stored' }, {}],
    ['other provider, a new key', { provider: 'openai', key: ' sk-new ' }, { aiProvider: 'openai', aiKey: 'sk-new', aiModel: '' }],
  ];
  for (const [label, form, want] of cases) assert.deepEqual(aiFieldsToSave(form, rec), want, label);
  assert.deepEqual(aiFieldsToSave({ provider: 'anthropic', key: '' }, { aiProvider: 'groq', aiKey: 'gsk' }), {});
  assert.deepEqual(aiFieldsToSave({ provider: 'google', key: 'AIzaX' }, { aiProvider: 'groq', aiKey: 'gsk' }), { aiProvider: 'google', aiKey: 'AIzaX', aiModel: '' });
  assert.deepEqual(aiFieldsToSave({ provider: 'anthropic', key: '' }, {}), { aiProvider: 'anthropic', aiKey: '' });
  assert.deepEqual(initialAi({ aiKey: 'sk-ant-k' }), { provider: 'anthropic', key: 'sk-ant-k' });
  assert.equal(keyAfterProviderChange('typed-by-hand', 'openai', rec), 'typed-by-hand');
});

test('device sign-in: the code is shown and copied, the token saved, only public repositories listed; "Use this repo" saves the typed AI key', async (t) => {
  const o = await overlay(t);
  relay.clearLog();
  relay.script.token.push(pending(), pending(), granted(host.token));
  o.$('gh-start').click();
  assert.equal(o.$('gh-start').disabled, true);
  assert.equal(o.$('gh-codebox').hidden, false);
  await o.until(() => o.$('gh-code').textContent === 'WDJB-MJHT', 'the code');
  assert.equal(o.$('gh-open').href, 'https://github.example.invalid/login/device');
  assert.deepEqual(o.log.copied, ['WDJB-MJHT']);
  await o.until(() => !o.$('gh-signedin').hidden, 'the sign-in');
  assert.equal(relay.requests.filter((r) => r.body?.step === 'token').length, 3, 'polled until the relay granted');
  assert.equal(o.$('gh-signedin').textContent.trim(), '✓ Signed in as @author');
  assert.deepEqual(o.config.getGithubUser(), { login: 'author', method: 'device' });
  assert.equal(o.config.getGithub().token, host.token);
  await o.until(() => !o.$('gh-picker').hidden, 'the picker');
  assert.equal(o.$('gh-codebox').hidden, true);
  assert.equal(o.$('gh-create').hidden, false);
  const options = [...o.$('gh-repo-select').options].map((x) => [x.value, x.dataset.branch]);
  assert.ok(options.some(([v]) => v === 'author/blog'));
  assert.ok(!options.some(([v]) => v === 'author/secret'), 'private repositories are left out');

  o.choose('byok-prov', 'openai');
  o.type('byok-key', 'sk-from-device-path');
  o.$('gh-repo-select').value = 'author/blog';
  o.$('gh-repo-use').click();
  await o.until(() => o.log.reload === 1, 'the reload');
  assert.deepEqual(o.msg(), { text: TEXT.saved, tone: 'ok' });
  const c = o.config.all();
  assert.deepEqual([c.ghOwner, c.ghRepo, c.ghBranch, c.aiProvider, c.aiKey], ['author', 'blog', 'main', 'openai', 'sk-from-device-path']);
  assert.equal(o.log.refresh, 1);
});

test('device sign-in failure and an unsafe verification address', async (t) => {
  const o = await overlay(t);
  relay.script.code.push({ json: { device_code: 'dev-code-1', user_code: 'AAAA-BBBB', verification_uri: 'javascript:alert(1)', interval: 1, expires_in: 900 } });
  relay.script.token.push(denied());
  o.$('gh-have-account').click();
  await o.until(() => !o.$('gh-start').disabled, 'the failure');
  assert.equal(o.$('gh-open').getAttribute('href'), 'https://github.com/login/device');
  assert.deepEqual(o.msg(), { text: 'Sign-in was cancelled.', tone: 'err' });
  assert.equal(o.$('gh-codebox').hidden, true);
  assert.deepEqual(o.config.all(), {}, 'nothing stored');
});

test('a sign-in with only private repositories shows the create box and no picker', async (t) => {
  const o = await overlay(t);
  await signIn(o, 'loner-token');
  assert.equal(o.$('gh-create').hidden, false);
  assert.equal(o.$('gh-picker').hidden, true);
  assert.equal(o.$('gh-signedin').textContent.trim(), '✓ Signed in as @loner');
});

test('repository names from blog names', () => {
  const cases = [
    ['My Blog!!', 'my-blog'], ['  Second   Breakfast ', 'second-breakfast'], ['日本語のブログ', 'my-blog'], ['---', 'my-blog'],
    ['Café Olé 2', 'caf-ol-2'], ['a'.repeat(59) + ' b', 'a'.repeat(59)], ['x'.repeat(80), 'x'.repeat(60)],
  ];
  for (const [name, want] of cases) assert.equal(repoNameFor(name), want, name);
  assert.equal(isNameTaken(new Error('Name already exists on this account')), true);
  assert.equal(isNameTaken(new Error('Validation Failed (422): name is invalid')), false);
});

test('creating a blog: the first free name, "Set up blog" committed, hosting on, AI key saved, tour pending', async (t) => {
  await host.createRepo('author', 'my-blog');
  const o = await overlay(t);
  await signIn(o);
  o.$('vy-go').click();
  assert.deepEqual(o.msg('vy-status'), { text: TEXT.nameFirst, tone: 'err' });
  o.type('vy-name', 'My Blog!!');
  o.choose('vy-core', 'star');
  o.type('byok-key', 'sk-ant-created');
  o.$('vy-go').click();
  await o.until(() => o.$('vy-done'), 'the result');
  const rec = host.repoRecord('author', 'my-blog-2');
  assert.ok(rec, 'my-blog was taken, so my-blog-2');
  assert.equal(rec.private, false);
  const site = (await rec.store.show('main:src/data/site.json')).toString();
  assert.equal(site, JSON.stringify({ ...SITE, name: 'My Blog!!', masthead: 'My Blog!!', defaultTheme: 'observatory', core: 'star', url: 'https://author.github.io/my-blog-2/' }, null, 2));
  assert.equal((await rec.store.log('main'))[0].subject, 'Set up blog');
  assert.equal(rec.pages?.buildType, 'workflow');
  const c = o.config.all();
  assert.deepEqual([c.ghOwner, c.ghRepo, c.ghBranch, c.aiKey, c.aiProvider], ['author', 'my-blog-2', 'main', 'sk-ant-created', 'anthropic']);
  assert.equal(o.log.refresh, 1);
  assert.equal(o.log.pending, 1);
  assert.equal(o.$('gh-picker').hidden, true);
  const done = o.$('vy-done').textContent.replace(/\s+/g, ' ');
  assert.match(done, /✓ Your blog “My Blog!!” is ready/);
  assert.match(done, /Your first build is running — it'll be live in about 1–2 minutes\./);
  assert.doesNotMatch(done, /weren't applied/);
  assert.equal(o.$('vy-done').querySelector('a').href, 'https://author.github.io/my-blog-2/');
  o.$('vy-copy').click();
  await o.until(() => o.$('vy-copy').textContent === 'Copied ✓', 'the copy');
  assert.equal(o.log.copied.at(-1), 'https://author.github.io/my-blog-2/');
  assert.equal(o.$('byok-save').hidden, true, 'the token save no longer applies');
  o.type('byok-key', 'sk-ant-typed-after');
  o.$('vy-continue').click();
  assert.equal(o.log.reload, 1);
  assert.equal(o.config.all().aiKey, 'sk-ant-typed-after', 'a key typed after creating is saved on Continue');
});

test('creating a blog: five taken names, another 422, and a missing account', async (t) => {
  for (const n of ['taken', 'taken-2', 'taken-3', 'taken-4', 'taken-5']) await host.createRepo('author', n);
  const o = await overlay(t);
  await signIn(o);
  o.type('vy-name', 'Taken');
  host.clearLog();
  o.$('vy-go').click();
  await o.until(() => !o.$('vy-go').disabled, 'the attempt');
  assert.deepEqual(o.msg('vy-status'), { text: TEXT.noFreeName, tone: 'err' });
  assert.equal(host.requests.filter((r) => r.path.endsWith('/generate')).length, 5);

  host.clearLog();
  host.injectFault({ kind: 'server-error', status: 422, message: 'Validation Failed (422): name is invalid', match: 'POST /generate' });
  o.type('vy-name', 'Rejected Name');
  o.$('vy-go').click();
  await o.until(() => !o.$('vy-go').disabled, 'the attempt');
  assert.deepEqual(o.msg('vy-status'), { text: 'Could not create the blog: Validation Failed (422): name is invalid', tone: 'err' });
  assert.equal(host.requests.filter((r) => r.path.endsWith('/generate')).length, 1, 'only "already exists" tries the next name');
  assert.equal(host.repoRecord('author', 'rejected-name-2'), undefined);

  const none = await overlay(t, { record: { ghToken: 'dead-token' } });
  none.$('gh-create').hidden = false;
  none.type('vy-name', 'Anything');
  none.$('vy-go').click();
  await none.until(() => none.msg('vy-status').tone === 'err', 'the account check');
  assert.equal(none.msg('vy-status').text, TEXT.noAccount);

  const noToken = await overlay(t);
  noToken.$('vy-go').click();
  assert.deepEqual(noToken.msg('vy-status'), { text: TEXT.signInFirst, tone: 'err' });
});

test('creating a blog when site.json never appears and hosting cannot be switched on: connected, with both notes', async (t) => {
  const o = await overlay(t, { template: { owner: TEMPLATE.owner, repo: 'bare-template' } });
  await signIn(o);
  host.injectFault({ kind: 'server-error', status: 500, match: 'POST /pages' });
  o.type('vy-name', 'Plain Notes');
  o.$('vy-go').click();
  await o.until(() => o.$('vy-done'), 'the result');
  assert.equal(o.log.waits, 11, 'twelve reads, a pause between each');
  assert.equal(o.config.getGithub().repo, 'plain-notes', 'still connected');
  const done = o.$('vy-done').textContent.replace(/\s+/g, ' ');
  assert.match(done, /GitHub was still setting up, so your name\/theme weren't applied yet/);
  assert.match(done, /One quick step to switch your blog on: 1\. Open your repo → Settings → Pages 2\. Under Source, choose GitHub Actions\./);
  assert.equal(o.$('vy-done').querySelectorAll('a')[1].href, 'https://github.com/author/plain-notes/settings/pages');
  const rec = host.repoRecord('author', 'plain-notes');
  assert.ok(!(await rec.store.log('main')).some((c) => c.subject === 'Set up blog'));
});

test('the theme picker: mounted with the built-in catalogue, again with a different live one; the pick reaches site.json', async (t) => {
  const BAKED = { categories: [], themes: [{ id: 'observatory' }, { id: 'ledger' }] };
  const LIVE = { categories: [], themes: [{ id: 'observatory' }, { id: 'ledger' }, { id: 'air' }] };
  const mounts = [];
  let live;
  const themes = {
    BAKED_CATALOGUE: BAKED, DEFAULT_THEME: 'observatory',
    fetchLiveCatalogue: () => new Promise((r) => { live = r; }),
    mountThemePicker(host, opts) { mounts.push({ host, ...opts }); opts.onSelect(opts.selected); return { value: opts.selected }; },
  };
  const o = await overlay(t, { themes });
  assert.equal(mounts.length, 1);
  assert.equal(mounts[0].host, o.$('vy-theme-picker'));
  assert.equal(mounts[0].catalogue, BAKED);
  assert.equal(mounts[0].selected, 'observatory');
  assert.equal(o.$('vy-theme').value, 'observatory');
  mounts[0].onSelect('ledger');
  live(LIVE);
  await tick();
  assert.equal(mounts.length, 2);
  assert.equal(mounts[1].catalogue, LIVE);
  assert.equal(mounts[1].selected, 'ledger', 'the current pick survives the remount');
  // The overlay maps the picker's seven variables onto the app's tokens, so the picker follows light and dark.
  const css = o.doc.getElementById('byok-style').textContent;
  for (const [v, token] of [['surface', 'surface'], ['line', 'line'], ['acc', 'acc'], ['ink', 'ink'], ['mut', 'mut'], ['faint', 'faint'], ['font', 'font-display']]) {
    assert.match(css, new RegExp('--vytp-' + v + ':var\\(--' + token + '\\)'), v);
  }
  assert.doesNotMatch(css + PICKER_CSS, /--vytp-line2/, 'the picker reads only its own seven variables');

  await signIn(o);
  o.type('vy-name', 'Ledger Days');
  o.$('vy-go').click();
  await o.until(() => o.$('vy-done'), 'the result');
  const site = JSON.parse((await host.repoRecord('author', 'ledger-days').store.show('main:src/data/site.json')).toString());
  assert.equal(site.defaultTheme, 'ledger');

  const same = await overlay(t, { themes: { ...themes, fetchLiveCatalogue: async () => BAKED } });
  await tick();
  assert.equal(mounts.length, 3, 'the built-in catalogue answered again is not mounted twice');
  assert.ok(same.$('vy-theme-picker'));
});
