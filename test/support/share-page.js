// The Share screens' test page: a blog with one published post, recorded composers, a stand-in share sheet,
// and screenshots kept under /tmp for looking at.
import { mkdir } from 'node:fs/promises';
import { animationsDone } from './page-waits.js';

export const SHOTS = '/tmp/share-shots';

// The window as the author sees it, scrolled to selector when one is given ("top": to the top).
export async function shot(page, name, selector) {
  await mkdir(SHOTS, { recursive: true });
  if (selector === 'top') await page.evaluate(() => window.scrollTo(0, 0));
  else if (selector) await page.locator(selector).first().evaluate((el) => el.scrollIntoView({ block: 'center' }));
  await animationsDone(page);
  const vp = page.viewportSize();
  const scheme = await page.evaluate(() => document.documentElement.dataset.theme || 'dark');
  await page.screenshot({ path: SHOTS + '/' + name + '-' + vp.width + '-' + scheme + '.png' });
}

export const SITE = { name: 'Field Notes', url: 'https://myblog.example' };
export const POST_MD = '---\ntitle: First light\ndescription: Morning notes\nimage: /images/posts/first-light/cover.png\ndate: 2026-03-01\n---\nMorning &amp; coffee.\n';
export const POST_DOC = { version: 1, blocks: [
  { id: 'b1', type: 'heading', level: 2, text: 'Dawn & dusk' },
  { id: 'b2', type: 'text', html: '<p>Morning <b>light</b> &amp; coffee &lt;3</p>' },
  { id: 'b3', type: 'image', url: '/images/posts/first-light/cover.png', alt: 'cover' },
  { id: 'b4', type: 'image', url: 'https://cdn.example/nocors.png', alt: 'shown, not fetchable' },
  { id: 'b5', type: 'image', url: 'https://cdn.example/missing.png', alt: 'gone' },
] };
export const FILES = {
  'src/data/site.json': JSON.stringify(SITE),
  'src/content/blog/first-light.md': POST_MD,
  'src/content/blog/_blocks/first-light.json': JSON.stringify(POST_DOC),
};
export const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=', 'base64');

// Records window.open instead of following it; sheet: a stand-in share sheet where the browser has none.
export function recorder({ sheet } = {}) {
  return async (context) => {
    await context.route('https://myblog.example/images/**', (route) => route.fulfill({ status: 200, contentType: 'image/png', body: PNG, headers: { 'access-control-allow-origin': '*' } }));
    // shown as a picture, but the page's own request for the file is blocked
    await context.route('https://cdn.example/nocors.png', (route) => (route.request().resourceType() === 'image'
      ? route.fulfill({ status: 200, contentType: 'image/png', body: PNG }) : route.abort('blockedbyclient')));
    await context.route('https://cdn.example/missing.png', (route) => route.fulfill({ status: 404, body: '' }));
    await context.addInitScript((withSheet) => {
      window.__opened = [];
      window.open = (url, target, features) => { window.__opened.push({ url: String(url), target, features }); return null; };
      if (withSheet) {
        window.__shared = [];
        window.__sheetAnswer = null;
        Object.defineProperty(Navigator.prototype, 'share', { configurable: true, value: async (data) => {
          window.__shared.push({ text: data.text, url: data.url, files: (data.files || []).map((f) => [f.name, f.type, f.size]) });
          if (window.__sheetAnswer) { const e = new Error(window.__sheetAnswer.message); e.name = window.__sheetAnswer.name; throw e; }
        } });
        Object.defineProperty(Navigator.prototype, 'canShare', { configurable: true, value: (d) => !!d && Array.isArray(d.files) });
      } else {
        delete Navigator.prototype.share;
        delete Navigator.prototype.canShare;
      }
    }, !!sheet);
  };
}

// A Share view through its tab and pill, once its screen is mounted.
export async function openShare(page, view = 'review') {
  await page.click('#nav [data-section="share"]');
  if (view !== 'review') await page.click('#subnav [data-subv="' + view + '"]');
  await page.waitForSelector('#v-' + view + '[data-screen="mounted"]');
}
