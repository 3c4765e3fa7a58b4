// What the live preview adds so the post reads as it will on the blog: the site's theme sheets,
// the footnote list, and committed images as data the sandboxed frame can show.
import { citedIds, getCitation } from '../../../../src/lib/citations.js';
import { committedRef, repoFileRef } from '../blocks/committedImages.js';

export const PREVIEW_SHEET = '/preview.css';
export const BLOG_SHEET = '/themes-css/global.css';
const THEME_ID = /^[a-z-]+$/;

// The site's theme id when it can name a sheet, else '' (the base look).
export const blogThemeOf = (site) => {
  const id = typeof site?.defaultTheme === 'string' ? site.defaultTheme.trim() : '';
  return THEME_ID.test(id) ? id : '';
};

// Sheets in the order they apply: the preview frame, the blog's design system, then its theme.
export function sheetUrls(themeId) {
  const urls = [PREVIEW_SHEET, BLOG_SHEET];
  if (THEME_ID.test(themeId || '')) urls.push('/themes-css/themes/' + themeId + '.css');
  return urls;
}

const escText = (s) => String(s ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escAttr = (s) => escText(s).replace(/"/g, '&quot;');

// The blog's footnote list: the cited references in order of first use, as the published body numbers them.
export function footnotesHtml(blocks, citations) {
  const ids = citedIds(blocks, citations);
  if (!ids.length) return '';
  const items = ids.map((id) => '<li id="fn-' + escAttr(id) + '">' + escText(String(getCitation(citations, id)?.text ?? '').replace(/\s+/g, ' ').trim()) + '</li>');
  return '<section class="footnotes" aria-label="Footnotes"><ol>' + items.join('') + '</ol></section>';
}

const IMG_SRC = /(<img\b[^>]*?\ssrc=")([^"]*)(")/gi;

const POST_FOLDER = 'src/content/blog';
const PUBLIC_FOLDER = 'public';

// `rel` taken from the folder `base` ('' is the root), as a path of plain parts; null when it
// climbs above the root or holds an empty, "." only or undecodable part.
export function joinPath(base, rel) {
  const out = base ? base.split('/') : [];
  for (const raw of rel.split('/')) {
    let part;
    try { part = decodeURIComponent(raw); } catch { return null; }
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (!out.length) return null;
      out.pop();
    } else if (part.includes('/')) return null;
    else out.push(part);
  }
  return out.length ? out.join('/') : null;
}

// Where the blog finds an image address a post from another tool wrote: a root-relative one in the
// repository's public folder; a relative one beside the post file, or else from the post's page.
function legacyFiles(src, slug) {
  const address = src.replace(/[?#].*$/, '');
  if (!address || /^[A-Za-z][A-Za-z0-9+.-]*:/.test(src) || address.startsWith('//')) return [];
  if (address.startsWith('/')) {
    const path = joinPath(PUBLIC_FOLDER, address.slice(1));
    return path ? [repoFileRef(path, address)] : [];
  }
  const besidePost = joinPath(POST_FOLDER, address);
  const page = slug ? joinPath('blog/' + slug, address) : null;
  return [besidePost && repoFileRef(besidePost), page && repoFileRef(PUBLIC_FOLDER + '/' + page, '/' + page)];
}

// What a preview image address names in the repository: an image-block file, a gallery photo
// (which the preview writes as /images/{slug}/{file}), or, for a post from elsewhere, the files
// its address can name.
export function committedOf(src, slug) {
  const s = String(src ?? '');
  if (committedRef({ src: s })) return { src: s };
  const prefix = '/images/' + slug + '/';
  if (slug && s.startsWith(prefix)) {
    const file = s.slice(prefix.length);
    if (committedRef({ gallery: slug, file })) return { gallery: slug, file };
  }
  const files = legacyFiles(s, slug).filter(Boolean);
  return files.length ? { files } : null;
}

// The preview HTML with committed images swapped for data; `resolve` answers {dataUrl} or fails,
// and an image it cannot read keeps its address.
export async function withCommittedImages(html, slug, resolve) {
  const srcs = new Set();
  for (const m of String(html).matchAll(IMG_SRC)) if (committedOf(m[2], slug)) srcs.add(m[2]);
  if (!srcs.size) return String(html);
  const found = new Map();
  await Promise.all([...srcs].map(async (src) => {
    try {
      const got = await resolve(committedOf(src, slug));
      if (got?.dataUrl || got?.url) found.set(src, got.dataUrl || got.url);
    } catch {}
  }));
  return String(html).replace(IMG_SRC, (all, a, src, b) => (found.has(src) ? a + escAttr(found.get(src)) + b : all));
}
