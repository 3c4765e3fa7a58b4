import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { BAKED_CATALOGUE } from '../../src/core/themeCatalogue.js';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startStaticServer } from '../support/static-server.js';
import { contrastInPage } from '../support/contrast.js';
import { axeFindings } from '../support/axe.js';

const SHOTS = '/tmp/themes-shots';
let server;
let browser;

before(async () => {
  server = await serveDist();
  browser = await launchBrowser();
  await mkdir(SHOTS, { recursive: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Opens the sample post, recording script errors and every request that leaves the server's origin.
// The load event follows every stylesheet, image and module script the post names; fonts come after.
async function openSample(options = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 1400 }, ...options });
  const page = await context.newPage();
  const errors = [];
  const outside = [];
  const failed = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('request', (r) => { if (!r.url().startsWith(server.url)) outside.push(r.url()); });
  page.on('requestfailed', (r) => failed.push(r.url()));
  page.on('response', (r) => { if (r.status() >= 400) failed.push(r.status() + ' ' + r.url()); });
  await page.addInitScript(contrastInPage);
  await page.goto(server.url + '/themes-css/sample-post.html', { waitUntil: 'load' });
  await page.evaluate(() => document.fonts.ready);
  return { context, page, errors, outside, failed };
}

// Posts a theme message from the page itself (its own origin) and waits for it to be handled.
async function postTheme(page, message, targetOrigin) {
  await page.evaluate(([m, t]) => new Promise((resolve) => {
    window.addEventListener('message', () => setTimeout(resolve, 0), { once: true });
    window.postMessage(m, t || location.origin);
  }), [message, targetOrigin]);
}

const themeOf = (page) => page.evaluate(() => document.documentElement.getAttribute('data-blog-theme'));

// The rendered colours of the body text, a link and the headings, with the solid background behind each.
const READING = () => {
  const { ratio } = window.__contrast;
  const body = document.querySelector('.article-body p:nth-of-type(2)');
  const link = document.querySelector('.article-body a');
  const h2 = document.querySelector('.article-body h2');
  const cs = (el) => getComputedStyle(el);
  return {
    bodyRatio: ratio(body),
    metaRatio: ratio(document.querySelector('.post-meta time')),
    captionRatio: ratio(document.querySelector('figcaption')),
    linkRatio: ratio(link),
    h1Ratio: ratio(document.querySelector('h1')),
    h2Ratio: ratio(h2),
    linkUnderlined: cs(link).textDecorationLine.includes('underline'),
    linkColourDiffers: cs(link).color !== cs(body).color,
    bodySize: parseFloat(cs(body).fontSize),
    h2Size: parseFloat(cs(h2).fontSize),
    h3Size: parseFloat(cs(document.querySelector('.article-body h3')).fontSize),
    bg0: cs(document.documentElement).getPropertyValue('--bg-0').trim(),
    bodyBg: cs(document.body).backgroundColor,
  };
};

test('every catalogue theme restyles the sample post with readable text, headings and links', async () => {
  const { context, page, errors, outside, failed } = await openSample();
  const base = await page.evaluate(READING);
  const seen = new Set();
  for (const t of BAKED_CATALOGUE.themes) {
    await postTheme(page, { blogTheme: t.id });
    assert.equal(await themeOf(page), t.id);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${SHOTS}/${t.id}.png`, fullPage: true });
    const r = await page.evaluate(READING);
    const where = t.id + ' ' + JSON.stringify(r);
    assert.ok(r.bodyRatio >= 4.5, 'body text contrast: ' + where);
    assert.ok(r.metaRatio >= 4.5 && r.captionRatio >= 4.5, 'meta and caption contrast: ' + where);
    assert.ok(r.linkRatio >= 4.5, 'link contrast: ' + where);
    assert.ok(r.h1Ratio >= 4.5 && r.h2Ratio >= 3, 'heading contrast: ' + where);
    assert.ok(r.linkUnderlined || r.linkColourDiffers, 'links stand out: ' + where);
    assert.ok(r.h2Size > r.bodySize * 1.3 && r.h3Size > r.bodySize, 'headings larger than text: ' + where);
    if (t.id !== 'observatory') assert.notEqual(r.bodyBg, base.bodyBg, t.id + ' keeps the base background');
    seen.add(r.bg0 + '|' + r.bodyBg);
  }
  assert.equal(seen.size, BAKED_CATALOGUE.themes.length, 'every theme has its own surface');
  assert.deepEqual(errors, []);
  assert.deepEqual(outside, []);
  assert.deepEqual(failed, []);
  await context.close();
});

// The blog's chrome as a reader meets it: the contrast of the logo, the header's links, its current link, the
// "Theme" label, the theme list, the compact row, the marquee and the hero title; and what the first screen shows.
const FIRST_SCREEN = () => {
  const { ratio } = window.__contrast;
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const inks = {};
  const note = (name, el) => { if (el && shown(el)) inks[name] = Math.min(inks[name] ?? Infinity, ratio(el)); };
  note('logo', document.querySelector('.site-logo'));
  for (const a of document.querySelectorAll('.site-header > .site-nav a:not([aria-current])')) note('links', a);
  note('current link', document.querySelector('.site-header > .site-nav a[aria-current]'));
  note('Theme label', document.querySelector('.theme-menu > summary'));
  for (const a of document.querySelectorAll('.mobile-row a')) note('compact row', a);
  for (const b of document.querySelectorAll('.theme-menu-list button')) note('theme list', b);
  for (const m of document.querySelectorAll('.marquee-track > span')) note('marquee', m);
  note('hero title', document.querySelector('.hero-title'));
  const hero = document.querySelector('.rings-hero');
  const hs = getComputedStyle(hero);
  const ts = getComputedStyle(document.querySelector('.hero-title'));
  const rings = [...hero.querySelectorAll('.ring')].filter((r) => getComputedStyle(r).display !== 'none').length;
  return {
    inks, rings, ambient: getComputedStyle(document.querySelector('.ambient')).display !== 'none', heroBg: hs.backgroundColor,
    look: [hs.backgroundColor, hs.backgroundImage, hs.borderBottom, hs.minHeight, ts.fontFamily, ts.fontWeight, ts.fontStyle, ts.color, ts.textTransform, ts.backgroundColor, ts.transform].join(' | '),
  };
};
const KEEP_RINGS = ['observatory', 'neon'];

test('every theme’s chrome reads at 4.5:1, and each theme has a first screen of its own: the rings and the glow only where they belong', async () => {
  for (const width of [1280, 390]) {
    const { context, page } = await openSample({ viewport: { width, height: 900 } });
    const looks = new Map();
    for (const t of BAKED_CATALOGUE.themes) {
      await postTheme(page, { blogTheme: t.id });
      await page.evaluate(() => document.fonts.ready);
      if (width === 1280) await page.click('.theme-menu > summary');
      const s = await page.evaluate(FIRST_SCREEN);
      if (width === 1280) await page.keyboard.press('Escape');
      const where = t.id + ' @' + width + ' ' + JSON.stringify(s);
      assert.deepEqual([...await axeFindings(page, { include: '.site-header' }), ...await axeFindings(page, { include: '.rings-hero' })], [], 'axe: ' + where);
      const faint = Object.entries(s.inks).filter(([, r]) => r < 4.5);
      assert.deepEqual(faint, [], 'chrome below 4.5:1: ' + where);
      assert.ok(['logo', 'Theme label', 'hero title', 'marquee', width === 1280 ? 'current link' : 'compact row'].every((k) => k in s.inks), 'all measured: ' + where);
      const keeps = KEEP_RINGS.includes(t.id);
      assert.equal(s.rings, keeps ? 3 : 0, 'rings: ' + where);
      assert.equal(s.ambient, keeps, 'the teal-violet glow: ' + where);
      if (t.id === 'zine') assert.equal(s.heroBg, 'rgb(13, 13, 13)', 'Zine’s black masthead bar: ' + where);
      assert.ok(!looks.has(s.look), t.id + ' shows the same first screen as ' + looks.get(s.look) + ' @' + width);
      looks.set(s.look, t.id);
      if (width === 390 || ['zine', 'ledger', 'air', 'kiosk'].includes(t.id)) await shotOf(page, 'first-screen-' + t.id + '-' + width);
    }
    await context.close();
  }
});

// Boxes and styles of the blog's chrome and the post body's placed media.
const CHROME = () => {
  const box = (sel) => { const r = document.querySelector(sel).getBoundingClientRect(); return { x: Math.round(r.x), w: Math.round(r.width), h: Math.round(r.height) }; };
  const cs = (sel) => getComputedStyle(document.querySelector(sel));
  return {
    body: box('.article-body'), wide: box('.fig--wide'), floated: box('.fig--right'), floatedFloat: cs('.fig--right').float,
    video: box('.post-video video'), rings: [...document.querySelectorAll('.rings-hero .ring')].map((r) => getComputedStyle(r).display + ' ' + getComputedStyle(r).animationName),
    hero: box('.rings-hero'), footer: box('.site-footer'), footerBorder: cs('.site-footer').borderTopWidth,
    nav: cs('.site-header > .site-nav').display, toggle: cs('.nav-toggle').display, gallery: cs('.gallery').display,
  };
};

for (const theme of ['observatory', 'broadsheet']) {
  test('the blog chrome in ' + theme + ': header menus, its own hero, wide and floated figures, gallery lightbox, footer', async () => {
    for (const width of [1280, 390]) {
      const { context, page, errors, failed } = await openSample({ viewport: { width, height: 800 } });
      await postTheme(page, { blogTheme: theme });
      const c = await page.evaluate(CHROME);
      const where = theme + ' @' + width + ' ' + JSON.stringify(c);
      if (theme === 'observatory') {
        assert.deepEqual(c.rings, ['block ring-spin', 'block ring-spin', 'block ring-spin'], where);
        assert.ok(c.hero.h >= 200, 'the hero has room for its rings: ' + where);
      } else {
        assert.deepEqual(c.rings.map((r) => r.split(' ')[0]), ['none', 'none', 'none'], 'the rings belong to the base look: ' + where);
      }
      assert.equal(c.gallery, 'grid', where);
      assert.ok(Math.abs(c.video.h - (c.video.w * 9) / 16) <= 1, 'video holds a 16:9 box before playback: ' + where);
      assert.ok(c.footer.h > 100 && c.footerBorder === '1px', where);
      if (width === 1280) {
        assert.ok(c.wide.w > c.body.w + 100 && c.wide.x < c.body.x, 'the wide figure breaks out of the column: ' + where);
        assert.equal(c.floatedFloat, 'right', where);
        assert.ok(Math.abs(c.floated.w - c.body.w * 0.4) <= 2, 'the floated figure takes its --blk-w: ' + where);
        assert.equal(c.nav, 'flex', where);
        assert.equal(c.toggle, 'none', where);
        // the theme menu opens and lists the themes
        await page.click('.theme-menu > summary');
        await page.locator('.theme-menu-list').waitFor({ state: 'visible' });
        assert.ok(await page.locator('.theme-menu-list [data-theme="broadsheet"]').isVisible());
        await page.keyboard.press('Escape');
        await page.locator('.theme-menu-list').waitFor({ state: 'hidden' });
      } else {
        assert.equal(c.floatedFloat, 'none', 'floats stack on phones: ' + where);
        assert.ok(c.wide.w <= width, 'nothing wider than the phone: ' + where);
        assert.equal(c.nav, 'none', where);
        await page.click('.nav-toggle');
        await page.locator('.site-header > .site-nav').waitFor({ state: 'visible' });
        assert.equal(await page.getAttribute('.nav-toggle', 'aria-expanded'), 'true');
      }
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'no sideways scroll: ' + theme + ' @' + width);
      // the gallery opens a picture in the lightbox, and its close button takes it away
      await page.click('.gallery li:first-child a');
      const lightbox = page.locator('#lb-1');
      await lightbox.waitFor({ state: 'visible' });
      const lb = await lightbox.boundingBox();
      assert.deepEqual([lb.x, lb.y, lb.width], [0, 0, width], 'the lightbox covers the viewport');
      await shotOf(page, 'chrome-' + theme + '-' + width + '-lightbox');
      await lightbox.locator('.lightbox-close').click();
      await lightbox.waitFor({ state: 'hidden' });
      await shotOf(page, 'chrome-' + theme + '-' + width, true);
      assert.deepEqual(errors, []);
      assert.deepEqual(failed, []);
      await context.close();
    }
  });
}

const shotOf = (page, name, fullPage = false) => page.screenshot({ path: `${SHOTS}/${name}.png`, fullPage });

test('the theme fonts are self-hosted and load, the app font aliases included', async () => {
  const { context, page, failed } = await openSample();
  const loaded = {};
  for (const [theme, family] of [['broadsheet', 'Newsreader'], ['doodle', 'Fredoka'], ['kiosk', 'Fraunces'], ['observatory', 'Inter Variable']]) {
    await postTheme(page, { blogTheme: theme });
    await page.evaluate(() => document.fonts.ready);
    loaded[family] = await page.evaluate((f) => [...document.fonts].some((ff) => ff.family.replace(/"/g, '') === f && ff.status === 'loaded'), family);
  }
  assert.deepEqual(loaded, { Newsreader: true, Fredoka: true, Fraunces: true, 'Inter Variable': true });
  assert.deepEqual(failed, []);
  await context.close();
});

test('only a well-formed message from the own origin switches the theme', async () => {
  const { context, page } = await openSample();
  await postTheme(page, { blogTheme: 'kiosk' });
  assert.equal(await themeOf(page), 'kiosk');
  for (const bad of [{ blogTheme: 'Kiosk' }, { blogTheme: 'kiosk1' }, { blogTheme: 'air' + '"]' }, 'air', { theme: 'air' }]) {
    await postTheme(page, bad);
    assert.equal(await themeOf(page), 'kiosk', JSON.stringify(bad));
  }
  // a page of another origin framing the sample
  // another port of the same loopback address: another origin
  const dir = await mkdtemp(join(tmpdir(), 'vellumry-other-'));
  await writeFile(join(dir, 'outer.html'), `<iframe src="${server.url}/themes-css/sample-post.html"></iframe>`);
  const otherServer = await startStaticServer(dir);
  const other = await context.newPage();
  await other.goto(otherServer.url + '/outer.html');
  const frame = await (await other.waitForSelector('iframe')).contentFrame();
  await frame.waitForLoadState('load');
  assert.match(frame.url(), /sample-post/);
  // the sample's own listener comes before this one, so it has had the message once this one has
  await frame.evaluate(() => { window.__heard = false; window.addEventListener('message', () => { window.__heard = true; }, { once: true }); });
  await other.evaluate(() => document.querySelector('iframe').contentWindow.postMessage({ blogTheme: 'neon' }, '*'));
  await frame.waitForFunction(() => window.__heard);
  await frame.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  assert.equal(await frame.evaluate(() => document.documentElement.getAttribute('data-blog-theme')), 'observatory');
  await otherServer.close();
  await rm(dir, { recursive: true, force: true });
  // a pattern-valid id that names no theme shows the base look
  await postTheme(page, { blogTheme: 'sepia' });
  assert.equal(await themeOf(page), 'sepia');
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(4, 6, 12)');
  await context.close();
});

test('kids extras: dyslexia reading only under the four first-blog themes; no burst under reduced motion', async () => {
  const { context, page } = await openSample({ reducedMotion: 'reduce' });
  const reading = () => page.evaluate(() => {
    const s = getComputedStyle(document.querySelector('.article-body'));
    return { font: s.fontFamily, lineRatio: parseFloat(s.lineHeight) / parseFloat(s.fontSize) };
  });
  await postTheme(page, { blogTheme: 'air' });
  const airBefore = await reading();
  await page.evaluate(() => document.documentElement.setAttribute('data-dyslexia', '1'));
  assert.deepEqual(await reading(), airBefore);
  await page.evaluate(() => document.documentElement.removeAttribute('data-dyslexia'));
  await postTheme(page, { blogTheme: 'doodle' });
  // the reader's toggle sets the attribute on the page of the blog's own theme
  await page.evaluate(() => document.documentElement.setAttribute('data-dyslexia', '1'));
  // Chromium can restyle a moment after the attribute lands; wait for the settled reading.
  await page.waitForFunction(() => {
    const s = getComputedStyle(document.querySelector('.article-body'));
    return parseFloat(s.lineHeight) / parseFloat(s.fontSize) === 2;
  }).catch(() => {});
  const doodle = await reading();
  assert.match(doodle.font, /^"Atkinson Hyperlegible"/);
  assert.equal(doodle.lineRatio, 2);
  const burst = await page.evaluate(() => {
    const card = document.createElement('div');
    card.className = 'post-card celebrate';
    document.body.append(card);
    return getComputedStyle(card, '::before').animationName;
  });
  assert.equal(burst, 'none');
  await context.close();
});
