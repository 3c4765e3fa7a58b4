// Reopening a published post: its image blocks, gallery and figure backdrop show the committed
// files, read from the repository (never from the studio's own address), and nothing of that
// reaches the document the editor would publish.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns, docOf } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { jpegPhoto } from '../support/photo-fixtures.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';

const SHOTS = '/tmp/committed-shots';
mkdirSync(SHOTS, { recursive: true });
const SITE = { 'src/data/site.json': JSON.stringify({ name: 'Notes', url: 'https://notes.example' }) };
const env = useStandIns({ owner: 'author', repo: 'blog', files: SITE });
const photo = (from, to) => jpegPhoto({ width: 480, height: 320, from, to }).toString('base64');
const SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60"><circle cx="50" cy="30" r="20" fill="none" stroke="var(--teal)"/></svg>';

async function publishWalk() {
  const gh = makeGithub({ owner: 'author', repo: 'blog', branch: 'main', token: env.github.token }, { apiBase: env.github.url });
  const doc = {
    version: 1,
    blocks: [
      { id: 'b1', type: 'text', html: 'A walk along the coast.' },
      { id: 'b2', type: 'image', base64: photo('steelblue', 'orange'), file: 'b2.jpg', alt: 'Cliffs', caption: 'The cliffs' },
      { id: 'b3', type: 'gallery', images: [{ base64: photo('seagreen', 'khaki'), alt: 'Dunes' }, { base64: photo('navy', 'pink'), alt: 'Pier' }] },
      { id: 'b4', type: 'figure', svg: SVG, alt: 'A ring', caption: '', animation: 'none', placement: 'default', base: { base64: 'data:image/jpeg;base64,' + photo('black', 'white'), alt: '' } },
      // a reused image whose file the repository no longer holds: the blog's address serves it
      { id: 'b5', type: 'image', url: '/images/posts/older/harbour.jpg', alt: 'Harbour' },
    ],
  };
  await makePosts(gh).publishBlocks('coast-walk', doc, { title: 'Coast walk', tags: ['travel'] });
}

test('a reopened published post shows its images, gallery and figure backdrop from the repository', async (t) => {
  await publishWalk();
  for (const [width, dark] of [[1280, false], [390, true]]) {
    const studioImageAsks = [];
    const { context, open } = await makeProfile(env, t, { width, height: 844, dark });
    await context.route('https://notes.example/**', (r) => r.fulfill({ status: 200, contentType: 'image/jpeg', body: jpegPhoto({ width: 200, height: 120 }) }));
    const page = await open();
    page.on('request', (r) => { if (r.url().startsWith(env.server.url + '/images/')) studioImageAsks.push(r.url()); });
    await page.click('#nav [data-section="posts"]');
    await page.locator('#postsList .post-row[data-slug="coast-walk"] .post-main').click();
    await page.locator('#v-editor.on #blockList .block').first().waitFor();

    const loaded = (sel) => page.waitForFunction((s) => {
      const imgs = [...document.querySelectorAll(s)];
      return imgs.length > 0 && imgs.every((i) => i.complete && i.naturalWidth > 0);
    }, sel);
    await loaded('#blockList .be-img');
    await loaded('#blockList .gal-pic img');
    assert.equal(await page.locator('#blockList .be-img').count(), 2);
    assert.equal(await page.locator('#blockList .gal-pic img').count(), 2, 'both gallery photos, no placeholders');
    assert.equal(await page.locator('#blockList .gal-file, #blockList .be-img-missing').count(), 0);
    const srcs = await page.locator('#blockList .be-img').evaluateAll((imgs) => imgs.map((i) => i.src));
    assert.match(srcs[0], /^blob:/, 'the committed file, read from the repository');
    assert.equal(srcs[1], 'https://notes.example/images/posts/older/harbour.jpg');

    await page.locator('#blockList .be-figure-card button', { hasText: 'Preview' }).click();
    await page.waitForFunction(() => /<img src="data:image\/jpeg;base64,/.test(document.querySelector('#blockList .be-fig-frame')?.srcdoc || ''));

    assert.deepEqual(studioImageAsks, [], 'nothing asked of the studio’s own address');
    const doc = await docOf(page);
    assert.doesNotMatch(JSON.stringify(doc), /blob:|notes\.example|data:image\/jpeg/, 'the document keeps its files as they were');
    await page.screenshot({ path: SHOTS + '/editor-' + width + (dark ? '-dark' : '') + '.png', fullPage: true });
  }
});
