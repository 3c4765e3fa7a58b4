// Object keys, safe file names, content types and titles for stored clips.

const SUFFIX_SPACE = 36 ** 4;
const VIDEO_TYPES = { mp4: 'video/mp4', m4v: 'video/mp4', mov: 'video/quicktime', webm: 'video/webm', ogg: 'video/ogg', ogv: 'video/ogg' };

const lastSegment = (name) => String(name ?? '').trim().split(/[/\\]/).pop();

function splitExt(base) {
  const dot = base.lastIndexOf('.');
  return dot > 0 ? [base.slice(0, dot), base.slice(dot + 1)] : [base, ''];
}

export function safeName(name) {
  const [rawStem, rawExt] = splitExt(lastSegment(name));
  const stem = rawStem.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 80) || 'video';
  const ext = rawExt.toLowerCase().replace(/[^a-z0-9]/g, '').slice(0, 8);
  return ext ? stem + '.' + ext : stem;
}

export function extensionOf(name) {
  return splitExt(lastSegment(name))[1].toLowerCase();
}

export function contentTypeFor(file) {
  if (file && typeof file.type === 'string' && file.type) return file.type;
  return VIDEO_TYPES[extensionOf(file?.name)] || 'application/octet-stream';
}

// Keys are "videos/" + time (base 36) + four random and four sequence characters + "-" + safe name.
export function makeKeyMaker({ now = () => Date.now(), random = Math.random } = {}) {
  let seq = 0;
  return function r2Key(name) {
    const rand = Math.floor(random() * SUFFIX_SPACE).toString(36).padStart(4, '0').slice(-4);
    const count = seq.toString(36).padStart(4, '0');
    seq = (seq + 1) % SUFFIX_SPACE;
    return 'videos/' + now().toString(36) + rand + count + '-' + safeName(name);
  };
}

export const r2Key = makeKeyMaker();

export const publicUrlFor = (publicBase, key) => publicBase + '/' + key;

export function titleFromKey(key) {
  const [stem] = splitExt(String(key ?? '').split('/').pop());
  const title = stem.replace(/^[a-z0-9]+-/i, '').replace(/[-_]+/g, ' ').replace(/\s+/g, ' ').trim();
  return title || 'Video';
}
