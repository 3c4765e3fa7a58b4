// Committed images shown in the editor: read from the repository stand-in by blob sha, or from the
// blog's public address when the repository has no such file.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { resolveObjectURL } from 'node:buffer';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { committedRef, makeCommittedImages } from '../../app/ui/editor/blocks/committedImages.js';

const JPEG = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 4]);
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 9, 9]);
let host;
let gh;
before(async () => {
  host = await startGithubStandin({
    files: {
      'public/images/posts/trip/b1.jpg': JPEG,
      'public/images/posts/trip/b2.jpg': JPEG, // same bytes, same blob
      'public/images/posts/trip/figure-base-3.png': PNG,
      'src/content/blog/_images/trip/gallery-1.jpg': Buffer.from([0xff, 0xd8, 0xff, 0xe0, 7]),
    },
  });
  gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
});
after(() => host.close());
beforeEach(() => host.clearLog());

const bytesOf = async (url) => Buffer.from(await resolveObjectURL(url).arrayBuffer());

test('which addresses are committed files', () => {
  const cases = [
    [{ src: '/images/posts/trip/b1.jpg' }, 'public/images/posts/trip', 'b1.jpg'],
    [{ src: '/images/posts/trip/My%20photo.JPG' }, 'public/images/posts/trip', 'My photo.JPG'],
    [{ gallery: 'trip', file: 'gallery-1.jpg' }, 'src/content/blog/_images/trip', 'gallery-1.jpg'],
    [{ src: '/images/posts/../secrets/x.jpg' }, null],
    [{ src: '/images/posts/trip/deep/x.jpg' }, null],
    [{ src: '/images/posts/trip/notes.txt' }, null],
    [{ src: 'https://cdn.example/x.jpg' }, null],
    [{ gallery: 'trip', file: '../x.jpg' }, null],
    [{}, null],
  ];
  for (const [what, dir, name] of cases) {
    const ref = committedRef(what);
    assert.deepEqual(ref && [ref.dir, ref.name], dir ? [dir, name] : null, JSON.stringify(what));
  }
});

test('images read from the repository once per blob, one listing per folder', async () => {
  const images = makeCommittedImages({ gh });
  const [a, b, fig, gal] = await Promise.all([
    images.resolve({ src: '/images/posts/trip/b1.jpg' }),
    images.resolve({ src: '/images/posts/trip/b2.jpg' }),
    images.resolve({ src: '/images/posts/trip/figure-base-3.png' }),
    images.resolve({ gallery: 'trip', file: 'gallery-1.jpg' }),
  ]);
  assert.deepEqual(await bytesOf(a.url), JPEG);
  assert.equal(a.url, b.url, 'the same blob is one object URL');
  assert.deepEqual(await bytesOf(fig.url), PNG);
  assert.equal(fig.dataUrl, 'data:image/png;base64,' + PNG.toString('base64'));
  assert.equal(resolveObjectURL(gal.url).type, 'image/jpeg');
  const gets = host.requests.filter((r) => r.method === 'GET').map((r) => r.path.replace(/\?.*$/, ''));
  assert.equal(gets.filter((p) => p.endsWith('/contents/public/images/posts/trip')).length, 1, 'one listing of the folder');
  assert.equal(gets.filter((p) => /\/(b1|b2)\.jpg$/.test(p)).length, 1, 'two files of one blob: one read');

  host.clearLog();
  images.forgetListings();
  await images.resolve({ src: '/images/posts/trip/b1.jpg' });
  assert.deepEqual(host.requests.map((r) => r.path.replace(/\?.*$/, '').split('/contents/')[1]), ['public/images/posts/trip'],
    'a known blob is not read again');
});

test('a file the repository does not hold comes from the blog address, or fails without one', async () => {
  const withSite = makeCommittedImages({ gh, siteOrigin: async () => 'https://notes.example/' });
  assert.deepEqual(await withSite.resolve({ src: '/images/posts/trip/gone.jpg' }), { url: 'https://notes.example/images/posts/trip/gone.jpg', dataUrl: '' });
  await assert.rejects(withSite.resolve({ gallery: 'trip', file: 'gallery-9.jpg' }), /not in the repository/, 'galleries have no fixed public address');
  await assert.rejects(makeCommittedImages({ gh }).resolve({ src: '/images/posts/trip/gone.jpg' }), /not in the repository/);
  assert.equal(await withSite.resolve({ src: 'https://cdn.example/x.jpg' }), null);

  // a failed read is tried again next time
  const images = makeCommittedImages({ gh });
  host.injectFault({ status: 500, match: 'GET posts/trip/b1.jpg' });
  await assert.rejects(images.resolve({ src: '/images/posts/trip/b1.jpg' }));
  assert.deepEqual(await bytesOf((await images.resolve({ src: '/images/posts/trip/b1.jpg' })).url), JPEG);
});
