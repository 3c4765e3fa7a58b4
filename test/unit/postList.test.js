import { test } from 'node:test';
import assert from 'node:assert/strict';
import { makeConfig } from '../../src/seams/config.js';
import {
  cacheKey, makePostsCache, removeBySlug, isAlreadyDeleted, rowTitle, firstTag, photoText, rowActions, scheduleText,
  normaliseFilter, filterPosts, countText, emptyState, groupByTopic, listModel, pruneSelection, selectAllState,
  toggleSelectAll, toggleSelected, selectedPosts, bulkCounts, withCount, runBatch, progressText, batchSummary,
  failedSlugs, tagSlug, retagTitle, retagPlan, retagTags, setDraftPlan, reselectAfter, deleteWord, deleteConfirmed,
  bulkDeleteModel, deleteTolerant, normaliseView, readView, saveView, VIEW_KEY, loadPostList,
} from '../../src/core/postList.js';

function memoryStore() {
  const m = new Map();
  return {
    m,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => m.set(k, String(v)),
    removeItem: (k) => m.delete(k),
  };
}
const throwingStore = {
  getItem() { throw new Error('denied'); },
  setItem() { throw new Error('quota'); },
  removeItem() { throw new Error('denied'); },
};

const row = (slug, extra = {}) => ({ slug, title: slug.toUpperCase(), date: '2026-06-01', draft: false, publishAt: '', tags: [], series: '', seriesPart: null, photoCount: 0, ...extra });
const liveRow = (slug, extra) => row(slug, extra);
const draftRow = (slug, extra = {}) => row(slug, { draft: true, ...extra });
const schedRow = (slug, publishAt, extra = {}) => row(slug, { draft: true, publishAt, ...extra });

test('cache key per repository and branch; none without a repository', () => {
  const cases = [
    [{ owner: 'ann', repo: 'blog', branch: 'main' }, 'vellumry.posts.v1.ann/blog/main'],
    [{ owner: 'ann', repo: 'blog', branch: 'drafts' }, 'vellumry.posts.v1.ann/blog/drafts'],
    [{ owner: 'ann', repo: 'blog', branch: '' }, 'vellumry.posts.v1.ann/blog/main'],
    [{ owner: '', repo: 'blog', branch: 'main' }, null],
    [{ owner: 'ann', repo: '', branch: 'main' }, null],
    [null, null],
    [undefined, null],
  ];
  for (const [gh, want] of cases) assert.equal(cacheKey(gh), want, JSON.stringify(gh));
});

test('switching the repository shows that repository’s cached list, never the previous one', () => {
  const store = memoryStore();
  const config = makeConfig(store);
  const cache = makePostsCache({ config, store });
  assert.equal(cache.read(), null, 'no repository: no cache');
  assert.equal(cache.write([row('x')]), false);
  assert.equal([...store.m.keys()].some((k) => k.startsWith('vellumry.posts')), false);

  config.saveRepo({ owner: 'ann', repo: 'one' });
  assert.equal(cache.read(), null);
  assert.equal(cache.write([row('first')]), true);
  config.saveRepo({ owner: 'ann', repo: 'two' });
  assert.equal(cache.read(), null, 'the second blog has no list yet');
  cache.write([row('second')]);
  assert.deepEqual(cache.read().map((p) => p.slug), ['second']);
  config.saveRepo({ owner: 'ann', repo: 'one' });
  assert.deepEqual(cache.read().map((p) => p.slug), ['first']);
  config.saveRepo({ owner: 'ann', repo: 'one', branch: 'next' });
  assert.equal(cache.read(), null, 'another branch is another list');
});

test('cache: broken or hostile contents and throwing storage are ignored', () => {
  const store = memoryStore();
  const config = { getGithub: () => ({ owner: 'o', repo: 'r', branch: 'main' }) };
  const cache = makePostsCache({ config, store });
  const key = 'vellumry.posts.v1.o/r/main';
  for (const bad of ['{', '{"a":1}', '"text"', 'null', '42']) {
    store.setItem(key, bad);
    assert.equal(cache.read(), null, bad);
  }
  store.setItem(key, JSON.stringify([row('ok'), null, 7, { title: 'no slug' }, { slug: '' }]));
  assert.deepEqual(cache.read().map((p) => p.slug), ['ok']);

  const broken = makePostsCache({ config, store: throwingStore });
  assert.equal(broken.read(), null);
  assert.equal(broken.write([row('a')]), false);
  const noConfig = makePostsCache({ config: { getGithub() { throw new Error('x'); } }, store });
  assert.equal(noConfig.read(), null);
  assert.equal(cache.write('not a list'), false);
});

