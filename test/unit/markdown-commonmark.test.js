import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { JSDOM } from 'jsdom';
import createDOMPurify from 'dompurify';
import MarkdownIt from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { usePurify } from '../../src/lib/sanitise.js';
import { blocksFromMarkdown, rawDocFromMarkdown } from '../../src/lib/blocks/markdown.js';
import { serialiseBlocks } from '../../src/lib/blocks/codec.js';

// the 652 examples of CommonMark 0.31.2 (see fixtures/markdown/README.md)
const EXAMPLES = JSON.parse(readFileSync(new URL('./fixtures/markdown/commonmark-examples.json', import.meta.url), 'utf8'));
// jsdom slows as one window serves thousands of documents, so the sanitiser and the reading of
// rendered pages get a fresh one now and then.
let purifyWindow = null;
function freshWindow() {
  purifyWindow?.close();
  purifyWindow = new JSDOM('').window;
  usePurify(createDOMPurify(purifyWindow));
}
const everyExample = function* () {
  for (let i = 0; i < EXAMPLES.length; i += 1) {
    if (i % 40 === 0) freshWindow();
    yield EXAMPLES[i];
  }
};
freshWindow();

// The blog's markdown: CommonMark with raw HTML passed through, GFM tables and footnotes.
const md = new MarkdownIt({ html: true }).use(footnote);

// Elements whose content no reader sees; the sanitiser may drop them with what they hold.
const UNSEEN = 'script, style, iframe, object, embed, template, noscript, title';

// What a browser shows of rendered HTML: text and images' alternative text, whitespace ignored.
function seen(html) {
  const doc = new purifyWindow.DOMParser().parseFromString('<body>' + html, 'text/html');
  for (const el of doc.body.querySelectorAll(UNSEEN)) el.remove();
  for (const img of doc.body.querySelectorAll('img')) img.replaceWith(doc.createTextNode(img.getAttribute('alt') || ''));
  return doc.body.textContent.replace(/\s+/g, '');
}

function roundTrip(source) {
  const { blocks } = blocksFromMarkdown(source);
  return { blocks, body: serialiseBlocks(blocks) };
}

test('every CommonMark example keeps its visible text through import, publish and the blog’s render', () => {
  const bySection = new Map();
  const lost = [];
  for (const ex of everyExample()) {
    const { blocks, body } = roundTrip(ex.markdown);
    const row = bySection.get(ex.section) || { examples: 0, lost: 0, editable: 0 };
    row.examples += 1;
    if (blocks.some((b) => b.type !== 'raw')) row.editable += 1;
    if (seen(md.render(body)) !== seen(md.render(ex.markdown))) {
      row.lost += 1;
      lost.push(ex.number + ' (' + ex.section + ')');
    }
    bySection.set(ex.section, row);
  }
  const lines = [...bySection].map(([s, r]) => s.padEnd(32) + String(r.examples).padStart(4) + ' examples, '
    + String(r.editable).padStart(3) + ' with editable blocks, ' + r.lost + ' losing text');
  console.log(lines.join('\n'));
  assert.equal(EXAMPLES.length, 652);
  assert.deepEqual(lost, [], 'examples that lose visible text: ' + lost.join(', '));
});

test('every CommonMark example as a published body opened without a block file keeps its visible text, edited or not', () => {
  const ADDED = 'Added by the author.';
  const lost = [];
  for (const ex of everyExample()) {
    const want = seen(md.render(ex.markdown));
    const { blocks } = rawDocFromMarkdown(ex.markdown);
    if (seen(md.render(serialiseBlocks(blocks))) !== want) lost.push(ex.number + ' unedited');
    const edited = blocks.map((b) => (b.type === 'raw' ? { ...b, content: b.content + '\n<p>' + ADDED + '</p>' } : { ...b, caption: ADDED }));
    if (seen(md.render(serialiseBlocks(edited))).split(seen(ADDED)).join('') !== want) lost.push(ex.number + ' edited');
  }
  assert.deepEqual(lost, []);
});

test('the faults seen in pasted markdown stay mended', () => {
  const cases = [
    ['<https://example.com/a>', /\[https:\/\/example\.com\/a\]\(https:\/\/example\.com\/a\)/],
    ['Write to <a@b.c> today', /a@b\.c/],
    ['Fish &mdash; chips &copy; &amp; peas', /Fish — chips © &amp; peas/],
    ['3. three\n4. four', /<ol start="3">/],
    ['The year was grim.\n14. The doors opened.', /^The year was grim\. 14\. The doors opened\.\n$/],
    ['H<sub>2</sub>O and <kbd>Ctrl</kbd>', /<sub>2<\/sub>.*<kbd>Ctrl<\/kbd>/],
    ['[wiki](https://en.wikipedia.org/wiki/Foo_(bar))', /\(https:\/\/en\.wikipedia\.org\/wiki\/Foo_\(bar\)\)/],
  ];
  for (const [source, want] of cases) {
    const { body } = roundTrip(source);
    assert.match(body, want, source);
    assert.equal(seen(md.render(body)), seen(md.render(source)), source);
  }
});
