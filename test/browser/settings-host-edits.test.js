// Settings → Site and Topics saved after the same file was edited on GitHub: the author's change is
// rebuilt on the fresh file, the host's edit survives, and a field both changed is shown, never lost.
import { beforeEach, test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIns } from '../support/editor-page.js';
import { openSettingsView, openSignedIn } from '../support/signed-in.js';
import { axeFindings } from '../support/axe.js';
import { waitToast, wholeText } from '../support/toasts.js';

const SITE_PATH = 'src/data/site.json';
const TOPICS_PATH = 'src/data/topics.json';
const SITE = {
  name: 'Field Notes', masthead: 'Field Notes', tagline: 'Small things, closely', role: 'Maker', description: 'Notes from a small workshop.',
  url: 'https://notes.example', defaultTheme: 'journal', core: 'star', socials: { github: 'https://env.github.example/ann' },
  nav: [{ href: '/', label: 'Home', primary: true }, { href: '/about/', label: 'Me', primary: false }],
  analytics: { id: 'keep-me' },
};
const TOPICS = [
  { tag: 'craft', name: 'The Workshop', subtitle: 'Making', color: '#abc', blurb: 'Hands on, sawdust everywhere.', sub: [{ name: 'Wood', tag: 'wood' }] },
  { tag: 'food', name: 'Kitchen', subtitle: 'Food', color: '#f59e0b', blurb: 'Bread, mostly.' },
];
const json = (v) => JSON.stringify(v, null, 2) + '\n';
const FILES = { [SITE_PATH]: json(SITE), [TOPICS_PATH]: json(TOPICS) };
const CONFLICT = 'GitHub moved ahead of this app';

const env = useStandIns({ owner: 'ann', repo: 'blog', files: FILES });
beforeEach(async () => {
  env.github.faults.queue.length = 0;
  await env.github.writeFiles(FILES, 'reset settings');
});

const committed = async (path) => JSON.parse(await env.github.show(path));
const lineOf = (page, id) => page.locator('#' + id).textContent();
const waitLine = (page, id, text) => page.waitForFunction(([i, s]) => document.getElementById(i)?.textContent.includes(s), [id, text]);
// Every text the author typed or the host wrote, and whether each is in the committed file.
const wordsMissing = (text, words) => words.filter((w) => !text.includes(w));

async function openView(t, view, ready) {
  const { page } = await openSignedIn(t, { ...env, viewport: { width: 1280, height: 900 } });
  await openSettingsView(page, view);
  await page.waitForFunction(ready);
  return page;
}
const openSite = (t) => openView(t, 'site-settings', () => document.getElementById('siteTagline')?.value === 'Small things, closely');
const openTopics = (t) => openView(t, 'topics-settings', () => document.querySelectorAll('#topicsList .topic-card').length === 2);

test('Site: a tagline changed on GitHub survives a save of the masthead; the line names what was kept', async (t) => {
  const page = await openSite(t);
  await env.github.outsideCommit({ [SITE_PATH]: json({ ...SITE, tagline: 'Quiet things, slowly', newsletter: { endpoint: 'https://forms.example/n' } }) },
    { message: 'Edit tagline on the website' });
  await page.fill('#siteMasthead', 'Second Breakfast');
  const head = await env.github.head();
  await page.click('#siteSaveBtn');
  await waitToast(page, wholeText('Site settings saved'));

  const [last, prev] = await env.github.log();
  assert.equal(prev.sha, head, 'one commit');
  assert.equal(last.subject, 'studio: update site settings');
  const saved = await committed(SITE_PATH);
  assert.equal(saved.masthead, 'Second Breakfast');
  assert.equal(saved.tagline, 'Quiet things, slowly', 'the host edit is not reverted');
  assert.deepEqual(saved.newsletter, { endpoint: 'https://forms.example/n' });
  assert.deepEqual(saved.analytics, SITE.analytics);
  assert.deepEqual(saved.nav, SITE.nav);
  assert.deepEqual(wordsMissing(await env.github.show(SITE_PATH), ['Second Breakfast', 'Quiet things, slowly', 'Notes from a small workshop.']), []);
  assert.equal(await lineOf(page, 'siteMsg'), 'Saved over the latest site.json, keeping what changed on GitHub meanwhile: Tagline, Newsletter endpoint.');
  assert.equal(await page.inputValue('#siteTagline'), 'Quiet things, slowly', 'the form shows the host edit');
  assert.equal(await page.inputValue('#siteNewsletter'), 'https://forms.example/n');
});

