// DOI look-up through Crossref's public works interface, and pasted text to a reference.
/* global __SERVICES__ */
import { crossrefToVancouver, extractDoi, extractPubmedId } from '../citations.js';

export const LOOKUP_MESSAGES = Object.freeze({
  network: 'Could not reach Crossref. Check your connection, or paste the reference and use ✦ Tidy.',
  notFound: 'No Crossref record for that DOI. Check it, or paste the full reference and use ✦ Tidy.',
  noData: 'Crossref had no usable data for that DOI.',
  notIdentifier: 'Paste a DOI (10.xxxx/…) or a numeric PubMed ID.',
  pubmed: 'PubMed lookup is not available here. Paste the reference and use ✦ Tidy, or use a DOI.',
  added: 'Reference added from DOI ✓',
});
export const failedMessage = (status) => 'Crossref lookup failed (' + status + ').';

const DEFAULT_TIMEOUT_MS = 20000;
const DOI_SHAPE = /^10\.\d{4,9}\/\S+$/i;

export class CrossrefError extends Error {
  constructor(kind, message, status = 0) {
    super(message);
    this.name = 'CrossrefError';
    this.kind = kind;
    this.status = status;
    this.retry = kind !== 'invalid';
  }
}

function services() {
  return typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
}

// The works interface's origin: opts.origin overrides the build's service host.
export function crossrefOrigin(opts = {}) {
  if (opts.origin) return String(opts.origin).replace(/\/+$/, '');
  return 'https://' + (services().crossref || 'api.crossref.org');
}

// The request address: the DOI is one percent-encoded path segment, so nothing in it reaches the path or query.
export function worksUrl(doi, { origin, mailto } = {}) {
  const id = typeof doi === 'string' ? doi.trim() : '';
  if (!DOI_SHAPE.test(id)) return null;
  let segment;
  try {
    segment = encodeURIComponent(id);
  } catch {
    return null; // unpaired surrogates
  }
  const url = new URL(crossrefOrigin({ origin }) + '/works/' + segment);
  if (mailto) url.searchParams.set('mailto', String(mailto));
  return url.href;
}

// opts: {fetch (the page's own fetch, looked up per request when not given), origin, mailto (the
// deployment's contact address), timeoutMs}
export function makeCrossref({ fetch: fetchFn, origin, mailto, timeoutMs = DEFAULT_TIMEOUT_MS } = {}) {
  const contact = mailto ?? services().crossrefMailto ?? '';

  // The work record (`message`) for a DOI; fails with a CrossrefError carrying the author's message.
  async function lookupDoi(doi) {
    const href = worksUrl(doi, { origin, mailto: contact });
    if (!href) throw new CrossrefError('invalid', LOOKUP_MESSAGES.notIdentifier);
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    try {
      let res;
      try {
        res = await (fetchFn || globalThis.fetch)(href, { method: 'GET', headers: { Accept: 'application/json' }, signal: abort.signal });
      } catch {
        throw new CrossrefError('network', LOOKUP_MESSAGES.network);
      }
      if (res.status === 404) throw new CrossrefError('notFound', LOOKUP_MESSAGES.notFound, 404);
      if (!res.ok) throw new CrossrefError('failed', failedMessage(res.status), res.status);
      let body;
      try {
        body = JSON.parse(await res.text());
      } catch {
        if (abort.signal.aborted) throw new CrossrefError('network', LOOKUP_MESSAGES.network);
        throw new CrossrefError('noData', LOOKUP_MESSAGES.noData, res.status);
      }
      const message = body && typeof body === 'object' ? body.message : null;
      if (!message || typeof message !== 'object') throw new CrossrefError('noData', LOOKUP_MESSAGES.noData, res.status);
      return message;
    } finally {
      clearTimeout(timer);
    }
  }

  // A Vancouver reference for a DOI.
  async function referenceFromDoi(doi) {
    const text = crossrefToVancouver(await lookupDoi(doi), doi);
    if (text.length < 4) throw new CrossrefError('noData', LOOKUP_MESSAGES.noData, 200);
    return text;
  }

  return { lookupDoi, referenceFromDoi };
}

// Text that is nothing but a DOI or a DOI address ("10.xxxx/…", "doi:10.…", "https://doi.org/10.…"):
// the DOI, else ''. A full reference that ends in its DOI is not one.
const BARE_DOI = /^(?:doi:\s*|https?:\/\/(?:www\.|dx\.)?doi\.org\/)?(10\.\d{4,9}\/\S+)$/i;
export function bareDoi(value) {
  const m = BARE_DOI.exec(typeof value === 'string' ? value.trim() : '');
  return m ? extractDoi(m[1]) : '';
}

// The look-up field's value to an outcome: {kind: "empty"}, {kind: "toast", message} or
// {kind: "reference", doi, text}; a failed DOI look-up rejects with a CrossrefError.
export async function resolveReference(value, { crossref }) {
  const v = typeof value === 'string' ? value.trim() : '';
  if (!v) return { kind: 'empty' };
  const doi = extractDoi(v);
  if (doi) return { kind: 'reference', doi, text: await crossref.referenceFromDoi(doi) };
  if (extractPubmedId(v)) return { kind: 'toast', message: LOOKUP_MESSAGES.pubmed };
  return { kind: 'toast', message: LOOKUP_MESSAGES.notIdentifier };
}
