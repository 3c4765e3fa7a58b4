// The Site and Topics views' rules: the form against site.json, the DNS preview, topic edits, the cached copy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { conflictText, fieldValues, formMembers, heroOptions, keptText, shownMembers, siteToSave } from '../../app/ui/site/siteForm.js';
import { APEX_NOTE, INVALID_HINT, SUB_HINT, apexHint, defaultAddress, dnsPreview } from '../../app/ui/site/dnsPreview.js';
import { colourShown, newTopic, rebaseTopics, tagFor, topicKeys, topicsProblem, topicsToSave } from '../../app/ui/topics/topicsModel.js';
import { makeSiteCache } from '../../app/ui/siteCache.js';
import { studioDomain } from '../../src/core/domain.js';
import { esc } from '../../app/ui/esc.js';

test('site.json from the form: the fields the author changed trimmed and set, every other member kept as read', () => {
  const fresh = { name: 'Old', analytics: { id: 'x' }, socials: { github: 'old', mastodon: 'kept' }, nav: [], core: '', list: [1] };
  const values = { ...fieldValues(fresh), siteName: '  New  ', siteUrl: ' https://b.example ', siteGithub: ' g ', siteContact: 'c' };
  const mine = formMembers({ values, theme: 'ledger', core: 'star', nav: [{ href: '/' }] });
  const { data, kept, conflicts } = siteToSave(fresh, fresh, mine);
  assert.deepEqual(data, {
    name: 'New', analytics: { id: 'x' }, socials: { github: 'g', mastodon: 'kept' }, nav: [{ href: '/' }], core: 'star', list: [1],
    url: 'https://b.example', contact: { endpoint: 'c' }, defaultTheme: 'ledger',
  });
  assert.deepEqual([kept, conflicts], [[], []]);
  assert.equal(fresh.name, 'Old', 'the read is not changed');
  assert.equal(siteToSave({}, null, mine).data.name, 'New');
  assert.deepEqual(fieldValues({ name: 'N', socials: { github: 'g' }, newsletter: 'not an object', tagline: 5 }).siteTagline, '5');
  assert.equal(fieldValues({ newsletter: 'x' }).siteNewsletter, '');
});

const LOADED = {
  name: 'Field Notes', masthead: 'Field Notes', tagline: 'Small things, closely', defaultTheme: 'journal', core: 'star',
  socials: { github: 'https://github.example/ann' }, nav: [{ href: '/', label: 'Home', primary: true }], analytics: { id: 'keep-me' },
};
// The form as the author left it: what it showed for LOADED, with these paths changed.
const edited = (changes) => ({ ...shownMembers(LOADED), ...changes });

test('site.json save: only what the author changed is written over the fresh file', () => {
  // [label, host change, author change, expected members of the saved file, kept, conflicts]
  const cases = [
    ['host tagline, author masthead', { tagline: 'Quiet things, slowly' }, { masthead: 'Second Breakfast' },
      { tagline: 'Quiet things, slowly', masthead: 'Second Breakfast' }, ['tagline'], []],
    ['host link, author theme', { socials: { github: 'https://github.example/ann-b', mastodon: '@ann' } }, { defaultTheme: 'ledger' },
      { socials: { github: 'https://github.example/ann-b', mastodon: '@ann' }, defaultTheme: 'ledger' }, ['socials.github'], []],
    ['host adds a tab, author edits the hero', { nav: [...LOADED.nav, { href: '/about/', label: 'Me', primary: false }] }, { core: 'tori' },
      { nav: [...LOADED.nav, { href: '/about/', label: 'Me', primary: false }], core: 'tori' }, ['nav'], []],
    ['host removes the tagline, author untouched', { tagline: undefined }, {}, { tagline: undefined }, ['tagline'], []],
    ['both change the tagline the same way', { tagline: 'Loud things' }, { tagline: 'Loud things' }, { tagline: 'Loud things' }, [], []],
    ['both change the tagline differently', { tagline: 'Loud things' }, { tagline: 'Big things, far off' },
      { tagline: 'Big things, far off' }, [], ['tagline']],
    ['a host member the form does not own', { analytics: { id: 'new-id' }, footer: ['x'] }, { name: 'FN' },
      { analytics: { id: 'new-id' }, footer: ['x'], name: 'FN' }, [], []],
  ];
  for (const [label, host, author, expected, kept, conflicts] of cases) {
    const fresh = { ...LOADED, ...host };
    const out = siteToSave(LOADED, fresh, edited(author));
    for (const [key, value] of Object.entries(expected)) assert.deepEqual(out.data[key], value, label + ': ' + key);
    assert.deepEqual([out.kept, out.conflicts], [kept, conflicts], label);
    for (const key of Object.keys(LOADED).filter((k) => !(k in expected))) {
      assert.deepEqual(out.data[key], fresh[key], label + ': ' + key + ' as on the host');
    }
  }
  const untouched = siteToSave(LOADED, { ...LOADED, defaultTheme: 'harvest' }, edited({})).data;
  assert.equal(untouched.defaultTheme, 'harvest', 'a theme the form never touched stays as the host set it');
  assert.deepEqual(siteToSave({}, {}, shownMembers({})).data, {}, 'a file without tabs, theme or figure gets none from a save of nothing');
  assert.equal(conflictText(['tagline', 'nav'], { tagline: 'Loud things' }), 'Tagline (now “Loud things” there), Pages & tabs were also changed on GitHub'
    + ' while you were editing. Nothing was saved. Your version is still in the form, and everything else now shows the latest site.json — Save again to keep yours.');
  assert.equal(keptText(['tagline', 'socials.github']), 'Saved over the latest site.json, keeping what changed on GitHub meanwhile: Tagline, GitHub.');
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
    { tag: 'craft', name: ' The Forge ', subtitle: 'x ', color: '#abc', blurb: ' b ', sub: [{ tag: 'w' }], extra: 1 },
    { tag: 'night-sky', name: 'Night Sky', subtitle: '', color: '#2dd4bf', blurb: '', sub: [] },
  ], 'a saved topic as it is, a new one trimmed and in full');
  assert.deepEqual(topicsToSave([{ tag: 't', name: 'n' }]), [{ tag: 't', name: 'n' }], 'a saved topic gains no empty members');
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

