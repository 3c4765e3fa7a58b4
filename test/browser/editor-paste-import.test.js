// A post body pasted into a text block, or put through "Import Markdown", keeps what opening the
// same post keeps: player frames as embed blocks, a leading indented code block, link text as written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { axeFindings } from '../support/axe.js';
import { bodyOf, card, docOf, openEditor, postFiles, setDoc, useStandIns } from '../support/editor-page.js';
import { waitToast, wholeText } from '../support/toasts.js';

const env = useStandIns({ owner: 'author', repo: 'blog', files: postFiles() });

// A paste as the system clipboard makes it.
async function clipboardPaste(page, text) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.server.url });
  await page.evaluate(async (t) => {
    await navigator.clipboard.write([new ClipboardItem({ 'text/plain': new Blob([t], { type: 'text/plain' }) })]);
  }, text);
  await page.keyboard.press('Control+v');
}

const FIRING = [
  'We fired the anagama for three days and kept the stoking log by hand.',
  '',
  '<iframe width="560" height="315" src="https://www.youtube.com/embed/dQw4w9WgXcQ" title="Stoking the firebox" frameborder="0" allow="autoplay; encrypted-media" allowfullscreen></iframe>',
  '',
  'See [[feat\\] Add metrics](https://example.com/pr/1).',
].join('\n');

test('a pasted post body shows its YouTube frame as an embed block and keeps its link text exactly', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b70', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await clipboardPaste(page, FIRING);
  await waitToast(page, wholeText('Imported 3 blocks'));
  const embed = card(page, 1).locator('.be-embed');
  await embed.waitFor();
  assert.equal(await embed.getByLabel('Video URL').inputValue(), 'https://youtu.be/dQw4w9WgXcQ');
  assert.equal(await embed.locator('iframe').getAttribute('src'), 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ');
  assert.equal(await embed.getByLabel('Title (optional)').inputValue(), 'Stoking the firebox');
  const { blocks } = await docOf(page);
  assert.deepEqual(blocks.map((b) => b.type), ['text', 'embed', 'text']);
  assert.equal(await card(page, 2).locator('.be-ce a').textContent(), 'feat] Add metrics');
  assert.equal(await card(page, 2).locator('.be-ce').textContent(), 'See [feat] Add metrics.');
  const body = await bodyOf(page);
  assert.match(body, /<iframe src="https:\/\/www\.youtube-nocookie\.com\/embed\/dQw4w9WgXcQ" title="Stoking the firebox"/);
  assert.ok(body.endsWith('See [[feat\\] Add metrics](https://example.com/pr/1).\n'), body);
  assert.deepEqual(await axeFindings(page, { include: '#blockList' }), []);
});

test('"Import Markdown" keeps a body that opens with an indented code block as code', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b71', type: 'heading', level: 2, text: 'Cone chart' }]);
  await page.click('#importMdBtn');
  await page.locator('#mdImportSheet textarea').fill('\n\n    cone 6  1222 °C\n    cone 10 1285 °C\n\nThe chart above is for a slow climb.\n');
  await page.click('#mdImportSheet .btn');
  await page.waitForSelector('#mdImportSheet', { state: 'hidden' });
  const { blocks } = await docOf(page);
  assert.deepEqual(blocks.map((b) => b.type), ['heading', 'raw', 'text']);
  assert.equal(blocks[1].content, '<pre><code>cone 6  1222 °C\ncone 10 1285 °C\n</code></pre>');
  assert.equal(blocks[2].html, 'The chart above is for a slow climb.');
});

test('"Import Markdown" of a whole post file leaves its front matter out of the post', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b72', type: 'heading', level: 2, text: 'From the old blog' }]);
  await page.click('#importMdBtn');
  await page.locator('#mdImportSheet textarea').fill([
    '---', 'title: "Night firing"', 'date: 2024-03-02', 'tags:', '  ["kiln", "glaze"]', 'draft: false', '---', '',
    'The kiln ticked all night.', '', '## Cone ten', '', 'Glossy, at last.', '',
  ].join('\n'));
  await page.click('#mdImportSheet .btn');
  await page.waitForSelector('#mdImportSheet', { state: 'hidden' });
  const { blocks } = await docOf(page);
  assert.deepEqual(blocks.map((b) => b.type), ['heading', 'text', 'heading', 'text']);
  assert.deepEqual(blocks.slice(1).map((b) => b.html ?? b.text), ['The kiln ticked all night.', 'Cone ten', 'Glossy, at last.']);
});

test('a lone pasted Vimeo frame becomes an embed block', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b72', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await clipboardPaste(page, '<iframe src="https://player.vimeo.com/video/76979871" title="Unloading the kiln" allowfullscreen></iframe>');
  await waitToast(page, wholeText('Imported 1 block'));
  await card(page, 0).locator('.be-embed iframe').waitFor();
  const { blocks } = await docOf(page);
  assert.deepEqual(blocks.map(({ id: _id, ...b }) => b), [{ type: 'embed', provider: 'vimeo', videoId: '76979871', title: 'Unloading the kiln' }]);
});

test('a pasted frame in its wrapping element, or with a caption line under it, becomes an embed block', async (t) => {
  const page = await openEditor(t, env);
  const frame = '<iframe src="https://player.vimeo.com/video/76979871" title="Unloading the kiln" allowfullscreen></iframe>';
  const cases = [
    ['<div class="video">\n  ' + frame + '\n</div>', 'Imported 1 block', ['embed']],
    [frame + '\nThe kiln opened at dawn.', 'Imported 2 blocks', ['embed', 'raw']],
  ];
  for (const [i, [text, toast, types]] of cases.entries()) {
    await setDoc(page, [{ id: 'b8' + i, type: 'text', html: '' }]);
    await card(page, 0).locator('.be-ce').click();
    await clipboardPaste(page, text);
    await waitToast(page, wholeText(toast));
    await card(page, 0).locator('.be-embed iframe').waitFor();
    const { blocks } = await docOf(page);
    assert.deepEqual(blocks.map((b) => b.type), types, text);
    assert.equal(blocks[0].videoId, '76979871', text);
    if (types[1]) assert.match(blocks[1].content, /The kiln opened at dawn\./);
  }
});
