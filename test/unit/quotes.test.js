import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { THEMES, TONES, buildQuotes, filterQuotes, formatAttribution, makeLibrary, normalise, quoteForInsert, themeFacets, toneFacets, authorFacets } from '../../src/core/quotes.js';

const DATA = JSON.parse(readFileSync(new URL('../../src/data/quotes.json', import.meta.url), 'utf8'));

test('the library data: every record complete, themes and tones from the vocabularies, no repeats', () => {
  assert.equal(DATA.version, 1);
  const seen = new Set();
  for (const q of DATA.quotes) {
    assert.ok(q.text.trim() && q.author.trim(), JSON.stringify(q));
    assert.ok(q.themes.length && q.themes.every((t) => THEMES.includes(t)), q.text);
    assert.ok(TONES.includes(q.tone), q.text);
    assert.ok(!seen.has(q.text), 'repeated: ' + q.text);
    seen.add(q.text);
  }
  const lib = makeLibrary(DATA);
  assert.equal(lib.QUOTES.length, DATA.quotes.length);
  assert.equal(new Set(lib.QUOTES.map((q) => q.author)).size, 103);
  assert.deepEqual(new Set(themeFacets(lib.QUOTES).map((f) => f.value)), new Set(THEMES), 'every theme in use');
  assert.deepEqual(toneFacets(lib.QUOTES).map((f) => f.value), TONES);
});

const LIST = buildQuotes({ quotes: [
  { text: '  Café society ', author: 'Émile Zola', themes: ['Life'], tone: 'wry', source: 'Notes' },
  { text: '', author: 'Dropped' },
  { text: "Don't stop", author: 'Ann', themes: ['Courage', 'Life'], tone: 'defiant' },
  { text: 'Time flies', author: ' ', themes: ['Time'], tone: '' },
  { text: 'Brave hearts', author: 'Ann', themes: ['Courage'], tone: 'inspiring' },
] });

test('records: trimmed, ids keep their positions, blank authors read Unknown', () => {
  assert.deepEqual(LIST.map((q) => q.id), ['q0', 'q2', 'q3', 'q4']);
  assert.deepEqual([LIST[0].text, LIST[2].author, LIST[2].source], ['Café society', 'Unknown', '']);
});

test('filtering: OR within a facet, AND across facets; accents and curly apostrophes match either way', () => {
  const ids = (f) => filterQuotes(f, LIST).map((q) => q.id);
  const cases = [
    [{ query: 'cafe' }, ['q0']],
    [{ query: 'ZOLA café' }, ['q0']],
    [{ query: 'don’t' }, ['q2']],
    [{ query: 'notes' }, ['q0'], 'the source is searched'],
    [{ themes: ['Courage', 'Time'] }, ['q2', 'q3', 'q4']],
    [{ themes: ['Courage', 'Time'], tones: ['inspiring'] }, ['q4']],
    [{ authors: ['Ann'], query: 'stop' }, ['q2']],
    [{}, ['q0', 'q2', 'q3', 'q4']],
  ];
  for (const [f, want, why] of cases) assert.deepEqual(ids(f), want, why || JSON.stringify(f));
  assert.equal(normalise(' Ça’va “x” '), "ca'va 'x'");
});

test('facets and attribution', () => {
  assert.deepEqual(themeFacets(LIST), [{ value: 'Courage', count: 2 }, { value: 'Life', count: 2 }, { value: 'Time', count: 1 }]);
  assert.deepEqual(toneFacets(LIST), [{ value: 'inspiring', count: 1 }, { value: 'wry', count: 1 }, { value: 'defiant', count: 1 }]);
  assert.deepEqual(authorFacets(LIST).map((f) => f.value), ['Ann', 'Émile Zola', 'Unknown']);
  assert.equal(formatAttribution(LIST[0]), 'Émile Zola, Notes');
  assert.equal(formatAttribution(LIST[1]), 'Ann');
  assert.equal(formatAttribution({ author: '', source: 'Proverbs' }), 'Proverbs');
  // no author and no source: no attribution line, an empty cite
  assert.deepEqual(quoteForInsert(LIST[2]), { text: 'Time flies', cite: '' });
});
