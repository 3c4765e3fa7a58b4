// The key map, focus and Escape, the formatting bar and links, type-to-convert, line breaks and
// paste in Chromium, and the accessibility of the editor's surfaces.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from '../support/browser.js';
import { startGithubStandin } from '../support/github-standin.js';
import { axeFindings } from '../support/axe.js';
import { POSTS, barTool, bodyOf, card, docOf, openApp, openEditor, pastPageTimers, pick, postFiles, setDoc, typesOf } from '../support/editor-page.js';
import { animationsDone, pastImageLoad } from '../support/page-waits.js';
import { waitToast, wholeText } from '../support/toasts.js';

const env = {};
before(async () => {
  [env.server, env.browser, env.github] = await Promise.all([
    serveDist(), launchBrowser(), startGithubStandin({ owner: 'author', repo: 'blog', files: postFiles() }),
  ]);
});
after(async () => {
  await env.browser?.close();
  await Promise.all([env.server?.close(), env.github?.close()]);
});

const active = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.className || document.activeElement?.tagName);
const shown = (page, sel) => page.locator(sel).isVisible();

// A real paste from the system clipboard.
async function clipboardPaste(page, { text, html }) {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: env.server.url });
  await page.evaluate(async ([t, hm]) => {
    const parts = { 'text/plain': new Blob([t], { type: 'text/plain' }) };
    if (hm) parts['text/html'] = new Blob([hm], { type: 'text/html' });
    await navigator.clipboard.write([new ClipboardItem(parts)]);
  }, [text, html]);
  await page.keyboard.press('Control+v');
}

// Selects the last `n` characters typed before the caret.
async function selectBack(page, n) {
  await page.keyboard.down('Shift');
  for (let i = 0; i < n; i += 1) await page.keyboard.press('ArrowLeft');
  await page.keyboard.up('Shift');
}

test('the palette: Cmd+K on any screen, keys inside it, focus handed back, Escape closes only it', async (t) => {
  const page = await openApp(t, env);
  await page.keyboard.press('Control+k');
  await page.waitForSelector('.cmdk-overlay:not([hidden])');
  assert.equal(await active(page), 'cmdkInput', 'opens from Home, loading the editor chunk');
  await page.keyboard.type('go posts');
  assert.equal(await page.locator('.cmdk-row.on .cmdk-label').textContent(), 'Go to Posts');
  await page.keyboard.press('Enter');
  assert.equal(await shown(page, '.cmdk-overlay'), false);
  assert.equal(await page.evaluate(() => document.querySelector('#app section.view.on').id), 'v-posts');

  await page.click('#nav [data-section="write"]');
  await page.click('#newPostBtn');
  await page.click('.tp-card[data-template="blank"]');
  // the new post's block takes the focus on the next frame
  await page.locator('#blockList .be-ce:focus').waitFor();
  await page.keyboard.type('Body');
  await page.keyboard.press('Control+k');
  const labels = await page.locator('.cmdk-group').allTextContents();
  assert.deepEqual(labels, ['Actions', 'Navigate', 'Editor', 'Jump to post'], 'one heading per group, the posts seen last at the end');
  await page.keyboard.press('Tab');
  assert.equal(await page.locator('.cmdk-row.on .cmdk-label').textContent(), 'Goblin mode', 'the next row: Goblin mode, offered on every screen');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.locator('.cmdk-row.on .cmdk-label').textContent(), await page.locator('.cmdk-row .cmdk-label').last().textContent(), 'cyclic');
  assert.equal(await page.locator('#cmdkInput').getAttribute('aria-activedescendant'), await page.locator('.cmdk-row.on').getAttribute('id'));
  await page.keyboard.type('qqqzzz');
  assert.equal(await page.locator('.cmdk-list').textContent(), 'No matches');
  await page.keyboard.press('Control+k');
  assert.equal(await shown(page, '.cmdk-overlay'), false, 'Cmd+K closes it');
  assert.equal(await active(page), 'be-ce', 'focus back in the text block');

  // Escape closes only the palette, even in focus mode
  await page.keyboard.press('Control+Shift+f');
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), true);
  await page.keyboard.press('Control+k');
  await page.keyboard.press('Escape');
  assert.equal(await shown(page, '.cmdk-overlay'), false);
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), false, 'a second Escape leaves focus mode');
});

