import { test } from 'node:test';
import assert from 'node:assert/strict';
import { bodyText, computeReadability, hintCards, renderHints, syllables } from '../../app/ui/editor/companions/readability.js';
import { wordCount } from '../../app/ui/editor/model.js';

// Each row worked by hand: words, sentences, syllables per word, then
// Flesch = 206.835 − 1.015 × (words / sentences) − 84.6 × (syllables / words), clamped and rounded.
const FIXTURES = [
  // the(1) cat(1) sat(1) on(1) the(1) mat(1): 6 / 1 sentence; 206.835 − 6.09 − 84.6 = 116.1 → 100
  { text: 'The cat sat on the mat.', words: 6, sentences: 1, syllables: 6, flesch: 100, passive: 0 },
  // I like to walk(4 × 1) · we went home(1, "home" loses "me") early(ea·y 2) today(o·ay 2): 11 / 9 words, 2 sentences
  // 206.835 − 1.015 × 4.5 − 84.6 × 11 / 9 = 206.835 − 4.5675 − 103.4 = 98.87 → 99
  { text: 'I like to walk. We went home early today.', words: 9, sentences: 2, syllables: 11, flesch: 99, passive: 0 },
  // the 1, committee 3 (o·i·ee), reviewed 2 ("ed" off: e·ie), the 1, proposal 3, it 1, was 1, approved 2 (a·o), without 2 (i·ou),
  // changes 1 ("ges" off: a): 17 / 10 words, 2 sentences; 206.835 − 5.075 − 143.82 = 57.94 → 58; "was approved" passive
  { text: 'The committee reviewed the proposal. It was approved without changes.', words: 10, sentences: 2, syllables: 17, flesch: 58, passive: 1 },
  // why 1, do 1, reviewers 3, disagree 3, so 1, often 2, because 2 ("se" off), measurement 4, is 1, surprisingly 4, difficult 3:
  // 25 / 11 words, 2 sentences ("?" and "!"); 206.835 − 5.5825 − 192.27 = 8.98 → 9
  { text: 'Why do reviewers disagree so often? Because measurement is surprisingly difficult!', words: 11, sentences: 2, syllables: 25, flesch: 9, passive: 0 },
  // education 4 (e·u·a·io), is 1, complicated 3, results 2, were 1, analysed 3 (a·a·y), carefully 4: 18 / 7 words, 2 sentences
  // 206.835 − 3.5525 − 217.54 < 0 → 0; "is complicated" and "were analysed" are both passive by the rule
  { text: 'Education is complicated. Results were analysed carefully.', words: 7, sentences: 2, syllables: 18, flesch: 0, passive: 2 },
  // no end mark: the whole text is one sentence
  { text: 'no full stop here', words: 4, sentences: 1, syllables: 4, flesch: 100, passive: 0 },
  { text: '   ', words: 0, sentences: 1, syllables: 0, flesch: 0, passive: 0 },
];

test('readability of fixture texts equals the values worked by hand', () => {
  for (const f of FIXTURES) {
    const r = computeReadability(f.text);
    const syl = (f.text.match(/[A-Za-z0-9'’-]+/g) || []).reduce((n, w) => n + syllables(w), 0);
    assert.deepEqual([r.wordCount, r.sentCount, syl, r.flesch, r.passive], [f.words, f.sentences, f.syllables, f.flesch, f.passive], f.text);
    assert.equal(r.avgSentLen, f.words ? f.words / f.sentences : 0);
  }
});

test('syllables: short words, silent endings, a leading y', () => {
  const cases = [['', 0], ['a', 1], ['the', 1], ['were', 1], ['changes', 1], ['reviewed', 2], ['yellow', 2], ['table', 2], ['rhythm', 1], ["don't", 1]];
  for (const [w, n] of cases) assert.equal(syllables(w), n, w);
});

test('reading time: 200 a minute in the hints, 230 in the toolbar; both round the same at 199, 460 and 575 words', () => {
  const words = (n) => Array.from({ length: n }, () => 'word').join(' ') + '.';
  for (const [n, mins] of [[199, 1], [460, 2], [575, 3]]) {
    assert.equal(computeReadability(words(n)).readMins, mins, 'hints ' + n);
    assert.equal(wordCount([{ type: 'text', html: words(n) }]).minutes, mins, 'toolbar ' + n);
  }
});

test('hint cards: title and description lengths, long sentences and passive voice warn at their limits', () => {
  const r = computeReadability('The cat sat on the mat.');
  const card = (title, desc, label, read = r) => hintCards(read, title, desc).find((c) => c.label === label);
  assert.deepEqual(card('x'.repeat(61), '', 'Title chars'), { value: '61', label: 'Title chars', note: 'Long — may truncate in search', warn: true });
  assert.equal(card('x'.repeat(14), '', 'Title chars').note, 'A touch short');
  assert.equal(card('', '', 'Title chars').note, 'Good for search');
  assert.equal(card('x'.repeat(15), '', 'Title chars').note, 'Good for search');
  assert.deepEqual(card('', 'd'.repeat(156), 'Description chars'), { value: '156', label: 'Description chars', note: 'Over 155 — will be truncated', warn: true });
  assert.equal(card('', 'd'.repeat(155), 'Description chars').note, 'Good length');
  assert.equal(card('', '  ', 'Description chars').note, 'Will auto-derive from first paragraph');
  const long = computeReadability(Array.from({ length: 26 }, () => 'go').join(' ') + '.');
  assert.deepEqual(card('', '', 'Avg sentence', long), { value: '26.0', label: 'Avg sentence', note: 'Long sentences — break some up', warn: true });
  // four passive phrases in four sentences: more than max(3, 1) warns; three does not
  const passive = (n) => computeReadability(Array.from({ length: 4 }, (_, i) => (i < n ? 'It was made.' : 'It ran.')).join(' '));
  assert.equal(card('', '', 'Passive (approx)', passive(4)).warn, true);
  assert.equal(card('', '', 'Passive (approx)', passive(3)).warn, false);
  const dense = card('', '', 'Readability', computeReadability('Education is complicated.'));
  assert.deepEqual([dense.note, dense.warn], ['Very dense', true]);
});

test('body text: headings, text and quotes without tags or footnote markers; six cards', () => {
  const blocks = [
    { type: 'heading', text: 'Intro' }, { type: 'text', html: 'A <b>bold</b> claim<sup class="fn-ref" data-fn="c1">1</sup> &amp; more.' },
    { type: 'image', caption: 'not counted' }, { type: 'quote', html: 'Quoted.', cite: 'X' }, { type: 'text', html: '  ' },
  ];
  assert.equal(bodyText(blocks), 'Intro\n\nA bold claim & more.\n\nQuoted.');
  const html = renderHints({ blocks, title: '<b>', description: '' });
  assert.match(html, /^<div class="sp-hint ok"><span class="sp-hint-val">6<\/span><span class="sp-hint-lbl">Words<\/span><span class="sp-hint-note">1 min read<\/span><\/div>/);
  assert.equal((html.match(/class="sp-hint /g) || []).length, 6);
});

test('the session chip counts only growth since the post opened', async () => {
  const { sessionWordsLabel } = await import('../../app/ui/editor/companions/wordChips.js');
  assert.deepEqual([sessionWordsLabel(1200, 100), sessionWordsLabel(101, 100), sessionWordsLabel(100, 100), sessionWordsLabel(90, 100)],
    ['+1,100 words this session', '+1 words this session', '', '']);
});
