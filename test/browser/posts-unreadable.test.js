// The Posts page when one post file cannot be read, and posts written by other tools: the rest
// still list, the broken one says why and retries; an untitled post has one name everywhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';

const post = (fm, body = 'Some text.\n') => '---\n' + fm + '\n---\n\n' + body;
const env = useStandIns({
  owner: 'author', repo: 'blog',
  files: {
    'src/content/blog/first-light.md': post('title: First light\ndate: 2025-01-29 18:15:32 +0530\ntags: ruby jekyll'),
    'src/content/blog/broken.md': post('title: "Broken"\ndate: 2025-02-01'),
    'src/content/blog/nameless.md': post('date: 2025-01-10\ndraft: yes'),
    'src/content/blog/later.md': post('title: "Later"\ndate: 2025-01-29T20:00:00Z'),
  },
});
const SHOTS = '/tmp/posts-shots';
mkdirSync(SHOTS, { recursive: true });

test('one unreadable post: the others list, it shows its own error and a Retry reads it', async (t) => {
  for (const [width, dark] of [[1280, false], [390, true]]) {
    const { open } = await makeProfile(env, t, { width, height: 844, dark });
    const page = await open();
    // the batched read fails, and so does the broken post's own blob read
    const broken = (await env.github.git('rev-parse', 'main:src/content/blog/broken.md')).trim();
    env.github.injectFault({ status: 502, match: 'POST /graphql', times: 1000 });
    env.github.injectFault({ status: 500, message: 'Server Error', match: 'GET /git/blobs/' + broken, times: 1000 });
    await page.click('#nav [data-section="posts"]');
    const bad = page.locator('#postsList .post-unread[data-slug="broken"]');
    await bad.waitFor();
    await page.selectOption('#postsGroup', 'date');
    assert.deepEqual(await page.locator('#postsList .post-row:not(.post-unread)').evaluateAll((rows) => rows.map((r) => r.dataset.slug)),
      ['later', 'first-light', 'nameless'], 'dates with times sort by instant');
    assert.equal(await page.locator('#postsCount').textContent(), '3 of 3 posts · 1 couldn’t be read');
    // a row drawn anew skips its contents (content-visibility: auto), which innerText then reads as nothing, until
    // a later rendering update finds it on screen
    await page.waitForFunction((slugs) => slugs.every((s) => document.querySelector('#postsList .post-row[data-slug="' + s + '"] .post-meta')
      ?.checkVisibility({ contentVisibilityAuto: true })), ['broken', 'first-light', 'nameless']);
    assert.match(await bad.innerText(), /broken[\s\S]*Unreadable[\s\S]*Couldn’t read this post: /);
    assert.equal(await page.locator('#postsList [role=alert]', { hasText: 'Couldn’t load your posts' }).count(), 0);
    const first = page.locator('.post-row[data-slug="first-light"] .post-meta');
    assert.match(await first.innerText(), /2025-01-29/);
    assert.doesNotMatch(await first.innerText(), /18:15|\+0530/);
    assert.deepEqual(await first.locator('.post-tag').allTextContents(), ['ruby', 'jekyll']);
    assert.match(await page.locator('.post-row[data-slug="nameless"] .post-meta').innerText(), /Draft/, 'draft: yes is a draft');
    assert.deepEqual(await axeFindings(page, { include: '#v-posts' }), []);
    await page.screenshot({ path: SHOTS + '/unreadable-' + width + (dark ? '-dark' : '') + '.png', fullPage: true });

    env.github.faults.queue.length = 0;
    await bad.locator('button', { hasText: 'Retry' }).click();
    await page.locator('#postsList .post-row[data-slug="broken"]:not(.post-unread)').waitFor();
    assert.equal(await page.locator('#postsList .post-unread').count(), 0);
    assert.equal(await page.locator('#postsCount').textContent(), '4 of 4 posts');
  }
});

test('a post without a title has the same name in the list and the editor', async (t) => {
  const { open } = await makeProfile(env, t);
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  const row = page.locator('#postsList .post-row[data-slug="nameless"]');
  await row.waitFor();
  assert.equal(await row.locator('.post-title').textContent(), 'nameless');
  await row.locator('.post-main').click();
  await page.locator('#v-editor.on').waitFor();
  await page.waitForFunction(() => document.getElementById('postTitle')?.value === 'nameless');
});
