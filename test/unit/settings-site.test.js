// The Site and Topics views' rules: the form against site.json, the DNS preview, topic edits, the cached copy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fieldValues, heroOptions, siteFromForm } from '../../app/ui/site/siteForm.js';
import { APEX_NOTE, INVALID_HINT, SUB_HINT, apexHint, defaultAddress, dnsPreview } from '../../app/ui/site/dnsPreview.js';
import { colourShown, newTopic, tagFor, topicsProblem, topicsToSave } from '../../app/ui/topics/topicsModel.js';
import { makeSiteCache } from '../../app/ui/siteCache.js';
import { studioDomain } from '../../src/core/domain.js';
import { esc } from '../../app/ui/esc.js';

test('site.json from the form: the form\'s members trimmed and set, every other member kept as read', () => {
  const fresh = { name: 'Old', analytics: { id: 'x' }, socials: { github: 'old', mastodon: 'gone' }, nav: [], core: '', list: [1] };
  const values = { ...fieldValues({}), siteName: '  New  ', siteUrl: ' https://b.example ', siteGithub: ' g ', siteContact: 'c' };
  const data = siteFromForm(fresh, { values, theme: 'ledger', core: 'star', nav: [{ href: '/' }] });
  assert.deepEqual(data, {
    name: 'New', masthead: '', tagline: '', role: '', description: '', url: 'https://b.example', defaultTheme: 'ledger', core: 'star',
    socials: { linkedin: '', instagram: '', github: 'g' }, newsletter: { endpoint: '' }, contact: { endpoint: 'c' },
    nav: [{ href: '/' }], analytics: { id: 'x' }, list: [1],
  });
  assert.equal(fresh.name, 'Old', 'the read is not changed');
  assert.equal(siteFromForm(null, { values, theme: 't', core: 'c', nav: [] }).name, 'New');
  assert.deepEqual(fieldValues({ name: 'N', socials: { github: 'g' }, newsletter: 'not an object', tagline: 5 }).siteTagline, '5');
  assert.equal(fieldValues({ newsletter: 'x' }).siteNewsletter, '');
});

test('hero options: the four figures, and a saved figure the studio does not know kept selectable', () => {
  assert.equal((heroOptions('tori', esc).match(/<option/g) || []).length, 4);
  assert.match(heroOptions('tori', esc), /value="tori" selected/);
  const odd = heroOptions('<galaxy>', esc);
  assert.match(odd, /value="&lt;galaxy&gt;" selected>&lt;galaxy&gt;</);
});

test('DNS preview: nothing for an empty field, a pink hint for an invalid one, rows by the public suffix list', () => {
  assert.deepEqual(dnsPreview(studioDomain, '  ', 'ann'), { hint: '', bad: false, rows: [], note: '' });
  assert.deepEqual(dnsPreview(studioDomain, 'https://', 'ann'), { hint: INVALID_HINT, bad: true, rows: [], note: '' });
  const apex = dnsPreview(studioDomain, 'Example.CO.uk', 'ann');
  assert.equal(apex.hint, apexHint('example.co.uk'));
  assert.equal(apex.note, APEX_NOTE);
  assert.equal(apex.rows.length, 5);
  const sub = dnsPreview(studioDomain, 'notes.example.co.uk', 'Ann');
  assert.equal(sub.hint, SUB_HINT);
  assert.deepEqual(sub.rows.map((r) => [r.type, r.host, r.value]), [['CNAME', 'notes', 'ann.' + studioDomain.PAGES_DOMAIN]]);
  assert.equal(defaultAddress(studioDomain, { owner: 'Ann', repo: 'blog' }), 'ann.' + studioDomain.PAGES_DOMAIN + '/blog');
  assert.equal(defaultAddress(studioDomain, {}), 'your-username.' + studioDomain.PAGES_DOMAIN + '/your-repo');
});

test('topics: colours shown, tags for new topics, problems that stop a save, the list a save writes', () => {
  for (const [c, shown] of [['#A1b2C3', '#A1b2C3'], ['#abc', '#2dd4bf'], ['red', '#2dd4bf'], [undefined, '#2dd4bf'], [' #112233 ', '#112233']]) {
    assert.equal(colourShown(c), shown, String(c));
  }
  const taken = new Set(['the-workshop', 'the-workshop-2']);
  assert.equal(tagFor('The Workshop!', taken), 'the-workshop-3');
  assert.equal(tagFor('  ', new Set()), 'topic');
  const existing = [{ tag: 'craft', name: ' The Forge ', subtitle: 'x ', color: '#abc', blurb: ' b ', sub: [{ tag: 'w' }], extra: 1 }];
  const fresh = { ...newTopic(existing), name: 'Night Sky', tag: ' night-sky ' };
  assert.equal(topicsProblem([...existing, { ...fresh, name: '' }]), 'Give every new topic a name.');
  assert.match(topicsProblem([...existing, { ...fresh, tag: 'Night Sky' }]), /can only hold lower-case letters/);
  assert.match(topicsProblem([...existing, { ...fresh, tag: 'craft' }]), /share the tag "craft"/);
  assert.equal(topicsProblem([...existing, fresh]), '');
  assert.deepEqual(topicsToSave([...existing, fresh]), [
    { tag: 'craft', name: 'The Forge', subtitle: 'x', color: '#abc', blurb: 'b', sub: [{ tag: 'w' }], extra: 1 },
    { tag: 'night-sky', name: 'Night Sky', subtitle: '', color: '#2dd4bf', blurb: '', sub: [] },
  ]);
  assert.deepEqual(topicsToSave([{ tag: 't', name: 'n' }]), [{ tag: 't', name: 'n', subtitle: '', blurb: '', color: '' }], 'no colour stays empty');
});

test('the cached site settings: read once, {} on a failed read, replaced by a later load', async () => {
  let reads = 0;
  let fail = true;
  const cache = makeSiteCache(async () => { reads += 1; if (fail) throw new Error('offline'); return { data: { name: 'A' } }; });
  const [a, b] = await Promise.all([cache.ensureSiteCfg(), cache.ensureSiteCfg()]);
  assert.deepEqual(a, {});
  assert.equal(a, b);
  fail = false;
  assert.deepEqual(await cache.ensureSiteCfg(), {}, 'kept for the page\'s lifetime');
  assert.equal(reads, 1);
  cache.remember({ name: 'B' });
  assert.deepEqual(await cache.ensureSiteCfg(), { name: 'B' });
});
