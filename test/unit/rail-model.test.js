import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  parsePart, seriesHint, seriesNames, flattenTopics, toggleTag, glyphUse, glyphImg, glyphPreviewHtml, filterGlyphs, glyphCountLine,
  slugifyTitle, firstSnippet, siteValues, topicLabel, cutDescription, shareThumbs, seoBody, seoFailureText, themeForTemplate,
} from '../../app/ui/editor/companions/railModel.js';
import { twemojiFile, emojiName, emojiIndex } from '../../scripts/emoji.mjs';

test('series: part numbers, hints and suggestions', () => {
  for (const [v, want] of [['0', null], ['-2', null], ['abc', null], ['', null], ['2.6', 3], ['1', 1], [' 4 ', 4]]) assert.equal(parsePart(v), want, v);
  assert.equal(seriesHint('Alps', 2), 'Part 2 of “Alps”');
  assert.equal(seriesHint('Alps', null), 'In “Alps” — ordered by date (no part #).');
  assert.equal(seriesHint('  ', 3), 'Optional. Group related posts into a series.');
  assert.deepEqual(seriesNames([{ series: ' b ' }, { series: 'a' }, { series: 'b' }, {}, null, { series: 3 }]), ['a', 'b']);
});

test('topics flatten with their sub-topics; a tag toggles twice back to where it was', () => {
  const topics = [{ name: 'Travel', tag: 'travel', sub: [{ name: 'Alps', tag: 'alps' }] }, { name: 'Food', tag: 'food' }, { name: 'x' }];
  assert.deepEqual(flattenTopics(topics), [{ name: 'Travel', tag: 'travel' }, { name: 'Alps', tag: 'alps' }, { name: 'Food', tag: 'food' }]);
  const start = ['misc', 'food'];
  assert.deepEqual(toggleTag(start, 'alps'), ['misc', 'food', 'alps']);
  assert.deepEqual(toggleTag(toggleTag(start, 'alps'), 'alps'), start);
  assert.equal(topicLabel(['misc', 'alps'], topics), 'Alps');
  assert.equal(topicLabel(['', 'misc'], topics), 'misc');
  assert.equal(topicLabel([], topics), '');
  assert.deepEqual([themeForTemplate('parchment'), themeForTemplate('slate')], ['parchment', 'dark']);
});

test('glyphs: markup only for safe names; previews by kind; search and the count line', () => {
  assert.equal(glyphUse('rocket'), '<svg viewBox="0 0 24 24" aria-hidden="true"><use href="/icons-sprite.svg#ti-rocket"></use></svg>');
  assert.equal(glyphImg('red_heart'), '<img class="gp-colour" src="/emoji/red_heart.svg" alt="" aria-hidden="true" loading="lazy">');
  for (const bad of ['two words', 'a"b', '../x', '']) assert.deepEqual([glyphUse(bad), glyphImg(bad)], ['', ''], bad);
  const esc = (s) => s.replace(/</g, '&lt;');
  assert.equal(glyphPreviewHtml('icon:two words', esc), '', 'a stored name with a space renders nothing');
  assert.match(glyphPreviewHtml('icon3d:rocket', esc), /ti-rocket.*<span class="gp-3d">3D<\/span>$/);
  assert.match(glyphPreviewHtml('emoji:red_heart', esc), /emoji\/red_heart\.svg/);
  assert.equal(glyphPreviewHtml('<star>', esc), '<span class="gp-text">&lt;star></span>');
  for (const v of ['', 'none']) assert.equal(glyphPreviewHtml(v, esc), '<span class="gp-default">default</span>');
  const recs = [{ n: 'rocket', c: 'Vehicles', t: 'space launch' }, { n: 'leaf', c: 'Nature', t: 'plant' }];
  assert.deepEqual(filterGlyphs(recs, ' SPACE ').map((r) => r.n), ['rocket']);
  assert.deepEqual(filterGlyphs(recs, 'nature').map((r) => r.n), ['leaf']);
  assert.equal(filterGlyphs(recs, '').length, 2);
  assert.equal(glyphCountLine(5093, 120, false), '5,093 icons · showing 120');
  assert.equal(glyphCountLine(1, 1, true), '1 icon · colour art by Twemoji (CC-BY 4.0)');
});

