// The photo intake's rules: camera names, safe file names, EXIF capture times, the batch and its
// caps, unique names against the gallery, the meta.json merge (never any GPS) and the one commit.

export const MAX_PHOTOS = 40;
export const MAX_PHOTO_BYTES = 10 * 1024 * 1024;
export const MAX_BATCH_BYTES = 40 * 1024 * 1024;
export const GALLERY_ROOT = 'src/content/blog/_images/';

export const TEXT = {
  busy: 'Hang on — finishing the current commit…',
  batchFull: () => 'Batch full (' + MAX_PHOTOS + ' photos / ' + mb(MAX_BATCH_BYTES) + ') — commit these, then add the rest.',
  listFailed: 'Couldn\'t check existing photos on GitHub — try again in a moment',
  metaReadFailed: 'Couldn\'t read this post\'s meta.json on GitHub, so nothing was committed — try again in a moment.',
  noPost: 'Pick a post first',
  noPhotos: 'Stage some photos first',
  noFacade: 'Uploading photos needs your GitHub token — open Settings to connect.',
  noExif: 'no EXIF — date falls back to the post',
};

export const plural = (n, word) => n + ' ' + word + (n === 1 ? '' : 's');
export const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(1) + ' MB';
const title = (s) => (s ? s.charAt(0).toUpperCase() + s.slice(1).toLowerCase() : s);

export function tidyCamera(make, model) {
  const mk = String(make ?? '').trim();
  const md = String(model ?? '').trim();
  if (!mk && !md) return null;
  if (!md) return title(mk);
  if (!mk) return md;
  const lower = md.toLowerCase();
  const lmk = mk.toLowerCase();
  if (lower.startsWith(lmk)) {
    const rest = md.slice(mk.length).replace(/^\s+/, '');
    return rest ? title(mk) + ' ' + rest : title(mk);
  }
  if (lower.includes(lmk)) return md;
  return title(mk) + ' ' + md;
}

const IMAGE_EXT = /\.(jpe?g|png|gif|webp|avif)$/i;

export function safeImageName(name, fallbackStem = 'photo', fallbackExt = 'jpg') {
  const last = String(name ?? '').split(/[\\/]/).pop();
  const cleaned = last.replace(/[^A-Za-z0-9._-]+/g, '-');
  const m = IMAGE_EXT.exec(cleaned);
  let ext = m ? m[1].toLowerCase() : '';
  if (ext === 'jpeg') ext = 'jpg';
  const stem = (m ? cleaned.slice(0, m.index) : cleaned).replace(/\.{2,}/g, '.').replace(/^[.\- ]+|[.\- ]+$/g, '');
  return (stem || fallbackStem) + '.' + (ext || fallbackExt);
}

const pad = (n, w = 2) => String(n).padStart(w, '0');

