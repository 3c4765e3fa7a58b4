// Site settings and topics against the repository stand-in, checked in git.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { getSiteConfig, putSiteConfig, getTopicsConfig, putTopicsConfig, site, SITE_PATH } from '../../src/core/siteConfig.js';
import { TOPICS_PATH } from '../../src/core/topicsConfig.js';
import { FORM_PATHS, heroOf, shownMembers, siteToSave, themeOf } from '../../app/ui/site/siteForm.js';
import { navFromRows, navRows } from '../../src/core/siteNav.js';
import { EDITABLE, newTopic, rebaseTopics, topicKeys, topicsToSave } from '../../app/ui/topics/topicsModel.js';

const SITE = {
  name: 'Field Notes', masthead: 'Field Notes', tagline: 'Small things, closely', url: 'https://notes.example.org',
  defaultTheme: 'observatory', core: 'star', socials: { github: 'https://github.example/ann' },
  nav: [{ href: '/', label: 'Home', primary: true }], analytics: { id: 'keep-me' },
};
const TOPICS = [{ tag: 'craft', name: 'The Workshop', subtitle: 'Making', color: '#2dd4bf', blurb: 'Hands on.', sub: [{ name: 'Wood', tag: 'wood' }] }];

let host;
let gh;
before(async () => {
  host = await startGithubStandin({ files: { 'README.md': 'blog\n' } });
  gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
});
after(() => host.close());
beforeEach(() => host.clearLog());

async function oneCommit(fn, message) {
  const head = await host.head();
  const res = await fn();
  const [last, prev] = await host.log();
  assert.equal(prev.sha, head, 'exactly one new commit');
  assert.equal(last.sha, res.commit);
  assert.equal(last.subject, message);
  return res;
}

async function nothingCommitted(fn, check) {
  const head = await host.head();
  await assert.rejects(fn, check);
  assert.equal(await host.head(), head, 'no commit');
}

test('missing files read as empty, with no sha', async () => {
  assert.deepEqual(await getSiteConfig(gh), { data: {}, sha: null });
  assert.deepEqual(await getTopicsConfig(gh), { data: [], sha: null });
});

test('site settings: first write, read back, re-save keeping every member', async () => {
  await oneCommit(() => putSiteConfig(gh, SITE, null), 'studio: update site settings');
  assert.equal(await host.show(SITE_PATH), JSON.stringify(SITE, null, 2) + '\n', 'two-space indentation and a final line feed');
  const read = await getSiteConfig(gh);
  assert.deepEqual(read.data, SITE);
  assert.equal(read.sha, (await host.git('rev-parse', 'HEAD:' + SITE_PATH)).trim());

  const next = { ...read.data, tagline: 'Café notes — “quoted”', nav: [] };
  await oneCommit(() => putSiteConfig(gh, next, read.sha), 'studio: update site settings');
  const bytes = await host.show(SITE_PATH);
  assert.ok(bytes.endsWith('}\n') && bytes.includes('\n  "analytics": {\n    "id": "keep-me"\n  }'));
  assert.deepEqual(JSON.parse(bytes), next);
});

test('read rules: nav always a list, core always text, other members as stored', async () => {
  await host.writeFiles({ [SITE_PATH]: '{"name":"X","nav":{"href":"/"},"core":7,"extra":[1,2]}' }, 'hand edit');
  const { data, stored } = await getSiteConfig(gh);
  assert.deepEqual(data, { name: 'X', nav: [], core: '', extra: [1, 2] });
  assert.deepEqual(stored, { name: 'X', nav: { href: '/' }, core: 7, extra: [1, 2] }, 'the file as written, for a save to keep');
  await host.writeFiles({ [SITE_PATH]: '{"nav":[{"href":"/x/","label":"X"}],"core":"tori"}' }, 'hand edit');
  assert.deepEqual((await getSiteConfig(gh)).data, { nav: [{ href: '/x/', label: 'X' }], core: 'tori' });
  await host.writeFiles({ [SITE_PATH]: ' \n' }, 'emptied');
  const empty = await getSiteConfig(gh);
  assert.deepEqual(empty.data, { nav: [], core: '' });
  assert.match(empty.sha, /^[0-9a-f]{40}$/, 'an empty file keeps its sha so it can be saved over');
});

test('a site file that is not a JSON object fails the read with a clear message', async () => {
  for (const [content, pattern] of [['{"name": "broken",', /src\/data\/site\.json is not valid JSON/], ['[1, 2]', /must hold a JSON object/]]) {
    await host.writeFiles({ [SITE_PATH]: content }, 'bad');
    await assert.rejects(() => getSiteConfig(gh), (err) => err.status === 422 && pattern.test(err.message));
  }
});

test('a large site file is read through the blob interface', async () => {
  const big = { name: 'Big', notes: 'x'.repeat(3000), nav: [] };
  await host.writeFiles({ [SITE_PATH]: JSON.stringify(big) }, 'big');
  host.settings.inlineLimit = 1000;
  try {
    assert.deepEqual((await getSiteConfig(gh)).data, { ...big, core: '' });
    assert.ok(host.requests.some((r) => r.path.includes('/git/blobs/')));
  } finally {
    host.settings.inlineLimit = 1024 * 1024;
  }
});

