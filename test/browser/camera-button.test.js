// The floating camera button has a slot of its own (the tab bar's right end on phones, the rail's foot on wide
// screens, the compose bar's right end in the editor), so no control is ever under it; it steps aside where the
// screen has a camera button of its own. Screenshots go to /tmp/camera-shots/.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { newPost, postFiles } from '../support/editor-page.js';
import { openSettingsView, openSignedIn } from '../support/signed-in.js';
import { jpegPhoto } from '../support/photo-fixtures.js';
import { waitToast } from '../support/media-page.js';
import { axeFindings } from '../support/axe.js';
import { CONTROLS, coveredBy, ownsItsPoints } from '../support/page-reach.js';

const SHOTS = '/tmp/camera-shots';
const env = {};
before(async () => {
  await mkdir(SHOTS, { recursive: true });
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({
    files: { ...postFiles(), 'src/data/site.json': JSON.stringify({ title: 'Small Kitchen', url: 'blog.example.com' }) },
  })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

// A browser that refuses the local database: the storage banner shows above every screen, pushing Home's
// shortcuts down to the foot of a phone's screen.
const refuseStore = () => {
  window.indexedDB.open = () => {
    const req = {};
    setTimeout(() => { req.error = new DOMException('The user denied permission to access the database.', 'UnknownError'); req.onerror?.({ target: req }); }, 0);
    return req;
  };
};

async function open(t, width) {
  const { page } = await openSignedIn(t, { ...env, viewport: { width, height: width < 900 ? 844 : 860 }, prepare: (c) => c.addInitScript(refuseStore) });
  await page.waitForSelector('#storageWarn', { state: 'visible' });
  return page;
}

// No control on the page is under the camera button, with the page at its top and scrolled to its end.
async function nothingUnderCamera(page, where) {
  for (const end of [false, true]) {
    await page.evaluate((e) => window.scrollTo(0, e ? document.documentElement.scrollHeight : 0), end);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    assert.deepEqual(await coveredBy(page, CONTROLS, '#camFab'), [], where + (end ? ', scrolled to the end' : ''));
  }
  await page.evaluate(() => window.scrollTo(0, 0));
}

const mustOwn = async (page, selector, where) => assert.deepEqual(await ownsItsPoints(page, selector), [], where);

for (const width of [390, 1280]) {
  test('at ' + width + ' px the camera button covers no control: Home under the storage banner, the sticky save bars, the Darkroom, the editor', async (t) => {
    const page = await open(t, width);
    const camera = page.locator('#camFab');
    assert.ok(await camera.isVisible(), 'the camera shows on Home');
    // scrolled to its end, as the author reaches them: the shortcuts row sits just above the tab bar on a phone
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    for (const s of ['media', 'share', 'settings']) await mustOwn(page, '#v-getting-started a[data-go-section="' + s + '"]', 'Home @' + width);
    await page.evaluate(() => window.scrollTo(0, 0));
    await mustOwn(page, '#v-getting-started .home-card.primary', 'Home @' + width);
    for (const s of ['home', 'write', 'posts', 'media', 'share', 'settings']) await mustOwn(page, '#nav [data-section="' + s + '"]', 'the tab ' + s + ' @' + width);
    await nothingUnderCamera(page, 'Home @' + width);
    await page.screenshot({ path: `${SHOTS}/home-${width}.png` });

    // the sticky save bars, at the top of their screens and halfway down
    for (const [view, save] of [['site-settings', '#siteSaveBtn'], ['topics-settings', '#topicsSaveBtn']]) {
      await openSettingsView(page, view);
      await page.locator(save).waitFor({ state: 'visible' });
      await mustOwn(page, save, view + ' @' + width);
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight / 2));
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      await mustOwn(page, save, view + ' halfway down @' + width);
      await nothingUnderCamera(page, view + ' @' + width);
      await page.screenshot({ path: `${SHOTS}/${view}-${width}.png` });
    }
    assert.deepEqual(await axeFindings(page, { include: '#nav' }), []);

    // the Darkroom has its own "Take a photo": one camera, and the bulk bar's "Tag all" free
    await page.click('#nav [data-section="media"]');
    await page.waitForSelector('#v-darkroom.on #dkPost option[value="alps-trip"]', { state: 'attached' });
    await page.setInputFiles('#dkFiles', ['a', 'b', 'c'].map((n, i) => ({ name: n + '.jpg', mimeType: 'image/jpeg', buffer: jpegPhoto({ width: 800 + i * 40, height: 600 }) })));
    await waitToast(page, 'Staged 3 photos');
    assert.ok(await page.isVisible('#dkCamBtn'));
    assert.ok(await camera.isHidden(), 'no second camera on the Darkroom');
    await page.locator('#dkTagAll').scrollIntoViewIfNeeded();
    await mustOwn(page, '#dkTagAll', 'Darkroom @' + width);
    await page.screenshot({ path: `${SHOTS}/darkroom-${width}.png` });

    // the editor: on phones the compose bar's camera alone; wide, the app's camera at the bar's right end
    await newPost(page);
    await page.locator('#postTitle').fill('Crumb shots from the Sunday bake');
    if (width < 641) {
      assert.ok(await camera.isHidden(), 'one camera in the editor');
      await mustOwn(page, '#chatCam', 'the compose bar camera @' + width);
    } else {
      assert.ok(await camera.isVisible());
      assert.ok(await page.isVisible('#settingsRail'));
    }
    for (const label of ['Move up', 'Move down', 'Delete block']) await mustOwn(page, '#blockList .block.sel .b-act[aria-label="' + label + '"]', label + ' @' + width);
    await nothingUnderCamera(page, 'the editor @' + width);
    await page.screenshot({ path: `${SHOTS}/editor-${width}.png` });
  });
}

test('between phone and desk (768 px) the compose bar makes room for the camera at its right end', async (t) => {
  const page = await open(t, 768);
  await newPost(page);
  const camera = page.locator('#camFab');
  assert.ok(await camera.isVisible());
  for (const s of ['#chatPlus', '#chatInput', '#chatAskToggle', '#chatSendBtn']) await mustOwn(page, s, s + ' @768');
  await nothingUnderCamera(page, 'the editor @768');
  const cam = await camera.boundingBox();
  const bar = await page.locator('#chatBar').boundingBox();
  assert.ok(cam.y >= bar.y && cam.y + cam.height <= bar.y + bar.height, 'the camera sits within the compose bar');
  await page.screenshot({ path: `${SHOTS}/editor-768.png` });
});
