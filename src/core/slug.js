// Post slugs: the key of a post everywhere (file names, address, local draft ids).

export const SLUG_MAX = 60;

// Words a slug can never take: "lint" is a route word (/posts/lint), "__untitled__" is the
// local slot for work without a title. Both read as taken, so "lint" becomes "lint-2".
export const RESERVED_SLUGS = Object.freeze(['lint', '__untitled__']);

const SLUG_CHARS = /^[a-z0-9_-]+$/;
const MAX_TRIES = 1000;

export function slugify(title) {
  let s = (title == null ? '' : String(title)).toLowerCase().trim();
  s = s.replace(/[^a-z0-9_\s-]/g, '');
  s = s.replace(/\s+/g, '-').replace(/-+/g, '-');
  s = s.replace(/^-/, '').replace(/-$/, '');
  return s.slice(0, SLUG_MAX);
}

// The slug of a title as the post store uses it: never empty.
export function slugOf(title) {
  return slugify(title) || 'post';
}

export function isReservedSlug(slug) {
  return RESERVED_SLUGS.includes(slug);
}

export function isSlug(text) {
  return typeof text === 'string' && SLUG_CHARS.test(text);
}

function takenTest(taken) {
  if (typeof taken === 'function') return taken;
  if (taken == null) return () => false;
  const set = taken instanceof Set ? taken : new Set(taken);
  return (slug) => set.has(slug);
}

// The first free slug of the series base, base-2, base-3, ... `taken` is a list or set of slugs
// in use, or a predicate (sync or async) asked once per candidate. A base that is not slug text
// is slugified first, so the answer is always safe to use in a file path.
export async function uniqueSlug(base, taken) {
  const root = isSlug(base) ? base : slugOf(base);
  const inUse = takenTest(taken);
  for (let n = 1; n <= MAX_TRIES; n += 1) {
    const candidate = n === 1 ? root : root + '-' + n;
    if (isReservedSlug(candidate)) continue;
    if (!(await inUse(candidate))) return candidate;
  }
  const err = new Error('no free slug for ' + root);
  err.status = 409;
  throw err;
}

// The post store's slug helpers. A slug counts as taken when a committed post file uses it
// (`postExists`) or a local draft is kept under it (`draftExists`), so two unpublished posts
// with the same title never share a draft. Both predicates may be async; failures other than
// "not found" are theirs to throw and reach the caller.
export function makeSlugs({ postExists, draftExists } = {}) {
  const checks = [postExists, draftExists].filter((f) => typeof f === 'function');
  async function taken(slug) {
    for (const check of checks) {
      if (await check(slug)) return true;
    }
    return false;
  }
  return {
    uniqueSlug: (base) => uniqueSlug(base, taken),
    suggestSlug: (title) => uniqueSlug(slugOf(title == null || title === '' ? 'untitled' : title), taken),
  };
}

// A predicate over the local record store's `blockdrafts` (records keyed by slug).
export function draftExistsIn(storage) {
  return async (slug) => {
    const rec = await storage.get('blockdrafts', slug);
    return rec != null;
  };
}
