// Publishing with the device offline, in Chromium: the editor fetched its publishing code when it
// opened, so the check still runs and the publish fails only at the network, in plain words.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile, stored, waitState } from '../support/session-page.js';
import { writePost } from '../support/publish-page.js';
import { axeFindings } from '../support/axe.js';

const env = useStandIns();

// Developer text an author must never see: module names, addresses, stacks, doubled punctuation.
const DEVELOPER = /module|chunks\/|https?:\/\/|\.js\b|\bat \S+:\d+|TypeError|[.!?]\)\.|\.\./i;

test('offline: the check runs, Publish says the device is offline in plain words, and Retry online publishes', async (t) => {
  const { context, open } = await makeProfile(env, t);
  const page = await open();
  const words = 'The tide was out past the harbour wall, and the gulls had the mudflats to themselves.';
  await writePost(page, 'Low tide', words);
  // the publishing code has arrived: what the editor fetched for this moment
  await page.waitForFunction(() => ['/chunks/prepublish-', '/chunks/posts-']
    .every((part) => performance.getEntriesByType('resource').some((e) => e.name.includes(part))));
  const before = (await env.github.log()).length;

  await context.setOffline(true);
  // the host is reached only through the test's route, which the browser's offline mode does not stop
  const unreachable = (route) => route.abort('internetdisconnected');
  await context.route('https://api.github.com/**', unreachable);
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  const panel = await page.locator('#prepublishPanel').innerText();
  assert.doesNotMatch(panel, /unavailable/i, 'the check ran on the device');
  assert.doesNotMatch(panel, DEVELOPER);
  await page.click('#ppPublish');

  const dialog = page.locator('#errOverlay:not([hidden])');
  await dialog.waitFor();
  const seen = await dialog.innerText();
  assert.equal(await page.locator('#errTitle').textContent(), 'Couldn’t publish');
  assert.match(await page.locator('#errMsg').textContent(), /This device is offline/);
  assert.doesNotMatch(seen, DEVELOPER);
  assert.doesNotMatch(seen, /GitHub/, 'nothing blames the host');
  assert.equal(await page.locator('#errDetail').isVisible(), false);
  // the icon is one of the set, drawn from a symbol the page already holds
  const icon = await page.locator('#errIco use').getAttribute('href');
  assert.equal(icon, '#ti-wifi-off');
  assert.equal(await page.evaluate((id) => !!document.getElementById(id)?.closest('#ti-sprite'), icon.slice(1)), true);
  assert.equal(await page.locator('#errIco').evaluate((el) => el.textContent.trim()), '', 'no symbol character that needs an emoji font');
  assert.deepEqual(await axeFindings(page, { include: '#errOverlay' }), []);
  assert.match(JSON.stringify((await stored(page, 'low-tide'))?.doc), /gulls had the mudflats/, 'the local draft is kept');
  await page.screenshot({ path: '/tmp/publish-offline-1280.png' });
  assert.equal((await env.github.log()).length, before, 'nothing reached the repository');

  await context.setOffline(false);
  await context.unroute('https://api.github.com/**', unreachable);
  await page.click('#errRetry');
  await waitState(page, 'saved', 'Published live');
  const log = await env.github.log();
  assert.equal(log.length, before + 1);
  assert.equal(log[0].subject, 'studio: publish low-tide');
  assert.match(await env.github.show('src/content/blog/low-tide.md'), /gulls had the mudflats to themselves/);
});
