// What a file's bytes say it is, read from the first bytes of its base64 (a data address or bare).
const KINDS = [
  { mimeType: 'image/png', ext: 'png', test: (b) => b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47 },
  { mimeType: 'image/jpeg', ext: 'jpg', test: (b) => b[0] === 0xff && b[1] === 0xd8 && b[2] === 0xff },
  { mimeType: 'image/gif', ext: 'gif', test: (b) => ascii(b, 0, 4) === 'GIF8' },
  { mimeType: 'image/webp', ext: 'webp', test: (b) => ascii(b, 0, 4) === 'RIFF' && ascii(b, 8, 12) === 'WEBP' },
  { mimeType: 'image/avif', ext: 'avif', test: (b) => ascii(b, 4, 12) === 'ftypavif' },
  { mimeType: 'application/pdf', ext: 'pdf', test: (b) => ascii(b, 0, 5) === '%PDF-' },
  { mimeType: 'application/zip', ext: 'zip', test: (b) => b[0] === 0x50 && b[1] === 0x4b && b[2] === 0x03 && b[3] === 0x04 },
];

const ascii = (b, from, to) => String.fromCharCode(...b.slice(from, to));

export const payloadOf = (data) => String(data ?? '').replace(/^data:[^,]*,/i, '').replace(/\s+/g, '');

function head(base64) {
  try {
    const bin = atob(payloadOf(base64).slice(0, 24).replace(/=+$/, '').slice(0, 16));
    return Array.from(bin, (c) => c.charCodeAt(0));
  } catch {
    return [];
  }
}

// {mimeType, ext} of the bytes, or null when they are none of the kinds above.
export function sniffFile(base64) {
  const b = head(base64);
  if (b.length < 4) return null;
  const kind = KINDS.find((k) => k.test(b));
  return kind ? { mimeType: kind.mimeType, ext: kind.ext } : null;
}

// {mimeType, ext} of image bytes, or null when they are not a known image kind.
export function sniffImage(base64) {
  const kind = sniffFile(base64);
  return kind && kind.mimeType.startsWith('image/') ? kind : null;
}

export function base64Bytes(base64) {
  const bin = atob(payloadOf(base64));
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i += 1) out[i] = bin.charCodeAt(i);
  return out;
}
