// Posts written by other blog generators: their front matter reads as YAML reads it, and opening
// one and publishing it unedited keeps every value, every line and the settings the studio cannot use.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import YAML from 'yaml';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { parse } from '../../src/lib/frontmatter.js';
import { rowNote } from '../../src/core/postList.js';
import { metaFromData, publishMeta } from '../../app/ui/editor/session/sessionModel.js';

const NAMES = ['volcano-release', 'kiln-log', 'notes-index', 'image', '2021-06-01-ash-notes', 'taxonomy-notes'];
const fixture = (name) => fs.readFileSync(new URL('./fixtures/markdown/generators/' + name + '.md', import.meta.url), 'utf8');
const blockOf = (file) => /^---\r?\n([\s\S]*?)\r?\n---[ \t]*(?:\r?\n|$)/.exec(file)[1];
const yamlOf = (file) => YAML.parse(blockOf(file), { version: '1.2', schema: 'core' });
const plain = (data) => Object.fromEntries(Object.entries(data));
const NOW = Date.parse('2026-03-04T10:00:00Z');

let host;
let posts;
before(async () => {
  const files = {};
  for (const name of NAMES) files['src/content/blog/' + name + '.md'] = fixture(name);
  host = await startGithubStandin({ files });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  posts = makePosts(gh, { now: () => new Date(NOW) });
});
after(() => host.close());

// Opened in the editor and published without a change (or with `edit` applied to the editor's metadata).
async function republish(slug, edit = (m) => m) {
  const loaded = await posts.getPostBlocks(slug);
  const meta = edit(metaFromData(slug, loaded.data));
  await posts.publishBlocks(slug, loaded.doc, publishMeta(meta, loaded.doc, { now: NOW }), { base: loaded.base });
  return host.show('src/content/blog/' + slug + '.md');
}

// The first line of `lines` that `all` does not hold (the writer puts keys in its own order).
const missingLine = (lines, all) => lines.find((line) => !all.includes(line)) ?? null;

test('front matter in block and flow style, with comments, anchors and multi-line text, reads as YAML reads it', () => {
  const cases = {
    'volcano-release': {
      tags: ['release', 'volcano', 'maps', 'tiles', 'offline', 'search', 'notes'],
      categories: ['Releases', 'Product'],
      description: 'Seven things that change when you update, and one that does not.',
      date: '2024-03-01T10:00:00+01:00',
      lastmod: '2024-03-04',
      draft: false,
      weight: 10,
    },
    'kiln-log': {
      title: 'Kiln log, firing nine',
      seo_title: 'Kiln log, firing nine',
      date: '2023-07-14 08:00:00 +0000',
      tags: ['pottery', 'glaze'],
      excerpt: 'Cone six, reduction.\n\nThe shelves held.\n',
      author: { name: 'Ann Example', url: 'https://example.com/ann' },
      extra: { comments: true, share: true },
    },
    'notes-index': {
      template: true, draft: 'yes', theme: false, glyph: 3, accent: 0x2dd4bf, permalink: false,
      eleventyNavigation: { key: 'Notes', order: 3 }, tags: ['post', 'notes'], date: '2022-11-05',
    },
    image: { redirect: '/blog/image' },
  };
  for (const [name, want] of Object.entries(cases)) {
    const file = fixture(name);
    const { data } = parse(file);
    const yaml = yamlOf(file);
    for (const [key, value] of Object.entries(want)) assert.deepEqual(data[key], value, name + ' ' + key);
    // every other value too, but an image given as a mapping, which the studio leaves as written
    for (const [key, value] of Object.entries(yaml)) {
      if (key === 'image' && typeof value === 'object') assert.ok(!(key in data), name + ' image mapping');
      else if (key === 'tags' && value.some((t) => typeof t === 'object')) assert.ok(!(key in data), name + ' tags as mappings');
      else assert.deepEqual(data[key], value, name + ' ' + key + ' as YAML reads it');
    }
  }
});

test('the editor shows its own stand-ins for settings another tool wrote, and says nothing is changed', () => {
  const meta = metaFromData('notes-index', parse(fixture('notes-index')).data);
  assert.deepEqual(
    [meta.template, meta.draft, meta.theme, meta.glyph, meta.accent],
    ['observatory', false, 'dark', '', '#2dd4bf'],
  );
});

test('a file without a title lists under its name with a note, and the posts keep their tags', async () => {
  const rows = await posts.listPosts();
  const bySlug = Object.fromEntries(rows.map((r) => [r.slug, r]));
  assert.equal(bySlug.image.title, 'image');
  assert.equal(rowNote(bySlug.image), 'no title — not a post?');
  for (const name of ['volcano-release', 'kiln-log', 'notes-index', '2021-06-01-ash-notes']) assert.equal(rowNote(bySlug[name]), '', name);
  assert.equal(bySlug['volcano-release'].tags.length, 7);
  assert.equal(bySlug['notes-index'].draft, false, 'the text "yes" is not the studio’s hidden flag');
  assert.deepEqual(plain(parse(fixture('image')).data), { redirect: '/blog/image' });
});

test('opened and published unedited, every value and every line of the front matter stays', async () => {
  for (const name of NAMES) {
    const before = fixture(name);
    const after = await republish(name);
    const was = yamlOf(before);
    const now = yamlOf(after);
    for (const [key, value] of Object.entries(was)) assert.deepEqual(now[key], value, name + ' ' + key);
    const eol = before.includes('\r\n') ? '\r\n' : '\n';
    assert.equal(missingLine(blockOf(before).split(eol), blockOf(after).split(eol)), null, name + ': a line of the front matter went');
  }
  assert.match(await host.show('src/content/blog/volcano-release.md'), /\ntags:\n {2}\["release", "volcano", "maps"/, 'the list stays on its own line');
  // a file without a title or a date is given neither, nor a description made from its name
  assert.deepEqual(yamlOf(await host.show('src/content/blog/image.md')), { redirect: '/blog/image' });
  assert.equal(yamlOf(await host.show('src/content/blog/kiln-log.md')).date, '2023-07-14 08:00:00 +0000');
  assert.ok(!('date' in yamlOf(await host.show('src/content/blog/2021-06-01-ash-notes.md'))), 'its date is in its file name');
  assert.deepEqual(yamlOf(await host.show('src/content/blog/taxonomy-notes.md')).tags, [{ name: 'Kiln', slug: 'kiln' }, { name: 'Glaze', slug: 'glaze' }]);
  // the settings the editor could not use are written as they were
  const notes = await host.show('src/content/blog/notes-index.md');
  for (const line of ['template: true', 'draft: "yes"', 'theme: false', 'glyph: 3', 'accent: 0x2dd4bf']) {
    assert.ok(notes.split('\r\n').includes(line), line);
  }
});

test('a setting the author changes is written in the studio’s form; the others stay as written', async () => {
  const after = await republish('notes-index', (m) => ({ ...m, template: 'parchment', draft: true }));
  const y = yamlOf(after);
  assert.equal(y.template, 'parchment');
  assert.equal(y.draft, true);
  assert.deepEqual([y.theme, y.glyph, y.accent, y.permalink], [false, 3, 0x2dd4bf, false]);
  assert.deepEqual(y.eleventyNavigation, { key: 'Notes', order: 3 });

  // the stand-in title typed over: the redirect stub becomes a post with a date
  const stub = yamlOf(await republish('image', (m) => ({ ...m, title: 'Images in posts' })));
  assert.equal(stub.title, 'Images in posts');
  assert.equal(stub.redirect, '/blog/image');
});
