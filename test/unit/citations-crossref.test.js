import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  makeCrossref, resolveReference, crossrefOrigin, worksUrl, CrossrefError, LOOKUP_MESSAGES,
} from '../../src/lib/citations/crossref.js';
import { startCrossrefStandin, workRecord } from '../support/crossref-standin.js';

const FOUND = '10.5555/found.2020';
const record = workRecord({
  DOI: '10.5555/FOUND.2020',
  author: [{ given: 'Ada', family: 'Lovelace', sequence: 'first', affiliation: [] }, { given: 'Charles B.', family: 'Babbage', sequence: 'additional', affiliation: [] }],
  title: ['Notes on the engine'], 'short-container-title': ['Sci Mem'], 'container-title': ['Scientific Memoirs'],
  issued: { 'date-parts': [[2020, 6, 1]] }, volume: '12', issue: '3', page: '201-9',
});
let standin;
let crossref;
let hasty;

before(async () => {
  standin = await startCrossrefStandin({
    works: { [FOUND]: record, '10.5555/empty': workRecord({ title: [], 'container-title': [], issued: {}, author: [], DOI: '' }) },
    slow: { '10.5555/slow': 5000, [FOUND]: 100 },
    malformed: ['10.5555/broken'],
    status: { '10.5555/busy': 503 },
  });
  // a limit no loaded machine reaches, and one far inside the slow answer's delay
  crossref = makeCrossref({ origin: standin.origin, mailto: 'studio@example.invalid', timeoutMs: 30000 });
  hasty = makeCrossref({ origin: standin.origin, timeoutMs: 250 });
});
after(() => standin.close());

test('a found DOI becomes a Vancouver reference; the request carries mailto and Accept', async () => {
  standin.requests.length = 0;
  const out = await resolveReference('Read it: https://doi.org/10.5555/FOUND.2020).', { crossref });
  assert.deepEqual(out, {
    kind: 'reference', doi: FOUND,
    text: 'Lovelace A, Babbage CB. Notes on the engine. Sci Mem. 2020;12(3):201-9. doi: 10.5555/found.2020.',
  });
  assert.deepEqual(standin.requests, [{
    method: 'GET', path: '/works/10.5555%2Ffound.2020', query: { mailto: 'studio@example.invalid' },
    accept: 'application/json', doi: FOUND,
  }]);
});

test('each failure reaches the author with its own message and changes nothing', async () => {
  const cases = [
    ['10.5555/missing', 'notFound', LOOKUP_MESSAGES.notFound, 404],
    ['10.5555/busy', 'failed', 'Crossref lookup failed (503).', 503],
    ['10.5555/broken', 'noData', LOOKUP_MESSAGES.noData, 200],
    ['10.5555/slow', 'network', LOOKUP_MESSAGES.network, 0],
  ];
  for (const [doi, kind, message, status] of cases) {
    await assert.rejects(resolveReference(doi, { crossref: kind === 'network' ? hasty : crossref }), (err) => {
      assert.ok(err instanceof CrossrefError, doi);
      assert.deepEqual([err.kind, err.message, err.status, err.retry], [kind, message, status, true], doi);
      return true;
    });
  }
});

test('a slow answer inside the time limit still arrives, through the given fetch', async () => {
  const seen = [];
  const patient = makeCrossref({ origin: standin.origin, timeoutMs: 30000, fetch: (url, init) => (seen.push(url), fetch(url, init)) });
  assert.match(await patient.referenceFromDoi(FOUND), /^Lovelace A, Babbage CB\. /);
  assert.deepEqual(seen, [standin.origin + '/works/10.5555%2Ffound.2020']);
});

test('a record with nothing usable still names its DOI', async () => {
  assert.equal(await crossref.referenceFromDoi('10.5555/EMPTY'), 'doi: 10.5555/empty.');
});

test('no server at the address is a network failure', async () => {
  const dead = makeCrossref({ origin: 'http://127.0.0.1:9', mailto: '' });
  await assert.rejects(dead.referenceFromDoi(FOUND), { kind: 'network', message: LOOKUP_MESSAGES.network });
});

test('hostile DOI text stays inside one path segment', async () => {
  const hostile = [
    '10.5555/../../members?rows=1000#x',
    '10.5555/a/b%2F..%2Fc&mailto=evil@example.invalid',
    '10.5555/%2e%2e/%2E%2E/x;y?select=*',
    '10.5555/\u00e9t\u00e9#frag',
  ];
  for (const doi of hostile) {
    standin.requests.length = 0;
    await assert.rejects(crossref.lookupDoi(doi), { kind: 'notFound' });
    assert.equal(standin.requests.length, 1, doi);
    const [req] = standin.requests;
    assert.match(req.path, /^\/works\/[^/]+$/, doi);
    assert.equal(req.doi, doi);
    assert.deepEqual(req.query, { mailto: 'studio@example.invalid' });
  }
  for (const bad of ['', '../etc/passwd', '11.5555/x', '10.5555/\ud800', null, { doi: FOUND }]) {
    standin.requests.length = 0;
    await assert.rejects(crossref.lookupDoi(bad), { kind: 'invalid', retry: false });
    assert.equal(standin.requests.length, 0);
  }
});

test('pasted text that is not a DOI makes no request', async () => {
  standin.requests.length = 0;
  const cases = [
    ['   ', { kind: 'empty' }],
    ['31452104', { kind: 'toast', message: LOOKUP_MESSAGES.pubmed }],
    ['https://pubmed.ncbi.nlm.nih.gov/31452104/', { kind: 'toast', message: LOOKUP_MESSAGES.pubmed }],
    ['Smith J. Some paper. 2020.', { kind: 'toast', message: LOOKUP_MESSAGES.notIdentifier }],
  ];
  for (const [value, want] of cases) assert.deepEqual(await resolveReference(value, { crossref }), want, value);
  assert.equal(standin.requests.length, 0);
});

test('the works origin comes from the service hosts unless given', () => {
  assert.equal(crossrefOrigin(), 'https://api.crossref.org');
  assert.equal(crossrefOrigin({ origin: 'http://127.0.0.1:5/' }), 'http://127.0.0.1:5');
  assert.equal(worksUrl('10.1038/nature12373', {}), 'https://api.crossref.org/works/10.1038%2Fnature12373');
  assert.equal(worksUrl('10.1038/a b', { mailto: 'a+b@example.invalid' }), null);
  assert.equal(worksUrl('10.1038/x', { mailto: 'a+b@example.invalid' }), 'https://api.crossref.org/works/10.1038%2Fx?mailto=a%2Bb%40example.invalid');
});

test('only text that is nothing but a DOI or its address counts as one for the Cite popover', async () => {
  const { bareDoi } = await import('../../src/lib/citations/crossref.js');
  const cases = [
    ['10.1038/nature12373', '10.1038/nature12373'],
    ['  https://doi.org/10.1038/NATURE12373. ', '10.1038/nature12373'],
    ['http://dx.doi.org/10.5555/x.1', '10.5555/x.1'],
    ['doi: 10.5555/x.1', '10.5555/x.1'],
    ['DOI:10.5555/x.1', '10.5555/x.1'],
    ['Lovelace A. Notes on the engine. Sci Mem. 2020;12(3):201-9. doi: 10.5555/found.2020.', ''],
    ['see 10.5555/x.1', ''],
    ['https://example.org/10.5555/x.1', ''],
    ['10.12/too-short-prefix', ''],
  ];
  for (const [text, want] of cases) assert.equal(bareDoi(text), want, text);
});
