// The resizer off the page's thread: a picked file (or a bitmap handed over) decoded, cropped,
// scaled and encoded here, so a large photo never holds up typing.
import { encodeSource } from './resize.js';

self.onmessage = async (e) => {
  const { id, file, source, opts } = e.data || {};
  let bitmap = source || null;
  try {
    if (!bitmap) {
      try {
        bitmap = await self.createImageBitmap(file, { imageOrientation: 'from-image' });
      } catch {
        // the page's own decoder may still read it (an image element)
        self.postMessage({ id, undecoded: true });
        return;
      }
    }
    const out = await encodeSource(bitmap, { ...opts, win: self });
    self.postMessage({ id, out });
  } catch (err) {
    self.postMessage({ id, error: String(err?.message || err) });
  } finally {
    bitmap?.close?.();
  }
};
