// Posts as other generators and tools write them, opened and republished unedited, and their bodies
// pasted and imported as markdown: every front-matter value, and every word, code block, link, image,
// table, footnote and embed a reader sees, stays.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import YAML from 'yaml';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { usePurify } from '../../src/lib/sanitise.js';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { KNOWN_KEYS } from '../../src/lib/frontmatter.js';
import { blocksFromMarkdown } from '../../src/lib/blocks/markdown.js';
import { serialiseBlocks } from '../../src/lib/blocks/codec.js';
import { metaFromData, publishMeta } from '../../app/ui/editor/session/sessionModel.js';
import { trimBlankLines } from '../../app/ui/editor/model.js';
import { IMPORT_TYPES } from '../../app/ui/editor/blocks/paste.js';

const DIR = new URL('./fixtures/markdown/corpus/', import.meta.url);
const NAMES = fs.readdirSync(DIR).filter((f) => f.endsWith('.md')).map((f) => f.slice(0, -3)).sort();
const fixture = (name) => fs.readFileSync(new URL(name + '.md', DIR), 'utf8');
const NOW = Date.parse('2026-03-04T10:00:00Z');

const { window } = new JSDOM('');
usePurify(createDOMPurify(window));
// the blog's markdown: CommonMark with raw HTML passed through, GFM tables and footnotes
const md = new MarkdownIt({ html: true }).use(footnote);

// the block as a generator finds it: it may be empty, the closing line right after the opening one
const FRONT = /^\ufeff?---[ \t]*\r?\n(?:([\s\S]*?)\r?\n)??---[ \t]*(?:\r?\n|$)/;
const split = (file) => {
  const m = FRONT.exec(file);
  return { yaml: YAML.parse(m[1] ?? '', { version: '1.2', schema: 'core' }) ?? {}, body: file.slice(m[0].length) };
};

const squash = (s) => s.replace(/\s+/g, ' ').trim();
// a player frame is its video, whichever address of its host it is written with
const PLAYER = /^(?:https?:)?\/\/(?:(?:www\.)?youtube(?:-nocookie)?\.com\/embed\/|player\.vimeo\.com\/video\/)([\w-]+)/;
const embedOf = (el) => {
  const src = el.getAttribute('src');
  const player = el.tagName === 'IFRAME' && PLAYER.exec(src);
  return player ? 'player ' + player[1] : el.tagName.toLowerCase() + ' ' + src;
};

// What a reader of the blog gets from a body.
function reading(body) {
  const doc = new window.DOMParser().parseFromString('<body>' + md.render(body), 'text/html');
  const all = (sel, f) => [...doc.body.querySelectorAll(sel)].map(f);
  const read = {
    code: all('pre', (el) => el.textContent),
    links: all('a[href]', (a) => squash(a.textContent) + ' → ' + a.getAttribute('href')),
    images: all('img', (img) => (img.getAttribute('alt') ?? '') + ' ← ' + img.getAttribute('src')),
    tables: all('table', (t) => [...t.rows].map((r) => [...r.cells].map((c) => squash(c.textContent)).join(' | ')).join('\n')),
    footnotes: all('.footnotes li', (li) => squash(li.textContent)),
    embeds: all('iframe[src], script[src]', embedOf),
  };
  for (const el of doc.body.querySelectorAll('script, style')) el.remove();
  read.text = squash(doc.body.textContent);
  return read;
}

