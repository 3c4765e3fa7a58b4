// The still image under a figure: only the types a published figure keeps, checked by their bytes,
// and no longer than the 2560 px rule on its longest edge (a larger one is re-encoded as JPEG).
import { BASE_REFUSED, isBaseType, sniffImageType } from './model.js';

export const READ_FAILED = 'Could not read that file';

export function readFileAsDataURL(file, win = globalThis) {
  return new Promise((resolve, reject) => {
    try {
      const reader = new win.FileReader();
      reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error(READ_FAILED)));
      reader.onerror = () => reject(new Error(READ_FAILED));
      reader.readAsDataURL(file);
    } catch {
      reject(new Error(READ_FAILED));
    }
  });
}

const sizeOf = (s) => ({ w: Number(s?.naturalWidth || s?.width) || 0, h: Number(s?.naturalHeight || s?.height) || 0 });

// {base64 (a data URL), width, height}; throws the refusal for other types and the resizer's
// messages for images it cannot decode.
export async function readBaseImage(file, { win = globalThis, loadResize }) {
  if (!file || typeof file.slice !== 'function') throw new Error(READ_FAILED);
  const head = new Uint8Array(await file.slice(0, 32).arrayBuffer());
  const type = sniffImageType(head);
  if (!isBaseType(type)) throw new Error(BASE_REFUSED);
  const R = await loadResize();
  const source = await R.decodeImage(file, { win });
  try {
    const { w, h } = sizeOf(source);
    if (!w || !h) throw new Error(R.EMPTY_SOURCE || READ_FAILED);
    if (Math.max(w, h) > R.MAX_EDGE) {
      const r = await R.encodeSource(source, { maxEdge: R.MAX_EDGE, quality: R.QUALITY, format: 'jpeg', win });
      return { base64: 'data:image/jpeg;base64,' + r.base64, width: r.width, height: r.height };
    }
    const url = await readFileAsDataURL(file, win);
    // the type named is the one the bytes are, whatever the file claimed
    return { base64: 'data:' + type + ';base64,' + url.slice(url.indexOf(',') + 1), width: w, height: h };
  } finally {
    source.close?.();
  }
}
