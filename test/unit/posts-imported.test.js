// Posts of an existing blog (no block files) opened and republished through the post store: what
// their readers see stays the same, unedited and after an edit of their text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { usePurify } from '../../src/lib/sanitise.js';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const DIR = new URL('./fixtures/imported/', import.meta.url);
const NAMES = fs.readdirSync(DIR).filter((f) => f.endsWith('.md')).sort();
const { window } = new JSDOM('');
usePurify(createDOMPurify(window));
const md = new MarkdownIt({ html: true }).use(footnote);

// What a reader of the blog gets from a body: the words, the code, and the embedded players and scripts.
function reading(body) {
  const doc = new window.DOMParser().parseFromString('<body>' + md.render(body), 'text/html');
  const embeds = [...doc.querySelectorAll('iframe[src], script[src]')].map((el) => el.tagName.toLowerCase() + ' ' + el.getAttribute('src'));
  const code = [...doc.querySelectorAll('pre')].map((el) => el.textContent);
  const comments = [];
  const walk = doc.createTreeWalker(doc.body, 128);
  while (walk.nextNode()) comments.push(walk.currentNode.data.trim());
  for (const el of doc.querySelectorAll('script, style')) el.remove();
  return { text: doc.body.textContent.replace(/\s+/g, ' ').trim(), code, embeds, comments };
}

const players = (embeds) => embeds.filter((e) => /youtube|vimeo/.test(e)).map((e) => /(?:embed|video)\/([\w-]+)/.exec(e)[1]);

let host;
let posts;
before(async () => {
  // each post twice: one to republish as it is, one to edit
  const files = Object.fromEntries(NAMES.flatMap((n) => {
    const text = fs.readFileSync(new URL(n, DIR), 'utf8');
    return [['src/content/blog/' + n, text], ['src/content/blog/edited-' + n, text]];
  }));
  host = await startGithubStandin({ files });
  posts = makePosts(makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url }));
});
after(() => host.close());

const metaOf = (data) => ({
  title: String(data.title ?? ''),
  description: typeof data.description === 'string' ? data.description : '',
  tags: Array.isArray(data.tags) ? data.tags : [],
  date: typeof data.date === 'string' ? data.date : undefined,
  draft: data.draft === true,
});

async function republish(slug, edit = (doc) => doc) {
  const opened = await posts.getPostBlocks(slug);
  assert.equal(opened.source, 'legacy');
  const before = (await posts.getPost(slug)).body;
  await posts.publishBlocks(slug, edit(structuredClone(opened.doc)), metaOf(opened.data));
  return { opened, before, after: (await posts.getPost(slug)).body };
}

test('the fixture is a dozen posts in the styles of real blogs', () => {
  assert.equal(NAMES.length, 12);
});

test('an unedited imported post republishes with the same words, code and embeds', async () => {
  for (const name of NAMES) {
    const slug = name.replace(/\.md$/, '');
    const { before, after } = await republish(slug);
    const was = reading(before);
    const now = reading(after);
    assert.equal(now.text, was.text, slug + ': text');
    assert.deepEqual(now.code, was.code, slug + ': code');
    assert.deepEqual(now.embeds, was.embeds, slug + ': embeds');
    assert.deepEqual(now.comments, was.comments, slug + ': comments');
  }
});

test('players of the supported hosts open as embed blocks; other frames and scripts stay in the post', async () => {
  const kinds = async (slug) => (await posts.getPostBlocks(slug)).doc.blocks.map((b) => b.type + (b.provider ? ':' + b.provider + ':' + b.videoId : ''));
  assert.deepEqual(await kinds('conference-talk-vimeo'), ['raw', 'embed:vimeo:76979871', 'raw']);
  assert.deepEqual(await kinds('synth-review-youtube'), ['raw', 'embed:youtube:dQw4w9WgXcQ', 'raw']);
  assert.deepEqual(await kinds('weekend-photos'), ['raw']);
});

test('after the author edits every block, code, players and comments still reach the reader', async () => {
  const ADDED = 'Edited on the new blog.';
  const editAll = (doc) => {
    for (const b of doc.blocks) {
      if (b.type === 'raw') b.content += '\n<p>' + ADDED + '</p>';
      if (b.type === 'embed') b.caption = 'A caption';
    }
    return doc;
  };
  for (const name of NAMES) {
    const slug = 'edited-' + name.replace(/\.md$/, '');
    const { before, after } = await republish(slug, editAll);
    const was = reading(before);
    const now = reading(after);
    assert.deepEqual(now.code, was.code, slug + ': code');
    assert.deepEqual(players(now.embeds), players(was.embeds), slug + ': players');
    assert.deepEqual(now.comments, was.comments, slug + ': comments');
    const words = now.text.split(ADDED).join(' ').replace(/A caption/g, ' ').replace(/\s+/g, ' ').trim();
    assert.equal(words, was.text, slug + ': text');
  }
});
