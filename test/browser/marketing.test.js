import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { BAKED_CATALOGUE } from '../../src/core/themeCatalogue.js';
import { THIRD_PARTY } from '../../scripts/licences.mjs';
import { axeFindings } from '../support/axe.js';
import { launchBrowser, serveDist } from '../support/browser.js';
import { nextFrame, pastImageLoad, pastPageTimers } from '../support/page-waits.js';

const PAGES = ['/', '/features', '/themes', '/tutorials', '/download', '/privacy', '/terms'];
let server;
let browser;

before(async () => {
  server = await serveDist();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Requests the page has begun and not finished. A playing loop's video streams for as long as it plays, so
// media is left out: the page is settled once everything else it asked for has answered.
function trackRequests(page) {
  const open = new Set();
  let wake = null;
  const done = (r) => {
    open.delete(r);
    if (!open.size) wake?.();
  };
  page.on('request', (r) => { if (r.resourceType() !== 'media') open.add(r); });
  page.on('requestfinished', done);
  page.on('requestfailed', done);
  return { quiet: () => (open.size ? new Promise((resolve) => { wake = resolve; }) : Promise.resolve()) };
}

async function open(path, { manifest, slash, missing = [], ...options } = {}) {
  const context = await browser.newContext(options);
  // the static host serves a page at its clean address with a trailing slash too
  if (slash) await context.route(server.url + path, async (route) => route.fulfill({ response: await route.fetch({ url: server.url + path.replace(/\/$/, '') }) }));
  for (const gone of missing) await context.route(server.url + gone, (route) => route.fulfill({ status: 404, body: '' }));
  // outside requests are recorded and refused
  const outside = [];
  await context.route((url) => !url.href.startsWith(server.url), (route) => { outside.push(route.request().url()); route.abort(); });
  if (manifest !== undefined) await context.route('**/downloads/manifest.json', (route) => route.fulfill({ contentType: 'application/json', body: manifest }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const requests = trackRequests(page);
  await page.goto(server.url + path);
  await nextFrame(page);
  await requests.quiet();
  return { context, page, errors, outside };
}

test('every page loads cleanly, marks its link, passes axe, and every internal link resolves', async () => {
  const links = new Set();
  for (const path of PAGES) {
    const { context, page, errors, outside } = await open(path);
    assert.deepEqual(errors, [], path);
    assert.deepEqual(outside.filter((u) => !u.startsWith('https://media.vellumry.app/')), [], path);
    assert.deepEqual(outside, [], path + ': no outside request on load');
    assert.deepEqual(await axeFindings(page), [], path);
    const current = await page.$$eval('.mkt-nav [aria-current="page"]', (as) => as.map((a) => a.getAttribute('href')));
    assert.deepEqual(current, ['/features', '/themes', '/tutorials', '/download'].includes(path) ? [path] : [], path);
    for (const href of await page.$$eval('a[href^="/"]', (as) => as.map((a) => a.getAttribute('href')))) links.add(href.split('#')[0]);
    await context.close();
  }
  links.add('/download.html');
  for (const href of links) {
    const res = await fetch(server.url + href);
    assert.ok(res.ok || href.startsWith('/downloads/'), href + ' ' + res.status);
  }
});

test('a trailing slash still marks the current link', async () => {
  const { context, page } = await open('/features/', { slash: true });
  assert.deepEqual(await page.$$eval('[aria-current="page"]', (as) => as.map((a) => a.getAttribute('href'))), ['/features']);
  await context.close();
});

test('the home strip shows the catalogue themes, with their colours', async () => {
  const { context, page } = await open('/');
  const strip = await page.$$eval('.strip .pill', (ps) => ps.map((p) => p.dataset.theme + ' ' + p.textContent.trim()));
  assert.deepEqual(strip, BAKED_CATALOGUE.themes.map((t) => t.id + ' ' + t.name));
  await context.close();
});

// The hero scene at each beat of its loop (its animations held at that time), and at rest under reduced motion.
const SCENE_BEATS = [0, 3500, 5000, 7000, 9000, 11500];
const sceneFits = (at) => {
  if (at !== null) for (const a of document.getAnimations()) { a.pause(); a.currentTime = at; }
  const card = document.querySelector('.hs-draft');
  const r = card.getBoundingClientRect();
  const inside = [...card.querySelectorAll('.hs-btn, .hs-check')].every((el) => {
    const b = el.getBoundingClientRect();
    return b.left >= r.left && b.right <= r.right + 0.5;
  });
  return { page: document.documentElement.scrollWidth, view: innerWidth, cardRight: Math.ceil(r.right), cardFits: card.scrollWidth <= card.clientWidth && inside };
};

test('the home page never scrolls sideways, and the hero’s draft card shows "Publish ✓" whole', async () => {
  for (const [width, reducedMotion] of [[390, 'no-preference'], [390, 'reduce'], [1280, 'no-preference']]) {
    const { context, page } = await open('/', { viewport: { width, height: 844 }, reducedMotion });
    const beats = reducedMotion === 'reduce' ? [null] : SCENE_BEATS;
    for (const at of beats) {
      const fit = await page.evaluate(sceneFits, at);
      const where = width + ' px, ' + reducedMotion + (at === null ? '' : ' at ' + at + ' ms') + ' ' + JSON.stringify(fit);
      assert.ok(fit.page <= fit.view, 'no sideways scroll: ' + where);
      assert.ok(fit.cardRight <= fit.view && fit.cardFits, 'the draft card and its button show whole: ' + where);
    }
    await page.screenshot({ path: '/tmp/marketing-home-' + width + '-' + reducedMotion + '.png' });
    await context.close();
  }
});

test('the home page’s share image is served as a 1200 × 630 PNG', async () => {
  const { context, page } = await open('/');
  const named = new URL(await page.getAttribute('meta[property="og:image"]', 'content'));
  assert.equal(named.pathname, '/og-image.png');
  const res = await fetch(server.url + named.pathname);
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-type'), 'image/png');
  const png = Buffer.from(await res.arrayBuffer());
  assert.equal(png.toString('ascii', 1, 4), 'PNG');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1200, 630]);
  await context.close();
});

test('the fonts travel with their licences; every notice the licence list names is served', async () => {
  const notices = THIRD_PARTY.map(([, , , at]) => at).filter(Boolean);
  assert.ok(notices.includes('/fonts/inter-OFL.txt') && notices.includes('/fonts/space-grotesk-OFL.txt'));
  for (const at of [...notices, '/THIRD-PARTY-LICENSES.txt']) {
    const res = await fetch(server.url + at);
    assert.equal(res.status, 200, at);
    const text = await res.text();
    if (at.endsWith('-OFL.txt')) assert.match(text, /SIL OPEN FONT LICENSE Version 1\.1/, at);
    if (at.startsWith('/emoji/')) assert.match(text, /CC-BY 4\.0/, at);
  }
});

test('the themes switcher sends its theme to the sample, also when clicked before the frame loaded', async () => {
  const { context, page } = await open('/themes', { missing: ['/media/screens/ledger.png'] });
  const frameTheme = () => page.frameLocator('#themeFrame').locator('html').getAttribute('data-blog-theme');
  assert.equal(await page.$$eval('.chip', (cs) => cs.length), 20);
  await page.click('.chip[data-theme="kiosk"]');
  await page.waitForFunction(() => document.getElementById('themeFrame').contentDocument.documentElement.dataset.blogTheme === 'kiosk');
  assert.deepEqual(await page.$$eval('.chip[aria-pressed="true"]', (cs) => cs.map((c) => c.dataset.theme)), ['kiosk']);
  // reload the frame, click during loading: applied once it loads
  await page.evaluate(() => new Promise((resolve) => {
    const f = document.getElementById('themeFrame');
    f.addEventListener('load', () => resolve(), { once: true });
    f.src = f.getAttribute('src');
    document.querySelector('.chip[data-theme="neon"]').click();
  }));
  await page.waitForFunction(() => document.getElementById('themeFrame').contentDocument.documentElement.dataset.blogTheme === 'neon');
  assert.equal(await frameTheme(), 'neon');
  // every theme has its screenshot; one that fails to load hides its card
  await page.locator('.shot img').last().scrollIntoViewIfNeeded();
  // a failed image is complete before its error event hides its card
  await page.waitForFunction(() => [...document.querySelectorAll('.shot img')].every((i) => i.complete && (i.naturalWidth > 0 || i.closest('.shot').hidden)));
  const shown = await page.$$eval('.shot:not([hidden]) img', (imgs) => imgs.map((i) => [i.getAttribute('src'), i.naturalWidth, i.naturalHeight]));
  assert.deepEqual(shown, BAKED_CATALOGUE.themes.filter((t) => t.id !== 'ledger').map((t) => ['/media/screens/' + t.id + '.png', 640, 400]));
  assert.equal(await page.$eval('img[src="/media/screens/ledger.png"]', (i) => i.closest('.shot').hidden), true, 'a missing screenshot hides its card');
  await context.close();
});

test('the download page writes manifest values as text, with one size form', async () => {
  const written = await open('/download');
  const fallback = await written.page.$eval('[data-plat="mac"] .req', (e) => e.textContent);
  assert.equal(fallback, 'macOS 10.13 or later · 6.0\u00a0MB');
  await written.context.close();
  const manifest = JSON.stringify({ version: '<b>2.0</b>', released: '2026-09-01', files: {
    mac: { size: 6000000, sha256: '<img src=x onerror=alert(1)>' }, android: { size: 1830000, sha256: 'ab' },
  } });
  const { context, page, errors } = await open('/download', { manifest, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  // the manifest's answer has arrived; the page writes it once it has read the body
  await page.waitForFunction(() => document.getElementById('version').textContent.includes('2026-09-01'));
  const got = await page.evaluate(() => ({
    version: document.getElementById('version').textContent,
    mac: document.querySelector('[data-plat="mac"] .req').textContent,
    win: document.querySelector('[data-plat="win"] .req').textContent,
    android: document.querySelector('[data-plat="android"] .req').textContent,
    sum: document.querySelector('[data-sum="mac"]').textContent,
    injected: document.querySelectorAll('main img, main b').length,
    here: [...document.querySelectorAll('.here')].map((e) => e.dataset.plat + ' ' + e.querySelector('.here-chip').textContent),
  }));
  assert.deepEqual(got, {
    version: 'Native apps version <b>2.0</b>, released 2026-09-01',
    mac: 'macOS 10.13 or later · 6\u00a0MB',
    win: 'Windows 10 or later · 1.8\u00a0MB',
    android: 'Android 7 or later · 1.8\u00a0MB',
    sum: '<img src=x onerror=alert(1)>',
    injected: 0,
    here: ['android For this phone'],
  });
  assert.deepEqual(errors, []);
  await context.close();
});

test('sitemap lists exactly the pages; robots keeps crawlers out of the app', async () => {
  const xml = await (await fetch(server.url + '/sitemap.xml')).text();
  const locs = [...xml.matchAll(/<loc>https:\/\/vellumry\.app([^<]*)<\/loc>/g)].map((m) => m[1]);
  assert.deepEqual(locs, PAGES);
  assert.equal([...xml.matchAll(/<lastmod>2026-08-02<\/lastmod>/g)].length, PAGES.length);
  const robots = await (await fetch(server.url + '/robots.txt')).text();
  assert.match(robots, /User-agent: \*\nAllow: \/\nDisallow: \/app\n/);
  assert.match(robots, /Sitemap: https:\/\/vellumry\.app\/sitemap\.xml/);
});

test('the privacy page states the install ping, live dictation, the catalogue request and the media store', async () => {
  const { context, page } = await open('/privacy');
  const text = await page.textContent('main');
  assert.match(text, /anonymous ping/);
  assert.match(text, /live dictation[^.]*\. [^.]*audio to [^.]*cloud service/i);
  assert.match(text, /unauthenticated request/);
  assert.match(text, /illustrations are loaded from our public media store/);
  assert.doesNotMatch(text, /no analytics\./i);
  await context.close();
});

// Records play and pause calls of every media element, before any page script runs.
const MEDIA_SPY = `window.__media = [];
for (const name of ['play', 'pause']) {
  const orig = HTMLMediaElement.prototype[name];
  HTMLMediaElement.prototype[name] = function () {
    window.__media.push(name + ' ' + (this.getAttribute('aria-label') || ''));
    const r = orig.call(this);
    return r && r.catch ? r.catch(() => {}) : r;
  };
}`;

test('features: loops play only while a quarter is in view, never under reduced motion; the live widget runs sandboxed', async () => {
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const context = await browser.newContext({ reducedMotion, viewport: { width: 1280, height: 800 } });
    await context.addInitScript(MEDIA_SPY);
    await context.route((url) => !url.href.startsWith(server.url), (route) => route.abort());
    // the posters are deployed media: stood in for by one small picture, except the flipbook's
    await context.route('**/media/loops/*.jpg', (route) => (route.request().url().includes('flipbook')
      ? route.fulfill({ status: 404, body: '' })
      : route.fulfill({ contentType: 'image/svg+xml', body: '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="10"/>' })));
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url + '/features');
    const calls = () => page.evaluate(() => window.__media.slice());
    await page.locator('#composer video.loop').scrollIntoViewIfNeeded();
    if (reducedMotion === 'reduce') {
      await page.locator('#share video.loop').scrollIntoViewIfNeeded();
      // the frame after the scroll has queued the visibility callbacks that start loops; they run before this timer
      await nextFrame(page);
      await pastPageTimers(page, 300);
      assert.deepEqual((await calls()).filter((c) => c.startsWith('play')), [], 'no loop starts under reduced motion');
      assert.equal(await page.$eval('.flow li', (li) => getComputedStyle(li).animationName), 'none');
    } else {
      await page.waitForFunction(() => window.__media.includes('play Writing a post in the composer'));
      await page.locator('#phone').scrollIntoViewIfNeeded();
      await page.waitForFunction(() => window.__media.includes('pause Writing a post in the composer'));
      assert.equal(await page.$eval('#composer video.loop', (v) => v.muted), true);
      // hidden page: the flow and scene pause through their custom properties
      const play = await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
        return getComputedStyle(document.querySelector('.flow li')).animationPlayState;
      });
      assert.equal(play, 'paused');
    }
    await page.waitForFunction(() => document.querySelector('#blocks video.loop').hidden);
    await pastImageLoad(page, await page.getAttribute('#composer video.loop', 'poster'));
    assert.equal(await page.$eval('#composer video.loop', (v) => v.hidden), false, 'a loop with its poster stays');
    const frame = page.locator('iframe.live-widget');
    assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts');
    assert.equal(await frame.evaluate((f) => Math.round(f.getBoundingClientRect().height)), 400);
    const widget = page.frameLocator('iframe.live-widget');
    const css = widget.locator('#live-gradient code, #live-gradient pre, #live-gradient output').first();
    const before = await css.textContent();
    const range = widget.locator('#live-gradient input[type="range"]').first();
    await range.focus();
    await range.press('ArrowRight');
    await range.press('ArrowRight');
    assert.notEqual(await css.textContent(), before, 'the widget answers input');
    assert.deepEqual(errors, []);
    await context.close();
  }
  const phone = await browser.newContext({ viewport: { width: 390, height: 800 } });
  const page = await phone.newPage();
  await page.goto(server.url + '/features');
  assert.equal(await page.$eval('iframe.live-widget', (f) => Math.round(f.getBoundingClientRect().height)), 440);
  await page.screenshot({ path: '/tmp/mkt-shots/features-390.png', fullPage: true });
  await phone.close();
});
