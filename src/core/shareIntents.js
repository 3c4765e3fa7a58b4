// Share intents: live post addresses, shareable images, what each network's web composer can carry,
// and thin share-sheet calls that take the page's navigator as a collaborator.

export const SHARE_PLATFORMS = Object.freeze(['x', 'linkedin', 'facebook', 'instagram']);

export const PLATFORM_CAP = Object.freeze([
  { id: 'x', label: 'X', prefillsText: true, prefillsUrl: true, copyLines: false, webIntent: true },
  { id: 'linkedin', label: 'LinkedIn', prefillsText: false, prefillsUrl: true, copyLines: true, webIntent: true },
  { id: 'facebook', label: 'Facebook', prefillsText: false, prefillsUrl: true, copyLines: true, webIntent: true },
  { id: 'instagram', label: 'Instagram', prefillsText: false, prefillsUrl: false, copyLines: true, webIntent: false },
].map((row) => Object.freeze(row)));

// Composer hosts (settings); the paths and query keys are fixed.
export const DEFAULT_SHARE_HOSTS = Object.freeze({
  x: 'https://x.com',
  linkedin: 'https://www.linkedin.com',
  facebook: 'https://www.facebook.com',
});

export const X_MAX = 280;

export const NOTES = Object.freeze({
  none: 'No web composer — your text is copied; paste it into Instagram.',
  copy: 'Opens the share dialog with your link. Your text is copied — paste it in.',
  prefill: 'Opens pre-filled with your text and link.',
});

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;
const HTTP_SCHEME = /^https?:\/\//i;
const HOST_NAME = /^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*(:\d{1,5})?$/i;
// Schemes that run or embed content rather than point somewhere.
const SCRIPT_SCHEME = /^(javascript|vbscript|data|blob|file):/i;

export const clean = (v) => (v == null ? '' : String(v)).trim();

// Lone surrogates (a cut in the middle of an emoji) would make percent-encoding throw.
function wellFormed(s) {
  return typeof s.toWellFormed === 'function' ? s.toWellFormed() : s.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}

export const enc = (v) => encodeURIComponent(wellFormed(clean(v)));

// The blog's origin plus any path prefix, no trailing slash; "" when it is no web address.
export function normaliseOrigin(origin) {
  const s = clean(origin);
  if (!s) return '';
  // Without a scheme, "example.com:8080" reads as the scheme "example.com": no address.
  if (SCHEME.test(s) && !HTTP_SCHEME.test(s)) return '';
  let u;
  try {
    u = new URL(HTTP_SCHEME.test(s) ? s : 'https://' + s);
  } catch {
    return '';
  }
  if ((u.protocol !== 'http:' && u.protocol !== 'https:') || !u.host || u.origin === 'null') return '';
  return u.origin + u.pathname.replace(/\/+$/, '');
}

export const displayShareUrl = (url) => clean(url).replace(HTTP_SCHEME, '');

export function shareableUrl(url) {
  const s = clean(url);
  if (!s) return '';
  if (SCRIPT_SCHEME.test(s)) return '';
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(s) || /^(mailto|tel):/i.test(s)) return s;
  return 'https://' + s.replace(/^\/+/, '');
}

const encodePath = (p) => p.split('/').map((seg) => encodeURIComponent(wellFormed(seg))).join('/');

// origin + "/blog/" + slug + "/"; "" for no slug, null without an origin.
export function postLiveUrl(slug, origin) {
  const s = clean(slug).replace(/^\/+|\/+$/g, '');
  if (!s) return '';
  const o = normaliseOrigin(origin);
  if (!o) return null;
  return o + '/blog/' + encodePath(s) + '/';
}

export function absoluteImageUrl(ref, origin) {
  const s = clean(ref);
  if (/^data:/i.test(s) || HTTP_SCHEME.test(s)) return s;
  if (s.startsWith('/')) {
    const o = normaliseOrigin(origin);
    return o ? o + s : null;
  }
  return '';
}

function imageRef(img, slug) {
  if (!img || typeof img !== 'object') return '';
  for (const key of ['src', 'url']) if (clean(img[key])) return clean(img[key]);
  return clean(img.file) && slug ? '/images/posts/' + slug + '/' + clean(img.file) : '';
}

