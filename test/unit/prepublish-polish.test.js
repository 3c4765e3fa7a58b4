// The polish report: heading structure, alt text, reading level, British spelling, internal links, score.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { checkDoc, readingLevel, collectLinks, classifyLinks, SPELLINGS } from '../../src/lib/prepublish.js';
import { syllables, band } from '../../src/lib/prepublish/readability.js';

const META = { title: 'T', description: 'D', tags: ['t'] };
const run = (blocks, extra = {}) => checkDoc({ doc: { version: 1, blocks }, meta: META, ...extra });
const group = (report, name) => report.polish.find((g) => g.group === name);
const heading = (level, text = 'Section') => ({ type: 'heading', level, text });
const para = (html) => ({ type: 'text', html });

test('heading structure', () => {
  const H1 = 'A body heading is an H1 — the post title is already the H1. Use H2 for top-level sections.';
  const before = (l) => 'An H' + l + ' appears before any H2 — start sections with H2.';
  const jump = (a, b) => 'Heading level jumps from H' + a + ' to H' + b + ' — don’t skip levels (use H' + (a + 1) + ' next).';
  const cases = [
    [[heading(2), heading(3), heading(4), heading(3), heading(2)], []],
    [[heading(2), heading(4)], [jump(2, 4)]],
    [[heading(2), heading(4), heading(2), heading(4)], [jump(2, 4)]],
    [[heading(3)], [before(3), jump(1, 3)]],
    [[heading(undefined), heading('3')], []],
    [[heading(1), heading(9)], [jump(2, 6)]],
    [[para('<h1>Big</h1><p>x</p>'), heading(2)], [H1]],
    [[para('<H1>a</H1>'), para('<h3 class="x">b</h3>')], [H1, before(3), jump(1, 3)]],
    [[heading(2), para('<h2>a</h2><h3>b</h3><h5>c</h5>')], [jump(3, 5)]],
  ];
  for (const [blocks, items] of cases) {
    const g = group(run(blocks), 'Heading structure');
    if (items.length) assert.deepEqual(g, { group: 'Heading structure', level: 'amber', items }, JSON.stringify(blocks));
    else assert.deepEqual(g, { group: 'Heading structure', level: 'green', items: ['Headings are well-nested (H2 → H3 → H4, no skips).'] });
  }
});

test('H2 then H4 with every other group green scores 92', () => {
  const r = run([heading(2), para('<p>A short plain line.</p>'), heading(4)], { knownSlugs: [] });
  assert.deepEqual(r.polish.map((g) => g.level), ['amber', 'green', 'green', 'green', 'green']);
  assert.equal(r.score, 92);
});

test('alt text: images with an image, figures with SVG and gallery images, numbered from 1 in block order', () => {
  const r = run([
    para('<p>x</p>'),
    { type: 'image', file: 'b2.jpg', alt: ' ' },
    { type: 'image', alt: '' },
    { type: 'gallery', images: [{ file: 'a', alt: 'ok' }, { file: 'b' }, null] },
    { type: 'figure', svg: '<svg></svg>', alt: '' },
    { type: 'figure', svg: '', alt: '' },
    { type: 'image', url: '/images/posts/p/x.png', alt: 'fine' },
  ]);
  assert.deepEqual(group(r, 'Image alt text'), {
    group: 'Image alt text', level: 'amber',
    items: ['Image (block 2) has no alt text.', 'Gallery image 2 (block 4) has no alt text.', 'Gallery image 3 (block 4) has no alt text.',
      'Figure (block 5) has no alt text.'],
  });
  assert.deepEqual(group(run([para('<p>x</p>')]), 'Image alt text').items, ['Every image, gallery image and figure has alt text.']);
});

test('syllables, bands and readingLevel', () => {
  const words = [['', 0], ['2026', 0], ['a', 1], ['the', 1], ['time', 1], ['played', 1], ['yellow', 2], ['tables', 2],
    ['boxes', 1], ["don't", 1], ['beautiful', 4], ['rhythm', 1], ['Reading', 2]];
  for (const [w, n] of words) assert.equal(syllables(w), n, w);
  for (const [score, name] of [[0, 'Very dense'], [29, 'Very dense'], [30, 'Dense — consider shorter sentences'], [49, 'Dense — consider shorter sentences'],
    [50, 'Fairly readable'], [59, 'Fairly readable'], [60, 'Plain, easy to read'], [100, 'Plain, easy to read']]) {
    assert.equal(band(score), name, String(score));
  }
  // 8 words, 10 syllables, 1 sentence: 206.835 − 1.015 × 8 − 84.6 × 1.25 = 92.965.
  assert.deepEqual(readingLevel('Reading is a habit that grows with time.'), { wordCount: 8, flesch: 93, band: 'Plain, easy to read' });
  // No terminator: the whole text is one sentence. 12 words, 12 syllables: 206.835 − 12.18 − 84.6 = 110.055 → 100.
  assert.equal(readingLevel('one two six ten cat dog sun sky red hat big top').flesch, 100);
  assert.deepEqual(readingLevel('   '), { wordCount: 0, flesch: 0, band: 'Very dense' });
  // 5 words, 24 syllables: far below 0, clamped.
  assert.equal(readingLevel('Organisational considerations necessitate comprehensive documentation.').flesch, 0);
  // Words are runs of letters, digits, apostrophes and hyphens; sentences end in . ! or ?
  assert.equal(readingLevel("It's well-known — 3 o’clock!! Yes? no.").wordCount, 6);
});