test('loading: cached paint, then refresh; a failed refresh never blanks a shown list', async () => {
  const store = memoryStore();
  const config = { getGithub: () => ({ owner: 'o', repo: 'r', branch: 'main' }) };
  const cache = makePostsCache({ config, store });
  const run = async (fetchPosts) => {
    const painted = [];
    const failed = [];
    const shown = await loadPostList({
      cache, fetchPosts,
      paint: (rows, { cached }) => painted.push((cached ? 'cache:' : 'fresh:') + rows.map((p) => p.slug).join()),
      fail: (err) => failed.push(err.message),
    });
    return { painted, failed, shown: shown && shown.map((p) => p.slug) };
  };
  const down = async () => { throw new Error('Network down'); };

  assert.deepEqual(await run(down), { painted: [], failed: ['Network down'], shown: null });
  assert.deepEqual(await run(async () => [row('a')]), { painted: ['fresh:a'], failed: [], shown: ['a'] });
  assert.deepEqual(await run(async () => [row('b'), row('a')]), { painted: ['cache:a', 'fresh:b,a'], failed: [], shown: ['b', 'a'] });
  assert.deepEqual(await run(down), { painted: ['cache:b,a'], failed: [], shown: ['b', 'a'] });
  assert.deepEqual(await run(async () => ({ error: 'odd' })), { painted: ['cache:b,a'], failed: [], shown: ['b', 'a'] });
  assert.deepEqual(cache.read().map((p) => p.slug), ['b', 'a'], 'a bad answer never replaces the cache');
  assert.deepEqual(await run(async () => []), { painted: ['cache:b,a', 'fresh:'], failed: [], shown: [] });
  store.m.clear();
  assert.deepEqual(await run(async () => 'nope'), { painted: [], failed: ['The post list could not be read.'], shown: null });
});

test('removeBySlug', () => {
  const posts = [row('a'), row('b'), row('a'), null];
  assert.deepEqual(removeBySlug(posts, 'a').map((p) => p && p.slug), ['b', null]);
  assert.equal(posts.length, 4, 'the input is left alone');
  for (const notList of [null, undefined, 'a', { slug: 'a' }]) assert.deepEqual(removeBySlug(notList, 'a'), []);
});

test('isAlreadyDeleted', () => {
  const cases = [
    [{ status: 404, message: 'boom' }, true],
    [{ status: '404' }, true],
    [{ status: 409, message: 'Post Not Found' }, true],
    [{ message: 'Error: not found.' }, true],
    [{ message: 'notfound' }, false],
    [{ message: 'not founded' }, false],
    [{ message: 'cannot found the repo: not foundry' }, false],
    [{ message: '', detail: 'File not found in tree' }, true],
    [{ message: 'Conflict', detail: 'not found' }, false],
    [{ message: 'It was already deleted by someone' }, true],
    [{ message: 'ALREADY GONE' }, true],
    [{ message: 'already  deleted' }, false],
    [{ message: 'already removed' }, false],
    [{ status: 500, message: 'Server error' }, false],
    [new Error('Not Found'), true],
    [null, false],
    [undefined, false],
  ];
  for (const [err, want] of cases) assert.equal(isAlreadyDeleted(err), want, JSON.stringify(err));
});

test('row helpers: title, first tag, photos, actions in order', () => {
  assert.equal(rowTitle({ slug: 's', title: '' }), 's');
  assert.equal(rowTitle({ slug: 's', title: 'T' }), 'T');
  assert.equal(firstTag({ tags: ['', '  ', 'travel', 'food'] }), 'travel');
  assert.equal(firstTag({ tags: [] }), '');
  assert.equal(firstTag({}), '');
  assert.deepEqual([0, 1, 2, -1, 'x'].map(photoText), ['', '1 photo', '2 photos', '', '']);
  assert.deepEqual(rowActions(liveRow('a')), ['edit', 'share', 'takedown', 'duplicate', 'delete']);
  assert.deepEqual(rowActions(draftRow('a')), ['edit', 'publish', 'duplicate', 'delete']);
  assert.deepEqual(rowActions(schedRow('a', '2026-07-01T12:00:00Z')), ['edit', 'reschedule', 'unschedule', 'duplicate', 'delete']);
});

