// The editor's pure half: defaults, ids, guidance, embeds, matching, markdown detection, links,
// type-to-convert, counts and the placement of floating menus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  defaults, makeIds, guideify, parseEmbedUrl, embedFieldValue, playerUrl, safeMediaSrc, normaliseTable,
  matchesQuery, filterItems, keepHighlight, looksLikeMarkdown, placeImported, linkHref, searchPosts, autoformatFor,
  wordCount, wordCountLabel, focusMeter, grouped, pickerPopover, slashMenuAt, dropIndex, dropTarget, clampLevel,
  trimBlankLines, isPlayerFrame, withoutFrontMatter,
} from '../../app/ui/editor/model.js';
import { blocksFromMarkdown } from '../../src/lib/blocks/markdown.js';

test('defaults: each type its fields, fresh records, {} for the rest', () => {
  assert.deepEqual(defaults('heading'), { level: 2, text: '' });
  assert.deepEqual(defaults('table'), { header: ['Column 1', 'Column 2'], rows: [['', '']] });
  assert.deepEqual(defaults('figure'), { svg: '', alt: '', caption: '', animation: 'none', placement: 'default' });
  for (const t of ['divider', 'raw', 'video', 'nope']) assert.deepEqual(defaults(t), {});
  const a = defaults('table');
  a.rows[0][0] = 'x';
  assert.equal(defaults('table').rows[0][0], '', 'no shared arrays');
});

test('ids only rise and pass every opened "b" + n id', () => {
  const ids = makeIds();
  assert.equal(ids.mkId(), 'b1');
  ids.raisePast([{ id: 'b7' }, { id: 'b3' }, { id: 'legacy' }, { id: 'b12x' }, null]);
  assert.equal(ids.mkId(), 'b8');
  ids.raisePast([{ id: 'b2' }]);
  assert.equal(ids.mkId(), 'b9', 'never goes back');
});

test('guideify turns template text into placeholders only', () => {
  assert.deepEqual(guideify({ id: 'x', type: 'text', html: '<b>Open</b> here ' }), { id: 'x', type: 'text', html: '', ph: 'Open here' });
  assert.deepEqual(guideify({ type: 'heading', level: 3, text: ' Title ' }), { type: 'heading', level: 3, text: '', ph: 'Title' });
  assert.deepEqual(guideify({ type: 'quote', html: 'Q', cite: 'A' }), { type: 'quote', html: '', cite: 'A', ph: 'Q' });
  const kept = { type: 'text', html: 'Mine', ph: 'Guide' };
  assert.equal(guideify(kept), kept, 'an existing placeholder wins');
  const img = { type: 'image', url: '/images/posts/a/b.jpg' };
  assert.equal(guideify(img), img);
  assert.deepEqual(guideify({ type: 'text', html: '<br>' }), { type: 'text', html: '<br>' });
});

test('heading levels clamp into 2..4', () => {
  for (const [v, want] of [[undefined, 2], [1, 2], [3, 3], [7, 4], ['3', 3], ['x', 2], [3.9, 3]]) assert.equal(clampLevel(v), want, String(v));
});