// Rows drawn as highlighted (a tinted background), whatever marks them.
const lit = (page, rows) => page.locator(rows).evaluateAll((els) => els.filter((el) => getComputedStyle(el).backgroundColor !== 'rgba(0, 0, 0, 0)')
  .map((el) => el.textContent));

test('the palette and the slash menu show one highlight: the pointer moves it and the arrow keys carry on from there', async (t) => {
  const page = await openEditor(t, env);
  await page.keyboard.press('Control+k');
  await page.waitForSelector('.cmdk-overlay:not([hidden])');
  const rows = page.locator('.cmdk-row');
  const third = await rows.nth(3).textContent();
  await rows.nth(3).hover();
  assert.deepEqual(await lit(page, '.cmdk-row'), [third], 'the hovered row is the one highlight');
  assert.equal(await page.getAttribute('#cmdkInput', 'aria-activedescendant'), await rows.nth(3).getAttribute('id'));
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await lit(page, '.cmdk-row'), [await rows.nth(4).textContent()], 'the pointer still rests on the row above');
  await page.keyboard.press('Escape');

  await setDoc(page, [{ id: 'b1', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.type('/');
  await page.locator('#slashMenu .sm-row').nth(2).hover();
  await page.keyboard.press('ArrowDown');
  assert.deepEqual(await lit(page, '#slashMenu .sm-row'), ['Divider']);
  await page.keyboard.press('Enter');
  assert.deepEqual(await typesOf(page), ['divider'], 'Enter takes the one highlighted row');
});

test('focus mode, Escape through sheets and menus, Tab held in an open sheet', async (t) => {
  const page = await openEditor(t, env, { width: 1280 });
  await page.keyboard.type('one two three');
  await barTool(page, 'focusBtn');
  assert.equal(await page.locator('#focusMeter').textContent(), '3 words · 1 min read');
  assert.equal(await shown(page, '#focusExitBtn'), true);
  assert.equal(await shown(page, '#cmdkBtn'), false, 'the bar keeps only back, exit and the rough-draft toggle');
  await waitToast(page, wholeText('Focus mode — Esc to exit'));
  await page.click('#addBlockEnd');
  assert.equal(await shown(page, '#blockPicker'), true);
  await page.keyboard.press('Escape');
  await page.locator('#blockPicker').waitFor({ state: 'hidden' });
  assert.equal(await page.locator('#blockPicker').getAttribute('aria-hidden'), 'true', 'Escape closes the sheet first');
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), true);
  await page.click('#focusExitBtn');
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), false);
  assert.equal(await shown(page, '#focusMeter'), false);

  // focus mode only turns on in the editor
  await page.click('#editorBack');
  await page.keyboard.press('Control+Shift+f');
  assert.equal(await page.evaluate(() => document.body.classList.contains('focus-mode')), false);
  await page.locator('#newPostBtn').focus();
  await page.keyboard.press('Enter');
  await page.waitForSelector('#templatePicker .tp-card');
  // the template sheet holds Tab, and closing it gives the focus back
  const names = [];
  for (let i = 0; i < 12; i += 1) {
    await page.keyboard.press('Tab');
    names.push(await page.evaluate(() => !!document.activeElement.closest('#templatePicker')));
  }
  assert.ok(names.every(Boolean), 'Tab stays in the sheet');
  await page.keyboard.press('Escape');
  await page.locator('#templatePicker').waitFor({ state: 'hidden' });
  assert.equal(await active(page), 'newPostBtn');
  assert.equal(await page.locator('#templatePicker').getAttribute('inert'), '', 'a closed sheet is inert');
});

