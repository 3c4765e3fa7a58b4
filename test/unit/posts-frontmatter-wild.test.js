// Front matter written by other blogging tools: read, listed, and republished unedited through
// the editor's metadata and the post store, compared value by value with a YAML parser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import YAML from 'yaml';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { metaFromData, publishMeta } from '../../app/ui/editor/session/sessionModel.js';

const LONG = 'A description that runs on well past the length a search result shows, because the author '
  + 'wrote it for the page itself and not for a search engine, and every word of it matters to them.';
const FILES = {
  'yes-draft': 'title: Half-written thoughts\ndate: 2025-01-29 18:15:32 +0530\ndraft: yes\ntags: ruby jekyll\n',
  'no-draft': "title: 'Single quoted'\ndate: 2025-01-29\ndraft: no\ntags: \"travel, long reads\"\n",
  'on-draft': 'title: Switched on\ndate: 2025-01-30T08:00:00Z\ndraft: On\n',
  'long-desc': 'title: "Long description"\ndescription: "' + LONG + '"\ndate: 2024-06-01\n',
  folded: 'title: Folded\ndescription: >\n  Folded over\n  two lines.\ndate: 2024-05-01\ndraft: false\n',
  nested: 'layout: post\ntitle: Nested values\ndate: 2024-04-01 09:30\nauthor:\n  name: Ann Example\n  url: https://example.com/ann\n'
    + 'categories:\n  - notes\n  - tools\ncomments: true\ntheme: dark\ntemplate: observatory\ncitations: []\n',
};
const post = (fm) => '---\n' + fm + '---\n\nSome text of the post.\n';
const doc = { version: 1, blocks: [{ id: 'b1', type: 'text', html: 'Some text of the post.' }] };
const yamlOf = (file) => YAML.parse(/^---\n([\s\S]*?)\n---/.exec(file)[1]);

let host;
let posts;
before(async () => {
  const files = {};
  for (const [slug, fm] of Object.entries(FILES)) files['src/content/blog/' + slug + '.md'] = post(fm);
  host = await startGithubStandin({ files });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  posts = makePosts(gh, { now: () => new Date('2026-03-04T10:00:00Z') });
});
after(() => host.close());

async function republish(slug, edit = (m) => m) {
  const { data } = await posts.getPost(slug);
  const meta = edit(metaFromData(slug, data));
  await posts.publishBlocks(slug, doc, publishMeta(meta, doc, { now: Date.parse('2026-03-04T10:00:00Z') }));
  return host.show('src/content/blog/' + slug + '.md');
}

test('the editor reads wild values as the author meant them', async () => {
  const cases = [
    ['yes-draft', { draft: true, tags: ['ruby', 'jekyll'] }],
    ['no-draft', { draft: false, tags: ['travel', 'long reads'], title: 'Single quoted' }],
    ['on-draft', { draft: true }],
    ['long-desc', { description: LONG }],
    ['folded', { draft: false, description: 'Folded over two lines.\n' }],
  ];
  for (const [slug, want] of cases) {
    const meta = metaFromData(slug, (await posts.getPost(slug)).data);
    for (const [k, v] of Object.entries(want)) assert.deepEqual(meta[k], v, slug + ' ' + k);
  }
});

test('listing shows dates with times as dates and sorts them by instant', async () => {
  const rows = await posts.listPosts();
  assert.deepEqual(rows.map((r) => [r.slug, r.date]), [
    ['on-draft', '2025-01-30'],
    ['yes-draft', '2025-01-29'], // 12:45 UTC
    ['no-draft', '2025-01-29'], // the day alone counts as its start
    ['long-desc', '2024-06-01'],
    ['folded', '2024-05-01'],
    ['nested', '2024-04-01'],
  ]);
  const bySlug = Object.fromEntries(rows.map((r) => [r.slug, r]));
  assert.equal(bySlug['yes-draft'].draft, true);
  assert.equal(bySlug['on-draft'].draft, true);
  assert.equal(bySlug['no-draft'].draft, false);
  assert.deepEqual(bySlug['yes-draft'].tags, ['ruby', 'jekyll']);
});

test('republished unedited, every value the file had reads back equal', async () => {
  for (const slug of Object.keys(FILES)) {
    const before = yamlOf(post(FILES[slug]));
    const after = yamlOf(await republish(slug));
    for (const [k, v] of Object.entries(before)) assert.deepEqual(after[k], v, slug + ' ' + k);
    if (!('description' in before)) assert.equal(after.description, 'Some text of the post.');
  }
  assert.equal(yamlOf(await host.show('src/content/blog/long-desc.md')).description.length, LONG.length, 'never cut');
});

test('an edited value is rewritten and the rest stay as written', async () => {
  const file = await republish('yes-draft', (m) => ({ ...m, tags: [...m.tags, 'notes'], draft: false }));
  const y = yamlOf(file);
  assert.deepEqual(y.tags, ['ruby', 'jekyll', 'notes']);
  assert.equal(y.draft, undefined, 'made live');
  assert.equal(y.title, 'Half-written thoughts');
  assert.match(file, /^date: 2025-01-29 18:15:32 \+0530$/m);
});

test('post dates: days and instants as authors write them; anything else is not a date', async () => {
  const { readPostDate } = await import('../../src/core/postDate.js');
  const cases = [
    ['2025-01-29', '2025-01-29', Date.UTC(2025, 0, 29)],
    ['2025-1-5', '2025-01-05', Date.UTC(2025, 0, 5)],
    ['2025-01-29 18:15:32 +0530', '2025-01-29', Date.UTC(2025, 0, 29, 12, 45, 32)],
    ['2025-01-29T18:15:32.5-08:00', '2025-01-29', Date.UTC(2025, 0, 30, 2, 15, 32, 500)],
    ['2025-01-29 23:59', '2025-01-29', Date.UTC(2025, 0, 29, 23, 59)],
    ['2021-10-04 12:00:00 UTC', '2021-10-04', Date.UTC(2021, 9, 4, 12)],
    ['2021-10-04T23:30:00 GMT', '2021-10-04', Date.UTC(2021, 9, 4, 23, 30)],
    ['2021-10-04 UTC', null], ['2021-10-04 12:00 CEST', null],
    ['2025-02-30', null], ['2025-01-29 25:00', null], ['29 January 2025', null], ['', null],
  ];
  for (const [text, day, at] of cases) {
    const got = readPostDate(text);
    assert.deepEqual(got, day ? { day, at } : null, text);
  }
});
