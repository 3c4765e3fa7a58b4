// Page-side file write: the bytes travel as the raw body, the path beside them in the (percent-encoded)
// arguments.
import { invoke as coreInvoke } from './core.js';
import { FS_WRITE_FILE } from './host.js';

function asBytes(data) {
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  if (typeof data === 'string') return new TextEncoder().encode(data);
  if (Array.isArray(data)) return Uint8Array.from(data);
  throw new TypeError('writeFile needs bytes');
}

export function makeFs({ invoke = coreInvoke } = {}) {
  async function writeFile(path, data) {
    if (typeof path !== 'string' || path === '') throw new TypeError('writeFile needs a path');
    await invoke(FS_WRITE_FILE, { path, options: {} }, { body: asBytes(data) });
  }
  return { writeFile };
}

export const { writeFile } = makeFs();