test('Cmd+S and Cmd+Enter reach the editor session; the arrow keys walk between blocks', async (t) => {
  const page = await openEditor(t, env);
  await setDoc(page, [{ id: 'b1', type: 'heading', level: 2, text: 'Head' }, { id: 'b2', type: 'text', html: 'one' }, { id: 'b3', type: 'text', html: 'two' }]);
  // what the session screen provides, recorded
  await page.evaluate(() => {
    window.__calls = [];
    window.saveDraftNow = () => window.__calls.push('save');
    window.openPrepublishCheck = () => { window.__calls.push('check'); throw Object.assign(new Error('The check could not run'), { status: 500 }); };
  });
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('Control+s');
  await page.keyboard.press('Control+Enter');
  await page.waitForSelector('#errOverlay:not([hidden])');
  assert.equal(await page.locator('#errTitle').textContent(), 'Check failed');
  assert.deepEqual(await page.evaluate(() => window.__calls), ['save', 'check']);
  await page.keyboard.press('Escape');

  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowUp');
  assert.equal(await active(page), 'be-h-text h2');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.type('>');
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.html ?? b.text), ['Head', 'one', '&gt;two'], 'down from the heading, then down out of "one"');
});

test('the toolbar menus list the tools the page has, one open at a time', async (t) => {
  const page = await openEditor(t, env, { width: 1280 });
  await page.keyboard.type('x');
  // the editor's own AI tools fill the AI menu
  assert.deepEqual(await page.locator('#aiMenu .ed-menu-list button').allTextContents(), ['Editor pass', 'Draft a block']);
  await page.evaluate(() => {
    window.__ran = [];
    for (const fn of ['runEditorPass', 'openReferences', 'openSharePreview']) window[fn] = () => window.__ran.push(fn);
  });
  await page.click('#editorBack');
  await page.click('#continuePostBtn');
  assert.deepEqual(await page.locator('#checksMenu .ed-menu-list button').allTextContents(),
    ['References & footnotes', 'Share & SEO preview', 'Pre-publish check', 'Version history']);
  await page.click('#aiMenu .ed-menu-btn');
  assert.equal(await shown(page, '#aiMenu .ed-menu-list'), true);
  await page.click('#checksMenu .ed-menu-btn');
  assert.equal(await shown(page, '#aiMenu .ed-menu-list'), false, 'opening one closes the other');
  await page.keyboard.press('Escape');
  assert.equal(await shown(page, '#checksMenu .ed-menu-list'), false, 'Escape in the toolbar');
  assert.equal(await page.locator('#checksMenu .ed-menu-btn').getAttribute('aria-expanded'), 'false');
  await page.click('#checksMenu .ed-menu-btn');
  await page.click('#checksMenu .ed-menu-list button >> nth=1');
  assert.equal(await shown(page, '#checksMenu .ed-menu-list'), false);
  await page.click('#aiMenu .ed-menu-btn');
  await page.click('#postTitle');
  assert.equal(await shown(page, '#aiMenu .ed-menu-list'), false, 'a click outside closes it');
  assert.deepEqual(await page.evaluate(() => window.__ran), ['openSharePreview']);
});