test('scheduleText: locale medium date and short time, raw when unparseable', () => {
  const at = '2026-07-01T12:30:00Z';
  assert.equal(scheduleText(at, { locale: 'en-GB', timeZone: 'UTC' }), '1 Jul 2026, 12:30');
  assert.equal(scheduleText(at, { locale: 'en-GB', timeZone: 'Asia/Tokyo' }), '1 Jul 2026, 21:30');
  assert.equal(scheduleText('soon-ish', { locale: 'en-GB' }), 'soon-ish');
  assert.equal(scheduleText(at, { locale: 'en-GB', timeZone: 'Not/AZone' }), at);
});

const sample = () => [
  liveRow('paris-trip', { title: 'Paris Trip', tags: ['travel'] }),
  draftRow('soup', { title: 'Soup', tags: ['food'] }),
  schedRow('later', '2026-09-01T09:00:00Z', { title: 'Later', tags: ['travel'] }),
  schedRow('sooner', '2026-07-01T09:00:00Z', { title: 'Sooner' }),
  liveRow('bread', { title: 'Bread', tags: ['', 'food'] }),
  liveRow('untagged-one', { title: 'Alone' }),
];

test('filters: status, search over title, slug and tags; scheduled soonest first', () => {
  const posts = sample();
  const cases = [
    [{}, ['paris-trip', 'soup', 'later', 'sooner', 'bread', 'untagged-one']],
    [{ status: 'live' }, ['paris-trip', 'bread', 'untagged-one']],
    [{ status: 'draft' }, ['soup']],
    [{ status: 'scheduled' }, ['sooner', 'later']],
    [{ status: 'bogus' }, ['paris-trip', 'soup', 'later', 'sooner', 'bread', 'untagged-one']],
    [{ q: '  TRAVEL ' }, ['paris-trip', 'later']],
    [{ q: 'travel', status: 'live' }, ['paris-trip']],
    [{ q: 'untagged' }, ['untagged-one']],
    [{ q: 'trip travel' }, ['paris-trip']],
    [{ q: 'zzz' }, []],
    [{ q: '(' }, []],
  ];
  for (const [filter, want] of cases) assert.deepEqual(filterPosts(posts, filter).map((p) => p.slug), want, JSON.stringify(filter));
  assert.deepEqual(normaliseFilter(null), { q: '', status: 'all', group: 'topic' });
  assert.deepEqual(filterPosts(null, {}), []);
  assert.deepEqual(posts.map((p) => p.slug)[2], 'later', 'sorting leaves the list alone');
});

test('count line and empty states', () => {
  assert.equal(countText(0, 0), '');
  assert.equal(countText(1, 1), '1 of 1 post');
  assert.equal(countText(0, 2), '0 of 2 posts');
  assert.equal(emptyState(0, 0).title, 'No posts yet');
  assert.equal(emptyState(3, 0).title, 'No posts match');
  assert.equal(emptyState(3, 1), null);
});

test('grouping by topic: largest first, then by name, untagged last', () => {
  const posts = [
    liveRow('a', { tags: ['zebra'] }), liveRow('b', { tags: [] }), liveRow('c', { tags: ['apple'] }),
    liveRow('d', { tags: ['zebra'] }), liveRow('e'), liveRow('f', { tags: ['mango'] }), liveRow('g', { tags: ['  ', 'apple'] }),
    liveRow('h'), liveRow('i'),
  ];
  const groups = groupByTopic(posts);
  assert.deepEqual(groups.map((g) => [g.name, g.rows.map((p) => p.slug).join('')]),
    [['apple', 'cg'], ['zebra', 'ad'], ['mango', 'f'], ['untagged', 'behi']]);
  assert.deepEqual(groupByTopic([]), []);

  const model = listModel(posts, { group: 'date', q: 'zebra' }, new Set(['a', 'b']));
  assert.deepEqual(model.groups, [{ name: null, rows: [posts[0], posts[3]] }]);
  assert.deepEqual(model.visible, ['a', 'd']);
  assert.deepEqual([...model.selected], ['a']);
  assert.equal(model.count, '2 of 9 posts');
  assert.deepEqual(listModel(posts, {}, null).groups.map((g) => g.name), ['apple', 'zebra', 'mango', 'untagged']);
});