test('embed addresses: YouTube, Vimeo, direct video, http upgraded, else nothing', () => {
  const cases = [
    ['https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'youtube', 'dQw4w9WgXcQ', ''],
    ['youtube.com/watch?t=10&v=abc_DEF-12', 'youtube', 'abc_DEF-12', ''],
    ['https://youtu.be/dQw4w9WgXcQ?t=3', 'youtube', 'dQw4w9WgXcQ', ''],
    ['https://www.youtube.com/shorts/AbCdEf12', 'youtube', 'AbCdEf12', ''],
    ['https://www.youtube-nocookie.com/embed/AbCdEf12', 'youtube', 'AbCdEf12', ''],
    ['https://youtu.be/abc', '', '', ''],
    ['https://vimeo.com/123456789', 'vimeo', '123456789', ''],
    ['https://player.vimeo.com/video/7654321', 'vimeo', '7654321', ''],
    ['https://vimeo.com/12345', '', '', ''],
    ['https://cdn.example.org/clip.MP4?sig=1', 'video', '', 'https://cdn.example.org/clip.MP4?sig=1'],
    ['http://cdn.example.org/a.webm', 'video', '', 'https://cdn.example.org/a.webm'],
    ['/videos/intro', 'video', '', '/videos/intro'],
    ['https://example.org/page', '', '', ''],
    ['javascript:alert(1)//.mp4', '', '', ''],
    ['   ', '', '', ''],
  ];
  for (const [input, provider, videoId, src] of cases) {
    const got = parseEmbedUrl(input);
    assert.deepEqual([got.provider, got.videoId, got.src], [provider, videoId, src], input);
  }
  assert.equal(parseEmbedUrl('http://x.org/a.mp4').upgraded, true);
  assert.equal(embedFieldValue({ provider: 'youtube', videoId: 'dQw4w9WgXcQ' }), 'https://youtu.be/dQw4w9WgXcQ');
  assert.equal(embedFieldValue({ provider: 'vimeo', videoId: '123456' }), 'https://vimeo.com/123456');
  assert.equal(embedFieldValue({ provider: 'video', src: '/videos/a.mp4' }), '/videos/a.mp4');
});

test('sidecar values that are not ids or safe addresses give no player and no source', () => {
  assert.equal(playerUrl({ provider: 'youtube', videoId: 'x" onload="alert(1)' }), '');
  assert.equal(playerUrl({ provider: 'vimeo', videoId: '12345a6' }), '');
  assert.match(playerUrl({ provider: 'youtube', videoId: 'dQw4w9WgXcQ' }), /\/embed\/dQw4w9WgXcQ$/);
  for (const bad of ['javascript:alert(1)', '//evil.org/x.jpg', 'x" onerror="y', 'data:text/html;base64,AAAA', '']) {
    assert.equal(safeMediaSrc(bad, { data: true }), '', bad);
  }
  assert.equal(safeMediaSrc('/images/posts/a/b.jpg'), '/images/posts/a/b.jpg');
  assert.equal(safeMediaSrc('data:image/png;base64,iVBORw0K', { data: true }), 'data:image/png;base64,iVBORw0K');
  assert.equal(safeMediaSrc('data:image/png;base64,iVBORw0K'), '', 'data only where asked for');
});

test('tables are padded or cut to the header, with defaults for missing parts', () => {
  assert.deepEqual(normaliseTable({ header: ['a', 'b'], rows: [['1'], ['1', '2', '3'], 'x'] }).rows, [['1', ''], ['1', '2'], ['', '']]);
  assert.deepEqual(normaliseTable({}), { header: ['Column 1', 'Column 2'], rows: [['', '']] });
  assert.deepEqual(normaliseTable({ header: ['a'], rows: [] }).rows, [['']]);
});

test('a table without a header is as wide as its widest row, every cell in its place', () => {
  // a document import's rows: a cell the reader turned into text, a row that was not a list
  assert.deepEqual(normaliseTable({ header: [], rows: [['a', ''], 'bad', ['cone ten', 'glossy']] }),
    { header: ['', ''], rows: [['a', ''], ['', ''], ['cone ten', 'glossy']] });
  assert.deepEqual(normaliseTable({ header: [], rows: [['Cone'], ['6', 'Amber', 'Glossy']] }).rows, [['Cone', '', ''], ['6', 'Amber', 'Glossy']]);
  assert.deepEqual(normaliseTable({ header: [], rows: [] }), { header: [''], rows: [['']] });
});

test('pasted markdown loses only the blank lines around it: a body that opens with indented code stays code', () => {
  const pasted = '\n  \n    const cone = 6;\n    fire(cone);\n\nThen we wait.\n\n';
  assert.equal(trimBlankLines(pasted), '    const cone = 6;\n    fire(cone);\n\nThen we wait.');
  assert.deepEqual(blocksFromMarkdown(trimBlankLines(pasted)).blocks, [
    { type: 'raw', content: '<pre><code>const cone = 6;\nfire(cone);\n</code></pre>' },
    { type: 'text', html: 'Then we wait.' },
  ]);
  assert.equal(trimBlankLines('\r\n\r\n\tindented\r\n'), '\tindented');
});

test('a pasted player frame of the hosts the studio embeds is imported, any other frame is not', () => {
  const yes = [
    '<iframe width="560" height="315" src="https://www.youtube.com/embed/dQw4w9WgXcQ" title="Kiln" allowfullscreen></iframe>',
    '  <iframe src="https://player.vimeo.com/video/76979871"></iframe>\n',
    "<iframe src='//www.youtube-nocookie.com/embed/abcdef'></iframe>",
    '<div class="video">\n  <iframe src="https://player.vimeo.com/video/76979871"></iframe>\n</div>',
    '<figure><iframe src="https://www.youtube.com/embed/abcdef"></iframe></figure>',
    '<iframe src="https://www.youtube.com/embed/abcdef"></iframe>\n*Above:* the firing.',
    'The firing:\n<iframe src="https://www.youtube.com/embed/abcdef"></iframe>',
  ];
  const no = ['<iframe src="https://example.com/embed/x"></iframe>', 'Watch <iframe src="https://www.youtube.com/embed/abcdef"></iframe>', 'https://www.youtube.com/embed/abcdef'];
  for (const s of yes) assert.equal(isPlayerFrame(s), true, s);
  for (const s of no) assert.equal(isPlayerFrame(s), false, s);
});

test('matching: subsequence or contains, any case; the highlight follows a shorter list', () => {
  assert.ok(matchesQuery('tbl', 'Table'));
  assert.ok(matchesQuery('TAB', 'table grid'));
  assert.ok(!matchesQuery('lbt', 'Table'));
  const items = [{ label: 'Text', key: 'text paragraph' }, { label: 'Table', key: 'table grid' }, { label: 'Quote', key: 'quote' }];
  assert.deepEqual(filterItems(items, 'tbl').map((i) => i.label), ['Table']);
  const slash = [{ label: 'Quote', key: 'quote blockquote pull' }, { label: 'Table', key: 'table grid columns rows' }, { label: 'Text', key: 'text paragraph' }];
  assert.deepEqual(filterItems(slash, 'tbl').map((i) => i.label), ['Table', 'Quote'], 'the label subsequence ranks before the key subsequence');
  assert.deepEqual(filterItems(slash, 'te').map((i) => i.label), ['Text', 'Quote', 'Table'], 'a label start first, a key word next, a loose subsequence last');
  assert.equal(filterItems(items, '').length, 3);
  assert.equal(filterItems(items, 'zzz').length, 0);
  assert.equal(keepHighlight(2, 1), 0);
  assert.equal(keepHighlight(1, 3), 1);
});

test('markdown detection: markers at a line start or two paragraphs; one line never', () => {
  const yes = ['# Title\ntext', 'a\n- item', 'x\n1. one', '> q\nmore', '```\ncode\n```', 'a\n| x | y |', 'one para\n\ntwo para', '  ## indented\nx'];
  const no = ['# just one line', 'line one\nline two', '', 'a\n\n  \n', '-not a bullet\nx'];
  for (const s of yes) assert.equal(looksLikeMarkdown(s), true, JSON.stringify(s));
  for (const s of no) assert.equal(looksLikeMarkdown(s), false, JSON.stringify(s));
});

test('imported blocks replace an empty text anchor, follow another, else go last', () => {
  const list = [{ id: 'b1', type: 'text', html: 'x' }, { id: 'b2', type: 'text', html: '<br>' }, { id: 'b3', type: 'heading', text: '' }];
  const add = [{ id: 'n1' }, { id: 'n2' }];
  const ids = (r) => r.blocks.map((b) => b.id);
  assert.deepEqual(ids(placeImported(list, add, 'b2')), ['b1', 'n1', 'n2', 'b3']);
  assert.deepEqual(ids(placeImported(list, add, 'b1')), ['b1', 'n1', 'n2', 'b2', 'b3']);
  assert.deepEqual(ids(placeImported(list, add, 'b3')), ['b1', 'b2', 'b3', 'n1', 'n2'], 'an empty heading is kept');
  const last = placeImported(list, add, 'gone');
  assert.deepEqual([ids(last), last.first], [['b1', 'b2', 'b3', 'n1', 'n2'], 3]);
  assert.equal(list.length, 3, 'the input list is not changed');
});

test('link addresses: https added to bare names, schemes and paths kept, scripts blocked', () => {
  const cases = [
    ['example.org/a', 'https://example.org/a'], ['  https://x.org ', 'https://x.org'], ['mailto:a@b.org', 'mailto:a@b.org'],
    ['/blog/post/', '/blog/post/'], ['#notes', '#notes'], ['ftp://x.org', 'ftp://x.org'],
    ['javascript:alert(1)', 'about:blank#blocked'], [' JaVaScRiPt:alert(1)', 'about:blank#blocked'],
    ['java\tscript:alert(1)', 'about:blank#blocked'], ['data:text/html,<b>', 'about:blank#blocked'], ['', null], ['   ', null],
  ];
  for (const [v, want] of cases) assert.equal(linkHref(v), want, JSON.stringify(v));
});

test('post search: title or slug, any case, at most 30', () => {
  const posts = Array.from({ length: 40 }, (_, i) => ({ slug: 'p' + i, title: 'Post ' + i }));
  assert.equal(searchPosts(posts, 'post').length, 30);
  assert.deepEqual(searchPosts([{ slug: 'trip-notes', title: 'Alps' }, { slug: 'x', title: 'Trip' }], 'TRIP').map((p) => p.slug), ['trip-notes', 'x']);
});

test('type-to-convert tokens', () => {
  assert.deepEqual(autoformatFor('##', '##'), { type: 'heading', level: 3, rest: '' });
  assert.deepEqual(autoformatFor('#', '#  Existing text'), { type: 'heading', level: 2, rest: 'Existing text' });
  assert.deepEqual(autoformatFor('>', '>said it'), { type: 'quote', rest: 'said it' });
  assert.deepEqual(autoformatFor('---', '---'), { type: 'divider', rest: '' });
  assert.equal(autoformatFor('---', '---more'), null, 'a divider only from the whole text');
  assert.equal(autoformatFor('####', '####'), null);
  assert.equal(autoformatFor('a#', 'a#'), null);
  assert.equal(autoformatFor('-*-', '-*-'), null);
});

test('counts: a paragraph typed into in place, or turned into a quote or caption, is counted as it now reads', () => {
  const para = { type: 'text', html: 'Morning light on the harbour' };
  const post = [{ type: 'heading', text: 'Notes' }, para];
  assert.equal(wordCount(post).words, 6);
  para.html += ' <em>and gulls</em>';
  assert.equal(wordCount(post).words, 8, 'an edit in place is seen');
  para.html = para.html.replace('Morning ', '');
  assert.equal(wordCount(post).words, 7, 'and a word taken out');
  para.type = 'image';
  para.caption = 'The harbour';
  assert.equal(wordCount(post).words, 3, 'a block that is no longer text counts by its caption');
});

test('counts: the bar at 230 words a minute with captions, the focus meter at 200', () => {
  const words = (n) => Array(n).fill('w').join(' ');
  assert.deepEqual(wordCount([{ type: 'text', html: words(575) }]), { words: 575, minutes: 3 });
  assert.deepEqual(wordCount([{ type: 'text', html: words(460) }]), { words: 460, minutes: 2 });
  assert.equal(wordCount([{ type: 'text', html: 'a<b>b</b>c <i>d</i>' }]).words, 4, 'tags count as spaces');
  assert.equal(wordCount([{ type: 'image', caption: 'two words' }, { type: 'heading', text: 'h' }]).words, 3);
  assert.equal(wordCountLabel({ words: 0, minutes: 1 }), '');
  assert.equal(wordCountLabel({ words: 1200, minutes: 5 }), '1,200 words · 5 min');
  assert.equal(wordCountLabel({ words: 1, minutes: 1 }), '1 word · 1 min');
  assert.equal(focusMeter([{ type: 'text', html: 'one' }]), '1 word · 1 min read');
  assert.equal(focusMeter([{ type: 'text', html: words(500) }]), '500 words · 3 min read');
});

test('counts are grouped in thousands as en-GB writes them, at every edge of a group', () => {
  const gb = new Intl.NumberFormat('en-GB');
  for (const n of [0, 7, 999, 1000, 1001, 9999, 10000, 99999, 100000, 999999, 1000000, 1234567, 2 ** 40, -1, -1000, -1234567, 12.5, 1234.75]) {
    assert.equal(grouped(n), gb.format(n), String(n));
  }
});

test('picker popover: centred under the anchor, inside the edges, above when no room below', () => {
  assert.deepEqual(pickerPopover({ left: 600, width: 40, top: 200, bottom: 240 }, 1280, 800), { left: 340, top: 248, width: 560 });
  assert.equal(pickerPopover({ left: 0, width: 20, top: 100, bottom: 120 }, 1280, 800).left, 12);
  assert.equal(pickerPopover({ left: 1270, width: 10, top: 100, bottom: 120 }, 1280, 800).left, 1280 - 12 - 560);
  assert.equal(pickerPopover({ left: 600, width: 40, top: 700, bottom: 740 }, 1280, 800).top, 700 - 8 - 340);
  assert.equal(pickerPopover({ left: 600, width: 40, top: 200, bottom: 500 }, 1280, 700).top, 12);
});

test('slash menu: under the caret, held left of the right edge', () => {
  assert.deepEqual(slashMenuAt({ left: 100, width: 1, height: 20, bottom: 220 }, { left: 50, bottom: 240 }, 1000, { x: 0, y: 500 }), { left: 100, top: 726 });
  assert.deepEqual(slashMenuAt({ left: 0, width: 0, height: 0, bottom: 0 }, { left: 50, bottom: 240 }, 1000), { left: 50, top: 246 });
  assert.equal(slashMenuAt({ left: 900, width: 1, height: 10, bottom: 10 }, { left: 0, bottom: 0 }, 1000).left, 688);
  // no room below the line: above it, when there is room there; else below as before
  const room = { vh: 800, height: 330 };
  assert.equal(slashMenuAt({ left: 100, width: 1, height: 20, top: 700, bottom: 720 }, { left: 50, bottom: 740 }, 1000, { x: 0, y: 500 }, room).top, 500 + 700 - 6 - 330);
  assert.equal(slashMenuAt({ left: 100, width: 1, height: 20, top: 200, bottom: 220 }, { left: 50, bottom: 240 }, 1000, { x: 0, y: 0 }, room).top, 226);
  assert.equal(slashMenuAt({ left: 100, width: 1, height: 20, top: 300, bottom: 320 }, { left: 50, bottom: 340 }, 1000, { x: 0, y: 0 }, { vh: 400, height: 330 }).top, 326);
});

test('drag drop index and target', () => {
  const mids = [50, 150, 250, 350];
  assert.equal(dropIndex(mids, 1, 40), 0);
  assert.equal(dropIndex(mids, 1, 160), 2);
  assert.equal(dropIndex(mids, 1, 400), 4);
  assert.equal(dropIndex(mids, 0, 10), 1, 'the dragged card itself is skipped');
  assert.equal(dropTarget(1, 1), -1);
  assert.equal(dropTarget(1, 2), -1, 'right below itself');
  assert.equal(dropTarget(1, 4), 3);
  assert.equal(dropTarget(2, 0), 0);
});

test('a whole post file pasted for import leaves its front matter out; a body that opens with a rule keeps it', () => {
  const body = 'The kiln ticked all night.\n\n## Cone ten\n\nGlossy.';
  const CASES = [
    ['block style', '---\ntitle: "Night firing"\ndate: 2024-03-02\ntags:\n  - kiln\n  - glaze\n# a comment\n---\n\n' + body, body],
    ['flow list on the next line', '---\ntitle: Night firing\ntags:\n  ["kiln", "glaze"]\n---\n' + body, body],
    ['closed with dots', '---\nlayout: post\n...\n' + body, body],
    ['no front matter', body, body],
    ['a rule, a paragraph, a rule', '---\nThe kiln ticked: all night.\n---\n' + body, '---\nThe kiln ticked: all night.\n---\n' + body],
    ['an update line between rules', '---\nUpdate: the kiln was fixed in May.\n---\n' + body, '---\nUpdate: the kiln was fixed in May.\n---\n' + body],
    ['never closed', '---\ntitle: Night firing\n' + body, '---\ntitle: Night firing\n' + body],
  ];
  for (const [label, text, want] of CASES) assert.equal(trimBlankLines(withoutFrontMatter(text)), want, label);
  assert.deepEqual(blocksFromMarkdown(trimBlankLines(withoutFrontMatter(CASES[0][1]))).blocks.map((b) => b.type), ['text', 'heading', 'text']);
});