test('the formatting bar on a selection: bold, italic, inline code, links with the URL rules, post search', async (t) => {
  const page = await openEditor(t, env, { width: 1280 });
  await page.keyboard.type('Make this bold');
  await selectBack(page, 4);
  await page.waitForSelector('#selFmt:not([hidden])');
  const [bar, sel] = await Promise.all([page.locator('#selFmt').boundingBox(), page.evaluate(() => {
    const r = getSelection().getRangeAt(0).getBoundingClientRect();
    return { top: r.top, cx: r.left + r.width / 2 };
  })]);
  assert.ok(bar.y + bar.height <= sel.top - 7 && Math.abs(bar.x + bar.width / 2 - sel.cx) < 2, 'centred above the selection');
  // the page scrolling under the selection, as a late scroll on a busy device: hidden while it moves, back once still
  assert.equal(await page.evaluate(() => {
    document.dispatchEvent(new Event('scroll'));
    return document.getElementById('selFmt').hidden;
  }), true, 'hidden as the page moves');
  await page.waitForSelector('#selFmt:not([hidden])');
  // closed with Escape, the bar stays closed when the page moves: read by a timer due after the bar's own check
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => {
    document.dispatchEvent(new Event('scroll'));
    return new Promise((resolve) => setTimeout(() => requestAnimationFrame(() => resolve(document.getElementById('selFmt').hidden)), 400));
  }), true, 'Escape keeps it closed');
  await page.keyboard.press('End');
  await selectBack(page, 4);
  await page.waitForSelector('#selFmt:not([hidden])');
  await page.click('#selFmt [aria-label="Bold"]');
  assert.equal((await docOf(page)).blocks[0].html, 'Make this <b>bold</b>');
  await page.click('#selFmt [aria-label="Italic"]');
  await page.click('#selFmt [aria-label="Inline code"]');
  assert.match((await docOf(page)).blocks[0].html, /<code>bold<\/code>/);
  await page.click('#selFmt [aria-label="Inline code"]');
  assert.doesNotMatch((await docOf(page)).blocks[0].html, /<code>/, 'a second press unwraps it');

  const link = async (address) => {
    await page.click('#selFmt [aria-label="Link"]');
    await page.locator('.be-linkpop .lp-input').fill(address);
    await page.keyboard.press('Enter');
  };
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.press('End');
  await page.keyboard.type(' and site');
  await selectBack(page, 4);
  await page.waitForSelector('#selFmt:not([hidden])');
  await link('example.org/a');
  assert.match((await docOf(page)).blocks[0].html, /<a href="https:\/\/example\.org\/a">site<\/a>/, 'a bare name gets https');
  await page.keyboard.press('End');
  await page.keyboard.type(' x bad');
  await selectBack(page, 3);
  await page.waitForSelector('#selFmt:not([hidden])');
  await link(' JaVaScript:alert(1)');
  const html = (await docOf(page)).blocks[0].html;
  assert.doesNotMatch(html, /javascript/i);
  assert.match(html, /href="about:blank#blocked">bad</);

  // an existing link: Update and Remove
  await page.locator('.be-ce a', { hasText: 'site' }).dblclick();
  await page.waitForSelector('#selFmt:not([hidden])');
  await page.click('#selFmt [aria-label="Link"]');
  assert.equal(await page.locator('.be-linkpop .lp-input').inputValue(), 'https://example.org/a');
  assert.equal(await page.locator('.be-linkpop .lp-go').textContent(), 'Update');
  await page.click('.be-linkpop .lp-remove');
  assert.doesNotMatch((await docOf(page)).blocks[0].html, /example\.org/);

  // linking to a post: search by title, arrow keys, Enter
  await page.locator('.be-ce').click();
  await page.keyboard.press('End');
  await page.keyboard.type(' trip');
  await selectBack(page, 4);
  await page.waitForSelector('#selFmt:not([hidden])');
  await page.click('#selFmt [aria-label="Link"]');
  await page.click('.be-linkpop .lp-toggle');
  await page.waitForSelector('.lp-hit');
  assert.equal(await page.locator('.lp-hit').count(), POSTS.length);
  assert.match(await page.locator('.lp-hit').nth(1).textContent(), /Draft notes · draft\/blog\/draft-notes\//);
  await page.keyboard.type('alps');
  assert.equal(await page.locator('.lp-hit').count(), 1);
  await page.keyboard.press('Enter');
  assert.match((await docOf(page)).blocks[0].html, /<a href="\/blog\/alps-trip\/">trip<\/a>/);

  // Escape: the link popover first, then the bar
  await page.keyboard.press('End');
  await selectBack(page, 2);
  await page.waitForSelector('#selFmt:not([hidden])');
  await page.click('#selFmt [aria-label="Link"]');
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('.be-linkpop').count(), 0);
  assert.equal(await shown(page, '#selFmt'), true);
  await page.keyboard.press('Escape');
  assert.equal(await shown(page, '#selFmt'), false);

  // never over a heading, a caption or the raw text area
  await pick(page, 'heading');
  await page.keyboard.type('Heading words');
  await selectBack(page, 5);
  // past the bar's quiet time after the selection changed
  await pastPageTimers(page, 300);
  assert.equal(await shown(page, '#selFmt'), false);
});

