import { test } from 'node:test';
import assert from 'node:assert/strict';
import { JSDOM } from 'jsdom';
import {
  nextCitationId, addCitation, getCitation, moveCitation, citeMarkerHtml, markerIds, citedIds,
  renumberBlocks, renumberCiteMarkers, deleteCitation, removeCiteMarkers, extractDoi, extractPubmedId,
  crossrefToVancouver, authorName, tidyRequest, yearVolumePages, dot, assemble, UNKNOWN_REFERENCE, EMPTY_REFERENCE,
} from '../../src/lib/citations.js';
import { serialiseBlocks } from '../../src/lib/blocks.js';

const mark = (id, label = '9') => citeMarkerHtml(id, label);
const textBlock = (html, id = 'b' + Math.random().toString(36).slice(2)) => ({ id, type: 'text', html });

// First-use order of footnote references in a published body (what GFM numbers), defined ones only.
function bodyOrder(body) {
  const [main, ...defs] = body.split(/\n\n(?=\[\^[^\]]+\]: )/);
  const defined = new Set(defs.join('\n').split('\n').map((l) => /^\[\^([^\]]+)\]: /.exec(l)?.[1]).filter(Boolean));
  const order = [];
  for (const m of main.matchAll(/\[\^([^\]\s]+)\](?!:)/g)) {
    if (defined.has(m[1]) && !order.includes(m[1])) order.push(m[1]);
  }
  return order;
}

test('new ids follow the largest cN; other ids do not count', () => {
  const cases = [
    [[], 'c1'],
    [[{ id: 'c1' }, { id: 'c2' }, { id: 'c7' }], 'c8'],
    [[{ id: 'ref' }, { id: 'c2' }], 'c3'],
    [[{ id: 'ref' }, { id: 'c' }, { id: 'C9' }, { id: 'c3a' }, { id: 'x10' }], 'c1'],
    [[{ id: 'c010' }], 'c11'],
    [null, 'c1'],
  ];
  for (const [list, want] of cases) assert.equal(nextCitationId(list), want, JSON.stringify(list));
});

test('adding trims the text and leaves the given list alone; getCitation finds or answers null', () => {
  const before = [{ id: 'c1', text: 'One.' }];
  const { citations, id } = addCitation(before, '  Two.\n ');
  assert.equal(id, 'c2');
  assert.deepEqual(citations, [{ id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }]);
  assert.equal(before.length, 1);
  assert.deepEqual(getCitation(citations, 'c2'), { id: 'c2', text: 'Two.' });
  assert.equal(getCitation(citations, 'c9'), null);
});

test('first use numbers the markers: two c2 markers then c1 make c2 footnote 1 and c1 footnote 2', () => {
  const citations = [{ id: 'c1', text: 'Alpha A. First.' }, { id: 'c2', text: 'Beta B. Second.' }];
  const blocks = [textBlock('See ' + mark('c2') + ' and ' + mark('c2', '5')), textBlock('Also ' + mark('c1'))];
  const { blocks: out, ids } = renumberBlocks(blocks, citations);
  assert.deepEqual(ids, ['c2', 'c1']);
  assert.equal(out[0].html, 'See ' + citeMarkerHtml('c2', '1', '1. Beta B. Second.') + ' and ' + citeMarkerHtml('c2', '1', '1. Beta B. Second.'));
  assert.equal(out[1].html, 'Also ' + citeMarkerHtml('c1', '2', '2. Alpha A. First.'));
  assert.deepEqual(markerIds(out[0].html), ['c2', 'c2']);
});

test('the editor numbers the markers as the published body numbers its footnotes', () => {
  const citations = [
    { id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }, { id: 'c3', text: 'Three.' },
    { id: 'c4', text: 'Never cited.' }, { id: 'Bad', text: 'Invalid id.' },
  ];
  const cases = [
    { name: 'across text and quote blocks', blocks: [
      textBlock('a' + mark('c3')), { type: 'heading', text: 'H' }, { type: 'quote', html: 'q' + mark('c1') + mark('c3'), cite: 'X' },
      textBlock(mark('c2') + ' end ' + mark('c1')),
    ] },
    { name: 'markers with single-quoted ids and extra classes', blocks: [
      textBlock('<sup class="x fn-ref" data-fn=\'c2\'>1</sup> then <sup class="fn-ref" data-fn="c1">2</sup>'),
    ] },
    { name: 'an unknown and an invalid id take no number', blocks: [
      textBlock(mark('c9') + mark('Bad') + mark('c2') + mark('c1')),
    ] },
    { name: 'a plain sup is no marker', blocks: [textBlock('x<sup>2</sup>' + mark('c3'))] },
  ];
  for (const { name, blocks } of cases) {
    const body = serialiseBlocks(blocks, { citations });
    assert.deepEqual(citedIds(blocks, citations), bodyOrder(body), name + '\n' + body);
    assert.ok(bodyOrder(body).length > 0, name);
  }
});

