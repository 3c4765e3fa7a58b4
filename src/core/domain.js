// Custom-domain rules: the typed name, the CNAME file, the DNS records to add and the hosting's status;
// plus the two repository steps (commit the CNAME file, register the name with the hosting).
/* global __SERVICES__ */
import { parse } from 'tldts';
import { PAGES_DOMAIN } from './connection.js';

const SERVICES = typeof __SERVICES__ !== 'undefined' && __SERVICES__ ? __SERVICES__ : {};
const IPV4 = /^(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)$/;
const DEFAULT_APEX = ['185.199.108.153', '185.199.109.153', '185.199.110.153', '185.199.111.153'];

function apexAddresses(given) {
  return Array.isArray(given) && given.length === 4 && given.every((a) => IPV4.test(String(a))) ? given.map(String) : DEFAULT_APEX;
}

// The four IPv4 addresses the static-site hosting publishes for apex domains (a setting).
export const GH_PAGES_A = Object.freeze(apexAddresses(SERVICES.pagesApex));
export { PAGES_DOMAIN };
export const CNAME_PATH = 'public/CNAME';
export const OWNER_PLACEHOLDER = 'your-username';

function fail(message, status, code) {
  const err = new Error(message);
  err.status = status;
  if (code) err.code = code;
  return err;
}