test('type-to-convert and line breaks: a typed break publishes as the author saw it', async (t) => {
  const page = await openEditor(t, env);
  await page.keyboard.type('## ');
  assert.deepEqual((await docOf(page)).blocks.map((b) => [b.type, b.level, b.text]), [['heading', 3, '']]);
  assert.equal(await active(page), 'be-h-text h3', 'the caret is in the heading field');
  await page.keyboard.type('Tips & tricks');
  await page.keyboard.press('Enter');
  await page.keyboard.type('line one');
  await page.keyboard.press('Enter');
  await page.keyboard.type('line two');
  await page.keyboard.press('Shift+Enter');
  await page.keyboard.type('line three');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.html ?? b.text), ['Tips & tricks', 'line one', 'line two', 'line thr', 'ee']);
  assert.equal(await bodyOf(page), '### Tips &amp; tricks\n\nline one\n\nline two\n\nline thr\n\nee\n');
  assert.equal(await page.locator('#blockList .be-ce div, #blockList .be-ce br').count(), 0, 'no <div> or <br> in any block');
  // Backspace at the start joins with the block above
  await page.keyboard.press('Home');
  await page.keyboard.press('Backspace');
  assert.deepEqual((await docOf(page)).blocks.slice(3).map((b) => b.html), ['line three']);
  await page.keyboard.type('|');
  assert.equal((await docOf(page)).blocks[3].html, 'line thr|ee', 'the caret sits at the join');

  // "#" before existing text keeps it; "---" only converts alone; ">" makes a quote
  await setDoc(page, [{ id: 'b90', type: 'text', html: 'Existing' }, { id: 'b91', type: 'text', html: 'x' }, { id: 'b92', type: 'text', html: 'Said *so* and `a*b*c` [l](https://x.org/_y_)' }]);
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.press('Home');
  await page.keyboard.type('# ');
  await card(page, 1).locator('.be-ce').click();
  await page.keyboard.press('Home');
  await page.keyboard.type('--- ');
  assert.deepEqual(await typesOf(page), ['heading', 'text', 'text']);
  assert.equal((await docOf(page)).blocks[0].text, 'Existing');
  await card(page, 2).locator('.be-ce').click();
  await page.keyboard.press('Home');
  await page.keyboard.type('> ');
  const q = (await docOf(page)).blocks[2];
  assert.equal(q.type, 'quote');
  assert.equal(q.html, 'Said <em>so</em> and <code>a*b*c</code> <a href="https://x.org/_y_">l</a>', 'code spans and link targets stay literal');
  await setDoc(page, [{ id: 'b93', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await page.keyboard.type('--- ');
  assert.deepEqual(await typesOf(page), ['divider']);

  // Enter in a quote: at its end a text block follows, in its middle the quote splits
  await setDoc(page, [{ id: 'b94', type: 'quote', html: 'first half', cite: 'Ada' }]);
  await card(page, 0).locator('.be-quote-ce').click();
  await page.keyboard.press('End');
  for (let i = 0; i < 4; i += 1) await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Enter');
  const d = await docOf(page);
  assert.deepEqual(d.blocks.map((b) => [b.type, b.html, b.cite]), [['quote', 'first ', ''], ['quote', 'half', 'Ada']]);
  assert.equal(await bodyOf(page), '> first\n\n> half\n> — Ada\n');
});

test('pastes are sanitised; markdown becomes blocks with code spans and link targets literal', async (t) => {
  const page = await openEditor(t, env);
  await page.keyboard.type('Start ');
  await clipboardPaste(page, {
    text: 'Rich bold link',
    html: '<meta charset="utf-8"><span style="color:red">Rich</span> <b>bold</b> <img src=x onerror="window.__pwned=1"><script>window.__pwned=2</script>'
      + '<a href="javascript:window.__pwned=3">link</a><iframe src="https://example.org"></iframe>',
  });
  // a pasted <img src=x> let through would have fired its onerror by now
  await pastImageLoad(page, 'x');
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  const nbsp = (h) => h.replace(/&nbsp;/g, ' ');
  assert.equal(nbsp((await docOf(page)).blocks[0].html), 'Start Rich <strong>bold</strong> link');
  assert.equal(await page.locator('#blockList img, #blockList iframe, #blockList script, #blockList [style]').count(), 0);

  // rich text of several paragraphs becomes blocks after this one
  await clipboardPaste(page, { text: 'A\nB', html: '<h1>Big</h1><p>One <i>it</i></p><p>Two</p>' });
  assert.deepEqual((await docOf(page)).blocks.map((b) => [b.type, b.text ?? b.html]), [
    ['text', (await docOf(page)).blocks[0].html], ['heading', 'Big'], ['text', 'One <em>it</em>'], ['text', 'Two']]);

  // plain lines that are not markdown join into the paragraph
  await setDoc(page, [{ id: 'b80', type: 'text', html: '' }]);
  await card(page, 0).locator('.be-ce').click();
  await clipboardPaste(page, { text: 'line one\nline two' });
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.html), ['line one line two']);

  // markdown into an empty block replaces it with the blocks it holds
  await setDoc(page, [{ id: 'b81', type: 'heading', level: 2, text: 'Keep' }, { id: 'b82', type: 'text', html: '' }]);
  await card(page, 1).locator('.be-ce').click();
  await clipboardPaste(page, { text: '# Title\n\nUse `*.txt` files and [docs](https://x.org/a_b*c*) *now*\n\n- one\n- two <b onclick="x()">b</b>\n\n> quoted\n> — Ada' });
  await page.waitForFunction(() => window.doc.blocks.length > 2);
  const blocks = (await docOf(page)).blocks;
  assert.deepEqual(blocks.map((b) => b.type), ['heading', 'heading', 'text', 'raw', 'quote']);
  assert.equal(blocks[2].html, 'Use <code>*.txt</code> files and <a href="https://x.org/a_b*c*">docs</a> <em>now</em>');
  assert.doesNotMatch(blocks[3].content, /<b onclick/, 'typed markup stays text');
  assert.equal(blocks[4].cite, 'Ada');
  assert.ok(blocks.every((b) => /^b\d+$/.test(b.id)));
  await waitToast(page, wholeText('Imported 4 blocks'));
  assert.match(await bodyOf(page), /Use `\*\.txt` files and \[docs\]\(https:\/\/x\.org\/a_b\*c\*\) \*now\*/);

  // the markdown import sheet
  await page.click('#importMdBtn');
  await page.click('#mdImportSheet .btn');
  assert.equal(await page.locator('#mdImportMsg').textContent(), 'Paste some Markdown first.');
  await page.locator('#mdImportSheet textarea').fill('## Added\n\nText');
  await page.click('#mdImportSheet .btn');
  await page.waitForSelector('#mdImportSheet', { state: 'hidden' });
  assert.ok((await typesOf(page)).length >= 7);
});