test('unknown and empty references get their own tooltips', () => {
  const citations = [{ id: 'c1', text: '   ' }];
  const { blocks } = renumberBlocks([textBlock(mark('c5') + mark('c1'))], citations);
  assert.equal(blocks[0].html, citeMarkerHtml('c5', '?', UNKNOWN_REFERENCE) + citeMarkerHtml('c1', '1', '1. ' + EMPTY_REFERENCE));
});

test('marker HTML escapes the id and tooltip', () => {
  assert.equal(citeMarkerHtml('c1', '1', 'Say "hi" <b>'),
    '<sup class="fn-ref" data-fn="c1" contenteditable="false" title="Say &quot;hi&quot; &lt;b&gt;">1</sup>');
});

test('renumbering a live canvas rewrites numbers, tooltips and editability in document order', () => {
  const { window } = new JSDOM('<div id="canvas"></div>');
  const root = window.document.getElementById('canvas');
  root.innerHTML = '<p>' + mark('c2', '7') + '</p><p>' + mark('c1', '1') + mark('c2', '3') + mark('zz', '1') + '</p>';
  root.querySelectorAll('sup').forEach((s) => s.setAttribute('contenteditable', 'true'));
  const citations = [{ id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }];
  assert.deepEqual(renumberCiteMarkers(root, citations), ['c2', 'c1']);
  const seen = [...root.querySelectorAll('sup.fn-ref')].map((s) => [s.textContent, s.title, s.getAttribute('contenteditable')]);
  assert.deepEqual(seen, [['1', '1. Two.', 'false'], ['2', '2. One.', 'false'], ['1', '1. Two.', 'false'], ['?', UNKNOWN_REFERENCE, 'false']]);
  window.close();
});

test('moving a reference changes only the order of the definition lines, never a footnote number', () => {
  const citations = [{ id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }, { id: 'c3', text: 'Three.' }];
  const blocks = [textBlock(mark('c3') + ' x ' + mark('c1'))];
  const moved = moveCitation(citations, 2, -1);
  assert.deepEqual(moved.map((c) => c.id), ['c1', 'c3', 'c2']);
  assert.deepEqual(citedIds(blocks, moved), citedIds(blocks, citations));
  assert.match(serialiseBlocks(blocks, { citations }), /\[\^c1\]: One\.\n\[\^c3\]: Three\.\n$/);
  assert.match(serialiseBlocks(blocks, { citations: moveCitation(moved, 1, -1) }), /\[\^c3\]: Three\.\n\[\^c1\]: One\.\n$/);
  for (const [i, d] of [[0, -1], [2, 1], [5, -1], [1.5, 1]]) assert.deepEqual(moveCitation(citations, i, d), citations);
});

test('deleting a cited reference removes its markers everywhere and renumbers the rest', () => {
  const citations = [{ id: 'c1', text: 'One.' }, { id: 'c2', text: 'Two.' }, { id: 'c3', text: 'Three.' }];
  const untouched = { type: 'image', url: '/images/posts/a.jpg' };
  const blocks = [
    textBlock('a' + mark('c1') + ' b' + mark('c2'), 't1'),
    { id: 'q1', type: 'quote', html: 'q' + mark('c1'), cite: '' },
    textBlock('c' + mark('c3') + mark('c1'), 't2'),
    untouched,
  ];
  const out = deleteCitation(blocks, citations, 'c1');
  assert.equal(out.cited, true);
  assert.deepEqual(out.citations.map((c) => c.id), ['c2', 'c3']);
  assert.deepEqual(out.ids, ['c2', 'c3']);
  assert.equal(out.blocks[0].html, 'a b' + citeMarkerHtml('c2', '1', '1. Two.'));
  assert.equal(out.blocks[1].html, 'q');
  assert.equal(out.blocks[2].html, 'c' + citeMarkerHtml('c3', '2', '2. Three.'));
  assert.equal(out.blocks[3], untouched);
  assert.ok(!serialiseBlocks(out.blocks, { citations: out.citations }).includes('c1'));

  const uncited = deleteCitation(blocks, citations, 'c9');
  assert.equal(uncited.cited, false);
  assert.equal(uncited.citations.length, 3);
});

test('removing markers sanitises the HTML and keeps other markers', () => {
  const out = removeCiteMarkers('<img src=x onerror="alert(1)">t' + mark('c1') + mark('c2'), 'c1');
  assert.ok(!/onerror/i.test(out), out);
  assert.deepEqual(markerIds(out), ['c2']);
});