export function normaliseDomain(text) {
  return String(text ?? '').trim().toLowerCase()
    .replace(/^[a-z][a-z0-9+.-]*:\/\//, '')
    .replace(/[/?#].*$/s, '')
    .replace(/:\d+$/, '')
    .replace(/\.$/, '');
}

const LABEL = /^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$/;

const syntaxOk = (name) => {
  if (!name || name.length > 253) return false;
  const labels = name.split('.');
  if (labels.length < 2 || !labels.every((l) => LABEL.test(l))) return false;
  const top = labels[labels.length - 1];
  return top.length >= 2 && /^[a-z][a-z0-9-]*$/.test(top);
};

// The name split at its registrable domain by the public suffix list ("blog" + "example.co.uk"), or null
// for an invalid name or one that is itself a public suffix ("co.uk"), which nobody can register.
function split(text) {
  const name = normaliseDomain(text);
  if (!syntaxOk(name)) return null;
  const { domain, subdomain } = parse(name);
  return domain ? { name, domain, subdomain: subdomain || '' } : null;
}

export function isValidDomain(text) {
  return split(text) !== null;
}

// The registrable domain itself (example.com, example.co.uk), not a name under it.
export function isApex(text) {
  const s = split(text);
  return !!s && s.subdomain === '';
}

export const INVALID_DOMAIN_MESSAGE = 'Enter a valid domain first — a bare name such as example.com or blog.example.com, with no https:// and no path.';

export function cnameFileContent(text) {
  if (!isValidDomain(text)) throw fail(INVALID_DOMAIN_MESSAGE, 400);
  return normaliseDomain(text) + '\n';
}

// The owner's static-site host name (login + hosting domain).
export function pagesHost(owner) {
  const o = String(owner ?? '').trim().toLowerCase();
  return (o || OWNER_PLACEHOLDER) + '.' + PAGES_DOMAIN;
}

// DNS rows {type, host, value, note} to add at the registrar; [] for an invalid name.
export function dnsRecordsFor(text, owner) {
  const s = split(text);
  if (!s) return [];
  const target = pagesHost(owner);
  if (!s.subdomain) {
    return [
      ...GH_PAGES_A.map((value) => ({ type: 'A', host: '@', value, note: 'GitHub Pages' })),
      { type: 'CNAME', host: 'www', value: target, note: 'so www also works' },
    ];
  }
  return [{ type: 'CNAME', host: s.subdomain, value: target, note: 'GitHub Pages' }];
}

// The hosting record (or null) read against the name the author expects (or none).
export function pagesDomainStatus(record, expected) {
  const want = normaliseDomain(expected);
  if (!record || typeof record !== 'object') {
    return {
      configured: false, matches: false, cname: '', built: false, httpsEnforced: false, certState: '', certReady: false, ok: false,
      message: "GitHub Pages isn't reporting a site yet — publish once (or wait a moment after enabling Pages), then check again.",
    };
  }
  const cname = normaliseDomain(record.cname || '');
  const built = record.status === 'built';
  const httpsEnforced = record.https_enforced === true;
  const cert = record.https_certificate;
  const certState = cert && typeof cert === 'object' && cert.state ? String(cert.state) : '';
  const certReady = certState === 'approved';
  const configured = cname !== '';
  const matches = configured && want !== '' && want === cname;
  const ok = matches || (configured && want === '');
  let message;
  if (!configured) {
    message = 'No custom domain is set on GitHub yet. Add the DNS records above, press "Connect this domain", then check again in a few minutes.';
  } else if (want && !matches) {
    message = 'GitHub currently has a different domain set (' + cname + '). Press "Connect this domain" again to switch it to ' + want + '.';
  } else {
    const name = want || cname;
    if (certReady && httpsEnforced) message = name + ' is verified and live over HTTPS ✓';
    else if (certReady) message = name + ' is verified and its HTTPS certificate is ready ✓';
    else message = name + " is set on GitHub. It's still provisioning the free HTTPS certificate — this can take a few minutes, up to an hour the first time. Check again shortly.";
  }
  return { configured, matches, cname, built, httpsEnforced, certState, certReady, ok, message };
}

// ---- the repository steps (gh: the repository facade or client) ----

export const NO_REPO_MESSAGE = 'This needs your GitHub connection on this device. Open Settings and connect your GitHub token, then set the domain again.';
export const NO_REPO_VERIFY_MESSAGE = 'Verifying needs your GitHub connection on this device. Open Settings and connect your GitHub token, then verify again.';

const connected = (gh) => !!gh && gh.byok !== false;

// Commits public/CNAME (one commit), then registers the name with the hosting.
// A failed registration leaves the committed file and says so (code DOMAIN_NOT_REGISTERED, with `commit`).
export async function connectDomain(gh, text) {
  if (!studioDomain.canConnect(gh)) {
    throw fail(NO_REPO_MESSAGE, 401, 'NO_REPO');
  }
  const content = cnameFileContent(text);
  const host = content.trim();
  const { commit } = await gh.commitMany([{ path: CNAME_PATH, content }], 'Set custom domain: ' + host);
  const { owner, repo } = gh.repo();
  let registered;
  try {
    registered = await gh.setPagesDomain({ owner, repo, cname: host });
  } catch (err) {
    const reason = String(err?.message || err).replace(/\.+$/, '');
    const e = fail('Saved the CNAME file, but GitHub would not register the domain: ' + reason
      + '. If it is used by another repo, remove it there first, then press again.', err?.status || 502, 'DOMAIN_NOT_REGISTERED');
    e.commit = commit;
    e.cause = err;
    throw e;
  }
  return { host, commit, alreadySet: !!registered?.alreadySet, url: 'https://' + host };
}

// Reads the hosting record and rates it against the typed name (used only when valid).
export async function domainStatus(gh, text) {
  if (!studioDomain.canVerify(gh)) {
    throw fail(NO_REPO_VERIFY_MESSAGE, 401, 'NO_REPO');
  }
  const { owner, repo } = gh.repo();
  const record = await gh.getPages({ owner, repo });
  return pagesDomainStatus(record, isValidDomain(text) ? text : '');
}

// What the page reaches as window.__studioDomain.
export const studioDomain = Object.freeze({
  normaliseDomain, isValidDomain, isApex, cnameFileContent, dnsRecordsFor, pagesDomainStatus, pagesHost,
  connectDomain, domainStatus, GH_PAGES_A, PAGES_DOMAIN, CNAME_PATH, NO_REPO_MESSAGE, NO_REPO_VERIFY_MESSAGE, INVALID_DOMAIN_MESSAGE,
  canConnect: (gh) => connected(gh) && typeof gh.commitMany === 'function' && typeof gh.setPagesDomain === 'function',
  canVerify: (gh) => connected(gh) && typeof gh.getPages === 'function',
});
