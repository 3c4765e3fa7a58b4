// Settings → Site and Topics in the page, against the repository stand-in: what is committed is read back with git.
import { after, before, beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { openSettingsView, openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { waitToast, wholeText } from '../support/toasts.js';

const SITE = {
  name: 'Field Notes', masthead: 'Field Notes', tagline: 'Small things, closely', role: 'Maker', description: 'Notes.',
  url: '', defaultTheme: 'journal', core: 'star', socials: { github: 'https://github.example/ann' },
  nav: [{ href: '/', label: 'Home', primary: true }, { href: 'https://shop.example.com', label: 'Shop' }, { href: '/about/', label: 'Me' }],
  analytics: { id: 'keep-me' }, footer: ['kept', 'too'],
};
const TOPICS = [
  { tag: 'craft', name: 'The Workshop', subtitle: 'Making', color: '#abc', blurb: 'Hands on.', sub: [{ name: 'Wood', tag: 'wood' }] },
  { tag: 'food', name: 'Kitchen', subtitle: 'Food', color: '#f59e0b', blurb: 'Eating.', extra: 1 },
];
const FILES = {
  'src/data/site.json': JSON.stringify(SITE, null, 2) + '\n',
  'src/data/topics.json': JSON.stringify(TOPICS, null, 2) + '\n',
};

let server;
let browser;
let github;
before(async () => {
  [server, browser, github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'ann', repo: 'blog', files: FILES })]);
  await github.createRepo('other', 'site');
  github.repoRecord('other', 'site').pages = { status: 'built', cname: 'taken.example.org', buildType: 'workflow' };
});
after(async () => {
  await browser?.close();
  await Promise.all([server?.close(), github?.close()]);
});
beforeEach(async () => {
  github.faults.queue.length = 0;
  await github.writeFiles(FILES, 'reset settings');
  github.repoRecord().pages = { status: 'built', cname: null, buildType: 'workflow' };
});

const open = (t, opts = {}) => openSignedIn(t, { browser, server, github, ...opts });
const committedJson = async (path) => JSON.parse(await github.show(path));
const value = (page, id) => page.inputValue('#' + id);
const lineText = (page, id) => page.locator('#' + id).textContent();
const waitLine = (page, id, text) => page.waitForFunction(([i, s]) => document.getElementById(i)?.textContent.includes(s), [id, text]);
async function oneNewCommit(before) {
  const [last, prev] = await github.log();
  assert.equal(prev.sha, before, 'exactly one new commit');
  return last;
}

test('Site: the committed values fill the form; a save is one commit that keeps what the form does not own', async (t) => {
  const { page } = await open(t);
  await openSettingsView(page, 'site-settings');
  await page.waitForFunction(() => document.getElementById('siteName')?.value === 'Field Notes');
  assert.equal(await value(page, 'siteTagline'), 'Small things, closely');
  assert.equal(await value(page, 'siteGithub'), 'https://github.example/ann');
  assert.equal(await value(page, 'siteCore'), 'star');
  assert.equal(await page.getAttribute('#siteThemePicker .vytp-card.sel', 'data-theme'), 'journal');
  assert.equal(await page.isDisabled('#siteSaveBtn'), false);

  // Rows: saved ones on in saved order, the rest off; the custom Shop tab is kept aside.
  const rows = () => page.$$eval('#siteNavRows .nav-row', (els) => els.map((li) => [li.querySelector('code').textContent,
    li.querySelector('[data-act="on"]').checked, li.querySelector('.nav-label').value]));
  assert.deepEqual((await rows()).slice(0, 3), [['/', true, 'Home'], ['/about/', true, 'Me'], ['/observatory/', false, 'Observatory']]);
  assert.match(await page.textContent('#siteNavCustom'), /1 more tab/);

  await page.fill('#siteName', '  Second Breakfast ');
  await page.click('#siteThemePicker [data-theme="ledger"]');
  await page.check('#siteNavRows .nav-row:nth-child(3) [data-act="on"]'); // Observatory on
  await page.click('#siteNavRows .nav-row:nth-child(3) [data-act="up"]'); // above About
  await page.fill('#siteNavRows .nav-row:nth-child(1) .nav-label', ' '); // Home's label blank
  await page.uncheck('#siteNavRows .nav-row:nth-child(3) [data-act="on"]'); // About off
  assert.equal(await page.getAttribute('#siteNavRows .nav-row:nth-child(3)', 'class'), 'nav-row off');
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), null);
  assert.deepEqual(await axeFindings(page, { include: '#v-site-settings' }), []);

  const head = await github.head();
  await page.click('#siteSaveBtn');
  await waitToast(page, wholeText('Site settings saved'));
  const commit = await oneNewCommit(head);
  assert.equal(commit.subject, 'studio: update site settings');
  const saved = await committedJson('src/data/site.json');
  assert.equal(saved.name, 'Second Breakfast');
  assert.equal(saved.defaultTheme, 'ledger');
  assert.deepEqual(saved.analytics, SITE.analytics);
  assert.deepEqual(saved.footer, SITE.footer);
  assert.deepEqual(saved.nav, [
    { href: '/', label: '/', primary: true },
    { href: 'https://shop.example.com', label: 'Shop' },
    { href: '/observatory/', label: 'Observatory', primary: false, themeLabel: true },
  ]);
  assert.ok((await github.show('src/data/site.json')).endsWith('}\n'));
  // The view loaded again from the new commit.
  assert.deepEqual((await rows()).slice(0, 2), [['/', true, '/'], ['/observatory/', true, 'Observatory']]);
});

