// Clipboard shim of the native window: text writes go through the host's clipboard plug-in.
import { isNativeOrigin } from '../lib/nativeLinks.js';

const loadClipboardPackage = () => import('../lib/native/clipboard.js');

export function makeNativeClipboard({ win = globalThis, loadClipboard = loadClipboardPackage } = {}) {
  let loading = null;
  const plugin = () => {
    loading ??= Promise.resolve().then(loadClipboard).catch((err) => {
      loading = null;
      throw err;
    });
    return loading;
  };

  function makeWrapper(own, ownWriteText) {
    return {
      async writeText(text) {
        const value = text === null || text === undefined ? '' : String(text);
        try {
          const clip = await plugin();
          await clip.writeText(value);
        } catch (err) {
          if (ownWriteText) return ownWriteText(value);
          throw err;
        }
      },
      readText() {
        if (own && typeof own.readText === 'function') return own.readText();
        return plugin().then((clip) => clip.readText());
      },
      write(data) {
        if (own && typeof own.write === 'function') return own.write(data);
        return Promise.reject(new Error('clipboard.write unavailable'));
      },
      read() {
        if (own && typeof own.read === 'function') return own.read();
        return Promise.reject(new Error('clipboard.read unavailable'));
      },
    };
  }

  function installNativeClipboardShim() {
    try {
      const nav = win.navigator;
      if (!nav || !win.location || !isNativeOrigin(win.location)) return false;
      const own = nav.clipboard || null;
      const ownWriteText = own && typeof own.writeText === 'function' ? own.writeText.bind(own) : null;
      const wrapper = makeWrapper(own, ownWriteText);
      try {
        Object.defineProperty(nav, 'clipboard', { configurable: true, enumerable: true, get: () => wrapper });
        if (nav.clipboard === wrapper) return true;
      } catch {}
      if (!own) return false;
      own.writeText = wrapper.writeText;
      return true;
    } catch {
      return false;
    }
  }

  return { installNativeClipboardShim };
}

export const { installNativeClipboardShim } = makeNativeClipboard();
