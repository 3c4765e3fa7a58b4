// Image decoding and re-encoding in the browser's own canvas: the photo intake, the image blocks
// and the crop editor share it. Images are never enlarged; JPEG output is flattened on white.

export const MAX_EDGE = 2560;
export const QUALITY = 0.82;

export const DECODE_FAILED = 'Couldn’t read that image. If it’s a HEIC photo (the default on iPhone/Mac), export or convert it to JPEG or PNG first, then add it.';
export const EMPTY_SOURCE = 'That image came through empty — try a JPEG or PNG.';
export const ENCODE_FAILED = 'Couldn’t process that image — try a JPEG or PNG.';

const MIME = { jpeg: 'image/jpeg', png: 'image/png', webp: 'image/webp' };

// The crop in whole source pixels, kept on the source; none, or one under a pixel, is the whole image.
export function clampCrop(crop, width, height) {
  if (!crop) return { x: 0, y: 0, w: width, h: height };
  const x = Math.min(Math.max(0, Math.round(Number(crop.x) || 0)), width);
  const y = Math.min(Math.max(0, Math.round(Number(crop.y) || 0)), height);
  const w = Math.min(Math.round(Number(crop.w) || 0), width - x);
  const h = Math.min(Math.round(Number(crop.h) || 0), height - y);
  if (!(w >= 1 && h >= 1)) return { x: 0, y: 0, w: width, h: height };
  return { x, y, w, h };
}

// Output size for a crop: the longer side at most maxEdge, at least one pixel each way.
export function outputSize(w, h, maxEdge = MAX_EDGE) {
  const scale = Math.min(1, maxEdge / Math.max(w, h));
  return { width: Math.max(1, Math.round(w * scale)), height: Math.max(1, Math.round(h * scale)), scaled: scale < 1 };
}

// The platform's bitmap decoder, else an image element; a source with close() when it is a bitmap.
export async function decodeImage(file, { win = globalThis } = {}) {
  if (typeof win.createImageBitmap === 'function') {
    try {
      return await win.createImageBitmap(file, { imageOrientation: 'from-image' });
    } catch {}
  }
  if (win.URL && typeof win.Image === 'function') {
    let url = '';
    try {
      url = win.URL.createObjectURL(file);
      return await new Promise((resolve, reject) => {
        const img = new win.Image();
        img.onload = () => resolve(img);
        img.onerror = () => reject(new Error('decode'));
        img.src = url;
      });
    } catch {
      // falls through to the advice
    } finally {
      if (url) win.URL.revokeObjectURL(url);
    }
  }
  throw new Error(DECODE_FAILED);
}

const sizeOf = (source) => ({
  w: Number(source?.naturalWidth || source?.videoWidth || source?.width) || 0,
  h: Number(source?.naturalHeight || source?.videoHeight || source?.height) || 0,
});

function canvasFor(win, width, height) {
  if (typeof win.OffscreenCanvas === 'function' && !win.document) return new win.OffscreenCanvas(width, height);
  const c = win.document.createElement('canvas');
  c.width = width;
  c.height = height;
  return c;
}

async function toBlob(canvas, type, quality) {
  if (typeof canvas.convertToBlob === 'function') return canvas.convertToBlob({ type, quality });
  return new Promise((resolve) => canvas.toBlob(resolve, type, quality));
}

function bytesToBase64(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 0x8000) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(out);
}