test('selection: prune, select-all states and toggles', () => {
  const visible = ['a', 'b', 'c'];
  assert.deepEqual([...pruneSelection(new Set(['a', 'z']), visible)], ['a']);
  const states = [[[], 'none'], [['a'], 'some'], [['a', 'b', 'c', 'z'], 'all'], [['z'], 'none']];
  for (const [sel, want] of states) assert.equal(selectAllState(new Set(sel), visible), want, sel.join());
  assert.equal(selectAllState(new Set(['a']), []), 'none');
  assert.deepEqual([...toggleSelectAll(new Set(['a', 'z']), visible)].sort(), ['a', 'b', 'c', 'z']);
  assert.deepEqual([...toggleSelectAll(new Set(['a', 'b', 'c', 'z']), visible)], ['z']);
  assert.deepEqual([...toggleSelected(new Set(['a']), 'a')], []);
  assert.deepEqual([...toggleSelected(new Set(['a']), 'b')], ['a', 'b']);
  const posts = sample();
  assert.deepEqual(selectedPosts(posts, new Set(['bread', 'soup', 'ghost'])).map((p) => p.slug), ['soup', 'bread']);
  assert.deepEqual(bulkCounts(posts, new Set(['bread', 'soup', 'later', 'paris-trip'])), { selected: 4, republish: 1, takedown: 2 });
  assert.equal(withCount('Republish', 0), 'Republish');
  assert.equal(withCount('Republish', 2), 'Republish (2)');
});

test('batch runner: one at a time, never stops, tallies failures', async () => {
  let inFlight = 0;
  let most = 0;
  const seen = [];
  const progress = [];
  const oks = [];
  const items = [row('a'), row('b'), row('c'), row('d')];
  const result = await runBatch(items, async (p) => {
    inFlight += 1;
    most = Math.max(most, inFlight);
    await new Promise((r) => setTimeout(r, 2));
    seen.push(p.slug);
    inFlight -= 1;
    if (p.slug === 'b' || p.slug === 'd') throw Object.assign(new Error('fail ' + p.slug), { status: 409 });
  }, { onOk: (p) => oks.push(p.slug), onProgress: (done, failed) => progress.push([done, failed]) });
  assert.equal(most, 1);
  assert.deepEqual(seen, ['a', 'b', 'c', 'd']);
  assert.deepEqual(oks, ['a', 'c']);
  assert.deepEqual(progress, [[1, 0], [2, 1], [3, 1], [4, 2]]);
  assert.equal(result.ok, 2);
  assert.deepEqual([...failedSlugs(result)], ['b', 'd']);

  const summary = batchSummary('Retag +x', result);
  assert.equal(summary.toast, 'Retag +x: 2/4 done, 2 failed');
  assert.equal(summary.dialogTitle, '2 of 4 failed');
  assert.equal(summary.firstError.message, 'fail b');
  const clean = batchSummary('Delete', await runBatch([row('a')], async () => {}));
  assert.deepEqual(clean, { toast: 'Delete: all 1 done ✓', dialogTitle: null, firstError: null });
  assert.deepEqual(progressText('Delete', 0, 3, 0), { label: 'Delete', count: '0 / 3', failed: '' });
  assert.equal(progressText('Delete', 2, 3, 1).failed, ' · 1 failed');
  assert.deepEqual(await runBatch(null, async () => { throw new Error('never'); }), { total: 0, ok: 0, failures: [] });
});

test('retag: tag slugs, plan and tag lists', () => {
  const slugs = [
    ['  Travel Notes ', 'travel-notes'], ['-a-', 'a'], ['a !', 'a'], ['C++ & Rust', 'c-rust'], ['a---b', 'a-b'],
    ['snake_case', 'snake_case'], ['Café', 'café'], ['<script>', 'script'], ['', ''], [null, ''], ['--', ''],
  ];
  for (const [input, want] of slugs) assert.equal(tagSlug(input), want, String(input));
  assert.deepEqual(retagPlan('  ', '!!'), { hint: 'Enter a tag to add or remove.' });
  assert.deepEqual(retagPlan('Travel', ''), { add: 'travel', remove: '', label: 'Retag +travel' });
  assert.deepEqual(retagPlan('', 'Old Topic'), { add: '', remove: 'old-topic', label: 'Retag −old-topic' });
  assert.equal(retagPlan('new', 'old').label, 'Retag +new −old');
  assert.equal(retagTitle(1), 'Retag 1 post');
  assert.equal(retagTitle(3), 'Retag 3 posts');
  const cases = [
    [['a', 'old', 'b'], { add: 'new', remove: 'old' }, ['a', 'b', 'new']],
    [['new', 'b'], { add: 'new', remove: '' }, ['new', 'b']],
    [['x', 'x'], { add: '', remove: 'x' }, []],
    [['same'], { add: 'same', remove: 'same' }, ['same']],
    [undefined, { add: 't', remove: '' }, ['t']],
  ];
  for (const [tags, plan, want] of cases) assert.deepEqual(retagTags(tags, plan), want, JSON.stringify([tags, plan]));
});

