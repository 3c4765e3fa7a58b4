// A post of an existing blog, committed without a block file, opened in the editor and published.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { useStandIns } from '../support/editor-page.js';
import { makeProfile, waitState } from '../support/session-page.js';
import { axeFindings } from '../support/axe.js';

const env = useStandIns();
const FIXTURE = (name) => fs.readFileSync(new URL('../unit/fixtures/imported/' + name, import.meta.url), 'utf8');
const bodyOf = (file) => file.slice(file.indexOf('\n---\n', 4) + 5).replace(/^\n+/, '');

async function openImported(t, slug, name, opts) {
  const path = 'src/content/blog/' + slug + '.md';
  await env.github.writeFiles({ [path]: FIXTURE(name) }, 'old blog post');
  const { open } = await makeProfile(env, t, opts);
  const page = await open();
  await page.click('#nav [data-section="write"]');
  await page.waitForSelector('#newPostBtn');
  assert.equal(await page.evaluate((s) => window.openBlockEditor(s), slug), true);
  await page.locator('#blockList .be-raw').first().waitFor();
  return { page, path };
}

// Types into the imported block, opens the pre-publish check and answers what it says.
async function editAndCheck(page, typed) {
  await page.locator('#blockList .be-raw').first().click();
  await page.keyboard.press('End');
  await page.keyboard.type(typed);
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  return page.locator('#prepublishPanel').innerText();
}

test('an imported post published unedited keeps its body; edited, the check names the scripts it drops', async (t) => {
  const { page, path } = await openImported(t, 'rails-snippets', 'rails-snippets-gist.md');
  const before = bodyOf(await env.github.show(path));
  await page.click('#editorPublishBtn');
  await page.locator('#prepublishPanel.open').waitFor();
  const panel = await page.locator('#prepublishPanel').innerText();
  assert.doesNotMatch(panel, /no body text|will be removed|blank line/i);
  await page.click('#ppPublish');
  await waitState(page, 'saved', 'Published live');
  assert.equal(bodyOf(await env.github.show(path)), before, 'the body is written back as it was');

  assert.match(await editAndCheck(page, '\n<p>One more line.</p>'),
    /2 scripts from gist\.github\.com will be removed: the edited block no longer holds them\./);
  assert.deepEqual(await axeFindings(page, { include: '#prepublishPanel' }), []);
  await page.screenshot({ path: '/tmp/c34-prepublish-1280.png' });
});

test('at phone width the warning reads the same', async (t) => {
  const { page } = await openImported(t, 'rails-snippets-phone', 'rails-snippets-gist.md', { width: 390, height: 844 });
  assert.match(await editAndCheck(page, ' edited'), /2 scripts from gist\.github\.com will be removed/);
  assert.deepEqual(await axeFindings(page, { include: '#prepublishPanel' }), []);
  await page.screenshot({ path: '/tmp/c34-prepublish-390.png' });
});