test('reading level group: amber only below 50 with more than 60 words; body text from text, headings and quotes', () => {
  const dense = (n) => para('<p>' + Array(n).fill('documentation').join(' ') + '.</p>');
  assert.equal(group(run([dense(60)]), 'Reading level').level, 'green');
  const amber = group(run([dense(61)]), 'Reading level');
  assert.deepEqual(amber, { group: 'Reading level', level: 'amber', items: ['Flesch 0 — Very dense. 61 words.'] });
  const many = group(run([para('<p>' + Array(1234).fill('cat').join(' ') + '.</p>')]), 'Reading level');
  assert.match(many.items[0], / 1,234 words\.$/);
  const mixed = run([
    heading(2, 'Two words'), para('<p>three&nbsp;more<b>words</b></p>'), { type: 'quote', html: '<p>quoted&amp;text</p>' },
    { type: 'quote', text: 'old plain quote' }, { type: 'raw', content: '<p>not counted at all here</p>' },
  ]);
  assert.match(group(mixed, 'Reading level').items[0], / 10 words\.$/);
});

test('British spelling', () => {
  assert.equal(SPELLINGS.length, 53);
  // correct British usage is never flagged
  assert.deepEqual(group(run([para('<p>In practice the licence says I license it; the gas meter; a dialog box.</p>')]), 'British spelling').level, 'green');
  const r = run([
    heading(2, 'The Color of things'),
    para('<p>My favorite colors; COLOR again, and a colorful <i>gray</i>.</p>'),
    { type: 'quote', text: 'We traveled far.' },
    { type: 'raw', content: '<p>center</p>' },
  ]);
  assert.deepEqual(group(r, 'British spelling'), {
    group: 'British spelling', level: 'amber',
    items: ['5 possible Americanisms: color→colour, favorite→favourite, colors→colours, gray→grey, traveled→travelled'],
  });
  assert.deepEqual(group(run([para('<p>A pediatric ward.</p>')]), 'British spelling').items, ['1 possible Americanism: pediatric→paediatric']);
  assert.deepEqual(group(run([para('<p>The colour of honour.</p>')]), 'British spelling'),
    { group: 'British spelling', level: 'green', items: ['No American spellings detected.'] });
});

test('collecting and classifying links', () => {
  const blocks = [
    para('<p><a href=" /blog/first/ ">a</a> <a href=\'https://example.com/x\'>b</a> <a href=/blog/second?x=1>c</a>'
      + ' <a href="#top">t</a> <a href="mailto:a@b.c">m</a> <a href="JavaScript:void(0)">j</a> <a href="">e</a></p>'),
    { type: 'raw', content: '<a href="/blog/first/">again</a><a href="HTTP://Example.org">d</a><a href="/about/">e</a>' },
    { type: 'quote', html: '<a href="/blog/quoted/">not collected</a>' },
  ];
  const links = collectLinks(blocks);
  assert.deepEqual(links, ['/blog/first/', 'https://example.com/x', '/blog/second?x=1', 'HTTP://Example.org', '/about/']);
  assert.deepEqual(classifyLinks([...links, '/blog/', 'ftp://x', '/blog/a#b']), {
    internal: ['/blog/first/', '/blog/second?x=1', '/blog/a#b'],
    external: ['https://example.com/x', 'HTTP://Example.org'],
  });
  const r = run(blocks);
  assert.deepEqual(r.externalLinks, ['https://example.com/x', 'HTTP://Example.org']);
  assert.equal(r.externalCount, 2);
  assert.deepEqual(r.internalLinks, ['/blog/first/', '/blog/second?x=1']);
});

test('internal links group by what is known of the committed posts', () => {
  const links = (...hrefs) => [para(hrefs.map((h) => '<a href="' + h + '">x</a>').join(' '))];
  const two = links('/blog/mine/', '/blog/other/');
  const g = (blocks, knownSlugs, slug) => group(checkDoc({ doc: { blocks }, meta: META, slug, knownSlugs }), 'Internal links');
  assert.deepEqual(g(two, ['other'], 'mine'), { group: 'Internal links', level: 'green', items: ['2 internal links checked — all resolve.'] });
  assert.deepEqual(g(links('/blog/other/'), ['other']).items, ['1 internal link checked — all resolve.']);
  assert.deepEqual(g(two, ['x']), {
    group: 'Internal links', level: 'amber', items: ['/blog/mine/ — no post with that slug.', '/blog/other/ — no post with that slug.'],
  });
  assert.deepEqual(g(links('/blog/post/'), []).level, 'green', 'the default slug is the checked slug');
  assert.deepEqual(g(two, null).items, ['2 internal links found (run the link check to validate).']);
  assert.deepEqual(g(links('/blog/a/'), undefined).items, ['1 internal link found (run the link check to validate).']);
  assert.equal(g([para('<p>none</p>')], null), undefined);
  assert.deepEqual(g([para('<p>none</p>')], []).items, ['0 internal links checked — all resolve.']);
});

test('five amber groups score 60', () => {
  const r = checkDoc({
    doc: { blocks: [heading(4), { type: 'image', file: 'a.jpg' }, para('<p>' + Array(80).fill('organisational').join(' ')
      + ' color <a href="/blog/gone/">x</a></p>')] },
    meta: META, knownSlugs: ['here'],
  });
  assert.deepEqual(r.polish.map((g) => g.level), ['amber', 'amber', 'amber', 'amber', 'amber']);
  assert.equal(r.score, 60);
  assert.equal(r.ok, true, 'polish never blocks publishing');
});
