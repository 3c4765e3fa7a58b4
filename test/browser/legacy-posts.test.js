// Posts another blog generator wrote: a file that is no post lists with a note, and the live
// preview shows a post's own root-relative image from the repository's public folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { pngTransparent } from '../support/photo-fixtures.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/legacy-posts-shots';
mkdirSync(SHOTS, { recursive: true });
const fixture = (name) => fs.readFileSync(new URL('../unit/fixtures/markdown/generators/' + name + '.md', import.meta.url), 'utf8');
const env = useStandIns({
  owner: 'author',
  repo: 'blog',
  files: {
    'src/content/blog/volcano-release.md': fixture('volcano-release'),
    'src/content/blog/image.md': fixture('image'),
    // the blog serves /img/blog/ash-cloud.png from here
    'public/img/blog/ash-cloud.png': pngTransparent({ width: 360, height: 200 }),
  },
});

test('a redirect stub lists under its name with a note', async (t) => {
  for (const [width, dark] of [[1280, false], [390, true]]) {
    const { open } = await makeProfile(env, t, { width, height: 844, dark });
    const page = await open();
    await page.click('#nav [data-section="posts"]');
    const stub = page.locator('#postsList .post-row[data-slug="image"]');
    await stub.locator('.post-note').waitFor();
    assert.equal(await stub.locator('.post-title').textContent(), 'image');
    assert.equal(await stub.locator('.post-note').textContent(), 'no title — not a post?');
    assert.equal(await page.locator('#postsList .post-row[data-slug="volcano-release"] .post-note').count(), 0, 'a post with a title has no note');
    assert.deepEqual(await axeFindings(page, { include: '#postsList' }), []);
    await page.screenshot({ path: SHOTS + '/posts-' + width + (dark ? '-dark' : '') + '.png' });
  }
});

test('the preview shows a legacy post’s root-relative image from the repository', async (t) => {
  const { open } = await makeProfile(env, t, { width: 1280, height: 844 });
  const page = await open();
  const studioAsks = [];
  page.on('request', (r) => { if (r.url().startsWith(env.server.url + '/img/')) studioAsks.push(r.url()); });
  await page.click('#nav [data-section="posts"]');
  await page.locator('#postsList .post-row[data-slug="volcano-release"] .post-main').click();
  await page.locator('#v-editor.on #blockList .block').first().waitFor();
  await page.locator('#previewBtn').click();
  await page.locator('#previewSheet.open .pv-iframe').waitFor();
  const img = page.frameLocator('#previewSheet .pv-iframe').locator('img[alt="Ash cloud over the ridge"]');
  await img.waitFor();
  await img.evaluate((el) => el.decode());
  const shown = await img.evaluate((el) => ({ src: el.src.slice(0, 22), width: el.naturalWidth, height: el.naturalHeight }));
  assert.deepEqual(shown, { src: 'data:image/png;base64,', width: 360, height: 200 }, 'the repository’s file, as data');
  assert.deepEqual(studioAsks, [], 'nothing asked of the studio’s own address');
  await page.screenshot({ path: SHOTS + '/preview-1280.png' });
});