test('Site: a saved theme the built-in catalogue lacks is kept, and shown once the live catalogue has it', async (t) => {
  await github.writeFiles({ 'src/data/site.json': JSON.stringify({ ...SITE, defaultTheme: 'harvest' }) }, 'a newer theme');
  const { page } = await open(t);
  await openSettingsView(page, 'site-settings');
  await page.waitForFunction(() => document.getElementById('siteName')?.value === 'Field Notes');
  assert.equal(await page.getAttribute('#siteThemePicker .vytp-card.sel', 'data-theme'), 'observatory', 'no live catalogue here');
  await page.click('#siteSaveBtn');
  await waitToast(page, wholeText('Site settings saved'));
  assert.equal((await committedJson('src/data/site.json')).defaultTheme, 'harvest', 'not replaced by the fallback');

  const live = { categories: [{ id: 'clean', name: 'Clean' }], themes: [
    { id: 'observatory', name: 'Observatory', category: 'clean', preview: { bg: '#000000', ink: '#ffffff', accent: '#22d3ee' } },
    { id: 'harvest', name: 'Harvest', category: 'seasonal', preview: { bg: '#f4e1c1', ink: '#3b2410', accent: '#c2561b' } }] };
  await github.createRepo('Tavrel-projects', 'vellumry-template', { files: { 'src/data/themes.json': JSON.stringify(live) } });
  await page.reload();
  await openSettingsView(page, 'site-settings');
  await page.waitForSelector('#siteThemePicker [data-theme="harvest"].sel');
  assert.equal(await page.locator('#siteThemePicker .vytp-card').count(), 2);
});

test('Site: a failed load fills defaults but blocks saving until Retry loading succeeds', async (t) => {
  github.injectFault({ status: 500, message: 'Server Error', match: 'GET /repos/ann/blog/contents/src/data/site.json', times: 10 });
  const { page } = await open(t);
  await openSettingsView(page, 'site-settings');
  await page.waitForSelector('#siteLoadMsg.err');
  assert.match(await lineText(page, 'siteLoadMsg'), /GitHub had a problem answering \(HTTP 500\) — try again in a moment\./);
  assert.equal(await page.isDisabled('#siteSaveBtn'), true);
  assert.equal(await page.getAttribute('#siteSaveBtn', 'title'), 'Reload before saving');
  assert.equal(await page.getAttribute('#siteThemePicker .vytp-card.sel', 'data-theme'), 'observatory');
  assert.equal(await value(page, 'siteCore'), 'tori');
  assert.deepEqual(await axeFindings(page, { include: '#v-site-settings' }), []);
  github.faults.queue.length = 0;
  await page.click('#siteLoadMsg [data-act="retry-load"]');
  await page.waitForFunction(() => document.getElementById('siteName')?.value === 'Field Notes');
  assert.equal(await page.isDisabled('#siteSaveBtn'), false);
  assert.equal(await page.getAttribute('#siteSaveBtn', 'title'), null);
  assert.equal(await page.isVisible('#siteLoadMsg'), false);
});

