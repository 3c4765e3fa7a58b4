// Custom-domain rules, and connecting and verifying a domain against the repository stand-in.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import {
  normaliseDomain, isValidDomain, isApex, cnameFileContent, dnsRecordsFor, pagesDomainStatus, pagesHost,
  connectDomain, domainStatus, studioDomain, GH_PAGES_A, PAGES_DOMAIN, CNAME_PATH,
} from '../../src/core/domain.js';

test('normaliseDomain gives the bare lower-case host', () => {
  const cases = [
    ['  HTTPS://Blog.Example.COM.:8443/a/b?c#d ', 'blog.example.com'],
    ['https://Blog.Example.COM:8080/path.', 'blog.example.com'],
    ['example.com.', 'example.com'],
    ['git+ssh://host.example.org', 'host.example.org'],
    ['example.com#frag', 'example.com'],
    ['example.com?x=1', 'example.com'],
    ['Example.com:80', 'example.com'],
    ['', ''],
    [null, ''],
  ];
  for (const [given, want] of cases) assert.equal(normaliseDomain(given), want, String(given));
});

test('isValidDomain and isApex', () => {
  const label = (n, ch = 'a') => ch.repeat(n);
  const valid = ['example.com', 'blog.example.co.uk', 'xn--bcher-kva.de', 'a.io', 'a-b.c-d.com', label(63) + '.com',
    'https://EXAMPLE.com/', 'example.c0m', [label(63), label(63), label(63), label(61, 'b')].join('.')];
  const invalid = ['', '   ', 'localhost', label(64) + '.com', 'example.c', '-bad.com', 'bad-.com', 'example.123', 'example.1com',
    'exa mple.com', 'a..com', '.example.com', 'bücher.de', 'user@example.com', 'example.-om', 'example.co_m',
    [label(63), label(63), label(63), label(63)].join('.'), 'co.uk', 'com.au'];
  for (const d of valid) assert.equal(isValidDomain(d), true, d);
  for (const d of invalid) assert.equal(isValidDomain(d), false, d);
  // Apex by the public suffix list: a name directly under a two-part suffix is an apex, not a sub-domain.
  for (const [d, apex] of [['example.com', true], ['HTTPS://Example.com/', true], ['www.example.com', false],
    ['example.co.uk', true], ['blog.co.uk', true], ['www.example.co.uk', false], ['example.com.au', true],
    ['localhost', false], ['example.c', false], ['co.uk', false]]) {
    assert.equal(isApex(d), apex, d);
  }
});

test('cnameFileContent: the name and a line feed; an invalid name fails asking for a valid domain', () => {
  assert.equal(cnameFileContent('HTTPS://Blog.Example.com/about'), 'blog.example.com\n');
  for (const bad of ['', 'not a domain', 'https://localhost/']) {
    assert.throws(() => cnameFileContent(bad), (err) => err.status === 400 && /valid domain/.test(err.message));
  }
});

test('DNS records: four A and a www CNAME for an apex, one CNAME for a sub-domain', () => {
  assert.equal(GH_PAGES_A.length, 4);
  assert.deepEqual(dnsRecordsFor('Example.com', ' Ann '), [
    ...GH_PAGES_A.map((value) => ({ type: 'A', host: '@', value, note: 'GitHub Pages' })),
    { type: 'CNAME', host: 'www', value: 'ann.' + PAGES_DOMAIN, note: 'so www also works' },
  ]);
  assert.deepEqual(dnsRecordsFor('blog.example.com', 'Ann'), [{ type: 'CNAME', host: 'blog', value: 'ann.' + PAGES_DOMAIN, note: 'GitHub Pages' }]);
  assert.deepEqual(dnsRecordsFor('a.b.example.co.uk', 'ann').map((r) => r.host), ['a.b']);
  assert.deepEqual(dnsRecordsFor('blog.example.co.uk', 'ann').map((r) => r.host), ['blog']);
  assert.deepEqual(dnsRecordsFor('Example.co.uk', 'ann').map((r) => r.type + ' ' + r.host), ['A @', 'A @', 'A @', 'A @', 'CNAME www']);
  assert.deepEqual(dnsRecordsFor('co.uk', 'ann'), [], 'a bare public suffix');
  assert.equal(dnsRecordsFor('blog.example.com', '')[0].value, pagesHost(''));
  assert.ok(!pagesHost('').startsWith('.'), 'a placeholder stands in for a missing owner');
  assert.deepEqual(dnsRecordsFor('nope', 'ann'), []);
});

test('pagesDomainStatus messages and fields', () => {
  const record = (cname, state, enforced = false, status = 'built') => ({
    cname, status, https_enforced: enforced, https_certificate: state ? { state } : null,
  });
  const cases = [
    [null, 'blog.example.com', { ok: false, configured: false },
      "GitHub Pages isn't reporting a site yet — publish once (or wait a moment after enabling Pages), then check again."],
    [record(null, null), 'blog.example.com', { ok: false, configured: false, cname: '' },
      'No custom domain is set on GitHub yet. Add the DNS records above, press "Connect this domain", then check again in a few minutes.'],
    [record('old.example.com', 'approved', true), 'Blog.Example.com', { ok: false, configured: true, matches: false },
      'GitHub currently has a different domain set (old.example.com). Press "Connect this domain" again to switch it to blog.example.com.'],
    [record('Blog.Example.com', 'approved', true), 'blog.example.com', { ok: true, matches: true, certReady: true, httpsEnforced: true, built: true },
      'blog.example.com is verified and live over HTTPS ✓'],
    [record('blog.example.com', 'approved', false), 'blog.example.com', { ok: true, certReady: true, httpsEnforced: false },
      'blog.example.com is verified and its HTTPS certificate is ready ✓'],
    [record('blog.example.com', 'new', false, 'building'), '', { ok: true, matches: false, certState: 'new', certReady: false, built: false },
      "blog.example.com is set on GitHub. It's still provisioning the free HTTPS certificate — this can take a few minutes, up to an hour the first time. Check again shortly."],
  ];
  for (const [rec, expected, fields, message] of cases) {
    const s = pagesDomainStatus(rec, expected);
    assert.equal(s.message, message);
    for (const [k, v] of Object.entries(fields)) assert.equal(s[k], v, k + ' for ' + message);
    assert.deepEqual(Object.keys(s).sort(), ['built', 'certReady', 'certState', 'cname', 'configured', 'httpsEnforced', 'matches', 'message', 'ok']);
  }
});