// The first thing of `was` that `now` lost or changed, named, or null.
function lost(was, now, { embeds = (e) => e } = {}) {
  if (now.text !== was.text) {
    let at = 0;
    while (at < was.text.length && was.text[at] === now.text[at]) at += 1;
    return 'visible text, from “' + was.text.slice(Math.max(0, at - 30), at + 50) + '” (now “' + now.text.slice(Math.max(0, at - 30), at + 50) + '”)';
  }
  for (const kind of ['code', 'links', 'images', 'tables', 'footnotes', 'embeds']) {
    const want = kind === 'embeds' ? was[kind].filter(embeds) : was[kind];
    const got = kind === 'embeds' ? now[kind].filter(embeds) : now[kind];
    const gone = want.find((x, i) => got[i] !== x);
    if (gone !== undefined || got.length !== want.length) {
      return kind + ': ' + JSON.stringify(gone ?? got[want.length]) + ' (' + want.length + ' before, ' + got.length + ' after)';
    }
  }
  return null;
}

let host;
let posts;
before(async () => {
  const files = Object.fromEntries(NAMES.map((n) => ['src/content/blog/' + n + '.md', fixture(n)]));
  host = await startGithubStandin({ files });
  const gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
  posts = makePosts(gh, { now: () => new Date(NOW) });
});
after(() => host.close());

// Opened in the editor (its document as the page receives it) and published without a change.
async function republish(slug) {
  const loaded = await posts.getPostBlocks(slug);
  const doc = JSON.parse(JSON.stringify(loaded.doc));
  const meta = metaFromData(slug, loaded.data);
  await posts.publishBlocks(slug, doc, publishMeta(meta, doc, { now: NOW }), { base: loaded.base });
  return { opened: serialiseBlocks(doc.blocks), file: await host.show('src/content/blog/' + slug + '.md') };
}

const STUDIO_KEYS = new Set(KNOWN_KEYS);

test('the corpus is a score of posts, each from another tool', () => {
  assert.ok(NAMES.length >= 20, NAMES.length + ' posts');
});

for (const name of NAMES) {
  test('republished unedited, ' + name + ' keeps its front matter and what its readers see', async () => {
    const was = split(fixture(name));
    const { opened, file } = await republish(name);
    const shown = lost(reading(was.body), reading(opened));
    assert.equal(shown, null, 'the editor’s document lost ' + shown);
    const now = split(file);
    for (const [key, value] of Object.entries(was.yaml)) {
      // an empty description is derived when the post is published
      if (key === 'description' && (value == null || value === '')) continue;
      assert.deepEqual(now.yaml[key], value, 'front matter “' + key + '” changed');
    }
    const titled = typeof was.yaml.title === 'string' ? was.yaml.title.trim() !== '' : was.yaml.title != null;
    const added = Object.keys(now.yaml).filter((k) => !(k in was.yaml));
    const foreign = added.filter((k) => !titled || !STUDIO_KEYS.has(k));
    assert.deepEqual(foreign, [], titled ? 'keys the studio does not own were added' : 'a file without a title was given keys');
    if (fixture(name).includes('\r\n')) assert.ok(!/(?:^|[^\r])\n/.test(file), 'the file keeps its CRLF line ends');

    const problem = lost(reading(was.body), reading(now.body));
    assert.equal(problem, null, 'lost ' + problem);

    // what was written opens again as the studio's own post, and publishing it again changes nothing
    const reopened = await posts.getPostBlocks(name);
    assert.equal(reopened.source, 'sidecar');
    assert.equal(reopened.handEdited, undefined, 'the body written does not match its block file');
    assert.equal((await republish(name)).file, file, 'a second republish changed the file');
  });
}

// What the editor's paste and Import Markdown put in the document, as the blog then renders it.
function pasted(body) {
  const { blocks } = blocksFromMarkdown(trimBlankLines(body));
  return serialiseBlocks(blocks.filter((b) => b && IMPORT_TYPES.has(b.type)));
}

for (const name of NAMES) {
  const { body } = split(fixture(name));
  if (!body.trim()) continue;
  test('pasted or imported as markdown, the body of ' + name + ' keeps its words, code, links, images, tables, footnotes and players', () => {
    const problem = lost(reading(body), reading(pasted(body)), { embeds: (e) => e.startsWith('player ') });
    assert.equal(problem, null, 'lost ' + problem);
  });
}