test('site writes: bad data is refused before any request; a stale sha gets the host conflict', async () => {
  await host.writeFiles({ [SITE_PATH]: JSON.stringify(SITE, null, 2) + '\n' }, 'reset');
  host.clearLog();
  for (const bad of [undefined, null, [SITE], 'text']) {
    await nothingCommitted(() => putSiteConfig(gh, bad, 'abc'), (err) => err.status === 400 && /Site settings must be a JSON object/.test(err.message));
  }
  assert.equal(host.requests.length, 0);

  const { sha } = await getSiteConfig(gh);
  await host.writeFiles({ [SITE_PATH]: '{"name":"changed elsewhere"}\n' }, 'other device');
  await nothingCommitted(() => putSiteConfig(gh, { name: 'mine' }, sha), (err) => err.status === 409);
  assert.equal(await host.show(SITE_PATH), '{"name":"changed elsewhere"}\n', 'the other change is kept');
  await nothingCommitted(() => putSiteConfig(gh, { name: 'mine' }, null), (err) => err.status === 422);
});

test('topics: write, read back, stale sha conflict, bad data refused', async () => {
  await oneCommit(() => putTopicsConfig(gh, TOPICS, null), 'studio: update topics');
  assert.equal(await host.show(TOPICS_PATH), JSON.stringify(TOPICS, null, 2) + '\n');
  const read = await getTopicsConfig(gh);
  assert.deepEqual(read.data, TOPICS);

  const renamed = [{ ...read.data[0], name: 'Workshop', color: '#abc' }];
  await oneCommit(() => putTopicsConfig(gh, renamed, read.sha), 'studio: update topics');
  assert.deepEqual(JSON.parse(await host.show(TOPICS_PATH)), renamed);

  await nothingCommitted(() => putTopicsConfig(gh, TOPICS, read.sha), (err) => err.status === 409);
  assert.deepEqual(JSON.parse(await host.show(TOPICS_PATH)), renamed, 'a concurrent change is never overwritten');
  for (const bad of [{ tag: 'x' }, null, ['craft'], [null]]) {
    await nothingCommitted(() => putTopicsConfig(gh, bad, read.sha), (err) => err.status === 400 && /Topics must be a list/.test(err.message));
  }
});

test('a topics file that is not a list fails the read, so an empty editor cannot be saved over it', async () => {
  await host.writeFiles({ [TOPICS_PATH]: '{"topics": [{"tag": "a"}]}' }, 'object form');
  await assert.rejects(() => getTopicsConfig(gh), (err) => err.status === 422 && /must hold a list of topics/.test(err.message));
  await host.writeFiles({ [TOPICS_PATH]: '[{"tag": "a",}]' }, 'broken');
  await assert.rejects(() => getTopicsConfig(gh), (err) => err.status === 422 && /not valid JSON/.test(err.message));
});

test('the site collaborator bundles the four operations', () => {
  assert.deepEqual(Object.keys(site).sort(), ['getSiteConfig', 'getTopicsConfig', 'putSiteConfig', 'putTopicsConfig']);
  assert.equal(site.getSiteConfig, getSiteConfig);
  assert.equal(site.putTopicsConfig, putTopicsConfig);
});

// A Site or Topics save with one field changed: the committed file differs from the one read in that
// field alone, members keep their order and no member appears.
const SITES = {
  minimal: { name: 'Pip’s Notes' },
  full: {
    name: 'Field Notes', masthead: 'Field Notes', tagline: 'Small things, closely', role: 'Maker', description: 'Notes from a small workshop.',
    url: 'https://notes.example', defaultTheme: 'journal', core: 'star',
    socials: { linkedin: 'https://www.linkedin.example/in/ann', instagram: 'https://www.instagram.example/ann', github: 'https://github.example/ann' },
    newsletter: { endpoint: 'https://forms.example/n' }, contact: { endpoint: 'https://forms.example/c' },
    nav: [{ href: '/', label: 'Home', primary: true }, { href: '/writing/', label: 'Posts', primary: false }],
  },
  'members the studio does not know': {
    analytics: { id: 'keep-me' }, masthead: '  Sawdust  ', name: 'Sawdust', role: null, tagline: 5, core: 7,
    socials: { mastodon: '@ann@social.example', github: '' }, newsletter: { provider: 'buttondown' }, contact: 'mailto:ann@notes.example',
    nav: [{ href: '/shop/', label: 'Shop' }, { href: '/about/', label: 'Me' }], footer: ['© Ann'], description: '',
  },
  empty: {},
};