test('Site: a field changed on both sides writes nothing, keeps the author\'s words in the form, and the next Save keeps both edits', async (t) => {
  const page = await openSite(t);
  await env.github.outsideCommit({ [SITE_PATH]: json({ ...SITE, tagline: 'Quiet things, slowly', role: 'Woodworker' }) });
  await page.fill('#siteTagline', 'Big things, far off');
  await page.fill('#siteName', 'Field Notes & Sawdust');
  const head = await env.github.head();
  await page.click('#siteSaveBtn');
  await waitLine(page, 'siteMsg', 'also changed on GitHub');
  assert.equal(await lineOf(page, 'siteMsg'), 'Tagline (now “Quiet things, slowly” there) was also changed on GitHub while you were editing. Nothing was saved.'
    + ' Your version is still in the form, and everything else now shows the latest site.json — Save again to keep yours.');
  assert.equal(await page.getAttribute('#siteMsg', 'class'), 'msg warn');
  assert.equal(await env.github.head(), head, 'nothing committed');
  assert.equal(await page.inputValue('#siteTagline'), 'Big things, far off');
  assert.equal(await page.inputValue('#siteName'), 'Field Notes & Sawdust');
  assert.equal(await page.inputValue('#siteRole'), 'Woodworker', 'the host edit is shown');
  assert.deepEqual(await axeFindings(page, { include: '#v-site-settings' }), []);
  await page.screenshot({ path: '/tmp/site-conflict.png' });

  await page.click('#siteSaveBtn');
  await waitToast(page, wholeText('Site settings saved'));
  const saved = await committed(SITE_PATH);
  assert.deepEqual([saved.tagline, saved.name, saved.role], ['Big things, far off', 'Field Notes & Sawdust', 'Woodworker']);
  assert.deepEqual(wordsMissing(await env.github.show(SITE_PATH), ['Big things, far off', 'Field Notes & Sawdust', 'Woodworker']), []);
});

test('Topics: a save after topics.json changed on GitHub rebuilds the rename on the fresh file, even when it moves again mid-save', async (t) => {
  const page = await openTopics(t);
  await env.github.outsideCommit({ [TOPICS_PATH]: json([TOPICS[0], { ...TOPICS[1], blurb: 'Bread, and now soup.' }]) }, { message: 'Edit a blurb on the website' });
  await page.fill('.topic-card[data-i="0"] [data-f="name"]', 'The Forge');
  const head = await env.github.head();
  await page.click('#topicsSaveBtn');
  await waitToast(page, wholeText('Topics saved'));
  assert.deepEqual(await committed(TOPICS_PATH), [{ ...TOPICS[0], name: 'The Forge' }, { ...TOPICS[1], blurb: 'Bread, and now soup.' }]);
  assert.equal((await env.github.log())[1].sha, head, 'one commit');
  assert.equal(await lineOf(page, 'topicsMsg'), 'Saved over the latest topics.json, keeping the changes made on GitHub meanwhile to “Kitchen”.');
  assert.equal(await page.inputValue('.topic-card[data-i="1"] [data-f="blurb"]'), 'Bread, and now soup.');

  // Another edit lands between the studio's read and its write: the host refuses the stale sha, and
  // the studio reads again and writes on top, with no Retry asked of the author.
  const held = env.github.injectFault({ kind: 'hold', match: 'PUT /repos/ann/blog/contents/' + TOPICS_PATH });
  await page.fill('.topic-card[data-i="1"] [data-f="subtitle"]', 'Cooking');
  await page.click('#topicsSaveBtn');
  await held.arrived;
  await env.github.outsideCommit({ [TOPICS_PATH]: json([{ ...TOPICS[0], name: 'The Forge', color: '#ff8800' }, { ...TOPICS[1], blurb: 'Bread, and now soup.' }]) });
  held.release();
  await waitToast(page, wholeText('Topics saved'));
  assert.deepEqual(await committed(TOPICS_PATH), [
    { ...TOPICS[0], name: 'The Forge', color: '#ff8800' },
    { ...TOPICS[1], subtitle: 'Cooking', blurb: 'Bread, and now soup.' },
  ]);
  assert.doesNotMatch(await lineOf(page, 'topicsMsg'), new RegExp(CONFLICT));
  assert.deepEqual(wordsMissing(await env.github.show(TOPICS_PATH), ['The Forge', 'Cooking', 'Bread, and now soup.', '#ff8800']), []);
});