// A long travel journal as a web page holds it: about 370 KB, a heading every ten days, and markup the sanitiser drops.
function journal(days = 80) {
  const day = (i) => 'Day ' + (i + 1) + '. We left the hut before dawn, <b>crampons</b> clicking on the frozen path, and watched the light come up over the ridge. '
    .repeat(36) + '<img src="x" onerror="window.__pwned=1"><span style="color:red">Last line of day ' + (i + 1) + '.</span>';
  let html = '<html><body><script>window.__pwned=2</script><article><h1>Ten days on the high route</h1>';
  const text = ['Ten days on the high route'];
  for (let i = 0; i < days; i += 1) {
    if (i % 10 === 9) { html += '<h2>Stage ' + (i + 1) + '</h2>'; text.push('Stage ' + (i + 1)); }
    html += '<p>' + day(i) + '</p>';
    text.push('Day ' + (i + 1) + '.');
  }
  return { html: html + '</article></body></html>', text: text.join('\n'), blocks: 1 + Math.floor(days / 10) + days };
}

test('a large paste lands whole and cleaned, as one undo step, with the page answering while it is cleaned', async (t) => {
  const page = await openEditor(t, env);
  await page.keyboard.type('Notes');
  const big = journal();
  assert.ok(big.html.length > 300000);
  // in the page: a frame asked for and a task loop started as the paste arrives, each counted until the blocks land
  await page.evaluate(() => {
    const seen = { frame: null, tasks: 0, landed: false };
    window.__seen = seen;
    new MutationObserver((_, obs) => {
      if (window.doc.blocks.length > 2) { seen.landed = true; obs.disconnect(); }
    }).observe(document.getElementById('blockList'), { childList: true });
    document.addEventListener('paste', () => {
      requestAnimationFrame(() => { seen.frame = { landed: seen.landed, status: document.getElementById('edWork')?.textContent || '' }; });
      const task = () => { if (!seen.landed) { seen.tasks += 1; setTimeout(task, 0); } };
      setTimeout(task, 0);
    }, { capture: true, once: true });
  });
  await clipboardPaste(page, big);
  await page.waitForFunction(() => window.__seen.landed);
  const seen = await page.evaluate(() => window.__seen);
  assert.equal(seen.frame?.landed, false, 'a frame was painted before the paste finished');
  assert.match(seen.frame.status, /^Cleaning the pasted text/);
  assert.ok(seen.tasks >= 3, 'other tasks ran between the parts: ' + seen.tasks);

  const blocks = (await docOf(page)).blocks;
  assert.equal(blocks.length, 1 + big.blocks);
  assert.deepEqual(blocks.slice(0, 3).map((b) => b.type), ['text', 'heading', 'text']);
  assert.equal(blocks[1].text, 'Ten days on the high route');
  assert.match(blocks.at(-1).html, /^Day 80\. We left the hut.*<strong>crampons<\/strong>.*Last line of day 80\.$/);
  assert.equal(blocks.filter((b) => b.type === 'heading').length, 9);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.doesNotMatch(JSON.stringify(blocks), /<img|<script|<span|onerror/);
  assert.equal(await page.locator('#edWork').textContent(), 'Pasted 89 blocks.');
  assert.equal(await page.locator('#edWork').getAttribute('role'), 'status');

  await page.keyboard.press('Control+z');
  assert.deepEqual((await docOf(page)).blocks.map((b) => b.html), ['Notes'], 'one step takes the whole paste back');
});