test('a DOI is found in pasted text, trailing punctuation cut, lower-cased', () => {
  const cases = [
    ['10.1038/nature12373', '10.1038/nature12373'],
    ['See the study (doi 10.1038/NATURE12373).', '10.1038/nature12373'],
    ['(https://doi.org/10.1000/ABC.def-1;],', '10.1000/abc.def-1'],
    ['doi:10.1002/(SICI)1097-4571(199806)49:8<693::AID-ASI4>3.0.CO;2-0', '10.1002/(sici)1097-4571(199806)49:8'],
    ['first 10.1234/one then 10.5678/two', '10.1234/one'],
    ['  10.1234/a\n  b "quoted"', '10.1234/a'],
    ['10.123/short', ''],
    ['x10.1234/glued', ''],
    ['10.1234/', ''],
    ['no identifier here', ''],
  ];
  for (const [input, want] of cases) assert.equal(extractDoi(input), want, input);
});

test('a PubMed ID: bare digits, an article address, or an id/term query key', () => {
  const cases = [
    ['12345678', '12345678'],
    [' 123456789 ', '123456789'],
    ['1234567890', ''],
    ['https://pubmed.ncbi.nlm.nih.gov/31452104/', '31452104'],
    ['https://www.ncbi.nlm.nih.gov/pubmed/2468', '2468'],
    ['https://www.ncbi.nlm.nih.gov/pubmed/?term=987654', '987654'],
    ['https://eutils.example/efetch?db=pubmed&id=42', '42'],
    ['?id=42abc', ''],
    ['12 34', ''],
  ];
  for (const [input, want] of cases) assert.equal(extractPubmedId(input), want, input);
});

test('Vancouver building blocks', () => {
  assert.equal(dot('  Title  '), 'Title.');
  assert.equal(dot('Why?'), 'Why?');
  assert.equal(dot('Done.'), 'Done.');
  assert.equal(dot(''), '');
  assert.equal(assemble(' a ', '', null, 'b  c'), 'a b c');
  const names = [
    [{ family: 'Smith', given: 'John Paul' }, 'Smith JP'],
    [{ family: 'Dupont', given: 'jean-luc' }, 'Dupont JL'],
    [{ lastName: ' van  Dijk ', firstName: 'A.B.' }, 'van Dijk AB'],
    [{ family: 'Solo' }, 'Solo'],
    [{ given: 'Only' }, ''],
    [{ name: 'The  Study Group' }, 'The Study Group'],
    [{ literal: 'WHO' }, 'WHO'],
    ['  Plain  Name ', 'Plain Name'],
  ];
  for (const [a, want] of names) assert.equal(authorName(a), want, JSON.stringify(a));
  const parts = [
    [{ issued: { 'date-parts': [[2020]] }, volume: '12', issue: '3', page: '201 - 9' }, '2020;12(3):201-9.'],
    [{ volume: '12', page: '201-9' }, '12:201-9.'],
    [{ issue: '3', page: '5' }, '5.'],
    [{ issued: { 'date-parts': [[2021, 4]] } }, '2021.'],
    [{ issued: { 'date-parts': [[null]] }, issue: '2' }, ''],
    [{ issued: { 'date-parts': [[2019]] }, issue: '2', page: '7' }, '2019:7.'],
    [{}, ''],
  ];
  for (const [m, want] of parts) assert.equal(yearVolumePages(m), want, JSON.stringify(m));
});

test('a Crossref record to a Vancouver reference', () => {
  const two = {
    author: [{ family: 'Smith', given: 'John' }, { family: 'Jones', given: 'Mary Ann' }],
    title: ['Clean hands'], 'short-container-title': ['J Hyg'], 'container-title': ['Journal of Hygiene'],
    issued: { 'date-parts': [[2020, 5, 1]] }, volume: '12', issue: '3', page: '201-9', DOI: '10.5555/X1',
  };
  assert.equal(crossrefToVancouver(two, '10.5555/ABC'), 'Smith J, Jones MA. Clean hands. J Hyg. 2020;12(3):201-9. doi: 10.5555/abc.');
  assert.equal(crossrefToVancouver(two), 'Smith J, Jones MA. Clean hands. J Hyg. 2020;12(3):201-9. doi: 10.5555/x1.');

  const eight = { author: 'ABCDEFGH'.split('').map((c) => ({ family: 'Fam' + c, given: c })), title: 'Many hands?', 'container-title': 'Big Journal' };
  assert.equal(crossrefToVancouver(eight), 'FamA A, FamB B, FamC C, FamD D, FamE E, FamF F, et al. Many hands? Big Journal.');
  const six = { author: eight.author.slice(0, 6) };
  assert.equal(crossrefToVancouver(six), 'FamA A, FamB B, FamC C, FamD D, FamE E, FamF F.');

  assert.equal(crossrefToVancouver({ title: ['  '], 'short-container-title': [], 'container-title': ['Fallback'] }), 'Fallback.');
  for (const junk of [null, 'text', 42, []]) assert.equal(crossrefToVancouver(junk), '');
});

test('tidying asks for Vancouver style only with at least four characters of text', () => {
  const cases = [['', null], ['  abc  ', null], [null, null], [' abcd ', { raw: 'abcd', style: 'vancouver' }]];
  for (const [text, want] of cases) assert.deepEqual(tidyRequest(text), want, String(text));
});
