// Script, style and frame contents are never text: every road that makes text from a block's HTML
// (the post body, the preview, prompts, checks, counts, excerpts, announcements) leaves them out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serialiseBlocks } from '../../src/lib/blocks/codec.js';
import { renderPreviewHtml } from '../../src/lib/blocks/preview.js';
import { docPlainText } from '../../src/lib/studio/docText.js';
import { bodyText as checkText } from '../../src/lib/prepublish.js';
import { dropHidden, shownText } from '../../src/lib/shownMarkup.js';
import { focusMeter, htmlText, isBlankHtml, wordCount } from '../../app/ui/editor/model.js';
import { firstSnippet } from '../../app/ui/editor/companions/railModel.js';
import { bodyText as readingText } from '../../app/ui/editor/companions/readability.js';
import { previewDocument } from '../../app/ui/editor/companions/preview.js';
import { chatHtmlToText } from '../../app/ui/editor/chat/chatModel.js';
import { docToText } from '../../app/ui/lib/postText.js';
import { firstTextSnippet } from '../../app/ui/editor/session/sessionModel.js';
import { plainText as partnerText } from '../../app/ui/partner/model.js';

// What a writing-partner answer or a document import left in a block, and what a reader sees of it.
const FIXTURES = [
  ['<p>The kiln ticks.</p><script>trackVisit("kiln")</script>', 'The kiln ticks.', 'trackVisit'],
  ['Glaze <style>.x{color:red}</style> runs', 'Glaze runs', 'color:red'],
  ['Watch the firing <iframe src="https://example.com/live">Frames are off</iframe> tonight.', 'Watch the firing tonight.', 'Frames are off'],
  ['Ash <SCRIPT type="module">import("x")</script > settles <style media="print">p{}</style>slowly.', 'Ash settles slowly.', 'import('],
  ['Cone six <!-- <script>note()</script> --> holds.', 'Cone six holds.', 'note()'],
];

const squash = (s) => String(s).replace(/\s+/g, ' ').trim();
const text = (html) => ({ blocks: [{ type: 'text', html }] });

// Each road from a text or quote block's HTML to text.
const ROADS = [
  ['the post body of a text block', (html) => serialiseBlocks([{ type: 'text', html }])],
  ['the post body of a quote block', (html) => serialiseBlocks([{ type: 'quote', html, cite: '' }]).replace(/^> /gm, '')],
  ['the live preview', (html) => renderPreviewHtml([{ type: 'text', html }, { type: 'quote', html }])],
  ['the prompt text the AI reads', (html) => docPlainText(text(html))],
  ['the pre-publish reading text', (html) => checkText([{ type: 'text', html }])],
  ['the editor’s text of a block', (html) => htmlText(html)],
  ['the readability text', (html) => readingText([{ type: 'quote', html }])],
  ['the share preview’s excerpt', (html) => firstSnippet([{ type: 'text', html }], 'Title')],
  ['the published description’s stand-in', (html) => firstTextSnippet(text(html))],
  ['the compose bar', (html) => chatHtmlToText(html)],
  ['the announcement', (html) => docToText(text(html))],
  ['the Partner screen’s announcement', (html) => partnerText(renderPreviewHtml([{ type: 'raw', content: html }]))],
  ['the shared reader', (html) => shownText(html)],
];

test('no road from a block’s HTML to text shows what a script, style or frame holds', () => {
  for (const [name, road] of ROADS) {
    for (const [html, shown, hidden] of FIXTURES) {
      const out = String(road(html));
      assert.ok(!out.includes(hidden), name + ' shows ' + hidden + ' of ' + html + ': ' + out);
      assert.ok(!/<(?:script|style|iframe)\b/i.test(out), name + ' keeps the element of ' + html + ': ' + out);
      for (const word of shown.split(' ')) assert.ok(out.includes(word), name + ' loses ' + word + ' of ' + html + ': ' + out);
    }
  }
});

test('the post body of a block holding hidden elements is its visible text exactly', () => {
  assert.equal(serialiseBlocks([{ type: 'text', html: FIXTURES[0][0] }]), 'The kiln ticks.\n');
  assert.equal(serialiseBlocks([{ type: 'text', html: FIXTURES[1][0] }]), 'Glaze runs\n');
  assert.equal(serialiseBlocks([{ type: 'text', html: '<script>only()</script>' }]), '\n', 'nothing to publish is an empty body');
});

test('counts and blank checks leave out what no reader sees', () => {
  const script = 'Fire slowly. <script>' + 'var glaze = cone + six; '.repeat(60) + '</script>';
  assert.equal(wordCount([{ type: 'text', html: script }]).words, 2);
  assert.equal(focusMeter([{ type: 'text', html: script }]), '2 words · 1 min read');
  assert.equal(isBlankHtml('<style>p{color:red}</style>'), true);
  assert.equal(isBlankHtml('<p>Kiln</p><style>p{}</style>'), false);
  // a playground's script and style in the preview are not reading time
  const playground = '<div class="playground"><style>' + '.pg{color:red} '.repeat(300) + '</style><p>Drag the slider.</p><script>' + 'tick(); '.repeat(500) + '</script></div>';
  assert.match(previewDocument(playground, 'dark', 'Kiln log', ''), /<div class="pv-meta">1 min read<\/div>/);
});

test('the shared reader: elements end at their own closing tag, a quoted ">" stays inside its tag, an unclosed one hides the rest', () => {
  const cases = [
    ['a<script>if (x < y) "</p>"</script>b', 'ab'],
    ['<a title="<script>">kiln</a> log', '<a title="<script>">kiln</a> log'],
    ['before<style>never closed <p>after</p>', 'before'],
    ['x<scripts>y</scripts>z', 'x<scripts>y</scripts>z'],
    ['<embed src="/kiln.swf">Kiln', 'Kiln'],
    ['no markup & no tags', 'no markup & no tags'],
    ['<object data="/kiln.svg">Kiln diagram</object>', '<object data="/kiln.svg">Kiln diagram</object>'],
    ['<a title="a>b">kiln</a><script>x</script>', '<a title="a>b">kiln</a>'],
  ];
  for (const [html, out] of cases) assert.equal(dropHidden(html), out, html);
  assert.equal(shownText('Fish &amp; chips&nbsp;<b>tonight</b>'), 'Fish & chips tonight');
  assert.equal(shownText('<a title="x > y">Cone</a>&#32;six<br>ten &unknown; <i'), 'Cone six ten &unknown;');
});

test('the preview writes a text block with a script as its visible text only', () => {
  assert.equal(renderPreviewHtml([{ type: 'text', html: FIXTURES[0][0] }]), '<p>The kiln ticks.</p>');
  assert.equal(squash(renderPreviewHtml([{ type: 'quote', html: FIXTURES[1][0], cite: 'Ana' }])), '<blockquote>Glaze runs<cite>— Ana</cite></blockquote>');
});
