// A fixture blog for the Posts page: 60 posts in all three statuses, a quarter of them untagged,
// and two drafts kept only on this device.
const pad = (n) => String(n).padStart(2, '0');

// Day i (0-based) from 1 January 2028: day 59 is the leap day.
const dayOf = (i) => {
  const d = new Date(Date.UTC(2028, 0, 1 + i));
  return d.getUTCFullYear() + '-' + pad(d.getUTCMonth() + 1) + '-' + pad(d.getUTCDate());
};
const TAGS = [['travel'], ['food', 'travel'], ['code'], []];
const STATUS = ['live', 'draft', 'scheduled'];

export const FIXTURE_POSTS = Array.from({ length: 60 }, (_, i) => {
  const status = STATUS[i % 3];
  const slug = 'note-' + pad(i + 1);
  return {
    slug,
    title: i === 7 ? 'Mountain bread' : 'Note ' + pad(i + 1),
    date: dayOf(i),
    status,
    tags: TAGS[i % 4],
    // the last post goes live at 23:30 UTC on the leap day: 1 March in Tokyo, 29 February in Los Angeles
    publishAt: status !== 'scheduled' ? '' : i === 59 ? '2028-02-29T23:30:00Z' : '2028-03-' + pad(1 + (i % 28)) + 'T09:00:00Z',
  };
});

export const bySlug = (slug) => FIXTURE_POSTS.find((p) => p.slug === slug);

export function fixtureFiles(posts = FIXTURE_POSTS) {
  return Object.fromEntries(posts.map((p) => [
    'src/content/blog/' + p.slug + '.md',
    '---\ntitle: "' + p.title + '"\ndate: ' + p.date + '\n'
      + (p.tags.length ? 'tags: [' + p.tags.map((t) => '"' + t + '"').join(', ') + ']\n' : '')
      + (p.status === 'live' ? '' : 'draft: true\n')
      + (p.publishAt ? 'publishAt: "' + p.publishAt + '"\n' : '')
      + '---\n\nSome words for ' + p.title + '.\n',
  ]));
}

export const LOCAL_DRAFTS = [
  { id: 'local-one', slug: 'local-one', meta: { title: 'Kept here one' }, savedAt: '2028-02-20T10:00:00.000Z', doc: { version: 1, blocks: [] } },
  { id: 'local-two', slug: 'local-two', meta: { title: 'Kept here two' }, savedAt: '2028-02-21T10:00:00.000Z', doc: { version: 1, blocks: [] } },
];