test('share values: slug from the title, snippet, site labels, the cut description and the thumbnails', () => {
  assert.equal(slugifyTitle('  Hello, World — a “test”!  '), 'hello-world-a-test');
  assert.equal(slugifyTitle('x'.repeat(70)).length, 60);
  assert.equal(firstSnippet([{ type: 'heading', text: 'H' }, { type: 'text', html: '<b>One</b>  two' }], 'T'), 'One two');
  assert.equal(firstSnippet([{ type: 'text', html: ' ' }], ' Title '), 'Title');
  assert.deepEqual(siteValues({ name: 'Ada Lovel King', role: 'Writer', url: 'https://ada.example/blog/' }),
    { masthead: 'Ada Lovel King', author: 'Ada Lovel King', role: 'Writer', letters: 'AL', host: 'ada.example' });
  assert.deepEqual(siteValues({}), { masthead: 'My Blog', author: '', role: '', letters: 'MB', host: 'My Blog' });
  assert.equal(siteValues({ masthead: 'Notes', url: 'ada.example/x' }).host, 'ada.example');
  assert.equal(cutDescription('d'.repeat(156)), 'd'.repeat(155) + '…');
  assert.equal(cutDescription('d'.repeat(155)), 'd'.repeat(155));
  const thumbs = shareThumbs([
    { type: 'image', base64: 'AAA' },
    { type: 'image', file: 'b2.jpg' },
    { type: 'image', src: 'https://cdn.example/p.png' },
    { type: 'figure', base: { file: 'figure-base-4.png' } },
    { type: 'gallery', images: [{ base64: 'BBB' }, { file: 'gallery-1.jpg' }] },
  ], 'trip', 'https://blog.example');
  assert.deepEqual(thumbs, [
    { thumb: 'data:image/jpeg;base64,AAA', ref: '' },
    { thumb: 'https://blog.example/images/posts/trip/b2.jpg', ref: '/images/posts/trip/b2.jpg' },
    { thumb: 'https://cdn.example/p.png', ref: 'https://cdn.example/p.png' },
    { thumb: 'https://blog.example/images/posts/trip/figure-base-4.png', ref: '/images/posts/trip/figure-base-4.png' },
    { thumb: 'data:image/jpeg;base64,BBB', ref: '' },
    { thumb: 'https://blog.example/images/posts/trip/gallery-1.jpg', ref: '/images/posts/trip/gallery-1.jpg' },
  ]);
});

test('the description suggestion sends at most 4000 characters and reports every failure in words', () => {
  assert.equal(seoBody([{ type: 'text', html: 'w '.repeat(3000) }]).length, 4000);
  assert.equal(seoFailureText({ message: 'No AI key configured — add one in Settings, then try again.' }), 'No AI key configured — add one in Settings, then try again.');
  assert.match(seoFailureText({}), /AI request failed/);
});

test('emoji: picture names by code point, names from labels, groups kept, skin tones and components left out', () => {
  assert.equal(twemojiFile('0023-FE0F-20E3'), '23-20e3');
  assert.equal(twemojiFile('1F3C3-200D-2640-FE0F'), '1f3c3-200d-2640-fe0f');
  assert.equal(twemojiFile('2764-FE0F'), '2764');
  assert.equal(emojiName('flag: Côte d’Ivoire'), 'flag_cote_divoire');
  assert.equal(emojiName('keycap: #'), 'keycap_number_sign');
  const data = [
    { label: 'grinning face', hexcode: '1F600', emoji: '😀', group: 0, order: 2, skins: [{ hexcode: '1F600-1F3FB' }] },
    { label: 'light skin tone', hexcode: '1F3FB', emoji: '🏻', group: 2, order: 1 },
    { label: 'regional indicator A', hexcode: '1F1E6', emoji: '🇦' },
    { label: 'new thing', hexcode: '1FAE9', emoji: 'x', group: 0, order: 3 },
    { label: 'red heart', hexcode: '2764-FE0F', emoji: '❤️', group: 0, order: 1 },
  ];
  const groups = { 0: 'smileys-emotion', 2: 'component' };
  const out = emojiIndex(data, groups, new Set(['1f600', '1f3fb', '1f1e6', '2764']));
  assert.deepEqual(out.map((r) => [r.n, r.c, r.file]), [['red_heart', 'Smileys & Emotion', '2764'], ['grinning_face', 'Smileys & Emotion', '1f600']]);
});
