import { test } from 'node:test';
import assert from 'node:assert/strict';
import { slugify, slugOf, uniqueSlug, makeSlugs, draftExistsIn, isReservedSlug } from '../../src/core/slug.js';
import { makeMemoryStorage } from '../../src/seams/storage.js';

test('slugify follows the title rules', () => {
  const cases = [
    ['Hello, World!', 'hello-world'],
    ['  -Café Time-  ', 'caf-time'],
    ['!!! ???', ''],
    ['', ''],
    [null, ''],
    [undefined, ''],
    ['a  \t b', 'a-b'],
    ['a - - b', 'a-b'],
    ['a---b', 'a-b'],
    ['--a--', 'a'],
    ['snake_case Title', 'snake_case-title'],
    ['Ünïcödé 🎉 emoji', 'ncd-emoji'],
    ['2024 Review', '2024-review'],
    ['UPPER lower', 'upper-lower'],
  ];
  for (const [title, slug] of cases) assert.equal(slugify(title), slug, JSON.stringify(title));
});

test('slugify cuts at 60 characters, possibly leaving a hyphen', () => {
  assert.equal(slugify('a'.repeat(70)), 'a'.repeat(60));
  const cut = slugify('a'.repeat(59) + ' bcd');
  assert.equal(cut, 'a'.repeat(59) + '-');
  assert.equal(cut.length, 60);
});

test('slugOf gives "post" for a title with no slug characters', () => {
  assert.equal(slugOf('???'), 'post');
  assert.equal(slugOf(''), 'post');
  assert.equal(slugOf('My Post'), 'my-post');
});

test('uniqueSlug counts -2, -3 against existing slugs', async () => {
  assert.equal(await uniqueSlug('my-post', []), 'my-post');
  assert.equal(await uniqueSlug('my-post', ['my-post']), 'my-post-2');
  assert.equal(await uniqueSlug('my-post', ['my-post', 'my-post-2']), 'my-post-3');
  assert.equal(await uniqueSlug('my-post', new Set(['my-post', 'my-post-3'])), 'my-post-2');
  assert.equal(await uniqueSlug('my-post', ['my-post-2']), 'my-post');
});

test('the route word "lint" and the untitled slot are never handed out', async () => {
  assert.ok(isReservedSlug('lint'));
  assert.equal(await uniqueSlug('lint', []), 'lint-2');
  assert.equal(await uniqueSlug('lint', ['lint-2']), 'lint-3');
  assert.equal(await uniqueSlug('__untitled__', []), '__untitled__-2');
  assert.equal(await uniqueSlug('linty', []), 'linty');
  const { suggestSlug } = makeSlugs({ postExists: async () => false });
  assert.equal(await suggestSlug('Lint'), 'lint-2');
});

test('a base that is not slug text is slugified, so no path can be formed from it', async () => {
  assert.equal(await uniqueSlug('../etc/passwd', []), 'etcpasswd');
  assert.equal(await uniqueSlug('', []), 'post');
});

test('suggestSlug asks once per candidate and passes failures on', async () => {
  const asked = [];
  const committed = new Set(['my-post', 'my-post-2']);
  const { suggestSlug } = makeSlugs({ postExists: async (s) => (asked.push(s), committed.has(s)) });
  assert.equal(await suggestSlug('My Post'), 'my-post-3');
  assert.deepEqual(asked, ['my-post', 'my-post-2', 'my-post-3']);
  assert.equal(await suggestSlug(''), 'untitled');
  assert.equal(await suggestSlug(undefined), 'untitled');
  assert.equal(await suggestSlug('!!!'), 'post');

  const boom = Object.assign(new Error('server error'), { status: 500 });
  const failing = makeSlugs({ postExists: async () => { throw boom; } });
  await assert.rejects(failing.suggestSlug('Title'), (err) => err === boom);
});

test('local drafts reserve their slugs, so a second unpublished post does not take the first one\'s key', async () => {
  const storage = makeMemoryStorage();
  const { suggestSlug } = makeSlugs({ postExists: async () => false, draftExists: draftExistsIn(storage) });
  const first = await suggestSlug('Weekend Notes');
  assert.equal(first, 'weekend-notes');
  await storage.put('blockdrafts', { id: first, doc: { version: 1, blocks: [] }, meta: {}, savedAt: 1 });
  const second = await suggestSlug('Weekend Notes');
  assert.equal(second, 'weekend-notes-2');
  await storage.put('blockdrafts', { id: second, doc: { version: 1, blocks: [] }, meta: {}, savedAt: 2 });
  assert.equal(await suggestSlug('Weekend notes'), 'weekend-notes-3');
});

test('uniqueSlug gives up with a clear error instead of looping for ever', async () => {
  await assert.rejects(uniqueSlug('busy', () => true), (err) => err.status === 409 && /no free slug/.test(err.message));
});
