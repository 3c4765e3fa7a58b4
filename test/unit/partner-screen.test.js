// The Partner screen's rules, apart from the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  PT_STARTERS, blogHost, bubblesOf, isSendKey, offersSettings, plainText, previewDocument, publishTitle, refusalText, undoTarget,
} from '../../app/ui/partner/model.js';

test('the quick-starts are fill-ins: each text ends where the author carries on', () => {
  assert.deepEqual(PT_STARTERS.map((s) => [s.label, s.text]), [
    ['Turn my rough notes into a post', 'Help me turn these rough notes into a post:\n\n'],
    ['Draft a post about…', 'Draft a post about '],
    ['Tighten this paragraph', 'Tighten this paragraph and keep my voice:\n\n'],
    ['Explain a study I paste in', 'Here is a paper abstract — turn it into a clear post for a general audience:\n\n'],
    ['Add an interactive to the draft', 'Add an interactive that '],
  ]);
});

test('the preview document holds the stylesheet inline and the post in the blog’s article frame', () => {
  const page = previewDocument('<p>Hi</p>', 'p{color:red}</style><script>x</script>');
  assert.match(page, /^<!doctype html>/);
  assert.ok(page.includes('<body><article data-post-theme="dark"><div class="pv-frame"><div class="article-body"><p>Hi</p></div></div></article></body>'));
  assert.equal(page.match(/<\/style/gi).length, 1, 'the stylesheet cannot close its own element');
  assert.equal(plainText('<h2>Title</h2>\n<p>One  <b>two</b></p>'), 'Title One two');
});

test('the Publish question names the blog’s host, or "your blog"', () => {
  for (const [address, host] of [
    ['https://ann.example.org/blog/', 'ann.example.org'], ['ann.example.org', 'ann.example.org'], ['http://localhost:4321', 'localhost'],
    ['', 'your blog'], [null, 'your blog'], ['https://', 'your blog'], ['not a host name', 'your blog'],
  ]) assert.equal(blogHost(address), host, String(address));
  assert.equal(publishTitle('https://ann.example.org'), 'Publish this post to ann.example.org now?');
});

test('Undo goes one version back and never below the first', () => {
  assert.deepEqual([0, undefined, 1, 2, 5].map(undoTarget), [null, null, null, 1, 4]);
});

test('a stored conversation, a refusal and the send keys', () => {
  assert.deepEqual(bubblesOf([{ role: 'user', content: 'Hi' }, { role: 'system', content: 'x' }, { role: 'assistant', content: 'Hello' }, null]),
    [{ mine: true, text: 'Hi' }, { mine: false, text: 'Hello' }]);
  assert.equal(bubblesOf(undefined).length, 0);
  assert.equal(refusalText([{ message: 'Title is required.' }, { message: 'The post has no content blocks.' }]), 'Title is required.; The post has no content blocks.');
  assert.equal(refusalText([]), 'This post can’t be published yet.');
  assert.deepEqual([{ code: 'AI_NO_KEY', message: 'x' }, { message: 'Authentication failed — fix it in Settings.' }, { message: 'Timed out' }, null].map(offersSettings),
    [true, true, false, false]);
  const key = (o) => ({ key: 'Enter', metaKey: false, ctrlKey: false, altKey: false, shiftKey: false, ...o });
  assert.deepEqual([key({ metaKey: true }), key({ ctrlKey: true }), key({}), key({ ctrlKey: true, shiftKey: true }), key({ key: 'a', ctrlKey: true })].map(isSendKey),
    [true, true, false, false, false]);
});
