// What reaches a text block from outside: pasted rich text reduced to the inline subset after the
// sanitiser, the page's sanitiser wrapper, the key map's decisions and replaced image names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import { paragraphsOf, inlineOf } from '../../app/ui/editor/blocks/inlineHtml.js';
import { makeSanitiseHtml } from '../../app/ui/editor/blocks/paste.js';
import { keyAction, isField } from '../../app/ui/editor/commands/keys.js';
import { freshImageName } from '../../app/ui/editor/blocks/media.js';
import { isUnsafeFileName } from '../../src/lib/blocks/codec.js';

const { window } = new JSDOM('<!doctype html><body></body>');
const doc = window.document;
const fallback = makeSanitiseHtml({});
const opts = { doc, sanitise: fallback };

test('pasted rich text keeps bold, italic, code and safe links, one entry per paragraph', () => {
  const html = '<meta charset="utf-8"><h2 style="color:red">Title <b>x</b></h2><p>One <b>bold</b> and <span style="font-weight:700">styled</span>'
    + ' <i>it</i> <code>a &lt; b</code> <a href="https://x.org/?a=1&amp;b=2" onclick="steal()">link</a></p><p><br></p><ul><li>item</li></ul>';
  assert.deepEqual(paragraphsOf(html, opts), [
    { heading: 2, html: 'Title <strong>x</strong>' },
    { heading: 0, html: 'One <strong>bold</strong> and styled <em>it</em> <code>a &lt; b</code> <a href="https://x.org/?a=1&amp;b=2">link</a>' },
    { heading: 0, html: 'item' },
  ]);
});

test('scripts, handlers, frames, images and script links never survive a paste', () => {
  const hostile = '<img src=x onerror="alert(1)"><script>alert(2)</script><iframe src="https://evil.org"></iframe>'
    + '<a href="javascript:alert(3)">js</a> <a href="JaVa&#x09;script:alert(4)">js2</a> <svg><use href="#x"/></svg>'
    + '<style>body{display:none}</style><form><button formaction="https://evil.org">b</button></form>plain';
  for (const sanitise of [fallback, (s) => s]) {
    const out = inlineOf(hostile, { doc, sanitise });
    assert.doesNotMatch(out, /<(?!\/?(?:strong|em|code|a)\b)/, out);
    assert.doesNotMatch(out, /onerror|onclick|javascript|script|iframe|href="#/i, out);
    assert.match(out, /plain$/);
  }
});

test('the page sanitiser: the engine handle first, the same rules without it, never a throw', () => {
  assert.equal(makeSanitiseHtml({ __studioSanitise: (s) => '[' + s + ']' })('<b>x</b>'), '[<b>x</b>]');
  const broken = makeSanitiseHtml({ __studioSanitise: () => { throw new Error('boom'); } });
  assert.equal(broken('<img src=x onerror=alert(1)>'), '<img src=x>');
  assert.equal(fallback(null), '');
  assert.equal(fallback('<sup class="fn-ref" data-fn="c1">1</sup>'), '<sup class="fn-ref" data-fn="c1">1</sup>');
});

test('key map: palette and focus anywhere, undo only outside fields, Escape', () => {
  const k = (key, mods = {}) => ({ key, metaKey: false, ctrlKey: false, shiftKey: false, altKey: false, ...mods });
  const out = { editorShown: true, inField: false };
  assert.equal(keyAction(k('k', { metaKey: true }), { editorShown: false }), 'palette');
  assert.equal(keyAction(k('K', { ctrlKey: true, shiftKey: true }), out), null);
  assert.equal(keyAction(k('F', { ctrlKey: true, shiftKey: true }), { editorShown: false }), 'focus');
  assert.equal(keyAction(k('z', { metaKey: true }), out), 'undo');
  assert.equal(keyAction(k('Z', { metaKey: true, shiftKey: true }), out), 'redo');
  assert.equal(keyAction(k('z', { ctrlKey: true }), { editorShown: true, inField: true }), null, 'typing keeps the browser undo');
  assert.equal(keyAction(k('z', { ctrlKey: true }), { editorShown: false, inField: false }), null);
  assert.equal(keyAction(k('ArrowUp', { ctrlKey: true, shiftKey: true }), out), 'moveUp');
  assert.equal(keyAction(k('Escape'), out), 'escape');
  assert.equal(keyAction(k('a'), out), null);
  assert.equal(isField(doc.createElement('textarea')), true);
  assert.equal(isField(doc.createElement('button')), false);
});

test('a replaced image gets a name no earlier version used, and a safe one', () => {
  const a = freshImageName('b3', 1700000000000);
  const b = freshImageName('b3', 1700000000000);
  assert.notEqual(a, 'b3.jpg');
  assert.notEqual(a, b);
  assert.match(a, /^b3-[0-9a-z]+\.jpg$/);
  assert.equal(isUnsafeFileName(a), false);
});

test('a large markdown paste splits only at blank lines outside fenced code', async () => {
  const { markdownParts } = await import('../../app/ui/editor/blocks/pasteParts.js');
  const para = (i) => 'Day ' + i + ': up at five, over the col by nine.';
  const fence = '```\n' + 'let x = 1;\n\nlet y = 2;\n'.repeat(4) + '```';
  const text = [para(1), para(2), fence, para(3), '', para(4)].join('\n\n');
  const parts = markdownParts(text, 40);
  assert.equal(parts.join('\n\n'), text, 'nothing lost or reordered');
  assert.ok(parts.length >= 3);
  assert.equal(parts.filter((p) => p.includes('```')).length, 1, 'the fenced block stays whole');
  assert.ok(parts.every((p) => p.trim()));
});

test('a large markdown paste whose links and notes name definitions elsewhere keeps every link and note', async () => {
  const { markdownParts, LARGE_PASTE } = await import('../../app/ui/editor/blocks/pasteParts.js');
  const { blocksFromMarkdown } = await import('../../src/lib/blocks/markdown.js');
  const { serialiseBlocks } = await import('../../src/lib/blocks/codec.js');
  const MarkdownIt = (await import('markdown-it')).default;
  const footnote = (await import('markdown-it-footnote')).default;
  const md = new MarkdownIt({ html: true }).use(footnote);
  // a long chapter as a converter writes it: reference links throughout, the notes at the end
  const para = (i) => 'Day ' + i + ' on the ridge, see [the log][log' + (i % 3) + ']' + (i % 40 ? '' : '[^d' + i + ']') + '. ' + 'Ash fell all day. '.repeat(30);
  const days = Array.from({ length: 600 }, (_, i) => para(i));
  const notes = Array.from({ length: 15 }, (_, i) => '[^d' + i * 40 + ']: Note on day ' + i * 40 + '.');
  const refs = [0, 1, 2].map((i) => '[log' + i + ']: https://example.org/log/' + i);
  const text = [...days, notes.join('\n'), refs.join('\n')].join('\n\n');
  assert.ok(text.length > LARGE_PASTE);
  const out = md.render(serialiseBlocks(markdownParts(text).flatMap((part) => blocksFromMarkdown(part).blocks)));
  assert.equal((out.match(/<a href="https:\/\/example\.org\/log\//g) || []).length, 600, 'every reference link');
  for (const n of notes) assert.ok(out.includes(n.replace(/^\[\^d\d+\]: /, '')), n);
  assert.doesNotMatch(out, /\[\^d\d+\]/, 'no note mark left as text');

  const plain = [...days.map((d) => d.replace(/\[\^d\d+\]|\[log\d\]/g, '')), 'The end.'].join('\n\n');
  assert.ok(markdownParts(plain).length > 1, 'a text without definitions is still cut into parts');
});