test('Topics: a name changed on both sides writes nothing, shows the clash, and Save again keeps the author\'s name and the host\'s blurb', async (t) => {
  const page = await openTopics(t);
  await env.github.outsideCommit({ [TOPICS_PATH]: json([{ ...TOPICS[0], name: 'The Shed', blurb: 'Glue and patience.' }, TOPICS[1]]) });
  await page.fill('.topic-card[data-i="0"] [data-f="name"]', 'The Forge');
  const head = await env.github.head();
  await page.click('#topicsSaveBtn');
  await waitLine(page, 'topicsMsg', 'changed on GitHub while you were editing');
  assert.equal(await lineOf(page, 'topicsMsg'), 'src/data/topics.json changed on GitHub while you were editing, so nothing was saved. '
    + '“The Forge”: Name (“The Shed” there) was changed on GitHub too — yours is in the form. Everything else now shows the latest file — Save again to keep what the form shows.');
  assert.equal(await env.github.head(), head, 'nothing committed');
  assert.equal(await page.inputValue('.topic-card[data-i="0"] [data-f="name"]'), 'The Forge');
  assert.equal(await page.inputValue('.topic-card[data-i="0"] [data-f="blurb"]'), 'Glue and patience.');
  assert.deepEqual(await axeFindings(page, { include: '#v-topics-settings' }), []);
  await page.screenshot({ path: '/tmp/topics-conflict.png' });

  await page.click('#topicsSaveBtn');
  await waitToast(page, wholeText('Topics saved'));
  assert.deepEqual(await committed(TOPICS_PATH), [{ ...TOPICS[0], name: 'The Forge', blurb: 'Glue and patience.' }, TOPICS[1]]);
  assert.deepEqual(wordsMissing(await env.github.show(TOPICS_PATH), ['The Forge', 'Glue and patience.', 'Bread, mostly.']), []);
});

// A hand-written site.json: no social, form, tab, theme or figure members, and some the studio does not know.
const SPARSE = {
  name: 'Pip’s Notes', masthead: '  Pip’s Notes ', tagline: 'Seeds, soil, slugs', role: null,
  socials: { mastodon: '@pip@garden.example' }, analytics: { id: 'keep-me' }, footer: ['© Pip'],
};

// Every built-in tab but Home, as the rows write them.
const OTHER_TABS = [
  { href: '/observatory/', label: 'Observatory', primary: false, themeLabel: true }, ...[['/writing/', 'Posts'], ['/about/', 'About'],
    ['/contact/', 'Contact'], ['/apps/', 'Apps'], ['/darkroom/', 'Darkroom']].map(([href, label]) => ({ href, label, primary: false })),
];

test('Site: each Save of one changed field commits a site.json that differs from the one before in that field alone', async (t) => {
  await env.github.writeFiles({ [SITE_PATH]: json(SPARSE) }, 'hand-written settings');
  const { page } = await openSignedIn(t, { ...env, viewport: { width: 1280, height: 900 } });
  await openSettingsView(page, 'site-settings');
  await page.waitForFunction(() => document.getElementById('siteTagline')?.value === 'Seeds, soil, slugs');
  // [what the author does, the change to the file]
  const steps = [
    ['nothing', async () => {}, (f) => f],
    ['masthead', () => page.fill('#siteMasthead', 'Second Breakfast'), (f) => ({ ...f, masthead: 'Second Breakfast' })],
    ['Instagram', () => page.fill('#siteInstagram', 'https://www.instagram.example/pip'),
      (f) => ({ ...f, socials: { ...f.socials, instagram: 'https://www.instagram.example/pip' } })],
    ['contact endpoint', () => page.fill('#siteContact', 'https://forms.example/pip'), (f) => ({ ...f, contact: { endpoint: 'https://forms.example/pip' } })],
    ['hero figure', () => page.selectOption('#siteCore', 'monogram'), (f) => ({ ...f, core: 'monogram' })],
    ['tagline emptied', () => page.fill('#siteTagline', ''), (f) => ({ ...f, tagline: '' })],
    ['Home tab switched off', () => page.uncheck('.nav-row[data-i="0"] [data-act="on"]'), (f) => ({ ...f, nav: OTHER_TABS })],
  ];
  let file = SPARSE;
  for (const [label, act, change] of steps) {
    await act();
    const head = await env.github.head();
    await page.click('#siteSaveBtn');
    await waitToast(page, wholeText('Site settings saved'));
    assert.equal((await env.github.log())[1].sha, head, label + ': one commit');
    file = change(file);
    assert.equal(await env.github.show(SITE_PATH), json(file), label + ': only that field differs, members in order, none added');
  }
  assert.equal(await page.inputValue('#siteNewsletter'), '', 'a newsletter never set still shows empty');
});

test('Topics: a Save of one changed blurb commits a topics.json that differs in that blurb alone', async (t) => {
  const sparse = [{ name: '  The Forge ', tag: 'forge', color: '#abc', icon: 'anvil' }, { tag: 'sky', name: 'Night Sky', hidden: true }];
  await env.github.writeFiles({ [TOPICS_PATH]: json(sparse) }, 'hand-written topics');
  const { page } = await openSignedIn(t, { ...env, viewport: { width: 1280, height: 900 } });
  await openSettingsView(page, 'topics-settings');
  await page.waitForFunction(() => document.querySelectorAll('#topicsList .topic-card').length === 2);
  await page.fill('.topic-card[data-i="1"] [data-f="blurb"]', ' Looking up, late. ');
  await page.click('#topicsSaveBtn');
  await waitToast(page, wholeText('Topics saved'));
  assert.equal(await env.github.show(TOPICS_PATH), json([sparse[0], { ...sparse[1], blurb: 'Looking up, late.' }]));
});