test('bulk republish and take down', () => {
  const sch = schedRow('s', '2026-09-01T09:00:00Z');
  const d = draftRow('d');
  const l = liveRow('l');
  const one = setDraftPlan([sch, d], 'Republish');
  assert.deepEqual(one.targets, [d]);
  assert.equal(one.skipped, 1);
  assert.equal(one.confirm.title, 'Republish 1 post?');
  assert.equal(one.confirm.text, 'They go live in ~2 minutes. 1 scheduled post is skipped — they go live on their date.');
  assert.equal(one.confirm.danger, false);
  assert.equal(one.route, '/republish');
  assert.equal(one.doneToast, 'Republish done. 1 scheduled post is skipped — they go live on their date.');

  const none = setDraftPlan([sch, schedRow('t', 'x'), l], 'Republish');
  assert.deepEqual(none.targets, []);
  assert.equal(none.toast, 'Nothing to republish — 2 scheduled posts are skipped — they go live on their date.');
  assert.equal(setDraftPlan([l], 'Republish').toast, 'Nothing to republish');
  assert.equal(setDraftPlan([d, sch], 'Take down').toast, 'Nothing live to take down');

  const down = setDraftPlan([l, liveRow('m'), d, sch], 'Take down');
  assert.deepEqual(down.targets.map((p) => p.slug), ['l', 'm']);
  assert.deepEqual(down.confirm, { title: 'Take down 2 posts?', text: 'They come off the live site.', button: 'Take down', danger: true });
  assert.equal(down.route, '/takedown');
  assert.equal(down.doneToast, null);

  const after = reselectAfter(new Set(['l', 'm', 'gone']), [l, liveRow('m')], new Set(['m']));
  assert.deepEqual([...after].sort(), ['l', 'm']);
});

test('bulk delete: the typed word and the live count', () => {
  assert.equal(deleteWord(1), 'delete');
  assert.equal(deleteWord(3), '3');
  const typed = [['delete', 1, true], [' delete ', 1, true], ['Delete', 1, false], ['1', 1, false],
    ['3', 3, true], ['delete', 3, false], ['03', 3, false], ['', 0, false], ['0', 0, false]];
  for (const [t, n, want] of typed) assert.equal(deleteConfirmed(t, n), want, t + '/' + n);

  const m = bulkDeleteModel([liveRow('a'), draftRow('b'), liveRow('c')]);
  assert.deepEqual(m, { count: 3, live: 2, word: '3', title: 'Delete 3 posts permanently?', liveNote: ' — 2 of them are live on the site right now' });
  assert.equal(bulkDeleteModel([liveRow('a')]).liveNote, ' — 1 of them is live on the site right now');
  assert.equal(bulkDeleteModel([draftRow('a')]).liveNote, '');
  assert.equal(bulkDeleteModel([draftRow('a')]).title, 'Delete 1 post permanently?');
});

test('batch delete treats already-gone posts as done', async () => {
  const remove = deleteTolerant(async (p) => {
    if (p.slug === 'gone') throw Object.assign(new Error('Not Found'), { status: 404 });
    if (p.slug === 'locked') throw Object.assign(new Error('Conflict'), { status: 409 });
  });
  const result = await runBatch([row('ok'), row('gone'), row('locked')], remove);
  assert.equal(result.ok, 2);
  assert.deepEqual([...failedSlugs(result)], ['locked']);
});

test('list or calendar view is remembered; storage failures leave the list', () => {
  const store = memoryStore();
  assert.equal(readView(store), 'list');
  assert.equal(saveView(store, 'calendar'), 'calendar');
  assert.equal(store.getItem(VIEW_KEY), 'calendar');
  assert.equal(readView(store), 'calendar');
  assert.equal(saveView(store, 'grid'), 'list');
  assert.equal(readView(store), 'list');
  store.setItem(VIEW_KEY, '<b>');
  assert.equal(readView(store), 'list');
  assert.equal(readView(throwingStore), 'list');
  assert.equal(saveView(throwingStore, 'calendar'), 'calendar');
  assert.equal(normaliseView(undefined), 'list');
});
