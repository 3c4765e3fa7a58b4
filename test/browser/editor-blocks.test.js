// The editor's blocks in Chromium: every type inserted from the picker, the slash menu and the
// palette, edited through its fields, and published by the codec; templates, photos and embeds.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { bodyOf, card, docOf, newPost, openApp, openEditor, pick, pngFile, setDoc, typesOf } from '../support/editor-page.js';
import { pastImageLoad } from '../support/page-waits.js';
import { toastsShown, waitToast, wholeText } from '../support/toasts.js';

const { prepareStoredBlocks, serialiseBlocks } = await import('../../src/lib/blocks/codec.js');

const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog' })]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

// The body a publish writes: the stored blocks (held images named), then the codec.
async function published(page) {
  const { blocks } = await prepareStoredBlocks((await docOf(page)).blocks, { slug: 'post' });
  return serialiseBlocks(blocks, { slug: 'post' });
}

// A new image block opens its file chooser on the next frame; an image block's first file then
// passes through the crop sheet, taken as it is.
async function chooseFiles(page, open, files, { crop = false } = {}) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), open()]);
  await chooser.setFiles(files);
  if (crop) await page.click('#cropSheet.open .crop-use');
}

test('every block type from the picker, edited through its fields, publishes the body the codec writes', async (t) => {
  const page = await openEditor(t, env);
  await page.keyboard.type('Plain & <typed> text');

  await pick(page, 'heading');
  await page.keyboard.type('Section one');
  await card(page, 1).locator('.be-levels button', { hasText: 'H3' }).click();

  await pick(page, 'quote');
  await page.keyboard.type('Quote body');
  await card(page, 2).locator('.be-quote-cite').fill('Ada');

  await pick(page, 'divider');

  await chooseFiles(page, () => pick(page, 'image'), [pngFile('one.png')], { crop: true });
  const img = card(page, 4);
  await img.locator('.be-img').waitFor();
  await img.getByLabel('Caption').fill('Cap');
  await img.getByLabel('Alt text').fill('Alt');
  await img.locator('.be-layout summary').click();
  await img.locator('.place-tiles button', { hasText: 'Wide' }).click();
  await img.locator('.be-size button', { hasText: 'Small' }).click();

  await pick(page, 'gallery');
  await chooseFiles(page, () => card(page, 5).locator('.gal-add').click(), [pngFile('g1.png'), pngFile('g2.png', 20, 20)]);
  await card(page, 5).locator('.gal-cell img').nth(1).waitFor();
  await card(page, 5).getByLabel('Alt text, photo 1').fill('First [x]');
  await card(page, 5).locator('.gal-btn[title="Move right"]').first().click();

  await pick(page, 'embed');
  await card(page, 6).getByLabel('Video URL').fill('https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=3');
  await card(page, 6).getByLabel('Title (optional)').fill('Clip "one"');
  assert.equal(await card(page, 6).locator('iframe').getAttribute('src'), 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ');

  await pick(page, 'table');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Header, column 1', 'a new table focuses its first header cell');
  const table = card(page, 7);
  await table.getByLabel('Header, column 1').fill('A|a');
  await table.getByLabel('Header, column 2').fill('B');
  await table.getByLabel('Row 1, column 1').fill('1');
  await table.getByLabel('Row 1, column 2').fill('2');
  await table.getByRole('button', { name: 'Row', exact: true }).click();
  await table.getByLabel('Row 2, column 1').fill('3');
  await table.getByRole('button', { name: 'Col', exact: true }).click();
  assert.equal(await table.getByLabel('Header, column 3').inputValue(), 'Column 3');
  await table.getByRole('button', { name: 'Remove column 3' }).click();

  await pick(page, 'playground');
  // an empty interactive opens at its code, once its editor is in
  await page.waitForFunction(() => document.activeElement.closest('.be-field')?.querySelector('label')?.textContent === 'HTML');
  assert.ok(await card(page, 8).getByLabel('JS (runs as application/pg)').isVisible());

  await pick(page, 'text');
  await page.keyboard.type('/Code');
  await page.keyboard.press('Enter');
  await page.keyboard.type('<aside>raw & kept</aside>');

  assert.deepEqual(await typesOf(page), ['text', 'heading', 'quote', 'divider', 'image', 'gallery', 'embed', 'table', 'playground', 'raw']);
  const doc = await docOf(page);
  const image = doc.blocks[4];
  assert.equal(image.file, image.id + '.jpg');
  assert.match(image.base64, /^\/9j\//, 'a JPEG, as bare base64');
  assert.deepEqual(doc.blocks[5].images.map((g) => g.alt), ['', 'First [x]'], 'moved right');
  assert.equal(await published(page), [
    'Plain &amp; &lt;typed&gt; text',
    '### Section one',
    '> Quote body\n> — Ada',
    '---',
    `<figure class="breakout"><img src="/images/posts/post/${image.id}.jpg" alt="Alt" loading="lazy"><figcaption>Cap</figcaption></figure>`,
    '![](./_images/post/gallery-1.jpg)\n![First x](./_images/post/gallery-2.jpg)',
    '<div class="embed-16x9">\n  <iframe src="https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" title="Clip &quot;one&quot;" loading="lazy" allowfullscreen></iframe>\n</div>',
    '| A\\|a | B |\n| --- | --- |\n| 1 | 2 |\n| 3 |  |',
    '<aside>raw & kept</aside>',
  ].join('\n\n') + '\n');
});

test('the slash menu inserts every block type in place of its trigger block', async (t) => {
  const page = await openEditor(t, env);
  page.on('filechooser', () => {});
  const rows = [
    ['Text', 'text'], ['Heading', 'heading'], ['Quote', 'quote'], ['Divider', 'divider'], ['Image', 'image'], ['Gallery', 'gallery'],
    ['Video', 'video'], ['Embed (YouTube/Vimeo)', 'embed'], ['Table', 'table'], ['Code / Raw', 'raw'], ['Interactive code', 'playground'],
    ['Interactive block', 'playground'], ['Figure', 'figure'],
  ];
  for (const [label, type] of rows) {
    await setDoc(page, [{ id: 'b900', type: 'heading', level: 2, text: 'Keep' }, { id: 'b901', type: 'text', html: '' }]);
    await card(page, 1).locator('.be-ce').click();
    await page.keyboard.type('/');
    assert.equal(await page.locator('#slashMenu').isVisible(), true, label);
    await page.keyboard.type(label.split(' (')[0]);
    assert.equal(await page.locator('#slashMenu .sm-row.on').textContent(), label);
    await page.keyboard.press('Enter');
    // the interactive picker and the figure panel open in the trigger's place and insert only once something is built
    const sheet = { 'Interactive block': ['tplLibSheet', 'Insert interactive'], Figure: ['figLib', 'Insert figure'] }[label];
    if (sheet) {
      await page.locator('#' + sheet[0] + '.open').waitFor();
      assert.equal(await page.textContent('#' + sheet[0] + 'Title'), sheet[1]);
      await page.click('#' + sheet[0] + ' .x-btn');
      assert.deepEqual(await typesOf(page), ['heading'], label);
      continue;
    }
    if (label === 'Video') {
      // the video flow asks for storage first; staying inserts nothing
      await page.waitForSelector('#zundDlg:not([hidden])');
      assert.equal(await page.textContent('#hdTitle'), 'Video needs storage set up.');
      await page.click('#hdCancel');
      assert.ok(!(await typesOf(page)).includes('video'), label);
      continue;
    }
    assert.deepEqual(await typesOf(page), ['heading', type], label);
    assert.equal(await page.locator('#slashMenu').isVisible(), false);
  }
  // the empty states of blocks whose editors come from other screens
  await setDoc(page, [{ id: 'b900', type: 'heading', level: 2, text: 'Keep' }, { id: 'b902', type: 'figure' }]);
  assert.match(await card(page, 1).textContent(), /Empty figure/);
  assert.equal(await bodyOf(page), '## Keep\n', 'empty video, playground and figure blocks publish nothing');

  // a slash into text types a slash; deleting the "/" closes the menu; no match says so
  await setDoc(page, [{ id: 'b950', type: 'text', html: 'a' }, { id: 'b951', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.press('End');
  await page.keyboard.type('/b');
  assert.equal(await page.locator('#slashMenu').isVisible(), false);
  assert.equal((await docOf(page)).blocks[0].html, 'a/b');
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.type('/zzqx');
  assert.equal(await page.locator('#slashMenu').textContent(), 'No matching block');
  for (let i = 0; i < 5; i += 1) await page.keyboard.press('Backspace');
  assert.equal(await page.locator('#slashMenu').isVisible(), false);
  await page.keyboard.type('/tbl');
  assert.equal(await page.locator('#slashMenu .sm-row.on').textContent(), 'Table', 'the letters t, b, l find Table');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#slashMenu').isVisible(), false);
});

test('the palette inserts through the picker as a bottom sheet', async (t) => {
  const page = await openEditor(t, env, { width: 1280 });
  await page.keyboard.press('Control+k');
  await page.keyboard.type('insert bl');
  await page.keyboard.press('Enter');
  const sheet = page.locator('#blockPicker');
  await sheet.waitFor({ state: 'visible' });
  assert.equal(await sheet.evaluate((el) => el.classList.contains('as-pop')), false, 'a sheet, not a popover');
  await sheet.locator('.bp-tile[data-type="divider"]').click();
  assert.deepEqual(await typesOf(page), ['text', 'divider']);
  // from a "+" on a wide screen with a fine pointer the picker is a popover at the button
  const plus = page.locator('#blockList .adddiv').first();
  await plus.hover();
  await plus.click();
  assert.equal(await sheet.evaluate((el) => el.classList.contains('as-pop')), true);
  const [btn, pop] = await Promise.all([plus.boundingBox(), sheet.boundingBox()]);
  assert.ok(Math.abs(pop.y - (btn.y + btn.height + 8)) < 2, 'just under the "+"');
  await sheet.locator('.bp-tile[data-type="quote"]').click();
  assert.deepEqual(await typesOf(page), ['quote', 'text', 'divider'], 'inserted at that point');
});

test('a template seeds guide text as placeholders that publish nothing', async (t) => {
  const page = await openApp(t, env);
  await newPost(page, 'essay');
  // the title field names the post: no second "title" heading under it
  assert.match(await card(page, 0).locator('.be-ce').getAttribute('data-ph'), /^Open with the central idea/);
  assert.deepEqual(await card(page, 1).locator('.be-h-text').evaluate((el) => [el.value, el.placeholder]), ['', 'First section']);
  assert.equal(await bodyOf(page), '\n', 'nothing but guidance yet');
  const ids = (await docOf(page)).blocks.map((b) => b.id);
  assert.ok(ids.every((id) => /^b\d+$/.test(id)) && new Set(ids).size === ids.length, 'fresh ids: ' + ids);
  // saves are held, so the words stay only in the page however long the steps below take
  await page.evaluate(() => {
    const api = window.__studioApi;
    window.__studioApi = async (path, opts) => {
      if (opts?.method === 'PUT') await new Promise(() => {});
      return api(path, opts);
    };
  });
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.type('My own opening.');
  assert.equal(await bodyOf(page), 'My own opening.\n');

  // kept only in the page: the Write landing leads back to it, and closing the page asks first
  await page.click('#editorBack');
  await page.click('#continuePostBtn');
  assert.equal(await bodyOf(page), 'My own opening.\n');
  const asked = page.waitForEvent('dialog');
  await page.close({ runBeforeUnload: true });
  const dialog = await asked;
  assert.equal(dialog.type(), 'beforeunload');
  await dialog.accept();
});

test('a template without its loose playground, and a blank post when the templates cannot load', async (t) => {
  const page = await openApp(t, env);

  // the loose playground of a template is left out of the seed, and the interactive picker opens to fill its place
  await newPost(page, 'interactive');
  assert.ok(!(await typesOf(page)).includes('playground'));
  await page.locator('#tplLibSheet.open').waitFor();
  await page.click('#tplLibSheet .x-btn');

  // a failed template list starts a blank post at once
  await page.evaluate(() => { window.__studioApiSaved = window.__studioApi; window.__studioApi = async () => { throw new Error('offline'); }; });
  await page.click('#editorBack');
  await page.click('#newPostBtn');
  await page.waitForSelector('#v-editor.on');
  assert.deepEqual(await typesOf(page), ['text']);
  await page.evaluate(() => { window.__studioApi = window.__studioApiSaved; });
});

test('five photos in an empty image block: the first fills it, four follow in order', async (t) => {
  const page = await openEditor(t, env);
  const files = [41, 42, 43, 44, 45].map((w, i) => pngFile('p' + i + '.png', w, 20));
  await chooseFiles(page, () => pick(page, 'image'), files, { crop: true });
  await page.waitForFunction(() => window.doc.blocks.filter((b) => b.type === 'image' && b.base64).length === 5);
  const doc = await docOf(page);
  assert.deepEqual(doc.blocks.map((b) => b.type), ['text', 'image', 'image', 'image', 'image', 'image']);
  const widths = await page.evaluate(async () => Promise.all(window.doc.blocks.slice(1).map(async (b) => {
    const img = new Image();
    img.src = 'data:image/jpeg;base64,' + b.base64;
    await img.decode();
    return img.naturalWidth;
  })));
  assert.deepEqual(widths, [41, 42, 43, 44, 45], 'in the order chosen');
  for (const b of doc.blocks.slice(1)) {
    assert.equal(b.file, b.id + '.jpg');
    assert.equal(b.placement, 'standard');
  }
  await waitToast(page, wholeText('Added 4 images'));
  const toasts = await toastsShown(page);
  assert.ok(toasts.includes('Adding 4 images…'), toasts.join(' | '));

  // a file that cannot be read is skipped by name
  await chooseFiles(page, () => pick(page, 'image'), [pngFile('ok.png'), { name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('nope') }], { crop: true });
  await waitToast(page, /^Skipped broken\.png: /);
  assert.equal((await docOf(page)).blocks.length, 7, 'the readable one filled the new block');
});

test('replacing an image gives it a fresh file name; http video addresses are upgraded with one toast', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b3', type: 'image', file: 'b3.jpg', src: '/images/posts/old/b3.jpg', alt: 'a', caption: '', placement: 'standard' }]);
  await chooseFiles(page, () => card(page, 0).getByRole('button', { name: '↻ Replace' }).click(), [pngFile('new.png')], { crop: true });
  await page.waitForFunction(() => !!window.doc.blocks[0].base64);
  const b = (await docOf(page)).blocks[0];
  assert.notEqual(b.file, 'b3.jpg', 'the committed file is never overwritten');
  assert.match(b.file, /^b3-[0-9a-z]+\.jpg$/);
  assert.equal(b.src, undefined);
  const { changes } = await prepareStoredBlocks([b], { slug: 'old', committed: { images: ['b3.jpg'] } });
  assert.deepEqual(changes.map((c) => c.path), ['public/images/posts/old/' + b.file]);

  await setDoc(page, [{ id: 'b1', type: 'embed', provider: '', videoId: '', src: '', poster: '', title: '', caption: '' },
    { id: 'b2', type: 'embed', provider: '', videoId: '', src: '', poster: '', title: '', caption: '' }]);
  await card(page, 0).getByLabel('Video URL').fill('http://cdn.example.org/clip.mp4');
  await card(page, 1).getByLabel('Video URL').fill('http://cdn.example.org/two.webm');
  await card(page, 1).getByLabel('Video URL').fill('http://cdn.example.org/three.webm');
  const d = await docOf(page);
  assert.deepEqual(d.blocks.map((x) => [x.provider, x.src]), [['video', 'https://cdn.example.org/clip.mp4'], ['video', 'https://cdn.example.org/three.webm']]);
  assert.equal(await card(page, 0).getByLabel('Video URL').inputValue(), 'https://cdn.example.org/clip.mp4');
  assert.deepEqual((await toastsShown(page)).filter((s) => s.startsWith('Upgraded')), ['Upgraded to https:// — an http:// video is blocked on your published blog'], 'once per editor');
  await card(page, 1).getByLabel('Video URL').fill('not a video');
  await card(page, 1).locator('.be-embed-preview .msg.err').waitFor();
  assert.equal(await card(page, 1).locator('.be-embed-preview').textContent(), 'Paste a YouTube, Vimeo, or direct video (.mp4) URL.');
  await card(page, 1).locator('.be-layout summary').click();
  await card(page, 1).locator('.seg button', { hasText: 'Short' }).click();
  assert.equal((await docOf(page)).blocks[1].heightCap, 'short');
  await card(page, 1).locator('.seg button', { hasText: 'Auto' }).click();
  assert.equal('heightCap' in (await docOf(page)).blocks[1], false, 'auto deletes the field');
});

test('a typed video address loads its player once: when typing pauses, or at once on Enter or leaving the field', async (t) => {
  const page = await openEditor(t, env);
  await pick(page, 'embed');
  const field = card(page, 1).getByLabel('Video URL');
  await field.click();
  // every player frame the page ever makes, by address
  await page.evaluate(() => {
    window.__players = [];
    new MutationObserver((list) => {
      for (const m of list) for (const n of m.addedNodes) if (n.querySelector?.('iframe')) window.__players.push(n.querySelector('iframe').src);
    }).observe(document.getElementById('blockList'), { childList: true, subtree: true });
  });
  const players = () => page.evaluate(() => window.__players.slice());
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  await page.keyboard.type('https://youtu.be/dQw4w9WgXcQ');
  assert.deepEqual(await players(), [], 'nothing loads while the address is typed');
  assert.equal((await docOf(page)).blocks[1].videoId, 'dQw4w9WgXcQ', 'the block has the address at once');
  await page.clock.runFor(1000);
  await page.waitForFunction(() => window.__players.length > 0);
  assert.deepEqual(await players(), ['https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ']);

  await field.fill('');
  await page.keyboard.type('https://vimeo.com/76979871');
  await page.keyboard.press('Enter');
  assert.equal(await card(page, 1).locator('iframe').getAttribute('src'), 'https://player.vimeo.com/video/76979871', 'Enter loads it');
  await page.keyboard.type('2');
  await card(page, 1).getByLabel('Title (optional)').click();
  assert.equal(await card(page, 1).locator('iframe').getAttribute('src'), 'https://player.vimeo.com/video/769798712', 'leaving the field loads it');
  assert.deepEqual(await players(), ['https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ', 'https://player.vimeo.com/video/76979871', 'https://player.vimeo.com/video/769798712'],
    'one player per settled address');
});

test('sidecar values reach the page only as text and attributes, never as markup', async (t) => {
  const page = await openEditor(t, env);
  const evil = '"><img src=x onerror="window.__pwned=1">';
  await setDoc(page, [
    { id: 'b1', type: 'gallery', images: [{ file: evil, alt: evil }] },
    { id: 'b2', type: 'embed', provider: 'youtube', videoId: 'x" onload="window.__pwned=1', src: '', title: evil },
    { id: 'b3', type: 'embed', provider: 'video', src: 'javascript:window.__pwned=1', poster: evil },
    { id: 'b4', type: 'image', url: 'javascript:window.__pwned=1', alt: evil, caption: evil },
    { id: 'b5', type: 'table', header: [evil], rows: [[evil]] },
    { id: 'b6', type: 'heading', level: '"><b>', text: evil },
    { id: 'b7', type: 'quote', html: '<img src=x onerror="window.__pwned=1">q', cite: evil },
    { id: 'b8', type: 'text', html: '<a href="javascript:window.__pwned=1">l</a><script>window.__pwned=1</script>t' },
    { id: 'b9', type: 'video', url: 'javascript:window.__pwned=1', poster: evil },
    { id: 'b10', type: 'figure', svg: '<svg xmlns="http://www.w3.org/2000/svg"><script>window.__pwned=1</script></svg>', alt: evil },
    { id: 'b11', type: '<img src=x onerror="window.__pwned=1">' },
    { id: 'b12', type: 'raw', content: evil },
  ]);
  // the quote's <img src=x> has loaded or failed: a handler left on it would have run
  await pastImageLoad(page, 'x');
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.locator('#blockList [onerror], #blockList [onload], #blockList script').count(), 0);
  assert.equal(await page.locator('#blockList img[src="x"]').count(), 1, 'only the quote\'s own image, its handler gone');
  assert.equal(await card(page, 6).locator('.be-quote-ce img[src="x"]').count(), 1);
  assert.equal(await page.locator('#blockList [href^="javascript"], #blockList [src^="javascript"]').count(), 0);
  assert.equal(await page.locator('#blockList iframe').count(), 0, 'an id that is no id gives no player');
  assert.equal(await card(page, 0).locator('.gal-file').textContent(), '🖼 ' + evil);
  assert.equal(await card(page, 10).textContent().then((s) => s.includes('[<img src=x onerror="window.__pwned=1"> block]')), true);
  assert.equal(await card(page, 5).locator('.be-h-text').inputValue(), evil);
});
