// Images already committed to the blog repository, shown in the editor. The studio's own address
// serves none of them, so each is read from the repository (one folder listing per open post, then
// each blob once per page life, keyed by its sha) or, when that fails, taken from the blog's public
// address. Only what the page shows changes: blocks keep their `file` and `src` as they were.

const PUBLIC_PREFIX = '/images/posts/';
const MIME = { jpg: 'image/jpeg', jpeg: 'image/jpeg', png: 'image/png', gif: 'image/gif', webp: 'image/webp', avif: 'image/avif', svg: 'image/svg+xml' };
const SAFE_PART = /^[A-Za-z0-9._ -]+$/;

const extOf = (name) => (/\.([A-Za-z0-9]+)$/.exec(name)?.[1] || '').toLowerCase();
const safe = (part) => typeof part === 'string' && SAFE_PART.test(part) && part !== '.' && part !== '..';

// The repository file behind an image the editor shows, or null.
// {src: "/images/posts/slug/file"} (image blocks, reused images, figure bases) or {gallery: slug, file}.
export function committedRef({ src, gallery, file } = {}) {
  if (gallery != null) {
    if (!safe(gallery) || !safe(file) || !MIME[extOf(file)]) return null;
    return { dir: 'src/content/blog/_images/' + gallery, name: file, publicPath: '' };
  }
  const s = String(src ?? '');
  if (!s.startsWith(PUBLIC_PREFIX)) return null;
  const parts = s.slice(PUBLIC_PREFIX.length).split('/').map((p) => {
    try { return decodeURIComponent(p); } catch { return ''; }
  });
  if (parts.length !== 2 || !parts.every(safe) || !MIME[extOf(parts[1])]) return null;
  return { dir: 'public/images/posts/' + parts[0], name: parts[1], publicPath: PUBLIC_PREFIX + parts[0] + '/' + parts[1] };
}

// A file of the repository by its path ("public/img/blog/x.png"), with the address the blog serves
// it at when it has one; null when the path is not an image file of plain parts.
export function repoFileRef(path, publicPath = '') {
  const parts = String(path ?? '').split('/');
  const name = parts.pop();
  if (!parts.length || !parts.every(safe) || !safe(name) || !MIME[extOf(name)]) return null;
  return { dir: parts.join('/'), name, publicPath };
}

// The refs an address to show names: {src}, {gallery, file}, or {files: [refs to try in turn]}.
const refsOf = (what) => (Array.isArray(what?.files) ? what.files.filter(Boolean) : [committedRef(what)].filter(Boolean));

// The origin of the blog's configured address ("notes.example" or "https://notes.example/x"), or "".
export function siteOriginOf(url) {
  const raw = String(url ?? '').trim();
  if (!raw) return '';
  try {
    return new URL(/^https?:\/\//i.test(raw) ? raw : 'https://' + raw).origin;
  } catch {
    return '';
  }
}

// gh: {listDir, getBinary} of the repository; siteOrigin: async () => "https://blog.example" or "".
export function makeCommittedImages({ gh, siteOrigin = async () => '', URL: Url = globalThis.URL, Blob: BlobCtor = globalThis.Blob, atob: decode = globalThis.atob }) {
  const listings = new Map(); // dir -> Promise<Map name -> sha>
  const blobs = new Map(); // sha -> Promise<{base64, mime, objectUrl}>

  const repo = () => (typeof gh === 'function' ? gh() : gh);

  function listing(dir) {
    if (!listings.has(dir)) {
      const p = Promise.resolve(repo()?.listDir(dir)).then((entries) => new Map((entries || [])
        .filter((e) => e && e.type === 'file').map((e) => [e.name, e.sha])));
      p.catch(() => listings.delete(dir));
      listings.set(dir, p);
    }
    return listings.get(dir);
  }

  function toObjectUrl(base64, mime) {
    const bin = decode(base64);
    const bytes = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i += 1) bytes[i] = bin.charCodeAt(i);
    return Url.createObjectURL(new BlobCtor([bytes], { type: mime }));
  }

  async function fromRepository(ref) {
    const known = listings.has(ref.dir);
    let sha = (await listing(ref.dir)).get(ref.name);
    if (!sha && known) {
      // the folder was listed before this file was committed: look again once
      listings.delete(ref.dir);
      sha = (await listing(ref.dir)).get(ref.name);
    }
    if (!sha) throw new Error(ref.name + ' is not in the repository');
    if (!blobs.has(sha)) {
      const mime = MIME[extOf(ref.name)];
      const p = Promise.resolve(repo().getBinary(ref.dir + '/' + ref.name)).then((got) => {
        if (!got || typeof got.base64 !== 'string') throw new Error(ref.name + ' could not be read');
        return { base64: got.base64, mime, objectUrl: toObjectUrl(got.base64, mime) };
      });
      p.catch(() => blobs.delete(sha));
      blobs.set(sha, p);
    }
    return blobs.get(sha);
  }

  // {url, dataUrl} to show the image (dataUrl only when read from the repository), or null.
  // Of several candidate files, the first the repository holds.
  async function resolve(what) {
    const refs = refsOf(what);
    if (!refs.length) return null;
    let failure = null;
    for (const ref of refs) {
      try {
        const got = await fromRepository(ref);
        return { url: got.objectUrl, dataUrl: 'data:' + got.mime + ';base64,' + got.base64 };
      } catch (err) {
        failure ||= err;
      }
    }
    const served = refs.find((ref) => ref.publicPath);
    let origin = '';
    try {
      if (served) origin = String((await siteOrigin()) || '');
    } catch {}
    if (origin) return { url: origin.replace(/\/+$/, '') + served.publicPath, dataUrl: '' };
    throw failure;
  }

  // A fresh look at the folders; blobs stay, keyed by content.
  const forgetListings = () => listings.clear();

  return { resolve, forgetListings };
}