// A capture time as the camera's own wall clock, "YYYY-MM-DDTHH:MM:SS" with no zone: EXIF times
// carry none, so writing them as UTC would move every photo by the device's offset.
export function exifDate(value) {
  if (value == null || value === '') return null;
  if (typeof value === 'string') {
    const m = /^(\d{4})[:-](\d{2})[:-](\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?/.exec(value.trim());
    if (m) {
      const [, y, mo, d, hh = '00', mi = '00', ss = '00'] = m;
      if (Number(mo) < 1 || Number(mo) > 12 || Number(d) < 1 || Number(d) > 31) return null;
      return y + '-' + mo + '-' + d + 'T' + hh + ':' + mi + ':' + ss;
    }
    const t = Date.parse(value);
    return Number.isFinite(t) ? exifDate(new Date(t)) : null;
  }
  const date = typeof value === 'number' ? new Date(value) : value;
  if (!(date instanceof Date) || !Number.isFinite(date.getTime())) return null;
  // a revived EXIF time was read as the device's local time: its local fields are the camera's
  return date.getFullYear() + '-' + pad(date.getMonth() + 1) + '-' + pad(date.getDate())
    + 'T' + pad(date.getHours()) + ':' + pad(date.getMinutes()) + ':' + pad(date.getSeconds());
}

// Only the three tags, from their own blocks; the GPS block is never parsed.
export const exifOptions = () => ({
  ifd0: { pick: ['Make', 'Model'] }, exif: { pick: ['DateTimeOriginal'] }, gps: false, interop: false, ifd1: false, reviveValues: false,
});

// parse: the EXIF reader's parse(file, options). GPS is switched off and never kept.
export async function readExif(file, { parse } = {}) {
  try {
    const tags = await parse(file, exifOptions());
    return { date: exifDate(tags?.DateTimeOriginal), camera: tidyCamera(tags?.Make, tags?.Model), gps: null };
  } catch {
    return { date: null, camera: null, gps: null };
  }
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// "1 Jun 2024" from the date part, so no zone can move the day.
export function shortDate(iso) {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(String(iso || ''));
  if (!m) return '';
  return Number(m[3]) + ' ' + MONTHS[Number(m[2]) - 1] + ' ' + m[1];
}

export function metaLine(exif) {
  const parts = [shortDate(exif?.date), exif?.camera || ''].filter(Boolean);
  return parts.length ? parts.join(' · ') : TEXT.noExif;
}

export const cleanTags = (tags) => [...new Set((Array.isArray(tags) ? tags : []).map((t) => String(t).trim()).filter(Boolean))];
export const splitTags = (text) => cleanTags(String(text || '').split(','));

export const albumsOf = (staged) => [...new Set(staged.map((p) => String(p.album || '').trim()).filter(Boolean))];

export function summary(staged, slug) {
  const albums = albumsOf(staged);
  return plural(staged.length, 'photo') + ' → ' + (slug || '(no post selected)')
    + (albums.length ? ' · ' + (albums.length === 1 ? 'album' : 'albums') + ': ' + albums.join(', ') : '');
}

export function confirmText(staged, slug) {
  const albums = albumsOf(staged);
  return 'Commit ' + plural(staged.length, 'photo') + ' to “' + slug + '”'
    + (albums.length ? ' (' + (albums.length === 1 ? 'album' : 'albums') + ': ' + albums.join(', ') + ')' : '') + '?'
    + '\n\nThe resized images + an updated meta.json go straight to your repo in one commit, then the blog rebuilds.';
}

const randomId = (random = Math.random) => 'dk-' + Array.from({ length: 7 }, () => Math.floor(random() * 36).toString(36)).join('');

// The staged batch. resize(file) -> {base64, bytes, width, height}; exif(file) -> {date, camera}.
export function makeBatch({ resize, exif, toast = () => {}, random = Math.random } = {}) {
  const staged = [];
  let busy = false;
  const total = () => staged.reduce((n, p) => n + p.bytes, 0);

  async function addFiles(input) {
    if (busy) {
      toast(TEXT.busy);
      return 0;
    }
    const all = input == null ? [] : typeof input.length === 'number' && typeof input !== 'string' ? [...input] : [input];
    const files = all.filter((f) => f && (!f.type || String(f.type).startsWith('image/')));
    const others = all.length - files.length;
    if (others) toast('Skipped ' + plural(others, 'file') + ' that aren\'t photos');
    if (!files.length) return 0;
    toast('Reading ' + plural(files.length, 'photo') + '…');
    let added = 0;
    let capped = false;
    for (const file of files) {
      if (staged.length >= MAX_PHOTOS) {
        capped = true;
        continue;
      }
      const name = file.name || '';
      try {
        const info = await exif(file);
        const r = await resize(file);
        if (r.bytes > MAX_PHOTO_BYTES) {
          toast('Skipped ' + (name || 'a photo') + ' — too large (' + mb(r.bytes) + ', limit ' + mb(MAX_PHOTO_BYTES) + ')');
          continue;
        }
        if (total() + r.bytes > MAX_BATCH_BYTES) {
          capped = true;
          continue;
        }
        staged.push({
          id: randomId(random), filename: safeImageName(r.filename || name, 'photo-' + (staged.length + 1)),
          base64: r.base64, bytes: r.bytes, w: r.width, h: r.height,
          exif: { date: info?.date || null, camera: info?.camera || null, gps: null },
          caption: '', tags: [], album: '', file,
        });
        added += 1;
      } catch (err) {
        toast('Skipped ' + (name || 'a photo') + ': ' + String(err?.message || err));
      }
    }
    if (added) toast('Staged ' + plural(added, 'photo'));
    if (capped) toast(TEXT.batchFull());
    return added;
  }

  return {
    staged,
    addFiles,
    get busy() { return busy; },
    set busy(v) { busy = !!v; },
    remove(id) {
      const i = staged.findIndex((p) => p.id === id);
      if (i >= 0) staged.splice(i, 1);
    },
    clear() { staged.length = 0; },
    tagAll(text) {
      const tags = splitTags(text);
      if (!tags.length) return false;
      for (const p of staged) for (const t of tags) if (!p.tags.includes(t)) p.tags.push(t);
      return true;
    },
    albumAll(text) {
      const album = String(text || '').trim();
      if (!album) return false;
      for (const p of staged) p.album = album;
      return true;
    },
  };
}

// Names unique against the gallery and each other, ignoring case: "-2", "-3"… before the extension.
export function uniqueNames(names, existing) {
  const taken = new Set([...existing].map((n) => String(n).toLowerCase()));
  return names.map((name) => {
    const dot = name.lastIndexOf('.');
    const stem = dot > 0 ? name.slice(0, dot) : name;
    const ext = dot > 0 ? name.slice(dot) : '';
    let out = name;
    for (let n = 2; taken.has(out.toLowerCase()); n += 1) out = stem + '-' + n + ext;
    taken.add(out.toLowerCase());
    return out;
  });
}

export const galleryFolder = (slug) => GALLERY_ROOT + slug;

// A meta.json text read: {meta} when it is a usable object (missing or empty: {}), else {broken: reason}.
export function readMeta(text) {
  if (text == null || !String(text).trim()) return { meta: {} };
  let value;
  try {
    value = JSON.parse(text);
  } catch (err) {
    return { broken: String(err?.message || 'not valid JSON') };
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return { broken: 'it holds no list of photos' };
  return { meta: value };
}

function entryOf(photo) {
  const e = {};
  const caption = String(photo.caption || '').trim();
  const tags = cleanTags(photo.tags);
  const album = String(photo.album || '').trim();
  if (caption) e.caption = caption;
  if (tags.length) e.tags = tags;
  if (album) e.album = album;
  if (photo.exif?.date) e.date = photo.exif.date;
  if (photo.exif?.camera) e.camera = photo.exif.camera;
  return e;
}

// Existing entries kept without gps; each staged photo's entry replaces its name's when it has members.
export function mergeMeta(existing, photos) {
  const out = {};
  for (const [name, value] of Object.entries(existing || {})) {
    if (value && typeof value === 'object' && !Array.isArray(value)) {
      const { gps: _gps, ...rest } = value;
      out[name] = rest;
    } else {
      out[name] = value;
    }
  }
  for (const { name, photo } of photos) {
    const e = entryOf(photo);
    if (Object.keys(e).length) out[name] = e;
    else if (!(name in out)) out[name] = {};
  }
  return out;
}

const lastSegment = (p) => String(p).split('/').pop();
const isMeta = (name) => name.toLowerCase() === 'meta.json';

// The names in the post's gallery folder. A truncated repository listing may leave some out, so the
// folder itself is listed then.
export async function existingNames(gh, slug) {
  const folder = galleryFolder(slug);
  const tree = await gh.listTree(folder);
  let paths = (tree || []).map((e) => e.path);
  if (tree?.truncated) {
    if (typeof gh.listDir !== 'function') throw new Error('the repository listing was cut short and the folder cannot be listed');
    paths = (await gh.listDir(folder)).filter((e) => e.type !== 'dir').map((e) => e.path || e.name);
  }
  return paths.filter((p) => String(p).startsWith(folder + '/')).map(lastSegment).filter((n) => n && !isMeta(n));
}

export class CommitStopped extends Error {
  constructor(message, { toast = false } = {}) {
    super(message);
    this.name = 'CommitStopped';
    this.toast = toast;
  }
}

// The one commit: list, name, read and merge meta.json, commit. askReplace(reason) answers whether an
// unreadable meta.json may be replaced by one holding only these photos.
export async function commitPhotos({ gh, slug, photos, askReplace = async () => false, onStep = () => {} }) {
  const folder = galleryFolder(slug);
  let existing;
  try {
    existing = await existingNames(gh, slug);
  } catch {
    throw new CommitStopped(TEXT.listFailed, { toast: true });
  }
  const names = uniqueNames(photos.map((p) => p.filename), existing);
  let file;
  try {
    file = await gh.getFile(folder + '/meta.json');
  } catch {
    throw new CommitStopped(TEXT.metaReadFailed, { toast: true });
  }
  const read = readMeta(file?.content);
  if (read.broken && !(await askReplace(read.broken))) {
    throw new CommitStopped('Nothing was committed: fix meta.json by hand, or commit again and choose to replace it.', { toast: true });
  }
  const meta = mergeMeta(read.meta || {}, photos.map((photo, i) => ({ name: names[i], photo })));
  const n = photos.length;
  onStep('Committing ' + plural(n, 'photo') + '…');
  const changes = photos.map((p, i) => ({ path: folder + '/' + names[i], base64: p.base64 }));
  changes.push({ path: folder + '/meta.json', content: JSON.stringify(meta, null, 2) });
  const res = await gh.commitMany(changes, 'studio: add ' + plural(n, 'photo') + ' to ' + slug);
  return { commit: res?.commit || null, names, meta };
}

// The site's address for the success card's link: a bare host gets https://, anything else none.
export function siteOrigin(url) {
  const raw = String(url || '').trim();
  if (!raw) return '';
  try {
    return new URL(/^[a-z][a-z0-9+.-]*:\/\//i.test(raw) ? raw : 'https://' + raw).origin;
  } catch {
    return '';
  }
}