test('no serious or critical accessibility finding in the editor, the picker, the palette and the slash menu', async (t) => {
  for (const dark of [false, true]) {
    const page = await openEditor(t, env, { width: 1280, dark });
    await setDoc(page, [
      { id: 'b1', type: 'heading', level: 2, text: 'Heading' }, { id: 'b2', type: 'text', html: 'Text with <a href="/x">a link</a>' },
      { id: 'b3', type: 'quote', html: 'Quote', cite: 'Ada' }, { id: 'b4', type: 'divider' }, { id: 'b5', type: 'raw', content: '<p>raw</p>' },
      { id: 'b6', type: 'image' }, { id: 'b7', type: 'image', url: '/images/posts/a/b.jpg', alt: 'A', caption: '' },
      { id: 'b8', type: 'gallery', images: [{ file: 'g.jpg', alt: '' }] }, { id: 'b9', type: 'embed', provider: 'video', src: '/videos/a.mp4' },
      { id: 'b10', type: 'table', header: ['A', 'B'], rows: [['1', '2']] }, { id: 'b11', type: 'video' }, { id: 'b12', type: 'playground' }, { id: 'b13', type: 'figure' },
    ]);
    await page.click('#blockList .block:nth-child(4) .htag');
    assert.deepEqual(await axeFindings(page, { include: '#v-editor' }), [], dark ? 'dark' : 'light');
    await page.click('#addBlockEnd');
    assert.deepEqual(await axeFindings(page, { include: '#blockPicker' }), []);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+k');
    await page.locator('.cmdk-overlay').waitFor();
    await animationsDone(page); // past its rise-and-fade
    assert.deepEqual(await axeFindings(page, { include: '.cmdk-overlay' }), []);
    await page.keyboard.press('Escape');
    await setDoc(page, [{ id: 'b20', type: 'text', html: '' }]);
    await card(page, 0).locator('.be-ce').click();
    await page.keyboard.type('/');
    assert.deepEqual(await axeFindings(page, { include: '#slashMenu' }), []);
  }
});
