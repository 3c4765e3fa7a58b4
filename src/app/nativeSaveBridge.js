// Save bridge of the native window: blob registry, download-link interceptor, save routine and toast.
import { isNativeOrigin } from '../lib/nativeLinks.js';
import {
  decodeDataUrl, deriveDownloadFilename, dialogFiltersFor, downloadUrlKind, mimeFromDataUrl, normaliseMime,
} from '../lib/nativeSave.js';
import { closestElement, isPlainClick } from './nativeClicks.js';

export const _BLOB_REG_CAP = 128;
export const TOAST_MS = 3000;
export const EXPORT_FAILED = 'Export failed — could not read the file';
// The host refused a download the interceptor did not take (it saves through the save panel only).
export const DOWNLOAD_REFUSED_EVENT = 'vellumry:download-refused';
export const DOWNLOAD_REFUSED = 'Download not saved — use the save panel instead';

const loadDialogPackage = () => import('../lib/native/dialog.js');
const loadFsPackage = () => import('../lib/native/fs.js');

function errorMessage(err) {
  if (typeof err === 'string') return err;
  return err && typeof err.message === 'string' ? err.message : '';
}

export function makeSaveBridge({ win = globalThis, loadDialog = loadDialogPackage, loadFs = loadFsPackage } = {}) {
  const registry = new Map();
  let packages = null;
  let toastTimer = null;

  const onNativeOrigin = () => Boolean(win.location) && isNativeOrigin(win.location);

  function loadPackages() {
    packages ??= Promise.all([loadDialog(), loadFs()]).catch((err) => {
      packages = null;
      throw err;
    });
    return packages;
  }

  function nativeToast(text) {
    const el = win.document?.getElementById('toast');
    if (!el) return;
    el.textContent = text;
    el.classList.add('show');
    if (toastTimer) win.clearTimeout(toastTimer);
    toastTimer = win.setTimeout(() => {
      toastTimer = null;
      el.classList.remove('show');
    }, TOAST_MS);
  }

  function remember(url, obj) {
    if (!(obj instanceof win.Blob)) return;
    if (!registry.has(url) && registry.size >= _BLOB_REG_CAP) registry.delete(registry.keys().next().value);
    registry.set(url, obj);
  }

  function installNativeBlobUrlRegistry() {
    try {
      const U = win.URL;
      if (!U || !win.location || typeof U.createObjectURL !== 'function' || !onNativeOrigin()) return false;
      const create = U.createObjectURL;
      const revoke = typeof U.revokeObjectURL === 'function' ? U.revokeObjectURL : null;
      U.createObjectURL = function createObjectURL(obj) {
        const url = create.call(U, obj);
        try {
          remember(url, obj);
        } catch {}
        return url;
      };
      if (revoke) {
        U.revokeObjectURL = function revokeObjectURL(url) {
          try {
            registry.delete(url);
          } catch {}
          return revoke.call(U, url);
        };
      }
      return true;
    } catch {
      return false;
    }
  }

  async function readDownloadBytes(kind, url) {
    try {
      if (kind === 'data') {
        const decoded = decodeDataUrl(url);
        if (!decoded) return null;
        return { bytes: decoded.bytes, mime: decoded.mime || mimeFromDataUrl(url) };
      }
      if (kind !== 'blob') return null;
      const blob = registry.get(url);
      if (blob) return { bytes: new Uint8Array(await blob.arrayBuffer()), mime: normaliseMime(blob.type) };
      const res = await win.fetch(url);
      if (!res.ok) return null;
      return { bytes: new Uint8Array(await res.arrayBuffer()), mime: normaliseMime(res.headers.get('content-type')) };
    } catch {
      return null;
    }
  }

  // Resolves to "saved", "cancelled", "unreadable" or "failed"; never rejects.
  async function saveDownloadNatively(kind, href, downloadAttr) {
    try {
      const file = await readDownloadBytes(kind, href);
      if (!file) {
        nativeToast(EXPORT_FAILED);
        return 'unreadable';
      }
      try {
        const name = deriveDownloadFilename(downloadAttr, file.mime, 'download');
        const [dialog, fs] = await loadPackages();
        const path = await dialog.save({ defaultPath: name, filters: dialogFiltersFor(name) });
        if (!path) return 'cancelled';
        await fs.writeFile(path, file.bytes);
        nativeToast('Saved ' + name);
        return 'saved';
      } catch (err) {
        const msg = errorMessage(err);
        nativeToast(msg ? 'Save failed: ' + msg : 'Save failed');
        return 'failed';
      }
    } catch {
      return 'failed';
    }
  }

  function onClick(ev) {
    try {
      if (!isPlainClick(ev)) return;
      const link = closestElement(ev.target, 'a[download]');
      if (!link) return;
      const href = link.getAttribute('href') || link.href || '';
      const kind = downloadUrlKind(href);
      if (!kind) return;
      ev.preventDefault();
      saveDownloadNatively(kind, href, link.getAttribute('download'));
    } catch {}
  }

  function installNativeDownloadInterceptor() {
    try {
      const doc = win.document;
      if (!doc || typeof doc.addEventListener !== 'function' || !onNativeOrigin()) return false;
      doc.addEventListener('click', onClick, true);
      if (typeof win.addEventListener === 'function') win.addEventListener(DOWNLOAD_REFUSED_EVENT, () => nativeToast(DOWNLOAD_REFUSED));
      return true;
    } catch {
      return false;
    }
  }

  return {
    installNativeBlobUrlRegistry,
    installNativeDownloadInterceptor,
    saveDownloadNatively,
    readDownloadBytes,
    nativeToast,
    registeredBlob: (url) => registry.get(url),
  };
}

const bridge = makeSaveBridge();
export const {
  installNativeBlobUrlRegistry, installNativeDownloadInterceptor, saveDownloadNatively, readDownloadBytes, nativeToast,
} = bridge;