// ---- against the stand-in ----

let host;
let gh;
before(async () => {
  host = await startGithubStandin({ files: { 'README.md': 'blog\n' } });
  gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
});
after(() => host.close());
beforeEach(() => host.clearLog());

test('connecting a domain: one CNAME commit, then registration with the hosting', async () => {
  assert.equal((await domainStatus(gh, 'blog.example.com')).message.startsWith("GitHub Pages isn't reporting a site yet"), true);
  const head = await host.head();
  const res = await connectDomain(gh, ' HTTPS://Blog.Example.com/ ');
  const [last, prev] = await host.log();
  assert.equal(prev.sha, head, 'exactly one new commit');
  assert.equal(last.subject, 'Set custom domain: blog.example.com');
  assert.deepEqual(res, { host: 'blog.example.com', commit: last.sha, alreadySet: false, url: 'https://blog.example.com' });
  assert.equal(await host.show(CNAME_PATH), 'blog.example.com\n');
  assert.equal(host.repoRecord().pages.cname, 'blog.example.com');

  const verified = await domainStatus(gh, 'blog.example.com');
  assert.equal(verified.ok, true);
  assert.equal(verified.message, 'blog.example.com is verified and live over HTTPS ✓');
  assert.equal((await domainStatus(gh, 'other.example.com')).ok, false);
  assert.equal((await domainStatus(gh, 'not valid')).ok, true, 'an invalid typed name counts as none');

  const again = await connectDomain(gh, 'blog.example.com');
  assert.equal(again.alreadySet, true);
  assert.equal((await host.log())[0].subject, 'Set custom domain: blog.example.com');
});

test('a domain another repository holds: the CNAME stays committed and the failure says so', async () => {
  await host.createRepo(host.owner, 'other');
  host.repoRecord(host.owner, 'other').pages = { status: 'built', cname: 'taken.example.com', buildType: 'workflow' };
  await assert.rejects(() => connectDomain(gh, 'taken.example.com'), (err) => {
    assert.equal(err.code, 'DOMAIN_NOT_REGISTERED');
    assert.equal(err.message, 'Saved the CNAME file, but GitHub would not register the domain: The CNAME taken.example.com is already taken.'
      + ' If it is used by another repo, remove it there first, then press again.');
    assert.equal(err.status, 422);
    assert.match(err.commit, /^[0-9a-f]{40}$/);
    return true;
  });
  assert.equal(await host.show(CNAME_PATH), 'taken.example.com\n');
  assert.equal(host.repoRecord().pages.cname, 'blog.example.com', 'the hosting keeps its domain');
});

test('refusals before anything is written: invalid name, no connection, failed commit', async () => {
  const head = await host.head();
  await assert.rejects(() => connectDomain(gh, 'https://localhost/'), (err) => err.status === 400);
  assert.equal(host.requests.length, 0);
  const offline = { byok: false, commitMany: gh.commitMany, setPagesDomain: gh.setPagesDomain, getPages: gh.getPages, repo: gh.repo };
  await assert.rejects(() => connectDomain(offline, 'blog.example.com'),
    { code: 'NO_REPO', message: 'This needs your GitHub connection on this device. Open Settings and connect your GitHub token, then set the domain again.' });
  await assert.rejects(() => domainStatus(offline, 'blog.example.com'),
    { code: 'NO_REPO', message: 'Verifying needs your GitHub connection on this device. Open Settings and connect your GitHub token, then verify again.' });
  await assert.rejects(() => connectDomain(undefined, 'blog.example.com'), { code: 'NO_REPO' });
  assert.equal(host.requests.length, 0);

  host.injectFault({ kind: 'server-error', status: 500, match: 'POST /git/commits', message: 'commit store down' });
  await assert.rejects(() => connectDomain(gh, 'new.example.com'), (err) => err.status === 500 && err.message === 'commit store down');
  assert.equal(await host.head(), head, 'nothing committed');
  assert.equal(host.repoRecord().pages.cname, 'blog.example.com', 'nothing registered');
  assert.ok(!host.requests.some((r) => r.method === 'PUT' && r.path.endsWith('/pages')));
});

test('the page handle carries the rules and the two steps', () => {
  for (const name of ['normaliseDomain', 'isValidDomain', 'isApex', 'cnameFileContent', 'dnsRecordsFor', 'pagesDomainStatus',
    'connectDomain', 'domainStatus']) {
    assert.equal(typeof studioDomain[name], 'function', name);
  }
  assert.ok(Object.isFrozen(studioDomain));
});
