// What the custom-domain card says about a typed name: a hint, the DNS rows to add and a note.

export const REPO_PLACEHOLDER = 'your-repo';
export const INVALID_HINT = 'Enter a bare domain, with no https:// and no path — for example example.com (an apex domain) or blog.example.com (a sub-domain).';
export const SUB_HINT = 'Sub-domain — needs a single CNAME record.';
export const APEX_NOTE = 'Tip: some registrars call the apex host "@", others leave Name blank — both mean the root domain.';
export const SUB_NOTE = 'Set the CNAME on the sub-domain label shown above.';
export const apexHint = (name) => 'Apex domain — needs four A records (and a www CNAME so www.' + name + ' works too).';

// repo: {owner, repo} as the repository facade knows them (either may be missing).
export function defaultAddress(domain, repo = {}) {
  const owner = String(repo.owner || '').trim();
  const name = String(repo.repo || '').trim() || REPO_PLACEHOLDER;
  return domain.pagesHost(owner) + '/' + name;
}

// domain: the domain rules; text: the field as typed -> {hint, bad, rows, note} (rows empty: no table).
export function dnsPreview(domain, text, owner) {
  if (!String(text ?? '').trim()) return { hint: '', bad: false, rows: [], note: '' };
  if (!domain.isValidDomain(text)) return { hint: INVALID_HINT, bad: true, rows: [], note: '' };
  const name = domain.normaliseDomain(text);
  const apex = domain.isApex(name);
  return {
    hint: apex ? apexHint(name) : SUB_HINT,
    bad: false,
    rows: domain.dnsRecordsFor(name, owner),
    note: apex ? APEX_NOTE : SUB_NOTE,
  };
}