const CRAFT = { tag: 'craft', name: 'The Workshop', subtitle: 'Making', color: '#abc', blurb: 'Hands on.', sub: [{ name: 'Wood', tag: 'wood' }] };
const FOOD = { tag: 'food', name: 'Kitchen', subtitle: 'Food', color: '#f59e0b', blurb: 'Eating.' };
const SKY = { tag: 'sky', name: 'Night Sky', subtitle: 'Astronomy', color: '#112233', blurb: 'Looking up.' };

// The editor over a loaded list: copies keyed as the view keys them, then the author's edits.
function editor(loaded, edit = (list) => list) {
  const keyOf = new WeakMap();
  const keys = topicKeys(loaded);
  const topics = loaded.map((t, i) => { const c = { ...t }; keyOf.set(c, keys[i]); return c; });
  return { topics: edit(topics), keyOf };
}

test('topics save: the author\'s changes rebuilt on the fresh file, clashes named and nothing written', () => {
  const loaded = [CRAFT, FOOD, SKY];
  const rename = (list) => { list[0].name = ' The Forge '; return list; };
  // [label, fresh file, author's edit, expected list written (null: a clash), kept, clash pattern]
  const cases = [
    ['host blurb, author name', [{ ...CRAFT, blurb: 'Sawdust and glue.' }, FOOD, SKY], rename,
      [{ ...CRAFT, name: 'The Forge', blurb: 'Sawdust and glue.' }, FOOD, SKY], ['“The Workshop”'], null],
    ['host adds a topic, author removes one', [CRAFT, FOOD, SKY, { tag: 'walks', name: 'Walks' }], (list) => list.filter((t) => t.tag !== 'food'),
      [CRAFT, SKY, { tag: 'walks', name: 'Walks' }], ['“Walks”'], null],
    ['host removes a topic the author left alone', [CRAFT, SKY], rename, [{ ...CRAFT, name: 'The Forge' }, SKY], ['“Kitchen”'], null],
    ['author adds a topic', loaded, (list) => [...list, { ...newTopic(list), name: 'Tea', tag: 'tea' }],
      [CRAFT, FOOD, SKY, { tag: 'tea', name: 'Tea', subtitle: '', color: '#2dd4bf', blurb: '', sub: [] }], [], null],
    ['both rename the same topic', [{ ...CRAFT, name: 'The Shed' }, FOOD, SKY], rename, null, [], /^“The Forge”: Name \(“The Shed” there\) was changed on GitHub too/],
    ['author edits a topic removed on the host', [CRAFT, FOOD], (list) => { list[2].blurb = 'Looking up, late.'; return list; },
      null, [], /^“Night Sky” was removed on GitHub — your version is kept here as a new topic\.$/],
    ['host edits a topic the author removed', [CRAFT, { ...FOOD, blurb: 'Eating well.' }, SKY], (list) => list.filter((t) => t.tag !== 'food'),
      null, [], /^“Kitchen” was changed on GitHub, so it is back in the list/],
    ['a new tag taken on the host', [CRAFT, FOOD, SKY, { tag: 'tea', name: 'Tea time' }], (list) => [...list, { ...newTopic(list), name: 'Tea', tag: 'tea' }],
      null, [], /^The tag "tea" of your new topic “Tea” was added on GitHub meanwhile/],
  ];
  for (const [label, fresh, edit, written, kept, clash] of cases) {
    const { topics, keyOf } = editor(loaded, edit);
    const out = rebaseTopics(loaded, topics, fresh, keyOf);
    if (written) {
      assert.deepEqual(out.conflicts, [], label);
      assert.deepEqual(topicsToSave(out.topics), topicsToSave(written), label);
      assert.deepEqual(out.kept, kept, label + ': kept');
    } else {
      assert.equal(out.conflicts.length, 1, label);
      assert.match(out.conflicts[0], clash, label);
    }
  }
  // After a clash the editor shows the fresh file with the author's words; saving again writes them.
  const { topics, keyOf } = editor(loaded, rename);
  const fresh = [{ ...CRAFT, name: 'The Shed', blurb: 'Sawdust.' }, FOOD];
  const clash = rebaseTopics(loaded, topics, fresh, keyOf);
  assert.deepEqual(clash.topics.map((t) => [t.name, t.blurb]), [['The Forge', 'Sawdust.'], ['Kitchen', 'Eating.']]);
  const again = editor(fresh, () => clash.topics.map((t) => ({ ...t })));
  clash.topics.forEach((t, i) => again.keyOf.set(again.topics[i], clash.keys[i]));
  const second = rebaseTopics(fresh, again.topics, fresh, again.keyOf);
  assert.deepEqual(second.conflicts, []);
  assert.deepEqual(topicsToSave(second.topics).map((t) => t.name), ['The Forge', 'Kitchen']);
  assert.deepEqual(topicKeys([{ tag: 'a' }, {}, { tag: 'a' }, { tag: ' ' }]), ['tag:a', '##1', 'tag:a#2', '##2']);
});