test('Domain: DNS preview by the public suffix list, invalid names refused, connect, verify', async (t) => {
  const { page } = await open(t, { viewport: { width: 1280, height: 900 } });
  await openSettingsView(page, 'site-settings');
  await waitLine(page, 'domainDefault', 'ann.');
  assert.match(await lineText(page, 'domainDefault'), /ann\.github\.io\/blog/);
  const rows = () => page.$$eval('#dnsTable tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.querySelector('code')?.textContent || c.textContent).join(' ')));

  await page.fill('#siteDomain', 'HTTPS://Example.co.uk/about');
  assert.match(await lineText(page, 'dnsHint'), /^Apex domain — needs four A records \(and a www CNAME so www\.example\.co\.uk works too\)\.$/);
  assert.deepEqual(await rows(), ['A @ 185.199.108.153', 'A @ 185.199.109.153', 'A @ 185.199.110.153', 'A @ 185.199.111.153', 'CNAME www ann.github.io']);
  assert.match(await lineText(page, 'dnsNote'), /^Tip: some registrars call the apex host "@"/);
  await page.fill('#siteDomain', 'blog.example.co.uk');
  assert.equal(await lineText(page, 'dnsHint'), 'Sub-domain — needs a single CNAME record.');
  assert.deepEqual(await rows(), ['CNAME blog ann.github.io']);
  await page.fill('#siteDomain', 'https://not a domain/');
  assert.equal(await page.getAttribute('#dnsHint', 'class'), 'sub dns-hint bad');
  assert.equal(await page.isVisible('#dnsWrap'), false);

  const head = await github.head();
  await page.click('#domainConnectBtn');
  assert.match(await lineText(page, 'domainMsg'), /^Enter a valid domain first/);
  assert.equal(await github.head(), head, 'nothing written');

  // A failed commit leaves nothing written and the hosting untouched.
  github.injectFault({ status: 422, message: 'Validation failed', match: 'POST /repos/ann/blog/git/trees' });
  await page.fill('#siteDomain', 'blog.example.com');
  await page.click('#domainConnectBtn');
  await waitLine(page, 'domainMsg', 'Validation failed');
  assert.equal(await github.head(), head);
  assert.equal(github.repoRecord().pages.cname, null);
  assert.equal(await page.isDisabled('#domainConnectBtn'), false);

  await page.click('#domainConnectBtn');
  await waitLine(page, 'domainResult', 'Done ✓');
  assert.equal(await lineText(page, 'domainResult'), 'Done ✓ blog.example.com is now your blog’s custom domain.https://blog.example.com');
  const commit = await oneNewCommit(head);
  assert.equal(commit.subject, 'Set custom domain: blog.example.com');
  assert.equal(await github.show('public/CNAME'), 'blog.example.com\n');
  assert.equal(github.repoRecord().pages.cname, 'blog.example.com');
  assert.equal(await value(page, 'siteUrl'), 'https://blog.example.com', 'an empty Site URL takes the address');
  assert.deepEqual(await axeFindings(page, { include: '#domainCard' }), []);

  await page.click('#domainVerifyBtn');
  await waitLine(page, 'domainMsg', 'verified');
  assert.equal(await lineText(page, 'domainMsg'), 'blog.example.com is verified and live over HTTPS ✓');
  assert.equal(await page.getAttribute('#domainMsg', 'class'), 'msg ok');

  // A name another repository holds: the CNAME is committed, and the line says the hosting refused it.
  await page.fill('#siteDomain', 'taken.example.org');
  const before2 = await github.head();
  await page.click('#domainConnectBtn');
  await waitLine(page, 'domainMsg', 'Saved the CNAME file');
  assert.match(await lineText(page, 'domainMsg'), /^Saved the CNAME file, but GitHub would not register the domain: .*taken.*If it is used by another repo, remove it there first, then press again\.$/);
  assert.equal((await oneNewCommit(before2)).subject, 'Set custom domain: taken.example.org');
  assert.equal(github.repoRecord().pages.cname, 'blog.example.com');
  await page.click('#domainVerifyBtn');
  await waitLine(page, 'domainMsg', 'different domain');
  assert.equal(await page.getAttribute('#domainMsg', 'class'), 'msg err');
});

test('Topics: rename, add, remove and save as one commit; colours kept unless changed', async (t) => {
  const { page } = await open(t);
  await openSettingsView(page, 'topics-settings');
  await page.waitForSelector('#topicsList .topic-card');
  assert.equal(await page.locator('#topicsList .topic-card').count(), 2);
  assert.equal(await page.inputValue('.topic-card[data-i="0"] [data-f="color"]'), '#2dd4bf', 'a three-digit colour shows the default');
  assert.equal(await page.textContent('.topic-card[data-i="0"] .topic-tag'), 'tag: craft · fixed');

  await page.fill('.topic-card[data-i="0"] [data-f="name"]', ' The Forge ');
  await page.fill('.topic-card[data-i="1"] [data-f="color"]', '#112233');
  await page.click('.topic-card[data-i="1"] [data-act="remove"]');
  await page.waitForSelector('#zundDlg:not([hidden])');
  await page.click('#hdOk');
  assert.equal(await page.locator('#topicsList .topic-card').count(), 1);
  await page.click('#topicAddBtn');
  assert.equal(await page.evaluate(() => document.activeElement?.dataset.f), 'name', 'the new card takes the focus');
  await page.fill('.topic-card[data-i="1"] [data-f="name"]', 'Night Sky');
  assert.equal(await page.inputValue('.topic-card[data-i="1"] [data-f="tag"]'), 'night-sky');
  await page.fill('.topic-card[data-i="1"] [data-f="subtitle"]', 'Astronomy');
  assert.deepEqual(await axeFindings(page, { include: '#v-topics-settings' }), []);

  const head = await github.head();
  await page.click('#topicsSaveBtn');
  await waitToast(page, wholeText('Topics saved'));
  assert.equal((await oneNewCommit(head)).subject, 'studio: update topics');
  assert.deepEqual(await committedJson('src/data/topics.json'), [
    { ...TOPICS[0], name: 'The Forge' },
    { tag: 'night-sky', name: 'Night Sky', subtitle: 'Astronomy', color: '#2dd4bf', blurb: '', sub: [] },
  ]);
  assert.equal(await page.textContent('.topic-card[data-i="1"] .topic-tag'), 'tag: night-sky · fixed', 'loaded again from the commit');
});

test('Topics: a new topic without a name or with a taken tag is refused before anything is written', async (t) => {
  const { page } = await open(t);
  await openSettingsView(page, 'topics-settings');
  await page.waitForSelector('#topicsList .topic-card');
  const head = await github.head();
  await page.click('#topicAddBtn');
  await page.click('#topicsSaveBtn');
  assert.equal(await lineText(page, 'topicsMsg'), 'Give every new topic a name.');
  await page.fill('.topic-card[data-i="2"] [data-f="name"]', 'Kitchen');
  await page.fill('.topic-card[data-i="2"] [data-f="tag"]', 'food');
  await page.click('#topicsSaveBtn');
  assert.equal(await lineText(page, 'topicsMsg'), 'Two topics share the tag "food" — give the new one another tag.');
  assert.equal(await github.head(), head);
});

test('Topics: a malformed file shows a clear error, blocks saving and writes nothing', async (t) => {
  await github.writeFiles({ 'src/data/topics.json': '[{"tag": "craft",,]\n' }, 'broken by hand');
  const { page } = await open(t);
  await openSettingsView(page, 'topics-settings');
  await page.waitForSelector('#topicsLoadMsg.err');
  assert.match(await lineText(page, 'topicsLoadMsg'), /^src\/data\/topics\.json is not valid JSON: .*Retry loading$/);
  assert.equal(await page.locator('#topicsList *').count(), 0, 'no empty state that reads as "no topics"');
  assert.equal(await page.isDisabled('#topicsSaveBtn'), true);
  assert.equal(await page.isDisabled('#topicAddBtn'), true);
  assert.deepEqual(await axeFindings(page, { include: '#v-topics-settings' }), []);
  const head = await github.head();
  await page.evaluate(() => window.saveTopicsSettings());
  assert.equal(await lineText(page, 'topicsMsg'), 'Topics did not load, so saving is disabled. Retry loading first.');
  assert.equal(await github.head(), head);
});
