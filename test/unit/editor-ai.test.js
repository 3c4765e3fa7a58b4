// The editor AI tools' pure parts: drafted text as editor HTML, structure blocks, findings placed
// and applied, image data for alt text, failures read as missing keys or image capability.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { textToHtml, withDraft, structureBlocks } from '../../app/ui/editor/ai/aiDraft.js';
import { applyFinding, findQuote, groupFindings, scoreClass, severityLabel } from '../../app/ui/editor/ai/aiPass.js';
import { altSource, cannotMakeImages } from '../../app/ui/editor/ai/aiMedia.js';
import { documentKind, WORD_MIME } from '../../app/ui/editor/ai/aiImport.js';
import { NO_KEY_TEXT, explain } from '../../app/ui/editor/ai/aiKit.js';

test('drafted text becomes escaped paragraphs, filling an empty block or following its text', () => {
  assert.equal(textToHtml('  One <b>\n\n\nTwo\nlines & more  '), 'One &lt;b&gt;<br><br>Two<br>lines &amp; more');
  assert.equal(withDraft('<br>', 'New'), 'New');
  assert.equal(withDraft('Old<br><br>', 'New'), 'Old<br><br>New');
});

test('structure answers keep the accepted types with fresh ids and their inline markdown', () => {
  let n = 0;
  const got = structureBlocks([
    { type: 'heading', text: 'H' }, { type: 'text', text: 'a **b**' }, { type: 'table', rows: [] }, { type: 'quote', text: '*q*' }, { type: 'raw', html: '<hr>' },
  ], () => 'n' + ++n);
  assert.deepEqual(got, [
    { id: 'n1', type: 'heading', level: 2, text: 'H' }, { id: 'n2', type: 'text', html: 'a <strong>b</strong>' },
    { id: 'n3', type: 'quote', html: '<em>q</em>', cite: '' }, { id: 'n4', type: 'raw', html: '<hr>' },
  ]);
});

test('findings: grouped in display order, placed only where the quote stands verbatim, applied once', () => {
  assert.deepEqual(groupFindings([{ category: 'spelling' }, { category: 'tone' }, { category: 'voice' }]).map((g) => g.label), ['Voice', 'Spelling', 'Tone']);
  assert.deepEqual([90, 85, 84, 65, 64].map(scoreClass), ['good', 'good', 'mid', 'mid', 'low']);
  assert.deepEqual(['must-fix', 'nit', 'odd'].map(severityLabel), ['must fix', 'nit', 'consider']);
  const blocks = [{ type: 'heading', text: 'A & B' }, { type: 'text', html: 'Fish &amp; chips, <em>very</em> good color' }];
  assert.equal(findQuote(blocks, 'very good'), null, 'a quote across markup is left to the author');
  assert.equal(findQuote(blocks, ''), null);
  assert.ok(applyFinding(blocks, { quote: 'Fish & chips', suggestion: 'Cod <and> chips' }));
  assert.equal(blocks[1].html, 'Cod &lt;and&gt; chips, <em>very</em> good color');
  assert.ok(applyFinding(blocks, { quote: 'A & B', suggestion: 'A and B' }));
  assert.equal(blocks[0].text, 'A and B');
  assert.equal(applyFinding(blocks, { quote: 'color', suggestion: '' }), false);
});

test('findings match the text a reader sees: a quote that stands only in a tag, an address or a reference changes nothing', () => {
  const cases = [
    // [block html, quote, suggestion, html after (null: not found, unchanged)]
    ['See <a href="https://example.com/color-wheel">the color wheel</a>.', 'color', 'colour', 'See <a href="https://example.com/color-wheel">the colour wheel</a>.'],
    ['Glaze notes &amp; firing logs live at <a href="https://example.com/amp">example.com</a>.', 'amp', 'AND', null],
    ['<em>Quick</em> tip: tell em early.', 'em', 'them', '<em>Quick</em> tip: tell them early.'],
    ['Fire it <em>slowly</em> tonight.', 'em', 'them', null],
    ['<a href="/blog/kiln-log/" title="kiln log">Our log</a> of the kiln', 'kiln log', 'firing log', null],
    ['Salt &amp; soda firings', 'amp', 'AND', null],
    ['Salt &amp; soda firings', 'Salt & soda', 'Salt and soda', 'Salt and soda firings'],
    ['Cone&nbsp;six, then  cone\nseven', 'Cone six, then cone seven', 'Cone 6 then 7', 'Cone 6 then 7'],
    ['Ash<script>var ash = "color"</script> settles, color and all.', 'color', 'colour', 'Ash<script>var ash = "color"</script> settles, colour and all.'],
    ['Rinse <!-- color note --> the color test tiles.', 'color', 'colour', 'Rinse <!-- color note --> the colour test tiles.'],
    ['窑火很旺，<b>釉色</b>很亮。', '窑火', '炉火', '炉火很旺，<b>釉色</b>很亮。'],
  ];
  for (const [html, quote, suggestion, after] of cases) {
    const blocks = [{ type: 'text', html }];
    assert.equal(applyFinding(blocks, { quote, suggestion }), after !== null, html + ' / ' + quote);
    assert.equal(blocks[0].html, after ?? html, html + ' / ' + quote);
    assert.equal(findQuote([{ type: 'text', html }], quote) !== null, after !== null);
  }
  const emoji = [{ type: 'heading', text: '🔥 Notes on color' }];
  assert.ok(applyFinding(emoji, { quote: 'color', suggestion: 'colour' }));
  assert.equal(emoji[0].text, '🔥 Notes on colour');
  const heading = [{ type: 'heading', text: 'Examples of glaze' }];
  assert.equal(applyFinding(heading, { quote: 'amp', suggestion: 'AND' }), false, 'a heading matches whole words too');
  assert.equal(heading[0].text, 'Examples of glaze');
});

test('alt text image data, image capability and missing keys read from failures', () => {
  assert.deepEqual(altSource({ base64: 'AAA' }), { data: 'AAA', mimeType: 'image/jpeg' });
  assert.deepEqual(altSource({ src: 'data:image/png;base64,BBB' }), { data: 'BBB', mimeType: 'image/png' });
  assert.match(altSource({ src: 'https://x/y.jpg' }).error, /needs the image data/);
  assert.equal(altSource({}).error, 'Add a photo first.');
  assert.deepEqual([{ code: 'AI_CAP' }, { status: 404 }, { message: 'OpenAI cannot generate images' }, { status: 401 }].map(cannotMakeImages), [true, true, true, false]);
  assert.deepEqual(explain({ code: 'AI_NO_KEY', message: 'Authentication failed' }), { text: NO_KEY_TEXT, settings: true });
  assert.deepEqual(explain({ message: 'Check Settings → AI' }), { text: 'Check Settings → AI', settings: true });
  assert.deepEqual(explain(new Error('boom')), { text: 'boom', settings: false });
  assert.deepEqual([{ name: 'a.DOCX' }, { type: WORD_MIME }, { name: 'b.pdf' }, { name: 'c.txt', type: 'text/plain' }].map(documentKind), ['docx', 'docx', 'pdf', null]);
});
