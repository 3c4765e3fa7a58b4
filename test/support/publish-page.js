// The publish road's starting point in Chromium: a new post with a title and its words, kept locally.
import { newPost } from './editor-page.js';
import { waitState } from './session-page.js';

// live: its Status set to Live, as the rail does.
export async function writePost(page, title, words, { live = true, chat = true } = {}) {
  await newPost(page, 'blank', { chat });
  // the title in one input: typed key by key on a slow machine, a pause could reserve the slug of half of it
  await page.fill('#postTitle', title);
  await page.locator('#blockList .be-ce').first().click();
  await page.keyboard.type(words);
  await waitState(page, 'saved', 'Draft · saved');
  if (live) await page.evaluate(() => { window.meta.draft = false; });
}
