// Naming and decoding rules of native downloads: media types, file names, save-panel filters.

export const MIME_EXT = Object.freeze({
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/jpg': 'jpg',
  'image/gif': 'gif',
  'image/webp': 'webp',
  'image/apng': 'apng',
  'image/svg+xml': 'svg',
  'image/bmp': 'bmp',
  'application/json': 'json',
  'text/html': 'html',
  'text/plain': 'txt',
  'text/markdown': 'md',
  'text/css': 'css',
  'application/javascript': 'js',
  'text/javascript': 'js',
  'application/pdf': 'pdf',
  'application/zip': 'zip',
  'video/mp4': 'mp4',
  'video/webm': 'webm',
  'video/quicktime': 'mov',
  'audio/mpeg': 'mp3',
  'audio/wav': 'wav',
  'audio/webm': 'weba',
});

export const FILTER_LABELS = Object.freeze({
  png: 'PNG image',
  jpg: 'JPEG image',
  jpeg: 'JPEG image',
  gif: 'GIF image',
  webp: 'WebP image',
  svg: 'SVG image',
  bmp: 'Bitmap image',
  apng: 'Animated PNG',
  json: 'JSON file',
  html: 'HTML file',
  txt: 'Text file',
  md: 'Markdown file',
  css: 'CSS file',
  js: 'JavaScript file',
  pdf: 'PDF document',
  zip: 'Zip archive',
  mp4: 'MP4 video',
  webm: 'WebM video',
  mov: 'QuickTime video',
  mp3: 'MP3 audio',
  wav: 'WAV audio',
});

const EXTENSION = /\.([A-Za-z0-9]{1,8})$/;
const HEX = /^[0-9A-Fa-f]{2}$/;

export function downloadUrlKind(url) {
  if (typeof url !== 'string') return null;
  const head = url.slice(0, 5).toLowerCase();
  if (head === 'blob:') return 'blob';
  if (head === 'data:') return 'data';
  return null;
}

export function mimeFromDataUrl(url) {
  if (downloadUrlKind(url) !== 'data') return '';
  const m = /^[^;,]*/.exec(url.slice(5));
  return m[0].trim().toLowerCase();
}

// Percent-decodes to bytes; other characters are taken as UTF-8. A stray "%" is a failure.
function percentDecodeBytes(text) {
  const enc = new TextEncoder();
  const [head, ...rest] = text.split('%');
  const parts = [enc.encode(head)];
  for (const seg of rest) {
    if (!HEX.test(seg.slice(0, 2))) throw new URIError('bad percent escape');
    parts.push(Uint8Array.of(parseInt(seg.slice(0, 2), 16)), enc.encode(seg.slice(2)));
  }
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

function base64Bytes(text) {
  const bin = atob(text.replace(/\s+/g, ''));
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
  return bytes;
}

export function decodeDataUrl(url) {
  if (downloadUrlKind(url) !== 'data') return null;
  const comma = url.indexOf(',');
  if (comma < 0) return null;
  const header = url.slice(5, comma);
  const body = url.slice(comma + 1);
  const lower = header.toLowerCase();
  const mime = header.split(';')[0].trim().toLowerCase();
  const isBase64 = lower === 'base64' || lower.includes(';base64');
  try {
    return { mime, bytes: isBase64 ? base64Bytes(body) : percentDecodeBytes(body) };
  } catch {
    return null;
  }
}

export function extensionForMime(mime) {
  if (typeof mime !== 'string') return '';
  const key = mime.trim().toLowerCase();
  return Object.hasOwn(MIME_EXT, key) ? MIME_EXT[key] : '';
}

export function deriveDownloadFilename(downloadAttr, mime, fallbackBase) {
  let name = typeof downloadAttr === 'string' ? downloadAttr.trim() : '';
  name = name.replace(/[/\\]+/g, '_').replace(/^\.+/, '').trim();
  if (!name) name = typeof fallbackBase === 'string' && fallbackBase.trim() ? fallbackBase.trim() : 'download';
  if (!EXTENSION.test(name)) {
    const ext = extensionForMime(mime);
    if (ext) name += '.' + ext;
  }
  return name;
}

export function dialogFiltersFor(filename) {
  const m = typeof filename === 'string' ? EXTENSION.exec(filename) : null;
  if (!m) return [];
  const ext = m[1].toLowerCase();
  const name = Object.hasOwn(FILTER_LABELS, ext) ? FILTER_LABELS[ext] : ext.toUpperCase() + ' file';
  return [{ name, extensions: [ext] }];
}

// The media type of a Blob or a content-type header: the part before ";", trimmed, lower-cased.
export function normaliseMime(type) {
  return typeof type === 'string' ? type.split(';')[0].trim().toLowerCase() : '';
}
