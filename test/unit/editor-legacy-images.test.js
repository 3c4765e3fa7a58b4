// A post from another blog names its images by the blog's addresses: the live preview reads them
// from the repository's files, as the blog serves them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startGithubStandin } from '../support/github-standin.js';
import { makeGithub } from '../../src/seams/github.js';
import { makeCommittedImages } from '../../app/ui/editor/blocks/committedImages.js';
import { joinPath, withCommittedImages } from '../../app/ui/editor/companions/previewPage.js';

const bytes = (n) => Buffer.from([0x89, 0x50, 0x4e, 0x47, n]);
const FILES = {
  'public/img/blog/ash-cloud.png': bytes(1),
  'src/content/blog/flight-recorder/trace.png': bytes(2),
  'public/images/volcano.png': bytes(3),
  'src/images/ridge.png': bytes(4),
  'public/blog/volcano-release/notes/map.png': bytes(5),
};
const dataOf = (n) => 'data:image/png;base64,' + bytes(n).toString('base64');

let host;
let gh;
before(async () => {
  host = await startGithubStandin({ files: FILES });
  gh = makeGithub({ owner: host.owner, repo: host.repo, branch: host.branch, token: host.token }, { apiBase: host.url });
});
after(() => host.close());

const img = (src) => '<img src="' + src + '" alt="">';

test('root-relative and relative images of a legacy post show from the repository', async () => {
  const cases = [
    ['/img/blog/ash-cloud.png', dataOf(1)], // served from public/
    ['flight-recorder/trace.png', dataOf(2)], // beside the post file
    ['./flight-recorder/trace.png?v=2', dataOf(2)],
    ['../../images/ridge.png', dataOf(4)], // from the post file's folder
    ['../../images/volcano.png', dataOf(3)], // not beside the post: from its page, /images/volcano.png
    ['notes/map.png', dataOf(5)], // from its page, /blog/volcano-release/notes/map.png
    ['/img/blog/gone.png', '/img/blog/gone.png'],
    ['../../../../../etc/x.png', '../../../../../etc/x.png'],
    ['https://cdn.example/a.png', 'https://cdn.example/a.png'],
    ['//cdn.example/a.png', '//cdn.example/a.png'],
  ];
  const { resolve } = makeCommittedImages({ gh });
  const out = await withCommittedImages(cases.map(([src]) => img(src)).join(''), 'volcano-release', resolve);
  assert.equal(out, cases.map(([, shown]) => img(shown)).join(''));
});

test('a root-relative image the repository lacks comes from the blog’s own address', async () => {
  const { resolve } = makeCommittedImages({ gh, siteOrigin: async () => 'https://ash.example' });
  const out = await withCommittedImages(img('/img/blog/gone.png') + img('gone/x.png'), 'volcano-release', resolve);
  assert.equal(out, img('https://ash.example/img/blog/gone.png') + img('https://ash.example/blog/volcano-release/gone/x.png'));
});

test('paths are taken from their folder and never climb out of the repository', () => {
  const cases = [
    ['src/content/blog', 'a/b.png', 'src/content/blog/a/b.png'],
    ['src/content/blog', '../../images/x.png', 'src/images/x.png'],
    ['src/content/blog', './x%20y.png', 'src/content/blog/x y.png'],
    ['public', 'img//x.png', 'public/img/x.png'],
    ['src/content/blog', '../../../../x.png', null],
    ['public', 'a%2F..%2Fb.png', null],
    ['public', '%E0%A4%A.png', null],
  ];
  for (const [base, rel, want] of cases) assert.equal(joinPath(base, rel), want, base + ' + ' + rel);
});