// source: a bitmap, image or canvas. options: maxEdge, quality, format ("jpeg" | "png" | "webp"), crop.
export async function encodeSource(source, { maxEdge = MAX_EDGE, quality = QUALITY, format = 'jpeg', crop = null, win = globalThis } = {}) {
  const { w, h } = sizeOf(source);
  if (!w || !h) throw new Error(EMPTY_SOURCE);
  const c = clampCrop(crop, w, h);
  const out = outputSize(c.w, c.h, maxEdge);
  const type = MIME[format] || MIME.jpeg;
  const canvas = canvasFor(win, out.width, out.height);
  const g = canvas.getContext('2d');
  if (!g) throw new Error(ENCODE_FAILED);
  if (type === MIME.jpeg) {
    g.fillStyle = '#fff';
    g.fillRect(0, 0, out.width, out.height);
  }
  g.imageSmoothingQuality = 'high';
  g.drawImage(source, c.x, c.y, c.w, c.h, 0, 0, out.width, out.height);
  const blob = await toBlob(canvas, type, quality);
  // a canvas too large for the device or an unsupported type gives no blob, or a PNG in its place
  if (!blob || !blob.size || (blob.type && blob.type !== type)) throw new Error(ENCODE_FAILED);
  canvas.width = canvas.height = 0;
  const bytes = new Uint8Array(await blob.arrayBuffer());
  return { base64: bytesToBase64(bytes), bytes: bytes.length, width: out.width, height: out.height, mime: type };
}

// ---- off the page's thread ----

export const WORKER_URL = '/resize-worker.js';
const OFF = Symbol('off-thread unavailable');
let worker = null;
let seq = 0;
const waiting = new Map();

function theWorker(win) {
  if (worker !== null) return worker;
  if (typeof win.Worker !== 'function' || typeof win.OffscreenCanvas !== 'function') return (worker = false);
  try {
    worker = new win.Worker(WORKER_URL, { type: 'module' });
  } catch {
    return (worker = false);
  }
  worker.onmessage = (e) => {
    const { id, out, error, undecoded } = e.data || {};
    const w = waiting.get(id);
    if (!w) return;
    waiting.delete(id);
    if (out) w.resolve(out);
    else if (undecoded) w.reject(OFF);
    else w.reject(new Error(error || ENCODE_FAILED));
  };
  // a worker that cannot start (or dies) hands its work back to the page
  worker.onerror = () => {
    worker = false;
    for (const w of waiting.values()) w.reject(OFF);
    waiting.clear();
  };
  return worker;
}

function offThread(win, message, transfer = []) {
  const w = theWorker(win);
  if (!w) return Promise.reject(OFF);
  seq += 1;
  const id = seq;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    try {
      w.postMessage({ id, ...message }, transfer);
    } catch {
      waiting.delete(id);
      reject(OFF);
    }
  });
}

// encodeSource in the worker when the platform has one (a copy of the bitmap goes over), else here.
export async function encodeOffThread(source, opts = {}) {
  const { win = globalThis, ...rest } = opts;
  let copy;
  try {
    copy = await win.createImageBitmap(source);
  } catch {
    return encodeSource(source, opts);
  }
  try {
    return await offThread(win, { source: copy, opts: rest }, [copy]);
  } catch (err) {
    if (err === OFF) return encodeSource(source, opts);
    throw err;
  }
}

export const jpegName = (name) => {
  const base = String(name || 'photo').split(/[\\/]/).pop() || 'photo';
  const dot = base.lastIndexOf('.');
  return (dot > 0 ? base.slice(0, dot) : base) + '.jpg';
};

export async function resizeToBase64(file, maxEdge = MAX_EDGE, quality = QUALITY, { win = globalThis } = {}) {
  if (file && typeof file.size === 'number') {
    try {
      const r = await offThread(win, { file, opts: { maxEdge, quality, format: 'jpeg' } });
      return { filename: jpegName(file?.name), base64: r.base64, bytes: r.bytes, width: r.width, height: r.height };
    } catch (err) {
      if (err !== OFF) throw err;
    }
  }
  const source = await decodeImage(file, { win });
  try {
    const r = await encodeSource(source, { maxEdge, quality, format: 'jpeg', win });
    return { filename: jpegName(file?.name), base64: r.base64, bytes: r.bytes, width: r.width, height: r.height };
  } finally {
    source.close?.();
  }
}

// The image editors find the shared resizer on the page.
if (typeof window !== 'undefined') window.__studioResize = { decodeImage, encodeSource, encodeOffThread, resizeToBase64, MAX_EDGE, QUALITY };
