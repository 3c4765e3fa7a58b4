// The live preview in the blog's own look: the site's theme (a light one here), the footnote
// list of the post's references, and its gallery laid out as a grid from the committed photos.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile } from '../support/session-page.js';
import { jpegPhoto } from '../support/photo-fixtures.js';
import { makeGithub } from '../../src/seams/github.js';
import { makePosts } from '../../src/core/posts.js';
import { citeMarkerHtml } from '../../src/lib/citations.js';

const SHOTS = '/tmp/preview-shots';
mkdirSync(SHOTS, { recursive: true });
const site = (theme) => ({ 'src/data/site.json': JSON.stringify({ name: 'Notes', url: 'https://notes.example', defaultTheme: theme }) });
const env = useStandIns({ owner: 'author', repo: 'blog', files: site('air') });
const photo = (from, to) => jpegPhoto({ width: 400, height: 300, from, to }).toString('base64');

async function publishBread() {
  const gh = makeGithub({ owner: 'author', repo: 'blog', branch: 'main', token: env.github.token }, { apiBase: env.github.url });
  const doc = {
    version: 1,
    blocks: [
      { id: 'b1', type: 'text', html: 'Rye takes longer to rise' + citeMarkerHtml('c1', '1') + ', and a wetter dough helps' + citeMarkerHtml('c2', '2') + '.' },
      { id: 'b2', type: 'gallery', images: [{ base64: photo('sienna', 'wheat'), alt: 'Crumb' }, { base64: photo('saddlebrown', 'tan'), alt: 'Crust' }] },
      { id: 'b3', type: 'text', html: 'Again, the first point' + citeMarkerHtml('c1', '1') + '.' },
    ],
  };
  const citations = [{ id: 'c1', text: 'Baker A. Rye at home. 2021.' }, { id: 'c2', text: 'Miller B. Hydration notes. 2019.' }];
  await makePosts(gh).publishBlocks('rye-notes', doc, { title: 'Rye notes', citations });
}

const frameOf = (page) => page.frameLocator('#previewSheet .pv-iframe');
const bg = (f) => f.locator('body').evaluate((el) => getComputedStyle(el).backgroundColor);

async function previewOf(t, { width, dark }) {
  const { open } = await makeProfile(env, t, { width, height: 844, dark });
  const page = await open();
  await page.click('#nav [data-section="posts"]');
  await page.locator('#postsList .post-row[data-slug="rye-notes"] .post-main').click();
  await page.locator('#v-editor.on #blockList .block').first().waitFor();
  await page.locator('#previewBtn').click();
  await page.locator('#previewSheet.open .pv-iframe').waitFor();
  const f = frameOf(page);
  await f.locator('.article-body p').first().waitFor();
  return { page, f };
}

test('a light site theme previews light, with the footnote list and the gallery as a grid', async (t) => {
  await publishBread();
  for (const [width, dark] of [[1280, false], [390, true]]) {
    const { page, f } = await previewOf(t, { width, dark });
    assert.equal(await f.locator('html').getAttribute('data-blog-theme'), 'air');
    assert.equal(await bg(f), 'rgb(251, 251, 253)', 'the theme’s own paper, whatever the studio’s look');
    assert.equal(await f.locator('.article-body p').first().evaluate((el) => getComputedStyle(el).color), 'rgb(22, 24, 29)');
    assert.deepEqual(await f.locator('.footnotes li').allTextContents(), ['Baker A. Rye at home. 2021.', 'Miller B. Hydration notes. 2019.']);
    const cells = f.locator('.gallery img');
    await f.locator('.gallery').evaluate((g) => Promise.all([...g.querySelectorAll('img')].map((i) => i.decode())));
    const boxes = await cells.evaluateAll((imgs) => imgs.map((i) => ({ top: i.getBoundingClientRect().top, w: i.naturalWidth, src: i.src.slice(0, 11) })));
    assert.equal(boxes.length, 2);
    assert.ok(boxes.every((b) => b.w > 0 && b.src === 'data:image/'), 'the committed photos, as data');
    if (width >= 640) assert.equal(boxes[0].top, boxes[1].top, 'side by side, not stacked');
    await page.screenshot({ path: SHOTS + '/air-' + width + (dark ? '-dark' : '') + '.png' });
  }

  // the base look stays dark
  await env.github.writeFiles(site('observatory'), 'dark theme');
  const { f } = await previewOf(t, { width: 1280, dark: false });
  assert.equal(await f.locator('html').getAttribute('data-blog-theme'), 'observatory');
  assert.equal(await bg(f), 'rgb(4, 6, 12)');
});