// The author's change to one path: new text, another theme or figure, or the first tab switched off.
function authorValue(data, path) {
  if (path === 'defaultTheme') return themeOf(data) === 'ledger' ? 'harvest' : 'ledger';
  if (path === 'core') return heroOf(data) === 'monogram' ? 'armillary' : 'monogram';
  if (path === 'nav') {
    const { rows, custom } = navRows(data.nav);
    return navFromRows(rows.map((r, i) => (i ? r : { ...r, on: !r.on })), custom);
  }
  return /url|endpoint|socials/.test(path) ? 'https://changed.example/' + path : 'Changed ' + path;
}

// The file as read with `value` at `path`; a member it lacks goes last, as JSON.stringify writes it.
function withPath(file, path, value) {
  const out = structuredClone(file);
  const [head, leaf] = path.split('.');
  if (!leaf) out[head] = value;
  else out[head] = { ...(out[head] && typeof out[head] === 'object' && !Array.isArray(out[head]) ? out[head] : {}), [leaf]: value };
  return out;
}

// The file committed by a save of `edit` made over `file`, read as the Site view reads it.
async function saveSite(file, edit) {
  await host.writeFiles({ [SITE_PATH]: JSON.stringify(file, null, 2) + '\n' }, 'hand edit');
  const read = await getSiteConfig(gh);
  const mine = { ...shownMembers(read.data), ...edit(read.data) };
  const plan = siteToSave(read.data, read.data, mine, read.stored);
  assert.deepEqual([plan.kept, plan.conflicts], [[], []]);
  await putSiteConfig(gh, plan.data, read.sha);
  return host.show(SITE_PATH);
}

test('a Site save changes only the field the author changed, in site.json files of every shape', async () => {
  for (const [label, file] of Object.entries(SITES)) {
    const untouched = await saveSite(file, () => ({}));
    assert.equal(untouched, JSON.stringify(file, null, 2) + '\n', label + ': a save of nothing changed writes the file as it was');
    for (const path of FORM_PATHS) {
      let value;
      const saved = await saveSite(file, (data) => ({ [path]: (value = authorValue(data, path)) }));
      assert.equal(saved, JSON.stringify(withPath(file, path, value), null, 2) + '\n', label + ': ' + path + ' alone changes, members in order');
    }
    const cleared = Object.keys(file).find((k) => typeof file[k] === 'string' && file[k] && FORM_PATHS.includes(k));
    if (cleared) {
      const saved = JSON.parse(await saveSite(file, () => ({ [cleared]: '' })));
      assert.deepEqual(saved, { ...file, [cleared]: '' }, label + ': a field the author emptied is written empty');
    }
  }
});

const TOPIC_FILES = {
  minimal: [{ tag: 'notes', name: 'Notes' }],
  full: [
    { tag: 'craft', name: 'The Workshop', subtitle: 'Making', color: '#2dd4bf', blurb: 'Hands on, sawdust everywhere.', sub: [{ name: 'Wood', tag: 'wood' }] },
    { tag: 'food', name: 'Kitchen', subtitle: 'Food', color: '#f59e0b', blurb: 'Bread, mostly.' },
  ],
  'members the studio does not know': [
    { name: '  The Forge ', tag: 'forge', color: '#abc', icon: 'anvil', order: 2 },
    { tag: 'sky', blurb: ' Looking up. ', subtitle: null, sub: 'telescopes', hidden: true },
  ],
};

// The file committed by a Topics save of `edit` (run on the editor's copies) over `file`.
async function saveTopics(file, edit) {
  await host.writeFiles({ [TOPICS_PATH]: JSON.stringify(file, null, 2) + '\n' }, 'hand edit');
  const read = await getTopicsConfig(gh);
  const keyOf = new WeakMap();
  const keys = topicKeys(read.data);
  const topics = read.data.map((t, i) => { const c = { ...t }; keyOf.set(c, keys[i]); return c; });
  const plan = rebaseTopics(read.data, edit(topics) || topics, read.data, keyOf);
  assert.deepEqual(plan.conflicts, []);
  await putTopicsConfig(gh, topicsToSave(plan.topics), read.sha);
  return host.show(TOPICS_PATH);
}

test('a Topics save changes only the field the author changed; a new topic is written in full', async () => {
  const bytes = (list) => JSON.stringify(list, null, 2) + '\n';
  for (const [label, file] of Object.entries(TOPIC_FILES)) {
    assert.equal(await saveTopics(file, () => {}), bytes(file), label + ': a save of nothing changed writes the file as it was');
    for (const field of EDITABLE) {
      const value = field === 'color' ? '#123456' : 'Changed ' + field;
      const saved = await saveTopics(file, (list) => { list.at(-1)[field] = field === 'color' ? value : '  ' + value + ' '; });
      const expected = structuredClone(file);
      expected.at(-1)[field] = value;
      assert.equal(saved, bytes(expected), label + ': ' + field + ' alone changes, members in order');
    }
    const added = JSON.parse(await saveTopics(file, (list) => [...list, { ...newTopic(list), name: ' Tea ', tag: 'tea' }]));
    assert.deepEqual(added, [...file, { tag: 'tea', name: 'Tea', subtitle: '', color: '#2dd4bf', blurb: '', sub: [] }], label + ': a new topic');
  }
});