// The post's shareable images, [{url, label}], first use wins.
export function postImageUrls(doc, frontMatter, { slug, origin } = {}) {
  const s = clean(slug).replace(/^\/+|\/+$/g, '');
  const out = [];
  const seen = new Set();
  const add = (ref, label) => {
    const url = ref ? absoluteImageUrl(ref, origin) : '';
    if (url && !seen.has(url)) {
      seen.add(url);
      out.push({ url, label });
    }
  };
  add(clean(frontMatter?.image), 'Cover');
  const blocks = Array.isArray(doc?.blocks) ? doc.blocks : [];
  for (const b of blocks) {
    if (b?.type === 'image') add(imageRef(b, s), 'Image');
    else if (b?.type === 'figure') add(imageRef(b.base, s), 'Figure');
    else if (b?.type === 'gallery' && Array.isArray(b.images)) for (const img of b.images) add(imageRef(img, s), 'Gallery');
  }
  return out;
}

function hostOrigin(value, fallback) {
  const s = clean(value).replace(/\/+$/, '');
  if (/^https:\/\//i.test(s) && HOST_NAME.test(s.slice(8))) return 'https://' + s.slice(8).toLowerCase();
  if (HOST_NAME.test(s)) return 'https://' + s.toLowerCase();
  return fallback;
}

export function shareHosts(hosts = {}) {
  const h = hosts && typeof hosts === 'object' ? hosts : {};
  return Object.freeze({
    x: hostOrigin(h.x, DEFAULT_SHARE_HOSTS.x),
    linkedin: hostOrigin(h.linkedin, DEFAULT_SHARE_HOSTS.linkedin),
    facebook: hostOrigin(h.facebook, DEFAULT_SHARE_HOSTS.facebook),
  });
}

function composerHref(id, lines, url, hosts) {
  if (id === 'x') {
    const q = [lines && 'text=' + enc(lines), url && 'url=' + enc(url)].filter(Boolean).join('&');
    return hosts.x + '/intent/tweet' + (q ? '?' + q : '');
  }
  if (id === 'linkedin') return hosts.linkedin + (url ? '/sharing/share-offsite/?url=' + enc(url) : '/feed/?shareActive=true');
  if (id === 'facebook') return hosts.facebook + (url ? '/sharer/sharer.php?u=' + enc(url) : '/');
  return null;
}

const noteFor = (cap) => (!cap.webIntent ? NOTES.none : cap.copyLines ? NOTES.copy : NOTES.prefill);

export function buildIntent(platform, { lines, url } = {}, hosts = DEFAULT_SHARE_HOSTS) {
  const id = clean(platform).toLowerCase();
  const cap = PLATFORM_CAP.find((c) => c.id === id);
  if (!cap) return null;
  return {
    platform: cap.id,
    label: cap.label,
    href: cap.webIntent ? composerHref(cap.id, clean(lines), clean(url), hosts) : null,
    prefillsText: cap.prefillsText,
    copyLines: cap.copyLines,
    webIntent: cap.webIntent,
    note: noteFor(cap),
  };
}

export function shareIntents({ lines, url } = {}, hosts = DEFAULT_SHARE_HOSTS) {
  return SHARE_PLATFORMS.map((id) => buildIntent(id, { lines, url }, hosts));
}

export function shareSheetText(lines, url) {
  const l = clean(lines);
  const u = clean(url);
  return l && u ? l + '\n\n' + u : l || u;
}

// Characters as the author counts them: code points, not UTF-16 units.
export const textLength = (s) => [...clean(s)].length;

// What stops or warns "Share →": {error} with nothing to share, {warn} for an X post over the cap.
export function shareCheck({ lines, url, platform } = {}) {
  const l = clean(lines);
  if (!l && !clean(url)) return { error: 'Write a few lines or add a link first.' };
  const n = textLength(l);
  if (clean(platform).toLowerCase() === 'x' && n > X_MAX) {
    return { warn: 'X caps posts at 280 characters — this is ' + n + '. Trim it, or tap Share again to send as-is.' };
  }
  return {};
}

// ---- the share sheet (navigator is the caller's) ----

export const hasShareSheet = (nav) => !!nav && typeof nav.share === 'function';
export const isShareCancel = (err) => !!err && err.name === 'AbortError';
const messageOf = (err) => clean(err?.message) || String(err);

async function writeClip(nav, textValue) {
  if (!nav?.clipboard || typeof nav.clipboard.writeText !== 'function') throw new Error('The clipboard is not available.');
  await nav.clipboard.writeText(textValue);
}

// One text through the share sheet or the clipboard; answers the toast to show (null for none).
export async function shareTextWith(nav, textValue, label) {
  const t = clean(textValue);
  const copied = 'Copied — paste into ' + (clean(label) || 'the app') + '.';
  if (hasShareSheet(nav)) {
    try {
      await nav.share({ text: t });
      return null;
    } catch (err) {
      if (isShareCancel(err)) return null;
    }
  }
  try {
    await writeClip(nav, t);
    return copied;
  } catch (err) {
    return 'Could not share: ' + messageOf(err);
  }
}

const TYPE_EXT = { 'image/jpeg': 'jpg', 'image/png': 'png', 'image/gif': 'gif', 'image/webp': 'webp', 'image/avif': 'avif', 'image/svg+xml': 'svg' };

// Last path segment without its query (or "image"), given an extension from the type when it has none.
export function imageFileName(url, type) {
  let seg = '';
  const s = clean(url);
  if (!/^data:/i.test(s)) {
    const path = s.split(/[?#]/)[0];
    seg = path.slice(path.lastIndexOf('/') + 1);
    try {
      seg = decodeURIComponent(seg);
    } catch {}
    seg = [...seg].filter((ch) => ch > '\x1f' && ch !== '\x7f' && ch !== '/' && ch !== '\\').join('');
  }
  const name = seg || 'image';
  if (/\.[a-z0-9]{1,5}$/i.test(name)) return name;
  const t = clean(type).toLowerCase().split(';')[0];
  return name + '.' + (TYPE_EXT[t] || (t.startsWith('image/') && /^[a-z0-9]+$/.test(t.slice(6)) ? t.slice(6) : 'jpg'));
}

// A shared image as a file; null when it cannot be fetched (failed status, empty body, blocked).
export async function fetchImageFile(fetchFn, url, FileCtor = globalThis.File) {
  try {
    const res = await fetchFn(url, { mode: 'cors', credentials: 'omit' });
    if (!res || !res.ok) return null;
    const blob = await res.blob();
    if (!blob || !blob.size) return null;
    const type = clean(res.headers?.get?.('content-type')).split(';')[0] || blob.type || 'image/jpeg';
    return new FileCtor([blob], imageFileName(url, type), { type });
  } catch {
    return null;
  }
}

export function sheetMessage(skipped) {
  if (skipped > 0) return 'Shared — ' + skipped + ' image' + (skipped === 1 ? '' : 's') + " couldn't be attached (the link's preview image still shows).";
  return 'Shared. Pick a platform in the sheet — nothing posts until you tap Post.';
}

// The Review screen's share through the sheet. images: the selected entries {url, fresh, file}.
// Answers {outcome: "shared" | "cancelled" | "failed", message, skipped}.
export async function openShareSheet(nav, { lines, url, images = [], fetch: fetchFn, File: FileCtor } = {}) {
  const link = clean(url);
  const data = { text: shareSheetText(lines, link) };
  if (link) data.url = link;
  const selected = (Array.isArray(images) ? images : []).filter(Boolean);
  const files = [];
  for (const img of selected) {
    const file = img.fresh && img.file ? img.file : fetchFn ? await fetchImageFile(fetchFn, img.url, FileCtor) : null;
    if (file) files.push(file);
  }
  let skipped = selected.length - files.length;
  if (files.length) {
    let can = false;
    try {
      can = typeof nav.canShare === 'function' && nav.canShare({ files }) === true;
    } catch {}
    if (can) data.files = files;
    else skipped = selected.length;
  }
  try {
    await nav.share(data);
    return { outcome: 'shared', message: sheetMessage(skipped), skipped };
  } catch (err) {
    if (isShareCancel(err)) return { outcome: 'cancelled', message: null, skipped };
    return { outcome: 'failed', message: 'Could not open the share sheet: ' + messageOf(err), skipped };
  }
}

// A composer button press: copy the lines where the network needs them, open its composer in a new tab.
// open(href) opens without an opener. Answers the toast to show (null for none).
export async function pressComposer(nav, intent, { lines, open } = {}) {
  if (!intent) return null;
  const l = clean(lines);
  let copied = false;
  if (intent.copyLines && l) {
    try {
      await writeClip(nav, l);
      copied = true;
    } catch {}
  }
  if (intent.href) {
    if (typeof open === 'function') open(intent.href);
    return copied ? 'Your text is copied — paste it in.' : null;
  }
  if (!l) return 'Add a few lines, then paste them into Instagram.';
  return copied ? 'Text copied — paste it into Instagram.' : null;
}

// The helpers the page's share screens use, bound to the composer hosts.
export function makeShare({ hosts } = {}) {
  const h = shareHosts(hosts);
  return Object.freeze({
    SHARE_PLATFORMS, PLATFORM_CAP, NOTES, X_MAX, hosts: h,
    normaliseOrigin, displayShareUrl, shareableUrl, postLiveUrl, absoluteImageUrl, postImageUrls,
    buildIntent: (platform, given) => buildIntent(platform, given, h),
    shareIntents: (given) => shareIntents(given, h),
    shareSheetText, textLength, shareCheck,
    hasShareSheet, isShareCancel, shareTextWith, imageFileName, fetchImageFile, sheetMessage, openShareSheet, pressComposer,
  });
}

export const SHARE = makeShare();
