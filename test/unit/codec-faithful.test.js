// The body the blog renders shows what the editor shows: line-start markers, heading text, code with
// blank lines inside HTML, and blocks read from a published body written back while unedited.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import MarkdownIt from 'markdown-it';
import { serialiseBlock, serialiseBlocks, guardIsland, sourceFingerprint } from '../../src/lib/blocks/codec.js';
import { visibleText } from '../../src/lib/blocks/visibleText.js';

const md = new MarkdownIt({ html: true });
const BLOCK_MARKUP = /<(?:ul|ol|h\d|hr|pre|blockquote|table)\b/;

test('a text or quote line that reads as a block marker is escaped, other lines are left alone', () => {
  const cases = [
    ['- not a list', '\\- not a list'],
    ['+ plus', '\\+ plus'],
    ['* star', '\\* star'],
    ['1. first', '1\\. first'],
    ['14) fourteen', '14\\) fourteen'],
    ['# hash', '\\# hash'],
    ['###### six', '\\###### six'],
    ['---', '\\---'],
    ['_ _ _', '\\_ _ _'],
    ['~~~ tildes', '\\~~~ tildes'],
    ['``` fence', '\\``` fence'],
    ['[note]: /somewhere', '\\[note]: /somewhere'],
    ['-5 degrees', '-5 degrees'],
    ['#hashtag', '#hashtag'],
    ['2024. A year', '2024\\. A year'],
    ['1234567890. too long for a list', '1234567890. too long for a list'],
    ['<strong>bold</strong> start', '**bold** start'],
    ['<code>a``b</code> code first', '```a``b``` code first'],
    ['<a href="/x">link</a>: first', '[link](/x): first'],
  ];
  for (const [html, line] of cases) {
    assert.equal(serialiseBlock({ type: 'text', html }), line, html);
    const rendered = md.render(line + '\n');
    assert.doesNotMatch(rendered, BLOCK_MARKUP, html);
    assert.equal(visibleText(rendered), visibleText(html), html);
    assert.doesNotMatch(md.render(serialiseBlock({ type: 'quote', html, cite: '' }) + '\n'), /<(?:ul|ol|h\d|hr|pre)\b/, 'quote: ' + html);
  }
});

test('heading text is plain: formatting characters and a closing hash run stay text', () => {
  for (const text of ['Use *args and **kwargs', 'snake_case_names', 'C# and F#', 'Ends in #', 'A [bracket] and `tick`', 'Tips & <tricks>']) {
    const line = serialiseBlock({ type: 'heading', level: 2, text });
    assert.equal(visibleText(md.render(line + '\n')), text, text);
  }
});

test('code text inside an HTML island keeps its blank lines, and markdown keeps the island whole', () => {
  const code = 'def run():\n\n    return 1\n  \n\n# done';
  const escaped = code.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  for (const content of [
    '<p>Before</p>\n<pre><code class="language-py">' + escaped + '\n</code></pre>\n<h2>After</h2>',
    '<ul>\n<li>step<pre><code>' + escaped + '</code></pre></li>\n</ul>',
    '<pre>' + escaped + '</pre>',
  ]) {
    const body = guardIsland(content);
    assert.doesNotMatch(body, /\n[ \t]*\n/, 'no blank line: ' + content);
    const html = md.render(body + '\n');
    const dom = /<pre>(?:<code[^>]*>)?([\s\S]*?)(?:<\/code>)?<\/pre>/.exec(html);
    assert.equal(dom[1].replace(/&#10;/g, '\n').replace(/^\n/, '').replace(/\n$/, ''), escaped, content);
    assert.doesNotMatch(html, /<p>\s*return|<h1>/, 'nothing after the blank line turns into markdown');
  }
  const fenced = 'Some text\n\n```\n<pre>\n\nx</pre>\n```';
  assert.equal(guardIsland(fenced), fenced, 'markdown code fences are not markup');
});

test('a block read from a published body writes its source back until it is edited', () => {
  const raw = { type: 'raw', content: '<p>Shown</p>', source: 'Shown <!--more-->\n\n<script src="https://gist.github.com/a.js"></script>' };
  raw.sourceOf = sourceFingerprint(raw);
  const embed = { type: 'embed', provider: 'youtube', videoId: 'abcdefghijk', title: 'Talk', source: '<div class="video"><iframe src="https://www.youtube.com/embed/abcdefghijk"></iframe></div>' };
  embed.sourceOf = sourceFingerprint(embed);
  assert.equal(serialiseBlocks([raw, embed]), raw.source + '\n\n' + embed.source + '\n');
  const editedRaw = { ...raw, content: '<p>Shown, edited</p>' };
  const editedEmbed = { ...embed, caption: 'Now with a caption' };
  assert.equal(serialiseBlock(editedRaw), '<p>Shown, edited</p>');
  assert.match(serialiseBlock(editedEmbed), /^<div class="embed-16x9">\n {2}<iframe src="https:\/\/[^"]+\/embed\/abcdefghijk"/);
  assert.equal(serialiseBlock({ ...raw, sourceOf: '' }), '<p>Shown</p>', 'a source without its fingerprint is ignored');
  assert.equal(serialiseBlock({ type: 'text', html: 'Typed', source: 'other', sourceOf: sourceFingerprint({ type: 'text' }) }), 'Typed');
});
